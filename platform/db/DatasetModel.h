#pragma once
// A table model over a dataset, so that any Qt view shows it: one row per record, one column
// per visible field, texts as the fields display them.
#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace platform::db {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);
    void setDataSource(DataSource *source);
    Dataset *dataset() const;
    Field *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Extra roles a view may ask for per record (colours of a row, for instance).
    std::function<QVariant(int row, int column, int role)> roleProvider;

    // Re-reads the column list and every row.
    void reset();
    // A new state of the dataset (edit, insert, post, cancel): the current record repaints; the
    // model resets only when the records or the columns are no longer those it shows.
    void datasetStateChanged();

signals:
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    QPointer<DataSource> m_source;
    QList<Field *> m_columns;
    QList<QMetaObject::Connection> m_links;
    int m_rows = 0; // the records the views were last told of
};

} // namespace platform::db
