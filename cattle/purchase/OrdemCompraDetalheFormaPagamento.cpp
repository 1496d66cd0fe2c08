// The order detail's payment forms: the payment-form query and its editable grid, adding and
// deleting rows, choosing or typing the term (due date from the slaughter date, a working day
// with the daily cash limit) and the title kind, the checks before a row is written, the
// instalments and the day's purchase cash of each row.
#include "C_PesquisaGlobal5.h"
#include "U_DisponibilidadeCaixaDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include <QTabWidget>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereUDTFormaPagamento = uR"SQL(INSERT INTO zorva_pec.forma_pagamento_ordem_compra
  (id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, percentual, data,
   sequencial_especie_titulo, forma_pagamento, valor_parcela, caixa_disponivel)
VALUES
  (:ID_FORMA_PAGAMENTO_ORDEM_COMPRA, :ID_ORDEM_COMPRA_GADO, :CODIGO_FORMA_PAGAMENTO, :PORCENTAGEM, :PORCENTAGEM,
   :DATA_VENCIMENTO, :SEQUENCIAL_ESPECIE_TITULO, :FORMA_PAGAMENTO, :VALOR_PARCELA, :CAIXA_DISPONIVEL))SQL";
// The row is found by its OLD_ key, so the statement still hits it if the key itself is changed.
// The parameters use the stored names, which Q_FormaPagamentoBeforePost copies from the shown
// columns just before the write.
constexpr platform::TextConstant kAlteraUDTFormaPagamento = uR"SQL(UPDATE zorva_pec.forma_pagamento_ordem_compra
   SET id_forma_pagamento_ordem_compra = :ID_FORMA_PAGAMENTO_ORDEM_COMPRA,
       id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO, codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO,
       porcentagem = :PORCENTAGEM, percentual = :PORCENTAGEM, data = :DATA_VENCIMENTO,
       sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO, forma_pagamento = :FORMA_PAGAMENTO,
       valor_parcela = :VALOR_PARCELA, caixa_disponivel = :CAIXA_DISPONIVEL
 WHERE id_forma_pagamento_ordem_compra = :OLD_ID_FORMA_PAGAMENTO_ORDEM_COMPRA)SQL";
constexpr platform::TextConstant kExcluiUDTFormaPagamento =
    u"DELETE FROM zorva_pec.forma_pagamento_ordem_compra\n"
    u" WHERE id_forma_pagamento_ordem_compra = :OLD_ID_FORMA_PAGAMENTO_ORDEM_COMPRA";
// Has no filter or order of its own because the grid's button adds them to the end. The closing
// space separates the table name from what follows, and a WHERE added here would clash with the
// added one.
constexpr platform::TextConstant kLigaFormasPagamento =
    u" select codigo_forma_pagamento \"Código\", descricao \"Descrição\", data "
    u"\"Data\", dias \"Dias\", tipo \"Tipo\"  from ZORVA_MAT.forma_pagamento ";
// Complete as it stands, ordered by its second column, the code. That code is what
// EscolheEspecieTitulo looks up, not the sequence number in the first column.
constexpr platform::TextConstant kLigaFormasPagamento2 =
    u" SELECT SEQUENCIAL_ESPECIE_TITULO \"Sequência\", CODIGO_ESPECIE \"Código\", DESCRICAO "
    u"\"Descrição\"  from ZORVA_FIN.ESPECIE_TITULO  order by 2";
constexpr platform::TextConstant kTermo = u"SELECT /*PRG# 3362*/ codigo_forma_pagamento, descricao, data, dias, tipo\n"
                                          u"  FROM zorva_mat.forma_pagamento\n"
                                          u" WHERE codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO";
// The cast gives the bound value the type the server function takes. A SELECT without FROM returns
// one row, so the caller reads the result without testing for an empty query.
constexpr platform::TextConstant kUtil = u"SELECT /*PRG# 3362*/ zorva_fin.pkg_financeiro__dia_util(:CODIGO_EMPRESA, "
                                         u"CAST(:DATA AS timestamp)) AS dia";
// The comparison is exact, so case counts; the grid turns typed codes into capitals before they
// get here.
constexpr platform::TextConstant kEscolheEspecieTitulo =
    u"SELECT /*PRG# 3362*/ sequencial_especie_titulo, codigo_especie\n"
    u"  FROM zorva_fin.especie_titulo\n"
    u" WHERE codigo_especie = :CODIGO_ESPECIE";
// Gives the sum of the order's stored shares and, apart, the stored share of the row being saved,
// so the caller can take the old value out. Both are 0 when nothing is stored yet.
constexpr platform::TextConstant kSoma = uR"SQL(SELECT /*PRG# 3362*/ coalesce(sum(porcentagem), 0) AS total,
       coalesce(sum(CASE WHEN id_forma_pagamento_ordem_compra = :ID_FORMA_PAGAMENTO_ORDEM_COMPRA
                         THEN porcentagem END), 0) AS propria
  FROM zorva_pec.forma_pagamento_ordem_compra
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// Two scalar subqueries make sure that one row comes back even when nothing is set up. A null
// dias_conta means the account has no minimum of its own, and the company's default then applies.
constexpr platform::TextConstant kMinimo = uR"SQL(SELECT /*PRG# 3362*/
       (SELECT p.dias_minimo_vencimento FROM zorva_fin.parametros p
         WHERE p.codigo_empresa = :CODIGO_EMPRESA ORDER BY p.id_parametro LIMIT 1) AS dias_padrao,
       (SELECT e.dias_minimo_vencimento FROM zorva_fin.parametros p
          JOIN zorva_fin.parametros_empenho e ON e.id_parametro = p.id_parametro
         WHERE p.codigo_empresa = :CODIGO_EMPRESA AND e.codigo_empenho = :CODIGO_EMPENHO
         ORDER BY p.id_parametro LIMIT 1) AS dias_conta)SQL";
// Compares whole days, so the time of day in either date does not matter. If a day has several
// entries the highest id wins, the same rule as the subquery in kSqlFormaPagamento; change both
// together or the grid and the editing row will disagree.
constexpr platform::TextConstant kCaixa = uR"SQL(SELECT /*PRG# 3362*/ a.caixa_disponivel
  FROM zorva_pec.alcada_compra_diaria a
 WHERE a.codigo_empresa = :CODIGO_EMPRESA
   AND date_trunc('day', a.data) = date_trunc('day', CAST(:DATA AS timestamp))
 ORDER BY a.id_alcada_compra_diaria DESC
 LIMIT 1)SQL";
// Recomputes the instalment from the stored share: 30 percent of 12500.00 is 30 * 12500.00 / 100 =
// 3750.00. The order's id in the WHERE keeps the update inside that order.
constexpr platform::TextConstant kGrava = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.forma_pagamento_ordem_compra
   SET valor_parcela = porcentagem * CAST(:VALOR_TOTAL AS numeric) / 100,
       caixa_disponivel = :CAIXA_DISPONIVEL
 WHERE id_forma_pagamento_ordem_compra = :ID_FORMA_PAGAMENTO_ORDEM_COMPRA
   AND id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// One place names the connection for this unit's short-lived queries.
QString Conexao()
{
    return platform::db::kBaseDaBiblioteca;
}

// Warns the user and leaves by an exception, never returning. Callers count on that: the code
// after a call runs as if the refused case could not occur, with no else branch.
[[noreturn]] void Recusa(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Warning, ui::mbOK);
    platform::abortSilently();
}

// Code, percentage and date come twice: under the shown names for the grid and under the stored
// names for the write statements. Left joins keep rows whose term or title kind is missing. The
// cash shown is read afresh from the daily table, while status_cx compares the two stored amounts,
// with null counted as 0, so a row with neither is OK.
const char *const kSqlFormaPagamento =
    R"SQL(SELECT /*PRG# 3362*/ f.codigo_forma_pagamento AS "Código", fp.descricao AS "Descrição",
       f.data AS "Data", f.porcentagem AS "Percentual", f.id_forma_pagamento_ordem_compra, f.id_ordem_compra_gado,
       f.sequencial_especie_titulo, et.codigo_especie AS especie_titulo, f.forma_pagamento, fp.dias,
       CASE f.forma_pagamento WHEN 'VI' THEN 'A Vista' WHEN 'PR' THEN 'A Prazo' END AS descricao_forma_pagamento,
       coalesce(f.valor_parcela, 0) AS valor_parcela,
       coalesce((SELECT a.caixa_disponivel
                   FROM zorva_pec.alcada_compra_diaria a
                  WHERE a.codigo_empresa = :CODIGO_EMPRESA
                    AND date_trunc('day', a.data) = date_trunc('day', f.data)
                  ORDER BY a.id_alcada_compra_diaria DESC
                  LIMIT 1), 0) AS caixa_disponivel,
       CASE WHEN coalesce(f.valor_parcela, 0) <= coalesce(f.caixa_disponivel, 0) THEN 'OK' ELSE 'Excedido' END AS status_cx,
       f.codigo_forma_pagamento, f.porcentagem, f.data AS data_vencimento
  FROM zorva_pec.forma_pagamento_ordem_compra f
  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = f.sequencial_especie_titulo
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY f.data, f.id_forma_pagamento_ordem_compra)SQL";

// The shown columns are written under their stored names (the last three columns of the query).
const char *const kCamposGravados[][2] = {
    {"Código", "CODIGO_FORMA_PAGAMENTO"}, {"Percentual", "PORCENTAGEM"}, {"Data", "DATA_VENCIMENTO"}};

// Columns that make sense only with the daily purchase limit on; ColunasCaixa shows or hides them
// as a group.
const char *const kColunasCaixa[] = {"VALOR_PARCELA", "CAIXA_DISPONIVEL", "STATUS_CX"};

} // namespace

// Wires the query, its write statements, its events and the popup menu. A row's life runs through
// these events: afterInsert fills the keys, beforePost checks and completes the row, afterPost
// sends it to the database and reloads the list.
void TF_OrdemCompraDetalhe::LigaFormasPagamento()
{
    Q_FormaPagamento = ConsultaGravavel("Q_FormaPagamento", kSqlFormaPagamento, UDT_FormaPagamento, &DS_FormaPagamento);
    Q_FormaPagamento->setPlan(platform::db::Database::Plan::Kept); // the order's rows, by its key
    // PERCENTUAL is the older name of the percentage, still read by the billing.
    UDT_FormaPagamento->insertSql = QStringList{kInsereUDTFormaPagamento};
    UDT_FormaPagamento->modifySql = QStringList{kAlteraUDTFormaPagamento};
    UDT_FormaPagamento->deleteSql = QStringList{kExcluiUDTFormaPagamento};

    // Formats are applied at each opening, and the query is reopened after each saved row.
    Q_FormaPagamento->afterOpen = [this](platform::db::Dataset &) {
        Q_FormaPagamento->fieldByName(QStringLiteral("Percentual")).setDisplayFormat(QStringLiteral("##,###,##0.00%"));
        for (const char *c : {"VALOR_PARCELA", "CAIXA_DISPONIVEL"})
            Q_FormaPagamento->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // A new row gets its own key and its order's number at once, since neither is shown for
    // typing. The amounts start at 0 until AtualizaCaixaParcela works them out.
    Q_FormaPagamento->afterInsert = [this](platform::db::Dataset &) {
        Q_FormaPagamento->fieldByName(QStringLiteral("ID_FORMA_PAGAMENTO_ORDEM_COMPRA"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_FORMA_PAGAMENTO_COMPRA")));
        Q_FormaPagamento->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
        Q_FormaPagamento->fieldByName(QStringLiteral("VALOR_PARCELA")).setValue(0);
        Q_FormaPagamento->fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).setValue(0);
    };
    Q_FormaPagamento->beforePost = [this](platform::db::Dataset &d) { Q_FormaPagamentoBeforePost(d); };
    Q_FormaPagamento->afterPost = [this](platform::db::Dataset &d) { Q_FormaPagamentoAfterPost(d); };

    // The menu calls the same handlers as the buttons, so the checks on the order's situation hold
    // for both ways in.
    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenuFormaPagamento"));
    menu->addItem(QStringLiteral("Adiciona"), QStringLiteral("AdicionaFormaPagamento1"))->onClick = [this](QObject *s) {
        btnIncluiFormaPagamentoClick(s);
    };
    menu->addItem(QStringLiteral("Exclui"), QStringLiteral("ExcluiFormaPagamento1"))->onClick = [this](QObject *s) {
        btnExcluiFormaPagamentoClick(s);
    };
    // The menu pointer is captured by value because the page may be built long after this method
    // has returned. The menu belongs to the form, so it is still there by then.
    PaginaFormaPagamento.whenBuilt([this, menu] { MontaPaginaFormaPagamento(menu); });
    QObject::connect(PageControl3, &QTabWidget::currentChanged, this, [this](int i) { pageControlItensChange(i); });
}

// Builds the columns and ties their editors to the two Escolhe methods, so a picked value and a
// typed one go through the same lookup. Columns that are calculated or looked up are read-only.
void TF_OrdemCompraDetalhe::MontaPaginaFormaPagamento(PopupMenu *menu)
{
    // The grid, sorted by due date; it neither inserts nor deletes rows by itself.
    DBGrid *g = DBGrid_FormaPagamento;
    // Starts from no columns, so the grid holds just those added below, in this order.
    g->clearColumns();
    DBGridColumn *codigo = g->addColumn(QStringLiteral("Código"), QStringLiteral("Código"));
    codigo->editor = ColumnEditor::Button;
    codigo->onButtonClick = [this](DBGridColumn &) {
        QString sql = kLigaFormasPagamento;
        const int minimo = Ordem().fieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).asInteger();
        // The list is narrowed only if both purchase parameters have these values and a term was
        // negotiated. With 30 days negotiated, terms of 30 days or more are offered.
        // Q_FormaPagamentoBeforePost tests the same condition again, which covers typed codes.
        const bool restringe = ParametroCompraInt("VALIDAR_COTA_OC") == 2 &&
                               ParametroCompraInt("INFORMAR_PRECO_TABELA_OC") == 1 && minimo > 0;
        if (restringe)
            sql += QStringLiteral(" where dias >= :DIAS_PRAZO_NEGOCIADO ");
        // Must come after the optional filter, as SQL wants WHERE before ORDER BY.
        sql += QStringLiteral(" order by 2");
        if (!F_PesquisaGlobal5)
            return;
        // The parameter is set only when the filter was added, because otherwise the text has no
        // such parameter. A null result means nothing was chosen and the row stays as it was.
        const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, {}, [&](Query &q) {
            if (restringe)
                q.paramByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).setValue(minimo);
        });
        if (!escolhido.isNull())
            EscolheFormaPagamento(escolhido, true);
    };
    // Passes false because leaving this column already triggers AtualizaCaixaParcela through
    // onFocusedColumnChanged; the picker passes true and refreshes at once. A blank code is not
    // looked up here.
    codigo->onValidate = [this](DBGridColumn &, QVariant &valor) {
        if (!valor.toString().trimmed().isEmpty())
            EscolheFormaPagamento(valor, false);
    };
    g->addColumn(QStringLiteral("Descrição"), QStringLiteral("Forma de Pagamento"))->readOnly = true;
    DBGridColumn *especie = g->addColumn(QStringLiteral("ESPECIE_TITULO"), QStringLiteral("Espécie"));
    especie->editor = ColumnEditor::Button;
    especie->onButtonClick = [this](DBGridColumn &) {
        if (!F_PesquisaGlobal5)
            return;
        const QVariant escolhido = F_PesquisaGlobal5->Open(kLigaFormasPagamento2, 2, 2, 3, pgWordSearch, {});
        if (!escolhido.isNull())
            EscolheEspecieTitulo(escolhido);
    };
    // The value is taken by reference, so the grid receives the capitals too: "dm" becomes "DM"
    // before the lookup. A blank passes here and is refused when the row is saved.
    especie->onValidate = [this](DBGridColumn &, QVariant &valor) {
        valor = valor.toString().toUpper();
        if (!valor.toString().trimmed().isEmpty())
            EscolheEspecieTitulo(valor);
    };
    DBGridColumn *data = g->addColumn(QStringLiteral("Data"), QStringLiteral("Vencimento Previsto"));
    data->editor = ColumnEditor::Date;
    // Starts locked; EscolheFormaPagamento unlocks it when the purchase limit is off.
    data->readOnly = true;
    DBGridColumn *percentual = g->addColumn(QStringLiteral("Percentual"), QStringLiteral("Percentual"));
    percentual->editor = ColumnEditor::Numeric;
    percentual->decimals = 2;
    // Turns a decimal comma into a point before parsing, so "12,5" is read as 12.5. This only
    // shows a message and leaves the value in place; the refusal comes in
    // Q_FormaPagamentoBeforePost.
    percentual->onValidate = [](DBGridColumn &, QVariant &valor) {
        Currency c;
        if (Currency::parse(valor.toString().replace(QLatin1Char(','), QLatin1Char('.')), c) && c > Currency(100))
            ui::showMessage(QStringLiteral("> 100"));
    };
    g->addColumn(QStringLiteral("VALOR_PARCELA"), QStringLiteral("Valor da Parcela"))->readOnly = true;
    g->addColumn(QStringLiteral("CAIXA_DISPONIVEL"), QStringLiteral("Caixa Disponível"))->readOnly = true;
    g->addColumn(QStringLiteral("STATUS_CX"), QStringLiteral("Status Cx"))->readOnly = true;
    g->setDataSource(DS_FormaPagamento);
    g->allowInsert = false;
    g->allowDelete = false;
    g->cellNavigation = CellNavigation::ToNextRow;
    // Reacts to the column being left. There may be no previous column, and outside editing there
    // is nothing to check or recalculate.
    g->onFocusedColumnChanged = [this](DBGridColumn *anterior, DBGridColumn *) {
        if (!anterior || !EmEdicao(Q_FormaPagamento))
            return;
        if (anterior->fieldName == QLatin1String("Data")) {
            const Field &d = Q_FormaPagamento->fieldByName(QStringLiteral("Data"));
            // Compares dates without their times, so paying on the slaughter day itself is
            // accepted. The user is sent back to the column, while the binding check is made when
            // the row is saved.
            if (!d.isNull() &&
                d.asDateTime().date() < Ordem().fieldByName(QStringLiteral("Data Abate")).asDateTime().date()) {
                ui::messageDlg(QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !"),
                               ui::MsgType::Warning, ui::mbOK);
                DBGrid_FormaPagamento->setSelectedIndex(DBGrid_FormaPagamento->visibleIndexOf(QStringLiteral("Data")));
            }
        } else if (anterior->fieldName == QLatin1String("Percentual") ||
                   anterior->fieldName == QStringLiteral("Código")) {
            // The instalment depends on the percentage and the cash on the due date, which a new
            // term code may have moved.
            AtualizaCaixaParcela();
        }
    };
    // Ignores which column is drawn, so the whole row turns red when its instalment exceeds the
    // day's cash. The status is read for the row being drawn, not for the current record. With the
    // limit off the grid's own style stays.
    g->onDrawCell = [this](int row, const DBGridColumn &, CellStyle &style) {
        if (ParametroInt("ATIVA_ALCADA_COMPRA") != 1)
            return;
        style.bold = false;
        style.foreground =
            Q_FormaPagamento->valueAt(row, Q_FormaPagamento->fieldByName(QStringLiteral("STATUS_CX"))).toString() ==
                    QLatin1String("Excedido")
                ? Qt::red
                : Qt::black;
    };

    btnIncluiFormaPagamento->setToolTip(QStringLiteral("Inclui Forma de Pagamento"));
    btnExcluiFormaPagamento->setToolTip(QStringLiteral("Exclui Forma de Pagamento"));
    btnIncluiFormaPagamento->onClick = [this](QObject *s) { btnIncluiFormaPagamentoClick(s); };
    btnExcluiFormaPagamento->onClick = [this](QObject *s) { btnExcluiFormaPagamentoClick(s); };
    menu->attachTo(DBGrid_FormaPagamento);
    using namespace platform::ui::layout;
    // Added hidden; pageControlItensChange shows the button when the purchase limit is on.
    Column{Row{noMargins(),
               make(btnDisponibilidadeCaixa, "btnDisponibilidadeCaixa",
                    text(QStringLiteral("Disponibilidade de Caixa")), textOnly(), hidden()),
               stretch()}}
        .appendTo(TabFormaPagamento);
    btnDisponibilidadeCaixa->setToolTip(QStringLiteral("Disponibilidade de Caixa"));
    btnDisponibilidadeCaixa->onClick = [this](QObject *s) { btnDisponibilidadeCaixaClick(s); };
}

// Waits for the page through whenBuilt, so it may be called before the grid has its columns. A
// missing column is skipped, and the grid is told of the change once, after the loop.
void TF_OrdemCompraDetalhe::ColunasCaixa(bool alcada)
{
    PaginaFormaPagamento.whenBuilt([this, alcada] {
        for (const char *c : kColunasCaixa)
            if (DBGridColumn *col = DBGrid_FormaPagamento->columnByField(QString::fromLatin1(c)))
                col->visible = alcada;
        DBGrid_FormaPagamento->columnsChanged();
    });
}

// An empty option leaves that part as it is, so (false, nullopt) disables the buttons and does not
// touch the grid. Mind the opposite senses: true enables the buttons but locks the grid.
void TF_OrdemCompraDetalhe::TravaFormasPagamento(std::optional<bool> botoes, std::optional<bool> grade)
{
    PaginaFormaPagamento.whenBuilt([this, botoes, grade] {
        if (botoes) {
            btnIncluiFormaPagamento->setEnabled(*botoes);
            btnExcluiFormaPagamento->setEnabled(*botoes);
        }
        if (grade)
            DBGrid_FormaPagamento->setReadOnly(*grade);
    });
}

// Reloads the rows for the current order. The company is needed as well, for the subquery that
// finds each due date's cash, and the cash columns are set again at each opening.
void TF_OrdemCompraDetalhe::AbreFormasPagamento()
{
    Q_FormaPagamento->close();
    Q_FormaPagamento->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
    Q_FormaPagamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_FormaPagamento->open();
    ColunasCaixa(ParametroInt("ATIVA_ALCADA_COMPRA") == 1);
}

// ---- add, delete ----------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::btnIncluiFormaPagamentoClick(QObject *)
{
    DBGrid_FormaPagamento->setReadOnly(false);
    // Without the list form the situation cannot be asked, and the answer is then treated as a
    // refusal.
    if (!Lista() || !Lista()->VerificaSituacao(false))
        return;
    // The payment row carries the order's number, so an order still being inserted goes through
    // Grava before a row is attached to it.
    if (MainTable && Ordem().state() == platform::db::DatasetState::Insert) {
        Grava();
        Altera();
    }
    // A row inserted into an empty query starts from a fresh opening.
    if (Q_FormaPagamento->isEmpty())
        AbreFormasPagamento();
    // Appending fires afterInsert, which sets the keys. The focus then goes to the term code,
    // because the description, days and due date all follow from it.
    Q_FormaPagamento->append();
    DBGrid_FormaPagamento->setFocus();
    DBGrid_FormaPagamento->setSelectedIndex(DBGrid_FormaPagamento->visibleIndexOf(QStringLiteral("Código")));
}

// Deletes the current row at once, without a question, after the same test of the order's
// situation as for adding.
void TF_OrdemCompraDetalhe::btnExcluiFormaPagamentoClick(QObject *)
{
    if (!Lista() || !Lista()->VerificaSituacao(false))
        return;
    if (!Q_FormaPagamento->active() || Q_FormaPagamento->isEmpty())
        return;
    // The deletion is first cached, then applied inside the transaction. commitUpdates comes after
    // the commit, so the cache forgets the change only once the database has accepted it; a
    // failure on the way skips that step.
    platform::db::Transaction t(Q_FormaPagamento->database());
    Q_FormaPagamento->deleteRecord();
    Q_FormaPagamento->applyUpdates();
    t.commit();
    Q_FormaPagamento->commitUpdates();
}

void TF_OrdemCompraDetalhe::btnDisponibilidadeCaixaClick(QObject *)
{
    // The purchase cash from the due date of the payment row in focus, for the order's company.
    F_DisponibilidadeCaixaDetalhe = ui::create<TF_DisponibilidadeCaixaDetalhe>(this);
    // Frees the dialog and clears the global pointer on every way out, including an exception from
    // the search or the dialog.
    auto libera = qScopeGuard([] {
        delete F_DisponibilidadeCaixaDetalhe;
        F_DisponibilidadeCaixaDetalhe = nullptr;
    });
    F_DisponibilidadeCaixaDetalhe->vCodigoEmpresa = Ordem().fieldByName(QStringLiteral("Empresa")).asId();
    // With no payment row there is no due date to take, and the dialog keeps the start date it
    // came with.
    if (Q_FormaPagamento->active() && !Q_FormaPagamento->isEmpty())
        F_DisponibilidadeCaixaDetalhe->cxDatalInicioVigencia->setDate(
            Q_FormaPagamento->fieldByName(QStringLiteral("Data")).asDateTime().date());
    // Runs the search before showing the dialog, so it opens with its results in place.
    F_DisponibilidadeCaixaDetalhe->B_LocalizaClick(F_DisponibilidadeCaixaDetalhe->B_Localiza);
    F_DisponibilidadeCaixaDetalhe->showModal();
}

// ---- term and title kind ----------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::EscolheFormaPagamento(const QVariant &codigo, bool atualizaCaixa)
{
    // Looks up the term, copies it into the row and works out the due date. Everything that can
    // refuse the code comes before the row is put into editing, so a wrong code changes nothing in
    // it.
    Query termo(this, Conexao());
    termo.setSql(kTermo);
    bool numero = false;
    // Text that is not a whole number, such as "30D", is refused here with the same message as an
    // unknown code, before it reaches the query. An empty text fails the conversion too.
    codigo.toString().trimmed().toLongLong(&numero);
    if (!numero)
        Recusa(QStringLiteral("Forma de Pagamento não cadastrada!"));
    termo.paramByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(codigo.toString().trimmed());
    termo.open();
    // A typed code that names no term is refused instead of leaving the row without a term.
    if (termo.isEmpty())
        Recusa(QStringLiteral("Forma de Pagamento não cadastrada!"));
    Query &f = *Q_FormaPagamento;
    // 1.
    const QVariant diasAnteriores = f.fieldByName(QStringLiteral("DIAS")).value();
    // The old number of days was read just above because the field is overwritten below; step 4
    // needs it for its comparison.
    if (!EmEdicao(&f))
        f.edit();
    // 2.
    const QString tipo = termo.fieldByName(QStringLiteral("TIPO")).asString();
    const int dias = termo.fieldByName(QStringLiteral("DIAS")).asInteger();
    f.fieldByName(QStringLiteral("Código"))
        .setValue(termo.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value());
    f.fieldByName(QStringLiteral("Descrição")).setValue(termo.fieldByName(QStringLiteral("DESCRICAO")).value());
    f.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).setValue(tipo);
    // Copies the raw value, whereas dias holds the integer used for calculating the date.
    f.fieldByName(QStringLiteral("DIAS")).setValue(termo.fieldByName(QStringLiteral("DIAS")).value());
    // Uses the same two texts as the CASE in the grid's query. Q_FormaPagamentoBeforePost turns
    // them back into VI and PR, so all three places must agree.
    f.fieldByName(QStringLiteral("DESCRICAO_FORMA_PAGAMENTO"))
        .setValue(tipo == QLatin1String("VI")   ? QStringLiteral("A Vista")
                  : tipo == QLatin1String("PR") ? QStringLiteral("A Prazo")
                                                : QString());
    // 3.
    const bool alcada = ParametroInt("ATIVA_ALCADA_COMPRA") == 1;
    // With the purchase limit on, the date is worked out from the term and cannot be typed; with
    // it off, the user may change it.
    if (DBGridColumn *c = DBGrid_FormaPagamento->columnByField(QStringLiteral("Data"))) {
        c->readOnly = alcada;
        DBGrid_FormaPagamento->columnsChanged();
    }
    // 4.
    const bool mantem =
        !f.fieldByName(QStringLiteral("Data")).isNull() && !diasAnteriores.isNull() && diasAnteriores.toInt() == dias;
    // Keeps a date already in the row when the new term has as many days as the old one. If a
    // 30-day row was moved by hand, choosing another 30-day term does not undo that. Nothing the
    // cash or the instalment depends on has changed, so the refresh is skipped too.
    if (mantem)
        return;
    const QDateTime abate = Ordem().fieldByName(QStringLiteral("Data Abate")).asDateTime();
    // The term counts calendar days from the slaughter date: 10 March plus 30 days is 9 April, at
    // midnight.
    QDateTime vencimento = platform::makeDateTime(abate.date().addDays(dias), QTime(0, 0));
    if (alcada) {
        Query util(this, Conexao());
        util.setSql(kUtil);
        util.paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
        util.paramByName(QStringLiteral("DATA")).setValue(vencimento);
        util.open();
        // The server's answer replaces the calculated date, so the due date follows the company's
        // own working days.
        vencimento = util.fieldByName(QStringLiteral("DIA")).asDateTime();
    }
    f.fieldByName(QStringLiteral("Data")).setValue(vencimento);
    // 5.
    if (atualizaCaixa)
        AtualizaCaixaParcela();
}

// Resolves a title kind code, picked or typed, into the sequence number that is stored and the
// code that is shown.
void TF_OrdemCompraDetalhe::EscolheEspecieTitulo(const QVariant &codigo)
{
    Query q(this, Conexao());
    q.setSql(kEscolheEspecieTitulo);
    q.paramByName(QStringLiteral("CODIGO_ESPECIE")).setValue(codigo.toString().trimmed());
    q.open();
    Query &f = *Q_FormaPagamento;
    if (!EmEdicao(&f))
        f.edit();
    if (!q.isEmpty()) {
        f.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
            .setValue(q.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value());
        f.fieldByName(QStringLiteral("ESPECIE_TITULO"))
            .setValue(q.fieldByName(QStringLiteral("CODIGO_ESPECIE")).value());
    } else {
        // An unknown code wipes both fields before the refusal below. Otherwise the row would keep
        // the previous kind's number next to a code the user had just replaced.
        f.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(0);
        f.fieldByName(QStringLiteral("ESPECIE_TITULO")).clear();
    }
    if (f.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).asInteger() == 0)
        Recusa(QStringLiteral("Atenção, Espécie é um campo necessário"));
}

// ---- saving a row -----------------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::Q_FormaPagamentoBeforePost(platform::db::Dataset &)
{
    // With this flag set the row passes unchecked, and the copy into the stored names at the end
    // is skipped too. Code that sets the flag must therefore not rely on changes to the shown
    // columns being written.
    if (v_atualizando_situacao)
        return;
    Query &f = *Q_FormaPagamento;
    Query &ordem = Ordem();
    // Reads the name as UTF-8 because the shown columns have accents; as Latin-1, "Código" would
    // not match its field.
    auto campo = [&f](const char *nome) -> Field & { return f.fieldByName(QString::fromUtf8(nome)); };
    // 1.
    if (LoteComAcertoEncerrado()) {
        ui::messageDlg(QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"), ui::MsgType::Warning,
                       ui::mbOK);
        // Here the edit is cancelled, as nothing about the row can be corrected on a closed order.
        // The other refusals abort without cancelling, so the user can mend the row and save
        // again.
        f.cancel();
        platform::abortSilently();
    }
    // 2. Percentages are summed as the database's numbers, exactly.
    if (!campo("Código").isNull()) {
        // A row with a term needs a share above 0 and at most 100. This is tested before the sum,
        // so an impossible share never costs a query.
        const Currency cem(100);
        const Currency percentual = campo("Percentual").isNull() ? Currency() : campo("Percentual").asCurrency();
        if (campo("Percentual").isNull() || percentual <= Currency())
            Recusa(QStringLiteral("Atenção, Percentual é um campo necessário"));
        if (percentual > cem)
            Recusa(QStringLiteral("Soma do Percentual não deve ultrapassar 100%"));
        Query soma(this, Conexao());
        soma.setSql(kSoma);
        soma.paramByName(QStringLiteral("ID_FORMA_PAGAMENTO_ORDEM_COMPRA"))
            .setValue(campo("ID_FORMA_PAGAMENTO_ORDEM_COMPRA").value());
        soma.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
        soma.open();
        Currency total = soma.fieldByName(QStringLiteral("TOTAL")).asCurrency();
        // An existing row's old share is already in the total and must come out first. With 60 and
        // 40 stored, changing 40 to 30 gives 100 - 40 + 30 = 90. A row being inserted is not
        // stored yet, so nothing is taken off.
        if (f.state() != platform::db::DatasetState::Insert)
            total -= soma.fieldByName(QStringLiteral("PROPRIA")).asCurrency();
        // Exactly 100 is accepted: with 70 stored, a new 30 passes and 30.01 is refused. The total
        // may stay below 100, since an order's terms are entered one row at a time.
        if (total + percentual > cem)
            Recusa(QStringLiteral("Soma do Percentual não deve ultrapassar 100%"));
    } else if (!campo("Percentual").isNull()) {
        // A share needs its term: the row could not be stored without one.
        Recusa(QStringLiteral("Atenção, Forma de Pagamento é um campo necessário"));
    }
    // 3.
    const QString descricao = campo("DESCRICAO_FORMA_PAGAMENTO").asString();
    // The description decides the stored code. Any other text leaves FORMA_PAGAMENTO as
    // EscolheFormaPagamento set it. This must precede step 6, which reads that field.
    if (descricao == QLatin1String("A Vista"))
        campo("FORMA_PAGAMENTO").setValue(QStringLiteral("VI"));
    else if (descricao == QLatin1String("A Prazo"))
        campo("FORMA_PAGAMENTO").setValue(QStringLiteral("PR"));
    // 4.
    if (!campo("Data").isNull() &&
        ordem.fieldByName(QStringLiteral("Data Abate")).asDateTime().date() > campo("Data").asDateTime().date())
        Recusa(QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !"));
    // 5.
    if (campo("ESPECIE_TITULO").asString().trimmed().isEmpty())
        Recusa(QStringLiteral("Informe a espécie corretamente !"));
    // 6.
    QVariant empenho;
    // Chooses the account whose minimum term applies. A transfer purchase takes it from the
    // company's parameters; otherwise VI takes the cash setting and every other value, blank
    // included, the term setting.
    if (ordem.fieldByName(QStringLiteral("COMPRA_TRANSFERENCIA")).asInteger() == 1)
        empenho = BuscaValor(QStringLiteral("ZORVA_PEC.PARAMETROS"), QStringLiteral("EMPENHO_TRANSFERENCIA"),
                             QStringLiteral("CODIGO_EMPRESA"), ordem.fieldByName(QStringLiteral("Empresa")).value());
    else
        empenho = LeConfiguracao(campo("FORMA_PAGAMENTO").asString() == QLatin1String("VI")
                                     ? QStringLiteral("EMPENHO_A_VISTA")
                                     : QStringLiteral("EMPENHO_A_PRAZO"));
    // These are the days of the term, not the days between slaughter and due date, so a date moved
    // by hand does not affect the two checks that follow.
    const int dias = campo("DIAS").asInteger();
    // Without an account the whole check is passed over, the company's default included.
    if (!empenho.isNull() && !empenho.toString().isEmpty()) {
        Query minimo(this, Conexao());
        minimo.setSql(kMinimo);
        minimo.paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(ordem.fieldByName(QStringLiteral("Empresa")).value());
        minimo.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho);
        minimo.open();
        const Field &conta = minimo.fieldByName(QStringLiteral("DIAS_CONTA"));
        const Field &padrao = minimo.fieldByName(QStringLiteral("DIAS_PADRAO"));
        QString texto;
        // The account's own minimum replaces the default even when it is lower: with 5 for the
        // account, 20 by default and a 10-day term, the row passes. A term equal to the minimum
        // passes too; 28 days against 30 is refused.
        if (!conta.isNull() && conta.asInteger() > dias)
            texto = QStringLiteral("A forma de pagamento nao será gravada!\rPara a conta contabil %1 a data informada "
                                   "deverá ser maior que %2 dias! Por favor, verifique a configuração nos Parametros "
                                   "Financeiros, Guia Vencimentos!")
                        .arg(empenho.toString())
                        .arg(conta.asInteger());
        else if (conta.isNull() && !padrao.isNull() && padrao.asInteger() > dias)
            texto = QStringLiteral("A forma de pagamento nao será gravada!\rA data informada deverá ser maior que %1 "
                                   "dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia "
                                   "Vencimentos! ")
                        .arg(padrao.asInteger());
        if (!texto.isEmpty()) {
            ui::messageBox(texto, windowTitle(), ui::MB_OK | ui::MB_ICONERROR);
            platform::abortSilently();
        }
    }
    // 7.
    const int negociado = ordem.fieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).asInteger();
    // Repeats the picker's condition on the row as it is saved, which also catches a term chosen
    // before the negotiated days were raised. With 30 negotiated, a 28-day term is refused and a
    // 30-day one accepted.
    if (ParametroCompraInt("VALIDAR_COTA_OC") == 2 && ParametroCompraInt("INFORMAR_PRECO_TABELA_OC") == 1 &&
        negociado > 0 && negociado > dias)
        Recusa(QStringLiteral("Atenção! Forma de Pagamento não permitida. Esta forma de pagamento possui %1 dias de "
                              "prazo e o Prazo Mínimo negociado é de %2 dias")
                   .arg(dias)
                   .arg(negociado));
    // 8.
    AtualizaCaixaParcela();
    // Comes last, after the checks and the recalculation, so the stored names get the final
    // values. The write statements bind these names; a shown column left out of the table would be
    // edited but never saved.
    for (const auto &par : kCamposGravados)
        f.fieldByName(QString::fromLatin1(par[1])).setValue(f.fieldByName(QString::fromUtf8(par[0])).value());
}

// Sends the posted row to the database and reloads the list, which sorts it by due date and fills
// the joined columns again.
void TF_OrdemCompraDetalhe::Q_FormaPagamentoAfterPost(platform::db::Dataset &)
{
    Query &f = *Q_FormaPagamento;
    // A row with neither term nor share holds nothing worth storing, so its cached change is
    // dropped. One with only a share was already refused before posting.
    if (f.fieldByName(QStringLiteral("Código")).isNull() && f.fieldByName(QStringLiteral("Percentual")).isNull()) {
        f.cancelUpdates();
    } else {
        platform::db::Transaction t(f.database());
        f.applyUpdates();
        t.commit();
        // Clears the cache only after the commit, so a failed write is not taken for a stored one.
        f.commitUpdates();
    }
    AbreFormasPagamento();
}

// ---- instalments and cash ---------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AtualizaCaixaParcela()
{
    Query &f = *Q_FormaPagamento;
    // Writes only into a row already being edited and never starts an edit itself, so moving
    // around the grid changes nothing.
    if (!EmEdicao(&f))
        return;
    Query caixa(this, Conexao());
    caixa.setSql(kCaixa);
    caixa.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
    // A null due date matches no day, and the cash then counts as 0, as it does for a day without
    // an entry.
    caixa.paramByName(QStringLiteral("DATA")).setValue(f.fieldByName(QStringLiteral("Data")).value());
    caixa.open();
    const Currency disponivel =
        caixa.isEmpty() ? Currency() : caixa.fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).asCurrency();
    const Field &percentual = f.fieldByName(QStringLiteral("Percentual"));
    // Multiplies before dividing: 30 * 12500.00 / 100 = 3750.00. A missing percentage counts as 0
    // and gives an instalment of 0.
    const Currency parcela = ((percentual.isNull() ? Currency() : percentual.asCurrency()) *
                              Ordem().fieldByName(QStringLiteral("Valor Total")).asCurrency()) /
                             Currency(100);
    f.fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).setAsCurrency(disponivel);
    f.fieldByName(QStringLiteral("VALOR_PARCELA")).setAsCurrency(parcela);
    // An instalment equal to the cash is still OK, the same boundary as the <= in the grid's
    // query. The row is compared by itself; other instalments due that day are not added up.
    f.fieldByName(QStringLiteral("STATUS_CX"))
        .setValue(disponivel >= parcela ? QStringLiteral("OK") : QStringLiteral("Excedido"));
}

// Rewrites the instalments of all loaded rows from the order's current total, bypassing the row
// events and their checks. It goes by the open list, so with a closed or empty query nothing is
// written.
void TF_OrdemCompraDetalhe::GravaValoresParcelas()
{
    if (!Q_FormaPagamento->active() || Q_FormaPagamento->isEmpty())
        return;
    Query grava(this, Conexao());
    grava.setSql(kGrava);
    Query &f = *Q_FormaPagamento;
    {
        Q_FormaPagamento->disableControls();
        // Switches the grid back on even if an update throws; otherwise it would stay frozen after
        // an error.
        auto libera = qScopeGuard([this] { Q_FormaPagamento->enableControls(); });
        // One transaction covers all rows, so the instalments are committed together and not
        // partly on the old total and partly on the new.
        platform::db::Transaction t(grava.database());
        for (platform::db::RecordWalk w(f); w.next();) {
            grava.paramByName(QStringLiteral("VALOR_TOTAL"))
                .setAsCurrency(Ordem().fieldByName(QStringLiteral("Valor Total")).asCurrency());
            // Stores the cash as the query last read it from the daily table. status_cx compares
            // stored amounts, so this brings it into line with the figure shown.
            grava.paramByName(QStringLiteral("CAIXA_DISPONIVEL"))
                .setValue(f.fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).value());
            grava.paramByName(QStringLiteral("ID_FORMA_PAGAMENTO_ORDEM_COMPRA"))
                .setValue(f.fieldByName(QStringLiteral("ID_FORMA_PAGAMENTO_ORDEM_COMPRA")).value());
            grava.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
                .setValue(f.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
            grava.execSQL();
        }
        t.commit();
    }
    // Reopens after the block has ended, with the controls switched on again, so the grid shows
    // the new amounts and status.
    AbreFormasPagamento();
}

// ---- sub-tabs of the items area --------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::pageControlItensChange(int index)
{
    // Tab changes made while this flag is set are ignored, so they neither read parameters nor
    // open the price list.
    if (m_mostrando)
        return;
    // The parameter is read at each change of tab, and the cash columns and button follow it
    // without the form being reopened.
    const bool alcada = ParametroInt("ATIVA_ALCADA_COMPRA") == 1;
    ColunasCaixa(alcada);
    PaginaFormaPagamento.whenBuilt([this, alcada] { btnDisponibilidadeCaixa->setVisible(alcada); });
    AplicaAlcadaCompra();
    if (PageControl3->widget(index) == TabPrecosNegociados) {
        AbrePrecoOriginacao();
        // The negotiated term in days is asked for only by price tables that price by term.
        const QVariant tabela = Ordem().fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).value();
        // The null test comes first, so an order without a price table hides the panel without a
        // lookup. With a table, only the value 1 shows it.
        Panel_PrazoNegociado->setVisible(!tabela.isNull() && BuscaValor(QStringLiteral("ZORVA_PEC.PRECO_ORIGINACAO"),
                                                                        QStringLiteral("UTILIZA_PRECO_DIAS_PRAZO"),
                                                                        QStringLiteral("ID_PRECO_ORIGINACAO"), tabela)
                                                                     .toInt() == 1);
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSqlFormaPagamento", kSqlFormaPagamento}, {"kInsereUDTFormaPagamento", kInsereUDTFormaPagamento},
               {"kAlteraUDTFormaPagamento", kAlteraUDTFormaPagamento},
               {"kExcluiUDTFormaPagamento", kExcluiUDTFormaPagamento}, {"kLigaFormasPagamento", kLigaFormasPagamento},
               {"kLigaFormasPagamento2", kLigaFormasPagamento2}, {"kTermo", kTermo}, {"kUtil", kUtil},
               {"kEscolheEspecieTitulo", kEscolheEspecieTitulo}, {"kSoma", kSoma}, {"kMinimo", kMinimo},
               {"kCaixa", kCaixa}, {"kGrava", kGrava});
