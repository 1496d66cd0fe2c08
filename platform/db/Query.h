#pragma once
// A query on a named database: SQL text as a list of lines with named parameters.
#include "db/Dataset.h"
#include "db/Params.h"

#include <QPointer>
#include <QStringList>

namespace platform::db {

class DataSource;

class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr, const QString &databaseName = kBaseDaBiblioteca);
    // A query on that connection itself, whatever other connections share its name.
    Query(QObject *parent, Database &db);
    ~Query() override;

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    Database &database() const; // raises when the name matches no database

    // The SQL text. Changing it closes the query and rebuilds the parameters, keeping the values
    // of the names that stay.
    const QStringList &sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(u'\n'); }
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    void clearSql() { setSql(QStringList()); }
    void addSql(const QString &line);
    void setSqlLine(int index, const QString &line);

    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    Param &paramByName(const QString &name) { return m_params.paramByName(name); }

    // Parameters without a value take the value of the master's field of the same name, and
    // the query reopens whenever the master moves to another record.
    void setMasterSource(DataSource *master);
    DataSource *masterSource() const { return m_master; }

    void prepare() {}
    // How the connection plans the text (Database::Plan): for each run's values unless told
    // that its values only pick rows by their keys.
    void setPlan(Database::Plan plan) { m_plan = plan; }
    Database::Plan plan() const { return m_plan; }
    // Runs a statement that returns no rows; returns the number of rows it touched.
    int execSQL();
    // The statement open() sends with the parameters as they stand (Database::readAhead).
    Database::Statement statement() const;
    int rowsAffected() const { return m_rowsAffected; }

protected:
    ResultPtr openResult() override;

private:
    QList<BoundValue> boundValues() const;
    QString m_databaseName;
    QPointer<Database> m_connection; // the connection the query was made on, when it was given one
    bool m_ownConnection = false;
    QStringList m_sql;
    Params m_params;
    DataSource *m_master = nullptr;
    QMetaObject::Connection m_masterLink;
    Bookmark m_masterRecord = 0; // the master record the detail was last opened for
    int m_rowsAffected = 0;
    Database::Plan m_plan = Database::Plan::ForValues;
};

// The statements that write one changed record of a dataset: ":FIELD" takes the new value and
// ":OLD_FIELD" the value the record had when it was read.
class UpdateSQL : public QObject {
    Q_OBJECT
public:
    explicit UpdateSQL(QObject *parent = nullptr) : QObject(parent) {}
    QStringList insertSql, modifySql, deleteSql;
    void apply(Dataset &ds, UpdateStatus kind, Database &db,
               const std::function<QVariant(const QString &, bool old)> &valueOf);
};

} // namespace platform::db
