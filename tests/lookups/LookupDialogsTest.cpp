// The lookup dialogs: word search with its operators and case handling, ordering, picking a row,
// nothing picked, and the oldest dialog with its toggling title sort.
#include "LookupFixtures.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Erro.h"
#include "U_Globais.h"
#include "core/Errors.h"
#include "ui/UiSeam.h"

using namespace lookups_test;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// These tests script the shared lookup dialogs through their global pointers and check the rows,
// the SQL and the value handed back. A handler registered with ui.onModal does the user's part
// while Open blocks, and its return value is usually the opposite of the expected outcome, so the
// click is what gets tested. Open of the two newer dialogs takes the statement, the number of the
// result column, the number of the field first chosen for searching, the operator and the style;
// columns count from 1. The oldest dialog instead has its query and properties filled in before
// Open. The title sort tests need no dialog and call OrdenaGridColuna on a local grid.
const QString kProdutos = QStringLiteral("select codigo, nome, ativo from zorva.produto_teste order by codigo");

class LookupDialogs : public LookupTest {
protected:
    // Chooses field, operator and case of the search panel and types the text.
    static void preenche(TPesquisaPalavra &d, const QString &campo, const QString &operador, const QString &texto,
                         QChar caixa)
    {
        // findText is given the exact caption; for a text not in the box it returns -1, which
        // would leave nothing selected.
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(campo));
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(operador));
        (caixa == u'M' ? d.RadioMaiuscula : caixa == u'm' ? d.RadioMinuscula : d.RadioIdentico)->setChecked(true);
        d.Word_Search->setText(texto);
    }

    // Counts whole lines by their beginning, case included, so a lower-case "where" or one in the
    // middle of a line is not counted.
    static int linhasComecandoPor(const QStringList &sql, const QString &inicio)
    {
        return int(std::count_if(sql.begin(), sql.end(), [&](const QString &l) { return l.startsWith(inicio); }));
    }
};

// The expected names must be listed in QString order, by character code, because the result is
// sorted that way before comparing: "100% Suco" first, "D'Ávila" after "Caju".
struct CasoPesquisa {
    const char *campo;
    const char *operador;
    const char *texto;
    char caixa; // 'M' upper, 'm' lower, 'I' identical
    QStringList nomes;
};

TEST_F(LookupDialogs, WordSearchOperatorsAndCaseHandling)
{
    // With 'M' both sides are upper-cased, so "ana" finds BANANA and BANANADA, while Finalizado
    // drops BANANADA. With 'I' nothing is converted and "ANA" finds no row. A number column is
    // searched as text, so Contendo works on codigo too. A quote in the typed text is plain data:
    // "d'á" finds D'Ávila.
    const QList<CasoPesquisa> casos{
        {"nome", "Contendo", "ana", 'M', {"Banana", "Bananada"}},
        {"nome", "Contendo", "  ana  ", 'M', {"Banana", "Bananada"}},
        {"nome", "Iniciado", "a", 'M', {"Abacaxi"}},
        {"nome", "Finalizado", "ANA", 'M', {"Banana"}},
        {"nome", "=", "banana", 'M', {"Banana"}},
        {"nome", "<", "B", 'M', {"100% Suco", "Abacaxi"}},
        {"nome", "<>", "caju", 'M', {"100% Suco", "Abacaxi", "Banana", "Bananada", "D'Ávila"}},
        {"nome", "Contendo", "d'á", 'M', {"D'Ávila"}},
        {"nome", "Iniciado", "100%", 'M', {"100% Suco"}},
        {"nome", "Contendo", "x' or '1'='1", 'M', {}},
        {"nome", "=", "", 'M', {}},
        {"nome", "Contendo", "ANA", 'm', {"Banana", "Bananada"}},
        {"nome", "Contendo", "ana", 'I', {"Banana", "Bananada"}},
        {"nome", "Contendo", "ANA", 'I', {}},
        {"codigo", "=", "2", 'I', {"Banana"}},
        {"codigo", "Contendo", "1", 'I', {"Abacaxi"}},
        {"codigo", ">=", "5", 'M', {"100% Suco", "Caju"}}, // compared as text
    };
    TF_PesquisaGlobal2 &d = *F_PesquisaGlobal2;
    QStringList sqlFinal;
    ui.onModal([&](QDialog &) {
        EXPECT_EQ(d.ComboBox1->currentText(), "nome");
        EXPECT_EQ(d.ComboBox2->currentText(), "Contendo"); // operator 1 of this dialog
        // All cases run in one showing of the dialog, so each search starts from the statement the
        // previous one left.
        for (const CasoPesquisa &c : casos) {
            preenche(d, c.campo, c.operador, QString::fromUtf8(c.texto), QChar(c.caixa));
            d.B_Pesquisa->performClick();
            EXPECT_EQ(ordenada(coluna(*d.Query, QStringLiteral("nome"))), c.nomes)
                << c.campo << ' ' << c.operador << " '" << c.texto << "' " << c.caixa;
        }
        // Taken while the dialog is still up and the last search, codigo >= 5, is in force.
        sqlFinal = d.Query->sql();
        EXPECT_EQ(d.Query->paramByName(kParametroPesquisa).asString(), "5");
        return ui::mrCancel;
    });
    // Result column 1 is codigo and search field 2 is nome, which is why the handler finds "nome"
    // already chosen.
    EXPECT_TRUE(d.Open(kProdutos, 1, 2, 1, pgWordSearch).isNull());
    // every search replaced the one before; the typed text is a parameter, never part of the text
    EXPECT_EQ(linhasComecandoPor(sqlFinal, QStringLiteral("WHERE ")), 1);
    EXPECT_TRUE(sqlFinal.contains(QStringLiteral("WHERE Upper(CAST(\"codigo\" AS text)) >= :VALOR_PESQUISA ")))
        << qPrintable(sqlFinal.join(u'\n'));
    EXPECT_FALSE(d.Query->active());
    // Searches without a hit, such as the empty text, leave an empty grid and show no message.
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastMessage());
}

TEST_F(LookupDialogs, NewestDialogHidesRowidAndPicksTheOnlyRowFound)
{
    TF_PesquisaGlobal5 &d = *F_PesquisaGlobal5;
    // The dialog is shared between tests and keeps the typed text from one call to the next, so
    // without this the button check below would depend on what ran before.
    d.Word_Search->clear();
    bool fechou = false;
    ui.onModal([&](QDialog &w) {
        // The statement has three columns, but rowid is offered neither as a search field nor in
        // the grid.
        EXPECT_EQ(d.ComboBox1->count(), 2);
        EXPECT_EQ(d.ComboBox1->itemText(0), "codigo");
        EXPECT_EQ(d.ComboBox1->currentText(), "nome");
        EXPECT_EQ(d.ComboBox2->currentText(), "Iniciado"); // operator 1 of this dialog
        QStringList visiveis;
        for (auto *c : d.DBGrid1->visibleColumns())
            visiveis << c->fieldName;
        EXPECT_EQ(visiveis, (QStringList{"codigo", "nome"}));
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        d.Word_Search->setText(QStringLiteral("caj"));
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.Localizar1->performClick(); // Enter in the search box
        // Noted inside the handler, because after Open the window is gone in either case. A single
        // hit closes the dialog without a further click.
        fechou = !w.isVisible();
        return ui::mrCancel;
    });
    // The numbers still count the hidden rowid: 2 is codigo and 3 is nome, although the search box
    // lists codigo first.
    const QVariant v = d.Open(QStringLiteral("select codigo as rowid, codigo, nome from zorva.produto_teste"), 2, 3, 1,
                              pgWordSearch);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(v.toInt(), 6);
}

TEST_F(LookupDialogs, NewestDialogOrdersSearchesAndReturnsThePickedRow)
{
    TF_PesquisaGlobal5 &d = *F_PesquisaGlobal5;
    ui.onModal([&](QDialog &w) {
        // The order column was passed as " nome "; it is trimmed and quoted, and it takes effect
        // over the statement's own order by codigo.
        EXPECT_EQ(d.Query->sql().last(), "ORDER BY \"nome\"");
        EXPECT_EQ(coluna(*d.Query, "nome"), ordenada(coluna(*d.Query, "nome")));
        d.DBGrid1TitleClick(d.DBGrid1->visibleColumns().at(0)); // by code
        EXPECT_EQ(coluna(*d.Query, "codigo"), (QStringList{"1", "2", "3", "4", "5", "6"}));

        preenche(d, "nome", "Contendo", "ana", u'M');
        d.B_Localiza->performClick();
        EXPECT_TRUE(w.isVisible()); // two rows: the user picks
        // A search must leave the cursor on the first row found.
        EXPECT_EQ(d.Query->recNo(), 1);
        EXPECT_EQ(coluna(*d.Query, "codigo"), (QStringList{"2", "3"}));
        EXPECT_EQ(d.Query->sql().last(), "ORDER BY \"codigo\""); // the sort survives the search

        // Model indexes count from 0, so this is the second row, Bananada with code 3, in the nome
        // column. Open still returns codigo, because the result column decides and not the cell
        // clicked.
        const QModelIndex segunda = d.DBGrid1->gridModel()->index(1, 1);
        d.DBGrid1->setCurrentIndex(segunda);
        // There is no real mouse, so the current cell is set first and the signal is then sent by
        // hand.
        emit d.DBGrid1->doubleClicked(segunda);
        EXPECT_FALSE(w.isVisible());
        return ui::mrCancel;
    });
    EXPECT_EQ(d.Open(kProdutos, 1, 2, 3, pgWordSearch, QStringLiteral(" nome ")).toInt(), 3);
    EXPECT_FALSE(d.Query->active());

    // the next call keeps the typed text; the single style shows the list alone
    ui.onModal([&](QDialog &) {
        EXPECT_EQ(d.Word_Search->text(), "ana");
        // isVisibleTo tells whether the panel would show within the dialog, without depending on
        // the state of the windows around it.
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_FALSE(d.B_Localiza->isVisibleTo(&d));
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        // The kept text is not applied as a search; "ana" would give two rows instead of six.
        EXPECT_EQ(d.Query->recordCount(), 6);
        d.Cancela1->performClick(); // Esc
        return ui::mrOk;
    });
    EXPECT_TRUE(d.Open(kProdutos, 1, 2, 3, pgSingle).isNull());
}

TEST_F(LookupDialogs, NothingPickedGivesNull)
{
    // OK on an empty list
    ui.onModal([&](QDialog &) {
        F_PesquisaGlobal5->B_OK->performClick();
        return ui::mrOk;
    });
    // The limit leaves the statement valid but without rows, so OK has no current row to read and
    // must give Null.
    EXPECT_TRUE(F_PesquisaGlobal5->Open(kProdutos + QStringLiteral(" limit 0"), 1, 1, 1, pgSingle).isNull());
    // cancel in both newer dialogs
    ui.onModal([&](QDialog &) {
        F_PesquisaGlobal5->B_Cancela->performClick();
        return ui::mrOk;
    });
    EXPECT_TRUE(F_PesquisaGlobal5->Open(kProdutos, 1, 1, 1, pgWordSearch).isNull());
    ui.onModal([&](QDialog &) {
        F_PesquisaGlobal2->B_Cancela->performClick();
        return ui::mrOk;
    });
    EXPECT_TRUE(F_PesquisaGlobal2->Open(kProdutos, 1, 1, 1, pgWordSearch).isNull());
    // a statement that does not open: the failure reaches the caller and nothing is shown
    ui.clear();
    // The statement is opened before the dialog is shown, so a failure leaves Open as an exception
    // and no window appears.
    EXPECT_THROW(F_PesquisaGlobal5->Open(QStringLiteral("select nada from zorva.nao_existe"), 1, 1, 1, pgSingle),
                 platform::DatabaseError);
    EXPECT_THROW(F_PesquisaGlobal2->Open(QStringLiteral("select nada from zorva.nao_existe"), 1, 1, 1, pgSingle),
                 platform::DatabaseError);
    EXPECT_TRUE(ui.modalWindows.isEmpty());
}

TEST_F(LookupDialogs, OldestDialogSearchesByModeAndKeepsThePickedRow)
{
    TF_PesquisaGlobal &d = *F_PesquisaGlobal;
    // Fills in what the dialog expects before each Open: a statement with a :wordsearch parameter,
    // the number of the result column and whether the search panel is shown.
    auto prepara = [&](bool palavra) {
        d.Query->clearSql();
        d.Query->addSql(QStringLiteral("select nome \"Nome\", codigo \"Código\" from zorva.produto_teste"));
        d.Query->addSql(QStringLiteral("where upper(nome) like :wordsearch order by codigo"));
        // The pattern "%" matches each name, so the dialog opens with all six rows before a search
        // is made.
        d.Query->paramByName(QStringLiteral("wordsearch")).setAsString(QStringLiteral("%"));
        d.ResultField = 2;
        d.WordSearch = palavra;
    };
    prepara(true);
    ui.onModal([&](QDialog &) {
        EXPECT_TRUE(d.Word_Search->text().isEmpty());
        EXPECT_EQ(d.Query->recordCount(), 6);
        // The buttons change only the pattern bound to :wordsearch. The statement upper-cases the
        // name, so the dialog has to trim and upper-case " ana " too: anywhere in the name it
        // finds BANANA and BANANADA, at the end only BANANA.
        const QList<std::pair<QRadioButton *, QStringList>> modos{
            {d.RadioButton1, {"Banana", "Bananada"}}, // "ana" anywhere
            {d.RadioButton2, {}},                     // starting with it
            {d.RadioButton3, {"Banana"}},             // ending with it
        };
        d.Word_Search->setText(QStringLiteral(" ana "));
        for (const auto &[modo, nomes] : modos) {
            modo->setChecked(true);
            d.B_Pesquisa->performClick();
            EXPECT_EQ(coluna(*d.Query, "Nome"), nomes) << qPrintable(modo->text());
        }
        // Back to the mode with two hits, so that row 2 exists: ordered by code it is Bananada,
        // code 3.
        d.RadioButton1->setChecked(true);
        d.Pesquisar2->performClick();
        d.Query->setRecNo(2);
        d.OK1->performClick();
        return ui::mrCancel;
    });
    EXPECT_EQ(d.Open().toInt(), 3);
    // Column numbers start at 1 here as well: 1 is the name, 2 the code.
    EXPECT_EQ(d.GetResults(1).toString(), "Bananada");
    EXPECT_EQ(d.GetResults(2).toInt(), 3);
    EXPECT_FALSE(d.Query->active());

    // cancelled: Null, and the previous row stays
    prepara(false);
    ui.onModal([&](QDialog &) {
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        return ui::mrCancel;
    });
    EXPECT_TRUE(d.Open().isNull());
    // The picked row is kept apart from the query, whose statement prepara() has replaced since; a
    // cancelled Open must not touch it.
    EXPECT_EQ(d.GetResults(1).toString(), "Bananada");
}

TEST_F(LookupDialogs, TitleSortOfTheOldestDialogTogglesAndRestoresOnFailure)
{
    Query q(nullptr);
    // The line breaks, the parameter and the existing order are deliberate: the sort has to
    // replace the ORDER BY and keep the rest.
    q.setSql(QStringLiteral("select codigo, nome from zorva.produto_teste\nwhere codigo <= :ATE\norder by \"codigo\""));
    q.paramByName(QStringLiteral("ATE")).setAsInteger(4);
    q.open();
    platform::db::DataSource ds;
    ds.setDataSet(&q);
    platform::controls::DBGrid grade;
    grade.setDataSource(&ds);
    auto *codigo = grade.addColumn(QStringLiteral("codigo"));
    auto *nome = grade.addColumn(QStringLiteral("nome"));

    const QStringList crescente{"Abacaxi", "Banana", "Bananada", "D'Ávila"};
    QStringList decrescente = crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    // The first click on a new column sorts ascending, and each further click on the same one
    // turns the direction round.
    for (const QStringList &esperado : {crescente, decrescente, crescente}) {
        OrdenaGridColuna(grade, nome);
        EXPECT_EQ(coluna(q, "nome"), esperado) << qPrintable(q.sqlText());
    }
    // The statement comes back on a single line with the old order replaced, and the direction is
    // repeated in a trailing comment.
    EXPECT_TRUE(q.sqlText().endsWith(" where codigo <= :ATE order by \"nome\" ASC /* ORDER ASC */")) << qPrintable(q.sqlText());
    EXPECT_EQ(q.paramByName(QStringLiteral("ATE")).asInteger(), 4);

    // an ORDER BY that is exactly the clicked column is dropped
    q.setSql(QStringLiteral("select codigo, nome from zorva.produto_teste order by \"codigo\""));
    q.open();
    OrdenaGridColuna(grade, codigo);
    EXPECT_FALSE(q.sqlText().contains(QLatin1String("order by")));

    // a statement that does not open: reported, the previous one back and open
    auto *errada = grade.addColumn(QStringLiteral("nao_existe"));
    const QString antes = q.sqlText();
    ui.clear();
    OrdenaGridColuna(grade, errada);
    EXPECT_EQ(ui.lastMessage(), "Erro no filtro!");
    EXPECT_EQ(ui.messages.last().type, ui::MsgType::Error);
    EXPECT_EQ(q.sqlText(), antes);
    EXPECT_TRUE(q.active());

    // ... with its parameters: the list comes back filtered as it was
    q.setSql(QStringLiteral("select codigo, nome from zorva.produto_teste where codigo <= :ATE"));
    // Limits the list to two rows, so a restore that brought back the text without the value would
    // be noticed.
    q.paramByName(QStringLiteral("ATE")).setAsInteger(2);
    q.open();
    ui.clear();
    OrdenaGridColuna(grade, errada);
    EXPECT_EQ(ui.lastMessage(), "Erro no filtro!");
    // Sorted before comparing, because this statement has no ORDER BY and its row order is not
    // guaranteed.
    EXPECT_EQ(ordenada(coluna(q, "nome")), (QStringList{"Abacaxi", "Banana"}));
}

// The statement's own WHERE and ORDER BY are found past literals, quoted names, names that
// contain the words and parentheses.
TEST_F(LookupDialogs, TitleSortFindsTheStatementsOwnClauses)
{
    // Each statement hides the words in a different place: a literal, the column name somewhere,
    // the OVER parentheses, a quoted alias and a line comment, and a subselect. Taking one of
    // those for the real clause would put the new order in the wrong place.
    const char *sentencas[] = {
        "select codigo, nome from zorva.produto_teste where nome <> 'where x order by y' and codigo <= :ATE",
        "select codigo, nome, codigo somewhere from zorva.produto_teste where codigo <= :ATE order by somewhere",
        "select codigo, nome, row_number() over (order by codigo) n from zorva.produto_teste where codigo <= :ATE",
        "select codigo, nome, 'order by' \"where\" from zorva.produto_teste -- where\nWHERE codigo <= :ATE\nORDER  BY 1",
        "select * from (select codigo, nome from zorva.produto_teste where codigo > 0) x where codigo <= :ATE",
    };
    const QStringList crescente{"Abacaxi", "Banana", "Bananada", "D'Ávila"};
    for (const char *sql : sentencas) {
        SCOPED_TRACE(sql);
        Query q(nullptr);
        // The line comment in the fourth statement ends at its line break; joined into one line as
        // it stands, it would swallow the real WHERE after it.
        q.setSql(QString::fromUtf8(sql).split(u'\n'));
        q.paramByName(QStringLiteral("ATE")).setAsInteger(4);
        q.open();
        platform::db::DataSource ds;
        ds.setDataSet(&q);
        platform::controls::DBGrid grade;
        grade.setDataSource(&ds);
        auto *nome = grade.addColumn(QStringLiteral("nome"));
        ui.clear();
        OrdenaGridColuna(grade, nome);
        EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(q.sqlText());
        EXPECT_EQ(coluna(q, "nome"), crescente) << qPrintable(q.sqlText());
    }
}

TEST_F(LookupDialogs, LibExitFreesTheLookupsButNotTheMultiSelect)
{
    // The address is kept, so the checks below can tell the same surviving dialog from a newly
    // created one.
    TF_PesquisaGlobal5Report *multipla = F_PesquisaGlobal5Report;
    ASSERT_TRUE(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && multipla);
    // The freed dialogs also get their global pointers set to null. A reference taken before this
    // call would dangle, which is why the tests fetch the dialogs from the globals each time.
    LiberaDialogosGlobais();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, multipla);
    // Creates the freed dialogs again, so tests that run later in this process still find them,
    // and leaves the surviving multi-select in place.
    CriaDialogosGlobais();
    EXPECT_TRUE(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_Erro);
    EXPECT_EQ(F_PesquisaGlobal5Report, multipla);
}

} // namespace
