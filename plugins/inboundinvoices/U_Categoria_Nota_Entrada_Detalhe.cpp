/*
 * Builds and runs the detail window in which one entry-invoice category is created or changed. The
 * constructor lays out data-bound controls and gives the code fields, check boxes and lists their
 * handlers; FormShow then reloads settings and lookup lists and reapplies the option rules to the
 * row on show, because the window is reused between showings. A code takes one path whether typed
 * or picked: it lands in its field, and the exit check resolves it to a description or warns.
 * Rules change the row through Marca, which does nothing unless the row is being edited or
 * inserted. FormShow must read plano_contas_unificado before the freight handlers use it, and
 * m_gravando tells the exit checks that a save is running.
 */
#include "U_Categoria_Nota_Entrada_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "ObjetoCustoConta.h"
#include "U_AdicionaDEPARA.h"
#include "U_Categoria_Nota_Entrada.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

// The first window constructed claims this pointer, and the destructor resets it only for the
// instance that holds it. A second window alive at the same time leaves it alone.
TF_Categoria_Nota_Entrada_Detalhe *F_Categoria_Nota_Entrada_Detalhe = nullptr;

namespace {

// The caption of the exit checks' warning boxes.
QString advertencia()
{
    return QStringLiteral(".:: Advertência ::.");
}

// The switches a changed category keeps locked: they decided how its invoices were processed.
const char *const kTravadas[] = {"BENEFICIAMENTO_EXTERNO",
                                 "REALIZAR_APONTAMENTO_RET_REM",
                                 "SERVICOS",
                                 "LIVRO_FISCAL",
                                 "CONTA_DEBITO",
                                 "FRETE",
                                 "ESTOQUE",
                                 "ISENTA_VALOR_CONTABIL",
                                 "OBJETO_CUSTO_ITEM_NOTA_ENTRADA",
                                 "DEVOLUCAO",
                                 "NOTA_COMPLEMENTO",
                                 "VALIDAR_EMISSAO_ORDEM_COMPRA",
                                 "IMPRIME_NOTA_DEVOLUCAO",
                                 "INFORMAR_EQUIPAMENTO_ITEM",
                                 "EMPRESTIMO",
                                 "ATUALIZA_ESTOQUE_ENTRADA",
                                 "OBRIGATORIO_ORDEM_COMPRA",
                                 "UTILIZA_QUANTIDADE_CAIXA",
                                 "CALCULA_IRRF",
                                 "CALCULA_CSLL",
                                 "CONTROLE_PATRIMONIAL",
                                 "UTILIZA_INVOICE",
                                 "UTILIZA_DESPESA_VIAGEM",
                                 "ENTREGA_FUTURA",
                                 "SOLICITAR_BOLETIM_OCORRENCIA",
                                 "CONTRATO_DESPESA",
                                 "CREDITA_IPI",
                                 "CREDITA_ICMS",
                                 "VALIDA_COMISSAO",
                                 "VALIDA_COMISSAO_COMPRA",
                                 "VALIDA_FECHAMENTO_FRETE_COMPRA",
                                 "IMPORTACAO",
                                 "PORTARIA_CAT108_2013",
                                 "INCLUIR_ESC_PIS_COFINS",
                                 "EXIGE_ORDEM_COMPRA_ANIMAIS",
                                 "RELACIONAR_DOCUMENTOS",
                                 "POSSUI_RECEPCAO_FISICA",
                                 "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                 "NOTA_TRANSFERENCIA_ICMS",
                                 "NFE_ESTORNO",
                                 "POSSUI_RECEPCAO_MATERIAL",
                                 "PERMITE_RELACIONAR_ROMANEIO",
                                 "VALIDA_CANHOTO_APROVACAO_PAGAR",
                                 "PERMITIR_DIGITACAO_MANUAL",
                                 "CREDITO_CIAP",
                                 "EXIGE_ORDEM_ABASTECIMENTO",
                                 "EXIGE_OS_MNT_APLICACAO_DIRETA",
                                 "CREDITA_DIFERENCIAL_ALIQUOTA",
                                 "NOTA_COMPRA_GADO",
                                 "NFE_PRODUTOR_RURAL"};

// The Sintegra records without a kind, in order: column and caption.
const char *const kSintegra[][2] = {
    {"REGISTRO_50", "Registro 50 - Nota Fiscal Entrada"},
    {"REGISTRO_51", "Registro 51 - Contribuinte IPI"},
    {"REGISTRO_53", "Registro 53 - Subistituição Tributária"},
    {"REGISTRO_55", "Registro 55 - GNRE"},
    {"REGISTRO_60M", "Registro 60 M - Dados do ECF"},
    {"REGISTRO_60A", "Registro 60 A - Analítico do ECF"},
    {"REGISTRO_60I", "Registro 60 I - Mercadorias do ECF"},
    {"REGISTRO_61", "Registro 61 - Bilhetes e Passagens"},
    {"REGISTRO_70", "Registro 70 - Conhecimento Transporte"},
    {"REGISTRO_71", "Registro 71 - Carga Transportada"},
    {"REGISTRO_74", "Registro 74 - Inventário"},
    {"REGISTRO_88ST", "Registro 88 ST - Entrada Gado"},
    {"REGISTRO_88_GRF", "Registro 88 GRF"},
};

// These three exclude one another: ValidaFechamentoClick zeroes the other two when one is switched
// on. They belong to service categories, so ServicosClick and FormShow show or hide them as a
// group.
const char *const kFechamentos[] = {"VALIDA_COMISSAO", "VALIDA_COMISSAO_COMPRA", "VALIDA_FECHAMENTO_FRETE_COMPRA"};
// At most one of this pair is meant to be on, which RecepcaoFisicaClick sees to. Both are zeroed
// and disabled by AtualizaEstoqueClick when the category does not update stock.
const char *const kRecepcoes[] = {"POSSUI_RECEPCAO_FISICA", "POSSUI_RECEPCAO_MATERIAL"};
// These are shown only while RELACIONAR_DOCUMENTOS is on. FormShow and RelacionarDocumentosClick
// both walk this table, so a new option of the kind needs an entry here to follow the switch in
// both places.
const char *const kDocumentosReferenciados[] = {"PERMITE_RELACIONAR_ROMANEIO", "VALIDA_CANHOTO_APROVACAO_PAGAR",
                                                "PERMITIR_DIGITACAO_MANUAL"};

// Reads a number field that the user may have emptied. Blank text, spaces included, gives a null
// variant, which the exit checks take as "nothing entered" and answer by clearing the description
// instead of looking up an id. The text "12" gives the id 12.
QVariant numeroOuNulo(const platform::db::Field &f)
{
    return f.asString().trimmed().isEmpty() ? QVariant() : QVariant::fromValue(f.asId());
}

} // namespace

// ---- statements ---------------------------------------------------------------------------------

QString TF_Categoria_Nota_Entrada_Detalhe::SqlParametros()
{
    // COALESCE covers a company row whose version is null. A company with no row at all gives an
    // empty result, and FormShow supplies the same '3.10' for that case; the two defaults have to
    // stay equal.
    return QStringLiteral("SELECT /*PRG #1754*/ p.codigo_empresa, p.utiliza_nfe, p.identificacao_ambiente_nfe,\n"
                          "       COALESCE(p.versao_xml_nfe, '3.10') AS versao_xml_nfe\n"
                          "  FROM zorva_ven.parametros p\n WHERE p.codigo_empresa = :CODIGO_EMPRESA");
}

// Finds the chart accounts whose number equals the given empenho code and tells whether they have
// cost centres and linked cost objects. verifica_conta_contabil reads the totals to open or lock
// the freight cost object, and the account codes to narrow its search.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlContaContabil()
{
    // The window sums repeat the total of all matching accounts on every row, so a reader may take
    // them from whichever row is current. With two accounts holding 2 and 3 linked objects, both
    // rows show possui_objeto_custo = 5. codigo_objeto_custo is filled only for an account with
    // exactly one linked object, and the outer LEFT JOIN keeps the accounts that have none or
    // several.
    return QStringLiteral(R"SQL(SELECT /*PRG #1498*/ x.codigo_empenho, x.codigo_conta_contabil, x.conta,
       sum(x.centro_custo) OVER () AS possui_centro_custo,
       sum(x.objetos) OVER () AS possui_objeto_custo,
       x.codigo_objeto_custo, o.descricao
  FROM (SELECT e.codigo_empenho, cc.codigo_conta_contabil, cc.conta,
               COALESCE(cc.possui_centro_custo, 0) AS centro_custo,
               (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                 WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) AS objetos,
               CASE WHEN (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                           WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) = 1
                    THEN (SELECT min(co.codigo_objeto_custo) FROM zorva_fis.conta_contabil_objeto_custo co
                           WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) END AS codigo_objeto_custo
          FROM zorva_fis.conta_contabil cc
          JOIN zorva_ger.empenho e ON e.codigo_empenho = cc.conta
         WHERE e.codigo_empenho = :codigo_empenho) x
  LEFT JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = x.codigo_objeto_custo
 ORDER BY x.codigo_conta_contabil)SQL");
}

// The constructor names CODIGO as the key and CODIGO_DESCRICAO as the displayed column of this
// list, so the aliases are part of the contract with the combo box. MeioPagamentoClick compares
// the chosen key as well.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlMeioPagamento()
{
    return QStringLiteral("SELECT codigo, codigo || ' - ' || descricao AS codigo_descricao\n"
                          "  FROM zorva_fin.v_meio_pagamento_nfe\n ORDER BY codigo");
}

// The helper column ordem keeps the blank entry ahead of the real codes however they sort: it
// carries 0 and the others carry 1. The quoted alias must keep its accents, since the combo box
// looks the column up by that name.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPrevidencia()
{
    // an empty first entry stores no indicator
    return QStringLiteral("SELECT codigo, \"Descrição\"\n"
                          "  FROM (SELECT 0 AS ordem, NULL::varchar AS codigo, '' AS \"Descrição\"\n"
                          "        UNION ALL\n"
                          "        SELECT 1, codigo, descricao FROM zorva_pec.v_indicador_aquisicao_pec) x\n"
                          " ORDER BY ordem, codigo");
}

// Lists the freight modes with the keys that TIPO_FRETE stores: code 0 becomes 'C', 1 becomes 'F',
// and the rest keep their number as text. The alias chave is the key column named in the
// constructor.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlModalidadeFrete()
{
    // The parameter is the XML version, of which only the first character counts. With '3.10' the
    // test '3' > '3' fails and only the six listed codes remain; with '4.00' the test '4' > '3'
    // holds and every code in the table is offered. FormShow must therefore set the parameter
    // before opening the query.
    return QStringLiteral(R"SQL(SELECT CASE m.codigo WHEN 0 THEN 'C' WHEN 1 THEN 'F' ELSE m.codigo::text END AS chave,
       substr(m.codigo || ' - ' || m.descricao, 1, 120) AS descricao
  FROM zorva_fis.modalidade_frete_nfe m
 WHERE m.codigo IN (0, 1, 2, 3, 4, 9) OR substr(:VERSAO_XML_NFE, 1, 1) > '3'
 ORDER BY m.codigo)SQL");
}

// The key column is what CODIGO_MOTIVO_DESONERACAO_ICMS stores. As with the other combo lists, the
// column names must match those given to lookup in the constructor.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlMotivo()
{
    return QStringLiteral("SELECT codigo_desoneracao, descricao_desoneracao AS \"Descrição\"\n"
                          "  FROM zorva_mat.v_motivo_desoneracao_icms\n ORDER BY codigo_desoneracao");
}

// Offers entry movements only, by the same operacao = 'E' condition that DBEdit3Exit applies, so a
// picked type also passes the exit check. The word is compared with the upper-cased description,
// so a search word has to be in capitals to match.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaMovimentacao()
{
    return QStringLiteral("SELECT codigo_tipo_movimentacao \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_mat.tipo_movimentacao\n"
                          " WHERE upper(descricao) LIKE :wordsearch\n   AND operacao = 'E'\n"
                          " ORDER BY codigo_tipo_movimentacao");
}

// The first column is the account number, not the internal account code, because
// NUMERO_CONTA_CONTABIL holds the number and DBEdit4Exit looks it up in the column CONTA.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaConta()
{
    return QStringLiteral("SELECT conta \"Conta\", descricao \"Descrição\", classificacao \"Classificação\"\n"
                          "  FROM zorva_fis.conta_contabil");
}

// Serves two fields: the category's own cost object, and the freight cost object whenever the
// freight account does not narrow the choice to its own linked objects.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaObjetoCusto()
{
    return QStringLiteral("SELECT codigo_objeto_custo \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_ger.objeto_custo\n WHERE ativo = 1\n ORDER BY codigo_objeto_custo");
}

// Returns the code the user knows. The category also stores the title kind's sequence number,
// which edtEspecieTituloExit finds from this code.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaEspecie()
{
    return QStringLiteral("SELECT codigo_especie \"Código\", descricao \"Descrição\"\n  FROM zorva_fin.especie_titulo");
}

// Builds the search for the freight empenho. The base conditions mirror the tests in
// dbEmpenhoFreteExit: active, financial, and in a group of type 'D' or 'I'. If one side changes,
// the other has to follow, or the list would offer entries that the exit check then refuses.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaEmpenho(bool planoUnificado)
{
    QString sql = QStringLiteral(R"SQL(SELECT DISTINCT e.codigo_empenho "Código", e.descricao "Descrição"
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I'))SQL");
    // Under a unified chart the empenho code is also an account number, so it must match at least
    // one account without children. The function returning 0 marks such a leaf account.
    if (planoUnificado)
        sql += QStringLiteral(R"SQL(
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil cc
                WHERE cc.conta = e.codigo_empenho
                  AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0))SQL");
    // The ordering is appended last because the optional condition above still belongs to the
    // WHERE clause. Both variants are registered with the statement check at the end, as they are
    // different texts.
    return sql + QStringLiteral("\n ORDER BY 1");
}

// Narrows the cost objects to those linked to the freight account's codes. The codes come from
// list 0 of zorva.clausula_in, not from a parameter, so verifica_conta_contabil has to fill that
// list first; pesqObjCustoFreteClick does this just before using the statement.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaObjetoCustoDaConta()
{
    return QStringLiteral(R"SQL(SELECT o.codigo_objeto_custo "Código", o.descricao "Descrição"
  FROM zorva_ger.objeto_custo o
 WHERE o.ativo = 1
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil_objeto_custo co
                WHERE co.codigo_objeto_custo = o.codigo_objeto_custo
                  AND co.codigo_conta_contabil IN (SELECT numero FROM zorva.clausula_in WHERE chave = 0))
 ORDER BY o.codigo_objeto_custo)SQL");
}

// The reversal of an entry is an exit movement, hence 'S' where the main movement type needs 'E'.
// DBEditTipoMovimentacaoEstornoExit repeats the condition for typed codes.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaMovimentacaoSaida()
{
    return QStringLiteral("SELECT codigo_tipo_movimentacao \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_mat.tipo_movimentacao\n WHERE operacao = 'S'\n"
                          " ORDER BY codigo_tipo_movimentacao");
}

// The id itself is the code the user sees and the value the category stores, so the exit check has
// only the description to fetch.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaLayout()
{
    return QStringLiteral("SELECT id_layout_nota_fiscal \"Código\", descricao \"Nome\"\n"
                          "  FROM zorva_fis.layout_nota_fiscal\n WHERE upper(descricao) LIKE :wordsearch\n"
                          " ORDER BY id_layout_nota_fiscal");
}

// Returns the visible model code. DBEdit9Exit turns it into the internal id that is stored beside
// it.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaModelo()
{
    return QStringLiteral("SELECT codigo \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_fis.modelo_documento_efd\n WHERE upper(descricao) LIKE :wordsearch\n"
                          " ORDER BY codigo");
}

// Returns the visible code of the transport mode; DBEdtModalidadeTranspPadraoExit adds the
// internal id and the description.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaModalidade()
{
    return QStringLiteral("SELECT codigo_modalidade_transporte \"Código\", descricao_modalidade_transp \"Descrição\"\n"
                          "  FROM zorva_mat.modalidade_transporte\n"
                          " WHERE upper(descricao_modalidade_transp) LIKE :wordsearch\n"
                          " ORDER BY codigo_modalidade_transporte");
}

// Reads in one row what dbEmpenhoFreteExit tests. The LEFT JOIN keeps an empenho that has no
// group: it comes back with a null type and gets the warning about its group, not the one saying
// it was not found.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlEmpenhoComGrupo()
{
    return QStringLiteral("SELECT e.ativo, e.tipo_empenho_financeiro, g.tipo\n"
                          "  FROM zorva_ger.empenho e\n"
                          "  LEFT JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n"
                          " WHERE e.codigo_empenho = :CODIGO_EMPENHO");
}

// ---- the window ---------------------------------------------------------------------------------

TF_Categoria_Nota_Entrada_Detalhe::TF_Categoria_Nota_Entrada_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Categoria_Nota_Entrada_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Categoria Nota Entrada"));
    if (!F_Categoria_Nota_Entrada_Detalhe)
        F_Categoria_Nota_Entrada_Detalhe = this;
    // The owning list is preferred, with the global list as fallback for a window created under
    // another parent. Categoria applies the same order, so the controls and the rules work on the
    // same query until a showing sets MainTable.
    auto *lista = qobject_cast<TF_Categoria_Nota_Entrada *>(AOwner);
    if (!lista)
        lista = F_Categoria_Nota_Entrada;
    // Stays null when there is no list at all. The check boxes are then left unbound, but the
    // window can still be built.
    DataSource *ds = lista ? lista->DS_Categoria : nullptr;

    // Creates a query with its data source, both owned by the window, and stores the query in the
    // member passed by reference. Nothing is opened here: the lookup queries and the parameters
    // are opened in FormShow, and the account query in verifica_conta_contabil.
    auto consulta = [this](Query *&q, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        auto *fonte = new DataSource(this);
        fonte->setDataSet(q);
        return fonte;
    };
    DataSource *DS_MeioPagamento = consulta(Q_MeioPagamento, "Q_MeioPagamento", SqlMeioPagamento());
    DataSource *DS_Previdencia = consulta(Q_Previdencia, "Q_Previdencia", SqlPrevidencia());
    DataSource *DS_ModalidadeFrete = consulta(Q_ModalidadeFrete, "Q_ModalidadeFrete", SqlModalidadeFrete());
    DataSource *DS_Motivo = consulta(Q_Motivo, "Q_Motivo", SqlMotivo());
    // The data sources of these two queries are not kept in variables, because no control shows
    // them; code reads their fields directly.
    consulta(Q_Parametros, "Q_Parametros", SqlParametros());
    consulta(Q_ContaContabil, "Q_ContaContabil", SqlContaContabil());

    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    // Describes a check box for one column, named CB_ plus the column, and registers it in
    // m_caixas under the column name when it is made. The rules address the boxes by column. The
    // lambda keeps the raw campo pointer, so callers must pass string literals or entries of the
    // static tables.
    auto caixa = [this, ds](const char *campo, const char *rotulo) {
        return make<DBCheckBox>(QStringLiteral("CB_") + QString::fromLatin1(campo), text(QString::fromUtf8(rotulo)),
                                [this, ds, campo](DBCheckBox *w) {
                                    m_caixas.insert(QString::fromLatin1(campo), w);
                                    if (ds)
                                        w->bind(ds, QString::fromLatin1(campo));
                                });
    };
    // Describes the row of a code field: the editable code bound to campo and the description
    // bound to campoNome. The CampoCodigo passed by reference receives the controls, which the
    // wiring table and the rules below use, so it has to be a member and not a temporary.
    auto codigo = [ds](CampoCodigo &c, const char *nome, const char *rotulo, const char *campo, const char *campoNome,
                       int largura = 120) {
        return LinhaCampoCodigo(c, nome, QString::fromUtf8(rotulo), ds, campo, campoNome, largura);
    };
    // Captions and stored values are parallel lists: the caption at a position stores the value at
    // the same position. For the payable title "Obrigatório" stores "1", "Não permitido
    // lançamento" stores "2" and "Indiferente" stores "0". Reordering one list alone would change
    // the meaning of saved categories.
    auto radio = [](const QStringList &itens, const QStringList &valores, int colunas) {
        return [itens, valores, colunas](DBRadioGroup *g) {
            g->setItems(itens);
            g->setValues(valores);
            g->setColumns(colunas);
        };
    };
    // The key column goes into the category's field and the other column is what the user reads.
    // The display name is decoded as UTF-8 because some of the aliases carry accents, while the
    // key names are plain ASCII.
    auto lookup = [](DataSource *lista, const char *chave, const char *mostra) {
        return [lista, chave, mostra](DBLookupComboBox *c) {
            c->setListSource(lista);
            c->setKeyField(QString::fromLatin1(chave));
            c->setListField(QString::fromUtf8(mostra));
        };
    };
    auto maiusculas = [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); };
    using construcao_detalhe::Rotulo;
    // A list of child rows kept elsewhere: its grid beside its buttons.
    auto gradeComBotoes = [](DBGrid *&grade, const char *nome, Item primeiro, Item segundo) {
        // The grid takes the spare width and the two buttons stay stacked beside it. The grid
        // pointer is passed by reference, so the member is set once the row has been made.
        return Row{noMargins(), grow(make(grade, QString::fromLatin1(nome))),
                   Column{noMargins(), primeiro, segundo, stretch()}};
    };
    // A FROM-TO list: its grid beside add, change and delete (wired with the lists).
    auto mapeamento = [](DBGrid *&grade, const char *tipo) {
        // The object names are built from the kind. "CFOP" gives TabSheet_DeParaCFOP,
        // DBGrid_DeParaCFOP, B_AdicionaCFOP, B_ModificaCFOP and B_ExcluiCFOP. Only the grid is
        // kept in a member, so the buttons have to be reached by these names, and changing a
        // kind's text renames them.
        const QString t = QString::fromLatin1(tipo);
        return panel(
            make<QWidget>(QStringLiteral("TabSheet_DePara") + t),
            Row{grow(make(grade, QStringLiteral("DBGrid_DePara") + t)),
                Column{make<SpeedButton>(QStringLiteral("B_Adiciona") + t, text(QStringLiteral("Adiciona"))),
                       make<SpeedButton>(QStringLiteral("B_Modifica") + t, text(QStringLiteral("Modifica"))),
                       make<SpeedButton>(QStringLiteral("B_Exclui") + t, text(QStringLiteral("Exclui"))), stretch()}});
    };
    // Shared by the Sintegra records 54, 75 and 88. These captions pair by position with
    // valoresRegistro below: "Lenha / Serviços", for instance, stores "L".
    const QStringList tiposRegistro{QStringLiteral("Item"), QStringLiteral("Ativo Permanente"),
                                    QStringLiteral("Lenha / Serviços"), QStringLiteral("Energia / Telecomunicação")};
    const QStringList valoresRegistro{"I", "A", "L", "E"};
    const QStringList tiposComunicacao{QStringLiteral("Comunicação"), QStringLiteral("Telecomunicação")};
    // Filled while the tree below is made and used once, afterwards, to receive the plain Sintegra
    // boxes.
    QWidget *Panel_Sintegra = nullptr;

    // The tree both describes the window and fills the member pointers as its controls are made.
    // Whatever touches a control, such as the initial visibility, the lists and the handlers, must
    // therefore come after this statement.
    Column{
        margins(6, 6, 6, 6),
        panel(make(Panel_Cabecalho, "Panel_Cabecalho"),
              Column{noMargins(),
                     Row{noMargins(), Rotulo("Label_Codigo", "Código", 120),
                         make(DBText_Codigo, "DBText_Codigo", liga("SEQUENCIAL_CATEGORIA_ENTRADA"), fixedWidth(90)),
                         stretch(), caixa("ATIVA", "Ativa")},
                     Row{noMargins(), Rotulo("Label_Descricao", "Descrição", 120),
                         grow(make(DBEdit_Descricao, "DBEdit_Descricao", liga("DESCRICAO"), maiusculas))},
                     codigo(TipoMovimentacao, "TipoMovimentacao", "Tipo Movimentação", "CODIGO_TIPO_MOVIMENTACAO",
                            "DESCRICAO_MOVIMENTACAO"),
                     codigo(ContaContabil, "ContaContabil", "Conta Contábil", "NUMERO_CONTA_CONTABIL",
                            "DESCRICAO_CONTA_CONTABIL"),
                     codigo(ObjetoCusto, "ObjetoCusto", "Objeto de Custo", "CODIGO_OBJETO_CUSTO",
                            "DESCRICAO_OBJETO_CUSTO"),
                     codigo(EspecieTitulo, "EspecieTitulo", "Espécie Título", "CODIGO_ESPECIE",
                            "DESCRICAO_ESPECIE_TITULO")}),
        grow(tabs(
            make(PageControl1, "PageControl1"),
            {
                {QStringLiteral("Geral"),
                 panel(
                     make<QWidget>("TabSheet_Geral"),
                     Row{Column{
                             noMargins(),
                             panel(make(GroupBox_Comportamento, "GroupBox_Comportamento",
                                        title(QStringLiteral("Comportamento"))),
                                   Row{Column{caixa("SERVICOS", "Notas de Serviços"),
                                              caixa("FRETE", "Conhecimento de Transporte"),
                                              caixa("ESTOQUE", "Notas de Estoque e Aplicação Direta"),
                                              caixa("DEVOLUCAO", "Notas de Devolução"),
                                              Row{noMargins(),
                                                  make(Label_TipoDevolucao, "Label_TipoDevolucao",
                                                       text(QStringLiteral("Tipo Devolução"))),
                                                  make(RG_TipoDevolucao, "RG_TipoDevolucao", liga("TIPO_DEVOLUCAO"),
                                                       radio({QStringLiteral("Venda"), QStringLiteral("Transferência")},
                                                             {"V", "T"}, 2)),
                                                  stretch()},
                                              caixa("EMPRESTIMO", "Empréstimo"),
                                              codigo(EmpenhoFrete, "EmpenhoFrete", "Empenho", "EMPENHO_FRETE",
                                                     "DESCRICAO_EMPENHO_FRETE", 95),
                                              codigo(ObjCustoFrete, "ObjCustoFrete", "Objeto Custo",
                                                     "OBJETO_CUSTO_FRETE", "DESCRICAO_OBJ_CUSTO_FRETE", 95),
                                              caixa("OBTER_CONTA_DOC_REFERENCIADO",
                                                    "Obter Contas no Documento Referenciado"),
                                              caixa("CONTROLE_PATRIMONIAL", "Controle Patrimonial"),
                                              make(RG_OperacaoControlePatrimonial, "RG_OperacaoControlePatrimonial",
                                                   liga("OPERACAO_CONTROLE_PATRIMONIAL"),
                                                   radio({QStringLiteral("Aquisição"), QStringLiteral("Transferência"),
                                                          QStringLiteral("Retorno Conserto")},
                                                         {"A", "T", "R"}, 3)),
                                              caixa("NOTA_COMPLEMENTO", "Notas de Complemento"),
                                              Row{noMargins(),
                                                  make(Label_FinalidadeEmissao, "Label_FinalidadeEmissao",
                                                       text(QStringLiteral("Finalidade Emissão")), hidden()),
                                                  make(RG_FinalidadeEmissao, "RG_FinalidadeEmissao",
                                                       liga("FINALIDADE_EMISSAO"),
                                                       radio({QStringLiteral("Complemento"), QStringLiteral("Ajuste")},
                                                             {"2", "3"}, 2),
                                                       hidden()),
                                                  stretch()},
                                              caixa("CREDITO_CIAP", "Nota de Crédito de CIAP"),
                                              caixa("NOTA_COMPRA_GADO", "Nota Compra de Gado"), stretch()},
                                       Column{panel(make(GroupBox_Faturamento, "GroupBox_Faturamento",
                                                         title(QStringLiteral("Faturamento"))),
                                                    Column{codigo(Layout, "Layout", "Layout Impressão",
                                                                  "ID_LAYOUT_NOTA_FISCAL", "DESC_LAYOUT_NOTA_FISCAL")}),
                                              caixa("BENEFICIAMENTO_EXTERNO",
                                                    "Retorno Industrialização(Beneficiamento Externo) / Retorno de "
                                                    "Armazenagem"),
                                              caixa("REALIZAR_APONTAMENTO_RET_REM",
                                                    "Realizar apontamento de Retorno por Nota de Remessa"),
                                              caixa("OBRIGATORIO_ORDEM_COMPRA", "Obrigatório informar Ordem de Compra"),
                                              caixa("CONTRATO_DESPESA", "Obrigatório infromar Contrato de Despesas"),
                                              make(RG_TituloPagar, "RG_TituloPagar",
                                                   title(QStringLiteral("Título Pagar")),
                                                   liga("OBRIGATORIO_TITULO_PAGAR"),
                                                   radio({QStringLiteral("Obrigatório"),
                                                          QStringLiteral("Não permitido lançamento"),
                                                          QStringLiteral("Indiferente")},
                                                         {"1", "2", "0"}, 3)),
                                              caixa("IMPRIME_NOTA_DEVOLUCAO", "Imprime Notas"),
                                              panel(make(GroupBox_TipoMovEstorno, "GroupBox_TipoMovEstorno"),
                                                    Column{codigo(TipoMovEstorno, "TipoMovEstorno",
                                                                  "Tipo de Movimentação  Estorno (Saída)",
                                                                  "TIPO_MOVIMENTACAO_CANCELAMENTO",
                                                                  "DESCRICAO_TP_MOV_CANCELAMENTO", 250)}),
                                              caixa("NFE_PRODUTOR_RURAL", "NF-e de Produtor Rural"),
                                              caixa("NOTA_TRANSFERENCIA_ICMS", "Nota de Transferência de ICMS"),
                                              caixa("NFE_ESTORNO", "NF-e de Estorno"), stretch()}}),
                             stretch()},
                         Column{panel(make(GroupBox_Recuperacao, "GroupBox_Recuperacao",
                                           title(QStringLiteral("Recuperação de Impostos"))),
                                      Column{caixa("CREDITA_IPI", "IPI"), caixa("CREDITA_ICMS", "ICMS"),
                                             caixa("CREDITA_DIFERENCIAL_ALIQUOTA", "Diferencial de Alíquota")}),
                                stretch()}})},
                {QStringLiteral("Opções"),
                 panel(make(TabSheet2, "TabSheet_Opcoes"),
                       Column{grow(tabs(
                           make(PageControl_Opcoes, "PageControl_Opcoes"),
                           {{QStringLiteral("Fiscal"),
                             panel(make<QWidget>("TabSheet_OpcoesFiscal"),
                                   Row{Column{
                                           caixa("LIVRO_FISCAL", "Incluir Escrituração ICMS e IPI"),
                                           caixa("ISENTA_VALOR_CONTABIL", "Isenção Valor Contábil"),
                                           caixa("INCLUIR_ESC_PIS_COFINS", "Incluir Escrituração PIS/COFINS"),
                                           caixa("CONTA_DEBITO", "Exibir \"Outras Tributações\""),
                                           caixa("CALCULA_IRRF", "Calcula IRRF"), caixa("CALCULA_CSLL", "Calcula CSLL"),
                                           caixa("RESSARCIMENTO_ST", "Ressarcimento ICMS-ST"),
                                           Row{noMargins(), Rotulo("Label_MeioPagamento", "Meio Pagamento SEFAZ", 170),
                                               grow(make(DBLookupComboBox_MeioPagamento,
                                                         "DBLookupComboBox_MeioPagamento", liga("FORMA_PGTO_SEFAZ"),
                                                         lookup(DS_MeioPagamento, "CODIGO", "CODIGO_DESCRICAO")))},
                                           Row{noMargins(),
                                               Rotulo("Label_DescMeioPagamento", "Descrição Meio Pagamento", 170),
                                               grow(make(DBEdit_DescMeioPagamento, "DBEdit_DescMeioPagamento",
                                                         liga("DESC_MEIO_PAGAMENTO_SEFAZ"), maiusculas))},
                                           panel(make<QGroupBox>("GroupBox_Reinf", title(QStringLiteral(" REINF "))),
                                                 Row{Rotulo("Label_Previdencia", "Previdência", 90),
                                                     grow(make(DBLookupComboBox_Previdencia,
                                                               "DBLookupComboBox_Previdencia",
                                                               liga("PREVIDENCIA_CONTRIBUICAO"),
                                                               lookup(DS_Previdencia, "CODIGO", "Descrição")))}),
                                           stretch()},
                                       grow(panel(
                                           make<QGroupBox>("GroupBox_Interestadual"),
                                           Column{caixa("PERMITIR_TRANSP_INTERESTADUAL",
                                                        "Permitir aquisição de Serviço de Transporte Interestadual "
                                                        "(CT-e)"),
                                                  grow(gradeComBotoes(
                                                      DBGrid_Estados,
                                                      "DBGrid_Estados",
                                                      make(B_IncluiEstado, "B_IncluiEstado", text(QStringLiteral("+")),
                                                           tooltip(QStringLiteral(
                                                               "Incluir Estado Permitido Aquisição de serviço "
                                                               "de transporte Interestadual"))),
                                                      make(B_ExcluiEstado, "B_ExcluiEstado", text(QStringLiteral("-")),
                                                           tooltip(QStringLiteral(
                                                               "Exclui Estado Permitido Aquisição de serviço "
                                                               "de transporte Interestadual")))))}))})},
                            {QStringLiteral("Frete"),
                             panel(make<QWidget>("TabSheet_OpcoesFrete"),
                                   Column{codigo(ModalidadeTransporte, "ModalidadeTransporte",
                                                 "Modalidade Transporte Padrão", "CODIGO_MODALIDADE_TRANSPORTE",
                                                 "DESCRICAO_MODALIDADE_TRANSP", 190),
                                          Row{noMargins(), Rotulo("Label_TipoFrete", "Modalidade Frete Padrão", 190),
                                              grow(make(DBLookupComboBox_TipoFrete, "DBLookupComboBox_TipoFrete",
                                                        liga("TIPO_FRETE"),
                                                        lookup(DS_ModalidadeFrete, "CHAVE", "DESCRICAO")))},
                                          stretch()})},
                            {QStringLiteral("Outras"),
                             panel(make<QWidget>("TabSheet_OpcoesOutras"),
                                   Row{Column{caixa("ATUALIZA_ESTOQUE_ENTRADA", "Não Atualiza Estoque"),
                                              caixa("UTILIZA_QUANTIDADE_CAIXA", "Utiliza quantidade de caixas / peças"),
                                              caixa("OBJETO_CUSTO_ITEM_NOTA_ENTRADA",
                                                    "Exibir Objeto de Custo/Empenho no Item da Nota"),
                                              caixa("INFORMAR_EQUIPAMENTO_ITEM", "Informar Equipamento"),
                                              caixa("VALIDAR_EMISSAO_ORDEM_COMPRA", "Validar Emissão Ordem Compra"),
                                              caixa("UTILIZA_INVOICE", "Lança Invoice"),
                                              caixa("UTILIZA_DESPESA_VIAGEM", "Utiliza Despesa Viagem"),
                                              caixa("ENTREGA_FUTURA", "Entrega Futura"),
                                              caixa("SOLICITAR_BOLETIM_OCORRENCIA",
                                                    "Solicitar Número de Boletim de Ocorrência"),
                                              caixa("INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                                    "Informar Quantidade Auxiliar Movimentação do Estoque"),
                                              caixa("VALIDA_COMISSAO", "Validar com Fechamento de Comissão de Vendas"),
                                              caixa("VALIDA_COMISSAO_COMPRA",
                                                    "Validar com Fechamento de Comissão de Compra"),
                                              caixa("VALIDA_FECHAMENTO_FRETE_COMPRA",
                                                    "Validar com Fechamento de Frete de Compra"),
                                              caixa("EXIGE_ORDEM_ABASTECIMENTO", "Exige Ordem Abastecimento"),
                                              caixa("EXIGE_OS_MNT_APLICACAO_DIRETA", "Exige Ordem Serviço"),
                                              make(RG_TipoOS, "RG_TipoOS", liga("TIPO_OS_APLICACAO_DIRETA"),
                                                   radio({QStringLiteral("Manutenção Industrial"),
                                                          QStringLiteral("Frotas")},
                                                         {"M", "F"}, 2)),
                                              stretch()},
                                       Column{caixa("IMPORTACAO", "Importação"),
                                              caixa("PORTARIA_CAT108_2013", "Utiliza Potaria CAT Nº 108/2013"),
                                              caixa("POSSUI_REGIME_ESPECIAL", "Regime Especial Portaria CAT 108/2013"),
                                              Row{noMargins(),
                                                  make(Label_RegimeEspecial, "Label_RegimeEspecial",
                                                       text(QStringLiteral("Regime Especial")), fixedWidth(100)),
                                                  grow(make(DBEdit_RegimeEspecial, "DBEdit_RegimeEspecial",
                                                            liga("REGIME_ESPECIAL"), maiusculas))},
                                              Row{noMargins(),
                                                  make(Label_Motivo, "Label_Motivo", text(QStringLiteral("Motivo")),
                                                       fixedWidth(100)),
                                                  grow(make(DBLookupComboBox_Motivo, "DBLookupComboBox_Motivo",
                                                            liga("CODIGO_MOTIVO_DESONERACAO_ICMS"),
                                                            lookup(DS_Motivo, "CODIGO_DESONERACAO", "Descrição")))},
                                              caixa("EXIGE_ORDEM_COMPRA_ANIMAIS", "Exige Ordem Compra Animais"),
                                              caixa("RELACIONAR_DOCUMENTOS", "Exige Documentos Referenciados"),
                                              caixa("PERMITE_RELACIONAR_ROMANEIO",
                                                    "Permitir Relacionar Romaneio em mais que uma Nota"),
                                              caixa("VALIDA_CANHOTO_APROVACAO_PAGAR",
                                                    "Validar Lançamento Canhotos para Vistar/Aprovar Títulos"),
                                              caixa("PERMITIR_DIGITACAO_MANUAL", "Alterar Documentos Referenciados"),
                                              caixa("POSSUI_RECEPCAO_FISICA", "Possui Recepção Física de Produtos"),
                                              caixa("POSSUI_RECEPCAO_MATERIAL", "Possui Recepção Física de Materiais "),
                                              stretch()}})}}))})},
                {QStringLiteral("Sintegra"),
                 panel(make<QWidget>("TabSheet_Sintegra"),
                       Column{panel(make(Panel_Sintegra, "Panel_Sintegra"), Column{noMargins()}),
                              Cells{caixa("REGISTRO_54", "Registro 54 - Mercadoria"),
                                    make(RG_TipoRegistro54, "RG_TipoRegistro54", liga("TIPO_REGISTRO_54"),
                                         radio(tiposRegistro, valoresRegistro, 4)),
                                    br(), caixa("REGISTRO_75", "Registro 75 - Descrição da Mercadoria"),
                                    make(RG_TipoRegistro75, "RG_TipoRegistro75", liga("TIPO_REGISTRO_75"),
                                         radio(tiposRegistro, valoresRegistro, 4)),
                                    br(), caixa("REGISTRO_76", "Registro 76 - Comunicação / Telecomunicação"),
                                    make(RG_TipoRegistro76, "RG_TipoRegistro76", liga("TIPO_REGISTRO_76"),
                                         radio(tiposComunicacao, {"0", "1"}, 2)),
                                    br(), caixa("REGISTRO_77", "Registro 77 - Comunicação / Telecomunicação"),
                                    make(RG_TipoRegistro77, "RG_TipoRegistro77", liga("TIPO_REGISTRO_77"),
                                         radio(tiposComunicacao, {"0", "1"}, 2)),
                                    br(), caixa("REGISTRO_88", "Registro 88 - Entrada / Saída"),
                                    make(RG_TipoRegistro88, "RG_TipoRegistro88", liga("TIPO_REGISTRO_88"),
                                         radio(tiposRegistro, valoresRegistro, 4))},
                              stretch()})},
                {QStringLiteral("Fiscal"),
                 panel(make<QWidget>("TabSheet_Fiscal"),
                       Column{grow(tabs(
                           make(PageControl_Fiscal, "PageControl_Fiscal"),
                           {{QStringLiteral("EFD"),
                             panel(make<QWidget>("TabSheet_EFD"),
                                   Column{
                                       codigo(ModeloDocumento, "ModeloDocumento", "Modelo Documento",
                                              "CODIGO_MODELO_DOCUMENTO", "DESCRICAO_MODELO_DOCUMENTO"),
                                       Row{noMargins(), Rotulo("Label_AjusteDifal", "Código Ajuste DIFAL", 120),
                                           make(DBEdit_AjusteDifal, "DBEdit_AjusteDifal",
                                                liga("CODIGO_AJUSTE_DIF_ALIQUOTA"), maiusculas, fixedWidth(120),
                                                tooltip(QStringLiteral("Código Ajuste/Benefício/Incentivo Referente ao "
                                                                       "Diferencial Alíquota"))),
                                           stretch()},
                                       grow(panel(
                                           make<QGroupBox>("GroupBox_AjustesUF",
                                                           title(QStringLiteral("Tabela de Ajustes por UF"))),
                                           Column{grow(gradeComBotoes(
                                               DBGrid_Ajustes, "DBGrid_Ajustes",
                                               make(B_IncluiAjuste, "B_IncluiAjuste", text(QStringLiteral("+")),
                                                    tooltip(QStringLiteral("Incluir Tabela de Ajuste por UF"))),
                                               make(B_ExcluiAjuste, "B_ExcluiAjuste", text(QStringLiteral("-")),
                                                    tooltip(QStringLiteral("Exclui Tabela de Ajuste por UF")))))}))})},
                            {QStringLiteral("Complemento do Documento de Transporte PIS / COFINS"),
                             panel(make(TabSheet_Complemento, "TabSheet_Complemento"),
                                   Column{Row{noMargins(),
                                              make(btn_AddComplemento, "btn_AddComplemento",
                                                   text(QStringLiteral("Adiciona"))),
                                              make(btn_ExcluirComplemento, "btn_ExcluirComplemento",
                                                   text(QStringLiteral("Exclui"))),
                                              stretch()},
                                          grow(make(DBGrid_NatFrete, "DBGrid_NatFrete"))})}}))})},
                {QStringLiteral("Importação XML"),
                 panel(make<QWidget>("TabSheet_ImportacaoXML"),
                       Column{grow(tabs(make(PageControl_Importacao, "PageControl_Importacao"),
                                        {{QStringLiteral("CFOP"), mapeamento(DBGrid_DeParaCFOP, "CFOP")},
                                         {QStringLiteral("CST ICMS"), mapeamento(DBGrid_DeParaCSTICMS, "CSTICMS")},
                                         {QStringLiteral("CST IPI"), mapeamento(DBGrid_DeParaCSTIPI, "CSTIPI")},
                                         {QStringLiteral("CST PIS/COFINS"),
                                          mapeamento(DBGrid_DeParaCSTPisCofins, "CSTPisCofins")}}))})},
                {QStringLiteral("Usuários"),
                 panel(make<QWidget>("TabSheet_Usuarios"),
                       Column{caixa("UTILIZA_PERMISSAO_USUARIO", "Utiliza Permissão Usuário"),
                              grow(gradeComBotoes(DBGrid_Usuarios, "DBGrid_Usuarios",
                                                  make(btnAdiciona, "btnAdiciona", text(QStringLiteral("Adiciona"))),
                                                  make(btnExclui, "btnExclui", text(QStringLiteral("Exclui")))))})},
            })),
    }
        .attachTo(ClientArea);

    // The plain Sintegra records, three to a row.
    {
        // The table index gives the cell: row i / 3, column i % 3. Entry 4, REGISTRO_60M, lands in
        // row 1, column 1, and the thirteenth entry, index 12, starts row 4. A new record added to
        // kSintegra needs no change here.
        auto *g = new QGridLayout;
        int i = 0;
        for (const auto &c : kSintegra) {
            g->addWidget(caixa(c[0], c[1]).make(Panel_Sintegra), i / 3, i % 3);
            ++i;
        }
        // The cast relies on the panel having been given a Column above, whose layout is a box
        // layout. With another kind of layout it would yield null and the call would fail. The
        // panel's layout takes ownership of the grid.
        qobject_cast<QBoxLayout *>(Panel_Sintegra->layout())->addLayout(g);
    }
    // These boxes depend on another switch and start hidden. FormShow shows them again according
    // to the category on show.
    for (const char *c : {"ISENTA_VALOR_CONTABIL", "INFORMAR_EQUIPAMENTO_ITEM", "VALIDA_COMISSAO",
                          "VALIDA_COMISSAO_COMPRA", "VALIDA_FECHAMENTO_FRETE_COMPRA"})
        Caixa(QString::fromLatin1(c))->setVisible(false);
    // This column stores the letters S and N, where the rules write 0 and 1 to the other switches.
    // A tick stores "S", which the caption and AtualizaEstoqueClick both take as "stock is not
    // updated", although the column name suggests the opposite.
    Caixa(QStringLiteral("ATUALIZA_ESTOQUE_ENTRADA"))->setValueChecked(QStringLiteral("S"));
    Caixa(QStringLiteral("ATUALIZA_ESTOQUE_ENTRADA"))->setValueUnchecked(QStringLiteral("N"));
    // The title kind is looked up by the code exactly as entered, so it is typed in capitals.
    for (DBEdit *e : {DBEdit_Descricao, EspecieTitulo.Codigo})
        e->setCharCase(CharCase::UpperCase);
    DBText_Codigo->setEnabled(false);

    defineTamanhoCliente(1010, 660);
    // Comes after the tree because the lists are attached to grids and buttons made there.
    CriaListas();

    // Searches, F3 and exit checks of the code fields.
    struct Ligacao {
        // The code field as a whole: its code box, description and search button are wired
        // together.
        CampoCodigo *campo;
        // Opens the search. It is held as a member function pointer so that one loop can wire
        // every field.
        void (TF_Categoria_Nota_Entrada_Detalhe::*busca)(QObject *);
        // Checks the code when the field is left. A search that writes through escolhe ends with
        // the same check.
        void (TF_Categoria_Nota_Entrada_Detalhe::*saida)(QObject *);
        bool f3SoHabilitado; // F3 only while the search button is enabled
    };
    using T = TF_Categoria_Nota_Entrada_Detalhe;
    // Each row ties one code field to its search and its exit check. A new code field needs its
    // row here, since the layout only creates the controls; without it neither the button nor the
    // check would do anything.
    for (const Ligacao &l :
         {Ligacao{&TipoMovimentacao, &T::b_movimentacaoClick, &T::DBEdit3Exit, true},
          Ligacao{&ContaContabil, &T::b_pesquisa_contaClick, &T::DBEdit4Exit, true},
          Ligacao{&ObjetoCusto, &T::b_pesquisa_objeto_custoClick, &T::DBEdit5Exit, false},
          Ligacao{&EspecieTitulo, &T::b_especie_tituloClick, &T::edtEspecieTituloExit, false},
          Ligacao{&EmpenhoFrete, &T::pesqEmpenhoFreteClick, &T::dbEmpenhoFreteExit, false},
          Ligacao{&ObjCustoFrete, &T::pesqObjCustoFreteClick, &T::dbObjCustoFreteExit, true},
          Ligacao{&TipoMovEstorno, &T::b_pesquisaTipoMovimentacaoEstornoClick, &T::DBEditTipoMovimentacaoEstornoExit,
                  true},
          Ligacao{&Layout, &T::B_LayoutClick, &T::DBEditLayoutExit, false},
          Ligacao{&ModeloDocumento, &T::SpeedButton2Click, &T::DBEdit9Exit, false},
          Ligacao{&ModalidadeTransporte, &T::b_modalidadeClick, &T::DBEdtModalidadeTranspPadraoExit, false}}) {
        // The two member pointers are copied into the lambdas because l refers to an element of a
        // temporary list that is gone after the loop. The field is passed by reference and is a
        // member of the window, so it lives on.
        LigaCampoCodigo(
            *l.campo, [this, f = l.busca](QObject *s) { (this->*f)(s); },
            [this, f = l.saida](QObject *s) { (this->*f)(s); }, l.f3SoHabilitado);
    }

    // Rules between options.
    auto regra = [this](const char *coluna, std::function<void()> f) {
        // Assigns the box's single onChange handler. Calling regra twice for one column would
        // replace the first rule, so actions that share a switch belong in one method.
        Caixa(QString::fromLatin1(coluna))->onChange = [f](QObject *) { f(); };
    };
    regra("FRETE", [this] { FreteClick(); });
    regra("OBTER_CONTA_DOC_REFERENCIADO", [this] { ObterContaDocReferenciadoClick(); });
    regra("LIVRO_FISCAL", [this] { LivroFiscalClick(); });
    regra("INCLUIR_ESC_PIS_COFINS", [this] { LivroFiscalClick(); });
    regra("CONTROLE_PATRIMONIAL", [this] { ControlePatrimonialClick(); });
    regra("DEVOLUCAO", [this] { DevolucaoClick(); });
    regra("OBJETO_CUSTO_ITEM_NOTA_ENTRADA", [this] { ObjetoCustoItemClick(); });
    regra("ATUALIZA_ESTOQUE_ENTRADA", [this] { AtualizaEstoqueClick(); });
    regra("SERVICOS", [this] { ServicosClick(); });
    // The column is captured so that one handler can tell which of the three was ticked. The
    // pointer refers to a static table and stays valid for as long as the window lives.
    for (const char *c : kFechamentos)
        regra(c, [this, c] { ValidaFechamentoClick(c); });
    regra("IMPRIME_NOTA_DEVOLUCAO", [this] { ImprimeNotaClick(); });
    regra("RELACIONAR_DOCUMENTOS", [this] { RelacionarDocumentosClick(); });
    regra("PERMITE_RELACIONAR_ROMANEIO", [this] { PermiteRelacionarRomaneioClick(); });
    for (const char *c : kRecepcoes)
        regra(c, [this, c] { RecepcaoFisicaClick(c); });
    regra("OBRIGATORIO_ORDEM_COMPRA", [this] { OrdemCompraClick(); });
    regra("CONTRATO_DESPESA", [this] { ContratoDespesaClick(); });
    // This rule and the one for the service order act only while a new category is being inserted.
    // On a changed category they return at once and leave the state set by FormShow.
    regra("BENEFICIAMENTO_EXTERNO", [this] { habilitaApontamentoRetornoRemessa(); });
    regra("EXIGE_OS_MNT_APLICACAO_DIRETA", [this] { habilitaTipoOrdemServico(); });
    regra("SOLICITAR_BOLETIM_OCORRENCIA", [this] { BoletimOcorrenciaClick(); });
    regra("NOTA_COMPLEMENTO", [this] { NotaComplementoClick(); });
    regra("NFE_ESTORNO", [this] { NfeEstornoClick(); });
    regra("IMPORTACAO", [this] { ImportacaoClick(); });
    regra("POSSUI_REGIME_ESPECIAL", [this] { RegimeEspecialClick(); });
    regra("PERMITIR_TRANSP_INTERESTADUAL", [this] { TranspInterestadualClick(); });
    regra("UTILIZA_PERMISSAO_USUARIO", [this] { PermissaoUsuarioClick(); });
    for (const char *r : {"REGISTRO_54", "REGISTRO_75", "REGISTRO_76", "REGISTRO_77", "REGISTRO_88"})
        regra(r, [this] { RegistroSintegraClick(); });
    // The same rule runs on change, on entry and on exit. That does no harm, because it derives
    // the description's state from the current key each time and keeps no state of its own.
    DBLookupComboBox_MeioPagamento->onChange = [this](QObject *) { MeioPagamentoClick(); };
    DBLookupComboBox_MeioPagamento->onEnter = [this](QObject *) { MeioPagamentoClick(); };
    DBLookupComboBox_MeioPagamento->onExit = [this](QObject *) { MeioPagamentoClick(); };
    // Qt does not support exceptions that leave a slot, so both calls run inside ui::guarded. The
    // second one runs only when the options page comes to the front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        ui::guarded([this] { PageControl1Change(); });
        if (PageControl1->currentWidget() == TabSheet2)
            ui::guarded([this] { TabSheet2Show(); });
    });
}

TF_Categoria_Nota_Entrada_Detalhe::~TF_Categoria_Nota_Entrada_Detalhe()
{
    // Another window may have claimed the global pointer, so it is cleared only when it points to
    // this one.
    if (F_Categoria_Nota_Entrada_Detalhe == this)
        F_Categoria_Nota_Entrada_Detalhe = nullptr;
}

// Gives the query of the category on show, or null when there is neither a shown table nor a list.
// Every read and write of the row goes through here, so the window follows MainTable when that
// changes.
Query *TF_Categoria_Nota_Entrada_Detalhe::Categoria() const
{
    // the row being shown; before any showing, that of the list that made this window
    if (MainTable)
        return MainTable;
    auto *lista = qobject_cast<TF_Categoria_Nota_Entrada *>(parent());
    if (!lista)
        lista = F_Categoria_Nota_Entrada;
    return lista ? lista->Q_Categoria : nullptr;
}

// Tells whether the row accepts writes. Marca depends on it, and the freight searches use it to
// decide whether to start an edit first.
bool TF_Categoria_Nota_Entrada_Detalhe::Editando() const
{
    return EmEdicao(Categoria());
}

// Separates a new row from a changed one. Rules that set starting values or open fields for new
// categories test this rather than Editando, which is also true during a change.
bool TF_Categoria_Nota_Entrada_Detalhe::Inserindo() const
{
    Query *q = Categoria();
    return q && q->state() == platform::db::DatasetState::Insert;
}

// Returns the live field of the current row, so writing to it changes the category. There must be
// a category query: unlike Inserindo, this does not test for null.
platform::db::Field &TF_Categoria_Nota_Entrada_Detalhe::Campo(const char *coluna) const
{
    return Categoria()->fieldByName(QString::fromLatin1(coluna));
}

// The way the rules write to the row. Outside edit and insert it does nothing, which lets FormShow
// run the rules merely to refresh the controls without altering a category that is only being
// viewed. A null variant empties the column.
void TF_Categoria_Nota_Entrada_Detalhe::Marca(const char *coluna, const QVariant &valor)
{
    if (!Editando())
        return;
    Campo(coluna).setValue(valor);
}

// ---- set-up at each showing ---------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::FormShow(QObject *Sender)
{
    // The state is read once, at the start, and decides the locks of the whole showing. novo is
    // simply the opposite of alterando, so it also covers a row that is not being edited at all.
    Query *q = Categoria();
    const bool alterando = q && q->state() == platform::db::DatasetState::Edit;
    const bool novo = !alterando;
    auto ligada = [this](const char *coluna) { return Caixa(QString::fromLatin1(coluna))->isChecked(); };

    // 1, 2
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // The query is closed first so that the new parameter value takes effect when it is reopened.
    // The company may have changed since the last showing, and step 14 takes the XML version from
    // this row.
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
    Q_Parametros->open();
    // 3
    ControlePatrimonialClick();
    // Done before the base FormShow runs, so that the first page is in front and the first field
    // is known by then.
    PageControl1->setCurrentIndex(0);
    FirstTabField = DBEdit_Descricao;
    TF_DetailGrid2::FormShow(Sender);
    // 4
    if (LeConfiguracao(QStringLiteral("codigo_pais_empresa")).toInt() == 5860) {
        // The billing group sits inside this box, so the box is 465 high when the group is shown
        // and 430 when it is hidden.
        GroupBox_Comportamento->setFixedHeight(465);
        GroupBox_Faturamento->setVisible(true);
        // The print layout can be chosen for a new category and is fixed afterwards. The code box
        // gets the menu colour while locked, to match its disabled button.
        GroupBox_Faturamento->setEnabled(novo);
        Layout.Busca->setEnabled(novo);
        PintaFundo(Layout.Codigo, novo ? kCorJanela : kCorMenu);
    } else {
        GroupBox_Faturamento->setVisible(false);
        GroupBox_Comportamento->setFixedHeight(430);
    }
    // 5
    Caixa(QStringLiteral("INFORMAR_EQUIPAMENTO_ITEM"))->setVisible(ligada("OBJETO_CUSTO_ITEM_NOTA_ENTRADA"));
    // 6
    PageControl_Fiscal->setTabVisible(PageControl_Fiscal->indexOf(TabSheet_Complemento), ligada("FRETE"));
    // 7
    TravaEdicaoOuInsercao(alterando);
    // 8
    FreteClick();
    // The three calls of this step only bring the controls in line with the row's switches. The
    // single write among them, in FreteClick, goes through Marca.
    PermissaoUsuarioClick();
    RegistroSintegraClick();
    // 9
    if (alterando && plano_contas_unificado == 1)
        verifica_conta_contabil(Campo("EMPENHO_FRETE").asId());
    // Under a unified chart the same field holds an account number, so its label changes with the
    // setting.
    EmpenhoFrete.Label->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil")
                                                            : QStringLiteral("Empenho"));
    // 10
    DBCheckBox *imprime = Caixa(QStringLiteral("IMPRIME_NOTA_DEVOLUCAO"));
    imprime->setEnabled(false);
    // Tax recovery and note printing are decided when the category is created. The group box is
    // listed as well because in Qt a disabled parent disables the controls inside it.
    for (QWidget *w : {static_cast<QWidget *>(GroupBox_Recuperacao), static_cast<QWidget *>(Caixa("CREDITA_IPI")),
                       static_cast<QWidget *>(Caixa("CREDITA_ICMS")), static_cast<QWidget *>(imprime),
                       static_cast<QWidget *>(Caixa("CREDITA_DIFERENCIAL_ALIQUOTA"))})
        w->setEnabled(novo);
    // (the options that hang on a switch show as the switch of this category, as the window is
    // kept between showings)
    Caixa(QStringLiteral("RESSARCIMENTO_ST"))->setVisible(ligada("NOTA_COMPLEMENTO"));
    Label_FinalidadeEmissao->setVisible(ligada("NOTA_COMPLEMENTO"));
    RG_FinalidadeEmissao->setVisible(ligada("NOTA_COMPLEMENTO"));
    Caixa(QStringLiteral("ISENTA_VALOR_CONTABIL"))->setVisible(ligada("LIVRO_FISCAL"));
    for (const char *c : kDocumentosReferenciados)
        Caixa(QString::fromLatin1(c))->setVisible(ligada("RELACIONAR_DOCUMENTOS"));
    // The auxiliary quantity needs both the police-report switch and the METODO_M billing setting.
    // BoletimOcorrenciaClick tests the same pair when the switch is clicked, so the two conditions
    // have to be changed together.
    Caixa(QStringLiteral("INFORMAR_QTDE_AUX_MOV_ESTOQUE"))
        ->setVisible(ligada("SOLICITAR_BOLETIM_OCORRENCIA") &&
                     LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_M"));
    // 11
    for (const char *c : kFechamentos)
        Caixa(QString::fromLatin1(c))->setVisible(ligada("SERVICOS"));
    // 12: the lists kept beside the category, for its key
    AbreListas();
    // 13
    habilitaTipoOrdemServico();
    // Has an effect only during an insert. The return-by-shipment box then follows the external
    // processing switch of the new row.
    habilitaApontamentoRetornoRemessa();
    // Visibility followed NOTA_COMPLEMENTO a few steps above; this adds that the value cannot be
    // altered on an existing category.
    Caixa(QStringLiteral("RESSARCIMENTO_ST"))->setEnabled(novo);
    // 14
    Q_ModalidadeFrete->close();
    // Needs Q_Parametros open, which step 2 took care of. A company without a parameter row gets
    // '3.10', the default its own query uses for a null version, so only the six basic freight
    // modes are listed.
    Q_ModalidadeFrete->paramByName(QStringLiteral("VERSAO_XML_NFE"))
        .setValue(Q_Parametros->isEmpty() ? QStringLiteral("3.10")
                                          : Q_Parametros->fieldByName(QStringLiteral("versao_xml_nfe")).asString());
    Q_ModalidadeFrete->open();
    // Reopened at each showing so that entries added since the last one appear.
    for (Query *lista : {Q_MeioPagamento, Q_Previdencia, Q_Motivo}) {
        lista->close();
        lista->open();
    }
    // Must follow the opens above, since the combo boxes take their entries from those queries.
    for (DBLookupComboBox *c : {DBLookupComboBox_TipoFrete, DBLookupComboBox_MeioPagamento,
                                DBLookupComboBox_Previdencia, DBLookupComboBox_Motivo})
        c->reloadList();
    // 15
    DevolucaoClick();
    // 16
    TranspInterestadualClick();
    // 17
    Caixa(QStringLiteral("OBTER_CONTA_DOC_REFERENCIADO"))->setEnabled(ligada("FRETE"));
    // Runs last among the freight rules because it is the narrower one. FreteClick opens the
    // freight accounts on FRETE alone, while this closes them again when the accounts come from
    // the referenced document.
    ObterContaDocReferenciadoClick();
}

void TF_Categoria_Nota_Entrada_Detalhe::FormActivate(QObject *Sender)
{
    TF_DetailGrid2::FormActivate(Sender);
    // FormShow does not evaluate this rule itself, so the payment description gets its state here,
    // each time the window is activated.
    MeioPagamentoClick();
}

void TF_Categoria_Nota_Entrada_Detalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    // After the base handler the row may have another IMPRIME_NOTA_DEVOLUCAO, and the reversal
    // movement field has to follow it.
    ImprimeNotaClick();
}

// Wraps the base save so that AvisaNaSaida can tell a save from a user leaving a field. While the
// flag is set, most failed exit checks warn without aborting, and the checks before the post have
// the last word.
void TF_Categoria_Nota_Entrada_Detalhe::Grava()
{
    m_gravando = true;
    // Resets the flag on every way out, including an exception from the save. If it stayed true,
    // later exit checks would warn but let the user leave a field holding a wrong code.
    auto fim = qScopeGuard([this] { m_gravando = false; });
    TF_DetailGrid2::Grava();
}

void TF_Categoria_Nota_Entrada_Detalhe::TabSheet2Show()
{
    // Returns to the first inner page whenever the options page is opened, whatever page was used
    // last.
    PageControl_Opcoes->setCurrentIndex(0);
}

// Step 7: what a changed category keeps locked, and what a new one opens.
void TF_Categoria_Nota_Entrada_Detalhe::TravaEdicaoOuInsercao(bool alterando)
{
    // The loop sets the state in both directions instead of just locking. The window is kept
    // between showings, so a new category opened after a changed one would otherwise find these
    // boxes still locked.
    for (const char *c : kTravadas)
        Caixa(QString::fromLatin1(c))->setEnabled(!alterando);
    // These radio groups are locked on the same terms but are not check boxes registered by
    // column, so they cannot be listed in kTravadas.
    for (QWidget *w : {static_cast<QWidget *>(RG_OperacaoControlePatrimonial), static_cast<QWidget *>(RG_TipoOS),
                       static_cast<QWidget *>(RG_TituloPagar)})
        w->setEnabled(!alterando);
    const bool complementar = Caixa(QStringLiteral("NOTA_COMPLEMENTO"))->isChecked();
    if (alterando) {
        // On a changed category the issue purpose is fixed along with NOTA_COMPLEMENTO. When that
        // switch is off the group is hidden, so there is nothing to lock.
        if (complementar)
            RG_FinalidadeEmissao->setEnabled(false);
        // A changed category may still receive its reversal movement if none was stored and it
        // prints notes. For example, an empty code with printing on opens the field; once a code
        // has been saved, the next showing finds it not null and locks it.
        const bool livre = Campo("TIPO_MOVIMENTACAO_CANCELAMENTO").isNull() &&
                           Caixa(QStringLiteral("IMPRIME_NOTA_DEVOLUCAO"))->isChecked();
        HabilitaEPinta({TipoMovEstorno.Label, TipoMovEstorno.Codigo, TipoMovEstorno.Busca}, livre);
    } else {
        // A new category starts with this box closed. ImportacaoClick opens it when the import
        // switch is ticked.
        Caixa(QStringLiteral("PORTARIA_CAT108_2013"))->setEnabled(false);
        // The field starts locked and is opened by ImprimeNotaClick once note printing is switched
        // on.
        HabilitaEPinta({TipoMovEstorno.Label, TipoMovEstorno.Codigo, TipoMovEstorno.Busca}, false);
        habilitaApontamentoRetornoRemessa();
        if (complementar)
            RG_FinalidadeEmissao->setEnabled(true);
    }
    // in both cases
    Caixa(QStringLiteral("POSSUI_REGIME_ESPECIAL"))->setEnabled(Caixa(QStringLiteral("IMPORTACAO"))->isChecked());
    // Follows the line above because the special-regime fields depend on the regime box itself,
    // not on the import switch.
    RegimeEspecialClick();
}

// ---- rules between options ----------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::FreteHabilita(bool on)
{
    // Opens or closes the codes, labels and search buttons of both freight fields together. The
    // description boxes are not included; ObterContaDocReferenciadoClick sets those itself.
    HabilitaEPinta({EmpenhoFrete.Label, EmpenhoFrete.Codigo, EmpenhoFrete.Busca, ObjCustoFrete.Label,
                    ObjCustoFrete.Codigo, ObjCustoFrete.Busca},
                   on);
}

void TF_Categoria_Nota_Entrada_Detalhe::FreteClick()
{
    // FRETE governs the freight accounts, the transport complement page and the option to take
    // accounts from the referenced document. FormShow runs this too, so it has to give the right
    // result for any row and not just after a click.
    const bool frete = Caixa(QStringLiteral("FRETE"))->isChecked();
    FreteHabilita(frete);
    PageControl_Fiscal->setTabVisible(PageControl_Fiscal->indexOf(TabSheet_Complemento), frete);
    Caixa(QStringLiteral("OBTER_CONTA_DOC_REFERENCIADO"))->setEnabled(frete);
    // The option makes sense only for a freight bill. It is set to 0 as well as disabled, so that
    // a category which stops being freight does not keep it switched on.
    if (!frete)
        Marca("OBTER_CONTA_DOC_REFERENCIADO", 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::ObterContaDocReferenciadoClick()
{
    // the freight accounts stay closed to a category that is no freight bill
    const bool livre = !Caixa(QStringLiteral("OBTER_CONTA_DOC_REFERENCIADO"))->isChecked() &&
                       Caixa(QStringLiteral("FRETE"))->isChecked();
    // The accounts are open in one case only: FRETE on and the option off. With both on, the
    // accounts come from the referenced document and typing is closed; with FRETE off they are
    // closed whatever the option says.
    FreteHabilita(livre);
    for (QWidget *w : {EmpenhoFrete.Nome, ObjCustoFrete.Nome})
        w->setEnabled(livre);
}

void TF_Categoria_Nota_Entrada_Detalhe::LivroFiscalClick()
{
    // Only the visibility changes; the stored value of the hidden box is left as it was.
    Caixa(QStringLiteral("ISENTA_VALOR_CONTABIL"))->setVisible(Caixa(QStringLiteral("LIVRO_FISCAL"))->isChecked());
}

void TF_Categoria_Nota_Entrada_Detalhe::ControlePatrimonialClick()
{
    // FormShow calls this before the base FormShow, so the operation choice already fits the row
    // when the window appears.
    RG_OperacaoControlePatrimonial->setVisible(Caixa(QStringLiteral("CONTROLE_PATRIMONIAL"))->isChecked());
}

void TF_Categoria_Nota_Entrada_Detalhe::DevolucaoClick()
{
    // The return type stays visible but cannot be set unless the category is a return. Nothing is
    // written, so the type already stored survives.
    const bool devolucao = Caixa(QStringLiteral("DEVOLUCAO"))->isChecked();
    Label_TipoDevolucao->setEnabled(devolucao);
    RG_TipoDevolucao->setEnabled(devolucao);
}

void TF_Categoria_Nota_Entrada_Detalhe::ObjetoCustoItemClick()
{
    const bool on = Caixa(QStringLiteral("OBJETO_CUSTO_ITEM_NOTA_ENTRADA"))->isChecked();
    // The dependent option is zeroed when its box is about to disappear, since the user could no
    // longer see or untick a value left at 1.
    if (!on)
        Marca("INFORMAR_EQUIPAMENTO_ITEM", 0);
    Caixa(QStringLiteral("INFORMAR_EQUIPAMENTO_ITEM"))->setVisible(on);
}

void TF_Categoria_Nota_Entrada_Detalhe::AtualizaEstoqueClick()
{
    // Checked means that the category does not update stock. Both receipt options are then
    // disabled and set to 0; unticking makes them available again but does not restore their
    // earlier values.
    const bool naoAtualiza = Caixa(QStringLiteral("ATUALIZA_ESTOQUE_ENTRADA"))->isChecked();
    for (const char *c : kRecepcoes) {
        DBCheckBox *r = Caixa(QString::fromLatin1(c));
        r->setVisible(true);
        r->setEnabled(!naoAtualiza);
        if (naoAtualiza)
            Marca(c, 0);
    }
}

void TF_Categoria_Nota_Entrada_Detalhe::ServicosClick()
{
    // Outside an edit or insert neither visibility nor values change here. FormShow sets the
    // visibility for a row that is merely shown.
    if (!Editando())
        return;
    const bool servicos = Caixa(QStringLiteral("SERVICOS"))->isChecked();
    for (const char *c : kFechamentos) {
        Caixa(QString::fromLatin1(c))->setVisible(servicos);
        // Leaving the service kind also drops the closing check, as its box is hidden and could
        // not be switched off by hand.
        if (!servicos)
            Marca(c, 0);
    }
}

void TF_Categoria_Nota_Entrada_Detalhe::ValidaFechamentoClick(const char *coluna)
{
    // Switching an option off touches nothing else, so all three may be off. The test also ends
    // any chain of events: should zeroing the others call their handlers, those find their own box
    // unchecked and return.
    if (!Caixa(QString::fromLatin1(coluna))->isChecked())
        return;
    // The names are compared as text, not as pointers, so the column may come from any string.
    // Ticking VALIDA_COMISSAO_COMPRA, for instance, leaves it at 1 and sets VALIDA_COMISSAO and
    // VALIDA_FECHAMENTO_FRETE_COMPRA to 0.
    for (const char *c : kFechamentos)
        if (qstrcmp(c, coluna) != 0)
            Marca(c, 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::ImprimeNotaClick()
{
    // A reversal movement is needed only by categories that print notes. The field is opened or
    // locked here, but its content is not cleared.
    HabilitaEPinta({TipoMovEstorno.Label, TipoMovEstorno.Codigo, TipoMovEstorno.Busca},
                   Caixa(QStringLiteral("IMPRIME_NOTA_DEVOLUCAO"))->isChecked());
}

void TF_Categoria_Nota_Entrada_Detalhe::RelacionarDocumentosClick()
{
    const bool on = Caixa(QStringLiteral("RELACIONAR_DOCUMENTOS"))->isChecked();
    for (const char *c : kDocumentosReferenciados)
        Caixa(QString::fromLatin1(c))->setVisible(on);
    // Turning the switch on starts with reuse of delivery lists and manual changes both allowed;
    // turning it off removes both. The user can adjust them afterwards, because these values are
    // written only when this switch changes.
    Marca("PERMITE_RELACIONAR_ROMANEIO", on ? 1 : 0);
    Marca("PERMITIR_DIGITACAO_MANUAL", on ? 1 : 0);
    // The receipt-stub check starts at 0 in either case and has to be ticked deliberately.
    Marca("VALIDA_CANHOTO_APROVACAO_PAGAR", 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::PermiteRelacionarRomaneioClick()
{
    // Copies the box into the row only while the window is on screen, so changes that reach the
    // box before it is shown do not write back.
    if (isVisible())
        Marca("PERMITE_RELACIONAR_ROMANEIO", Caixa(QStringLiteral("PERMITE_RELACIONAR_ROMANEIO"))->isChecked() ? 1 : 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::RecepcaoFisicaClick(const char *coluna)
{
    // Works like ValidaFechamentoClick for a pair: ticking one receipt kind zeroes the other,
    // unticking leaves the other alone, and both may be off.
    if (!Caixa(QString::fromLatin1(coluna))->isChecked())
        return;
    for (const char *c : kRecepcoes)
        if (qstrcmp(c, coluna) != 0)
            Marca(c, 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::OrdemCompraClick()
{
    // One direction only: requiring a purchase order drops the contract. Dropping the purchase
    // order does not bring the contract back, so both can end at 0 by this route.
    if (Caixa(QStringLiteral("OBRIGATORIO_ORDEM_COMPRA"))->isChecked())
        Marca("CONTRATO_DESPESA", 0);
}

void TF_Categoria_Nota_Entrada_Detalhe::ContratoDespesaClick()
{
    // Without this guard, a change that reached the box before the window is shown would flip the
    // purchase-order requirement of the row.
    if (!isVisible())
        return;
    const bool on = Caixa(QStringLiteral("CONTRATO_DESPESA"))->isChecked();
    Marca("CONTRATO_DESPESA", on ? 1 : 0);
    // The contract switch drives the purchase order both ways: on gives contract 1 and order 0,
    // off gives contract 0 and order 1. This agrees with OrdemCompraClick: once the order is 1 it
    // writes 0 to the contract, which already has that value, so the pair settles.
    Marca("OBRIGATORIO_ORDEM_COMPRA", on ? 0 : 1);
}

void TF_Categoria_Nota_Entrada_Detalhe::BoletimOcorrenciaClick()
{
    // The same two conditions as in step 10 of FormShow. The setting is read again at each click,
    // not remembered from the showing.
    Caixa(QStringLiteral("INFORMAR_QTDE_AUX_MOV_ESTOQUE"))
        ->setVisible(Caixa(QStringLiteral("SOLICITAR_BOLETIM_OCORRENCIA"))->isChecked() &&
                     LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_M"));
}

void TF_Categoria_Nota_Entrada_Detalhe::NotaComplementoClick()
{
    const bool on = Caixa(QStringLiteral("NOTA_COMPLEMENTO"))->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(Label_FinalidadeEmissao), static_cast<QWidget *>(RG_FinalidadeEmissao)}) {
        w->setVisible(on);
        // Enabled only when switched on; when off, both controls are hidden and their enabled
        // state does not matter. This also lifts a lock left on the group by an earlier showing of
        // a changed category.
        if (on)
            w->setEnabled(true);
    }
    Caixa(QStringLiteral("RESSARCIMENTO_ST"))->setVisible(on);
}

void TF_Categoria_Nota_Entrada_Detalhe::NfeEstornoClick()
{
    // A reversal note counts as a return and asks for a police report number, so both columns
    // follow this switch. They follow it downwards too: unticking sets both to 0 even if they had
    // been ticked by hand before.
    const int valor = Caixa(QStringLiteral("NFE_ESTORNO"))->isChecked() ? 1 : 0;
    Marca("DEVOLUCAO", valor);
    Marca("SOLICITAR_BOLETIM_OCORRENCIA", valor);
}

void TF_Categoria_Nota_Entrada_Detalhe::ImportacaoClick()
{
    // Both regime options can be ticked only on an import category. Just their availability
    // changes here; the stored values stay.
    const bool on = Caixa(QStringLiteral("IMPORTACAO"))->isChecked();
    Caixa(QStringLiteral("PORTARIA_CAT108_2013"))->setEnabled(on);
    Caixa(QStringLiteral("POSSUI_REGIME_ESPECIAL"))->setEnabled(on);
}

void TF_Categoria_Nota_Entrada_Detalhe::RegimeEspecialClick()
{
    // The regime text and the exemption reason, with their labels, are open only while the special
    // regime is ticked.
    const bool on = Caixa(QStringLiteral("POSSUI_REGIME_ESPECIAL"))->isChecked();
    HabilitaEPinta({Label_RegimeEspecial, DBEdit_RegimeEspecial, Label_Motivo, DBLookupComboBox_Motivo}, on);
}

void TF_Categoria_Nota_Entrada_Detalhe::TranspInterestadualClick()
{
    const bool on = Caixa(QStringLiteral("PERMITIR_TRANSP_INTERESTADUAL"))->isChecked();
    // Adding needs just the switch. Removing also needs a row to remove, so the second button
    // tests in turn that the grid has a data source, that the source has a dataset and that the
    // dataset is not empty; each test protects the next from a null pointer.
    B_IncluiEstado->setEnabled(on);
    // the states are kept outside this window: none is listed here
    B_ExcluiEstado->setEnabled(on && DBGrid_Estados->dataSource() && DBGrid_Estados->dataSource()->dataSet() &&
                               !DBGrid_Estados->dataSource()->dataSet()->isEmpty());
}

void TF_Categoria_Nota_Entrada_Detalhe::MeioPagamentoClick()
{
    // Key "99" is the one that takes a free description; with any other key, or none, the
    // description is closed. Comparing as text works whether the list delivers the code as a
    // number or as a string.
    HabilitaCampoLogico(DBEdit_DescMeioPagamento,
                        DBLookupComboBox_MeioPagamento->keyValue().toString() == QLatin1String("99"));
}

void TF_Categoria_Nota_Entrada_Detalhe::RegistroSintegraClick()
{
    // Each record kind can be chosen only while its record is ticked. The kind already stored is
    // not cleared when the record is switched off.
    RG_TipoRegistro54->setEnabled(Caixa(QStringLiteral("REGISTRO_54"))->isChecked());
    RG_TipoRegistro75->setEnabled(Caixa(QStringLiteral("REGISTRO_75"))->isChecked());
    RG_TipoRegistro76->setEnabled(Caixa(QStringLiteral("REGISTRO_76"))->isChecked());
    RG_TipoRegistro77->setEnabled(Caixa(QStringLiteral("REGISTRO_77"))->isChecked());
    RG_TipoRegistro88->setEnabled(Caixa(QStringLiteral("REGISTRO_88"))->isChecked());
}

void TF_Categoria_Nota_Entrada_Detalhe::PermissaoUsuarioClick()
{
    // Without per-user permission the list of users has no use, so the grid and both of its
    // buttons are closed together.
    const bool on = Caixa(QStringLiteral("UTILIZA_PERMISSAO_USUARIO"))->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(DBGrid_Usuarios), static_cast<QWidget *>(btnAdiciona),
                       static_cast<QWidget *>(btnExclui)})
        w->setEnabled(on);
}

void TF_Categoria_Nota_Entrada_Detalhe::habilitaTipoOrdemServico()
{
    // On a changed category the order type is part of what stays locked, so the rule must not
    // touch it.
    if (!Inserindo())
        return;
    if (Caixa(QStringLiteral("EXIGE_OS_MNT_APLICACAO_DIRETA"))->isChecked()) {
        RG_TipoOS->setEnabled(true);
        RG_TipoOS->setVisible(true);
        // A new category gets "M" as a starting value, but only if none is set. A user who has
        // chosen "F" keeps it when the rule runs again.
        if (Campo("TIPO_OS_APLICACAO_DIRETA").asString().isEmpty())
            Marca("TIPO_OS_APLICACAO_DIRETA", QStringLiteral("M"));
    } else {
        // Stores null rather than a default, so that a category which asks for no service order
        // carries no order type either.
        Marca("TIPO_OS_APLICACAO_DIRETA", QVariant());
        RG_TipoOS->setEnabled(false);
        RG_TipoOS->setVisible(false);
    }
}

void TF_Categoria_Nota_Entrada_Detalhe::habilitaApontamentoRetornoRemessa()
{
    if (!Inserindo())
        return;
    // Reporting the return by shipment note applies only to external processing. On a new row it
    // is opened with that switch, and cleared and closed without it.
    const bool on = Caixa(QStringLiteral("BENEFICIAMENTO_EXTERNO"))->isChecked();
    Caixa(QStringLiteral("REALIZAR_APONTAMENTO_RET_REM"))->setEnabled(on);
    if (!on)
        Marca("REALIZAR_APONTAMENTO_RET_REM", 0);
}

// ---- the freight account -------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::verifica_conta_contabil(platform::Id codigo_empenho)
{
    // Reloads the accounts for one empenho code, publishes their codes for the narrowed search and
    // decides whether the freight cost object may be filled in. Note the side effect: it may put
    // the category into edit and change the cost object.
    Q_ContaContabil->close();
    platform::db::Param &p = Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho"));
    p.setDataType(platform::db::FieldType::Float);
    p.setValue(codigo_empenho);
    Q_ContaContabil->open();
    // List 0 is emptied before it is refilled, since SqlPesquisaObjetoCustoDaConta reads whatever
    // it holds. Without this, cost objects of the previously checked account would still be
    // offered. An empenho without accounts leaves the list empty.
    LimpaClausulaIn(0);
    for (platform::db::RecordWalk w(*Q_ContaContabil); w.next();)
        GravaClausulaIn(0, Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")).value());
    Query *q = Categoria();
    // The result is written to the row below, which requires an edit or insert. FormShow calls
    // this only while changing, when the row is already in edit.
    if (!EmEdicao(q))
        q->edit();
    // The freight account takes no single cost object of its own: with cost centres the field is
    // open, without them cleared and locked.
    objeto_custo_conta::Politica politica;
    politica.atribuiObjetoUnico = false;
    // The totals are read after the walk above. That is sound because the query repeats them on
    // every row, so it does not matter where the walk stopped. The two empty values stand in the
    // places of a single cost object, which the policy does not assign.
    const objeto_custo_conta::Resultado r =
        objeto_custo_conta::Aplica({!Q_ContaContabil->isEmpty(),
                                    Q_ContaContabil->fieldByName(QStringLiteral("possui_centro_custo")).asLargeInt(),
                                    Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asLargeInt(),
                                    {},
                                    {}},
                                   politica);
    // The row is updated before the controls, so that code and description of the cost object
    // change together.
    objeto_custo_conta::AplicaNaLinha(*q, r, QStringLiteral("OBJETO_CUSTO_FRETE"),
                                      QStringLiteral("DESCRICAO_OBJ_CUSTO_FRETE"));
    // The button and the code box follow one flag; otherwise a locked cost object could still be
    // replaced through the search.
    ObjCustoFrete.Busca->setEnabled(r.campoLivre);
    HabilitaCampoLogico(ObjCustoFrete.Codigo, r.campoLivre);
}

// ---- searches -----------------------------------------------------------------------------------

QVariant TF_Categoria_Nota_Entrada_Detalhe::PesquisaPalavra(const QString &sql, int resultado)
{
    // Runs a search in the shared search window, whose previous statement is discarded first. The
    // text must contain the parameter :wordsearch. Its starting value "%" matches any description
    // that is not null, so the list opens unfiltered. The statements searched here have the code
    // as their first column, and the callers pass 1 as the result.
    TF_PesquisaGlobal &d = *F_PesquisaGlobal;
    d.Query->close();
    d.Query->clearSql();
    d.Query->addSql(sql);
    d.Query->paramByName(QStringLiteral("wordsearch")).setAsString(QStringLiteral("%"));
    d.ResultField = resultado;
    d.WordSearch = true;
    return d.Open();
}

namespace {
// Writes a chosen value into the code field and runs its exit check, as leaving it would.
void escolhe(const CampoCodigo &c, const QVariant &valor)
{
    // Null means that nothing was chosen, and the field keeps both its code and its description.
    if (valor.isNull())
        return;
    // A code box that is not bound to data has no field; the write is then skipped.
    if (platform::db::Field *f = c.Codigo->field()) {
        platform::db::Dataset *ds = f->dataset();
        // A value can be written only in edit or insert, so picking a code in a row that is just
        // being viewed starts an edit.
        if (ds && ds->state() != platform::db::DatasetState::Edit && ds->state() != platform::db::DatasetState::Insert)
            ds->edit();
        f->setValue(valor);
    }
    // The exit check fills in the description and, for some fields, an internal id. Without it a
    // picked code would stand beside the description of the old one. A refusal leaves this
    // function as an exception.
    if (c.Codigo->onExit)
        c.Codigo->onExit(c.Codigo);
}
} // namespace

void TF_Categoria_Nota_Entrada_Detalhe::b_movimentacaoClick(QObject *)
{
    escolhe(TipoMovimentacao, PesquisaPalavra(SqlPesquisaMovimentacao(), 1));
}

void TF_Categoria_Nota_Entrada_Detalhe::b_pesquisa_contaClick(QObject *)
{
    escolhe(ContaContabil, F_PesquisaGlobal2->Open(SqlPesquisaConta(), 1, 2, 1, pgWordSearch));
}

void TF_Categoria_Nota_Entrada_Detalhe::b_pesquisa_objeto_custoClick(QObject *)
{
    escolhe(ObjetoCusto, F_PesquisaGlobal2->Open(SqlPesquisaObjetoCusto(), 1, 2, 1, pgWordSearch));
}

void TF_Categoria_Nota_Entrada_Detalhe::b_especie_tituloClick(QObject *)
{
    escolhe(EspecieTitulo, F_PesquisaGlobal2->Open(SqlPesquisaEspecie(), 1, 2, 2, pgWordSearch));
}

void TF_Categoria_Nota_Entrada_Detalhe::pesqEmpenhoFreteClick(QObject *)
{
    // The filter depends on the chart setting that FormShow read, so a unified chart offers only
    // codes that are leaf accounts.
    const QVariant v = F_PesquisaGlobal2->Open(SqlPesquisaEmpenho(plano_contas_unificado == 1), 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    // This search writes the fields itself instead of going through escolhe, so it has to start
    // the edit itself too.
    if (!Editando())
        Categoria()->edit();
    Campo("EMPENHO_FRETE").setValue(v);
    Campo("DESCRICAO_EMPENHO_FRETE")
        .setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), v));
    // A picked code goes through the same tests as a typed one. The call also refreshes the cost
    // object's lock for the new account when the chart is unified.
    dbEmpenhoFreteExit(EmpenhoFrete.Codigo);
}

void TF_Categoria_Nota_Entrada_Detalhe::pesqObjCustoFreteClick(QObject *)
{
    QString sql = SqlPesquisaObjetoCusto();
    if (plano_contas_unificado == 1) {
        // Must come before the search opens: it loads the current account's totals and fills the
        // code list that the narrowed statement reads.
        verifica_conta_contabil(Campo("EMPENHO_FRETE").asId());
        // An account with linked cost objects limits the choice to those. With a total of 0 the
        // narrowed list would be empty, so the general list of active objects is kept.
        if (Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() > 0)
            sql = SqlPesquisaObjetoCustoDaConta();
    }
    const QVariant v = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    if (!Editando())
        Categoria()->edit();
    Campo("OBJETO_CUSTO_FRETE").setValue(v);
    // The description is looked up under the same ATIVO = 1 condition that both lists apply, so a
    // picked object is found. The exit check is not called here, which is why the description is
    // written directly.
    Campo("DESCRICAO_OBJ_CUSTO_FRETE")
        .setValue(BuscaValor(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_OBJETO_CUSTO"), v, QStringLiteral("ATIVO = 1")));
}

void TF_Categoria_Nota_Entrada_Detalhe::b_pesquisaTipoMovimentacaoEstornoClick(QObject *)
{
    escolhe(TipoMovEstorno, F_PesquisaGlobal2->Open(SqlPesquisaMovimentacaoSaida(), 1, 2, 1, pgWordSearch));
}

void TF_Categoria_Nota_Entrada_Detalhe::B_LayoutClick(QObject *)
{
    escolhe(Layout, PesquisaPalavra(SqlPesquisaLayout(), 1));
}

void TF_Categoria_Nota_Entrada_Detalhe::SpeedButton2Click(QObject *)
{
    escolhe(ModeloDocumento, PesquisaPalavra(SqlPesquisaModelo(), 1));
}

void TF_Categoria_Nota_Entrada_Detalhe::b_modalidadeClick(QObject *)
{
    escolhe(ModalidadeTransporte, PesquisaPalavra(SqlPesquisaModalidade(), 1));
}

// ---- exit checks --------------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::AvisaNaSaida()
{
    // Leaving the field is refused (the focus goes back with the typed value); a save that runs
    // the check of the focused field goes on to the checks before the post.
    if (!m_gravando)
        throw platform::Abort();
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEdit3Exit(QObject *)
{
    platform::db::Field &codigo = Campo("CODIGO_TIPO_MOVIMENTACAO");
    // With no code there is nothing to check, and the description is left alone.
    if (codigo.isNull())
        return;
    // The extra condition makes a type of another operation look the same as an unknown one. Both
    // give null, which is why the warning names both reasons.
    const QVariant descricao =
        BuscaValor(QStringLiteral("ZORVA_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), codigo.value(), QStringLiteral("OPERACAO = 'E'"));
    if (descricao.isNull()) {
        ui::messageDlg(QStringLiteral("Tipo de Movimentação não cadastrada ou não é do tipo Entrada!"),
                       ui::MsgType::Warning, ui::mbOK);
        AvisaNaSaida();
        // Reached during a save, when AvisaNaSaida returns instead of throwing. Without it the
        // null description would overwrite the stored one.
        return;
    }
    Campo("DESCRICAO_MOVIMENTACAO").setValue(descricao);
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEdit4Exit(QObject *)
{
    // This check never refuses. An empty account clears the description, and an unknown one gets
    // the null that the lookup returns, so a missing description is the sign of a wrong number.
    const QVariant numero = numeroOuNulo(Campo("NUMERO_CONTA_CONTABIL"));
    Campo("DESCRICAO_CONTA_CONTABIL")
        .setValue(numero.isNull() ? QVariant()
                                  : BuscaValor(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("CONTA"), numero));
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEdit5Exit(QObject *)
{
    // Follows the pattern of the account above: no warning, and the description is emptied for a
    // blank or unknown code.
    const QVariant codigo = numeroOuNulo(Campo("CODIGO_OBJETO_CUSTO"));
    Campo("DESCRICAO_OBJETO_CUSTO")
        .setValue(codigo.isNull() ? QVariant()
                                  : BuscaValor(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("CODIGO_OBJETO_CUSTO"), codigo));
}

void TF_Categoria_Nota_Entrada_Detalhe::edtEspecieTituloExit(QObject *)
{
    // The visible code has two companions in the row, the description and the sequence number of
    // the title kind. Every path through this check sets both or clears both, so they cannot come
    // to refer to different codes.
    const QString codigo = Campo("CODIGO_ESPECIE").asString();
    platform::db::Field &descricao = Campo("DESCRICAO_ESPECIE_TITULO");
    platform::db::Field &sequencial = Campo("SEQUENCIAL_ESPECIE_TITULO");
    if (codigo.isEmpty()) {
        descricao.clear();
        sequencial.clear();
        return;
    }
    auto achado =
        BuscaRegistro(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
                      QStringLiteral("SEQUENCIAL_ESPECIE_TITULO, DESCRICAO"), QStringLiteral("CODIGO_ESPECIE"), codigo);
    // The companions are cleared before the warning. During a save the check goes on after the
    // warning, and the row must not keep the sequence number of the previous code beside the new
    // one.
    if (!achado) {
        descricao.clear();
        sequencial.clear();
        ui::messageDlg(QStringLiteral("Espécie Título Inválida ou não Cadastrada no Sistema!"), ui::MsgType::Warning,
                       ui::mbOK);
        AvisaNaSaida();
        return;
    }
    sequencial.setValue(achado->paramByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value());
    descricao.setValue(achado->paramByName(QStringLiteral("DESCRICAO")).value());
}

void TF_Categoria_Nota_Entrada_Detalhe::dbEmpenhoFreteExit(QObject *)
{
    platform::db::Field &empenho = Campo("EMPENHO_FRETE");
    // An emptied account needs no test. Only its description goes, and the cost object is not
    // touched.
    if (empenho.asString().trimmed().isEmpty()) {
        Campo("DESCRICAO_EMPENHO_FRETE").clear();
        return;
    }
    // Runs ahead of the tests below, so the cost object's state follows the typed account even
    // when that account is then refused.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho.asId());
    Query q(this);
    q.setSql(SqlEmpenhoComGrupo());
    q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho.asId());
    q.open();
    // The first failing test gives the message. "Not found" has to come first because the others
    // read fields of the row. An empenho that is both inactive and not financial is reported as
    // inactive, and one without a group fails the last test with an empty type.
    QString aviso;
    if (q.isEmpty())
        aviso = QStringLiteral("Empenho não encontrado!");
    else if (q.fieldByName(QStringLiteral("ativo")).asInteger() == 0)
        aviso = QStringLiteral("Empenho não ativado!");
    else if (q.fieldByName(QStringLiteral("tipo_empenho_financeiro")).asInteger() == 0)
        aviso = QStringLiteral("Empenho deve ser do tipo Financeiro!");
    else if (const QString tipo = q.fieldByName(QStringLiteral("tipo")).asString();
             tipo != QLatin1String("D") && tipo != QLatin1String("I"))
        aviso = QStringLiteral("Empenho deve pertencer a um grupo \"Despesas\" ou \"Não Operacionais\"!");
    if (!aviso.isEmpty()) {
        ui::messageBox(aviso, advertencia(), ui::MB_ICONWARNING);
        AvisaNaSaida();
        // Reached only during a save; the old description stays and the code is judged by the
        // checks before the post.
        return;
    }
    Campo("DESCRICAO_EMPENHO_FRETE")
        .setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), empenho.asId()));
}

void TF_Categoria_Nota_Entrada_Detalhe::dbObjCustoFreteExit(QObject *)
{
    // A blank code clears the description and ends here, so an empty cost object is accepted by
    // this check.
    const QVariant codigo = numeroOuNulo(Campo("OBJETO_CUSTO_FRETE"));
    if (codigo.isNull()) {
        Campo("DESCRICAO_OBJ_CUSTO_FRETE").clear();
        return;
    }
    auto achado = BuscaRegistro(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO, ATIVO"),
                                QStringLiteral("CODIGO_OBJETO_CUSTO"), codigo);
    QString aviso;
    // The missing record is tested first because the second test reads from it. A null ATIVO
    // converts to 0 and counts as inactive.
    if (!achado)
        aviso = QStringLiteral("\"Objeto de Custo\" não encontrado!");
    else if (achado->paramByName(QStringLiteral("ATIVO")).value().toInt() != 1)
        aviso = QStringLiteral("\"Objeto de Custo\" não ativado!");
    if (!aviso.isEmpty()) {
        ui::messageBox(aviso, advertencia(), ui::MB_ICONWARNING);
        AvisaNaSaida();
        return;
    }
    // The record exists here: a failed lookup has already set a message and left the method.
    Campo("DESCRICAO_OBJ_CUSTO_FRETE").setValue(achado->paramByName(QStringLiteral("DESCRICAO")).value());
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEditTipoMovimentacaoEstornoExit(QObject *)
{
    platform::db::Field &codigo = Campo("TIPO_MOVIMENTACAO_CANCELAMENTO");
    // The reversal movement may be empty. The description is then cleared, whereas DBEdit3Exit
    // leaves its description alone for a missing code.
    if (codigo.asString().trimmed().isEmpty()) {
        Campo("DESCRICAO_TP_MOV_CANCELAMENTO").clear();
        return;
    }
    // Only exit movements are found, so an entry type typed here gets the same warning as an
    // unknown code.
    const QVariant descricao =
        BuscaValor(QStringLiteral("ZORVA_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), codigo.value(), QStringLiteral("OPERACAO = 'S'"));
    if (descricao.isNull()) {
        ui::messageBox(
            QStringLiteral("Tipo de Movimentação não cadastrado ou a operação não está configurada como Saída"),
            QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        AvisaNaSaida();
        return;
    }
    Campo("DESCRICAO_TP_MOV_CANCELAMENTO").setValue(descricao);
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEditLayoutExit(QObject *)
{
    platform::db::Field &id = Campo("ID_LAYOUT_NOTA_FISCAL");
    // Without a layout there is nothing to look up, and the description keeps its content.
    if (id.isNull())
        return;
    const QVariant descricao = BuscaValor(QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("ID_LAYOUT_NOTA_FISCAL"), id.value());
    // The description is replaced only after a successful lookup, so a refused id leaves the
    // earlier one in place.
    if (descricao.isNull()) {
        ui::messageBox(QStringLiteral("Layout não Encontrado!"), QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        AvisaNaSaida();
        return;
    }
    Campo("DESC_LAYOUT_NOTA_FISCAL").setValue(descricao);
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEdit9Exit(QObject *)
{
    // The category stores the model's internal id as well as the visible code. An empty code skips
    // the lookup and counts as "not found".
    const QString codigo = Campo("CODIGO_MODELO_DOCUMENTO").asString();
    // an emptied model stores none
    auto achado = codigo.isEmpty() ? nullptr
                                   : BuscaRegistro(QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"),
                                                   QStringLiteral("ID_MODELO_DOCUMENTO_EFD, DESCRICAO"),
                                                   QStringLiteral("CODIGO"), codigo);
    // Both companions are written in every case. An unknown code therefore empties the id and the
    // description without a warning, and no id of an earlier model can remain beside a new code.
    Campo("ID_MODELO_DOCUMENTO_EFD")
        .setValue(achado ? achado->paramByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).value() : QVariant());
    Campo("DESCRICAO_MODELO_DOCUMENTO")
        .setValue(achado ? achado->paramByName(QStringLiteral("DESCRICAO")).value() : QVariant());
}

void TF_Categoria_Nota_Entrada_Detalhe::DBEdtModalidadeTranspPadraoExit(QObject *)
{
    const QString codigo = Campo("CODIGO_MODALIDADE_TRANSPORTE").asString();
    platform::db::Field &id = Campo("ID_MODALIDADE_TRANSPORTE");
    platform::db::Field &descricao = Campo("DESCRICAO_MODALIDADE_TRANSP");
    // Emptying the code also empties the id, so the category no longer refers to any transport
    // mode.
    if (codigo.isEmpty()) {
        id.clear();
        descricao.clear();
        return;
    }
    auto achado = BuscaRegistro(QStringLiteral("ZORVA_MAT.MODALIDADE_TRANSPORTE"),
                                QStringLiteral("ID_MODALIDADE_TRANSPORTE, DESCRICAO_MODALIDADE_TRANSP"),
                                QStringLiteral("CODIGO_MODALIDADE_TRANSPORTE"), codigo);
    // Nothing has been written up to this point, so a refusal leaves the earlier id and
    // description in the row. This check aborts whether or not a save is running, so it does not
    // go through AvisaNaSaida.
    if (!achado) {
        ui::messageDlg(QStringLiteral("Modalidade de Transporte não encontrada!"), ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort(); // the field is not left, a save neither
    }
    // The id and the description come from the same record and are set together, which keeps the
    // stored reference in step with the text the user sees.
    id.setValue(achado->paramByName(QStringLiteral("ID_MODALIDADE_TRANSPORTE")).value());
    descricao.setValue(achado->paramByName(QStringLiteral("DESCRICAO_MODALIDADE_TRANSP")).value());
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlParametros", &TF_Categoria_Nota_Entrada_Detalhe::SqlParametros},
               {"SqlContaContabil", &TF_Categoria_Nota_Entrada_Detalhe::SqlContaContabil},
               {"SqlMeioPagamento", &TF_Categoria_Nota_Entrada_Detalhe::SqlMeioPagamento},
               {"SqlPrevidencia", &TF_Categoria_Nota_Entrada_Detalhe::SqlPrevidencia},
               {"SqlModalidadeFrete", &TF_Categoria_Nota_Entrada_Detalhe::SqlModalidadeFrete},
               {"SqlMotivo", &TF_Categoria_Nota_Entrada_Detalhe::SqlMotivo},
               {"SqlPesquisaMovimentacao", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaMovimentacao},
               {"SqlPesquisaConta", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaConta},
               {"SqlPesquisaObjetoCusto", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaObjetoCusto},
               {"SqlPesquisaEspecie", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaEspecie},
               {"SqlPesquisaEmpenho", [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaEmpenho(false); }},
               {"SqlPesquisaEmpenho unified",
                [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaEmpenho(true); }},
               {"SqlPesquisaObjetoCustoDaConta", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaObjetoCustoDaConta},
               {"SqlPesquisaMovimentacaoSaida", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaMovimentacaoSaida},
               {"SqlPesquisaLayout", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaLayout},
               {"SqlPesquisaModelo", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaModelo},
               {"SqlPesquisaModalidade", &TF_Categoria_Nota_Entrada_Detalhe::SqlPesquisaModalidade},
               {"SqlEmpenhoComGrupo", &TF_Categoria_Nota_Entrada_Detalhe::SqlEmpenhoComGrupo});
