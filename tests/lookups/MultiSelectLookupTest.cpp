// The multi-select lookup: the active/inactive filter, the selection column and its buttons,
// what OK returns, and the parameters reset after every call.
#include "LookupFixtures.h"

#include "C_PesquisaGlobal5Report.h"
#include "ui/UiSeam.h"

using namespace lookups_test;
namespace ui = platform::ui;

namespace {

// Drives the lookup form as a user would and checks the list it hands back. A test fills
// parametrosPesquisa, registers a callback with onModal, then calls Open, which runs the callback
// while the window is modal and returns the chosen values or nothing. The form is one global
// object used by all the tests, so Open must leave its parameters at their defaults, and the
// callback has to be registered before Open is called.
class MultiSelect : public LookupTest {
protected:
    // Bound while the fixture is constructed, so the global form must already exist by then.
    TF_PesquisaGlobal5Report &d = *F_PesquisaGlobal5Report;

    // The form outlives each test; a word left by the previous one would narrow the next search.
    void SetUp() override { d.Word_Search->clear(); }

    void multipla(const QString &sql = QStringLiteral(
                      "select 0 as sel, codigo, nome, ativo from zorva.produto_teste order by codigo"))
    {
        d.parametrosPesquisa.Sql = sql;
        // The selection column is not counted: 1 gives codigo here, while 2 gives nome in the
        // single-selection test, whose statement has no sel.
        d.parametrosPesquisa.ResultField = 1;
        d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

    // Ticks the selection column of a row as a click of the user does.
    void clicaSelecao(int row)
    {
        const QModelIndex i = d.cxGrid1DBTableView1->gridModel()->index(row, 0);
        emit d.cxGrid1DBTableView1->clicked(i);
    }

    // Codes of the rows whose sel is 1, in query order. Rows are read by index, so the current
    // record, which a test checks afterwards, does not move.
    QStringList marcados() const
    {
        QStringList out;
        for (int r = 0; r < d.Query->recordCount(); ++r)
            if (d.Query->valueAt(r, d.Query->fieldByName("sel")).toInt() == 1)
                out << d.Query->valueAt(r, d.Query->fieldByName("codigo")).toString();
        return out;
    }

    // True when the parameters are back at their defaults: result field 1, default field 2,
    // operator 3, word search, and no statement, flag column or multi-selection.
    static bool limpos(const TParametrosPesquisa &p)
    {
        return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2 &&
               p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch &&
               !p.utilizaMultiplasSelecao;
    }
};

TEST_F(MultiSelect, ActiveFilterAndSelectionButtonsReturnTheTickedRows)
{
    multipla();
    ui.onModal([&](QDialog &) {
        // the statement names ATIVO: the filter is on and the list starts with the active rows
        EXPECT_TRUE(d.pnlAtivo->isVisibleTo(&d));
        EXPECT_TRUE(d.pnlMultiplasSelecao->isVisibleTo(&d));
        EXPECT_EQ(d.ComboBox1->count(), 2); // neither the flag nor the selection column is offered
        // The default field 2 is nome, counted among the offered columns, and the default operator
        // 3 is "Contendo".
        EXPECT_EQ(d.ComboBox1->currentText(), "nome");
        EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(coluna(*d.Query, "codigo"), (QStringList{"1", "2", "4", "5"}));

        // Each click starts from the state the previous one left, so the order matters. The
        // refused third click leaves chkInativos unticked although the list stays; that is why the
        // fourth gives the active rows alone and not all six.
        const QList<std::pair<QCheckBox *, QStringList>> cliques{
            {d.chkInativos, {"1", "2", "3", "4", "5", "6"}}, // both
            {d.chkAtivos, {"3", "6"}},                       // inactive only
            {d.chkInativos, {"3", "6"}},                     // none: refused, the list stays
            {d.chkAtivos, {"1", "2", "4", "5"}},
        };
        for (const auto &[caixa, codigos] : cliques) {
            caixa->click();
            EXPECT_EQ(coluna(*d.Query, "codigo"), codigos) << qPrintable(caixa->text());
        }
        EXPECT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage(), "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(ui.messages.last().type, ui::MsgType::Information);

        // Record numbers start at 1 and grid rows at 0: record 3 is code 4 here, which is grid row
        // 2.
        d.Query->setRecNo(3);
        d.b_SelecionarTodos->performClick();
        EXPECT_EQ(marcados(), (QStringList{"1", "2", "4", "5"}));
        EXPECT_EQ(d.Query->recNo(), 3); // back on the row it was on
        d.b_InverterSelecao->performClick();
        EXPECT_TRUE(marcados().isEmpty());
        // Among the active rows, row 1 is code 2 and row 3 is code 5; row 0 is clicked twice to
        // show that a second click unticks.
        clicaSelecao(1);
        clicaSelecao(3);
        clicaSelecao(0);
        clicaSelecao(0);
        EXPECT_EQ(marcados(), (QStringList{"2", "5"}));
        // The button settles the result: the list is returned even though the callback then
        // answers mrCancel.
        d.B_OK->performClick();
        return ui::mrCancel;
    });
    const auto lista = d.Open();
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"2", "5"}));
    EXPECT_TRUE(limpos(d.parametrosPesquisa));
    EXPECT_FALSE(d.Query->active());
}

TEST_F(MultiSelect, InactiveRowsAreDrawnRedAndTheCurrentRowHighlighted)
{
    multipla();
    ui.onModal([&](QDialog &) {
        // With all six rows listed, grid row 2 is code 3, an inactive one.
        d.chkInativos->click(); // all rows
        d.Query->setRecNo(1);
        platform::controls::CellStyle atual, inativa, ativa;
        const auto &col = *d.colunasDados.at(0);
        d.cxGrid1DBTableView1CustomDrawCell(0, col, atual);
        d.cxGrid1DBTableView1CustomDrawCell(2, col, inativa); // code 3
        d.cxGrid1DBTableView1CustomDrawCell(1, col, ativa);
        EXPECT_EQ(atual.background, QColor(10, 36, 106));
        EXPECT_EQ(atual.foreground, QColor(Qt::white));
        EXPECT_EQ(inativa.foreground, QColor(Qt::red));
        EXPECT_EQ(ativa.foreground, QColor(Qt::black));
        return ui::mrCancel;
    });
    EXPECT_FALSE(d.Open().has_value());
}

TEST_F(MultiSelect, ASingleRowFoundIsReturnedUnmarked)
{
    multipla();
    d.Word_Search->setText(QStringLiteral("abac"));
    // Proves that the callback ran; without it the visibility check inside could be skipped
    // unnoticed.
    bool mostrou = false;
    ui.onModal([&](QDialog &w) {
        mostrou = true;
        EXPECT_FALSE(w.isVisible()); // the search on showing found one row and closed
        return ui::mrCancel;
    });
    const auto lista = d.Open();
    EXPECT_TRUE(mostrou);
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, QStringList{"1"});
}

TEST_F(MultiSelect, DoubleClickMarksTheRowAndClosesWithEveryMarkedRow)
{
    multipla();
    ui.onModal([&](QDialog &) {
        clicaSelecao(0); // code 1
        d.Query->setRecNo(3); // code 4
        // Row 2 matches record 3 set above, and column 2 is not the selection column, so the mark
        // comes from the double click itself.
        emit d.cxGrid1DBTableView1->doubleClicked(d.cxGrid1DBTableView1->gridModel()->index(2, 2));
        return ui::mrCancel;
    });
    const auto lista = d.Open();
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"1", "4"}));
}

TEST_F(MultiSelect, SingleSelectionReturnsTheColumnOfTheCurrentRow)
{
    // With neither sel nor ativo in the statement, both panels stay hidden and no active filter
    // applies, hence six rows.
    d.parametrosPesquisa.Sql = QStringLiteral("select codigo, nome from zorva.produto_teste order by codigo");
    d.parametrosPesquisa.ResultField = 2;
    d.parametrosPesquisa.DefaultField = 1;
    ui.onModal([&](QDialog &) {
        EXPECT_FALSE(d.pnlAtivo->isVisibleTo(&d));
        EXPECT_FALSE(d.pnlMultiplasSelecao->isVisibleTo(&d));
        QStringList visiveis;
        for (auto *c : d.cxGrid1DBTableView1->visibleColumns())
            visiveis << c->fieldName;
        EXPECT_EQ(visiveis, (QStringList{"codigo", "nome"}));
        EXPECT_EQ(d.Query->recordCount(), 6);
        d.Query->setRecNo(2);
        d.OK1->performClick();
        return ui::mrCancel;
    });
    const auto lista = d.Open();
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, QStringList{"Banana"});
}

TEST_F(MultiSelect, CancelAndFailuresGiveNoListAndResetTheParameters)
{
    multipla();
    ui.onModal([&](QDialog &) {
        d.B_Cancela->performClick();
        // The opposite of the first test: mrOk after the cancel button still gives no list.
        return ui::mrOk;
    });
    EXPECT_FALSE(d.Open().has_value());
    EXPECT_TRUE(limpos(d.parametrosPesquisa));

    const QStringList falhas{
        QStringLiteral("select 0 as sel, codigo from zorva.nao_existe"),
        // more columns than the grid shows
        QStringLiteral("select 0 as sel, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j"),
        // multi-selection without the selection column
        QStringLiteral("select codigo, nome from zorva.produto_teste"),
    };
    // Forgets the window opened by the cancel case, so the final checks cover only the failures.
    ui.clear();
    for (const QString &sql : falhas) {
        // Set again on each round because a failed Open resets the parameters too.
        multipla(sql);
        EXPECT_FALSE(d.Open().has_value()) << qPrintable(sql);
        EXPECT_TRUE(limpos(d.parametrosPesquisa));
    }
    // an active-flag column that the result does not have
    d.parametrosPesquisa.Sql = QStringLiteral("select codigo, nome from zorva.produto_teste");
    // Multi-selection was switched off by the last reset, so the missing column is what makes this
    // call fail.
    d.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SITUACAO");
    EXPECT_FALSE(d.Open().has_value());
    EXPECT_TRUE(limpos(d.parametrosPesquisa));
    // All four failures happen before a window is shown, and none reports through a message box.
    EXPECT_TRUE(ui.modalWindows.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
