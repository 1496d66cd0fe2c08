/*
 * Builds and runs the form that edits one payment line of a payable title: the paying bank, the
 * form of posting and the payee's account or PIX key. The constructor creates queries, scanner and
 * bank tabs and attaches handlers by control name; FormShow then binds MainTable and arranges the
 * tab. Leaving the bank edit checks the bank, loads its layout and shows its page through
 * MostraTabBanco. State shared by these steps is MainTable, leiaute_pagfor and m_ajustando, and
 * the layout must be set before the tab is chosen. Saving runs the PIX checks first, and a refused
 * check throws Abort so that nothing is written.
 */
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "C_PesquisaGlobal.h"
#include "ChavePix.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/MemoryDataset.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "serial/ComPort.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

// Set by the first instance created and cleared by that instance's destructor; a second form open
// at the same time does not replace it.
TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

// The typed characters a slip's barcode edit takes (U_Titulo_Pagar_Detalhe_Modalidade_Boleto), and
// the keys the fixed-list combos refuse (U_Titulo_Pagar_Detalhe_Modalidade_Familias).
bool LimiteDigitadoCodigoBarra(QObject *watched, QEvent *event);
bool ComboTravadoRecusaTecla(QObject *watched, QEvent *event);

// The key-type choice of each PIX key memo.
QString TipoDaChavePix(const QString &memo)
{
    // Pairs the object name of a key memo with the name of the radio group holding its key type,
    // for example "memoChave" with "cxTipoChave". Renaming either control where the tabs are built
    // requires the same change here, because the match is by text.
    static const std::pair<const char *, const char *> memos[] = {
        {"memoChave", "cxTipoChave"},
        {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"},
        {"edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"},
        {"edt_Banrisul_chave_pix", "ckb_Banrisul_tipo_chave_pix"}};
    for (const auto &[m, t] : memos)
        if (memo == QLatin1String(m))
            return QString::fromLatin1(t);
    // An empty result means the control is not a PIX key memo; eventFilter uses this as its test
    // for whether a key press needs the PIX rules.
    return {};
}

namespace {

// The social security (GPS) payment codes with the document type each implies: "1" DEBCAD,
// "2" reference, "3" CNPJ, "6" CEI, "7" NIT/PIS/PASEP, "8" NB, "9" title number. Descriptions
// as the payment-code table of the GPS names them (Receita Federal do Brasil, "Tabela de Códigos
// de Pagamento - GPS").
struct CodigoGps {
    // Goes into the generated SQL without quotes, so it must hold digits alone; the lookup
    // therefore returns it as a number.
    const char *codigo;
    const char16_t *descricao;
    // Kept as text and quoted in the SQL. The generated list is sorted by this value.
    const char *tipo;
};
// The rows become the lookup list through SqlTipoDocUnb, one SELECT for each row. Their order here
// is not the order shown, since the statement sorts by document type. The descriptions may contain
// apostrophes, which literal doubles.
constexpr CodigoGps kCodigosGps[] = {
    {"1007", u"Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
    {"1104", u"Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
    {"1120", u"Contribuinte Individual - Recolhimento Mensal - Com dedução de 45% (Lei nº 9.876/99) - NIT/PIS/PASEP",
     "7"},
    {"1147",
     u"Contribuinte Individual - Recolhimento Trimestral - Com dedução de 45% (Lei nº 9.876/99) - NIT/PIS/PASEP", "7"},
    {"1201", u"Contribuinte Individual - Recolhimento Mensal - Pagamento de Débito - DEBCAD", "1"},
    {"1406", u"Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
    {"1457", u"Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
    {"1503", u"Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
    {"1554", u"Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
    {"1600", u"Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
    {"1651", u"Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
    {"1708", u"Reclamatória Trabalhista - NIT/PIS/PASEP", "7"},
    {"2003", u"Simples - CNPJ", "3"},
    {"2011", u"Simples - Reclamatória Trabalhista - CNPJ", "3"},
    {"2020", u"Simples - Comercialização de Produção Rural - CNPJ", "3"},
    {"2100", u"Empresas em Geral CNPJ", "3"},
    {"2119", u"Empresas em Geral - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
    {"2208", u"Empresas em Geral - CEI", "6"},
    {"2216", u"Empresas em Geral - CEI - Recolhimento exclusivo para Outras Entidades", "6"},
    {"2305", u"Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ", "3"},
    {"2321", u"Entidades Filantrópicas com Isenção Total ou Parcial - CEI", "6"},
    {"2402", u"Órgãos do Poder Público - CNPJ", "3"},
    {"2429", u"Órgãos do Poder Público - CEI", "6"},
    {"2437", u"Órgãos do Poder Público - CNPJ - Recolhimento sobre aquisição de produto rural de pessoa física", "3"},
    {"2445", u"Órgãos do Poder Público - CNPJ - Recolhimento sobre contratação de transportador rodoviário autônomo",
     "3"},
    {"2500", u"Recolhimento sobre Receita Bruta de Espetáculos Desportivos e Contratos de Patrocínio - CNPJ", "3"},
    {"2607", u"Recolhimento sobre a Comercialização de Produto Rural CNPJ", "3"},
    {"2615", u"Recolhimento sobre a Comercialização de Produto Rural - CNPJ - Recolhimento exclusivo para o SENAR",
     "3"},
    {"2631", u"Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ", "3"},
    {"2640",
     u"Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - CNPJ (Órgão do Poder Público contratante)", "3"},
    {"2658", u"Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CEI", "6"},
    {"2682", u"Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - CEI (Órgão do Poder Público contratante)",
     "6"},
    {"2704", u"Contribuição sobre Produto Rural de Pessoa Física Adquirido por Empresa - CEI", "6"},
    {"2712", u"Contribuição sobre Produto Rural - CEI - Recolhimento exclusivo para o SENAR", "6"},
    {"2801", u"Reclamatória Trabalhista - CEI", "6"},
    {"2810", u"Reclamatória Trabalhista - CEI - Recolhimento exclusivo para Outras Entidades", "6"},
    {"2909", u"Reclamatória Trabalhista - CNPJ", "3"},
    {"2917", u"Reclamatória Trabalhista - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
    {"3000", u"ACAL - CNPJ", "3"},
    {"3107", u"ACAL - CEI", "6"},
    {"3204", u"Pagamento de Débito - Parcelamento - DEBCAD", "1"},
    {"4006", u"Pagamento de Débito DEBCAD (Preenchimento exclusivo pelo INSS)", "1"},
    {"4103", u"Pagamento de Débito - CNPJ", "3"},
    {"4200", u"Pagamento de Débito - Nº do Título", "9"},
    {"4308", u"Pagamento de Débito - Nº do Título - Recolhimento exclusivo para Outras Entidades", "9"},
    {"4316", u"Pagamento de Débito - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
    {"5037", u"Parcelamento - CNPJ", "3"},
    {"5045", u"Parcelamento - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
    {"5053", u"Parcelamento de Empresa Optante pelo Simples - CNPJ", "3"},
    {"5061", u"Parcelamento de Órgão do Poder Público - CNPJ", "3"},
    {"5088", u"Parcelamento Especial - CNPJ", "3"},
    {"5096", u"Parcelamento Especial - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
    {"5100", u"Parcelamento de Entidade Filantrópica - CNPJ", "3"},
    {"5118", u"Parcelamento de Débito de Produtor Rural - CNPJ", "3"},
    {"5126", u"Parcelamento de Débito de Clube de Futebol - CNPJ", "3"},
    {"5134", u"Parcelamento de Débito Previdenciário de Município - CNPJ", "3"},
    {"6009", u"Pagamento de Débito - Referência", "2"},
    {"6106", u"Pagamento de Parcelamento - Referência", "2"},
    {"6203", u"Pagamento de Parcelamento Especial - Referência", "2"},
    {"6300", u"Pagamento de Parcelamento de Órgão do Poder Público - Referência", "2"},
    {"6408", u"Depósito Recursal - CNPJ", "3"},
    {"6432", u"Depósito Recursal - CEI", "6"},
    {"6440", u"Depósito Recursal - DEBCAD", "1"},
    {"6459", u"Depósito Recursal - NB", "8"},
    {"6467", u"Depósito Recursal - NIT/PIS/PASEP", "7"},
    {"8001", u"Ressarcimento de Benefícios - Referência", "2"},
    {"8109", u"Honorários Advocatícios - Referência", "2"},
    {"8133", u"Custas Judiciais - Referência", "2"},
    {"8141", u"Multa por Infração à Legislação Previdenciária - Referência", "2"},
    {"8150", u"Restituição de Benefício - Referência", "2"},
    {"8168", u"Pagamento de Indenização - Referência", "2"},
    {"8176", u"Débito Previdenciário Inscrito em Dívida Ativa - Referência", "2"},
    {"8206", u"Pagamento de Consignação - Referência", "2"},
    {"8257", u"Receita Patrimonial - Referência", "2"},
    {"9008", u"Devolução de Benefício Pago Indevidamente - NB", "8"},
    {"9016", u"Devolução de Benefício Pago Indevidamente (Parcelamento) - NB", "8"},
};

// The codes are text with leading zeros, so they are quoted in the SQL and must match
// CODIGO_FILIAL character by character.
constexpr std::pair<const char *, const char16_t *> kFiliaisCitibank[] = {
    {"001", u"SÃO PAULO"},    {"003", u"RIO DE JANEIRO"}, {"004", u"CAMPINAS"},       {"006", u"RECIFE"},
    {"007", u"SALVADOR"},     {"008", u"BRASILIA"},       {"009", u"BELO HORIZONTE"}, {"010", u"CURITUBA"},
    {"011", u"PORTO ALEGRE"}, {"016", u"RIBEIRÃO PRETO"}, {"021", u"CAMPO GRANDE"}};

// Turns a text into a quoted SQL constant by doubling its inner apostrophes: D'Oeste becomes
// 'D''Oeste'. It serves the constant lists above; values from the screen go through parameters
// instead.
QString literal(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The paying bank: the name of a bank that remits electronic payments, and its layout.
constexpr platform::TextConstant kBancoPagador = uR"SQL(SELECT /*PRG #6018 */ b.nome, b.leiaute_pagfor
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND b.remessa_pagamento_eletronico IS NOT NULL)SQL";
// The payee bank proposed for a line: the line's stored one, else the supplier's, else the first
// active account of the supplier's entity (lowest key).
constexpr platform::TextConstant kBancoProposto = uR"SQL(SELECT /*PRG #6018 */ coalesce(
         (SELECT m.codigo_banco_fornecedor FROM zorva_fin.titulo_pagar_modalidade m
           WHERE m.id_titulo_pagar_modalidade = CAST(:ID_TITULO_PAGAR_MODALIDADE AS numeric)),
         f.codigo_banco,
         (SELECT c.codigo_banco FROM zorva_fin.conta_corrente_entidade c
           WHERE c.id_entidade = f.id_entidade AND c.ativa = 1
           ORDER BY c.id_conta_corrente_entidade LIMIT 1)) AS codigo_banco
  FROM zorva_fin.titulo_pagar t
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
 WHERE t.sequencial_titulo_pagar = CAST(:SEQUENCIAL_TITULO_PAGAR AS numeric))SQL";
// Unlike kBancoPagador and kPesquisaBanco, it does not ask that the bank remit electronic
// payments, because it also names the payee's bank, which can be one the company does not pay
// through.
constexpr platform::TextConstant kNomeBanco = uR"SQL(SELECT /*PRG #6018 */ b.nome
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
// The column order matters: SpeedButton6Click takes column 2, the code, as its result. The name is
// upper-cased before the comparison, so the search pattern has to arrive in upper case to match.
constexpr platform::TextConstant kPesquisaBanco =
    uR"SQL(SELECT /*PRG #6018 */ b.nome AS "Nome", b.codigo_banco AS "Código"
  FROM zorva_fin.banco b
 WHERE b.remessa_pagamento_eletronico IS NOT NULL
   AND upper(b.nome) LIKE :wordsearch
 ORDER BY b.nome)SQL";
// The supplier's account, read when a new line is shown.
constexpr platform::TextConstant kContaFornecedor = uR"SQL(SELECT /*PRG #6018 */ f.codigo_banco, f.conta_corrente,
       f.digito_conta_corrente, f.codigo_agencia, f.digito_agencia
  FROM zorva_mat.fornecedor f
 WHERE f.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric))SQL";
// The workstation's peripheral settings (the barcode scanner's port and line).
constexpr platform::TextConstant kParametroPerifericos = uR"SQL(SELECT /*PRG #6018 */ p.*
  FROM zorva_pcp.parametro_balanca p
 WHERE p.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
   AND p.estacao = :ESTACAO)SQL";
constexpr platform::TextConstant kEmpresaLocal = uR"SQL(SELECT /*PRG #6018 */ e.cgc, e.razao_social, e.tipo_pessoa
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";
// This and the three statements below take the same parameter, CODIGO_BANCO, which lets
// AbreConsultasBanco open the four queries in one loop. A new list for the tabs needs the same
// parameter name to join that loop.
constexpr platform::TextConstant kModalidadePagFor = uR"SQL(SELECT /*PRG #6018 */ v.modalidade_pagamento,
       v.descricao_modalidade, v.codigo_banco, v.tipo, v.eviar_observacao
  FROM zorva_fin.v_descricao_modalidade_pagto v
 WHERE v.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
 ORDER BY v.descricao_modalidade)SQL";
constexpr platform::TextConstant kFinalidadeDocPagto = uR"SQL(SELECT /*PRG #6018 */ v.finalidade_doc,
       v.descricao_finalidade_doc
  FROM zorva_fin.v_finalidade_doc_pagto v
 WHERE v.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
constexpr platform::TextConstant kCompTipoServicoPagto = uR"SQL(SELECT /*PRG #6018 */ v.comp_tipo_servico,
       v.descricao_comp_tipo_servico
  FROM zorva_fin.v_comp_tipo_servico_pagto v
 WHERE v.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
constexpr platform::TextConstant kFinalidadeTedPagto = uR"SQL(SELECT /*PRG #6018 */ v.finalidade_ted,
       v.descricao_finalidade_ted
  FROM zorva_fin.v_finalidade_ted_pagto v
 WHERE v.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";

} // namespace

// The constants are registered by their text, and the four statements assembled at run time by the
// address of the function that builds them. A statement added to this form needs its entry here
// too.
ZORVA_SQL_UNIT({"kBancoPagador", kBancoPagador}, {"kBancoProposto", kBancoProposto}, {"kNomeBanco", kNomeBanco},
               {"kPesquisaBanco", kPesquisaBanco}, {"kContaFornecedor", kContaFornecedor},
               {"kParametroPerifericos", kParametroPerifericos}, {"kEmpresaLocal", kEmpresaLocal},
               {"kModalidadePagFor", kModalidadePagFor}, {"kFinalidadeDocPagto", kFinalidadeDocPagto},
               {"kCompTipoServicoPagto", kCompTipoServicoPagto}, {"kFinalidadeTedPagto", kFinalidadeTedPagto},
               {"SqlTipoDocUnb", &TF_Titulo_Pagar_Detalhe_Modalidade::SqlTipoDocUnb},
               {"SqlFilialCitiBank", &TF_Titulo_Pagar_Detalhe_Modalidade::SqlFilialCitiBank},
               {"SqlBoleto", &TF_Titulo_Pagar_Detalhe_Modalidade::SqlBoleto},
               {"SqlFilialCitiBankPorCodigo", &TF_Titulo_Pagar_Detalhe_Modalidade::SqlFilialCitiBankPorCodigo});

// Builds the lookup of payment codes as a UNION ALL over the constant table, so the list needs no
// table in the database. The result has three columns, code, description and document type, and
// the lookup buttons refer to them by position.
QString TF_Titulo_Pagar_Detalhe_Modalidade::SqlTipoDocUnb()
{
    QStringList selects;
    // The program tag goes into the first SELECT alone; the later branches get an empty string in
    // its place.
    bool primeiro = true;
    for (const CodigoGps &c : kCodigosGps) {
        selects << QStringLiteral("SELECT %1%2 AS \"Código\", %3 AS \"Descrição\", %4 AS \"Tipo documento\"")
                       .arg(primeiro ? QStringLiteral("/*PRG #6018 */ ") : QString(), QString::fromLatin1(c.codigo),
                            literal(QString::fromUtf16(c.descricao)), literal(QString::fromLatin1(c.tipo)));
        primeiro = false;
    }
    // The union is wrapped as x so that the ordering can name an output column. Document types are
    // text, and the order of codes within one type is left to the database.
    return QStringLiteral("SELECT x.* FROM (") + selects.join(QStringLiteral("\n UNION ALL ")) +
           QStringLiteral(") x\n ORDER BY x.\"Tipo documento\"");
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::SqlFilialCitiBank()
{
    // Each item holds just the column list of a branch, without the SELECT word; the separator in
    // the join below supplies it for the second branch onwards, and the opening text supplies it,
    // with the tag, for the first.
    QStringList selects;
    for (const auto &[codigo, filial] : kFiliaisCitibank)
        selects << QStringLiteral("%1 AS \"Código\", %2 AS \"Filial\"")
                       .arg(literal(QString::fromLatin1(codigo)), literal(QString::fromUtf16(filial)));
    return QStringLiteral(" SELECT /*PRG #6018 */ ") + selects.join(QStringLiteral("\n UNION ALL SELECT "));
}

// One branch of the list by its code.
QString TF_Titulo_Pagar_Detalhe_Modalidade::SqlFilialCitiBankPorCodigo()
{
    // Uses the whole constant list as a subquery and filters it with a bound parameter. The
    // comparison is between texts: '001' finds its branch, while '1' returns no row.
    return QStringLiteral("SELECT /*PRG #6018 */ x.\"Filial\" FROM (") + SqlFilialCitiBank() +
           QStringLiteral(") x\n WHERE x.\"Código\" = :CODIGO_FILIAL");
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::SqlBoleto()
{
    // The comment marks stand inside quoted strings, so the database returns them as plain text
    // and does not skip them. The three column names are those of the fields defined for Q_Grid.
    return QStringLiteral(" SELECT /*PRG #6018 */ '/*DESCRICAO_CAMPO*/' AS descricao_campo, '/*VALOR_CAMPO*/' AS "
                          "valor_campo, '/*NOME_CAMPO*/' AS nome_campo");
}

// ---- construction -----------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"))
{
    // Keeps the first instance as the global one; the destructor makes the matching test before
    // clearing it.
    if (!F_Titulo_Pagar_Detalhe_Modalidade)
        F_Titulo_Pagar_Detalhe_Modalidade = this;
    setCaption(QStringLiteral("Modalidade de Pagamento"));
    // The owner is preferred as the detail form, with the global one as fallback when the owner is
    // of another class or null.
    auto *detalhe = qobject_cast<TF_Titulo_Pagar_Detalhe *>(AOwner);
    if (!detalhe)
        detalhe = F_Titulo_Pagar_Detalhe;
    // Data source of the line being edited, to which the controls are bound. It stays null when no
    // detail form exists, so the form can be built without one.
    m_linha = detalhe ? detalhe->DS_Titulo_Modalidade : nullptr;
    m_titulo = F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr;

    // Creates a query owned by the form and stores it in the member passed by reference. It sets
    // the SQL without opening it, since the parameters are not known yet.
    auto consulta = [this](Query *&q, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
    };
    // Expects the dataset to exist already, which is why each call comes after the creation of its
    // query.
    auto fonte = [this](DataSource *&d, const char *nome, platform::db::Dataset *q) {
        d = new DataSource(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDataSet(q);
    };
    // Filled in memory, without a statement of its own. The sizes limit the description and value
    // to 60 characters and the field name to 30.
    Q_Grid = new platform::db::MemoryDataset(this);
    Q_Grid->setObjectName(QStringLiteral("Q_Grid"));
    Q_Grid->addFieldDef(QStringLiteral("DESCRICAO_CAMPO"), 60);
    Q_Grid->addFieldDef(QStringLiteral("VALOR_CAMPO"), 60);
    Q_Grid->addFieldDef(QStringLiteral("NOME_CAMPO"), 30);
    fonte(DS_Grid, "DS_Grid", Q_Grid);
    // The scanner: the design settings until the workstation's row sets its own.
    ComPortLeitor = new platform::serial::ComPort(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor->setPort(QStringLiteral("COM2"));
    ComPortLeitor->setBaudRate(9600);
    ComPortLeitor->setDataBits(8);
    ComPortLeitor->setParity(platform::serial::Parity::None);
    ComPortLeitor->setStopBits(platform::serial::StopBits::One);
    ComPortLeitor->setFlowControl(platform::serial::FlowControl::Hardware); // CTS out, RTS handshake
    ComPortLeitor->setDtr(false);
    ComDataPacketLeitor = new platform::serial::ComDataPacket(this);
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    // The packet object works over the port created above, so the port must be created first.
    // FormShow calls ConfiguraLeitorCodBar when the line is shown.
    ComDataPacketLeitor->setComPort(ComPortLeitor);
    Upd_Grid = new platform::db::UpdateSQL(this);
    Upd_Grid->setObjectName(QStringLiteral("Upd_Grid"));
    consulta(Q_ParametroPerifericos, "Q_ParametroPerifericos", kParametroPerifericos);
    consulta(Q_EmpresaLocal, "Q_EmpresaLocal", kEmpresaLocal);
    consulta(Q_ModalidadePagFor, "Q_ModalidadePagFor", kModalidadePagFor);
    fonte(DS_ModalidadePagFor, "DS_ModalidadePagFor", Q_ModalidadePagFor);
    consulta(Q_FinalidadeDocPagto, "Q_FinalidadeDocPagto", kFinalidadeDocPagto);
    fonte(DS_FinalidadeDocPagto, "DS_FinalidadeDocPagto", Q_FinalidadeDocPagto);
    consulta(Q_CompTipoServicoPagto, "Q_CompTipoServicoPagto", kCompTipoServicoPagto);
    fonte(DS_CompTipoServicoPagto, "DS_CompTipoServicoPagto", Q_CompTipoServicoPagto);
    consulta(Q_FinalidadeTedPagto, "Q_FinalidadeTedPagto", kFinalidadeTedPagto);
    fonte(DS_FinalidadeTedPagto, "DS_FinalidadeTedPagto", Q_FinalidadeTedPagto);

    B_AtualizaCadForn =
        new SpeedButton(QStringLiteral("&Atualizar Fornecedor"), ToolBar1, QStringLiteral("B_AtualizaCadForn"),
                        QStringLiteral("Atualizar dados de conta corrente no cadastro do fornecedor"));
    B_Leitor = new SpeedButton(QStringLiteral("&Leitor"), ToolBar1, QStringLiteral("B_Leitor"),
                               QStringLiteral("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
    B_AtualizaCadForn->setGlyph(QStyle::SP_BrowserReload);
    B_Leitor->setGlyph(QStyle::SP_DriveCDIcon);
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator_Modalidade"), true);
    // The width is measured in bold so that the caption still fits when drawn bold. The mnemonic
    // sign is removed from a copy of the text because it is not drawn. With a caption 130 pixels
    // wide and a tool bar button of 90, the result is 130 + 16 = 146.
    for (SpeedButton *b : {B_AtualizaCadForn, B_Leitor}) {
        ToolBar1->addItem(b);
        QFont negrito = b->font();
        negrito.setBold(true);
        b->setFixedWidth(qMax(ToolBar1->buttonSize().width(),
                              QFontMetrics(negrito).horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 16));
    }

    // The make calls fill the member pointers, so the tooltips below can be set only after this
    // statement. The two bound controls use m_linha, which must already be resolved.
    Column{margins(6, 6, 6, 6), spacing(4),
           Row{noMargins(), spacing(4), construcao_detalhe::Rotulo("Label_Banco", "Banco", 60),
               make(DBEdit2, "DBEdit2", construcao_detalhe::Liga(m_linha, "CODIGO_BANCO_MODALIDADE"), fixedWidth(60)),
               make(SpeedButton6, "SpeedButton6", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
               make(SpeedButton7, "SpeedButton7", glyph(QStyle::SP_FileDialogNewFolder), fixedWidth(24)),
               grow(make(DBText2, "DBText2", construcao_detalhe::Liga(m_linha, "BANCO_MODALIDADE"), bold(),
                         textColor(QColor(0, 0, 128))))},
           grow(make(PageControl1, "PageControl1"))}
        .attachTo(ClientArea);
    SpeedButton6->setToolTip(QStringLiteral("Pesquisa Banco"));
    SpeedButton7->setToolTip(QStringLiteral("Cadastrar Bancos"));
    // The builders come before the wiring because handlers are attached by looking controls up by
    // name. A control not built yet would be skipped without a message and stay without its
    // handler.
    ConstroiBancos();
    ConstroiEntradaBoleto();
    ConstroiFamilias();
    ConstroiListas();
    ConstroiVisao();
    defineTamanhoCliente(1000, 600);

    // Wiring.
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
    // Setting key to 0 consumes F3, so the control does not process it again after the search
    // opens.
    AoPressionarTecla(DBEdit2, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton6->performClick();
        }
    });
    SpeedButton6->onClick = [this](QObject *s) { SpeedButton6Click(s); };
    SpeedButton7->onClick = [this](QObject *s) { SpeedButton7Click(s); };
    B_AtualizaCadForn->onClick = [this](QObject *s) { B_AtualizaCadFornClick(s); };
    B_Leitor->onClick = [this](QObject *s) { B_LeitorClick(s); };
    // The signal also fires when MostraTabBanco hides and selects pages, and while the form is
    // still hidden. Both cases are filtered out, leaving changes made on the visible form.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        ui::guarded([this] {
            if (isVisible() && !m_ajustando)
                PageControl1Change(PageControl1);
        });
    });
    if (dbFormaLancamento)
        dbFormaLancamento->onChange = [this](QObject *s) { dbFormaLancamentoChange(s); };
    // The payee and slip banks, the DOC holder, the Citibank branch, the GPS lists of Unibanco.
    auto saida = [this](const char *nome, void (TF_Titulo_Pagar_Detalhe_Modalidade::*h)(QObject *)) {
        // A name that is not found, or that belongs to a control of another class, is skipped; the
        // cast of a null pointer gives null.
        if (auto *e = qobject_cast<DBEdit *>(Controle(QString::fromLatin1(nome))))
            e->onExit = [this, h](QObject *s) { (this->*h)(s); };
    };
    saida("DBEdit19", &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit);
    saida("DBEdit13", &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit13Exit);
    saida("edBanco", &TF_Titulo_Pagar_Detalhe_Modalidade::edBancoExit);
    saida("dbeFilialCitiBank", &TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit);
    auto clique = [this](const char *nome, void (TF_Titulo_Pagar_Detalhe_Modalidade::*h)(QObject *)) {
        if (auto *b = qobject_cast<SpeedButton *>(Controle(QString::fromLatin1(nome))))
            b->onClick = [this, h](QObject *s) { (this->*h)(s); };
    };
    clique("psqFilialCitiBank", &TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick);
    clique("psqCodPagGPSUnb", &TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick);
    clique("psqTipoDocUnb", &TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick);
    AoPressionarTecla(Controle(QStringLiteral("dbeFilialCitiBank")), [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            psqFilialCitiBankClick(nullptr);
        }
    });
    // This handler is also called directly by ArranjaBradescoNaAbertura, because showing a line
    // has to set the visibility of the two dependent groups even if the value does not change.
    if (auto *g = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("RevizuRadioGroup2"))))
        g->onChange = [this](QObject *s) { RevizuRadioGroup2Click(s); };
    // The PIX keys: Itaú's memo and Bradesco CNAB 240's.
    for (const char *memo : {"memoChave", "DBM_chave_pix"})
        if (auto *m = qobject_cast<DBMemo *>(Controle(QString::fromLatin1(memo)))) {
            const QString nome = QString::fromLatin1(memo);
            // Sends the memo's key presses to eventFilter, where the key-type rules are applied.
            // The exit handler below checks the complete text.
            m->installEventFilter(this);
            m->onExit = nome == QLatin1String("memoChave") ? NotifyEvent([this](QObject *s) { memoChaveExit(s); })
                                                           : NotifyEvent([this](QObject *s) { DBM_chave_pixExit(s); });
        }
    // Runs before the sweep below, which gives the "not available" handler to the tab buttons
    // whose onClick is still empty. Buttons wired up to this point keep their own action.
    ConstroiSegundoGrupo();
    // The bank tabs' other lookups come with their handler families.
    for (SpeedButton *b : PageControl1->findChildren<SpeedButton *>())
        if (!b->onClick)
            b->onClick = [](QObject *) { FuncaoIndisponivel(); };
}

// Returning true swallows the event. The barcode and combo rules are asked first, and the PIX
// rules apply just to the memos known to TipoDaChavePix.
bool TF_Titulo_Pagar_Detalhe_Modalidade::eventFilter(QObject *watched, QEvent *event)
{
    if (LimiteDigitadoCodigoBarra(watched, event) || ComboTravadoRecusaTecla(watched, event))
        return true;
    // The keys typed into a PIX key: discarded, or inserted as the key type takes them.
    if (event->type() == QEvent::KeyPress && !TipoDaChavePix(watched->objectName()).isEmpty()) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Backspace is recognised by its key code and turned into the marker kBackspace, so
        // deletion passes through the same rule as typing. Other keys are represented by the first
        // character of their text, or by a null character when they have none.
        QChar c = k->key() == Qt::Key_Backspace ? chave_pix::kBackspace : k->text().isEmpty() ? QChar() : k->text()[0];
        // Keys without text, such as the arrows, and control characters other than backspace keep
        // their normal handling. What they bring into the memo is checked as a whole when
        // SaiDaChavePix runs.
        if (c.isNull() || (!c.isPrint() && c != chave_pix::kBackspace))
            return TF_DetailGrid2::eventFilter(watched, event);
        const QChar original = c;
        // The call may change c and may also rewrite the memo's text before the key is inserted.
        if (!ChavePixTecla(watched->objectName(), c))
            return true;
        // If the rule replaced the character, the original event must not reach the memo, so the
        // replacement is inserted here and the event is swallowed. An unchanged character, or a
        // backspace, goes on to the memo as a normal key press.
        if (c != original && c != chave_pix::kBackspace) {
            if (auto *m = qobject_cast<QPlainTextEdit *>(watched))
                m->insertPlainText(QString(c));
            return true;
        }
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    // Tested against this so that closing a second instance does not clear the pointer to the
    // first.
    if (F_Titulo_Pagar_Detalhe_Modalidade == this)
        F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

// ---- helpers ----------------------------------------------------------------------------------

QWidget *TF_Titulo_Pagar_Detalhe_Modalidade::Controle(const QString &nome) const
{
    // Searches the whole tree of children and returns the first match, or null when there is none.
    // Control names therefore have to be unique within the form, and callers test the result.
    return findChild<QWidget *>(nome);
}

Query &TF_Titulo_Pagar_Detalhe_Modalidade::linha() const
{
    // Requires MainTable to be set, which FormShow does. The helpers that may run earlier, such as
    // inserindo, modalidade and bancoModalidade, test the pointer before coming here.
    return *MainTable;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::inserindo() const
{
    return MainTable && MainTable->state() == DatasetState::Insert;
}

Field &TF_Titulo_Pagar_Detalhe_Modalidade::campo(const char *nome) const
{
    return linha().fieldByName(QString::fromLatin1(nome));
}

Field &TF_Titulo_Pagar_Detalhe_Modalidade::tituloCampo(const char *nome) const
{
    // Reads the title's own record on the main form, not the line. It requires F_Titulo_Pagar to
    // exist, as there is no fallback.
    return F_Titulo_Pagar->Q_TituloPagar->fieldByName(QString::fromLatin1(nome));
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::utilizaDevolucao() const
{
    return F_Titulo_Pagar && F_Titulo_Pagar->utiliza_devolucao == 1;
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::modalidade() const
{
    // Trimmed because the code is compared with two-character constants such as "45"; with no
    // table it gives an empty text, which matches none of them.
    return MainTable ? campo("MODALIDADE_PAGAMENTO").asString().trimmed() : QString();
}

qint64 TF_Titulo_Pagar_Detalhe_Modalidade::bancoModalidade() const
{
    // Zero stands for "no bank". A text that is not a number also gives 0, because toLongLong
    // returns 0 when the conversion fails.
    if (!MainTable || campo("CODIGO_BANCO_MODALIDADE").isBlank())
        return 0;
    return campo("CODIGO_BANCO_MODALIDADE").asString().trimmed().toLongLong();
}

QWidget *TF_Titulo_Pagar_Detalhe_Modalidade::TabDoBanco(qint64 banco) const
{
    struct Aba {
        qint64 banco;
        const char *aba;
    };
    // Banks with exactly one tab. The names must equal the object names given when the tabs are
    // built. Bank 237 is not in the table because its tab depends on the layout.
    static constexpr Aba abas[] = {{1, "TabBrasil"},   {33, "TabSantander"}, {41, "tabBanrisul"},  {341, "TabItau"},
                                   {356, "TabReal"},   {399, "TabHSBC"},     {409, "TabUnibanco"}, {422, "tabSafra"},
                                   {637, "tabSofisa"}, {745, "TabCitibank"}, {756, "TbSSicoob"}};
    // Bank 237 has two tabs, chosen by leiaute_pagfor. Callers must have loaded the layout of the
    // current bank first; with an empty or different layout the result is "TabBradesco".
    if (banco == 237)
        return Controle(leiaute_pagfor == QLatin1String("CNAB 240") ? QStringLiteral("TabBradescoCNAB240")
                                                                    : QStringLiteral("TabBradesco"));
    for (const Aba &a : abas)
        if (a.banco == banco)
            return Controle(QString::fromLatin1(a.aba));
    // A bank outside the table, or 0, has no tab; MostraTabBanco then hides the pages.
    return nullptr;
}

// ---- the paying bank and its tab --------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    // 1.
    QWidget *aba = MainTable && MainTable->active() ? TabDoBanco(bancoModalidade()) : nullptr;
    // Silences the page-change handler and dbFormaLancamentoChange while pages are hidden and
    // selected. Without it, the panels would be adjusted in intermediate states.
    m_ajustando = true;
    // Compares page pointers, so exactly the bank's page stays visible. With aba null no page
    // matches and the control ends up with no visible tab.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, PageControl1->widget(i) == aba);
    if (aba)
        PageControl1->setCurrentWidget(aba);
    m_ajustando = false;
    // 2.-4.
    V_ModalidadePagamento.clear();
    const qint64 banco = bancoModalidade();
    // For these four banks the queries are reopened with the current bank's code. For the others
    // they are left as they are. The panels are adjusted afterwards, when the lists are already
    // loaded.
    if (banco == 41 || banco == 422 || banco == 637 || banco == 756)
        AbreConsultasBanco();
    AjustaPaineisModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreConsultasBanco()
{
    // Each query is closed before its parameter changes and opened again with the new bank. The
    // combo lists are reloaded after the loop, once the four results belong to the same bank;
    // reloading inside it could show rows of the previous one.
    for (Query *q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->close();
        q->paramByName(QStringLiteral("CODIGO_BANCO")).setValue(bancoModalidade());
        q->open();
    }
    // The forms of posting, purposes, service complements and TED purposes of the tab.
    for (DBLookupComboBox *l : PageControl1->findChildren<DBLookupComboBox *>())
        l->reloadList();
}

// Validates the paying bank and prepares the line for it. SpeedButton6Click calls it too, so a
// searched bank gets the same treatment as a typed one.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject *)
{
    if (!MainTable || !MainTable->active())
        return;
    // With no bank the proposal and the check are skipped, and MostraTabBanco below simply hides
    // the tabs.
    const qint64 banco = bancoModalidade();
    if (banco != 0) {
        // 1.1 The payee bank proposed for the line.
        const DatasetState estado = linha().state();
        // The payee columns can be written just while the line is being inserted or edited; when
        // browsing, the proposal is skipped.
        if (estado == DatasetState::Insert || estado == DatasetState::Edit) {
            const platform::db::Row r =
                platform::db::selectRow(BaseDados(), kBancoProposto,
                                        {{"ID_TITULO_PAGAR_MODALIDADE", campo("ID_TITULO_PAGAR_MODALIDADE").value()},
                                         {"SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
            if (r) {
                Field &fornecedor = campo("CODIGO_BANCO_FORNECEDOR");
                // The query returns the first bank that is not null, in order. With 341 stored on
                // the line, 33 on the supplier and 1 on its first active account, it proposes 341;
                // for a line not yet stored it proposes 33.
                const QVariant proposto = r["CODIGO_BANCO"].value();
                // While editing, the proposal replaces the present value, and the query prefers
                // the one stored for the line. While inserting, a bank already filled in is kept.
                // A read-only column is left alone in both cases.
                if (!fornecedor.readOnly() && (estado == DatasetState::Edit || fornecedor.isNull()))
                    fornecedor.setValue(proposto);
                // Named from the column's final value and not from the proposal, because the
                // condition above may have kept another bank.
                campo("BANCO_CREDITO")
                    .setValue(
                        platform::db::selectValue(BaseDados(), kNomeBanco, {{"CODIGO_BANCO", fornecedor.value()}}));
            }
        }
        // 1.2-1.4 The paying bank's name and layout; a bank without them is none.
        const platform::db::Row pagador =
            platform::db::selectRow(BaseDados(), kBancoPagador, {{"CODIGO_BANCO", banco}});
        campo("BANCO_MODALIDADE").setValue(pagador ? pagador["NOME"].value() : QVariant());
        // Must be set before MostraTabBanco, since it decides between the two tabs of bank 237.
        leiaute_pagfor = pagador ? pagador["LEIAUTE_PAGFOR"].asString() : QString();
        // One message covers three cases: the bank does not exist, it does not remit electronic
        // payments, or its layout is empty. The first two return no row, because kBancoPagador
        // filters on the remittance column.
        if (leiaute_pagfor.trimmed().isEmpty()) {
            ui::messageDlg(QStringLiteral("Banco não Localizado! Por favor, verifique!"), ui::MsgType::Error, ui::mbOK);
            for (int i = 0; i < PageControl1->count(); ++i)
                PageControl1->setTabVisible(i, false);
            // Focus goes back to the bank edit before Abort, and the exception prevents the code
            // below from showing a tab for a refused bank.
            FocaControle(DBEdit2);
            throw platform::Abort();
        }
    }
    // 2.
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject *)
{
    FocaControle(DBEdit2);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBanco);
    // Positions count from 1: the second column of kPesquisaBanco is the code. WordSearch goes
    // with the :wordsearch parameter of that statement.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    // A null result means nothing was chosen, and the line keeps its bank.
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    campo("CODIGO_BANCO_MODALIDADE").setValue(escolhido);
    // Called explicitly because writing the field from code does not make the edit lose focus, so
    // its exit handler would not run for the chosen bank.
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton7Click(QObject *)
{
    CadastraBancos();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(QObject *)
{
    AjustaPaineisModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange(QObject *)
{
    // Ignores changes that come from the form's own rearrangement of the tabs and those that
    // arrive before FormShow has set the table.
    if (!MainTable || m_ajustando)
        return;
    AplicaFormaLancamentoBB();
    AjustaPaineisModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit(QObject *)
{
    // The name of the payee's bank, empty when there is none; a failed read changes nothing.
    if (!MainTable || !MainTable->active())
        return;
    const DatasetState estado = linha().state();
    if (estado != DatasetState::Insert && estado != DatasetState::Edit)
        return;
    try {
        const Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
        // A blank bank gives an empty name without reading the database; an unknown code ends up
        // empty too, because the missing value converts to an empty text.
        const QString nome =
            banco.isBlank()
                ? QString()
                : platform::db::selectValue(BaseDados(), kNomeBanco, {{"CODIGO_BANCO", banco.value()}}).toString();
        // Written only when it changes, so that showing a line does not count as changing it.
        if (campo("BANCO_CREDITO").asString() != nome)
            campo("BANCO_CREDITO").setValue(nome.isEmpty() ? QVariant() : QVariant(nome));
    } catch (const platform::DatabaseError &) {
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit13Exit(QObject *)
{
    SaiDoBancoBoleto(QStringLiteral("DBEdit13"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edBancoExit(QObject *)
{
    SaiDoBancoBoleto(QStringLiteral("edBanco"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RevizuRadioGroup2Click(QObject *)
{
    auto *titularidade = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("RevizuRadioGroup2")));
    // Value "D" hides group 3 and shows group 4. Other values, including no choice or a missing
    // group, do the opposite, so the two groups are not visible together.
    const bool mesma = titularidade && titularidade->value() == QLatin1String("D");
    if (QWidget *g = Controle(QStringLiteral("RevizuRadioGroup3")))
        g->setVisible(!mesma);
    if (QWidget *g = Controle(QStringLiteral("RevizuRadioGroup4")))
        g->setVisible(mesma);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaLista(const QString &foco, const QString &sql, int resultado,
                                                       const char *coluna)
{
    // A lookup over one of the form's fixed lists, without word search; the choice as text.
    FocaControle(Controle(foco));
    // Without the shared search form the lookup does nothing beyond moving the focus.
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    // The column of the list to return, counted from 1. The search form is shared with the bank
    // search, so SQL, result column and word search are set on each call instead of relying on
    // earlier values.
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    // Stored as text because the lists return different types: the GPS code comes as the number
    // 1007 and is written as "1007", while a branch comes as the text '001' and keeps its zeros.
    if (!escolhido.isNull())
        campo(coluna).setValue(escolhido.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject *)
{
    PesquisaLista(QStringLiteral("dbeFilialCitiBank"), SQL_FilialCitiBank, 1, "CODIGO_FILIAL");
}

// Shows the branch name beside its code. It writes to the label alone, so calling it while a line
// is displayed does not mark the line as changed.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(QObject *)
{
    auto *rotulo = qobject_cast<QLabel *>(Controle(QStringLiteral("lblFilialCitiBank")));
    if (!rotulo)
        return;
    if (!MainTable || !MainTable->active()) {
        rotulo->clear();
        return;
    }
    const QString codigo = campo("CODIGO_FILIAL").asString().trimmed();
    // An empty code clears the label without a query, and a code outside the list also leaves it
    // empty.
    rotulo->setText(codigo.isEmpty() ? QString()
                                     : platform::db::selectValue(BaseDados(), SqlFilialCitiBankPorCodigo(),
                                                                 {{"CODIGO_FILIAL", codigo}})
                                           .toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(QObject *)
{
    // This lookup and the next share one list and differ in the column taken: 1 is the payment
    // code, 3 the document type. Each writes one field, so choosing a code does not fill in the
    // type.
    PesquisaLista(QStringLiteral("dbeCodReceitaUnb"), SQL_TipoDocUnb, 1, "CODIGO_RECEITA_TRIBUTO");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(QObject *)
{
    PesquisaLista(QStringLiteral("dbeTipoDocUnb"), SQL_TipoDocUnb, 3, "TIPO_DOCUMENTO");
}

// ---- hooks of the barcode entry -----------------------------------------------------------------

// ---- creation, showing and saving ---------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(QObject *Sender)
{
    // The base class prepares itself first. The texts built next are kept in members because
    // PesquisaLista receives them on each search.
    TF_DetailGrid2::FormCreate(Sender);
    SQL_TipoDocUnb = SqlTipoDocUnb();
    SQL_FilialCitiBank = SqlFilialCitiBank();
    SQL_Boleto = SqlBoleto();
}

// Arranges the inner pages of bank 237's older layout for the line's form of posting. FormShow
// calls it after MostraTabBanco, when the outer tab is known to be visible.
void TF_Titulo_Pagar_Detalhe_Modalidade::ArranjaBradescoNaAbertura()
{
    auto *pg = qobject_cast<QTabWidget *>(Controle(QStringLiteral("PageControl2")));
    if (!pg)
        return;
    pg->setVisible(true);
    // code, page, caption, document type shown, value read-only, balance-check time shown.
    struct Linha {
        const char *codigo;
        const char *pagina;
        const char16_t *titulo;
        bool valorSomenteLeitura;
        bool hora;
    };
    // Several codes share a page, so the caption is rewritten for each: "01" and "05" use
    // TabSheet_cc, and "03", "07" and "08" use TabSheet_doc. A null caption keeps the page's own.
    // For "05" the page is TabSheet_cc, the value stays editable and the time controls are shown.
    static constexpr Linha linhas[] = {{"01", "TabSheet_cc", u"Crédito em Conta Corrente", false, false},
                                       {"02", "TabSheet_ChequeOp", nullptr, true, false},
                                       {"03", "TabSheet_doc", u"DOC - Documento de Ordem de Crédito", false, false},
                                       {"05", "TabSheet_cc", u"Crédito em Conta Corrente Real Time", false, true},
                                       {"07", "TabSheet_doc", u"TED CIP", true, true},
                                       {"08", "TabSheet_doc", u"TED STR", false, true},
                                       {"31", "TabSheet_terceiro", nullptr, true, false}};
    // The codes in the table are distinct, so at most one row applies. With an empty or unlisted
    // code the inner pages stay as they were.
    const QString codigo = modalidade();
    for (const Linha &l : linhas) {
        if (codigo != QLatin1String(l.codigo))
            continue;
        QWidget *p = Controle(QString::fromLatin1(l.pagina));
        // Pages 0 to 3: the DDA page keeps its state.
        for (int i = 0; i < 4 && i < pg->count(); ++i)
            pg->setTabVisible(i, pg->widget(i) == p);
        // Selected after the others are hidden, because hiding the current page makes the tab
        // control move to another one.
        pg->setCurrentWidget(p);
        if (l.titulo)
            pg->setTabText(pg->indexOf(p), QString::fromUtf16(l.titulo));
        // Set in both directions, so that a line shown after one of another form of posting does
        // not inherit its read-only state.
        if (DBEdit1)
            DBEdit1->setReadOnly(l.valorSomenteLeitura);
        const bool credito = QLatin1String(l.pagina) == QLatin1String("TabSheet_cc");
        const bool doc = QLatin1String(l.pagina) == QLatin1String("TabSheet_doc");
        if (credito) {
            // Code "01" alone clears the instruction and shows Label45 with its group. "05" uses
            // the same page without them and shows the time controls instead.
            const bool um = codigo == QLatin1String("01");
            if (um && (linha().state() == DatasetState::Insert || linha().state() == DatasetState::Edit))
                campo("INSTRUCAO").clear();
            for (const char *c : {"Label45", "RevizuRadioGroup5"})
                if (QWidget *w = Controle(QString::fromLatin1(c)))
                    w->setVisible(um);
            for (const char *c : {"Label3", "RevizuDBDateTimeEdit1"})
                if (QWidget *w = Controle(QString::fromLatin1(c)))
                    w->setVisible(l.hora);
            // The default is written just on a new line, so an existing line keeps its stored
            // document type.
            if (um && inserindo())
                campo("TIPO_DOCUMENTO").setValue(QStringLiteral("05"));
        }
        if (doc) {
            for (const char *c : {"RevizuRadioGroup2", "RevizuRadioGroup3", "RevizuRadioGroup4"})
                if (QWidget *w = Controle(QString::fromLatin1(c)))
                    w->setEnabled(true);
            // Run directly so that groups 3 and 4 match the stored value as soon as the page
            // appears.
            RevizuRadioGroup2Click(Controle(QStringLiteral("RevizuRadioGroup2")));
            for (const char *c : {"Label2", "RevizuDBDateTimeEdit4"})
                if (QWidget *w = Controle(QString::fromLatin1(c)))
                    w->setVisible(l.hora);
        }
        // Runs the slip bank's exit step as if the user had left the edit, when the line already
        // has a payee bank.
        if (codigo == QLatin1String("31") && campo("CODIGO_BANCO_FORNECEDOR").asLargeInt() > 0)
            edBancoExit(Controle(QStringLiteral("edBanco")));
    }
}

// Does for bank 399 what the previous method does for bank 237, with the state of the credit
// controls given by the table as well.
void TF_Titulo_Pagar_Detalhe_Modalidade::ArranjaHSBCNaAbertura()
{
    auto *pg = qobject_cast<QTabWidget *>(Controle(QStringLiteral("PageControl3")));
    if (!pg)
        return;
    // Each credit control's state by form of posting: editable, read-only, or left as it is.
    enum Ed { E, L, X };
    // The four Ed columns govern, in order, the service group, the branch edits, the account edits
    // and the value edit; gps shows the extra tax controls.
    struct Linha {
        const char *codigo;
        const char *pagina;
        const char16_t *titulo;
        Ed servico, agencia, conta, valor;
        bool gps;
    };
    // For "02" the branch stays editable while the account is read-only with the menu colour. For
    // "05" it is the reverse. X is used where the row must not touch a control, as in the two rows
    // for TabSheet2.
    static constexpr Linha linhas[] = {
        {"01", "TabSheet1", u"Crédito em Conta Corrente", E, E, E, E, false},
        {"02", "TabSheet1", u"Crédito Administrativo", E, E, L, E, false},
        {"03", "TabSheet1", u"DOC - Documento de Ordem de Crédito", E, E, E, E, false},
        {"05", "TabSheet1", u"Crédito em Conta Poupança", E, L, E, E, false},
        {"07", "TabSheet1", u"Emissão de Cheque Salário", E, L, L, X, false},
        {"34", "TabSheet1", u"Arrecadação de Tributos Federeais", L, L, L, X, true},
        {"30", "TabSheet2", u"Liquidação de Títulos em Carteira de Cobrança no HSBC", X, X, X, X, false},
        {"31", "TabSheet2", u"Liquidação de Títulos em Carteira em outros Bancos", X, X, X, X, false}};
    // Applies one state to a group of controls. Edits also change background, so a locked one can
    // be recognised, while radio groups receive just the read-only flag. Names not found are
    // skipped.
    auto aplica = [this](std::initializer_list<const char *> nomes, Ed estado) {
        if (estado == X)
            return;
        for (const char *n : nomes) {
            QWidget *w = Controle(QString::fromLatin1(n));
            if (auto *e = qobject_cast<DBEdit *>(w)) {
                e->setReadOnly(estado == L);
                PintaFundo(e, estado == L ? kCorMenu : kCorJanela);
            } else if (auto *g = qobject_cast<DBRadioGroup *>(w)) {
                g->setReadOnly(estado == L);
            }
        }
    };
    const QString codigo = modalidade();
    for (const Linha &l : linhas) {
        if (codigo != QLatin1String(l.codigo))
            continue;
        QWidget *p = Controle(QString::fromLatin1(l.pagina));
        // Covers the pages of PageControl3 without a limit, unlike the method above, which stops
        // after the first four.
        for (int i = 0; i < pg->count(); ++i)
            pg->setTabVisible(i, pg->widget(i) == p);
        pg->setCurrentWidget(p);
        // No null test is needed, because each row of this table has a caption; a new row must
        // have one too.
        pg->setTabText(pg->indexOf(p), QString::fromUtf16(l.titulo));
        pg->setVisible(true);
        if (QLatin1String(l.pagina) == QLatin1String("TabSheet1")) {
            aplica({"RevizuDBRadioGroup12"}, l.servico);
            aplica({"DBEdit7", "DBEdit9"}, l.agencia);
            aplica({"DBEdit8", "DBEdit10"}, l.conta);
            aplica({"DBEdit3"}, l.valor);
            for (const char *c : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
                if (QWidget *w = Controle(QString::fromLatin1(c)))
                    w->setVisible(l.gps);
        } else if (campo("CODIGO_BANCO_FORNECEDOR").asLargeInt() > 0) {
            // On the slip page there are no credit controls to set, so the step left is to run the
            // bank edit's exit for a payee bank already stored.
            DBEdit13Exit(Controle(QStringLiteral("DBEdit13")));
        }
    }
}

// Order matters throughout: the table is bound first, the tab is chosen, the controls are
// arranged, the defaults are filled in, and the restrictions come last so that earlier steps
// cannot undo them.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject *Sender)
{
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    // 1.-3.
    FirstTabField = DBEdit2;
    if (detalhe)
        MainTable = detalhe->Q_Titulo_Modalidade;
    // In returns mode the form handles the line it was opened with, so adding another is disabled
    // in both the button and the menu.
    B_Novo->setEnabled(!utilizaDevolucao());
    Novo1->setEnabled(!utilizaDevolucao());
    // A line being edited brings its layout with it, which MostraTabBanco needs to choose the
    // right tab for bank 237. In other states the member keeps its value until DBEdit2Exit reads
    // the layout.
    if (linha().state() == DatasetState::Edit)
        leiaute_pagfor = campo("LEIAUTE_PAGFOR").asString();
    // 4.
    if (QWidget *p = Controle(QStringLiteral("pnlPagadorItau")))
        p->setVisible(false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    Q_Grid->close();
    // 5. The name of Bradesco's payee bank.
    if (modalidade() != QLatin1String("45") && modalidade() != QLatin1String("47"))
        if (auto *e = qobject_cast<DBEdit *>(Controle(QStringLiteral("DBEdit19"))); e && !e->text().trimmed().isEmpty())
            DBEdit19Exit(e);
    // 6. The barcode edits empty, the layouts on the barcode.
    for (const char *e : {"ed_Codigo_Barra", "edtCodBarHSBC", "edtCodBarBB", "edtCodBarReal", "edtCodBarUnb",
                          "edtCodBarCtb", "edtCodBarItau", "edtCodBarSantander", "edtCodBarBradesco"})
        if (auto *l = qobject_cast<QLineEdit *>(Controle(QString::fromLatin1(e))))
            l->clear();
    for (const char *g : {"rg_Linha_Barra", "rgTipoLayoutHSBC", "rgTipoLayoutBB", "rgTipoLayoutReal", "rgTipoLayoutUnb",
                          "rgTipoLayoutCtb", "rgTipoLayoutItau", "rgTipoLayoutSantander", "rgTipoLayoutBradesco",
                          "RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob",
                          "rgTipoLayoutSantanderCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra"})
        if (auto *r = qobject_cast<DBRadioGroup *>(Controle(QString::fromLatin1(g))))
            r->setItemIndex(0);
    // 7.
    if (QWidget *b = Controle(QStringLiteral("TabBradesco"));
        b && PageControl1->isTabVisible(PageControl1->indexOf(b)) && leiaute_pagfor != QLatin1String("CNAB 240"))
        ArranjaBradescoNaAbertura();
    // Tests the visible tab instead of the bank's code, so it depends on MostraTabBanco having run
    // above.
    if (QWidget *h = Controle(QStringLiteral("TabHSBC")); h && PageControl1->isTabVisible(PageControl1->indexOf(h)))
        ArranjaHSBCNaAbertura();
    // 8.
    if (QWidget *t = Controle(QStringLiteral("TabPix")))
        if (auto *pg = qobject_cast<QTabWidget *>(Controle(QStringLiteral("pgFormaLancBradesco"))))
            pg->setTabVisible(pg->indexOf(t), false);
    AplicaFormaLancamentoBB();
    AjustaPaineisModalidade();
    // 9. A new line's empty payee account from the supplier; a failed read leaves its column.
    if (inserindo()) {
        // The supplier's account is a convenience: if it cannot be read, the line opens with those
        // columns as they are, and the user can type them.
        try {
            if (const platform::db::Row r = platform::db::selectRow(
                    BaseDados(), kContaFornecedor, {{"CODIGO_FORNECEDOR", tituloCampo("CODIGO_FORNECEDOR").value()}})) {
                const std::pair<const char *, const char *> colunas[] = {
                    {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                    {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE"},
                    {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                    {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                    {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
                // Each column is tested separately. If the bank is filled in and the branch is
                // blank, the bank stays and just the branch is taken from the supplier.
                for (const auto &[linhaCol, fornecedorCol] : colunas)
                    if (campo(linhaCol).isBlank())
                        campo(linhaCol).setValue(r[fornecedorCol].value());
            }
        } catch (const platform::DatabaseError &) {
        }
    }
    // 10. PIX lines carry no account.
    const QString forma = modalidade();
    // Comes after the supplier's defaults, which would otherwise fill the account again on a new
    // PIX line. Form "45" is cleared in either state, while "47" is cleared just when an existing
    // line is edited.
    if (forma == QLatin1String("45") || (forma == QLatin1String("47") && linha().state() == DatasetState::Edit)) {
        for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            campo(c).clear();
        // The two PIX forms exclude each other's data: "45" pays by key and drops the QR code, and
        // "47" drops the key and its type.
        if (forma == QLatin1String("45")) {
            campo("PIX_QRCODE").clear();
        } else {
            campo("TIPO_CHAVE").clear();
            campo("CHAVE_PIX").clear();
        }
    }
    // 11.-12.
    const bool semFavorecido = tituloCampo("CODIGO_FAVORECIDO").asLargeInt() == 0;
    // Updating the supplier's record makes sense just when the account belongs to the supplier;
    // with a favoured third party the button is disabled.
    B_AtualizaCadForn->setEnabled(semFavorecido);
    ConfiguraLeitorCodBar();
    // 13. The title's invoice is closed: nothing changes.
    if (detalhe && detalhe->v_nota_entrada_fechado) {
        // The steps after this one disable controls or make them read-only, so they do not reopen
        // what is closed here.
        HabilitaControles(PageControl1, false);
        for (QWidget *w :
             {static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(SpeedButton6),
              static_cast<QWidget *>(SpeedButton7), static_cast<QWidget *>(B_Novo), static_cast<QWidget *>(B_Grava),
              static_cast<QWidget *>(B_AtualizaCadForn), static_cast<QWidget *>(B_Leitor)})
            w->setEnabled(false);
    }
    // 14. A favoured third party: its account comes from the title.
    if (!semFavorecido) {
        for (const char *b :
             {"SpeedButton29", "SpeedButton2", "SpeedButton8", "psqBancoBB1", "psqBancoReal1", "psqBancoUnb1",
              "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"})
            if (QWidget *w = Controle(QString::fromLatin1(b)))
                w->setEnabled(false);
        // Matched by bound column and not by control name, so the same rule reaches the payee
        // edits of the different bank tabs.
        static const QStringList colunas{
            QStringLiteral("CODIGO_BANCO_FORNECEDOR"),   QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"),
            QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("DIGITO_CONTA_FORNECEDOR"),
            QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"),   QStringLiteral("CONTA_CORRENTE_FORNECEDOR"),
            QStringLiteral("CNPJ_CPF_FAVORECIDO")};
        // Covers the whole form. The colour test is separate from the column test, so edits
        // already read-only for another reason also get the button colour.
        for (DBEdit *e : findChildren<DBEdit *>()) {
            if (colunas.contains(e->dataField(), Qt::CaseInsensitive))
                e->setReadOnly(true);
            if (e->isReadOnly())
                PintaFundo(e, kCorBotao);
        }
        for (DBRadioGroup *g : findChildren<DBRadioGroup *>())
            if (g->dataField().compare(QLatin1String("TIPO_PESSOA_FAVORECIDO"), Qt::CaseInsensitive) == 0)
                g->setReadOnly(true);
    }
    // 15.
    NovoCodBanco = campo("CODIGO_BANCO_FORNECEDOR").isBlank() ? 0 : campo("CODIGO_BANCO_FORNECEDOR").asId();
}

// Adds the PIX rules of bank 41 before the inherited save. Each refusal shows a message and throws
// Abort, so the base Grava is not reached; other banks go straight to it.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    if (bancoModalidade() == 41) {
        const QString caixa = QStringLiteral(".:: Opção Não Disponível ::.");
        const QString forma = modalidade();
        // The empty form is tested separately because contains returns true for an empty text.
        // With the third option (index 2) chosen, "01" or an empty form is refused and "45"
        // passes.
        auto *camara = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("rgpBanrisulCamaraCompensacao")));
        // The form "45" must hold the code (a code contained in "45" passes, as the bank's rule reads).
        if (camara && camara->itemIndex() == 2 && (forma.isEmpty() || !QStringLiteral("45").contains(forma))) {
            ui::messageBox(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = "
                                          "\"Transferências via PIX\""),
                           caixa, ui::MB_OK | ui::MB_ICONINFORMATION);
            throw platform::Abort();
        }
        if (forma == QLatin1String("45")) {
            auto *tipo = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")));
            auto *chave = Controle(QStringLiteral("edt_Banrisul_chave_pix"));
            const QString tipoChave = campo("TIPO_CHAVE").asString().trimmed();
            // A negative index means no option is chosen. When the group is not on the form, the
            // column itself is tested instead.
            if ((tipo && tipo->itemIndex() < 0) || (!tipo && tipoChave.isEmpty())) {
                ui::messageBox(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é "
                                              "obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique"),
                               caixa, ui::MB_OK | ui::MB_ICONINFORMATION);
                throw platform::Abort();
            }
            (void)chave;
            // Type "05" is the one accepted without a key; for the others a key made of blanks
            // counts as empty.
            if (tipoChave != QLatin1String("05") && campo("CHAVE_PIX").asString().trimmed().isEmpty()) {
                ui::messageBox(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é "
                                              "obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"),
                               caixa, ui::MB_OK | ui::MB_ICONINFORMATION);
                throw platform::Abort();
            }
        }
    }
    TF_DetailGrid2::Grava();
}

// Checks the key, then saves in one of two ways: the inherited one, or posting and applying the
// line here when the form runs in returns mode.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject *Sender)
{
    // 1.
    if (modalidade() == QLatin1String("45"))
        DBM_chave_pixExit(Controle(QStringLiteral("DBM_chave_pix")));
    // 2.
    if (!utilizaDevolucao()) {
        // The key was checked above because the memo may still have the focus when saving starts;
        // a refused key throws Abort before this point.
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    // 3. Returns mode: the line posted and applied in the wizard's transaction, nothing committed.
    DBM_chave_pixExit(Controle(QStringLiteral("DBM_chave_pix")));
    Query &q = linha();
    try {
        if (q.state() == DatasetState::Insert || q.state() == DatasetState::Edit)
            q.post();
        // The line is posted first, so that the update includes the last typed values.
        // commitUpdates comes after applyUpdates succeeds; if that throws, the pending changes are
        // not marked as done.
        q.applyUpdates();
        q.commitUpdates();
    } catch (...) {
        // If the post succeeded and the update failed, the line is in browse state. It is put back
        // in edit so the user can correct it and try again, and the error goes on to the caller.
        if (q.state() == DatasetState::Browse && !q.isEmpty())
            q.edit();
        throw;
    }
    // Reached on success alone; after an error the form stays open with the line.
    close();
}

// ---- PIX keys -----------------------------------------------------------------------------------

bool TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixTecla(const QString &memo, QChar &Key)
{
    // Key goes in as the typed character and comes out as the one to insert. False means the key
    // must be discarded, and the caller then swallows the event.
    auto *m = qobject_cast<DBMemo *>(Controle(memo));
    auto *tipo = qobject_cast<DBRadioGroup *>(Controle(TipoDaChavePix(memo)));
    // Without the memo or its type group there is no rule to apply, so the key passes unchanged.
    if (!m || !tipo)
        return true;
    const std::optional<chave_pix::Tecla> t =
        chave_pix::TeclaDigitada(chave_pix::TipoDoIndice(tipo->itemIndex()), m->toPlainText(), Key);
    if (!t) {
        // A null character accompanies the refusal, so a caller that looks at Key alone also finds
        // nothing to insert.
        Key = QChar();
        return false;
    }
    if (t->texto != m->toPlainText()) {
        // The rule may rewrite the text already typed. Replacing it puts the cursor at the start,
        // so it is moved to the end; otherwise the key handled next would be inserted before the
        // text.
        m->setPlainText(t->texto);
        QTextCursor c = m->textCursor();
        c.movePosition(QTextCursor::End);
        m->setTextCursor(c);
    }
    Key = t->caractere;
    return true;
}

// Checks the complete key, including text that did not arrive key by key. The memo shows the value
// returned by the rule once the key is accepted.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiDaChavePix(const QString &memo, const QString &tipoChave)
{
    auto *m = qobject_cast<DBMemo *>(Controle(memo));
    auto *tipo = qobject_cast<DBRadioGroup *>(Controle(tipoChave));
    if (!m || !tipo)
        return;
    const chave_pix::Saida s = chave_pix::SaiDaChave(chave_pix::TipoDoIndice(tipo->itemIndex()), m->toPlainText());
    // The refusal carries its own message. Focus returns to the memo, and Abort stops the action
    // that led here, such as B_GravaClick before it saves.
    if (s.recusa) {
        ui::messageDlg(*s.recusa, ui::MsgType::Error, ui::mbOK);
        FocaControle(m);
        throw platform::Abort();
    }
    // Written just when the text differs, because replacing it would emit a change signal and
    // reset the cursor and the undo history for nothing.
    if (s.chave != m->toPlainText())
        m->setPlainText(s.chave);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::memoChaveExit(QObject *)
{
    // The memo and group names here, and in the method below, repeat pairs of TipoDaChavePix. They
    // must agree, or typing and leaving would follow different key types.
    SaiDaChavePix(QStringLiteral("memoChave"), QStringLiteral("cxTipoChave"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(QObject *)
{
    SaiDaChavePix(QStringLiteral("DBM_chave_pix"), QStringLiteral("cxDBRG_tipo_chave_pix"));
}
