#include "db/Database.h"

#include "core/Errors.h"
#include "db/Dataset.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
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
} // namespace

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
    throw DatabaseError(message, field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT),
                        field(PG_DIAG_CONSTRAINT_NAME));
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
        throw Exception(QStringLiteral("Os parâmetros de uma conexão aberta não podem ser alterados"));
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
        throw Exception(QStringLiteral("Conexão com o banco de dados inválida"));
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
        throw Exception(QStringLiteral("Já há uma transação ativa"));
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
    if (afterRollback)
        afterRollback(*this);
}

void Database::executeDirect(const QString &sql)
{
    ensureConnected();
    ++m_statements;
    ++m_roundTrips;
    ResultPtr res(PQexec(m_conn, sql.toUtf8().constData()));
    const auto st = PQresultStatus(res.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throwResultError(res.get(), m_conn);
}

namespace {

// Transaction control (and savepoints of the caller's own) runs without the statement guard: a
// savepoint around it would end with the transaction, or swallow the caller's savepoint.
bool controlsTransaction(const QByteArray &sql)
{
    const char *p = sql.constData(), *end = p + sql.size();
    for (;;) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (end - p >= 2 && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
            static const char kClose[] = "*/";
            const char *close = std::search(p + 2, end, kClose, kClose + 2);
            p = close == end ? end : close + 2;
        } else
            break;
    }
    const char *word = p;
    while (p < end && std::isalpha(static_cast<unsigned char>(*p)))
        ++p;
    const QByteArray first = QByteArray(word, int(p - word)).toUpper();
    return first == "BEGIN" || first == "START" || first == "COMMIT" || first == "END" || first == "ROLLBACK" ||
           first == "ABORT" || first == "SAVEPOINT" || first == "RELEASE" || first == "PREPARE";
}

struct Parameters {
    std::vector<unsigned int> types;
    std::vector<const char *> data;
    explicit Parameters(const QList<BoundValue> &values) : types(size_t(values.size())), data(size_t(values.size()))
    {
        for (int i = 0; i < int(values.size()); ++i) {
            types[size_t(i)] = values[i].typeOid;
            data[size_t(i)] = values[i].isNull ? nullptr : values[i].text.constData();
        }
    }
    int count() const { return int(types.size()); }
};

bool succeeded(const PGresult *r)
{
    const auto st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

} // namespace

ResultPtr Database::run(const QByteArray &sql, const QList<BoundValue> &values)
{
    const Parameters p(values);
    ++m_statements;
    ++m_roundTrips;
    return ResultPtr(
        PQexecParams(m_conn, sql.constData(), p.count(), p.types.data(), p.data.data(), nullptr, nullptr, 0));
}

ResultPtr Database::runGuarded(const QByteArray &sql, const QList<BoundValue> &values)
{
    // SAVEPOINT, the statement and RELEASE travel as one batch (libpq's pipeline mode) and come
    // back together: one round trip. A failing statement makes the server skip the RELEASE; the
    // savepoint is then rolled back in a second trip, so the statement undoes only itself.
    static const char *const kSavepoint = "SAVEPOINT zorva_statement";
    static const char *const kRelease = "RELEASE SAVEPOINT zorva_statement";
    if (PQenterPipelineMode(m_conn) != 1)
        throwResultError(nullptr, m_conn);
    const Parameters p(values);
    const bool sent = PQsendQueryParams(m_conn, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                      PQsendQueryParams(m_conn, sql.constData(), p.count(), p.types.data(), p.data.data(), nullptr,
                                        nullptr, 0) == 1 &&
                      PQsendQueryParams(m_conn, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                      PQpipelineSync(m_conn) == 1;
    m_statements += 3;
    ++m_roundTrips;
    // The results of the three statements in order, then the end of the batch. A statement's
    // results end with a null; the batch ends with its sync mark (or a lost connection).
    ResultPtr results[3];
    for (int i = 0; sent && i < 3; ++i) {
        while (PGresult *r = PQgetResult(m_conn)) {
            if (!results[i])
                results[i].reset(r);
            else
                PQclear(r);
        }
        if (PQstatus(m_conn) == CONNECTION_BAD)
            break;
    }
    if (sent && PQstatus(m_conn) != CONNECTION_BAD)
        while (PGresult *r = PQgetResult(m_conn)) {
            const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (end)
                break;
        }
    if (PQexitPipelineMode(m_conn) != 1 || !sent)
        throwResultError(results[0] && !succeeded(results[0].get()) ? results[0].get() : nullptr, m_conn);
    if (!results[0] || !succeeded(results[0].get()))
        throwResultError(results[0].get(), m_conn);
    if (!results[1] || !succeeded(results[1].get())) {
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            ResultPtr back(PQexec(m_conn, "ROLLBACK TO SAVEPOINT zorva_statement; RELEASE SAVEPOINT zorva_statement"));
            m_statements += 2;
            ++m_roundTrips;
        }
        throwResultError(results[1].get(), m_conn);
    }
    if (!results[2] || !succeeded(results[2].get()))
        throwResultError(results[2].get(), m_conn);
    return std::move(results[1]);
}

bool Database::connectionLost() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_BAD;
}

ResultPtr Database::execute(const QString &sql, const QList<BoundValue> &values)
{
    // The server takes texts up to their first NUL: a value with one inside would be sent cut
    // ("Banana\0' OR ..." searched as "Banana"), so it is refused rather than changed.
    for (const BoundValue &v : values)
        if (!v.isNull && v.text.contains('\0'))
            throw Exception(QStringLiteral("Valor com caractere nulo não é aceito."));
    if (sql.contains(QChar(u'\0')))
        throw Exception(QStringLiteral("Comando com caractere nulo não é aceito."));
    ensureConnected();
    if (beforeExecute)
        beforeExecute(sql, values);
    const QByteArray text = sql.toUtf8();
    if (PQtransactionStatus(m_conn) == PQTRANS_INTRANS && !controlsTransaction(text))
        return runGuarded(text, values);
    ResultPtr res = run(text, values);
    if (!succeeded(res.get()))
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
