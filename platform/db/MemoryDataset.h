#pragma once
// A dataset of text fields that lives in memory only (a client dataset): its fields are declared,
// createDataSet() opens it empty, and rows are appended and edited locally.
#include "db/Dataset.h"

namespace platform::db {

class MemoryDataset : public Dataset {
    Q_OBJECT
public:
    explicit MemoryDataset(QObject *parent = nullptr) : Dataset(parent) {}

    // A text field of at most `size` characters.
    void addFieldDef(const QString &name, int size);
    // Opens the dataset again without rows.
    void createDataSet();

protected:
    ResultPtr openResult() override;

private:
    QList<QPair<QByteArray, int>> m_defs;
};

} // namespace platform::db
