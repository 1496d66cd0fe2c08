#include "controls/DBGrid.h"
#include "controls/DesignScale.h"

#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "ui/Guard.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::controls {

using db::Dataset;
using db::Field;

QColor colorFromRef(int ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

QColor colorFromName(const QString &name)
{
    static const struct {
        const char *name;
        int ref;
    } named[] = {{"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
                 {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
                 {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
                 {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
                 {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0}};
    const QString t = name.trimmed();
    for (const auto &n : named)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return colorFromRef(n.ref);
    bool ok = false;
    const qlonglong v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return QColor();
    return colorFromRef(int(v));
}

Field *DBGridColumn::field() const
{
    Dataset *ds = m_grid ? m_grid->dataset() : nullptr;
    return ds && ds->active() ? ds->findField(fieldName) : nullptr;
}

// ---- model -------------------------------------------------------------------------------------

class GridModel : public db::DatasetModel {
public:
    explicit GridModel(DBGrid *grid) : db::DatasetModel(grid), m_grid(grid) {}

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->visibleColumnCount();
    }

    // The index of a cell known to exist, without asking for the row and column counts again.
    QModelIndex cell(int row, int column) const { return createIndex(row, column); }

    DBGridColumn *column(int c) const { return m_grid->visibleColumn(c); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        Dataset *ds = dataset();
        DBGridColumn *col = column(index.column());
        Field *f = col ? col->field() : nullptr;
        if (!ds || !f || index.row() >= ds->recordCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            if (col->editor == ColumnEditor::CheckBox)
                return {};
            if (col->editor == ColumnEditor::Lookup)
                return lookupText(*col, ds->valueAt(index.row(), *f));
            return cellText(*ds, index.row(), *col, *f);
        case Qt::CheckStateRole: {
            if (col->editor != ColumnEditor::CheckBox)
                return {};
            const QString v = db::variantToText(ds->valueAt(index.row(), *f));
            return int(checkedText(*col, v) ? Qt::Checked : Qt::Unchecked);
        }
        case Qt::EditRole: {
            const QVariant v = ds->valueAt(index.row(), *f);
            if (f->dataType() == db::FieldType::Float || f->dataType() == db::FieldType::BCD)
                return v.isNull() ? QString() : formatNumber(QString(), v);
            return db::variantToText(v);
        }
        case Qt::TextAlignmentRole: return int(col->alignment ? col->alignment : f->alignment());
        case Qt::ToolTipRole: {
            // the hint of the cell's button
            if (!m_grid->onDrawCell)
                return {};
            CellStyle st;
            m_grid->onDrawCell(index.row(), *col, st);
            return st.button && !st.buttonHint.isEmpty() ? QVariant(st.buttonHint) : QVariant();
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole: {
            if (!m_grid->onDrawCell)
                return {};
            CellStyle st;
            // (a grid whose view has no model yet has nothing selected)
            const QItemSelectionModel *selecao = m_grid->QTableView::selectionModel();
            st.selected = selecao && selecao->isSelected(index);
            m_grid->onDrawCell(index.row(), *col, st);
            if (role == Qt::BackgroundRole)
                return st.background.isValid() ? QVariant(st.background) : QVariant();
            if (role == Qt::ForegroundRole)
                return st.foreground.isValid() ? QVariant(st.foreground) : QVariant();
            if (st.bold) {
                QFont font = m_grid->font();
                font.setBold(true);
                return font;
            }
            return {};
        }
        default: return {};
        }
    }

    static QString cellText(const Dataset &ds, int row, const DBGridColumn &col, const Field &f)
    {
        if (col.displayFormat.isEmpty())
            return ds.displayTextAt(row, f);
        const QVariant v = ds.valueAt(row, f);
        if (v.isNull())
            return {};
        if (f.isNumeric())
            return formatNumber(col.displayFormat, v);
        if (v.typeId() == QMetaType::QDateTime)
            return formatDateTime(col.displayFormat, v.toDateTime());
        return ds.displayTextAt(row, f);
    }

    // The list text of a key in a lookup column's dataset.
    static QString lookupText(const DBGridColumn &col, const QVariant &key)
    {
        Dataset *lds = col.lookupSource ? col.lookupSource->dataSet() : nullptr;
        Field *k = lds && lds->active() ? lds->findField(col.lookupKeyField) : nullptr;
        Field *l = lds && lds->active() ? lds->findField(col.lookupListField) : nullptr;
        if (!k || !l || key.isNull())
            return {};
        const QString wanted = db::variantToText(key);
        for (int r = 0; r < lds->recordCount(); ++r)
            if (db::variantToText(lds->valueAt(r, *k)) == wanted)
                return lds->displayTextAt(r, *l);
        return {};
    }

    static bool checkedText(const DBGridColumn &col, const QString &v)
    {
        return !v.isEmpty() && v.compare(col.valueChecked, Qt::CaseInsensitive) == 0;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            DBGridColumn *col = column(section);
            if (col && role == Qt::DisplayRole) {
                if (!col->title.isEmpty())
                    return col->title;
                Field *f = col->field();
                return f ? f->displayLabel() : col->fieldName;
            }
            if (col && role == Qt::TextAlignmentRole)
                return int(col->titleAlignment);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        DBGridColumn *col = column(index.column());
        Field *f = col ? col->field() : nullptr;
        Dataset *ds = dataset();
        if (!m_grid->isReadOnly() && col && !col->readOnly && f && !f->readOnly() && !f->isCalculated() && ds &&
            !ds->readOnly())
            fl |= col->editor == ColumnEditor::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return fl;
    }

    // Writes a value into a cell's field (the record made current and put in edit first).
    void writeCell(const QModelIndex &index, const QVariant &value)
    {
        DBGridColumn *col = column(index.column());
        Dataset *ds = dataset();
        if (!col || !ds)
            return;
        if (ds->currentIndex() != index.row())
            ds->setRecNo(index.row() + 1);
        Field *f = col->field();
        if (!f)
            return;
        QVariant v = value;
        if (col->onValidate)
            col->onValidate(*col, v);
        // A check that stored and posted the value itself leaves nothing to write.
        if (ds->state() == db::DatasetState::Browse && col->onValidate && f->value() == v)
            return;
        ds->edit();
        f->setValue(v);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::CheckStateRole) {
            DBGridColumn *col = column(index.column());
            if (!col)
                return false;
            const bool on = value.toInt() == Qt::Checked;
            return ui::guarded([&] {
                writeCell(index, on ? col->valueChecked : col->valueUnchecked);
                if (col->postOnCheck && dataset())
                    dataset()->post();
            });
        }
        if (role != Qt::EditRole)
            return false;
        DBGridColumn *col = column(index.column());
        Dataset *ds = dataset();
        if (!col || !ds)
            return false;
        return ui::guarded([&] {
            if (ds->currentIndex() != index.row())
                ds->setRecNo(index.row() + 1);
            Field *f = col->field();
            if (!f)
                return;
            ds->edit();
            const QString text = value.toString();
            if (f->dataType() == db::FieldType::BCD && !text.trimmed().isEmpty()) {
                Decimal d;
                if (!textToDecimal(text, d))
                    throw Exception(QStringLiteral("'%1' não é um número válido").arg(text));
                f->setAsDecimal(d);
            } else if (f->dataType() == db::FieldType::Float && !text.trimmed().isEmpty()) {
                double d = 0;
                if (!textToFloat(text, d))
                    throw Exception(QStringLiteral("'%1' não é um número válido").arg(text));
                f->setValue(d);
            } else {
                f->setValue(value);
            }
        });
    }

private:
    DBGrid *m_grid;
};

// ---- footer ------------------------------------------------------------------------------------

class GridFooter : public QWidget {
public:
    explicit GridFooter(DBGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("Footer"));
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        const auto cols = m_grid->visibleColumns();
        for (const DBGrid::Summary &s : m_grid->m_summaries) {
            for (int c = 0; c < cols.size(); ++c) {
                if (cols[c]->fieldName.compare(s.fieldName, Qt::CaseInsensitive) != 0)
                    continue;
                const QRect col = m_grid->columnsRect(c, c);
                const QRect r(col.x() - m_grid->frameWidth() + 3, 1, col.width() - 6, height() - 2);
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_grid->summaryText(s));
            }
        }
    }

private:
    DBGrid *m_grid;
};

// ---- grid ----------------------------------------------------------------------------------------

namespace {

// Keeps the modifiers of each mouse press on the column titles.
class TitlePressWatcher : public QObject {
public:
    TitlePressWatcher(QObject *parent, Qt::KeyboardModifiers *modifiers) : QObject(parent), m_modifiers(modifiers) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            *m_modifiers = static_cast<QMouseEvent *>(e)->modifiers();
        return false;
    }

private:
    Qt::KeyboardModifiers *m_modifiers;
};

} // namespace

DBGrid::DBGrid(QWidget *parent, const QString &name) : QTableView(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    installEditing();
    m_model = new GridModel(this);
    m_footer = new GridFooter(this);
    m_footer->hide();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing (or F2) edits a cell; a double click is the window's (it usually opens the record).
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QTableView::horizontalHeader()->setSectionsClickable(true);
    QTableView::horizontalHeader()->setHighlightSections(false);
    setTabKeyNavigation(false);
    QTableView::horizontalHeader()->viewport()->installEventFilter(new TitlePressWatcher(this, &m_titlePressModifiers));
    connect(QTableView::horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        DBGridColumn *col = visibleColumn(section);
        if (col && sortByTitles && (m_titlePressModifiers & Qt::ControlModifier)) {
            toggleSorting(col);
            return;
        }
        if (col && onTitleClick)
            ui::guarded([&] { onTitleClick(col); });
    });
    connect(QTableView::horizontalHeader(), &QHeaderView::sectionResized, this, &DBGrid::columnGeometryChanged);
    connect(QTableView::horizontalHeader(), &QHeaderView::sectionMoved, this, &DBGrid::columnGeometryChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &DBGrid::columnGeometryChanged);
    connect(this, &DBGrid::columnGeometryChanged, this, [this] {
        m_footer->update();
        placeFilterBar();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        if (onDblClick)
            ui::guarded([this] { onDblClick(this); });
    });
}

void DBGrid::attachModel() const
{
    if (m_attached)
        return;
    auto *self = const_cast<DBGrid *>(this);
    self->m_attached = true;
    self->setModel(m_model);
    // (after the view's own handlers of the model, which reset the view before the grid follows)
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, self, [self] { self->m_resetting = true; });
    connect(m_model, &QAbstractItemModel::modelReset, self, [self] { self->modelReset(); });
    connect(m_model, &QAbstractItemModel::dataChanged, self, [self] { self->m_footer->update(); });
    connect(m_model, &db::DatasetModel::currentRowChanged, self, [self](int) { self->syncFromDataset(); });
    connect(self->QTableView::selectionModel(), &QItemSelectionModel::selectionChanged, self, [self] {
        if (!self->m_syncing)
            self->rememberSelection();
    });
    // what the view would have done with each reset of the model so far
    self->modelReset();
}

QItemSelectionModel *DBGrid::selectionModel() const
{
    attachModel();
    return QTableView::selectionModel();
}

QHeaderView *DBGrid::horizontalHeader() const
{
    attachModel();
    return QTableView::horizontalHeader();
}

int DBGrid::columnWidth(int column) const
{
    attachModel();
    return QTableView::columnWidth(column);
}

void DBGrid::resizeColumnsToContents()
{
    attachModel();
    QTableView::resizeColumnsToContents();
}

DBGrid::~DBGrid()
{
    shutDownEditing();
}

QAbstractItemModel *DBGrid::gridModel() const
{
    return m_model;
}

void DBGrid::writeCell(const QModelIndex &index, const QVariant &value)
{
    m_model->writeCell(index, value);
}

void DBGrid::setDataSource(db::DataSource *source)
{
    m_source = source;
    m_selected.clear();
    m_selectedSet.clear();
    m_model->setDataSource(source);
}

DBGridColumn *DBGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    m_columns.push_back(std::make_unique<DBGridColumn>(this, fieldName));
    DBGridColumn *c = m_columns.back().get();
    c->title = title;
    c->width = width;
    columnsChanged();
    return c;
}

void DBGrid::clearColumns()
{
    m_columns.clear();
    columnsChanged();
}

QList<DBGridColumn *> DBGrid::columns() const
{
    QList<DBGridColumn *> out;
    for (const auto &c : m_columns)
        out << c.get();
    return out;
}

const std::vector<std::unique_ptr<DBGridColumn>> &DBGrid::autoColumns() const
{
    // One column per visible field, kept while the field list stays the same (compared in place:
    // the view asks for the columns for every cell it handles).
    Dataset *ds = dataset();
    const QList<Field *> none;
    const QList<Field *> &fields = ds && ds->active() ? ds->fields() : none;
    size_t i = 0;
    bool same = true;
    for (const Field *f : fields)
        if (f->visible())
            same = same && i < m_autoColumns.size() && m_autoColumns[i++]->fieldName == f->fieldName();
    same = same && i == m_autoColumns.size();
    if (!same) {
        m_autoColumns.clear();
        for (const Field *f : fields)
            if (f->visible())
                m_autoColumns.push_back(std::make_unique<DBGridColumn>(const_cast<DBGrid *>(this), f->fieldName()));
    }
    return m_autoColumns;
}

QList<DBGridColumn *> DBGrid::visibleColumns() const
{
    QList<DBGridColumn *> out;
    if (!m_columns.empty()) {
        for (const auto &c : m_columns)
            if (c->visible)
                out << c.get();
        return out;
    }
    const auto &automaticas = autoColumns();
    out.reserve(qsizetype(automaticas.size()));
    for (const auto &c : automaticas)
        out << c.get();
    return out;
}

int DBGrid::visibleColumnCount() const
{
    if (m_columns.empty())
        return int(autoColumns().size());
    int n = 0;
    for (const auto &c : m_columns)
        n += c->visible ? 1 : 0;
    return n;
}

DBGridColumn *DBGrid::visibleColumn(int index) const
{
    if (index < 0)
        return nullptr;
    if (m_columns.empty()) {
        const auto &automaticas = autoColumns();
        return size_t(index) < automaticas.size() ? automaticas[size_t(index)].get() : nullptr;
    }
    for (const auto &c : m_columns)
        if (c->visible && index-- == 0)
            return c.get();
    return nullptr;
}

DBGridColumn *DBGrid::columnByField(const QString &fieldName) const
{
    for (DBGridColumn *c : columns())
        if (c->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void DBGrid::moveColumn(int from, int to)
{
    const int n = int(m_columns.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    auto column = std::move(m_columns[from]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
}

void DBGrid::columnsChanged()
{
    m_model->reset();
}

void DBGrid::modelReset()
{
    m_resetting = false;
    if (!m_attached)
        return;
    // Widths as designed, grown with the font so that a date still fits its column.
    const auto cols = visibleColumns();
    // Fitting a column measures its texts: a grid not on screen fits them when it is shown.
    m_fitPending = !isVisible();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i]->width > 0)
            setColumnWidth(i, scaled(this, cols[i]->width));
        if (!m_fitPending && (cols[i]->width <= 0 || cols[i]->fitContents))
            fitColumn(i, *cols[i]);
    }
    syncFromDataset();
    restoreSelection();
    placeFooter();
    m_footer->update();
    if (m_filterMode) {
        rebuildFilterBar();
        applyFilters();
    }
}

void DBGrid::syncFromDataset()
{
    if (!m_attached)
        return;
    Dataset *ds = dataset();
    if (!ds || !ds->active() || ds->currentIndex() < 0 || visibleColumnCount() == 0)
        return;
    const int col = qBound(0, m_selectedColumn, visibleColumnCount() - 1);
    const QModelIndex idx = m_model->index(ds->currentIndex(), col);
    if (currentIndex() == idx)
        return;
    m_syncing = true;
    selectionModel()->setCurrentIndex(idx, m_multiSelect ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    if (m_multiSelect)
        restoreSelection();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_reverting || m_resetting) {
        QTableView::currentChanged(current, previous);
        return;
    }
    if (QWidget *editor = cellEditor()) {
        const QModelIndex back = m_model->index(previous.row(), previous.column());
        // leaving a cell being edited writes its value; a refused one keeps the cell
        if (!commitOpenEditor()) {
            m_reverting = true;
            selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect);
            m_reverting = false;
            editor->setFocus();
            return;
        }
        if (cellEditor() == editor) // writing may have closed it already
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    m_selectedColumn = current.column();
    if (m_focusedColumn != m_selectedColumn) {
        const int previousColumn = std::exchange(m_focusedColumn, m_selectedColumn);
        DBGridColumn *from = visibleColumn(previousColumn);
        if (onFocusedColumnChanged)
            ui::guarded([&] { onFocusedColumnChanged(from, visibleColumn(m_selectedColumn)); });
    }
    if (m_syncing)
        return;
    Dataset *ds = dataset();
    if (ds && ds->active() && current.row() != ds->currentIndex()) {
        m_syncing = true;
        int target = current.row();
        const bool ok = ui::guarded([&] {
            // a row added and left untouched goes away when the user leaves it
            if (ds->state() == db::DatasetState::Insert && !ds->modified()) {
                const int added = ds->currentIndex();
                ds->cancel();
                if (target > added)
                    --target;
            }
            ds->setRecNo(target + 1);
        });
        m_syncing = false;
        if (!ok || target != current.row())
            syncFromDataset(); // the record could not be left (back to it), or rows moved up
    }
}

int DBGrid::selectedIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : m_selectedColumn;
}

void DBGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= visibleColumnCount())
        return;
    attachModel();
    m_selectedColumn = column;
    Dataset *ds = dataset();
    const int row = ds && ds->active() ? ds->currentIndex() : -1;
    if (row >= 0) {
        m_syncing = true;
        selectionModel()->setCurrentIndex(m_model->index(row, column), m_multiSelect
                                                                           ? QItemSelectionModel::NoUpdate
                                                                           : QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    }
}

DBGridColumn *DBGrid::selectedColumn() const
{
    return visibleColumn(selectedIndex());
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
}

void DBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_selected.clear();
    m_selectedSet.clear();
    if (m_attached)
        clearSelection();
}

void DBGrid::rememberSelection()
{
    if (!m_multiSelect || !m_attached)
        return;
    Dataset *ds = dataset();
    m_selected.clear();
    m_selectedSet.clear();
    if (!ds)
        return;
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        if (const db::Bookmark b = ds->bookmarkAt(r))
            m_selected << b;
    m_selectedSet = QSet<db::Bookmark>(m_selected.cbegin(), m_selected.cend());
}

void DBGrid::restoreSelection()
{
    if (!m_multiSelect)
        return;
    attachModel();
    Dataset *ds = dataset();
    m_syncing = true;
    // One pass over the records: each run of selected records becomes one range. Bookmarks of
    // records that are gone drop out.
    QItemSelection sel;
    QSet<db::Bookmark> found;
    if (ds && ds->active() && !m_selected.isEmpty()) {
        const int last = qMax(0, visibleColumnCount() - 1);
        const int n = qMin(ds->recordCount(), m_model->rowCount());
        int start = -1;
        for (int r = 0; r <= n; ++r) {
            const db::Bookmark b = r < n ? ds->bookmarkAt(r) : 0;
            if (r < n && m_selectedSet.contains(b)) {
                found.insert(b);
                if (start < 0)
                    start = r;
            } else if (start >= 0) {
                sel.select(m_model->cell(start, 0), m_model->cell(r - 1, last));
                start = -1;
            }
        }
    }
    if (found.size() != m_selected.size()) {
        m_selected.removeIf([&found](db::Bookmark b) { return !found.contains(b); });
        m_selectedSet = found;
    }
    // Selecting what is already selected would still cost the view a comparison of every range.
    if (selectionModel()->selection() != sel)
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

QList<db::Bookmark> DBGrid::selectedRows() const
{
    return m_selected;
}

bool DBGrid::isRowSelected(int row) const
{
    Dataset *ds = dataset();
    return ds && m_selectedSet.contains(ds->bookmarkAt(row));
}

void DBGrid::selectRow(int row, bool on)
{
    Dataset *ds = dataset();
    if (!m_multiSelect || !ds)
        return;
    const db::Bookmark b = ds->bookmarkAt(row);
    if (!b)
        return;
    if (on && !m_selectedSet.contains(b)) {
        m_selected << b;
        m_selectedSet.insert(b);
    }
    if (!on && m_selectedSet.remove(b))
        m_selected.removeAll(b);
    restoreSelection();
}

QList<SortedColumn> DBGrid::sortedColumns() const
{
    QList<SortedColumn> out;
    for (const auto &[campo, desc] : m_sorting) {
        const DBGridColumn *c = columnByField(campo);
        out << SortedColumn{c && !c->sortFieldName.isEmpty() ? c->sortFieldName : campo, desc};
    }
    return out;
}

void DBGrid::clearSorting()
{
    if (m_sorting.isEmpty())
        return;
    m_sorting.clear();
    showSorting();
    if (onSortingChanged)
        onSortingChanged(sortedColumns());
}

void DBGrid::toggleSorting(DBGridColumn *column)
{
    const auto it = std::find_if(m_sorting.begin(), m_sorting.end(),
                                 [column](const auto &s) { return s.first == column->fieldName; });
    if (it == m_sorting.end())
        m_sorting.append({column->fieldName, false});
    else if (!it->second)
        it->second = true;
    else
        m_sorting.erase(it);
    showSorting();
    if (onSortingChanged)
        ui::guarded([this] { onSortingChanged(sortedColumns()); });
}

void DBGrid::showSorting()
{
    attachModel();
    QHeaderView *h = QTableView::horizontalHeader();
    const QList<DBGridColumn *> visiveis = visibleColumns();
    int secao = -1;
    if (!m_sorting.isEmpty())
        for (int i = 0; i < visiveis.size(); ++i)
            if (visiveis[i]->fieldName == m_sorting.first().first)
                secao = i;
    h->setSortIndicatorShown(secao >= 0);
    if (secao >= 0)
        h->setSortIndicator(secao, m_sorting.first().second ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DBGrid::clearRowSelection()
{
    m_selected.clear();
    m_selectedSet.clear();
    restoreSelection();
}

void DBGrid::addSummary(const QString &fieldName, SummaryKind kind, const QString &format)
{
    m_summaries.push_back(Summary{fieldName, kind, format});
    placeFooter();
    m_footer->update();
}

void DBGrid::clearSummaries()
{
    m_summaries.clear();
    placeFooter();
}

QString DBGrid::summaryText(const Summary &s) const
{
    Dataset *ds = dataset();
    Field *f = ds && ds->active() ? ds->findField(s.fieldName) : nullptr;
    const int n = ds && ds->active() ? ds->recordCount() : 0;
    double value = 0;
    Decimal exact; // sums and averages of exact values (NUMERIC columns, whole numbers) are exact
    bool amounts = true;
    int counted = 0;
    bool first = true;
    if (f) {
        for (int r = 0; r < n; ++r) {
            const QVariant v = ds->valueAt(r, *f);
            if (v.isNull())
                continue;
            ++counted;
            if (s.kind == SummaryKind::Count)
                continue;
            const double d = v.toDouble();
            if (s.kind == SummaryKind::Sum || s.kind == SummaryKind::Average) {
                value += d;
                if (amounts && (isDecimal(v) || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
                    exact += db::variantToDecimal(v);
                else
                    amounts = false;
            } else if (first || (s.kind == SummaryKind::Min ? d < value : d > value))
                value = d;
            first = false;
        }
    }
    if (amounts && counted && s.kind == SummaryKind::Sum)
        return formatDecimal(s.format, exact);
    if (amounts && counted && s.kind == SummaryKind::Average)
        return formatDecimal(s.format, divide(exact, Decimal(counted), std::max(exact.scale(), Currency::kDecimals),
                                              Rounding::HalfEven));
    if (s.kind == SummaryKind::Count)
        value = counted;
    else if (s.kind == SummaryKind::Average)
        value = counted ? value / counted : 0;
    else if ((s.kind == SummaryKind::Min || s.kind == SummaryKind::Max) && first)
        return {};
    return formatFloat(s.format, value);
}

QString DBGrid::footerText(const QString &fieldName) const
{
    for (const Summary &s : m_summaries)
        if (s.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return summaryText(s);
    return {};
}

void DBGrid::placeFooter()
{
    const int h = footerVisible() ? fontMetrics().height() + 8 : 0;
    // The table keeps its titles and row headers in the top and left margins; the footer only
    // takes the bottom one.
    QMargins margins = viewportMargins();
    if (margins.bottom() != h) {
        margins.setBottom(h);
        setViewportMargins(margins);
    }
    m_footer->setVisible(h > 0);
    if (h > 0) {
        const QRect vr = viewport()->geometry();
        m_footer->setGeometry(frameWidth(), vr.bottom() + 1, width() - 2 * frameWidth(), h);
        m_footer->raise();
    }
}

void DBGrid::updateGeometries()
{
    // A grid not on screen places its headers and scroll bars when it is shown: a window adds its
    // columns one by one while it is built, and each placing measures every title again.
    if (!isVisible()) {
        m_geometriesPending = true;
        return;
    }
    m_geometriesPending = false;
    QTableView::updateGeometries();
    if (m_footer) { // not yet while the table is being built
        placeFooter();
        placeFilterBar();
        emit columnGeometryChanged();
    }
}

void DBGrid::showEvent(QShowEvent *e)
{
    attachModel();
    QTableView::showEvent(e);
    if (m_fitPending) {
        m_fitPending = false;
        const auto cols = visibleColumns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i]->width <= 0 || cols[i]->fitContents)
                fitColumn(i, *cols[i]);
    }
    if (m_geometriesPending)
        updateGeometries();
}

void DBGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    placeFooter();
    placeFilterBar();
    emit columnGeometryChanged();
}

void DBGrid::fitColumn(int index, DBGridColumn &column)
{
    // Title and the texts of the rows the view measures (those shown and some after them),
    // never wider than a screenful of the grid.
    const int texto = std::max(sizeHintForColumn(index), QTableView::horizontalHeader()->sectionSizeHint(index));
    const int largura = std::min(texto, std::max(scaled(this, 400), viewport()->width() * 2 / 3));
    if (largura <= columnWidth(index))
        return;
    setColumnWidth(index, largura);
    if (column.width > 0) // keeps the listing of the grid in step
        column.width = int(std::ceil(largura / designScale(this)));
}

QRect DBGrid::columnsRect(int first, int last) const
{
    attachModel();
    const int n = visibleColumnCount();
    if (first < 0 || last < first || last >= n)
        return {};
    const QHeaderView *h = QTableView::horizontalHeader();
    const int left = viewport()->x() + h->sectionViewportPosition(first);
    const int right = viewport()->x() + h->sectionViewportPosition(last) + h->sectionSize(last);
    return QRect(left, 0, right - left, height());
}

int DBGrid::visibleIndexOf(const QString &fieldName) const
{
    const auto cols = visibleColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i]->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DBGrid::keyPressEvent(QKeyEvent *e)
{
    attachModel();
    if (onKeyDown) {
        int key = e->key();
        ui::guarded([&] { onKeyDown(key, e->modifiers()); });
        if (key == 0) {
            e->accept();
            return;
        }
    }
    if (handleRowKey(e)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept(); // the grid keeps Enter: the window has already moved its column
}

bool DBGrid::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && menuShortcutFor(this, static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return true;
    }
    if (e->type() == QEvent::KeyPress && cellNavigation != CellNavigation::Off) {
        // Tab walks the cells instead of leaving the grid
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QTableView::event(e);
}

// ---- filtering mode ----------------------------------------------------------------------------

int DBGrid::filterBarHeight() const
{
    return m_filterMode ? fontMetrics().height() + 10 : 0;
}

void DBGrid::setFilterMode(bool on)
{
    attachModel();
    if (m_filterMode == on)
        return;
    m_filterMode = on;
    if (!on) {
        delete m_filterBar;
        m_filterBar = nullptr;
        m_filters.clear();
        applyFilters();
        QTableView::updateGeometries();
        placeFooter();
        return;
    }
    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("FilterBar"));
    m_filterBar->setAutoFillBackground(true);
    m_filterBar->show();
    rebuildFilterBar();
    updateGeometries();
    applyFilters();
}

void DBGrid::rebuildFilterBar()
{
    if (!m_filterBar)
        return;
    const auto cols = visibleColumns();
    QStringList wanted;
    for (const DBGridColumn *c : cols)
        wanted << c->fieldName;
    QStringList have;
    for (QLineEdit *e : m_filterBar->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        have << e->property("field").toString();
    if (have == wanted)
        return;
    qDeleteAll(m_filterBar->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly));
    for (const DBGridColumn *c : cols) {
        auto *e = new QLineEdit(m_filterBar);
        e->setObjectName(QStringLiteral("Filtro_") + c->fieldName);
        e->setProperty("field", c->fieldName);
        e->setPlaceholderText(QStringLiteral("Filtrar"));
        e->setClearButtonEnabled(true);
        e->setText(m_filters.value(c->fieldName.toLower()));
        const QString campo = c->fieldName;
        connect(e, &QLineEdit::textEdited, this, [this, campo](const QString &t) { setColumnFilter(campo, t); });
        e->show();
    }
    placeFilterBar();
}

void DBGrid::placeFilterBar()
{
    if (!m_filterBar)
        return;
    const int h = filterBarHeight();
    // The bar takes a strip at the top of the viewport's margin, right under the column titles.
    QMargins margins = viewportMargins();
    const int titles = QTableView::horizontalHeader()->isHidden() ? 0 : QTableView::horizontalHeader()->height();
    if (margins.top() != titles + h) {
        margins.setTop(titles + h);
        setViewportMargins(margins);
    }
    const QRect vr = viewport()->geometry();
    m_filterBar->setGeometry(vr.left(), vr.top() - h, vr.width(), h);
    QTableView::horizontalHeader()->setGeometry(vr.left(), vr.top() - h - titles, vr.width(), titles);
    if (!verticalHeader()->isHidden())
        verticalHeader()->setGeometry(vr.left() - verticalHeader()->width(), vr.top(), verticalHeader()->width(),
                                      vr.height());
    for (QLineEdit *e : m_filterBar->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        const int i = visibleIndexOf(e->property("field").toString());
        const QRect r = i >= 0 ? columnsRect(i, i) : QRect();
        e->setVisible(!r.isEmpty());
        if (!r.isEmpty())
            e->setGeometry(r.x() - vr.left() + 1, 2, r.width() - 2, h - 4);
    }
    m_filterBar->raise();
}

QString DBGrid::columnFilter(const QString &fieldName) const
{
    return m_filters.value(fieldName.toLower());
}

void DBGrid::setColumnFilter(const QString &fieldName, const QString &text)
{
    if (!m_filterMode)
        return;
    const QString campo = fieldName.toLower();
    if (text.isEmpty())
        m_filters.remove(campo);
    else
        m_filters.insert(campo, text);
    if (QWidget *w = filterEditor(fieldName))
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text() != text)
            e->setText(text);
    applyFilters();
    if (onFilterChanged)
        ui::guarded([this] { onFilterChanged(); });
}

QWidget *DBGrid::filterEditor(const QString &fieldName) const
{
    if (!m_filterBar)
        return nullptr;
    for (QLineEdit *e : m_filterBar->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (e->property("field").toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

void DBGrid::applyFilters()
{
    attachModel();
    Dataset *ds = dataset();
    const int n = ds && ds->active() ? qMin(ds->recordCount(), m_model->rowCount()) : 0;
    // The columns filtered, with their filter texts.
    std::vector<std::pair<int, QString>> filtros;
    const auto cols = visibleColumns();
    for (int c = 0; c < cols.size(); ++c)
        if (const QString t = m_filters.value(cols[c]->fieldName.toLower()); !t.isEmpty())
            filtros.emplace_back(c, t);
    for (int r = 0; r < n; ++r) {
        bool mostra = true;
        for (const auto &[c, t] : filtros) {
            const QString texto = m_model->data(m_model->cell(r, c), Qt::DisplayRole).toString();
            if (!texto.contains(t, Qt::CaseInsensitive)) {
                mostra = false;
                break;
            }
        }
        if (isRowHidden(r) == mostra)
            setRowHidden(r, !mostra);
    }
}

int DBGrid::shownRowCount() const
{
    attachModel();
    const int n = m_model->rowCount();
    int shown = 0;
    for (int r = 0; r < n; ++r)
        if (!isRowHidden(r))
            ++shown;
    return shown;
}

} // namespace platform::controls
