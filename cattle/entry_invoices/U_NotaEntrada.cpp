/*
 * Runs the list of entry invoices: it filters and colours the rows, proposes numbers, checks an
 * invoice before it is saved, and cancels, prints and exports the selected ones. Searches rebuild
 * the list's statement from a stored text, the chosen filter and the company in the combo box, so
 * that company must be set before anything is searched. Adding, changing and deleting go through
 * AbreDetalhe, whose window works on the list's own dataset; the dataset's handlers here then fill
 * the new row and validate the save, reading the window through a global pointer. AbreNotaEntrada
 * takes the same path with a hidden list.
 */
#include "U_NotaEntrada.h"

#include "CancelamentoNotaEntrada.h"
#include "ConsultaComValores.h"
#include "ObjetoCustoConta.h"
#include "U_EdicaoRegistro.h"
#include "U_FuncoesTexto.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "core/DateTime.h"
#include "core/Encoding.h"
#include "core/SafeFile.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "textprint/TextPrinter.h"
#include "ui/UiSeam.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <unistd.h>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
using platform::db::Row;
using platform::db::selectRow;
using platform::db::selectValue;
namespace ui = platform::ui;

// Points to the first list window created and is cleared only by that window's destructor. The
// print routines receive its address, not that of the window whose button was pressed.
TF_NotaEntrada *F_NotaEntrada = nullptr;

namespace {

constexpr platform::TextConstant kFormatoValor = u"###,###,##0.00";
// Columns that get the two-decimal format each time the list opens; the weights share it with the
// money values.
const char *const kCamposFormatados[] = {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE",      "DESPESAS_ACESSORIAS",
                                         "VALOR_TOTAL",    "VALOR_IPI", "PESO_BRUTO", "PESO_LIQUIDO"};
// The list's own statements.
constexpr platform::TextConstant kNotaJaCadastrada = uR"SQL(SELECT /*PRG# 3336*/ count(*) AS quantidade
  FROM zorva_mat.nota_entrada
 WHERE nota_entrada = :nota_entrada
   AND codigo_empresa = :codigo_empresa
   AND especie = :especie
   AND serie = :serie
   AND origem = 'F'
   AND sequencial_nota_entrada <> :sequencial_nota_entrada)SQL";
// The state is reached through the property's postal code and city. Both joins are outer joins, so
// a property without a known postal code still returns a row, with a null state.
constexpr platform::TextConstant kUFPropriedade = uR"SQL(SELECT /*PRG# 3336*/ trim(ci.uf) AS uf
  FROM zorva_pec.propriedade_rural pr
  LEFT JOIN zorva_fin.cep c ON c.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
 WHERE pr.id_propriedade_rural = :id_propriedade_rural)SQL";
// Gives 0 when the object is inactive or not tied to the account, and also when the object is
// null, since a comparison with null matches nothing.
constexpr platform::TextConstant kObjetoCustoDaConta = uR"SQL(SELECT /*PRG# 3336*/ count(*) AS quantidade
  FROM zorva_ger.objeto_custo o
  JOIN zorva_fis.conta_contabil_objeto_custo co ON co.codigo_objeto_custo = o.codigo_objeto_custo
 WHERE co.codigo_conta_contabil = :codigo_conta_contabil
   AND o.codigo_objeto_custo = :codigo_objeto_custo
   AND o.ativo = 1)SQL";
// A null flag reads as 0, while an unknown category returns no row at all; the save treats both as
// inactive.
constexpr platform::TextConstant kCategoriaAtiva = uR"SQL(SELECT /*PRG# 3336*/ coalesce(ativa, 0) AS ativa
  FROM zorva_mat.categoria_nota_entrada
 WHERE sequencial_categoria_entrada = :sequencial_categoria_entrada)SQL";
// Accepts an account of the company itself or of a company that lists it as a branch, and only
// accounts without child accounts. Several rows can match, so the order puts the active one first
// and the limit keeps that one.
constexpr platform::TextConstant kEmpenhoDaEmpresa = uR"SQL(SELECT /*PRG# 3336*/ e.ativo, e.tipo_empenho_financeiro
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil c ON c.conta = e.codigo_empenho
 WHERE e.codigo_empenho = :codigo_empenho
   AND (c.codigo_empresa = :codigo_empresa
        OR c.codigo_empresa IN (SELECT fl.codigo_empresa FROM zorva_fis.filial fl
                                 WHERE fl.codigo_empresa_filial = :codigo_empresa))
   AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0
 ORDER BY e.ativo DESC
 LIMIT 1)SQL";
// A producer with a null flag gives 0, but a supplier who is no producer gives no row.
// VerificaDestacaFunrural needs that difference.
constexpr platform::TextConstant kDestacaFunrural =
    uR"SQL(SELECT /*PRG# 3321*/ coalesce(p.destaca_funrural, 0) AS destaca_funrural
  FROM zorva_pec.pecuarista p
  JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade
 WHERE e.codigo_entidade = :codigo_fornecedor)SQL";
// The join is an inner one, so a company without a country counts 0 and printing skips the check
// of its tax rows.
constexpr platform::TextConstant kEmpresaNoBrasil = uR"SQL(SELECT /*PRG# 3336*/ count(*) AS quantidade
  FROM zorva_fis.empresa e
  JOIN zorva_fis.pais p ON p.id_pais = e.id_pais
 WHERE e.codigo_empresa = :codigo_empresa
   AND p.codigo_pais = 55)SQL";
constexpr platform::TextConstant kParametrosNFe =
    uR"SQL(SELECT /*PRG# 4492*/ utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor
  FROM zorva_ven.parametros
 WHERE codigo_empresa = :codigo_empresa)SQL";

ZORVA_SQL_UNIT({"kNotaJaCadastrada", kNotaJaCadastrada}, {"kUFPropriedade", kUFPropriedade},
               {"kObjetoCustoDaConta", kObjetoCustoDaConta}, {"kCategoriaAtiva", kCategoriaAtiva},
               {"kEmpenhoDaEmpresa", kEmpenhoDaEmpresa}, {"kDestacaFunrural", kDestacaFunrural},
               {"kEmpresaNoBrasil", kEmpresaNoBrasil}, {"kParametrosNFe", kParametrosNFe});

// A static inside the function is built at its first use, so another unit can register a routine
// during start-up whatever the order in which the units are initialised.
QHash<QString, RotinaImpressaoNota> &rotinasImpressao()
{
    static QHash<QString, RotinaImpressaoNota> rotinas;
    return rotinas;
}

// A number as the freight file writes it: general format, "." before the decimals.
QString numeroGeral(const platform::db::Field &f)
{
    const QVariant v = f.value();
    if (v.isNull())
        return {};
    if (platform::isDecimal(v))
        return f.asDecimal().toShortString();
    // Fifteen digits hide binary rounding noise, so a sum such as 0.1 + 0.2 is written as 0.3.
    // QString::number ignores the user's locale, which keeps "." as the decimal sign.
    return QString::number(f.asFloat(), 'g', 15);
}

} // namespace

// Names are compared trimmed and in capitals, so " rotina_a" and "ROTINA_A" are one key.
// Registering a name again replaces the earlier routine.
void RegistraRotinaImpressaoNota(const QString &Nome, RotinaImpressaoNota Rotina)
{
    rotinasImpressao().insert(Nome.trimmed().toUpper(), Rotina);
}

void RemoveRotinaImpressaoNota(const QString &Nome)
{
    rotinasImpressao().remove(Nome.trimmed().toUpper());
}

// Returns null for a blank name as well as for one never registered; the caller must test the
// result before calling it.
RotinaImpressaoNota RotinaImpressaoNotaRegistrada(const QString &Nome)
{
    const QString chave = Nome.trimmed().toUpper();
    return chave.isEmpty() ? nullptr : rotinasImpressao().value(chave, nullptr);
}

// Only the first window becomes the global one, so the hidden list of AbreNotaEntrada does not
// take over from a list already on screen.
TF_NotaEntrada::TF_NotaEntrada(QWidget *AOwner) : TCF_NotaEntrada(AOwner, QStringLiteral("F_NotaEntrada"))
{
    if (!F_NotaEntrada)
        F_NotaEntrada = this;
}

TF_NotaEntrada::~TF_NotaEntrada()
{
    // A second window that closes first must leave the pointer alone, since it still refers to the
    // other window.
    if (F_NotaEntrada == this)
        F_NotaEntrada = nullptr;
}

// ---- state of the filter panel ---------------------------------------------------------------

bool TF_NotaEntrada::ModoAutomatica() const
{
    // Automatic invoices are listed, changed and billed in this mode, but never started here: the
    // new-record button is switched off by the handlers that test it.
    return RadioButton2->isChecked();
}

bool TF_NotaEntrada::ModoServico() const
{
    return RadioButton1->isChecked();
}

// Gives the WHERE clause that Pesquisa puts in place of the filter mark. Cancelled ("C") and "R"
// invoices appear only under their own buttons. The last return serves every remaining choice,
// including the one ModoServico tests.
QString TF_NotaEntrada::CondicaoDoModo() const
{
    if (RadioButton2->isChecked())
        return QStringLiteral("WHERE AUTOMATICA = 1 AND SITUACAO NOT IN ('C','R')");
    if (RadioButton3->isChecked())
        return QStringLiteral(" WHERE SITUACAO = 'C'");
    if (RbDenegadas->isChecked())
        return QStringLiteral(" WHERE SITUACAO = 'R'");
    return QStringLiteral("WHERE AUTOMATICA = 0 AND SITUACAO NOT IN ('C','R')");
}

QVariant TF_NotaEntrada::EmpresaEscolhida() const
{
    return DBLookupComboBox1->keyValue();
}

// ---- showing and searching -------------------------------------------------------------------

void TF_NotaEntrada::AbreParametros()
{
    // Must run again whenever the company changes: new rows take their category and notes from
    // this query, and printing takes the ICMS group.
    ReabreComValores(Q_Parametros, {{"codigo_empresa", EmpresaEscolhida()}});
}

// Only warns. FormShow carries on after it, while B_PrintClick stops the printing itself.
void TF_NotaEntrada::MensagemGrupoIcms()
{
    ui::seam().messageBox(QStringLiteral("Grupo de Icms não configurado nos parâmetros de Compra de Gado (Aba "
                                         "Faturamento) para a Empresa") +
                              EmpresaEscolhida().toString() +
                              QStringLiteral(".\nPara continuar faça a parametrização necessária."),
                          QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

// Prepares the window in a fixed order. The delete right is read before the first search, because
// the search ends by enabling buttons from it, and the company is put in the combo box before
// AbreParametros and Pesquisa, which both read it from there.
void TF_NotaEntrada::FormShow(QObject *Sender)
{
    TCF_NotaEntrada::FormShow(Sender);
    SemDireitoExcluir = LeDireitosUsuario(nullptr).NO_Delete;

    LeParametrosNFe(EmpresaAtual());
    Q_Empresa->close();
    Q_Empresa->open();
    const QVariant empresa = EmpresaAtual();
    if (!empresa.isNull())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    // The key is taken from the query's current row, so the combo box shows a company that is
    // really in the list, whichever row locate left current; with no companies it is null.
    DBLookupComboBox1->setKeyValue(
        Q_Empresa->isEmpty() ? QVariant() : Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    Q_Acerto->close();
    Q_Acerto->open();
    Q_GrupoICMS->close();
    Q_GrupoICMS->open();
    AbreParametros();
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS")).asInteger() == 0)
        MensagemGrupoIcms();

    Pesquisa();
    // Keeps the statements as designed. The freight export appends its own condition to its copy,
    // and starting from the kept text each time stops conditions from piling up.
    SQL_Exportacao = Q_Exportacao_Frete_Korumi->sqlText();
    SQL_Somas = Q_SomaPesoNotas->sqlText();
    SQL_AcertoFormaPagamento = Q_AcertoFormaPagamento->sqlText();
    SQL_NFP_Acerto = Q_NFPAcerto->sqlText();
    SQL_PautaGadoAcerto = Q_PautaGadoAcerto->sqlText();
    SQL_NFPEspecieAcerto = Q_NFPEspecieAcerto->sqlText();
    SpeedButton2->setEnabled(SpeedButton2->isEnabled() && !MainTable->isEmpty());
    tipo_nota = QStringLiteral("NE");
}

// Rebuilds and runs the list. The text is taken afresh from Q_BacMainTable each time, because the
// substitution uses up the filter mark and a second search on the changed text would find nothing
// to replace.
void TF_NotaEntrada::Pesquisa()
{
    TCF_NotaEntrada::B_LocalizaClick(B_Localiza);
    MainTable->close();
    MainTable->setSql(Q_BacMainTable->sql());
    SubstituiNoSQL(*MainTable, QStringLiteral("/*FILTRO*/"), CondicaoDoModo());
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaEscolhida());
    MainTable->open();
    HabilitaCancelaExclui();
}

void TF_NotaEntrada::B_LocalizaClick(QObject *)
{
    Pesquisa();
}

// A new company affects three things: the current row of the company query, the parameters and the
// list. The parameters are read before the list is searched.
void TF_NotaEntrada::DBLookupComboBox1CloseUp(QObject *)
{
    // the company's row stays current: the detail window shows its name
    if (Q_Empresa->active())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), EmpresaEscolhida());
    AbreParametros();
    Pesquisa();
}

// Leaving the automatic mode gives the new-record button back, but only to a user with the right
// to insert; the menu entry copies the button's state.
void TF_NotaEntrada::RadioButtonClick(QObject *)
{
    const TDireitos direitos = LeDireitosUsuario(nullptr);
    B_Novo->setEnabled(!direitos.NO_Insert && !ModoAutomatica());
    Novo1->setEnabled(B_Novo->isEnabled());
    Pesquisa();
}

void TF_NotaEntrada::MainTableAfterOpen(Dataset &DataSet)
{
    TCF_NotaEntrada::MainTableAfterOpen(DataSet);
    // Columns are looked up with findField, so a statement that lacks one of them still opens.
    for (const char *nome : kCamposFormatados)
        if (platform::db::Field *f = DataSet.findField(QString::fromLatin1(nome)))
            f->setDisplayFormat(kFormatoValor);
    // Comes after the base handler, so the button ends up off in this mode whatever that handler
    // did to it.
    if (ModoAutomatica()) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    HabilitaCancelaExclui();
}

// The buttons depend on the status of the current invoice, so they are worked out again each time
// the cursor moves.
void TF_NotaEntrada::MainTableAfterScroll(Dataset &)
{
    HabilitaCancelaExclui();
}

// Cancelling and deleting need a current invoice whose status is neither "C" nor "R". Deleting
// also needs the user's right, which was read in FormShow. An empty or closed list switches both
// off.
void TF_NotaEntrada::HabilitaCancelaExclui()
{
    bool ativa = false;
    if (MainTable->active() && !MainTable->isEmpty()) {
        const QString situacao = MainTable->fieldByName(QStringLiteral("SITUACAO")).asString();
        ativa = situacao != QLatin1String("C") && situacao != QLatin1String("R");
    }
    SpeedButton2->setEnabled(ativa);
    B_Exclui->setEnabled(ativa && !SemDireitoExcluir);
    Exclui1->setEnabled(B_Exclui->isEnabled());
}

// The status wins over the origin: an automatic invoice that is cancelled gets the cancelled
// colour. Values are read by row number, because moving the cursor while painting would fire the
// scroll handler for every row drawn.
QColor TF_NotaEntrada::CorDaLinha(int Row) const
{
    auto valor = [&](const char *campo) {
        const platform::db::Field *f = MainTable->findField(QString::fromLatin1(campo));
        return f ? MainTable->valueAt(Row, *f) : QVariant();
    };
    const QString situacao = valor("SITUACAO").toString();
    if (situacao == QLatin1String("C"))
        return colorFromRef(255);
    if (situacao == QLatin1String("R"))
        return colorFromRef(10853917);
    return valor("AUTOMATICA").toInt() == 1 ? colorFromRef(16711680) : colorFromRef(32768);
}

void TF_NotaEntrada::DBGrid1DrawColumnCell(int Row, const DBGridColumn &, CellStyle &Style)
{
    // The grid can ask for a row that the dataset does not have, for instance while it is closed
    // between two searches.
    if (!MainTable->active() || Row < 0 || Row >= MainTable->recordCount())
        return;
    // A selected row takes the highlight's text colour only while the grid has the focus;
    // otherwise it keeps the colour of its status.
    if (Style.selected && DBGrid1->hasFocus()) {
        Style.foreground = colorFromRef(16777215);
        return;
    }
    Style.foreground = CorDaLinha(Row);
}

void TF_NotaEntrada::DBGrid1TitleClick(DBGridColumn *Column)
{
    CliqueTitulo(Column);
}

// ---- numbering -------------------------------------------------------------------------------

numeracao_nota_entrada::Empresa TF_NotaEntrada::EmpresaNumeracao() const
{
    return {EmpresaEscolhida().toLongLong(), utiliza_nfe, tipo_ambiente};
}

// Only proposes a number; the final one is settled in MainTableBeforePost under the save's locks.
// The rule behind the proposal is left in RegraUltimoNumeroNF, which is meaningful only after this
// call.
platform::Id TF_NotaEntrada::ProximoNumeroNF()
{
    const numeracao_nota_entrada::Proposta p =
        numeracao_nota_entrada::ProximoNumeroNF(MainTable->database(), EmpresaNumeracao(), tipo_nota);
    RegraUltimoNumeroNF = p.regra;
    return platform::Id(p.numero);
}

// ---- the record's handlers -------------------------------------------------------------------

void TF_NotaEntrada::MainTableAfterInsert(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // Species and series come from the sales parameters of the company in the combo box; without a
    // parameter row both stay empty for the user to fill.
    ReabreComValores(Q_ParametroVendas, {{"codigo_empresa", EmpresaEscolhida()}});
    if (!Q_ParametroVendas->isEmpty()) {
        campo("ESPECIE").setValue(Q_ParametroVendas->fieldByName(QStringLiteral("ESPECIE_MATERIA_PRIMA")).value());
        campo("SERIE").setValue(Q_ParametroVendas->fieldByName(QStringLiteral("SERIE_MATERIA_PRIMA")).value());
    }
    num_nota = ProximoNumeroNF();
    num_nota = platform::Id(numeracao_nota_entrada::PulaSeisZeros(qint64(num_nota)));
    campo("NOTA_ENTRADA").setValue(QVariant::fromValue(qint64(num_nota)));
    // The number stored in the field and the number handed over here must be the same, together
    // with its rule. The save later receives both the proposal and the field's content.
    ProposNumero({qint64(num_nota), RegraUltimoNumeroNF});

    // The key is drawn from the sequence as soon as the row is started, so an abandoned new
    // invoice leaves a gap.
    campo("SEQUENCIAL_NOTA_ENTRADA").setValue(ProximoSequencial(QStringLiteral("zorva_mat.sq_nota_entrada")));
    campo("CODIGO_EMPRESA").setValue(EmpresaEscolhida());
    campo("CONFERIDA").setValue(QStringLiteral("N"));
    // Only the calendar date is kept, without the time of day, and entry and emission start on the
    // same date.
    const QDateTime hoje = platform::makeDateTime(platform::wallClock(ui::seam().now()).date());
    campo("DATA_ENTRADA").setValue(hoje);
    campo("DATA_EMISSAO").setValue(hoje);
    campo("ORIGEM").setValue(QStringLiteral("F"));
    // The amounts start at zero and not null, so they can be added up before the user fills them.
    for (const char *c : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_TOTAL"})
        campo(c).setAsCurrency(platform::Currency());
    campo("COMPLEMENTO").setValue(0);
    campo("SENHA").setValue(ProximoSequencial(QStringLiteral("zorva_mat.sq_senha_nota")));
    campo("CODIGO_INDICE").setValue(1);
    campo("TIPO_FRETE").setValue(QStringLiteral("F"));
    // The query may be closed or empty by now, so it is tried once more. If it still has no row,
    // the category stays empty and must be chosen by hand, because the save refuses an invoice
    // without an active one.
    if (!Q_Parametros->active() || Q_Parametros->isEmpty())
        AbreParametros();
    if (!Q_Parametros->isEmpty()) {
        campo("SEQUENCIAL_CATEGORIA_ENTRADA")
            .setValue(Q_Parametros->fieldByName(QStringLiteral("CATEGORIA_A_PRAZO")).value());
        campo("OBSERVACOES").setValue(Q_Parametros->fieldByName(QStringLiteral("OBSERVACAO_CORPO_NOTA")).value());
        campo("OBSERVACOES_ADICIONAIS")
            .setValue(Q_Parametros->fieldByName(QStringLiteral("OBSERVACAO_ADICIONAL")).value());
    }
    campo("ACERTO_PESSOA_JURIDICA").setValue(0);
    if (ModoServico())
        campo("IMPRESSAO_BASE_ICMS").setValue(0);
}

// Reads the account behind the given code for the invoice's company, applies its cost-object rule
// to the row and tells an open detail window whether the field may be edited. It leaves
// Q_ContaContabil open on that account, and the save goes on reading it.
void TF_NotaEntrada::verifica_conta_contabil(platform::Id codigo_empenho)
{
    const QVariant empresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    ReabreComValores(Q_ContaContabil, {{"codigo_empenho", codigo_empenho}, {"codigo_empresa", empresa}});
    // The rule writes to the row, so a row that is only being viewed is put in edit mode first.
    // During a save the row is already in edit or insert and this is skipped.
    if (MainTable->state() != DatasetState::Edit && MainTable->state() != DatasetState::Insert)
        MainTable->edit();
    // With no account found each value is null, which toLongLong turns into 0.
    const auto valor = [&](const char *c) {
        return Q_ContaContabil->isEmpty() ? QVariant() : Q_ContaContabil->fieldByName(QString::fromLatin1(c)).value();
    };
    const objeto_custo_conta::Resultado r = objeto_custo_conta::Aplica(
        {!Q_ContaContabil->isEmpty(), valor("POSSUI_CENTRO_CUSTO").toLongLong(),
         valor("POSSUI_OBJETO_CUSTO").toLongLong(), valor("CODIGO_OBJETO_CUSTO"), valor("DESCRICAO_OBJETO_CUSTO")});
    objeto_custo_conta::AplicaNaLinha(*MainTable, r, QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                      QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    if (F_NotaEntradaDetalhe)
        F_NotaEntradaDetalhe->HabilitaObjetoCusto(r.campoLivre);
}

// Completes and checks the row just before it is written. ui::refuse does not return, so the first
// failed check ends the save. The order matters: the number is settled before the search for
// duplicates, and the account is read before the rules that depend on it.
void TF_NotaEntrada::MainTableBeforePost(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    const bool nova = DataSet.state() == DatasetState::Insert;
    platform::db::Database &db = MainTable->database();

    // 1. return or condemnation, as the detail window's boxes say
    if (F_NotaEntradaDetalhe) {
        // DBCheckBox2 wins when both boxes are ticked, and neither ticked clears TIPO. Without the
        // detail window the stored value is left as it is.
        if (F_NotaEntradaDetalhe->DBCheckBox2->isChecked())
            campo("TIPO").setValue(QStringLiteral("D"));
        else if (F_NotaEntradaDetalhe->DBCheckBox3->isChecked())
            campo("TIPO").setValue(QStringLiteral("C"));
        else
            campo("TIPO").setValue(QVariant());
    }

    // A new invoice's locks and its number come first in the save's transaction (the one order of
    // every road that numbers invoices); a proposed number is taken now.
    if (nova) {
        // An empty number is passed as -1, to tell it apart from a number that was typed. The
        // company, species and series sent are those of the row itself.
        const std::optional<qint64> numero = numeracao_nota_entrada::NumeraNotaNova(
            db, EmpresaNumeracao(), NumeroProposto,
            {campo("CODIGO_EMPRESA").value().toLongLong(), campo("ESPECIE").asString(), campo("SERIE").asString(),
             campo("NOTA_ENTRADA").isNull() ? -1 : campo("NOTA_ENTRADA").asLargeInt(),
             campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1});
        // The field changes only when a number is returned; otherwise the one already in the row
        // stands. Everything below then works with the final number.
        if (numero)
            campo("NOTA_ENTRADA").setValue(QVariant::fromValue(*numero));
    }

    // 2. the same number twice
    const QString calculo = LeConfiguracao(QStringLiteral("calculo_faturamento")).toString();
    // Checked for new invoices under this one method only. The query leaves out the row's own key
    // and counts only origin 'F', so a single match is already a duplicate.
    if (calculo == QLatin1String("METODO_C") && nova) {
        const int iguais = selectValue(db, kNotaJaCadastrada,
                                       {{"nota_entrada", campo("NOTA_ENTRADA").value()},
                                        {"codigo_empresa", campo("CODIGO_EMPRESA").value()},
                                        {"especie", campo("ESPECIE").value()},
                                        {"serie", campo("SERIE").value()},
                                        {"sequencial_nota_entrada", campo("SEQUENCIAL_NOTA_ENTRADA").value()}})
                               .toInt();
        if (iguais > 0)
            ui::refuse(QStringLiteral("Nota de Entrada já Cadastrada!!"), ui::MsgType::Warning);
    }

    // 3. the state of the rural property
    const bool temPropriedade = F_NotaEntradaDetalhe ? !F_NotaEntradaDetalhe->DBEdit28->text().trimmed().isEmpty()
                                                     : !campo("ID_PROPRIEDADE_RURAL").isBlank();
    // The state is overwritten from the property on each save under these two methods; a property
    // whose city is unknown leaves it null.
    if ((calculo == QLatin1String("METODO_C") || calculo == QLatin1String("METODO_F")) && temPropriedade) {
        campo("UF").setValue(
            selectValue(db, kUFPropriedade, {{"id_propriedade_rural", campo("ID_PROPRIEDADE_RURAL").value()}}));
    }

    // 4. accounting account and cost object under the unified chart of accounts
    if (plano_contas_unificado == 1) {
        // Must come first in this step: it reopens Q_ContaContabil, which the checks below read,
        // and may itself change the row's cost object.
        verifica_conta_contabil(campo("CODIGO_EMPENHO").asId());
        const auto conta = [&](const char *c) {
            return Q_ContaContabil->isEmpty() ? QVariant()
                                              : Q_ContaContabil->fieldByName(QString::fromLatin1(c)).value();
        };
        // An account that has cost objects requires one of its own active ones. A row without an
        // object is refused too, because a null code counts 0.
        if (conta("POSSUI_OBJETO_CUSTO").toInt() >= 1) {
            const int permitidos = selectValue(db, kObjetoCustoDaConta,
                                               {{"codigo_conta_contabil", conta("CODIGO_CONTA_CONTABIL")},
                                                {"codigo_objeto_custo", campo("CODIGO_OBJETO_CUSTO").value()}})
                                       .toInt();
            if (permitidos == 0)
                ui::refuse(QStringLiteral(
                               "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                           ui::MsgType::Error);
        }
        // An account without a cost centre carries no cost object. A missing account also reads as
        // 0 here, so it clears the field in the same way.
        if (conta("POSSUI_CENTRO_CUSTO").toInt() == 0 && !campo("CODIGO_OBJETO_CUSTO").isBlank())
            campo("CODIGO_OBJETO_CUSTO").setValue(QVariant());
        // A row without a code skips the check. Otherwise the one row returned must exist and have
        // both flags at 1; since active rows sort first, an inactive result means that no active
        // one matched.
        if (!campo("CODIGO_EMPENHO").isBlank()) {
            const Row e = selectRow(db, kEmpenhoDaEmpresa,
                                    {{"codigo_empenho", campo("CODIGO_EMPENHO").value()},
                                     {"codigo_empresa", campo("CODIGO_EMPRESA").value()}});
            if (!e || e[QStringLiteral("ATIVO")].asInteger() != 1 ||
                e[QStringLiteral("TIPO_EMPENHO_FINANCEIRO")].asInteger() != 1)
                ui::refuse(
                    QStringLiteral("Conta Contábil inválida, não pertencente á empresa ! É necessário configurá-la no "
                                   "cadastro de Plano de Contas! "),
                    ui::MsgType::Error);
        }
    }

    // 5. an active category
    {
        // No category, an unknown one and an inactive one all end here: the first two give null,
        // the last gives 0.
        const QVariant ativa = selectValue(
            db, kCategoriaAtiva, {{"sequencial_categoria_entrada", campo("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
        if (ativa.isNull() || ativa.toInt() == 0)
            ui::refuse(QStringLiteral("Categoria de Entrada informada não está ativa! "), ui::MsgType::Error);
    }

    // 6. billed on the credit or cash category
    if (ModoAutomatica()) {
        if (!Q_Parametros->active() || Q_Parametros->isEmpty())
            AbreParametros();
        if (!Q_Parametros->isEmpty()) {
            // Either of the two configured categories marks the invoice as "F". With any other
            // category, or with a null on either side, the status stays as it was. Null is tested
            // first because it would convert to 0 and could match by accident.
            const QVariant categoria = campo("SEQUENCIAL_CATEGORIA_ENTRADA").value();
            for (const char *c : {"CATEGORIA_A_PRAZO", "CATEGORIA_A_VISTA"}) {
                const QVariant p = Q_Parametros->fieldByName(QString::fromLatin1(c)).value();
                if (!p.isNull() && !categoria.isNull() && p.toLongLong() == categoria.toLongLong())
                    campo("SITUACAO").setValue(QStringLiteral("F"));
            }
        }
    }

    // 7. in NF-e production, outgoing and entry invoices are numbered one save at a time: the save
    // locked both invoice tables above, before its number.

    // 8. an active supplier
    if (!campo("ID_ENTIDADE").isBlank() && EntidadeAtiva(campo("ID_ENTIDADE").asId()) == 0)
        ui::refuse(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                                  "Entidades! "),
                   ui::MsgType::Error);

    // 9. an active carrier
    if (!campo("SEQUENCIAL_TRANSPORTADORA").isBlank() && campo("SEQUENCIAL_TRANSPORTADORA").asId() != 0) {
        // The carrier is checked through the entity it belongs to. A carrier code of 0 counts as
        // no carrier, and a carrier without an entity passes.
        const QVariant entidade =
            BuscaValor(QStringLiteral("zorva_ven.transportadora"), QStringLiteral("id_entidade"),
                       QStringLiteral("sequencial_transportadora"), campo("SEQUENCIAL_TRANSPORTADORA").value());
        if (!entidade.isNull() && EntidadeAtiva(entidade.toLongLong()) == 0)
            ui::refuse(
                QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro "
                               "de Entidades! "),
                ui::MsgType::Error);
    }
}

// Lends the statement to code outside this unit, which cannot reach the constant in the unnamed
// namespace.
QString TF_NotaEntrada::SqlEmpenhoDaEmpresa()
{
    return kEmpenhoDaEmpresa;
}

// The company's parameter decides when it is 1; otherwise the supplier's own flag does. With
// parameter 0 and a producer flagged 1 the result is 1; with parameter 0 and a supplier who is no
// producer it falls back to 0. The supplier is the one of the invoice open in Q_Impressao_Nota.
int TF_NotaEntrada::VerificaDestacaFunrural()
{
    const int parametro = Q_Parametros->active() && !Q_Parametros->isEmpty()
                              ? Q_Parametros->fieldByName(QStringLiteral("DESTACA_FUNRURAL_NOTA")).asInteger()
                              : 0;
    if (parametro == 1)
        return 1;
    const QVariant fornecedor = Q_Impressao_Nota->active() && !Q_Impressao_Nota->isEmpty()
                                    ? Q_Impressao_Nota->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value()
                                    : QVariant();
    const QVariant doPecuarista =
        selectValue(MainTable->database(), kDestacaFunrural, {{"codigo_fornecedor", fornecedor}});
    return doPecuarista.isNull() ? parametro : doPecuarista.toInt();
}

// ---- the detail window -----------------------------------------------------------------------

void TF_NotaEntrada::AbreDetalhe(Acao acao)
{
    // Changing and deleting need a current row, while a new invoice can also be started on an
    // empty list.
    if (acao != Acao::Novo && (!MainTable->active() || MainTable->isEmpty()))
        return;
    // The global pointer is set before the window starts working, because the save handler and
    // verifica_conta_contabil look for the window through it.
    F_NotaEntradaDetalhe = ui::create<TF_NotaEntradaDetalhe>(this);
    // The guard also runs when the window's work ends in an exception. Without the reset to null a
    // later save would read the boxes of a deleted window.
    auto libera = qScopeGuard([] {
        delete F_NotaEntradaDetalhe;
        F_NotaEntradaDetalhe = nullptr;
    });
    // Each call must run its window to the end before it returns, since the guard deletes the
    // window right after.
    switch (acao) {
    case Acao::Novo: F_NotaEntradaDetalhe->NovoRegistro(*MainTable); break;
    case Acao::Altera: F_NotaEntradaDetalhe->AlteraRegistro(*MainTable); break;
    case Acao::Exclui: F_NotaEntradaDetalhe->ExcluiRegistro(*MainTable, true, 0); break;
    }
    // The proposal belonged to the invoice just handled and must not be offered to the save of
    // another one.
    NumeroProposto = {};
}

void TF_NotaEntrada::B_NovoClick(QObject *)
{
    AbreDetalhe(Acao::Novo);
}

void TF_NotaEntrada::B_AlteraClick(QObject *Sender)
{
    TCF_NotaEntrada::B_AlteraClick(Sender);
    AbreDetalhe(Acao::Altera);
}

void TF_NotaEntrada::B_ExcluiClick(QObject *Sender)
{
    TCF_NotaEntrada::B_ExcluiClick(Sender);
    AbreDetalhe(Acao::Exclui);
}

// ---- cancellation ----------------------------------------------------------------------------

QList<QVariant> TF_NotaEntrada::SelecionadasNaGrade() const
{
    // Collects the keys of the marked rows through their bookmarks, without moving the list's
    // cursor. A bookmark whose row is no longer in the list gives a negative row number and is
    // left out.
    QList<QVariant> chaves;
    const platform::db::Field &seq = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
    for (platform::db::Bookmark b : DBGrid1->selectedRows()) {
        const int linha = MainTable->rowOfBookmark(b);
        if (linha >= 0)
            chaves << MainTable->valueAt(linha, seq);
    }
    return chaves;
}

// Stores the marked invoices under list 0, which the freight statement reads with CHAVE = 0. The
// list is emptied first, so that an earlier selection does not get into this one.
void TF_NotaEntrada::GravaSelecaoNaClausula()
{
    LimpaClausulaIn(0);
    for (const QVariant &chave : SelecionadasNaGrade())
        GravaClausulaIn(0, chave);
}

namespace {

// The cancellation's questions, asked through the UI seam.
class PerguntasCancelamento : public cancelamento_nota_entrada::Perguntas {
public:
    // Anything but Yes counts as no, including a dialog that is simply closed; the confirmation
    // below works the same way.
    bool GeraNotaParaReimpressao() override
    {
        return ui::messageDlg(QStringLiteral("Gerar uma nova nota para reimpressão?"), ui::MsgType::Confirmation,
                              ui::mbYesNo) == ui::mrYes;
    }
    bool ConfirmaCancelamento() override
    {
        return ui::messageDlg(QStringLiteral("Deseja realmente cancelar a(s) nota(s) selecionada(s), e fazer a "
                                             "exclusão dos títulos relacionados à ela?"),
                              ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
    }
};

} // namespace

// Hands the cancellation the current invoice and the marked ones and reports its answer. The work
// and its questions run inside one transaction; an exception skips the commit, so nothing is left
// half cancelled.
void TF_NotaEntrada::SpeedButton2Click(QObject *)
{
    using namespace cancelamento_nota_entrada;
    if (!MainTable->active())
        return;
    // On an empty list the current invoice goes in as null and the selection as an empty list; the
    // cancellation answers that with a refusal value or its own rules.
    const Entrada entrada{
        utiliza_nfe, tipo_ambiente, tipo_emissor,
        MainTable->isEmpty() ? QVariant() : MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value(),
        SelecionadasNaGrade()};
    PerguntasCancelamento perguntas;
    platform::db::Database &db = MainTable->database();
    platform::db::Transaction t(db);
    const std::variant<Resultado, Recusa> r = Cancela(db, entrada, perguntas);
    // Also reached when the answer is a refusal, because refusals come back as values and not as
    // exceptions. Committing before the messages ends the transaction before the user is kept
    // waiting.
    t.commit();
    if (const Recusa *motivo = std::get_if<Recusa>(&r)) {
        const ui::MsgType tipo = *motivo == Recusa::EmissorExterno ? ui::MsgType::Information : ui::MsgType::Warning;
        // A missing selection stops the action through ui::refuse; the other refusals only show
        // their message and return.
        if (*motivo == Recusa::SemSelecao)
            ui::refuse(Mensagem(*motivo), tipo);
        ui::messageDlg(Mensagem(*motivo), tipo, ui::mbOK);
        return;
    }
    // Only this result reloads the list and reports success; with any other the method ends
    // without a message of its own.
    if (std::get<Resultado>(r) == Resultado::DigitadasCanceladas) {
        Pesquisa();
        ui::messageDlg(MensagemCanceladas(), ui::MsgType::Information, ui::mbOK);
    }
}

// ---- printing --------------------------------------------------------------------------------

void TF_NotaEntrada::EmiteNFe(platform::Id)
{
    // The NF-e text file is not written by this library yet.
    FuncaoIndisponivel();
}

// The routine's name comes from the configuration. A blank or unregistered name ends in
// ErroCarregandoDll, which B_PrintClick catches for each invoice.
void TF_NotaEntrada::ExecutaRotinaImpressao(platform::Id SequencialNotaEntrada)
{
    const QString nome = LeConfiguracao(QStringLiteral("imprime_nota_servico_gado")).toString().trimmed();
    const RotinaImpressaoNota rotina = RotinaImpressaoNotaRegistrada(nome);
    if (!rotina)
        throw ErroCarregandoDll();
    rotina(&F_NotaEntrada, SequencialNotaEntrada);
}

// Prints the marked invoices one after the other. The company's parameters are read again first,
// since without an ICMS group nothing may be printed.
void TF_NotaEntrada::B_PrintClick(QObject *Sender)
{
    TCF_NotaEntrada::B_PrintClick(Sender);
    AbreParametros();
    if (Q_Parametros->isEmpty() ||
        Q_Parametros->fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS")).asInteger() == 0) {
        MensagemGrupoIcms();
        // The user has already seen the reason, so the action is only broken off.
        throw platform::Abort();
    }
    // The country is looked up once, for the company of the row current before the loop, and holds
    // for the whole selection.
    const QVariant empresaNota = MainTable->active() && !MainTable->isEmpty()
                                     ? MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                     : EmpresaEscolhida();
    const bool brasil =
        selectValue(MainTable->database(), kEmpresaNoBrasil, {{"codigo_empresa", empresaNota}}).toInt() > 0;
    RDprint->setProperty("Tag", 0);
    // A copy of the selection is taken, because the loop moves the grid's cursor with
    // gotoBookmark.
    const QList<platform::db::Bookmark> selecao = DBGrid1->selectedRows();
    if (selecao.isEmpty())
        ui::refuse(QStringLiteral("ATENÇÃO: É necessário selecionar a(s) nota(s) !"), ui::MsgType::Information);

    for (platform::db::Bookmark b : selecao) {
        if (!MainTable->bookmarkValid(b))
            continue;
        MainTable->gotoBookmark(b);
        const QVariant seq = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
        numero_nota = MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).asId();
        if (brasil) {
            ReabreComValores(Q_Tributacao, {{"sequencial_nota_entrada", seq}});
            // A missing tax row ends the whole run here. Invoices handled in earlier passes stay
            // printed, and the message names the one that stopped it.
            if (Q_Tributacao->isEmpty())
                ui::refuse(QStringLiteral("Não foi incluído a Tributação de ICMS/IPI para a nota ") +
                               QString::number(qint64(numero_nota)) + QStringLiteral(". Verifique!"),
                           ui::MsgType::Information);
        }
        // These queries are opened on the invoice before the print routine is called, because the
        // routine is given only the window's pointer and the invoice's key.
        ReabreComValores(Q_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
        ReabreComValores(Q_Icm, {{"sequencial_nota_entrada", seq}});
        ReabreComValores(Q_Ipi, {{"sequencial_nota_entrada", seq}});
        ReabreComValores(Q_UFEmpresa, {{"codigo_empresa", EmpresaEscolhida()}});
        ReabreComValores(Q_Titulo_Pagar, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
        ReabreComValores(Q_TranspAvulsa, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
        ReabreComValores(Q_ImpostoRenda, {{"sequencial_nota_entrada", seq}});

        const int pessoaJuridica = MainTable->fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).asInteger();
        if (pessoaJuridica == 0 && utiliza_nfe == 1 && (tipo_ambiente == 1 || tipo_ambiente == 2))
            EmiteNFe(seq.toLongLong());
        // The routine runs when utiliza_nfe is 0, when it is 1 with tipo_ambiente 2, and whenever
        // ACERTO_PESSOA_JURIDICA is 1. With utiliza_nfe 1, tipo_ambiente 1 and that flag at 0 it
        // is passed over.
        if (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2) || pessoaJuridica == 1) {
            // The error is caught inside the loop, so a routine that is not found gives one
            // message per invoice and the loop goes on to the next.
            try {
                ExecutaRotinaImpressao(seq.toLongLong());
            } catch (const ErroCarregandoDll &) {
                ui::messageDlg(QStringLiteral("Não foi possível executar a impressão da(s) nota(s)!"),
                               ui::MsgType::Error, ui::mbOK);
            }
        }
    }
}

// ---- the freight file ------------------------------------------------------------------------

QString TF_NotaEntrada::PastaExportacaoFrete()
{
    // An unset variable and an empty one are treated alike: both lead to the program's working
    // directory.
    const QString pasta = qEnvironmentVariable("ZORVA_PASTA_FRETE");
    return pasta.isEmpty() ? QDir::currentPath() : pasta;
}

// Builds the single comma-separated record of the freight file from the current row, so the caller
// must stand on the first one. Addresses and names are real for one invoice and "DIVERSOS" for
// several, while the weights and values at the end come from the statement's sums.
QString TF_NotaEntrada::RegistroFrete(const Dataset &Q)
{
    const QChar q = u'"';
    auto texto = [&](const char *c) { return Q.fieldByName(QString::fromLatin1(c)).asString(); };
    // A quoted text of fixed width with its comma: a plate "ABC1234" at width 8 becomes "ABC1234
    // ", with the blank inside the quotes.
    auto campo = [&](const char *c, int n) { return q + AlinhaEsquerdaFixo(texto(c), n) + q + u','; };
    // Company and invoice number are padded to 2 and 6 positions but carry no quotes.
    QString linha = AlinhaEsquerdaFixo(numeroGeral(Q.fieldByName(QStringLiteral("CODIGO_EMPRESA"))), 2) + u',' +
                    AlinhaEsquerdaFixo(numeroGeral(Q.fieldByName(QStringLiteral("NOTA_ENTRADA"))), 6) + u',';
    if (Q.recordCount() < 2) {
        linha += campo("RAZAO_SOCIAL_FORNECEDOR", 40) + campo("ENDERECO_FORNECEDOR", 40) +
                 campo("CIDADE_FORNECEDOR", 20) + campo("INSCRICAO_ESTADUAL_FORNECEDOR", 20) +
                 campo("CGC_CLIENTE", 18) + campo("PLACA_VEICULO", 8);
    } else {
        // Several invoices: the opening quote counts inside the width.
        const QString diversos40 = AlinhaEsquerdaFixo(QStringLiteral("\"DIVERSOS"), 40) + q + u',';
        // Since the opening quote takes one of the 40 places, such a field is 41 characters long
        // with its closing quote, against 42 for one invoice. State registration and CGC go out
        // blank here.
        linha += diversos40 + diversos40 + AlinhaEsquerdaFixo(QStringLiteral("\"DIVERSOS"), 20) + q + u',' +
                 AlinhaEsquerdaFixo(QString(q), 20) + q + u',' + AlinhaEsquerdaFixo(QString(q), 18) + q + u',' +
                 AlinhaEsquerdaFixo(QStringLiteral("\"DIVERSOS"), 8) + q + u',';
    }
    // A null emission date still fills its ten positions, with blanks, so the fields after it keep
    // their place.
    const platform::db::Field &emissao = Q.fieldByName(QStringLiteral("DATA_EMISSAO"));
    linha += campo("UF_FORNECEDOR", 2) + campo("ESPECIE_VOLUMES", 20) + QStringLiteral("\"LENHA               \",") +
             campo("TIPO_FRETE", 1) + campo("UF_TRANSPORTADORA", 2) +
             AlinhaEsquerdaFixo(texto("CIDADE_TRANSPORTADORA"), 20) + q + u',' + q +
             AlinhaEsquerdaFixo(
                 emissao.isNull() ? QString() : emissao.asDateTime().toString(QStringLiteral("dd/MM/yyyy")), 10) +
             q + u',' + numeroGeral(Q.fieldByName(QStringLiteral("SOMA_QUANTIDADE_VOLUMES"))) + u',' +
             numeroGeral(Q.fieldByName(QStringLiteral("SOMA_PESO_LIQUIDO"))) + u',' +
             numeroGeral(Q.fieldByName(QStringLiteral("SOMA_VALOR_TOTAL")));
    return linha;
}

// Writes the freight file for the marked invoices. The selection goes to the list table first, the
// previous file is set aside, an empty one takes its place, and the record is written only once
// the query has returned rows.
void TF_NotaEntrada::B_Pesquisa_PrincipalClick(QObject *)
{
    if (DBGrid1->selectedRows().isEmpty()) {
        ui::messageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar a(s) nota(s) !"), ui::MsgType::Information,
                       ui::mbOK);
        return;
    }
    GravaSelecaoNaClausula();

    // The folder may be shared: whatever stands at the names (a link too) is moved or replaced,
    // never followed.
    const QDir pasta(PastaExportacaoFrete());
    const QString atual = pasta.filePath(QStringLiteral("FRETENFE.TXT"));
    const QString anterior = pasta.filePath(QStringLiteral("FRETENFE.OLD"));
    // One earlier file is kept: the older FRETENFE.OLD is removed and the last FRETENFE.TXT takes
    // its name.
    if (platform::pathTaken(atual)) {
        ::unlink(QFile::encodeName(anterior).constData());
        ::rename(QFile::encodeName(atual).constData(),
                 QFile::encodeName(anterior).constData()); // a failed move is ignored
    }
    // The empty file is created before the query runs. If the query finds nothing, it stays in
    // place, so the previous export cannot be mistaken for the new one.
    platform::writeFileReplacing(atual, {});

    // The kept text is empty when FormShow has not run; the designed statement is then used
    // instead.
    const QString sql = SQL_Exportacao.isEmpty() ? SqlExportacaoFrete() : SQL_Exportacao;
    Q_Exportacao_Frete_Korumi->close();
    Q_Exportacao_Frete_Korumi->setSql(
        sql +
        QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN "
                       "WHERE CHAVE = 0) ") +
        QStringLiteral(" ORDER BY NOTA_ENTRADA.NOTA_ENTRADA "));
    Q_Exportacao_Frete_Korumi->open();
    if (Q_Exportacao_Frete_Korumi->isEmpty())
        ui::refuse(QStringLiteral("Não há dados Suficientes para a geração do Arquivo!!!"), ui::MsgType::Error);
    // RegistroFrete reads the current row for everything it prints, so with several invoices the
    // fields not replaced by "DIVERSOS" come from the lowest number.
    Q_Exportacao_Frete_Korumi->first();
    // The record itself has no line end; it is added here after the text has been converted to
    // Windows-1252.
    platform::writeFileReplacing(atual, platform::toWindows1252(RegistroFrete(*Q_Exportacao_Frete_Korumi)) + "\r\n");
    ui::messageDlg(QStringLiteral("Arquivo Gerado com Sucesso!!!"), ui::MsgType::Information, ui::mbOK);
}

// ---- the billing's way to one invoice ----------------------------------------------------------

void TF_NotaEntrada::LeParametrosNFe(const QVariant &Empresa)
{
    // A company without a sales parameter row gets 0 in all three settings, which means no NF-e.
    const Row vendas = selectRow(MainTable->database(), kParametrosNFe, {{"codigo_empresa", Empresa}});
    auto valor = [&](const char *c) { return vendas ? vendas[QString::fromLatin1(c)].asInteger() : 0; };
    utiliza_nfe = valor("UTILIZA_NFE");
    tipo_ambiente = valor("IDENTIFICACAO_AMBIENTE_NFE");
    tipo_emissor = valor("TIPO_EMISSOR");
    // Unlike the three settings above, this one comes from the general configuration and does not
    // depend on the company; an absent value reads as 0.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
}

// Does for a hidden list what FormShow does for a visible one, without searching. The combo box
// gets its key before AbreParametros, which takes the company from there, and tipo_nota is set
// because the numbering needs it.
void TF_NotaEntrada::PreparaEmpresa(platform::Id CodigoEmpresa)
{
    LeParametrosNFe(CodigoEmpresa);
    Q_Empresa->close();
    Q_Empresa->open();
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), CodigoEmpresa);
    DBLookupComboBox1->setKeyValue(CodigoEmpresa);
    AbreParametros();
    tipo_nota = QStringLiteral("NE");
}

void AbreNotaEntrada(QWidget *Owner, platform::Id CodigoEmpresa, platform::Id SequencialNotaEntrada)
{
    // The list is never shown; it only supplies the dataset and the handlers that the detail
    // window works with, and it is destroyed when this function returns.
    std::unique_ptr<TF_NotaEntrada> lista = ui::make<TF_NotaEntrada>(Owner);
    lista->PreparaEmpresa(CodigoEmpresa);
    // A company without an ICMS group ends the call without a message and without opening the
    // invoice.
    if (lista->Q_Parametros->isEmpty() ||
        lista->Q_Parametros->fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS")).asInteger() == 0)
        return;
    // The design text (with its emission-date bound), filtered on the invoice.
    lista->MainTable->close();
    lista->MainTable->setSql(TCF_NotaEntrada::SqlListaNotas(true) +
                             QStringLiteral(" WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"));
    // Both parameters are set after the new text and before the opening, since the condition added
    // above brings in the second one.
    lista->MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(CodigoEmpresa);
    lista->MainTable->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(SequencialNotaEntrada);
    lista->MainTable->open();
    // Pressing the button also runs the base part of B_AlteraClick before the detail window opens.
    // If the invoice was not found, AbreDetalhe returns at once on the empty list.
    lista->B_Altera->performClick();
}
