// The payment forms of an order typed into their grid (the percentages against 100, due dates from
// the slaughter date and the working day with the cash limit, the commitment and negotiated
// minimum terms, the title kind) and the order's discount table (the include dialog's criteria and
// confirmation, the alter dialog's percentage and stamp).
#include "C_PesquisaGlobal5.h"
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "U_TabelaDescontoDetalhe.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace purchase_test;
using platform::db::Query;

namespace {

// Fixture with no state of its own: the library is attached once for the suite, and each test
// builds its data in a local Pagamento or Descontos, so the data is removed when the test's scope
// ends.
class OrderPaymentDiscount : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// An order slaughtered next Friday, terms of 0, 21, 28, 30 and 35 days and a title kind "TST".
struct Pagamento {
    // Declared before c and so destroyed after it: C++ destroys members in reverse order, which
    // makes this cleanup run once the Calendario is already gone. Keep it as the first member, or
    // the company rows would be deleted while c still stands.
    std::unique_ptr<QScopeGuard<std::function<void()>>> limpa;
    Calendario c;
    qint64 id = 0;
    int empresa = 0;
    QDate sexta;

    Pagamento()
    {
        empresa = c.empresa.codigo();
        const QDate hoje = QDate::currentDate();
        // Qt counts Monday as 1 and Friday as 5, so the result lies 7 to 13 days ahead. On a
        // Friday it is (5 - 5 + 7) % 7 + 7 = 7 days, on a Saturday (5 - 6 + 7) % 7 + 7 = 13. The
        // fixed weekday is what lets the tests know that 30 days later is a Sunday.
        sexta = hoje.addDays((5 - hoje.dayOfWeek() + 7) % 7 + 7);
        // Set before the first insert, so it also runs when a later step of this constructor
        // throws and ~Pagamento is not called. The company code is captured by value, so the guard
        // does not read a member at destruction time. The config_zorva update has no company
        // filter: it resets both commitment accounts for the whole table.
        limpa = std::make_unique<QScopeGuard<std::function<void()>>>(std::function<void()>([e = empresa] {
            sql(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1;"
                               "delete from zorva_pec.tabela_desconto where codigo_empresa = %1;"
                               "delete from zorva_pec.classificacao_pesagem where codigo_empresa = %1;"
                               "update zorva.config_zorva set empenho_a_vista = null, empenho_a_prazo = null")
                    .arg(e));
        }));
        sql(QStringLiteral(
            "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) "
            "select 9900 + d, 'Prazo ' || d, d, case when d = 0 then 'VI' else 'PR' end "
            "  from unnest(array[0, 21, 28, 30, 35]) d on conflict do nothing;"
            "insert into zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) "
            "values (9901, 'TST', 'Título de teste') on conflict do nothing"));
        // The order takes its slaughter day as a distance from today, here 7 to 13, and the
        // difference of the two Julian days gives it.
        id = c.ordem(QStringLiteral("PE"), sexta.toJulianDay() - hoje.toJulianDay());
        // Starts the order with no payment rows, so the texts returned by formas() hold just what
        // a test puts there.
        sql(QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %1")
                .arg(id));
    }
    // The body runs before the members are destroyed: payment rows go first because they refer to
    // the order, then the orders, then c, and last the company rows through limpa.
    ~Pagamento()
    {
        sql(QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %1")
                .arg(id));
        c.ordens.clear();
    }
    // Stores a payment row directly, without the window's checks. The term code is 9900 plus the
    // days and the due date is the slaughter Friday plus the same days: linha(990002, 21, "40")
    // gives term 9921, 40 %, due three weeks after the slaughter. The key is chosen by the caller
    // so that the test can locate the row later.
    void linha(qint64 chave, int dias, const char *porcentagem)
    {
        sql(QStringLiteral("insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                           "  id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, data, "
                           "  sequencial_especie_titulo, forma_pagamento) "
                           "values (%1, %2, 9900 + %3, %4, date '%5' + %3, 9901, 'PR')")
                .arg(chave)
                .arg(id)
                .arg(dias)
                .arg(QString::fromLatin1(porcentagem), sexta.toString(Qt::ISODate)));
    }
    // Reads the stored rows, not the grid, as "days:percentage:date" joined by spaces and ordered
    // by date and then percentage. Days come from the term code minus 9900, so they can differ
    // from the real distance to the date. An order with no rows gives an empty string instead of
    // null.
    QString formas() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(codigo_forma_pagamento - 9900 || ':' || "
                                     "porcentagem::numeric(5,2) || ':' || to_char(data, 'YYYY-MM-DD'), ' ' order by "
                                     "data, porcentagem), '') from zorva_pec.forma_pagamento_ordem_compra "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id));
    }
};

// Opens the order's detail through the list and brings the payment page to the front before the
// step runs, since celula() needs the grid to take focus and keys.
void naOrdem(Calendario &c, qint64 id, const std::function<void(TF_OrdemCompraDetalhe &, ui::ScriptedUi &)> &passo)
{
    naOrdemDaLista<TF_OrdemCompraDetalhe>(c, id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        w.PageControl3->setCurrentWidget(w.TabFormaPagamento);
        passo(w, u);
    });
}

// Types a text into a cell of the payment-form grid's current row and presses Enter.
void celula(TF_OrdemCompraDetalhe &w, const char *campo, const QString &texto)
{
    // The ASSERT checks below leave just this helper, not the test that called it: after a failed
    // one the calling test goes on with the cell untouched.
    DBGrid *g = w.DBGrid_FormaPagamento;
    g->setFocus();
    // Columns are found by field name and turned into their visible position, so hidden columns do
    // not shift the target.
    g->setSelectedIndex(g->visibleIndexOf(QString::fromUtf8(campo)));
    // F2 opens the cell's editor; it has to come after the column is selected, because the editor
    // belongs to the current cell.
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *aberto = g->cellEditor();
    ASSERT_TRUE(aberto) << campo;
    auto *editor = qobject_cast<QLineEdit *>(aberto);
    if (!editor) // a button editor: its line edit
        editor = aberto->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << campo;
    // Selecting everything makes the typed text replace the old value instead of being added to
    // it.
    editor->selectAll();
    // With an input mask the digits must fill the mask from its first position. Moving the cursor
    // to 0 also drops the selection made just above.
    if (!editor->inputMask().isEmpty())
        editor->setCursorPosition(0);
    QTest::keyClicks(editor, texto);
    // Enter commits the text to the field and sets off the cell's own checks, so a refusal message
    // may already be waiting when this returns.
    QTest::keyClick(editor, Qt::Key_Return);
}

// Saves the row being typed; the last message shown by the save (empty when none).
QString grava(TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u)
{
    // The count before the save tells a message shown by post() from older ones, such as those
    // left by celula().
    const qsizetype antes = u.messages.size();
    try {
        // A refused row shows its message and then raises Abort, which is swallowed here; other
        // exceptions pass on to the test. An empty result therefore means that no message
        // appeared, not that a row was stored: a dropped row gives the same result.
        w.Q_FormaPagamento->post();
    } catch (const platform::Abort &) {
    }
    return u.messages.size() > antes ? u.messages.last().text : QString();
}

// Eight digits without separators, the form in which celula() types a date.
QString ddmmyyyy(QDate d)
{
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// The stored rows start at 60 + 40 = 100, so a new row of even 1 % would make 101. The later cases
// run after the second row was lowered to 39, which leaves exactly 1 % free and keeps the sum rule
// from hiding the rule under test.
TEST_F(OrderPaymentDiscount, PercentagesOfTheRowsNeverPassOneHundred)
{
    Pagamento p;
    p.linha(990001, 0, "60");
    p.linha(990002, 21, "40");
    naOrdem(p.c, p.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        const QString soma = QStringLiteral("Soma do Percentual não deve ultrapassar 100%");
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "Código", QStringLiteral("9930"));
        celula(w, "ESPECIE_TITULO", QStringLiteral("tst"));
        // Typed as "tst" and found as "TST": the lookup of the title kind ignores case and the
        // field takes the registered spelling.
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("ESPECIE_TITULO")).asString(), QStringLiteral("TST"));
        celula(w, "Percentual", QStringLiteral("1"));
        EXPECT_EQ(grava(w, u), soma);
        // Zero adds nothing to the sum but counts as not filled in, so the refusal changes to the
        // required-field message.
        celula(w, "Percentual", QStringLiteral("0"));
        EXPECT_EQ(grava(w, u), QStringLiteral("Atenção, Percentual é um campo necessário"));
        // Drops the refused row, which would otherwise still be open for editing when the next row
        // is looked for.
        w.Q_FormaPagamento->cancel();
        // the 40 % row: 41 is refused, 40 passes
        ASSERT_TRUE(w.Q_FormaPagamento->locate(QStringLiteral("ID_FORMA_PAGAMENTO_ORDEM_COMPRA"), 990002));
        celula(w, "Percentual", QStringLiteral("41"));
        // 60 + 41 = 101 is refused. The row's stored 40 must be left out of the sum, or the next
        // value would fail too: 60 + 40 + 39 = 139.
        EXPECT_EQ(grava(w, u), soma);
        celula(w, "Percentual", QStringLiteral("39"));
        // 60 + 39 = 99 fits, and the row is stored at 39.
        EXPECT_EQ(grava(w, u), QString());
        // a row with only a title kind is dropped; one with a percentage but no term is refused
        // before it reaches the database; one without a title kind is refused
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        // No message here, and the final formas() shows no third row: the save discarded it
        // quietly.
        EXPECT_EQ(grava(w, u), QString());
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        celula(w, "Percentual", QStringLiteral("1"));
        // 99 + 1 = 100 passes the sum rule and the title kind is filled in, so the missing term is
        // the one thing left to refuse.
        EXPECT_EQ(grava(w, u), QStringLiteral("Atenção, Forma de Pagamento é um campo necessário"));
        EXPECT_NE(w.Q_FormaPagamento->state(), platform::db::DatasetState::Browse); // stays in edit
        w.Q_FormaPagamento->cancel();
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "Código", QStringLiteral("9921"));
        celula(w, "Percentual", QStringLiteral("1"));
        EXPECT_EQ(grava(w, u), QStringLiteral("Informe a espécie corretamente !"));
        // a title kind or a term that does not exist is refused in its cell
        celula(w, "ESPECIE_TITULO", QStringLiteral("ZZZ"));
        // Read with lastMessage() and not through grava(), because the refusal comes from
        // committing the cell, before any save.
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Atenção, Espécie é um campo necessário"));
        celula(w, "Código", QStringLiteral("987654"));
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Forma de Pagamento não cadastrada!"));
        w.Q_FormaPagamento->cancel();
    });
    // Neither the refused nor the dropped rows left a trace: the first row is untouched and the
    // second changed just in its percentage.
    EXPECT_EQ(p.formas(), QStringLiteral("0:60.00:%1 21:39.00:%2")
                              .arg(p.sexta.toString(Qt::ISODate), p.sexta.addDays(21).toString(Qt::ISODate)));
}

// Runs the same 30-day term twice, without and then with the cash limit, so the two windows differ
// in that one setting.
TEST_F(OrderPaymentDiscount, DueDateFollowsTheSlaughterDayAndTheWorkingDayWithTheCashLimit)
{
    Pagamento p;
    // Friday plus 30 days is a Sunday (30 = 4 x 7 + 2), so the plain due date and the working day
    // fall on different dates and the test can tell them apart.
    const QDate domingo = p.sexta.addDays(30), segunda = p.sexta.addDays(31);
    naOrdem(p.c, p.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "Código", QStringLiteral("9930"));
        // Without the cash limit the date is simply slaughter plus term, even on a Sunday.
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("Data")).asDateTime().date(), domingo);
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("Descrição")).asString(), QStringLiteral("Prazo 30"));
        EXPECT_FALSE(w.DBGrid_FormaPagamento->columnByField(QStringLiteral("Data"))->readOnly);
        // a date typed by hand stays when the same term is chosen again
        celula(w, "Data", ddmmyyyy(segunda.addDays(1)));
        celula(w, "Código", QStringLiteral("9930"));
        // Choosing the term already in the row does not compute the date again; otherwise it would
        // be back on the Sunday.
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("Data")).asDateTime().date(), segunda.addDays(1));
        // a date before the slaughter is refused leaving the cell and on save
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        celula(w, "Data", ddmmyyyy(p.sexta.addDays(-1)));
        // Moving to another column is what runs the check on leaving Data. The refusal also puts
        // the selection back on Data, as the check two lines down confirms.
        w.DBGrid_FormaPagamento->setSelectedIndex(
            w.DBGrid_FormaPagamento->visibleIndexOf(QStringLiteral("Percentual")));
        EXPECT_EQ(u.lastMessage(), QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !"));
        EXPECT_EQ(w.DBGrid_FormaPagamento->selectedColumn()->fieldName, QStringLiteral("Data"));
        // Set on the field because the grid is held on Data. Term, title kind and percentage are
        // now all valid, so the date alone can cause the refusal on save.
        w.Q_FormaPagamento->fieldByName(QStringLiteral("Percentual")).setValue(100);
        EXPECT_EQ(grava(w, u), QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !"));
        w.Q_FormaPagamento->cancel();
        // Checked here while the window is open and once more after it closes, since closing must
        // not store the cancelled row either.
        EXPECT_EQ(p.formas(), QString());
    });
    EXPECT_EQ(p.formas(), QString());
    // with the daily cash limit the due date is the working day the database gives
    sql(QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = 1 where codigo_empresa = %1")
            .arg(p.empresa));
    naOrdem(p.c, p.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        EXPECT_TRUE(w.DBGrid_FormaPagamento->columnByField(QStringLiteral("STATUS_CX"))->visible);
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "Código", QStringLiteral("9930"));
        // Same slaughter day and term as in the first window, but the Sunday has moved on to the
        // Monday.
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("Data")).asDateTime().date(), segunda);
        // The reverse of the first window: under the cash limit the date comes from the database
        // and cannot be typed over.
        EXPECT_TRUE(w.DBGrid_FormaPagamento->columnByField(QStringLiteral("Data"))->readOnly);
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        celula(w, "Percentual", QStringLiteral("100"));
        // leaving the term's cell reads the day's cash again
        sql(QStringLiteral("insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, "
                           "  data, caixa_disponivel) values (990201, %1, date '%2', 1234.5)")
                .arg(p.empresa)
                .arg(segunda.toString(Qt::ISODate)));
        // The cash row was inserted after the term had been typed, so the amount can reach the
        // grid just by reading the day again when the selection leaves Código.
        w.DBGrid_FormaPagamento->setSelectedIndex(w.DBGrid_FormaPagamento->visibleIndexOf(QStringLiteral("Código")));
        w.DBGrid_FormaPagamento->setSelectedIndex(
            w.DBGrid_FormaPagamento->visibleIndexOf(QStringLiteral("Percentual")));
        // Currency units are ten-thousandths: 1234.5 x 10000 = 12345000.
        EXPECT_EQ(w.Q_FormaPagamento->fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).asCurrency(),
                  platform::Currency::fromUnits(12345000));
        EXPECT_EQ(grava(w, u), QString());
    });
    sql(QStringLiteral("delete from zorva_pec.alcada_compra_diaria where id_alcada_compra_diaria = 990201"));
    // The term stays 30 although the date lies 31 days after the slaughter: the shift to the
    // working day changes the date alone.
    EXPECT_EQ(p.formas(), QStringLiteral("30:100.00:%1").arg(segunda.toString(Qt::ISODate)));
}

// Two independent minimums, one after the other on the same order: 35 days from the commitment
// account, then 28 days negotiated. The first row saved stays, so the second part starts with 50 %
// already used.
TEST_F(OrderPaymentDiscount, CommitmentAndNegotiatedMinimumTerms)
{
    Pagamento p;
    // The company's parameters row gets the key company x 10, and the commitment row under that
    // key sets 35 days for account 4401, the account just configured for terms.
    sql(QStringLiteral("update zorva.config_zorva set empenho_a_prazo = 4401;"
                       "insert into zorva_fin.parametros values (%1, %2, 10);"
                       "insert into zorva_fin.parametros_empenho values (%1, 4401, 35)")
            .arg(p.empresa * 10)
            .arg(p.empresa));
    naOrdem(p.c, p.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        w.btnIncluiFormaPagamento->performClick();
        celula(w, "Código", QStringLiteral("9930"));
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        celula(w, "Percentual", QStringLiteral("50"));
        // The 30-day term falls short of 35. Just a part of the message is compared, so any text
        // around it is left open.
        EXPECT_TRUE(grava(w, u).contains(QStringLiteral("Para a conta contabil 4401 a data informada deverá ser maior "
                                                        "que 35 dias!")));
        EXPECT_EQ(u.messages.last().caption, w.windowTitle());
        celula(w, "Código", QStringLiteral("9935"));
        // A term equal to the limit is accepted: 35 days against a minimum of 35. Changing the
        // code in the refused row is enough, as the row stayed in edit.
        EXPECT_EQ(grava(w, u), QString());
    });
    // negotiated prices with a minimum of 28 days: the lookup lists longer terms only, 21 is refused
    sql(QStringLiteral(
            "delete from zorva_fin.parametros where codigo_empresa = %1;"
            "update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = 2, "
            "  informar_preco_tabela_oc = 1 where codigo_empresa = %1;"
            "insert into zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, "
            "  vigencia_inicial, vigencia_final, utiliza_preco_dias_prazo) values (%1 * 10, %1, 'Por prazo', "
            "  current_date, current_date + 30, 1);"
            "update zorva_pec.ordem_compra_gado set dias_prazo_negociado = 28, id_preco_originacao = %1 * 10 "
            "where id_ordem_compra_gado = %2")
            .arg(p.empresa)
            .arg(p.id));
    // Clears the order's reference before deleting the price table, so the order does not point to
    // a missing row. Declared after p, the guard runs while p and its order still exist.
    auto semTabela = qScopeGuard([&] {
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_preco_originacao = null where "
                "id_ordem_compra_gado = %1; delete from zorva_pec.preco_originacao where id_preco_originacao = %2")
                .arg(p.id)
                .arg(p.empresa * 10));
    });
    naOrdem(p.c, p.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        QStringList dias;
        // Registered before the button is pressed, because the lookup is modal and the handler
        // runs while it is open. It walks the whole result and closes with Cancel, so no term is
        // chosen.
        u.onModal([&](QDialog &) {
            Query *q = F_PesquisaGlobal5->Query;
            for (q->first(); !q->eof(); q->next())
                dias << q->fieldByName(QStringLiteral("Dias")).asString();
            return ui::mrCancel;
        });
        w.btnIncluiFormaPagamento->performClick();
        // Calls the column's button handler directly with the column itself as argument, as a
        // press on the cell's button would.
        w.DBGrid_FormaPagamento->columnByField(QStringLiteral("Código"))
            ->onButtonClick(*w.DBGrid_FormaPagamento->columnByField(QStringLiteral("Código")));
        // Without this the loop below would pass on an empty lookup and prove nothing.
        EXPECT_FALSE(dias.isEmpty());
        for (const QString &d : dias)
            EXPECT_GE(d.toInt(), 28) << d.toStdString();
        celula(w, "Código", QStringLiteral("9921"));
        celula(w, "ESPECIE_TITULO", QStringLiteral("TST"));
        celula(w, "Percentual", QStringLiteral("50"));
        // 50 + 50 = 100 keeps the sum rule quiet, so the refusal comes from 21 being below 28.
        EXPECT_EQ(grava(w, u), QStringLiteral("Atenção! Forma de Pagamento não permitida. Esta forma de pagamento "
                                              "possui 21 dias de prazo e o Prazo Mínimo negociado é de 28 dias"));
        celula(w, "Código", QStringLiteral("9928"));
        // 28 equals the negotiated minimum and is accepted. It would have failed the 35-day
        // commitment limit, which is why those parameters were deleted before this part.
        EXPECT_EQ(grava(w, u), QString());
        // the negotiated-prices page shows the term in days for a table that prices by term
        w.PageControl3->setCurrentWidget(w.TabPrecosNegociados);
        // isVisibleTo asks whether the panel is hidden relative to the window, so the answer does
        // not depend on the window being on screen.
        EXPECT_TRUE(w.Panel_PrazoNegociado->isVisibleTo(&w));
        sql(QStringLiteral("update zorva_pec.preco_originacao set utiliza_preco_dias_prazo = 0 where "
                           "id_preco_originacao = %1")
                .arg(p.empresa * 10));
        // The panel is decided on entering the page, so the test has to leave and come back after
        // changing the flag in the database.
        w.PageControl3->setCurrentWidget(w.TabFormaPagamento);
        w.PageControl3->setCurrentWidget(w.TabPrecosNegociados);
        EXPECT_FALSE(w.Panel_PrazoNegociado->isVisibleTo(&w));
    });
    // Ordered by date, so the 28-day row comes first although it was saved second.
    EXPECT_EQ(p.formas(),
              QStringLiteral("28:50.00:%1 35:50.00:%2")
                  .arg(p.sexta.addDays(28).toString(Qt::ISODate), p.sexta.addDays(35).toString(Qt::ISODate)));
}

// ---- discount table --------------------------------------------------------------------------------------

struct Descontos : Pagamento {
    // The base constructor has already set the cleanup guard, which also deletes the company's
    // discount and classification rows created here.
    Descontos()
    {
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set controle_desconto = 1 where "
                           "codigo_empresa = %1")
                .arg(empresa));
        classificacoesEDescontos(empresa);
    }
    // One entry per row as "number:percentage:stamped", where the number is the table key minus
    // company x 10, so the text is the same whichever company the test got. arg() fills markers by
    // number and not by position: id goes to %1 and the company to %2, although %2 appears first.
    QString linhas() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg((id_tabela_desconto - %2 * 10) || ':' || "
                                     "percentual_desconto::numeric(5,2) || ':' || (usuario_alteracao is not null), ',' "
                                     "order by id_tabela_desconto), '') from zorva_pec.ordem_compra_tabela_desconto "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id)
                          .arg(empresa));
    }
};

// Runs the include dialog with the criteria typed as the buyer leaves each edit; `resposta` answers
// the confirmation.
void inclui(TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u, std::array<int, 4> criterios, int resposta,
            QStringList *rotulos = nullptr)
{
    // The handler must be in place before the include button is clicked at the end, as the dialog
    // is modal. The cast is unchecked: the next modal window has to be the include dialog.
    u.onModal([&](QDialog &d) {
        auto &dlg = static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto &>(d);
        DBNumericEdit *edits[] = {dlg.nedtEspecie, dlg.nedtClassificacao, dlg.nedtTipificacao, dlg.nedtQualidade};
        for (int i = 0; i < 4; ++i) {
            edits[i]->setValue(criterios[size_t(i)]);
            // Setting a value in code does not move focus, so the exit handler is called by hand;
            // it is what looks up the code and fills the label.
            edits[i]->onExit(edits[i]);
        }
        // Taken after the four exits and before confirming, while the dialog and its labels still
        // exist.
        if (rotulos)
            *rotulos = {dlg.txtEspecie->text(), dlg.txtClassificacao->text(), dlg.txtTipificacao->text(),
                        dlg.txtQualidade->text(), dlg.txtEmpresa->text()};
        // Queued before the click because the question appears inside it.
        u.answer(resposta);
        dlg.btnConfirma->performClick();
        return ui::mrOk;
    });
    w.btnIncluirTabelaDesconto->performClick();
}

TEST_F(OrderPaymentDiscount, IncludeCopiesTheMissingCompanyRowsAfterConfirmation)
{
    Descontos f;
    naOrdem(f.c, f.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        w.PageControl3->setCurrentWidget(w.TabTabelaDescontos);
        ASSERT_TRUE(w.PageControl3->isTabVisible(w.PageControl3->indexOf(w.TabTabelaDescontos)));
        // The test enables the buttons itself, so it says nothing about when the window enables
        // them.
        w.btnIncluirTabelaDesconto->setEnabled(true);
        w.btnAlterarTabelaDesconto->setEnabled(true);
        // the alter button on an empty page does nothing
        w.btnAlterarTabelaDesconto->performClick();
        EXPECT_TRUE(u.modalWindows.filter(QStringLiteral("F_TabelaDescontoDetalhe")).isEmpty());
        // species 2 only, answered No: nothing is written
        QStringList rotulos;
        inclui(w, u, {2, 0, 0, 0}, ui::mrNo, &rotulos);
        // Two of the company's three rows belong to species 2. The question is still the last
        // message, so answering No adds no further one.
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Existem 2 registro(s) a ser(em) gerados. Deseja continuar?"));
        EXPECT_EQ(rotulos.mid(0, 2), (QStringList{QStringLiteral("Vaca Gorda"), QStringLiteral("< Todas > ")}));
        EXPECT_TRUE(rotulos[4].endsWith(QStringLiteral(" - Frigorífico de Teste Ltda")));
        EXPECT_EQ(f.linhas(), QString());
        // a negative code shows "< Todas > " and matches nothing
        inclui(w, u, {0, 0, 0, -5}, ui::mrYes, &rotulos);
        EXPECT_EQ(rotulos[3], QStringLiteral("< Todas > "));
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Não existem registros a serem gerado(s)."));
        // every criterion 0: all the company's rows, then none left
        inclui(w, u, {0, 0, 0, 0}, ui::mrYes);
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Existem 3 registro(s) a ser(em) gerados. Deseja continuar?"));
        // The page's dataset already holds the three new rows, without the window being opened
        // again.
        EXPECT_EQ(w.Q_TabelaDesconto->recordCount(), 3);
        inclui(w, u, {0, 0, 0, 0}, ui::mrYes);
        // Rows the order already has are left out of the count, so repeating the same include
        // cannot duplicate them.
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Não existem registros a serem gerado(s)."));
        // the classification lookup needs a species
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraDetalheInsereTabelaDesconto &>(d);
            // Emptied, not set to 0: in the include criteria 0 stands for all species, while the
            // classification lookup needs a value.
            dlg.nedtEspecie->setValue(std::nullopt);
            dlg.btnClassificacao->performClick();
            return ui::mrCancel;
        });
        w.btnIncluirTabelaDesconto->performClick();
        EXPECT_EQ(u.lastMessage(), QStringLiteral("É necessário informar a Espécie Gado!"));

        // alter: only the percentage is open; saving writes it with the stamp
        ASSERT_TRUE(w.Q_TabelaDesconto->locate(QStringLiteral("ID_TABELA_DESCONTO"), f.empresa * 10 + 2));
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_TabelaDescontoDetalhe &>(d);
            EXPECT_FALSE(dlg.edtEspecie->isEnabled());
            EXPECT_FALSE(dlg.btnQualidade->isEnabled());
            EXPECT_TRUE(dlg.edtDesconto->isEnabled());
            EXPECT_FALSE(dlg.B_Novo->isVisible());
            EXPECT_EQ(dlg.vCodigoEmpresa, f.empresa);
            // The percentage is written through the order window's dataset, and the dialog's save
            // button then stores it.
            w.Q_TabelaDesconto->fieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).setValue(QStringLiteral("7.5"));
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        w.tbvTabelaDesconto->onDblClick(w.tbvTabelaDesconto);
    });
    // Row 2 alone has the new percentage and the user stamp; the other two keep the values copied
    // from the company.
    EXPECT_EQ(f.linhas(), QStringLiteral("1:3.00:false,2:7.50:true,3:2.00:false"));
}

// The rows of one confirmation are written together: when the database refuses one, none stays.
TEST_F(OrderPaymentDiscount, IncludeWritesTheRowsOfOneConfirmationTogether)
{
    Descontos f;
    platform::db::Database &db = *DataModule_Library->Database1;
    int insercoes = 0;
    // Called with the text of each statement before it runs. The counter moves just when the text
    // matches, and the second insert fails so that one row has already been written and has to be
    // undone.
    db.beforeExecute = [&](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QLatin1String("INTO /*PRG# 8968*/ zorva_pec.ordem_compra_tabela_desconto")) &&
            ++insercoes == 2)
            throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
    };
    naOrdem(f.c, f.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        w.PageControl3->setCurrentWidget(w.TabTabelaDescontos);
        w.btnIncluirTabelaDesconto->setEnabled(true);
        // the failure reaches the handler, whose caller shows it
        EXPECT_THROW(inclui(w, u, {0, 0, 0, 0}, ui::mrYes), platform::DatabaseError);
    });
    // The hook refers to a local counter and the database object outlives this test, so it must be
    // removed before the counter goes out of scope.
    db.beforeExecute = nullptr;
    // The third row was not tried after the failure.
    EXPECT_EQ(insercoes, 2);
    EXPECT_EQ(f.linhas(), QString()) << "the first row stayed without the others";
}

} // namespace

namespace {

TEST_F(OrderPaymentDiscount, AnInvoicedOrderCancelsTheRowBeingSaved)
{
    Pagamento p;
    // a lot of the order with a closed settlement
    OrdemCompraDados d;
    d.situacao = QStringLiteral("RE");
    // Added to p's own list, so ~Pagamento removes this order along with the first one.
    p.c.ordens.push_back(std::make_unique<OrdemCompra>(p.c.empresa, p.c.pecuarista, d));
    const qint64 faturada = p.c.ordens.back()->id();
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(p.c.linha)
            .arg(faturada));
    // Declared after p, so the settlement is removed before the order it belongs to.
    Acerto acerto(*p.c.ordens.back(), AcertoDados{QStringLiteral("1.5000"), QStringLiteral("0"), true});
    naOrdem(p.c, faturada, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        u.clear();
        w.Q_FormaPagamento->append();
        w.Q_FormaPagamento->fieldByName(QStringLiteral("Percentual")).setValue(10);
        EXPECT_EQ(grava(w, u), QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
        // Unlike the other refusals, which leave the row open for correction, this one cancels it.
        EXPECT_EQ(w.Q_FormaPagamento->state(), platform::db::DatasetState::Browse); // the row's changes are gone
    });
    // Filtered on 10 %, the value typed here, so other payment rows the order may have do not
    // count.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.forma_pagamento_ordem_compra where "
                                    "id_ordem_compra_gado = %1 and porcentagem = 10")
                         .arg(faturada)),
              QStringLiteral("0"));
}

} // namespace
