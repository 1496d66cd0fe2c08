/*
 * Runs the dialog in which a clerk sets a settlement's expense and picks the purchase order's
 * advances to deduct. The upper grid offers the available advances; adding copies them into a
 * working table shown in the lower grid, whose sums by type fill the two advance boxes. Adding and
 * removing write that table by direct SQL, so Releitura then reopens the lists, totals and
 * buttons. Ok passes the boxes to the desconto_acerto service in one transaction, by a separate
 * path when situacao_lote is "R". The flag okConcluido then tells the closing handlers whether the
 * working rows are kept or discarded.
 */
#include "U_FaturamentoDetalheDesconto.h"

#include "AdiantamentosAcerto.h"
#include "DescontoAcerto.h"
#include "U_CalculoAcerto.h"
#include "U_FaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereAdiantamentoTemporario =
    u"INSERT INTO /*PRG# 3331*/ zorva_pec.temp_adiantamento_nota_entrada\n"
    u"  (codigo_empenho, valor, valor_maximo, tipo, id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar)\n"
    u"VALUES (CAST(:EMPENHO AS numeric), :VALOR, :VALOR, :TIPO, CAST(:ORDEM AS numeric),\n"
    u"        CAST(:CHAVE AS numeric), CAST(:TITULO AS numeric))";
// The row is found by its old commitment and key. IS NOT DISTINCT FROM is needed because an
// advance may have no commitment: with a plain equals, a null would match nothing and the new
// value would update no row.
constexpr platform::TextConstant kAlteraTempAdiantamento =
    u"UPDATE /*PRG# 3331*/ zorva_pec.temp_adiantamento_nota_entrada SET valor = :VALOR\n"
    u" WHERE codigo_empenho IS NOT DISTINCT FROM CAST(:OLD_CODIGO_EMPENHO AS numeric)\n"
    u"   AND id_adiantamento_compra_gado = :OLD_ID_ADIANTAMENTO_COMPRA_GADO";
constexpr platform::TextConstant kExcluiTempAdiantamento =
    u"DELETE /*PRG# 3331*/ FROM zorva_pec.temp_adiantamento_nota_entrada\n"
    u" WHERE codigo_empenho IS NOT DISTINCT FROM CAST(:OLD_CODIGO_EMPENHO AS numeric)\n"
    u"   AND id_adiantamento_compra_gado = :OLD_ID_ADIANTAMENTO_COMPRA_GADO";
// When the settlement and invoice share more than one link row, the ordering makes the answer the
// one with the lowest id.
constexpr platform::TextConstant kValorNotaAtual =
    u"SELECT /*PRG# 3331*/ coalesce(valor, 0) FROM zorva_pec.acerto_nota_fiscal\n"
    u" WHERE id_acerto = CAST(:ID_ACERTO AS numeric)\n"
    u"   AND sequencial_nota_entrada = CAST(:NOTA AS numeric)\n"
    u" ORDER BY id_acerto_nota_fiscal LIMIT 1";
constexpr platform::TextConstant kFormShow = u"DELETE /*PRG# 3331*/ FROM zorva_pec.temp_adiantamento_nota_entrada\n"
                                             u" WHERE id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)\n"
                                             u"   AND coalesce(tipo, ' ') <> 'COMPRA'";
constexpr platform::TextConstant kFormShow2 = u"DELETE /*PRG# 3331*/ FROM zorva_pec.temp_adiantamento_nota_entrada\n"
                                              u" WHERE id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)\n"
                                              u"   AND tipo = 'COMPRA'";
// The 1 is only a marker that a row exists: the caller tests the answer for null. The same holds
// for the two other SELECT 1 statements of the adding step.
constexpr platform::TextConstant kBAdicionaClick = u"SELECT /*PRG# 3331*/ 1 FROM zorva_pec.adiantamento_nota_entrada\n"
                                                   u" WHERE sequencial_nota_entrada = CAST(:NOTA AS numeric)\n"
                                                   u"   AND sequencial_titulo_pagar = CAST(:CHAVE AS numeric)";
constexpr platform::TextConstant kBAdicionaClick2 =
    u"SELECT /*PRG# 3331*/ 1 FROM zorva_pec.temp_adiantamento_nota_entrada\n"
    u" WHERE id_adiantamento_compra_gado = CAST(:CHAVE AS numeric)";
// A settlement is reached in two ways: by its own id when its situation is R, or, whatever its
// situation, through an invoice linked to it. AND binds tighter than OR, so the R test limits only
// the first way. The plain equals on the commitment returns nothing for a null one, which
// B_AdicionaClick relies on to send such advances to the insert.
constexpr platform::TextConstant kBAdicionaClick3 =
    u"SELECT /*PRG# 3331*/ ane.valor\n"
    u"  FROM zorva_pec.adiantamento_nota_entrada ane\n"
    u"  JOIN zorva_pec.acerto a\n"
    u"    ON a.id_acerto = ane.id_acerto AND a.situacao_acerto = 'R'\n"
    u"    OR a.id_acerto IN (SELECT anf.id_acerto FROM zorva_pec.acerto_nota_fiscal anf\n"
    u"                        WHERE anf.sequencial_nota_entrada = ane.sequencial_nota_entrada)\n"
    u" WHERE a.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)\n"
    u"   AND ane.codigo_empenho = CAST(:EMPENHO AS numeric)\n"
    u" ORDER BY ane.id_adiantamento_nota_entrada";
constexpr platform::TextConstant kBAdicionaClick4 =
    u"SELECT /*PRG# 3331*/ 1 FROM zorva_pec.temp_adiantamento_nota_entrada";
constexpr platform::TextConstant kBAdicionaClick5 =
    u"SELECT /*PRG# 3331*/ numero_titulo, data_baixa, data_vencimento\n"
    u"  FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = CAST(:CHAVE AS numeric)";
constexpr platform::TextConstant kBAdicionaClick6 =
    u"UPDATE /*PRG# 3331*/ zorva_pec.temp_adiantamento_nota_entrada SET valor = :VALOR\n"
    u" WHERE codigo_empenho = CAST(:EMPENHO AS numeric)";
constexpr platform::TextConstant kBAdicionaClick7 = u"SELECT /*PRG# 3331*/ current_date";
// The amount is part of the match, so the caller has to pass the value as it is stored and not one
// still being typed.
constexpr platform::TextConstant kBRemoveClick =
    u"DELETE /*PRG# 3331*/ FROM zorva_pec.temp_adiantamento_nota_entrada\n"
    u" WHERE codigo_empenho IS NOT DISTINCT FROM CAST(:EMPENHO AS numeric)\n"
    u"   AND valor = :VALOR AND tipo = :TIPO\n"
    u"   AND id_ordem_compra_gado = CAST(:ORDEM AS numeric)\n"
    u"   AND id_adiantamento_compra_gado = CAST(:CHAVE AS numeric)";
constexpr platform::TextConstant kBRemoveClick2 = u"DELETE /*PRG# 3331*/ FROM zorva_mat.vencimentos_nota\n"
                                                  u" WHERE sequencial_nota_entrada = CAST(:NOTA AS numeric)\n"
                                                  u"   AND sequencial_titulo_pagar = CAST(:CHAVE AS numeric)";
// The last condition keeps a title that is tied to no invoice from being written again for
// nothing.
constexpr platform::TextConstant kBRemoveClick3 =
    u"UPDATE /*PRG# 3331*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = NULL\n"
    u" WHERE sequencial_titulo_pagar = CAST(:CHAVE AS numeric)\n"
    u"   AND sequencial_nota_entrada IS NOT NULL";
// An advance is identified by its payable title when it has one and by its own id otherwise, so
// the same coalesce stands on both sides of the join. Changing one side alone would stop the
// advances without a title from matching. The outer coalesce turns a sum over no rows into 0.
constexpr platform::TextConstant kFormCloseQuery =
    uR"SQL(SELECT /*PRG# 3331*/ coalesce(sum(ane.valor), 0) AS valor_adiantamento_lancado
  FROM zorva_pec.adiantamento_compra_gado a
  JOIN zorva_pec.adiantamento_nota_entrada ane
    ON coalesce(ane.sequencial_titulo_pagar, ane.id_adiantamento_compra_gado)
       = coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado)
   AND ane.codigo_empenho IS NOT DISTINCT FROM a.codigo_empenho
 WHERE a.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND ane.sequencial_nota_entrada = CAST(:NOTA AS numeric))SQL";
constexpr platform::TextConstant kFormClose = u"DELETE /*PRG# 3331*/ FROM zorva_pec.temp_adiantamento_nota_entrada";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

TF_FaturamentoDetalheDesconto *F_FaturamentoDetalheDesconto = nullptr;

namespace {

constexpr platform::TextConstant kAlias = platform::db::kBaseDaBiblioteca;
constexpr platform::TextConstant kFormato = u"##,###,##0.00";
constexpr platform::TextConstant kFormatoMensagem = u"#,###,##0.00";
constexpr platform::TextConstant kAjuste = u"! Ajuste a coluna \"Valor\" em Adiantamentos - Nota Fiscal de Entrada";

// Reads an amount in Brazilian notation: the points go first, then the comma becomes the decimal
// point, so "1.234,56" passes through "1234,56" to "1234.56". In the other order the new decimal
// point would be removed as well. Empty or unreadable text gives the default amount instead of an
// error.
Currency textoMoeda(const QLineEdit *e)
{
    Currency v;
    QString t = e->text().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || !Currency::parse(t, v))
        return Currency();
    return v;
}

// The selected rows of a grid from the first (the current one when none is selected).
QList<platform::db::Bookmark> linhasSelecionadas(const DBGrid &grid, Dataset &dados)
{
    QList<platform::db::Bookmark> linhas = grid.selectedRows();
    if (linhas.isEmpty())
        linhas.append(dados.bookmark());
    // The rows are put in grid order whatever order the selection reports. This matters to
    // B_AdicionaClick, which stops at the first refused row: the rows above that one are the ones
    // already handled.
    std::sort(linhas.begin(), linhas.end(),
              [&dados](auto a, auto b) { return dados.rowOfBookmark(a) < dados.rowOfBookmark(b); });
    return linhas;
}

// The text written here is what textoMoeda reads back, so the format has to keep points for
// thousands and a comma for decimals. A QLineEdit validator filters typing but not setText, so an
// amount set here is not checked by it.
void mostraMoeda(QLineEdit *e, Currency v)
{
    e->setText(platform::formatCurrency(kFormato, v));
}

QString mensagemValor(Currency v)
{
    return platform::formatCurrency(kFormatoMensagem, v);
}

// The working set's rows of the order whose type is (or is not) a purchase type.
QString SqlTotalTempAdiantamento(bool compra)
{
    // With false the list is negated, which gives the sum for the ICMS box; with true it gives the
    // sum for the purchase box. A null type is turned into a blank first, because NULL NOT IN
    // (...) is null and such a row would otherwise be counted in neither sum.
    return QStringLiteral("SELECT /*PRG# 3331*/ coalesce(sum(valor), 0) AS valor\n"
                          "  FROM zorva_pec.temp_adiantamento_nota_entrada\n"
                          " WHERE id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)\n"
                          "   AND coalesce(tipo, ' ') %1 IN ('COMPRA', 'FINANCEIRO')")
        .arg(compra ? QString() : QStringLiteral("NOT"));
}

} // namespace

QString TF_FaturamentoDetalheDesconto::SqlAdiantamento()
{
    return adiantamentos_acerto::SqlAdiantamentosDisponiveis();
}

QString TF_FaturamentoDetalheDesconto::SqlTempAdiantamento()
{
    // The column id_adiantamento_compra_gado of the working table may hold a title's number or an
    // advance's own id, so the subquery looks for both, and min keeps it to one value. The left
    // join keeps advances without a commitment, whose description is then null. The computed
    // titulo_pagar is 1 for ICMS COMPRA and FINANCEIRO rows, and B_RemoveClick uses it to decide
    // whether the title has to be untied. The window sum repeats the order's total on each row.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3331*/ t.codigo_empenho, t.valor, t.valor_maximo, t.tipo, t.id_ordem_compra_gado,
       t.id_adiantamento_compra_gado,
       to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS empenho,
       CASE WHEN t.tipo = 'FINANCEIRO' THEN 'FINANCEIRO' ELSE 'ORDEM COMPRA - ' || t.tipo END AS desc_tipo,
       CASE WHEN t.tipo IN ('ICMS COMPRA', 'FINANCEIRO') THEN 1 ELSE 0 END AS titulo_pagar,
       (SELECT min(a.sequencial_titulo_pagar) FROM zorva_pec.adiantamento_compra_gado a
         WHERE a.sequencial_titulo_pagar = t.id_adiantamento_compra_gado
            OR a.id_adiantamento_compra_gado = t.id_adiantamento_compra_gado) AS sequencial_titulo_pagar,
       sum(t.valor) OVER () AS valor_total
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
 ORDER BY t.id_adiantamento_compra_gado)SQL");
}

TF_FaturamentoDetalheDesconto::TF_FaturamentoDetalheDesconto(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_FaturamentoDetalheDesconto"))
{
    setCaption(QStringLiteral("Parâmetros para o Acerto"));

    Q_Adiantamento = new Query(this, kAlias);
    Q_Adiantamento->setObjectName(QStringLiteral("Q_Adiantamento"));
    Q_Adiantamento->setSql(SqlAdiantamento());
    Q_Adiantamento->afterOpen = [](Dataset &d) {
        for (const char *campo : {"Valor", "ressarcimento_Aberto", "valor_total"})
            d.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(kFormato);
    };
    DS_Adiantamento = new platform::db::DataSource(this);
    DS_Adiantamento->setDataSet(Q_Adiantamento);

    Q_TempAdiantamento = new Query(this, kAlias);
    Q_TempAdiantamento->setObjectName(QStringLiteral("Q_TempAdiantamento"));
    Q_TempAdiantamento->setSql(SqlTempAdiantamento());
    // With cached updates a posted row stays in memory until applyUpdates runs the statements of
    // Upd_TempAdiantamento. Q_TempAdiantamentoAfterPost does that after each post, so the working
    // table and the grid do not drift apart.
    Q_TempAdiantamento->setCachedUpdates(true);
    Upd_TempAdiantamento = new platform::db::UpdateSQL(this);
    Upd_TempAdiantamento->modifySql = QStringList{kAlteraTempAdiantamento};
    Upd_TempAdiantamento->deleteSql = QStringList{kExcluiTempAdiantamento};
    Q_TempAdiantamento->setUpdateObject(Upd_TempAdiantamento);
    Q_TempAdiantamento->afterOpen = [](Dataset &d) {
        for (const char *campo : {"VALOR", "VALOR_MAXIMO", "VALOR_TOTAL"})
            d.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(kFormato);
    };
    // The limit is checked before a post and the write follows after it, so an amount over the
    // maximum never reaches the working table through the grid.
    Q_TempAdiantamento->beforePost = [this](Dataset &) { Q_TempAdiantamentoBeforePost(); };
    Q_TempAdiantamento->afterPost = [this](Dataset &) { Q_TempAdiantamentoAfterPost(); };
    DS_TempAdiantamento = new platform::db::DataSource(this);
    DS_TempAdiantamento->setDataSet(Q_TempAdiantamento);

    using namespace platform::ui::layout;
    auto rotulo = [](const char *nome, const char *texto) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    // Amounts: digits with the thousands points and the decimal comma, nothing else.
    auto caixa = [](QLineEdit *&e, const char *nome) {
        return make(e, nome, fixedWidth(120), [](QLineEdit *l) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]{0,2})?")), l));
        });
    };
    Column{margins(8, 6, 8, 6),
           spacing(6),
           grow(panel(
               make<QGroupBox>(QStringLiteral("GroupBox1"), title(QStringLiteral("Adiantamentos - Ordem de Compra"))),
               Column{margins(6, 4, 6, 4), grow(make(DBGrid1, "DBGrid1", dataSource(DS_Adiantamento)))})),
           Row{noMargins(), spacing(8), rotulo("Label1", "Despesa"), caixa(Edit_Despesa, "Edit_Despesa"),
               rotulo("Label2", "Adiantamento de ICMS"), caixa(Edit_AdiantamentoIcms, "Edit_AdiantamentoIcms"),
               rotulo("Label3", "Adiantamento de Compra"), caixa(Edit_AdiantamentoCompra, "Edit_AdiantamentoCompra"),
               stretch(), make(B_Adiciona, "B_Adiciona", text(QStringLiteral("&Adiciona"))),
               make(B_Remove, "B_Remove", text(QStringLiteral("&Remove")))},
           grow(panel(make<QGroupBox>(QStringLiteral("GroupBox2"),
                                      title(QStringLiteral("Adiantamentos - Nota Fiscal de Entrada"))),
                      Column{margins(6, 4, 6, 4), grow(make(DBGrid2, "DBGrid2", dataSource(DS_TempAdiantamento)))})),
           Row{noMargins(), stretch(), make(B_Ok, "B_Ok", text(QStringLiteral("&Ok")))}}
        .attachTo(ClientArea);

    DBGrid1->addColumn(QStringLiteral("CHAVE"), QStringLiteral("Chave Título Pagar"), 120);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Conta Contábil"), 260);
    DBGrid1->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 110);
    DBGrid1->addColumn(QStringLiteral("ressarcimento_Aberto"), QStringLiteral("Ressarcimento em Aberto"), 150);
    DBGrid1->addColumn(QStringLiteral("DESC_TIPO"), QStringLiteral("Tipo"), 200);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMultiSelect(true);
    DBGrid1->allowInsert = false;
    DBGrid1->allowDelete = false;
    DBGrid1->onDblClick = [this](QObject *s) { B_AdicionaClick(s); };

    DBGrid2->addColumn(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), QStringLiteral("Chave Título Pagar"), 120)
        ->readOnly = true;
    DBGrid2->addColumn(QStringLiteral("EMPENHO"), QStringLiteral("Conta Contábil"), 260)->readOnly = true;
    // This is the one column of the lower grid left editable, in line with the update statement,
    // which writes nothing but the amount. Making another column editable would need that
    // statement extended too.
    DBGridColumn *valor = DBGrid2->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    valor->editor = ColumnEditor::Numeric;
    valor->decimals = 2;
    DBGrid2->addColumn(QStringLiteral("DESC_TIPO"), QStringLiteral("Tipo"), 200)->readOnly = true;
    DBGrid2->setMultiSelect(true);
    DBGrid2->allowInsert = false;
    DBGrid2->allowDelete = false;
    DBGrid2->onDblClick = [this](QObject *s) { B_RemoveClick(s); };
    // Leaving the value column or pressing Enter posts a pending change.
    DBGrid2->onFocusedColumnChanged = [this](DBGridColumn *anterior, DBGridColumn *) {
        // The post can throw Abort from the limit check, and Qt does not support exceptions
        // passing through its event handling, so the three grid triggers make the call inside
        // guarded. The previous column may be null, hence the test before its name is read.
        if (anterior && anterior->fieldName == QLatin1String("VALOR"))
            ui::guarded([this] { GravaValorPendente(); });
    };
    DBGrid2->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ui::guarded([this] { GravaValorPendente(); });
    };
    // So does leaving the grid (or its cell editor) for another control of the dialog.
    saidaDaGrade = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *anterior, QWidget *atual) {
        // The cell editor is a child of the grid, so moving between the grid and its editor counts
        // as staying inside.
        const auto naGrade = [this](QWidget *w) { return w && (w == DBGrid2 || DBGrid2->isAncestorOf(w)); };
        // The new focus must be another control of this dialog. When the whole application loses
        // the focus the new widget is null, and a message box is a separate window, so neither of
        // them posts a half-typed value.
        if (naGrade(anterior) && atual && !naGrade(atual) && isAncestorOf(atual))
            ui::guarded([this] { GravaValorPendente(); });
    });

    B_Adiciona->onClick = [this](QObject *s) { B_AdicionaClick(s); };
    B_Remove->onClick = [this](QObject *s) { B_RemoveClick(s); };
    B_Ok->onClick = [this](QObject *s) { B_OkClick(s); };
    defineTamanhoCliente(900, 560);
}

// Left alone, Qt would drop this connection only in the QObject destructor, which runs after this
// class's own members are gone. The lambda reads DBGrid2, so it has to be cut here, first.
TF_FaturamentoDetalheDesconto::~TF_FaturamentoDetalheDesconto()
{
    // The focus changes while the window's controls go must not reach a window half gone.
    disconnect(saidaDaGrade);
}

TF_FaturamentoDetalhe *TF_FaturamentoDetalheDesconto::detalhe() const
{
    // The settlement form: the owner, or the owner of the items window that opened the dialog.
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *d = qobject_cast<TF_FaturamentoDetalhe *>(o))
            return d;
    // Null means that no settlement form stands among the owners. The callers test for it, and
    // AplicaOk then does nothing.
    return nullptr;
}

// Gives the settlement the dialog works on: the dataset handed over in acertoReal when
// situacao_lote is "R", otherwise the current record of the settlement form. A closed or empty
// dataset gives null, so a caller that has tested for null may read the fields directly.
Dataset *TF_FaturamentoDetalheDesconto::acerto() const
{
    if (situacao_lote == QLatin1String("R"))
        return acertoReal && acertoReal->active() && !acertoReal->isEmpty() ? acertoReal : nullptr;
    TF_FaturamentoDetalhe *d = detalhe();
    return d && d->Q_Acerto->active() && !d->Q_Acerto->isEmpty() ? d->Q_Acerto : nullptr;
}

Currency TF_FaturamentoDetalheDesconto::despesa() const
{
    return textoMoeda(Edit_Despesa);
}
Currency TF_FaturamentoDetalheDesconto::adiantamentoIcms() const
{
    return textoMoeda(Edit_AdiantamentoIcms);
}
Currency TF_FaturamentoDetalheDesconto::adiantamentoCompra() const
{
    return textoMoeda(Edit_AdiantamentoCompra);
}

// The order of the sources matters: while the items window is visible its current invoice group
// wins over the settlement's own invoice, because one settlement can have several invoices.
// Without a settlement the result is 0. The adding and removing steps take this number once,
// before their loops.
platform::Id TF_FaturamentoDetalheDesconto::notaAtual() const
{
    // The items window's invoice group while it shows one, else the settlement's own invoice (a real
    // settlement: its own, none).
    if (situacao_lote != QLatin1String("R") && F_ItemFaturamentoDetalhe && F_ItemFaturamentoDetalhe->isVisible() &&
        F_ItemFaturamentoDetalhe->Q_AcertoNotaFiscal->active() &&
        !F_ItemFaturamentoDetalhe->Q_AcertoNotaFiscal->isEmpty())
        return F_ItemFaturamentoDetalhe->Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .asId();
    Dataset *s = acerto();
    return s ? s->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId() : 0;
}

// Reads the amount from the table for the pair of settlement and current invoice, and gives the
// default amount when there is no settlement.
Currency TF_FaturamentoDetalheDesconto::valorNotaAtual() const
{
    Dataset *s = acerto();
    if (!s)
        return Currency();
    return platform::db::variantToCurrency(platform::db::selectValue(
        BaseDados(), kValorNotaAtual,
        {{"ID_ACERTO", s->fieldByName(QStringLiteral("ID_ACERTO")).asId()}, {"NOTA", notaAtual()}}));
}

// The order, rancher and company numbers have to be set before this runs, as they are the
// parameters that limit both lists. Each query is closed first so that it is executed again with
// them and shows the rows that direct SQL has changed in the meantime.
void TF_FaturamentoDetalheDesconto::AbreListas()
{
    Q_Adiantamento->close();
    Q_Adiantamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdemCompra);
    Q_Adiantamento->paramByName(QStringLiteral("CODIGO_PECUARISTA")).setAsInteger(codigoPecuarista);
    Q_Adiantamento->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    Q_Adiantamento->open();
    Q_TempAdiantamento->close();
    Q_TempAdiantamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdemCompra);
    Q_TempAdiantamento->open();
}

// The totals come from the table and not from the open grid, so they include rows written by
// direct SQL. Whatever a clerk typed into the two advance boxes is replaced; the expense box is
// left alone.
void TF_FaturamentoDetalheDesconto::LeTotais()
{
    mostraMoeda(Edit_AdiantamentoIcms,
                platform::db::variantToCurrency(platform::db::selectValue(BaseDados(), SqlTotalTempAdiantamento(false),
                                                                          {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}})));
    mostraMoeda(Edit_AdiantamentoCompra,
                platform::db::variantToCurrency(platform::db::selectValue(BaseDados(), SqlTotalTempAdiantamento(true),
                                                                          {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}})));
}

// The buttons come last because their state depends on the lists having been reopened.
void TF_FaturamentoDetalheDesconto::Releitura()
{
    AbreListas();
    LeTotais();
    HabilitaBotoes();
}

void TF_FaturamentoDetalheDesconto::HabilitaBotoes()
{
    B_Adiciona->setEnabled(!Q_Adiantamento->isEmpty());
    B_Remove->setEnabled(!Q_TempAdiantamento->isEmpty());
}

// The expense box is filled only when empty, so a text put there before the window is shown
// survives. The totals must be read before the two deletions, since each deletion is decided by
// the figure in its box.
void TF_FaturamentoDetalheDesconto::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Anything but "R" takes the ordinary path, so an unset situation becomes "C" here.
    if (situacao_lote.isEmpty())
        situacao_lote = QStringLiteral("C");
    okConcluido = false;
    if (Edit_Despesa->text().isEmpty())
        mostraMoeda(Edit_Despesa, Currency());
    AbreListas();
    LeTotais();
    // A total at 0 drops the order's rows it would have counted (the ICMS total every row but
    // the purchase ones, financial rows included).
    if (adiantamentoIcms().isZero())
        platform::db::executeSql(BaseDados(), kFormShow, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}});
    if (adiantamentoCompra().isZero())
        platform::db::executeSql(BaseDados(), kFormShow2, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}});
    // The lists are opened a second time because the deletions above go straight to the table, and
    // the rows loaded earlier would still show what was deleted.
    AbreListas();
    HabilitaBotoes();
    Edit_Despesa->setFocus();
}

// ---- adding and removing --------------------------------------------------------------------------

void TF_FaturamentoDetalheDesconto::B_AdicionaClick(QObject *)
{
    if (Q_Adiantamento->isEmpty())
        return;
    // The guard runs on each way out, including a refusal or an exception, so the grids and totals
    // show what was really written. The re-read has to wait for the end of the loop: reopening
    // Q_Adiantamento inside it would invalidate the bookmarks being walked.
    auto releitura = qScopeGuard([this] { Releitura(); });
    const QList<platform::db::Bookmark> linhas = linhasSelecionadas(*DBGrid1, *Q_Adiantamento);
    const platform::Id nota = notaAtual();
    // Each selected row goes through the same four steps. A refusal leaves the whole loop, so the
    // rows after it are not tried, and nothing here takes back the rows already added.
    for (platform::db::Bookmark linha : linhas) {
        Q_Adiantamento->gotoBookmark(linha);
        const auto campo = [this](const char *nome) -> platform::db::Field & {
            return Q_Adiantamento->fieldByName(QString::fromLatin1(nome));
        };
        const QVariant chave = campo("CHAVE").value();
        const QVariant empenho = campo("CODIGO_EMPENHO").value();
        const QString tipo = campo("Tipo").asString();
        // 1. Already in this settlement's invoice or in the working set.
        const bool naNota =
            !platform::db::selectValue(BaseDados(), kBAdicionaClick, {{"NOTA", nota}, {"CHAVE", chave}}).isNull();
        // Both lookups use the advance's key, so an advance can be in the working set once. To
        // change its amount the clerk edits the lower grid or removes the row and adds it again.
        const bool noConjunto = !platform::db::selectValue(BaseDados(), kBAdicionaClick2, {{"CHAVE", chave}}).isNull();
        if (naNota || noConjunto) {
            ui::messageBox(
                QStringLiteral("Este adiantamento já foi adicionado parcialmente neste Acerto! Exclua e efetue um "
                               "único lançamento com o valor total."),
                QStringLiteral("Atenção"), ui::MB_ICONWARNING);
            return;
        }
        // 2. What the order's entry invoices already hold for the row's commitment. An advance
        // without commitment belongs to no commitment's row: it is added on its own below, never
        // merged into (and overwriting) the other advances without one.
        auto retido = platform::db::selectRows(BaseDados(), kBAdicionaClick3,
                                               {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}, {"EMPENHO", empenho}});
        // This is asked again for each row because an insert earlier in the same loop may have
        // filled the set. With an empty set there is nothing to merge into, so even a commitment
        // with a held amount goes on to the insert.
        const bool conjuntoVazio = platform::db::selectValue(BaseDados(), kBAdicionaClick4, {}).isNull();
        auto titulo = platform::db::selectRows(BaseDados(), kBAdicionaClick5, {{"CHAVE", chave}});
        // A title that is not found counts as not settled, the same as one without a settlement
        // date.
        const bool liquidado = !titulo->isEmpty() && !titulo->fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
        const QString naoLiquidado =
            QStringLiteral("O adiantamento não está liquidado! Efetue a liquidação deste título para "
                           "poder inclui-lo no acerto!");
        // What can be deducted is the advance less its open reimbursement. With 1.000,00 and
        // 200,00 open, 800,00 is inserted both as the value and as its maximum, and that maximum
        // is what the limit check compares later edits with.
        const Currency disponivel = campo("Valor").asCurrency() - campo("ressarcimento_Aberto").asCurrency();
        if (!retido->isEmpty() && !conjuntoVazio) {
            // 3. The commitment's rows take the amount held plus this one.
            if (!liquidado) {
                ui::messageDlg(naoLiquidado, ui::MsgType::Error, ui::mbOK);
                return;
            }
            platform::db::executeSql(
                BaseDados(), kBAdicionaClick6,
                {{"VALOR", platform::toVariant(retido->fieldByName(QStringLiteral("VALOR")).asCurrency() +
                                               campo("Valor").asCurrency())},
                 {"EMPENHO", empenho}});
            continue;
        }
        // 4. The title must be settled; an ICMS advance may also be open but not overdue.
        if (!tipo.contains(QLatin1String("ICMS"))) {
            // Outside ICMS a missing title is refused as well. In the ICMS branch below, an
            // advance whose title is not found passes without a date check.
            if (!liquidado) {
                ui::messageDlg(naoLiquidado, ui::MsgType::Error, ui::mbOK);
                return;
            }
        } else if (!liquidado && !titulo->isEmpty()) {
            // The day comes from the database server, so a wrong clock on the workstation does not
            // decide whether a title is overdue.
            const QDate hoje = platform::db::selectValue(BaseDados(), kBAdicionaClick7, {}).toDate();
            const QDate vencimento = titulo->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date();
            // The comparison is strict: a title due today is still accepted and one due yesterday
            // is refused. A title without a due date is accepted too.
            if (vencimento.isValid() && vencimento < hoje) {
                ui::messageDlg(QStringLiteral("O adiantamento está vencido! Efetue a liquidação do título ") +
                                   titulo->fieldByName(QStringLiteral("NUMERO_TITULO")).asString() +
                                   QStringLiteral(" para poder inclui-lo no acerto!"),
                               ui::MsgType::Error, ui::mbOK);
                return;
            }
        }
        platform::db::executeSql(BaseDados(), kInsereAdiantamentoTemporario,
                                 {{"EMPENHO", empenho},
                                  {"VALOR", platform::toVariant(disponivel)},
                                  {"TIPO", tipo},
                                  {"ORDEM", idOrdemCompra},
                                  {"CHAVE", chave},
                                  {"TITULO", campo("TITULO_PAGAR").value()}});
    }
}

void TF_FaturamentoDetalheDesconto::B_RemoveClick(QObject *)
{
    if (!Q_TempAdiantamento->active() || Q_TempAdiantamento->isEmpty())
        return;
    // A pending edit has to be dropped first, because the deletion matches on the amount. With
    // 500,00 stored and 300,00 typed but not posted, the statement would look for 300,00 and
    // delete nothing.
    if (Q_TempAdiantamento->state() != DatasetState::Browse)
        Q_TempAdiantamento->cancel();
    // Declared before the transaction on purpose: locals are destroyed in reverse order, so the
    // transaction has ended, committed or not, by the time the lists and totals are read again.
    auto releitura = qScopeGuard([this] { Releitura(); });
    const QList<platform::db::Bookmark> linhas = linhasSelecionadas(*DBGrid2, *Q_TempAdiantamento);
    const platform::Id nota = notaAtual();
    // One transaction covers all the selected rows, so the working rows, the invoice's payment
    // entries and the titles change together or not at all.
    platform::db::Transaction transacao(Q_TempAdiantamento->database());
    for (platform::db::Bookmark linha : linhas) {
        Q_TempAdiantamento->gotoBookmark(linha);
        const auto campo = [this](const char *nome) -> platform::db::Field & {
            return Q_TempAdiantamento->fieldByName(QString::fromLatin1(nome));
        };
        const QVariant chave = campo("ID_ADIANTAMENTO_COMPRA_GADO").value();
        platform::db::executeSql(BaseDados(), kBRemoveClick,
                                 {{"EMPENHO", campo("CODIGO_EMPENHO").value()},
                                  {"VALOR", platform::toVariant(campo("VALOR").asCurrency())},
                                  {"TIPO", campo("TIPO").asString()},
                                  {"ORDEM", campo("ID_ORDEM_COMPRA_GADO").value()},
                                  {"CHAVE", chave}});
        QLineEdit *total =
            campo("TIPO").asString() == QLatin1String("COMPRA") ? Edit_AdiantamentoCompra : Edit_AdiantamentoIcms;
        // The box is brought down row by row during the loop. The re-read at the end replaces the
        // figure with the sum found in the table.
        mostraMoeda(total, textoMoeda(total) - campo("VALOR").asCurrency());
        // The flag is the column computed by SqlTempAdiantamento, so only ICMS COMPRA and
        // FINANCEIRO rows reach these two statements. For the other types no title is touched.
        if (campo("TITULO_PAGAR").asInteger() == 1) {
            // The title's payment entries on this invoice go, and the title is untied from it.
            platform::db::executeSql(BaseDados(), kBRemoveClick2, {{"NOTA", nota}, {"CHAVE", chave}});
            platform::db::executeSql(BaseDados(), kBRemoveClick3, {{"CHAVE", chave}});
        }
    }
    transacao.commit();
}

// ---- editing a value -------------------------------------------------------------------------------

void TF_FaturamentoDetalheDesconto::Q_TempAdiantamentoBeforePost()
{
    const Currency valor = Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR")).asCurrency();
    const Currency maximo = Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR_MAXIMO")).asCurrency();
    // An amount equal to the maximum is accepted: with a maximum of 800,00, 800,00 passes and
    // 800,01 is refused. Abort ends the post after the message, so nothing is applied to the
    // table.
    if (valor > maximo) {
        ui::messageBox(QStringLiteral("Operação não permitida! O Valor informado ") + mensagemValor(valor) +
                           QStringLiteral(" é maior que o valor máximo ") + mensagemValor(maximo) +
                           QStringLiteral(" (Valor - Ressarcimento em Aberto)."),
                       QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        throw platform::Abort();
    }
}

void TF_FaturamentoDetalheDesconto::Q_TempAdiantamentoAfterPost()
{
    // The order matters: applyUpdates sends the cached change to the table, and only then may
    // commitUpdates clear it from the cache.
    Q_TempAdiantamento->applyUpdates();
    Q_TempAdiantamento->commitUpdates();
    // While the window is closing the flag is set and the re-read is skipped, so FormCloseQuery
    // goes on with the boxes as they were when Ok was applied.
    if (!aplicando)
        Releitura();
}

// Posts the amount being edited, if there is one. A row whose amount is empty is left in edit and
// not posted. The post may throw Abort when the amount is over its maximum, which also ends the
// action that called this.
void TF_FaturamentoDetalheDesconto::GravaValorPendente()
{
    if (!Q_TempAdiantamento->active())
        return;
    const DatasetState s = Q_TempAdiantamento->state();
    if ((s == DatasetState::Edit || s == DatasetState::Insert) &&
        !Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR")).isNull())
        Q_TempAdiantamento->post();
}

// ---- "&Ok" ------------------------------------------------------------------------------------------

void TF_FaturamentoDetalheDesconto::B_OkClick(QObject *)
{
    // An earlier Ok may have succeeded and then had its closing declined at the question in
    // FormCloseQuery. Clearing the flag keeps a failing second attempt from being closed as if it
    // had been applied.
    okConcluido = false;
    AplicaOk();
}

// The path for situation "R". It needs no settlement form, passes the lot number, and calls
// AplicaReal, whose result here gives no posting data or warnings to hand on. It shares with
// AplicaOk the order of steps: pending value first, then the boxes, then the service.
void TF_FaturamentoDetalheDesconto::AplicaOkReal()
{
    Dataset *s = acerto();
    if (!s)
        return;
    if (Q_TempAdiantamento->state() == DatasetState::Insert &&
        Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR")).asCurrency().isZero())
        Q_TempAdiantamento->cancel();
    // This has to come before the boxes are read: posting re-reads the totals, so changing an
    // advance from 500,00 to 300,00 and pressing Ok at once passes the lower total to the service.
    GravaValorPendente();
    desconto_acerto::Entrada e;
    e.idAcerto = s->fieldByName(QStringLiteral("ID_ACERTO")).asId();
    e.numeroLote = numeroLoteReal;
    e.despesa = despesa();
    e.adiantamentoIcms = adiantamentoIcms();
    e.adiantamentoCompra = adiantamentoCompra();
    desconto_acerto::Resultado r;
    {
        platform::db::Transaction transacao(BaseDados());
        r = desconto_acerto::AplicaReal(BaseDados(), e);
        // Returning here skips the commit and leaves okConcluido false, so the dialog stays open
        // and a later close discards the working rows.
        if (!r.aplicado)
            return;
        transacao.commit();
    }
    desconto_pf = despesa();
    adiantamento = adiantamentoIcms();
    adiantamento_compra = r.adiantamentoCompra;
    // The flag has to be set before closeForm, because both closing handlers test it.
    okConcluido = true;
    closeForm();
}

void TF_FaturamentoDetalheDesconto::AplicaOk()
{
    if (situacao_lote == QLatin1String("R")) {
        AplicaOkReal();
        return;
    }
    TF_FaturamentoDetalhe *form = detalhe();
    Dataset *s = acerto();
    if (!form || !s)
        return;
    // 1. A new row without a value is dropped.
    if (Q_TempAdiantamento->state() == DatasetState::Insert &&
        Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR")).asCurrency().isZero())
        Q_TempAdiantamento->cancel();
    // 3. A pending value of the lower grid.
    GravaValorPendente();
    // 2, 4 to 8. The values, the checks and the posting, in one transaction on the settlement as it
    // is stored.
    desconto_acerto::Entrada e;
    // Only the base part of the input is filled from dadosPostagem, the data the opener supplied
    // for the posting. The settlement, invoice and amount fields are set one by one below.
    static_cast<postagem_acerto::Formulario &>(e) = dadosPostagem;
    e.idAcerto = s->fieldByName(QStringLiteral("ID_ACERTO")).asId();
    // This is the invoice as the settlement form last read it, with 0 standing for none. The
    // invoice shown in the items window goes separately in notaAtual, and the two can differ.
    e.notaLida = s->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).isNull()
                     ? 0
                     : s->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    e.notaAtual = platform::Id(notaAtual());
    e.despesa = despesa();
    e.adiantamentoIcms = adiantamentoIcms();
    e.adiantamentoCompra = adiantamentoCompra();
    desconto_acerto::Resultado r;
    // The transaction lives inside the try block, so it has already ended when a handler runs and
    // no message box is open while it holds locks.
    try {
        platform::db::Transaction transacao(BaseDados());
        r = desconto_acerto::Aplica(BaseDados(), e);
        // 7. Nothing to apply: the dialog stays open.
        if (!r.aplicado)
            return;
        // The results are copied to the members only after the commit, so a refusal leaves the
        // earlier ones untouched.
        transacao.commit();
    } catch (const erros_postagem::AcertoAlterado &recusa) {
        // This handler stands before the general one, which would otherwise catch the same
        // refusal. The settlement list is reopened before the message so that the clerk sees the
        // record as it is now stored. MostraRecusaPostagem does not return, so the code after the
        // handlers never runs with an unfilled result.
        form->AtivaQueryAcerto();
        MostraRecusaPostagem(recusa);
    } catch (const erros_postagem::RecusaPostagem &recusa) {
        MostraRecusaPostagem(recusa);
    }
    // 8.8 What the settlement form keeps, and the dialog closes.
    postagem = r.postagem;
    desconto_pf = despesa();
    adiantamento = adiantamentoIcms();
    adiantamento_compra = r.adiantamentoCompra;
    okConcluido = true;
    // The warnings are shown after the commit, so they report on a posting that already stands and
    // cannot hold it back.
    MostraAvisosPostagem(r.postagem.avisos);
    closeForm();
}

// ---- closing ---------------------------------------------------------------------------------------

void TF_FaturamentoDetalheDesconto::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    TF_Single_Form5::FormCloseQuery(Sender, CanClose);
    // Closing without a successful Ok asks nothing here; FormClose then discards the working rows.
    if (!CanClose || !okConcluido)
        return;
    // From here on a post no longer re-reads the lists and totals. The guard on the next line
    // clears the flag on each of the returns below.
    aplicando = true;
    auto fim = qScopeGuard([this] { aplicando = false; });
    GravaValorPendente();
    Dataset *s = acerto();
    const auto preenche = [this] {
        desconto_pf = despesa();
        adiantamento = adiantamentoIcms();
        adiantamento_compra = adiantamentoCompra();
    };
    // On closing, the three results are taken from the boxes as they now stand. The opener reads
    // them from these members.
    preenche();
    // The question below is for a clerk who may have forgotten the advances, so it is skipped when
    // none are offered, when one of the boxes holds an amount, or when there is no settlement to
    // look up.
    if (Q_Adiantamento->isEmpty() || !(adiantamentoIcms() + adiantamentoCompra()).isZero() || !s)
        return;
    // What the settlement's invoice holds of the order's advances.
    const Currency lancado = platform::db::variantToCurrency(
        platform::db::selectValue(BaseDados(), kFormCloseQuery,
                                  {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra},
                                   {"NOTA", s->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId()}}));
    const Currency total = Q_Adiantamento->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency();
    // Both sides are rounded to cents before they are compared. With 1.000,00 offered and 1.000,00
    // already on the invoice the dialog closes without asking; with 400,00 on it the question
    // appears.
    if (Redonda(lancado, 2) >= Redonda(total, 2))
        return;
    if (ui::messageDlg(QStringLiteral("Não foi selecionado adiantamentos para a Nota Fiscal. Deseja continuar?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes) {
        // Answering no keeps the dialog open so that advances can still be selected.
        CanClose = false;
        return;
    }
    preenche();
}

void TF_FaturamentoDetalheDesconto::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // Without a successful Ok a pending edit is cancelled first, so no later post tries to write
    // to a row that has just been deleted. After an Ok the working rows are left as they are.
    if (!okConcluido) {
        if (Q_TempAdiantamento->active() && Q_TempAdiantamento->state() != DatasetState::Browse)
            Q_TempAdiantamento->cancel();
        platform::db::executeSql(BaseDados(), kFormClose, {});
    }
    TF_Single_Form5::FormClose(Sender, Action);
}

// A method of the items window defined in this unit: it passes the invoice and the settlement to
// the same service the dialog uses, so the rule for advances on invoices stays in one place.
Currency TF_ItemFaturamentoDetalhe::valorAdiantamentoNotaFiscalPessoaJuridica(platform::Id vSequencialNotaEntrada,
                                                                              platform::Id vIdAcerto)
{
    return desconto_acerto::AdiantamentoNotasAcerto(BaseDados(), platform::Id(vSequencialNotaEntrada),
                                                    platform::Id(vIdAcerto));
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlTotalTempAdiantamento purchase", [] { return SqlTotalTempAdiantamento(true); }},
               {"SqlTotalTempAdiantamento others", [] { return SqlTotalTempAdiantamento(false); }},
               {"SqlAdiantamento", &TF_FaturamentoDetalheDesconto::SqlAdiantamento},
               {"SqlTempAdiantamento", &TF_FaturamentoDetalheDesconto::SqlTempAdiantamento},
               {"kInsereAdiantamentoTemporario", kInsereAdiantamentoTemporario},
               {"kAlteraTempAdiantamento", kAlteraTempAdiantamento},
               {"kExcluiTempAdiantamento", kExcluiTempAdiantamento}, {"kValorNotaAtual", kValorNotaAtual},
               {"kFormShow", kFormShow}, {"kFormShow2", kFormShow2}, {"kBAdicionaClick", kBAdicionaClick},
               {"kBAdicionaClick2", kBAdicionaClick2}, {"kBAdicionaClick3", kBAdicionaClick3},
               {"kBAdicionaClick4", kBAdicionaClick4}, {"kBAdicionaClick5", kBAdicionaClick5},
               {"kBAdicionaClick6", kBAdicionaClick6}, {"kBAdicionaClick7", kBAdicionaClick7},
               {"kBRemoveClick", kBRemoveClick}, {"kBRemoveClick2", kBRemoveClick2}, {"kBRemoveClick3", kBRemoveClick3},
               {"kFormCloseQuery", kFormCloseQuery}, {"kFormClose", kFormClose});
