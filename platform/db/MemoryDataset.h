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
    // An exact number of `precision` digits, `scale` of them decimals (a NUMERIC column).
    void addNumericFieldDef(const QString &name, int precision, int scale);
    // A date and time (a TIMESTAMP column).
    void addDateTimeFieldDef(const QString &name);
    // Opens the dataset again without rows.
    void createDataSet();

protected:
    ResultPtr openResult() override;

private:
    struct Def {
        QByteArray name;
        unsigned type; // the server's type oid
        int typmod;
    };
    QList<Def> m_defs;
};

} // namespace platform::db
