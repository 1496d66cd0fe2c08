#include "db/Database.h"

#include "core/Errors.h"
#include "db/Dataset.h"

#include <libpq-fe.h>

#include <vector>

namespace platform::db {

void ResultDeleter::operator()(PGresult *r) const
{
    PQclear(r);
}

namespace {
QList<Database *> &registry()
{
    static QList<Database *> dbs;
    return dbs;
}
}

Database *findDatabase(const QString &name)
{
    for (Database *db : registry())
        if (db->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void registerDatabase(Database *db)
{
    if (!registry().contains(db))
        registry().append(db);
}

void unregisterDatabase(Database *db)
{
    registry().removeAll(db);
}

void throwResultError(PGresult *res, PGconn *conn)
{
    auto field = [res](int code) {
        const char *v = res ? PQresultErrorField(res, code) : nullptr;
        return v ? QString::fromUtf8(v) : QString();
    };
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty()) {
        const char *m = res ? PQresultErrorMessage(res) : nullptr;
        if ((!m || !*m) && conn)
            m = PQerrorMessage(conn);
        message = QString::fromUtf8(m ? m : "").trimmed();
    }
    if (message.isEmpty())
        message = QStringLiteral("Database failure");
    throw DatabaseError(message, field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_DETAIL),
                        field(PG_DIAG_MESSAGE_HINT), field(PG_DIAG_CONSTRAINT_NAME));
}

Database::Database(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    registerDatabase(this);
}

Database::~Database()
{
    closeDatasets();
    for (Dataset *ds : m_datasets)
        ds->detachFromDatabase();
    close();
    unregisterDatabase(this);
}

void Database::setParams(const QStringList &lines)
{
    if (connected())
        throw Exception(QStringLiteral("Cannot change the parameters of an open database"));
    m_params = lines;
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const int eq = int(line.indexOf(u'='));
        if (eq < 0)
            continue;
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::attach(PGconn *handle)
{
    if (!handle)
        throw Exception(QStringLiteral("Invalid database handle"));
    if (PQstatus(handle) != CONNECTION_OK)
        throw DatabaseError(QString::fromUtf8(PQerrorMessage(handle)).trimmed());
    close();
    m_conn = handle;
    m_attached = true;
}

void Database::detach()
{
    if (m_attached) {
        m_conn = nullptr;
        m_attached = false;
    }
}

void Database::open()
{
    if (m_conn)
        return;
    QList<QByteArray> keys, values;
    auto add = [&](const char *key, const QString &value) {
        if (!value.isEmpty()) {
            keys << key;
            values << value.toUtf8();
        }
    };
    add("dbname", paramValue(QStringLiteral("SERVER NAME")));
    add("user", paramValue(QStringLiteral("USER NAME")));
    add("password", paramValue(QStringLiteral("PASSWORD")));
    keys << "application_name";
    values << QByteArray("zorva-library");
    std::vector<const char *> k, v;
    for (int i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(k.data(), v.data(), 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DatabaseError(msg, QStringLiteral("08001"));
    }
    m_conn = conn;
    m_attached = false;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            PQfinish(m_conn);
            m_conn = nullptr;
            throw;
        }
    }
}

void Database::close()
{
    if (!m_conn)
        return;
    closeDatasets();
    if (!m_attached)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_attached = false;
}

void Database::ensureConnected()
{
    if (!m_conn)
        open();
}

bool Database::inTransaction() const
{
    if (!m_conn)
        return false;
    const auto s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Database::startTransaction()
{
    ensureConnected();
    if (inTransaction())
        throw Exception(QStringLiteral("A transaction is already active"));
    executeDirect(QStringLiteral("BEGIN"));
}

void Database::commit()
{
    ensureConnected();
    executeDirect(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    ensureConnected();
    executeDirect(QStringLiteral("ROLLBACK"));
}

void Database::executeDirect(const QString &sql)
{
    ensureConnected();
    ++m_statements;
    ResultPtr res(PQexec(m_conn, sql.toUtf8().constData()));
    const auto st = PQresultStatus(res.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throwResultError(res.get(), m_conn);
}

ResultPtr Database::run(const QByteArray &sql, const QList<BoundValue> &values)
{
    const int n = int(values.size());
    std::vector<unsigned int> types(n);
    std::vector<const char *> data(n);
    for (int i = 0; i < n; ++i) {
        types[i] = values[i].typeOid;
        data[i] = values[i].isNull ? nullptr : values[i].text.constData();
    }
    ++m_statements;
    ResultPtr res(PQexecParams(m_conn, sql.constData(), n, types.data(), data.data(), nullptr, nullptr, 0));
    return res;
}

ResultPtr Database::execute(const QString &sql, const QList<BoundValue> &values)
{
    ensureConnected();
    const QByteArray text = sql.toUtf8();
    const bool guarded = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    if (guarded)
        executeDirect(QStringLiteral("SAVEPOINT zorva_statement"));
    ResultPtr res = run(text, values);
    const auto st = PQresultStatus(res.get());
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
    if (guarded) {
        if (ok) {
            // The statement may have ended the transaction itself (a COMMIT inside a block).
            if (PQtransactionStatus(m_conn) == PQTRANS_INTRANS)
                executeDirect(QStringLiteral("RELEASE SAVEPOINT zorva_statement"));
        } else if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            ResultPtr back(PQexec(m_conn, "ROLLBACK TO SAVEPOINT zorva_statement; RELEASE SAVEPOINT zorva_statement"));
            ++m_statements;
        }
    }
    if (!ok)
        throwResultError(res.get(), m_conn);
    return res;
}

void Database::registerDataset(Dataset *ds)
{
    if (!m_datasets.contains(ds))
        m_datasets.append(ds);
}

void Database::unregisterDataset(Dataset *ds)
{
    m_datasets.removeAll(ds);
}

void Database::closeDatasets()
{
    const auto copy = m_datasets;
    for (Dataset *ds : copy)
        ds->close();
}

} // namespace platform::db
