#pragma once
// A grid over the dataset of a data source: one row per record, the cursor following the
// selected row and the other way round, columns with their own titles, widths and display
// formats, cell colours from a handler, a title click, multi-row selection kept as bookmarks,
// and a footer row with counts and sums.
#include "controls/DataControl.h"
#include "db/DatasetModel.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <memory>
#include <vector>

namespace platform::controls {

class DBGrid;
class DBGridColumn;

// How a cell of a column is edited.
enum class ColumnEditor {
    Text,      // a line of text
    UpperText, // a line of text, typed in capitals
    Date,      // a date typed through a mask ("99/99/9999")
    Numeric,   // a number with `decimals` decimals, shown in the column's display format
    Button,    // a line of text with a button; the button and F3 run onButtonClick
    Lookup,    // a drop-down list of a dataset: shows `lookupListField`, stores `lookupKeyField`
    CheckBox,  // a check box storing `valueChecked` or `valueUnchecked`
};

// Enter and Tab inside the grid.
enum class CellNavigation {
    Off,       // the grid leaves them to the window
    WithinRow, // to the next cell that takes the focus; the last one keeps it
    ToNextRow, // likewise, and from the last cell to the first of the next row
};

class DBGridColumn {
public:
    DBGridColumn(DBGrid *grid, QString name) : fieldName(std::move(name)), m_grid(grid) {}
    DBGrid *grid() const { return m_grid; }
    // The field shown (null when the dataset is closed or has no such field).
    db::Field *field() const;

    QString fieldName;
    QString title;             // "" : the field's display label
    int width = 0;             // pixels; 0: the view's choice
    QString displayFormat;     // "" : the field's own display text
    Qt::Alignment alignment{}; // none set: the field's alignment
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool readOnly = false;
    bool focusable = true; // false: Enter, Tab and clicks pass the column by

    // Editing.
    ColumnEditor editor = ColumnEditor::Text;
    int decimals = 2; // numeric
    QString editMask; // date: "99/99/9999" when empty
    QPointer<db::DataSource> lookupSource;
    QString lookupKeyField, lookupListField;
    QString valueChecked = QStringLiteral("S"), valueUnchecked = QStringLiteral("N");
    // A check box click posts the record at once instead of leaving it in edit.
    bool postOnCheck = false;
    // The button of a button editor, and F3 in it.
    std::function<void(DBGridColumn &column)> onButtonClick;
    // A value typed into a cell, before it goes into the field: the handler may change it, or
    // refuse it by raising (the silent abort too), and the focus then stays in the cell.
    std::function<void(DBGridColumn &column, QVariant &value)> onValidate;
    // Grows the column (and its width) after each opening so that its texts fit. A column
    // without a width always fits its texts.
    bool fitContents = false;
    // The name the column is sorted by (its filter field name); "" : its field.
    QString sortFieldName;

private:
    DBGrid *m_grid;
};

// A column of the grid's sorting (sortByTitles), as its sorting-changed event gives it.
struct SortedColumn {
    QString fieldName; // the column's sortFieldName, or its field
    bool descending = false;
};

// How one cell is drawn; a handler may change it.
struct CellStyle {
    QColor background; // invalid: the grid's own
    QColor foreground;
    bool bold = false;
    bool selected = false; // given: the cell is drawn selected (highlighted)
    // A picture drawn in place of the cell's text, 14 pixels from the cell's left and 2 from its
    // top, at 16 by 16 pixels (none: the text).
    QIcon icon;
    // A small push button at the cell's right end, beside its text, with its hint; a click on it
    // makes the row current and runs the grid's onCellButtonClick.
    bool button = false;
    QString buttonHint;
};

enum class SummaryKind { Count, Sum, Average, Min, Max };

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr, const QString &name = {});
    ~DBGrid() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);
    db::Dataset *dataset() const { return m_source ? m_source->dataSet() : nullptr; }

    // Columns: without any, every visible field of the dataset is a column.
    DBGridColumn *addColumn(const QString &fieldName, const QString &title = {}, int width = 0);
    void clearColumns();
    QList<DBGridColumn *> columns() const;
    // The columns shown, in order (declared and visible, or one per visible field).
    QList<DBGridColumn *> visibleColumns() const;
    // Their number, and the one at a position (null outside), without making the list: the view
    // asks for them for every cell it handles.
    int visibleColumnCount() const;
    DBGridColumn *visibleColumn(int index) const;
    DBGridColumn *columnByField(const QString &fieldName) const;
    // Moves a declared column to another position (0-based among the declared ones).
    void moveColumn(int from, int to);
    // Re-reads the columns after they were changed.
    void columnsChanged();

    // The selected column (0-based among the visible ones).
    int selectedIndex() const;
    void setSelectedIndex(int column);
    DBGridColumn *selectedColumn() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // Several rows may be selected (Ctrl and Shift with the mouse or keys); the selection is a
    // list of bookmarks of the dataset.
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    QList<db::Bookmark> selectedRows() const;
    bool isRowSelected(int row) const;
    void selectRow(int row, bool on = true);
    void clearRowSelection();

    // Footer: one summary per field, shown under its column in the given format.
    void addSummary(const QString &fieldName, SummaryKind kind, const QString &format = {});
    void clearSummaries();
    bool footerVisible() const { return !m_summaries.empty(); }
    QString footerText(const QString &fieldName) const;

    // Handlers.
    std::function<void(int row, const DBGridColumn &column, CellStyle &style)> onDrawCell;
    std::function<void(DBGridColumn *column)> onTitleClick;
    // The button of a cell whose style shows one (CellStyle::button), clicked on `row`.
    std::function<void(int row, DBGridColumn &column)> onCellButtonClick;
    // Where the button of a shown cell is drawn, in the viewport's coordinates (empty when the
    // cell shows none).
    QRect cellButtonRect(int row, const QString &fieldName) const;
    // Sorting by the titles, over several columns: with it on, a title clicked with Ctrl held
    // puts its column last in the sorting, ascending, turns a sorted column descending, and takes
    // a descending one out; a click without Ctrl is the window's (onTitleClick). The grid only
    // keeps and shows the sorting (an arrow on the first column); the window orders its rows.
    bool sortByTitles = false;
    QList<SortedColumn> sortedColumns() const;
    void clearSorting();
    std::function<void(const QList<SortedColumn> &columns)> onSortingChanged;
    NotifyEvent onDblClick;
    // Before the grid handles a key: set key to 0 to swallow it.
    std::function<void(int &key, Qt::KeyboardModifiers mods)> onKeyDown;

    // Filtering mode: a row of filter boxes under the column titles, one per visible column; a row
    // is shown when each of its cells holds the text typed in its column's box (without regard to
    // case). Every record stays in the dataset; the filters are kept across openings and applied
    // to the records each opening brings. Off (the default), every record is shown.
    bool filterMode() const { return m_filterMode; }
    void setFilterMode(bool on);
    // The filter text of a column (by its field), and setting it as typing it would.
    QString columnFilter(const QString &fieldName) const;
    void setColumnFilter(const QString &fieldName, const QString &text);
    // The filter box of a column (null when not in filtering mode or the column is not shown).
    QWidget *filterEditor(const QString &fieldName) const;
    // The records shown after the filters, counted.
    int shownRowCount() const;
    // The filters changed (a box typed into, or set).
    std::function<void()> onFilterChanged;

    // The model the view shows (the cells' texts and roles), for tests and exports.
    QAbstractItemModel *gridModel() const;
    // The view takes its model when the grid is first shown or its view state (current cell,
    // selection, column widths, filters) is first used, so that the grids of pages a window does
    // not show cost it no view set-up. These attach the model first (the titles' sections are the
    // model's columns), as the grid's own selection and column members do.
    QItemSelectionModel *selectionModel() const;
    QHeaderView *horizontalHeader() const;
    int columnWidth(int column) const;
    void resizeColumnsToContents();

    // Editing by the grid itself: Enter and Tab, and whether the grid appends a record (Down on
    // the last row, Enter or Tab past the last cell), inserts one (Insert) or deletes the current
    // one (Ctrl+Delete, after a question) on its own. Only an editable grid does any of it.
    CellNavigation cellNavigation = CellNavigation::Off;
    bool allowInsert = true;
    bool allowDelete = true;
    // The focused column changed (previous may be null).
    std::function<void(DBGridColumn *previous, DBGridColumn *current)> onFocusedColumnChanged;
    // The editor open in the current cell (null when none).
    QWidget *cellEditor() const;
    // Moves to the next (or previous) cell that takes the focus, as Enter and Tab do.
    void moveToNextCell(bool forward = true);

    // Banded titles: a band title over several neighbouring columns (0-based among the visible
    // ones), drawn in a strip above the column titles and as wide as its columns.
    void addBand(const QString &title, int firstColumn, int columnCount);
    void clearBands();
    int bandCount() const { return int(m_bands.size()); }
    QString bandTitle(int band) const;
    // Where a band title is drawn, in the grid's coordinates (empty when scrolled out).
    QRect bandRect(int band) const;
    // Where the titles of some neighbouring columns are drawn together, in the grid's
    // coordinates.
    QRect columnTitlesRect(int firstColumn, int columnCount) const;

    // Geometry of the columns as drawn, for what is laid out along them (footer, bands over
    // the titles): the horizontal extent of the visible columns first..last (0-based among the
    // visible ones) in the grid's own coordinates, clipped to nothing when scrolled out.
    QRect columnsRect(int first, int last) const;
    // Index of the column of a field among the visible ones (-1: not shown).
    int visibleIndexOf(const QString &fieldName) const;

signals:
    // The columns moved or changed width (resize, scroll, font, new columns).
    void columnGeometryChanged();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridModel;
    friend class GridFooter;
    friend class GridDelegate;
    friend class GridHeader;
    struct Band {
        QString title;
        int first;
        int count;
    };
    // Writes an open editor's value; false when refused (the editor stays).
    bool commitOpenEditor();
    void writeCell(const QModelIndex &index, const QVariant &value);
    bool handleEditingKey(QKeyEvent *e);
    bool handleRowKey(QKeyEvent *e);
    void installEditing();
    void shutDownEditing();
    int focusableColumn(int from, int step) const;
    std::vector<Band> m_bands;
    class GridDelegate *m_delegate = nullptr;

    // Gives the view its model (once); see gridModel().
    void attachModel() const;
    bool m_attached = false;
    bool m_reverting = false;
    bool m_geometriesPending = false; // headers and scroll bars to place when the grid is shown
    bool m_fitPending = false;        // columns to fit to their texts when the grid is shown
    bool m_resetting = false;         // the model is being reset: the view's own current changes are not the user's
    bool m_closingEditor = false;     // the view is closing the cell editor
    int m_focusedColumn = -1;         // the column last reported as focused
    void reopenEditor();
    struct Summary {
        QString fieldName;
        SummaryKind kind;
        QString format;
    };
    void modelReset();
    void syncFromDataset();
    void rememberSelection();
    void restoreSelection();
    void placeFooter();
    void fitColumn(int index, DBGridColumn &column);
    QString summaryText(const Summary &s) const;

    QPointer<db::DataSource> m_source;
    class GridModel *m_model;
    class GridFooter *m_footer = nullptr;
    std::vector<std::unique_ptr<DBGridColumn>> m_columns;
    mutable std::vector<std::unique_ptr<DBGridColumn>> m_autoColumns;
    // The columns made for the dataset's visible fields (no declared column), kept in step with them.
    const std::vector<std::unique_ptr<DBGridColumn>> &autoColumns() const;
    std::vector<Summary> m_summaries;
    QList<db::Bookmark> m_selected;
    QSet<db::Bookmark> m_selectedSet; // the same bookmarks, for lookups
    bool m_readOnly = false;
    bool m_multiSelect = false;
    bool m_syncing = false;
    // The sorted columns (sortByTitles) by their field, in order; the modifiers of the last press
    // on a title.
    QList<std::pair<QString, bool>> m_sorting;
    Qt::KeyboardModifiers m_titlePressModifiers;
    void toggleSorting(DBGridColumn *column);
    void showSorting();
    // Filtering mode.
    bool m_filterMode = false;
    QHash<QString, QString> m_filters; // by field, lower case
    class QWidget *m_filterBar = nullptr;
    void rebuildFilterBar();
    void placeFilterBar();
    void applyFilters();
    int filterBarHeight() const;
    int m_selectedColumn = 0;
};

// A colour given as the ERP's colour integer (red in the lowest byte, then green, then blue).
QColor colorFromRef(int ref);
// A colour given by name as the ERP stores it: a colour constant ("clGreen", "clNavy"...), a
// colour integer in decimal or as "$00BBGGRR". An unknown name gives an invalid colour.
QColor colorFromName(const QString &name);

} // namespace platform::controls
