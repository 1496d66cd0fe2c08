/*
 * Shows a dataset to Qt views as a read-only table, asking the dataset for every cell at the
 * moment a view wants it and keeping no values of its own. What it does keep is the list of
 * visible fields and the record count last announced, both renewed by reset(). The data source
 * leads to the dataset, whose signals become model signals: a new layout resets the model, changed
 * values repaint the current row, and a cursor move is passed on as currentRowChanged.
 * setDataSource() wires this up and wires it again whenever the source changes its dataset.
 */
#include "db/DatasetModel.h"

namespace platform::db {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

Dataset *DatasetModel::dataset() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DatasetModel::setDataSource(DataSource *source)
{
    for (const auto &c : m_links)
        disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        // The first two links belong to the source and must survive a change of dataset, so the
        // hook drops only those from index 2 on. The order in which the links are added therefore
        // matters: anything put before or between the two source links would shift them.
        auto hook = [this] {
            for (int i = 2; i < m_links.size(); ++i)
                disconnect(m_links[i]);
            m_links = m_links.mid(0, 2);
            if (Dataset *ds = dataset()) {
                m_links << connect(ds, &Dataset::layoutChanged, this, &DatasetModel::reset);
                m_links << connect(ds, &Dataset::stateChanged, this, &DatasetModel::datasetStateChanged);
                m_links << connect(ds, &Dataset::dataChanged, this, [this] {
                    Dataset *d = dataset();
                    if (d && d->currentIndex() >= 0 && !m_columns.isEmpty())
                        emit dataChanged(index(d->currentIndex(), 0),
                                         index(d->currentIndex(), int(m_columns.size()) - 1));
                });
                m_links << connect(ds, &Dataset::recordChanged, this, [this] {
                    if (Dataset *d = dataset())
                        emit currentRowChanged(d->currentIndex());
                });
            }
            reset();
        };
        m_links << connect(source, &DataSource::datasetChanged, this, hook);
        // A QPointer is already null when destroyed is emitted, so this reset finds no dataset and
        // leaves an empty model.
        m_links << connect(source, &QObject::destroyed, this, [this] { reset(); });
        hook();
    } else
        reset();
}

void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    Dataset *ds = dataset();
    if (!ds || !ds->active())
        return;
    for (Field *f : ds->fields())
        if (f->visible())
            m_columns << f;
}

void DatasetModel::reset()
{
    beginResetModel();
    rebuildColumns();
    endResetModel();
    // Kept because rowCount() follows the dataset live: datasetStateChanged() needs the old count
    // to notice that records came or went.
    m_rows = rowCount();
}

void DatasetModel::datasetStateChanged()
{
    Dataset *ds = dataset();
    // With 5 records announced and a sixth being inserted, the counts differ and the model resets;
    // an edit of an existing record leaves count and columns alike, so only its row repaints and
    // the view keeps its selection and scroll position.
    const QList<Field *> shown = m_columns;
    rebuildColumns();
    if (!ds || !ds->active() || ds->recordCount() != m_rows || m_columns != shown) {
        reset();
        return;
    }
    const int row = ds->currentIndex();
    if (row >= 0 && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

Field *DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    Dataset *ds = dataset();
    return ds && ds->active() ? ds->recordCount() : 0;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    Dataset *ds = dataset();
    Field *f = fieldAt(index.column());
    if (!ds || !f || !ds->active() || index.row() >= ds->recordCount())
        return {};
    // The provider goes first for every role but the display text, and an invalid answer from it
    // falls through to the defaults below.
    if (roleProvider && role != Qt::DisplayRole) {
        const QVariant v = roleProvider(index.row(), index.column(), role);
        if (v.isValid())
            return v;
    }
    switch (role) {
    case Qt::DisplayRole:
        return ds->displayTextAt(index.row(), *f);
    case Qt::EditRole:
        return ds->valueAt(index.row(), *f);
    case Qt::TextAlignmentRole:
        return int(f->alignment());
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (Field *f = fieldAt(section))
            return f->displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace platform::db
