#pragma once
// A grid over the dataset of a data source: one row per record, the cursor following the
// selected row and the other way round, columns with their own titles, widths and display
// formats, cell colours from a handler, a title click, multi-row selection kept as bookmarks,
// and a footer row with counts and sums.
#include "controls/DataControl.h"
#include "db/DatasetModel.h"

#include <QColor>
#include <QFont>
#include <QTableView>

#include <memory>
#include <vector>

namespace platform::controls {

class DBGrid;

class DBGridColumn {
public:
    DBGridColumn(DBGrid *grid, QString name) : fieldName(std::move(name)), m_grid(grid) {}
    DBGrid *grid() const { return m_grid; }
    // The field shown (null when the dataset is closed or has no such field).
    db::Field *field() const;

    QString fieldName;
    QString title;          // "" : the field's display label
    int width = 0;          // pixels; 0: the view's choice
    QString displayFormat;  // "" : the field's own display text
    Qt::Alignment alignment{};      // none set: the field's alignment
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool readOnly = false;

private:
    DBGrid *m_grid;
};

// How one cell is drawn; a handler may change it.
struct CellStyle {
    QColor background;  // invalid: the grid's own
    QColor foreground;
    bool bold = false;
    bool selected = false; // given: the cell is drawn selected (highlighted)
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
    int visibleColumnCount() const { return int(visibleColumns().size()); }
    DBGridColumn *columnByField(const QString &fieldName) const;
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
    NotifyEvent onDblClick;
    // Before the grid handles a key: set key to 0 to swallow it.
    std::function<void(int &key, Qt::KeyboardModifiers mods)> onKeyDown;

    // The model the view shows (the cells' texts and roles), for tests and exports.
    QAbstractItemModel *gridModel() const;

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
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool event(QEvent *e) override;

private:
    friend class GridModel;
    friend class GridFooter;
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
    QString summaryText(const Summary &s) const;

    QPointer<db::DataSource> m_source;
    class GridModel *m_model;
    class GridFooter *m_footer = nullptr;
    std::vector<std::unique_ptr<DBGridColumn>> m_columns;
    mutable std::vector<std::unique_ptr<DBGridColumn>> m_autoColumns;
    std::vector<Summary> m_summaries;
    QList<db::Bookmark> m_selected;
    bool m_readOnly = false;
    bool m_multiSelect = false;
    bool m_syncing = false;
    int m_selectedColumn = 0;
};

// A colour given as the ERP's colour integer (red in the lowest byte, then green, then blue).
QColor colorFromRef(int ref);

} // namespace platform::controls
