// The grid edited cell by cell: editors of each kind, checks that refuse a value, Enter and Tab,
// rows appended, inserted and deleted by the grid, banded titles. Driven by keys and clicks.
#include "TestDatabase.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::controls;
using platform::ui::ScriptedUi;

namespace {

// Positions of the columns in the order the fixture adds them. The tests address cells by these
// numbers, so a column added or moved there has to be moved here too.
enum Col { cId, cCodigo, cDescricao, cData, cPeso1, cPeso2, cSituacao, cAtivo, cTotal };

// A grid over two literal rows with one column for each kind of editor. The rows come from a
// values list, so no table is read or changed, and reopening the query restores them.
class EditableGrid : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    EditableGrid()
    {
        // Ordered by id, so record number and id agree at the start: row 1 is 'ABC', row 2 is
        // 'DEF'.
        query.setSql(QStringLiteral(
            "select * from (values"
            " (1, 'ABC', 'Primeiro', timestamp '2026-12-01 00:00', 120.5::numeric, 121.0::numeric, 'A', 'S', 241.5::numeric),"
            " (2, 'DEF', 'Segundo', timestamp '2026-12-02 00:00', 130.0::numeric, 129.5::numeric, 'P', 'N', 259.5::numeric)"
            ") v(id, codigo, descricao, data, peso1, peso2, situacao, ativo, total) order by id"));
        // Sorted by key, which gives A, C, P. The entry after "Aprovada" is therefore "Cancelada",
        // which the drop-down test relies on.
        situacoes.setSql(QStringLiteral(
            "select * from (values ('A', 'Aprovada'), ('P', 'Pendente'), ('C', 'Cancelada')) s(sigla, descricao) order by sigla"));
        situacoes.open();
        lookupSource.setDataSet(&situacoes);
        source.setDataSet(&query);
        query.open();

        // Not focusable, so walking through the cells starts at Código and passes this one by.
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Id"), 30)->focusable = false;
        grid.addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 50)->editor = ColumnEditor::UpperText;
        auto *d = grid.addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 90);
        d->editor = ColumnEditor::Button;
        // Stands for a search window: it counts its runs and stores a value in the row. It puts
        // the query in edit state itself before setting the field.
        d->onButtonClick = [this](DBGridColumn &) {
            ++buttonRuns;
            query.edit();
            query.fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Escolhida"));
        };
        grid.addColumn(QStringLiteral("data"), QStringLiteral("Data"), 70)->editor = ColumnEditor::Date;
        // Both columns carry the same title, so they are told apart by position or field name.
        // decimals rounds what is entered, displayFormat shapes what is shown.
        for (const char *peso : {"peso1", "peso2"}) {
            auto *c = grid.addColumn(QString::fromLatin1(peso), QStringLiteral("Banda"), 60);
            c->editor = ColumnEditor::Numeric;
            c->decimals = 2;
            c->displayFormat = QStringLiteral("#,##0.00");
        }
        auto *s = grid.addColumn(QStringLiteral("situacao"), QStringLiteral("Situação"), 80);
        s->editor = ColumnEditor::Lookup;
        s->lookupSource = &lookupSource;
        // The key is what the row stores; the list field is what the cell and the drop-down show.
        s->lookupKeyField = QStringLiteral("sigla");
        s->lookupListField = QStringLiteral("descricao");
        grid.addColumn(QStringLiteral("ativo"), QStringLiteral("Ativo"), 40)->editor = ColumnEditor::CheckBox;
        // Read-only but still focusable, so Enter and Tab stop here as the last cell of the row.
        grid.addColumn(QStringLiteral("total"), QStringLiteral("Total"), 60)->readOnly = true;
        grid.setDataSource(&source);
        grid.resize(700, 250);
        grid.show();
        // Lets the pending show and layout events run before the focus and the current cell are
        // set.
        QTest::qWait(10);
        grid.setFocus();
        grid.setSelectedIndex(cCodigo);
    }

    // Reads the query's current row and not the grid, so it tells what was really written.
    QVariant value(const char *field) const { return query.fieldByName(QString::fromLatin1(field)).value(); }
    // Opens the editor of a column of the current row (F2).
    QWidget *open(int column)
    {
        // F2 goes to the grid itself. The result is null when the column opens no editor, and the
        // tests use that as a check.
        grid.setSelectedIndex(column);
        QTest::keyClick(&grid, Qt::Key_F2);
        return grid.cellEditor();
    }
    // Keys go to whichever widget has the focus, as on a desktop. With a composite editor that can
    // be a child of the widget cellEditor returns.
    QWidget *focused() const { return QApplication::focusWidget(); }
    void type(const QString &text) { QTest::keyClicks(focused(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focused(), k, mods); }

    // Members are destroyed in reverse order, so the grid goes before the data sources and queries
    // it points to.
    ScriptedUi ui;
    db::Query query, situacoes;
    db::DataSource source, lookupSource;
    DBGrid grid{nullptr, QStringLiteral("DBGrid1")};
    int buttonRuns = 0;
};

// Goes through the first row column by column, writing with the keyboard and reading the field
// back after each Enter.
TEST_F(EditableGrid, EachColumnEditsWithItsOwnEditor)
{
    // upper-case text
    ASSERT_TRUE(qobject_cast<QLineEdit *>(open(cCodigo)));
    // The editor opens with the stored text, so it is emptied before typing. The letters are typed
    // in lower case to show that the editor raises them.
    static_cast<QLineEdit *>(grid.cellEditor())->clear();
    type(QStringLiteral("xyz"));
    key(Qt::Key_Return);
    EXPECT_EQ(value("codigo").toString(), QStringLiteral("XYZ"));
    // Enter has closed the editor as well as written the value.
    EXPECT_EQ(grid.cellEditor(), nullptr);

    // date through its mask
    auto *date = qobject_cast<QLineEdit *>(open(cData));
    ASSERT_TRUE(date);
    EXPECT_FALSE(date->inputMask().isEmpty());
    EXPECT_EQ(date->text(), QStringLiteral("01/12/2026"));
    // Only the digits are typed from the start of the mask, which supplies the slashes: 05122026
    // becomes 05/12/2026.
    date->setCursorPosition(0);
    type(QStringLiteral("05122026"));
    key(Qt::Key_Return);
    EXPECT_EQ(value("data").toDateTime().date(), QDate(2026, 12, 5));

    // numbers the plant's way, rounded to the column's decimals, shown in its format
    open(cPeso1);
    static_cast<QLineEdit *>(grid.cellEditor())->selectAll();
    // Dot for thousands and comma for decimals: the text means 1234.567, is rounded to two places
    // as 1234.57 and is shown as 1.234,57.
    type(QStringLiteral("1.234,567"));
    key(Qt::Key_Return);
    EXPECT_EQ(query.fieldByName(QStringLiteral("peso1")).asCurrency(), Currency::fromText(u"1234.57"));
    EXPECT_EQ(grid.gridModel()->index(0, cPeso1).data().toString(), QStringLiteral("1.234,57"));

    // drop-down over a dataset: shows the list field, stores the key
    EXPECT_EQ(grid.gridModel()->index(0, cSituacao).data().toString(), QStringLiteral("Aprovada"));
    auto *combo = qobject_cast<QComboBox *>(open(cSituacao));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Aprovada"));
    key(Qt::Key_Down); // the next entry: "C"
    key(Qt::Key_Return);
    EXPECT_EQ(value("situacao").toString(), QStringLiteral("C"));

    // check box: no editor, Space switches between the stored values
    EXPECT_EQ(open(cAtivo), nullptr);
    // Sent to the grid, since no editor is open to take the key. The stored value goes from S to N
    // and back.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(value("ativo").toString(), QStringLiteral("N"));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(value("ativo").toString(), QStringLiteral("S"));

    // read-only and unfocusable columns open nothing
    EXPECT_EQ(open(cTotal), nullptr);
    EXPECT_EQ(open(cId), nullptr);
}

// The handler is run once by the mouse and once by F3. Both times the editor stays open, and has
// to take over the text the handler stored.
TEST_F(EditableGrid, ButtonAndF3RunTheHandlerAndShowWhatItStored)
{
    QWidget *editor = open(cDescricao);
    ASSERT_TRUE(editor);
    // The editor is a container, so its button and its line edit are looked up among its children.
    auto *button = editor->findChild<QToolButton *>(QStringLiteral("EditButton"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(buttonRuns, 1);
    ASSERT_TRUE(grid.cellEditor());
    // If the editor still held "Primeiro", the Enter below would write it over the value the
    // handler chose.
    EXPECT_EQ(grid.cellEditor()->findChild<QLineEdit *>()->text(), QStringLiteral("Escolhida"));
    key(Qt::Key_F3);
    EXPECT_EQ(buttonRuns, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(value("descricao").toString(), QStringLiteral("Escolhida"));
}

// Two kinds of refusal: a validator that aborts silently, and a date that cannot be read, which
// gives a message. In both the same editor stays open and the field keeps its old value.
TEST_F(EditableGrid, ARefusedValueKeepsTheFocusInTheCell)
{
    grid.cellNavigation = CellNavigation::WithinRow;
    // The value is passed by reference, so the validator can refuse it by throwing or replace it.
    // Here "X" is refused and spaces around other texts are cut.
    grid.columnByField(QStringLiteral("codigo"))->onValidate = [](DBGridColumn &, QVariant &v) {
        if (v.toString() == QStringLiteral("X"))
            throw Abort();
        v = v.toString().trimmed();
    };
    QWidget *editor = open(cCodigo);
    static_cast<QLineEdit *>(editor)->clear();
    // Typed in lower case; the column raises it to "X", which is what the validator compares with.
    type(QStringLiteral("x"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.cellEditor(), editor); // silent: no message, still editing the same cell
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(grid.selectedIndex(), int(cCodigo));
    EXPECT_EQ(value("codigo").toString(), QStringLiteral("ABC"));

    // a click on another cell does not leave it either
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.gridModel()->index(1, cData)).center());
    // The click aimed at the second row, yet the editor is the same object and the query stays on
    // record 1.
    EXPECT_EQ(grid.cellEditor(), editor);
    EXPECT_EQ(query.recNo(), 1);

    // a text that is no date is refused with a message
    static_cast<QLineEdit *>(editor)->setText(QStringLiteral("KL "));
    key(Qt::Key_Tab);
    // The editor held "KL " with a space; the validator's trimmed text is what gets stored.
    EXPECT_EQ(value("codigo").toString(), QStringLiteral("KL"));
    auto *date = open(cData);
    // Fits the mask, but February has no 31st, so the refusal comes from reading the date and not
    // from the mask.
    static_cast<QLineEdit *>(date)->setText(QStringLiteral("31/02/2026"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid.cellEditor(), date);
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("31/02/2026")));
    EXPECT_EQ(value("data").toDateTime().date(), QDate(2026, 12, 1));
}

// Starts each case at Código in the last row and presses one key more than it takes to reach
// Total, so the outcome depends on what the grid does past its last cell.
TEST_F(EditableGrid, EnterAndTabWalkTheCellsThatTakeTheFocus)
{
    QList<QPair<QString, QString>> changes;
    // Either column may be null, which is recorded as an empty name.
    grid.onFocusedColumnChanged = [&](DBGridColumn *from, DBGridColumn *to) {
        changes << qMakePair(from ? from->fieldName : QString(), to ? to->fieldName : QString());
    };
    struct Case {
        CellNavigation navigation;
        bool allowInsert;
        int expectedRecords, expectedRecNo, expectedColumn;
    } cases[] = {
        {CellNavigation::WithinRow, true, 2, 2, cTotal},  // the last cell keeps the focus
        {CellNavigation::ToNextRow, false, 2, 2, cTotal}, // no row after the last, none appended
        {CellNavigation::ToNextRow, true, 3, 3, cCodigo}, // a new row, at its first focusable cell
    };
    for (const Case &c : cases) {
        // Reopening drops edits and added rows, so each case begins with the two original records.
        query.close();
        query.open();
        query.last();
        grid.cellNavigation = c.navigation;
        grid.allowInsert = c.allowInsert;
        grid.setSelectedIndex(cCodigo);
        grid.setFocus();
        // From Código to Total takes seven steps, and the eighth key is pressed on the last cell.
        // Enter and Tab alternate to show that they move alike.
        for (int i = 0; i < 8; ++i) // codigo → descricao → ... → total, then one more
            QTest::keyClick(&grid, i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(query.recordCount(), c.expectedRecords) << int(c.navigation);
        EXPECT_EQ(query.recNo(), c.expectedRecNo) << int(c.navigation);
        EXPECT_EQ(grid.selectedIndex(), c.expectedColumn) << int(c.navigation);
    }
    // Shift+Tab goes back, and the unfocusable first column is passed by
    QTest::keyClick(&grid, Qt::Key_Backtab);
    // The last case ended at Código of the new third row, so one step back leads to Total of the
    // second.
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(grid.selectedIndex(), int(cTotal));
    grid.setSelectedIndex(cCodigo);
    // The same step given as Tab with Shift instead of Backtab, since a backward Tab can arrive in
    // either form.
    QTest::keyClick(&grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(query.recNo(), 1);
    EXPECT_TRUE(changes.contains(qMakePair(QStringLiteral("codigo"), QStringLiteral("descricao"))));
    // Moving from the end of a row to the next must not pass through the id column, not even for
    // one notification.
    EXPECT_FALSE(changes.contains(qMakePair(QStringLiteral("total"), QStringLiteral("id"))));

    // Enter in an editor writes the value and moves on
    grid.setSelectedIndex(cCodigo);
    open(cCodigo);
    static_cast<QLineEdit *>(grid.cellEditor())->setText(QStringLiteral("NOVO"));
    key(Qt::Key_Return);
    EXPECT_EQ(value("codigo").toString(), QStringLiteral("NOVO"));
    // Enter did two things: it wrote the text and moved to the next cell of the same row.
    EXPECT_EQ(grid.selectedIndex(), int(cDescricao));
}

// Follows the record count and the dataset's state while rows come and go by keys, then switches
// off inserting, deleting and editing in turn.
TEST_F(EditableGrid, RowsAreAppendedInsertedAndDeletedOnlyWhereAllowed)
{
    query.last();
    // Down on the last row appends a new one, which stays in insert state until something is
    // entered or it is left.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query.state(), db::DatasetState::Insert);
    EXPECT_EQ(query.recordCount(), 3);
    QTest::keyClick(&grid, Qt::Key_Up); // left untouched: the row goes away
    EXPECT_EQ(query.state(), db::DatasetState::Browse);
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.recNo(), 2);
    query.first();
    QTest::keyClick(&grid, Qt::Key_Insert); // a row before the first, left by Down
    EXPECT_EQ(query.recordCount(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query.recordCount(), 2);
    // The untouched new row is gone and the cursor stands on the original first row, not on the
    // one after it.
    EXPECT_EQ(query.fieldByName(QStringLiteral("id")).asInteger(), 1);

    // With inserting off, neither Down on the last row nor the Insert key may add anything.
    grid.allowInsert = false;
    query.last();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(query.state(), db::DatasetState::Browse);
    EXPECT_EQ(query.recordCount(), 2);

    // The grid asks before deleting, and the answer must be queued before the key. Cancel keeps
    // both rows; OK then removes one.
    ui.answer(platform::ui::mrCancel);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(query.recordCount(), 2);
    ui.answer(platform::ui::mrOk);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(query.recordCount(), 1);
    // One question for each of the two attempts.
    EXPECT_EQ(ui.messages.size(), 2);

    grid.allowDelete = false;
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    // Both permissions are given back, so that what follows is refused by the read-only setting
    // alone.
    grid.allowDelete = true;
    grid.allowInsert = true;
    grid.setReadOnly(true); // a read-only grid changes no rows
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query.recordCount(), 1);
    // Still two: a delete that is not allowed does not even ask.
    EXPECT_EQ(ui.messages.size(), 2);
}

// Share of dark pixels in a rectangle of an image.
double ink(const QImage &image, const QRect &r)
{
    int dark = 0, all = 0;
    // The bounds of a QRect are inclusive, hence the "<=". A pixel counts as dark when its grey
    // value, from 0 to 255, is below 110.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            dark += qGray(image.pixel(x, y)) < 110;
    // An empty rectangle has no pixels and gives 0 instead of dividing by zero.
    return all ? double(dark) / all : 0;
}

// Compares the band's rectangle with the titles below it, then looks for drawn pixels in an image
// of the grid, as right positions alone do not show that anything was painted.
TEST_F(EditableGrid, BandTitlesSpanTheirColumnsAndFollowTheirWidths)
{
    // Starts at the first weight column and covers two.
    grid.addBand(QStringLiteral("Peso (kg)"), cPeso1, 2);
    QTest::qWait(10);
    const QRect band = grid.bandRect(0);
    const QRect titles = grid.columnTitlesRect(cPeso1, 2);
    ASSERT_FALSE(band.isEmpty());
    EXPECT_EQ(band.left(), titles.left());
    EXPECT_EQ(band.right(), titles.right());
    // QRect's bottom is the last row of pixels inside it, so one is added to reach the top of the
    // titles.
    EXPECT_EQ(band.bottom() + 1, titles.top()); // the band sits right over its columns' titles
    EXPECT_EQ(titles.left(), grid.columnTitlesRect(cPeso1, 1).left());
    EXPECT_EQ(titles.right(), grid.columnTitlesRect(cPeso2, 1).right());
    // a column outside the band keeps its title over the whole header
    EXPECT_EQ(grid.columnTitlesRect(cData, 1).top(), band.top());

    const QImage image = grid.grab().toImage();
    // Two pixels are cut off on each side to keep the border lines from counting as text.
    EXPECT_GT(ink(image, band.adjusted(2, 2, -2, -2)), 0.02);                             // the band's title
    EXPECT_GT(ink(image, grid.columnTitlesRect(cPeso2, 1).adjusted(2, 2, -2, -2)), 0.02); // "Banda"
    // the check box of the first row is drawn inside its cell
    const QRect check =
        grid.visualRect(grid.gridModel()->index(0, cAtivo)).translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    // The cell's rectangle is relative to the viewport, while the image covers the whole grid with
    // its header, so it was moved by the viewport's offset first.
    EXPECT_GT(ink(image, check), 0.02);

    // widths grow with the desktop font, and the band with them
    QFont big = grid.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    grid.setFont(big);
    // Called by hand after the font change, so that the columns are laid out again with the larger
    // font; the short wait lets pending events run.
    grid.columnsChanged();
    QTest::qWait(10);
    EXPECT_GT(grid.bandRect(0).width(), band.width());
    // The band must still end with its last column, and not merely have grown.
    EXPECT_EQ(grid.bandRect(0).right(), grid.columnTitlesRect(cPeso2, 1).right());
}

} // namespace

namespace {

// Clicks titles with Ctrl to build a sorting over two columns, and follows it through the
// notifications. Repeated clicks take a column from ascending to descending and then out.
TEST_F(EditableGrid, CtrlAndAClickOnTitlesSortOverSeveralColumns)
{
    grid.sortByTitles = true;
    // The sorting reports this name in place of the field name, which suits a column that must be
    // qualified in an SQL order.
    grid.columnByField(QStringLiteral("descricao"))->sortFieldName = QStringLiteral("d.descricao");
    QList<QList<SortedColumn>> avisos;
    // Keeps a copy of each notified list, so that the steps can be compared one by one afterwards.
    grid.onSortingChanged = [&](const QList<SortedColumn> &c) { avisos << c; };
    int cliquesDoTitulo = 0;
    grid.onTitleClick = [&](DBGridColumn *) { ++cliquesDoTitulo; };
    QHeaderView *h = grid.horizontalHeader();
    // Clicks five pixels inside the left edge of the column's title, in the coordinates of the
    // header's viewport.
    const auto clica = [&](int coluna, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, QPoint(h->sectionViewportPosition(coluna) + 5, 5));
    };
    const auto texto = [](const QList<SortedColumn> &c) {
        QStringList out;
        for (const SortedColumn &s : c)
            out << s.fieldName + (s.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        return out.join(u',');
    };
    clica(cCodigo, Qt::ControlModifier);    // codigo ascending
    clica(cDescricao, Qt::ControlModifier); // then the description, by its sort name
    clica(cCodigo, Qt::ControlModifier);    // codigo descending
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_EQ(texto(avisos[0]), QStringLiteral("codigo asc"));
    EXPECT_EQ(texto(avisos[1]), QStringLiteral("codigo asc,d.descricao asc"));
    // Turning to descending changes the column's direction, not its place: codigo still comes
    // before the description.
    EXPECT_EQ(texto(avisos[2]), QStringLiteral("codigo desc,d.descricao asc"));
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), cCodigo);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    clica(cCodigo, Qt::ControlModifier); // out of the sorting
    // The description stays in the sorting by itself when codigo is taken out.
    EXPECT_EQ(texto(grid.sortedColumns()), QStringLiteral("d.descricao asc"));
    // A plain click is the window's, and leaves the sorting.
    clica(cData, {});
    EXPECT_EQ(cliquesDoTitulo, 1);
    // Three changes and the removal make four, so the plain click gave no notification. The title
    // handler ran for that click alone, not for those with Ctrl.
    EXPECT_EQ(avisos.size(), 4);
    grid.clearSorting();
    EXPECT_TRUE(grid.sortedColumns().isEmpty());
    // With no sorted column left, the header's arrow has to go as well.
    EXPECT_FALSE(h->isSortIndicatorShown());
}

} // namespace
