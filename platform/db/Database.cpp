#include "db/Database.h"

#include "core/Errors.h"
#include "db/Dataset.h"

#include <QHash>
#include <QRandomGenerator>

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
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
// Connections are made and dropped on the sending threads too (calls to outside services run
// off the window's thread, each on a connection of its own).
std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

Database *findDatabase(const QString &name)
{
    const std::lock_guard<std::mutex> guard(registryLock());
    for (Database *db : registry())
        if (db->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void registerDatabase(Database *db)
{
    const std::lock_guard<std::mutex> guard(registryLock());
    if (!registry().contains(db))
        registry().append(db);
}

void unregisterDatabase(Database *db)
{
    const std::lock_guard<std::mutex> guard(registryLock());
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

// The statements prepared on one connection: a text with its parameter types, and the name it
// runs by. Names carry a prefix drawn for the connection, so that two libraries (two copies of
// this layer) sharing the host's session never meet, and are made once: a connection holds at
// most kMost of them, and any text beyond runs unnamed, as every text did before.
//
// A kept statement is planned again for each run's values (plan_cache_mode force_custom_plan, set
// on the connection before its first statement is kept and reset when a shared session is handed
// back): PostgreSQL would otherwise switch a statement to one plan for any value after its fifth
// run, and such a plan reads the lists' optional filters ("0, or equal to") badly: the billing
// list of ten days took 107 ms so, against 41 ms planned for its values. What is kept is the
// parsing and rewriting of the text.
struct Database::Prepared {
    static constexpr int kMost = 1000;
    PGconn *conn = nullptr;
    int backend = 0;
    QByteArray prefix;
    quint64 made = 0;
    QHash<QByteArray, QByteArray> names;
    bool customPlans = false;

    explicit Prepared(PGconn *c)
        : conn(c), backend(PQbackendPID(c)),
          prefix("zorva_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '_')
    {
    }
    static QByteArray key(const QByteArray &sql, const std::vector<unsigned int> &types)
    {
        QByteArray k = sql;
        k += '\0';
        k.append(reinterpret_cast<const char *>(types.data()), qsizetype(types.size() * sizeof(unsigned int)));
        return k;
    }
};

// A statement of a batch sent ahead: its text and values, the name it runs under and whether
// the batch prepares it.
struct Database::Sent {
    QByteArray sql, key, name;
    QList<BoundValue> values;
    bool parse = false;
};

// What was sent without waiting, whose answer has not been read yet: the reads, behind the
// statement of sendWithoutWaiting (none for readAheadWithoutWaiting).
struct Database::InFlight {
    std::optional<Sent> lead;
    std::vector<Sent> sent;
    const Sent *first() const { return lead ? &*lead : nullptr; }
};

// What came back of a batch sent ahead: the lead's result (and its failed preparation), the reads
// that succeeded, and whether the batch came back whole.
struct Database::Answer {
    ResultPtr leadResult, leadParse;
    std::vector<ReadAhead> kept;
    bool whole = false;
};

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
    readyToPrepare();
}

void Database::detach()
{
    dropReadAhead();
    m_beginPending = false;
    if (m_attached) {
        forgetPrepared(true);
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
    // What the server lists the connection as ("APPLICATION NAME"; the library's by default).
    const QString aplicacao = paramValue(QStringLiteral("APPLICATION NAME"));
    keys << "application_name";
    values << (aplicacao.isEmpty() ? QByteArray("zorva-library") : aplicacao.toUtf8());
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
    m_beginPending = false;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            PQfinish(m_conn);
            m_conn = nullptr;
            throw;
        }
    }
    readyToPrepare();
}

void Database::close()
{
    m_beginPending = false;
    if (!m_conn)
        return;
    dropReadAhead();
    closeDatasets();
    forgetPrepared(m_attached);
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
    if (m_inFlight)
        return false; // what was sent without waiting is a unit of work of its own

    if (m_beginPending)
        return true;
    const auto s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Database::startTransaction()
{
    ensureConnected();
    if (inTransaction())
        throw Exception(QStringLiteral("Já há uma transação ativa"));
    dropReadAhead();
    m_beginPending = true;
}

void Database::commit()
{
    ensureConnected();
    if (m_beginPending) {
        // nothing ran: there is nothing to commit
        m_beginPending = false;
        return;
    }
    executeDirect(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    ensureConnected();
    if (m_beginPending) {
        // nothing ran: nothing to undo, and no session state was touched
        m_beginPending = false;
        return;
    }
    executeDirect(QStringLiteral("ROLLBACK"));
    if (afterRollback)
        afterRollback(*this);
}

void Database::sendPendingBegin()
{
    if (!m_beginPending)
        return;
    m_beginPending = false;
    ++m_statements;
    ++m_roundTrips;
    ResultPtr res(PQexec(m_conn, "BEGIN"));
    if (PQresultStatus(res.get()) != PGRES_COMMAND_OK)
        throwResultError(res.get(), m_conn);
}

void Database::executeDirect(const QString &sql)
{
    ensureConnected();
    dropReadAhead();
    // a pending BEGIN travels in front of the text, in the same trip
    QByteArray text = sql.toUtf8();
    if (m_beginPending) {
        m_beginPending = false;
        static const QByteArray kBegin = QByteArray("BEGIN") + ';';
        text.prepend(kBegin);
        ++m_statements;
    }
    ++m_statements;
    ++m_roundTrips;
    ResultPtr res(PQexec(m_conn, text.constData()));
    const auto st = PQresultStatus(res.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throwResultError(res.get(), m_conn);
}

namespace {

// The first word of a statement, in capitals, past its leading comments.
QByteArray firstWord(const QByteArray &sql)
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
    return QByteArray(word, int(p - word)).toUpper();
}

// Transaction control (and savepoints of the caller's own) runs without the statement guard: a
// savepoint around it would end with the transaction, or swallow the caller's savepoint.
bool controlsTransaction(const QByteArray &first)
{
    return first == "BEGIN" || first == "START" || first == "COMMIT" || first == "END" || first == "ROLLBACK" ||
           first == "ABORT" || first == "SAVEPOINT" || first == "RELEASE" || first == "PREPARE";
}

// Queries and data changes are prepared by name; session settings and other commands run unnamed.
bool preparable(const QByteArray &first)
{
    return first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
           first == "VALUES" || first == "TABLE" || first == "MERGE";
}

// Statements that only read (a read's functions are the caller's to know).
bool reads(const QByteArray &first)
{
    return first == "SELECT" || first == "WITH" || first == "VALUES" || first == "TABLE";
}

bool sameValues(const QList<BoundValue> &a, const QList<BoundValue> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < int(a.size()); ++i)
        if (a[i].typeOid != b[i].typeOid || a[i].isNull != b[i].isNull || (!a[i].isNull && a[i].text != b[i].text))
            return false;
    return true;
}

// The first result of a batch's next step (the others of that step are dropped).
ResultPtr stepResult(PGconn *c)
{
    ResultPtr first;
    while (PGresult *r = PQgetResult(c)) {
        if (!first)
            first.reset(r);
        else
            PQclear(r);
    }
    return first;
}

// Reads what is left of a batch up to its sync mark.
void untilSync(PGconn *c)
{
    while (PGresult *r = PQgetResult(c)) {
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end)
            break;
    }
}

QByteArray sqlState(const PGresult *r)
{
    const char *v = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return v ? QByteArray(v) : QByteArray();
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
    sendPendingBegin();
    const Parameters p(values);
    ++m_statements;
    ++m_roundTrips;
    return ResultPtr(
        PQexecParams(m_conn, sql.constData(), p.count(), p.types.data(), p.data.data(), nullptr, nullptr, 0));
}

ResultPtr Database::runBatch(const QByteArray &sql, const QList<BoundValue> &values, bool guarded, bool prepare,
                             Plan plan, bool retried)
{
    // What travels as one batch (libpq's pipeline mode) and comes back together, one round trip:
    // inside a transaction the statement between a SAVEPOINT and its RELEASE, so that a failing
    // statement undoes only itself (the server then skips the RELEASE and the savepoint is rolled
    // back in a second trip); before a text's first run on this connection, its preparation; a
    // statement whose plan is kept runs between the settings that let it use its one plan and
    // put back the planning for values (a failing statement skips the second, and its rollback,
    // to the savepoint or of the batch's own transaction, undoes the first).
    static const char *const kSavepoint = "SAVEPOINT zorva_statement";
    static const char *const kRelease = "RELEASE SAVEPOINT zorva_statement";
    static const char *const kOnePlan = "SET plan_cache_mode = force_generic_plan";
    static const char *const kPlansForValues = "SET plan_cache_mode = force_custom_plan";
    const Parameters p(values);
    prepare = prepare && readyToPrepare();
    QByteArray key, name;
    bool parse = false;
    if (prepare) {
        key = Prepared::key(sql, p.types);
        name = m_prepared->names.value(key);
        if (name.isEmpty() && m_prepared->names.size() < Prepared::kMost) {
            name = m_prepared->prefix + QByteArray::number(++m_prepared->made);
            parse = true;
        }
    }
    const bool onePlan = plan == Plan::Kept && !name.isEmpty();
    if (PQenterPipelineMode(m_conn) != 1)
        throwResultError(nullptr, m_conn);
    enum Step { Begin, Savepoint, Parse, OnePlan, Statement, PlansForValues, Release, Steps };
    std::vector<Step> steps;
    bool sent = true;
    const auto send = [&](Step step, const char *text) {
        steps.push_back(step);
        sent = sent && PQsendQueryParams(m_conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    // the transaction's BEGIN, when this is its first statement
    const bool begin = m_beginPending;
    m_beginPending = false;
    if (begin)
        send(Begin, "BEGIN");
    if (guarded)
        send(Savepoint, kSavepoint);
    if (parse) {
        steps.push_back(Parse);
        sent = sent && PQsendPrepare(m_conn, name.constData(), sql.constData(), p.count(), p.types.data()) == 1;
    }
    if (onePlan)
        send(OnePlan, kOnePlan);
    steps.push_back(Statement);
    if (!name.isEmpty())
        sent =
            sent && PQsendQueryPrepared(m_conn, name.constData(), p.count(), p.data.data(), nullptr, nullptr, 0) == 1;
    else
        sent = sent && PQsendQueryParams(m_conn, sql.constData(), p.count(), p.types.data(), p.data.data(), nullptr,
                                         nullptr, 0) == 1;
    if (onePlan)
        send(PlansForValues, kPlansForValues);
    if (guarded)
        send(Release, kRelease);
    sent = sent && PQpipelineSync(m_conn) == 1;
    m_statements += (guarded ? 3 : 1) + (onePlan ? 2 : 0) + (begin ? 1 : 0);
    ++m_roundTrips;
    // The results of the steps in order, then the end of the batch. A step's results end with a
    // null; the batch ends with its sync mark (or a lost connection).
    ResultPtr results[Steps];
    for (size_t i = 0; sent && i < steps.size(); ++i) {
        results[steps[i]] = stepResult(m_conn);
        if (PQstatus(m_conn) == CONNECTION_BAD)
            break;
    }
    if (sent && PQstatus(m_conn) != CONNECTION_BAD)
        untilSync(m_conn);
    const ResultPtr &first = results[steps.front()];
    // A connection lost on the way is reported as the connection's failure ("server closed the
    // connection unexpectedly"), whatever step met it.
    if (PQstatus(m_conn) == CONNECTION_BAD && *PQerrorMessage(m_conn))
        throwResultError(nullptr, m_conn);
    if (PQexitPipelineMode(m_conn) != 1 || !sent)
        throwResultError(first && !succeeded(first.get()) ? first.get() : nullptr, m_conn);
    if (begin && (!results[Begin] || !succeeded(results[Begin].get())))
        throwResultError(results[Begin].get(), m_conn);
    if (guarded && (!results[Savepoint] || !succeeded(results[Savepoint].get())))
        throwResultError(results[Savepoint].get(), m_conn);
    const bool parsed = parse && results[Parse] && succeeded(results[Parse].get());
    if (parsed)
        m_prepared->names.insert(key, name);
    if (!results[Statement] || !succeeded(results[Statement].get())) {
        if (guarded && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            ResultPtr back(PQexec(m_conn, "ROLLBACK TO SAVEPOINT zorva_statement; RELEASE SAVEPOINT zorva_statement"));
            m_statements += 2;
            ++m_roundTrips;
        }
        PGresult *failed = parse && !parsed ? results[Parse].get() : results[Statement].get();
        const QByteArray state = sqlState(failed);
        // A statement prepared earlier that is gone (the session's prepared statements were
        // discarded) or whose kept plan no longer fits the tables runs again, prepared anew.
        if (!retried && !name.isEmpty() && !parse && (state == "26000" || state == "0A000") &&
            PQstatus(m_conn) != CONNECTION_BAD) {
            if (state == "26000") {
                // every name may be gone: the texts are prepared again under new ones
                m_prepared->names.clear();
                m_prepared->prefix = "zorva_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '_';
            } else {
                m_prepared->names.remove(key);
                ResultPtr gone(PQexec(m_conn, ("DEALLOCATE " + name).constData()));
            }
            return runBatch(sql, values, guarded, prepare, plan, true);
        }
        throwResultError(failed, m_conn);
    }
    if (guarded && (!results[Release] || !succeeded(results[Release].get())))
        throwResultError(results[Release].get(), m_conn);
    return std::move(results[Statement]);
}

bool Database::readyToPrepare()
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return false;
    if (!m_prepared || m_prepared->conn != m_conn || m_prepared->backend != PQbackendPID(m_conn))
        m_prepared = std::make_unique<Prepared>(m_conn);
    // Set outside a transaction only, where no rollback can undo it.
    if (!m_prepared->customPlans && PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
        ++m_statements;
        ++m_roundTrips;
        ResultPtr r(PQexec(m_conn, "SET plan_cache_mode = force_custom_plan"));
        m_prepared->customPlans = PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    }
    return m_prepared->customPlans;
}

void Database::forgetPrepared(bool deallocate)
{
    if (!m_prepared)
        return;
    // A shared session outlives this layer: its statements and its plan setting are given back
    // when it is handed back (in one trip, and only outside a transaction, where a failure cannot
    // spoil one).
    if (deallocate && m_conn && m_prepared->conn == m_conn &&
        (m_prepared->customPlans || !m_prepared->names.isEmpty()) && PQstatus(m_conn) == CONNECTION_OK &&
        PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
        QByteArray sql = m_prepared->customPlans ? "RESET plan_cache_mode;" : "";
        for (const QByteArray &n : std::as_const(m_prepared->names))
            sql += "DEALLOCATE " + n + ';';
        m_statements += quint64(m_prepared->names.size()) + (m_prepared->customPlans ? 1 : 0);
        ++m_roundTrips;
        ResultPtr done(PQexec(m_conn, sql.constData()));
    }
    m_prepared.reset();
}

int Database::preparedCount() const
{
    return m_prepared && m_prepared->conn == m_conn ? int(m_prepared->names.size()) : 0;
}

bool Database::connectionLost() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_BAD;
}

ResultPtr Database::execute(const QString &sql, const QList<BoundValue> &values)
{
    return execute(sql, values, Plan::ForValues);
}

ResultPtr Database::execute(const QString &sql, const QList<BoundValue> &values, Plan plan)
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
    finishInFlight();
    if (m_answer) {
        if (m_answerLead->sql == text && sameValues(m_answerLead->values, values)) {
            // the statement sent without waiting: its reads behind went with it
            m_readBehind.clear();
            std::unique_ptr<Answer> a = std::move(m_answer);
            const std::unique_ptr<Sent> lead = std::move(m_answerLead);
            return leadOutcome(*lead, *a);
        }
        if (!reads(firstWord(text)))
            m_answer->kept.clear(); // the reads behind it may no longer hold; its lead's answer does
    }
    if (!m_readAhead.empty()) {
        if (ResultPtr kept = takeReadAhead(text, values))
            return kept;
        if (!reads(firstWord(text)))
            dropReadAhead();
    }
    const QByteArray first = firstWord(text);
    const auto status = PQtransactionStatus(m_conn);
    const bool inside = m_beginPending || status == PQTRANS_INTRANS;
    if (!m_readBehind.isEmpty()) {
        const QList<Statement> behind = std::exchange(m_readBehind, {});
        if (!inside && status == PQTRANS_IDLE && plan == Plan::ForValues && preparable(first) && readyToPrepare()) {
            dropReadAhead();
            const std::vector<Sent> lead = toSend({{sql, values}}, false);
            const std::vector<Sent> reads = toSend(behind, true);
            if (!lead.empty() && !lead.front().name.isEmpty())
                return sendAhead(lead.front(), reads);
        }
    }
    const bool guarded = inside && !controlsTransaction(first);
    const bool prepare = (inside || status == PQTRANS_IDLE) && preparable(first);
    if (guarded || prepare)
        return runBatch(text, values, guarded, prepare, plan);
    ResultPtr res = run(text, values);
    if (!succeeded(res.get()))
        throwResultError(res.get(), m_conn);
    return res;
}

std::vector<Database::Sent> Database::toSend(const QList<Statement> &statements, bool readsOnly)
{
    std::vector<Sent> sent;
    // Reads whose plan is kept run between the settings that let them use one plan and put back
    // the planning for values (in the batch's implicit transaction: a failing read, which skips
    // the rest of the batch, undoes the first setting too).
    bool kept = false;
    const auto plans = [&](bool keep) {
        if (keep == kept)
            return;
        kept = keep;
        sent.push_back({keep ? QByteArray("SET plan_cache_mode = force_generic_plan")
                             : QByteArray("SET plan_cache_mode = force_custom_plan"),
                        {},
                        {},
                        {}});
    };
    for (const Statement &st : statements) {
        Sent s{st.sql.toUtf8(), {}, {}, st.values};
        bool nul = st.sql.contains(QChar(u'\0'));
        for (const BoundValue &v : st.values)
            nul = nul || (!v.isNull && v.text.contains('\0'));
        if (nul || (readsOnly && !reads(firstWord(s.sql))))
            continue;
        if (readsOnly)
            plans(st.plan == Plan::Kept);
        const Parameters p(s.values);
        s.key = Prepared::key(s.sql, p.types);
        s.name = m_prepared->names.value(s.key);
        for (const Sent &e : sent)
            if (s.name.isEmpty() && e.key == s.key)
                s.name = e.name; // prepared earlier in this batch
        if (s.name.isEmpty() && m_prepared->names.size() + qsizetype(sent.size()) < Prepared::kMost) {
            s.name = m_prepared->prefix + QByteArray::number(++m_prepared->made);
            s.parse = true;
        }
        sent.push_back(std::move(s));
    }
    plans(false);
    return sent;
}

void Database::readAhead(const QList<Statement> &statements)
{
    readAheadWithoutWaiting(statements);
    finishInFlight();
}

bool Database::sendBatch(const Sent *lead, const std::vector<Sent> &sent)
{
    if (PQenterPipelineMode(m_conn) != 1)
        throwResultError(nullptr, m_conn);
    bool ok = true;
    const auto sendOne = [&](const Sent &s) {
        const Parameters p(s.values);
        if (s.parse)
            ok = ok && PQsendPrepare(m_conn, s.name.constData(), s.sql.constData(), p.count(), p.types.data()) == 1;
        if (!s.name.isEmpty())
            ok = ok &&
                 PQsendQueryPrepared(m_conn, s.name.constData(), p.count(), p.data.data(), nullptr, nullptr, 0) == 1;
        else
            ok = ok && PQsendQueryParams(m_conn, s.sql.constData(), p.count(), p.types.data(), p.data.data(), nullptr,
                                         nullptr, 0) == 1;
    };
    // The leading statement is a unit of work of its own: the sync mark behind it commits it
    // before the reads run, and they see what it wrote.
    if (lead) {
        sendOne(*lead);
        ok = ok && PQpipelineSync(m_conn) == 1;
        ++m_statements;
    }
    for (const Sent &s : sent)
        sendOne(s);
    ok = ok && PQpipelineSync(m_conn) == 1;
    m_statements += quint64(sent.size());
    ++m_roundTrips;
    return ok;
}

Database::Answer Database::readBatch(const Sent *lead, const std::vector<Sent> &sent, bool ok)
{
    Answer a;
    // A preparation's result, then its statement's; a failure makes the server skip the rest up
    // to the next sync mark (those come back aborted and are not kept).
    // (a failed preparation is kept in *failed)
    const auto results = [&](const Sent &s, ResultPtr *out, ResultPtr *failed) {
        for (int step = s.parse ? 0 : 1; step < 2; ++step) {
            ResultPtr first = stepResult(m_conn);
            if (PQstatus(m_conn) == CONNECTION_BAD) {
                ok = false;
                return;
            }
            if (step == 0) {
                if (first && PQresultStatus(first.get()) == PGRES_COMMAND_OK)
                    m_prepared->names.insert(s.key, s.name);
                else
                    *failed = std::move(first);
            } else
                *out = std::move(first);
        }
    };
    if (lead && ok) {
        results(*lead, &a.leadResult, &a.leadParse);
        if (ok)
            untilSync(m_conn);
    }
    for (size_t i = 0; ok && i < sent.size(); ++i) {
        ResultPtr r, parse;
        results(sent[i], &r, &parse);
        if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            a.kept.push_back({sent[i].sql, sent[i].values, std::move(r)});
    }
    if (ok && PQstatus(m_conn) != CONNECTION_BAD)
        untilSync(m_conn);
    // A batch that did not come back whole leaves the connection as the next statement finds it.
    a.whole = PQexitPipelineMode(m_conn) == 1 && ok;
    return a;
}

ResultPtr Database::leadOutcome(const Sent &lead, Answer &a)
{
    if (a.whole && a.leadResult && !succeeded(a.leadResult.get()) && !lead.parse) {
        // A statement prepared earlier that is gone, or whose plan no longer fits the tables, runs
        // again as any statement does (prepared anew), without reads behind it.
        const QByteArray state = sqlState(a.leadResult.get());
        if (state == "26000" || state == "0A000")
            return runBatch(lead.sql, lead.values, false, true, Plan::ForValues);
    }
    if (!a.whole || !a.leadResult || !succeeded(a.leadResult.get())) {
        PGresult *why = a.leadParse                                      ? a.leadParse.get()
                        : a.leadResult && !succeeded(a.leadResult.get()) ? a.leadResult.get()
                                                                         : nullptr;
        throwResultError(why, m_conn);
    }
    m_readAhead = std::move(a.kept);
    return std::move(a.leadResult);
}

ResultPtr Database::sendAhead(const Sent &lead, const std::vector<Sent> &sent)
{
    const bool ok = sendBatch(&lead, sent);
    Answer a = readBatch(&lead, sent, ok);
    if (PQstatus(m_conn) == CONNECTION_BAD && *PQerrorMessage(m_conn))
        throwResultError(nullptr, m_conn);
    return leadOutcome(lead, a);
}

void Database::readAheadWithoutWaiting(const QList<Statement> &statements)
{
    dropReadAhead();
    ensureConnected();
    if (m_beginPending || PQtransactionStatus(m_conn) != PQTRANS_IDLE || !readyToPrepare())
        return;
    auto f = std::make_unique<InFlight>();
    f->sent = toSend(statements, true);
    if (f->sent.empty())
        return;
    if (!sendBatch(nullptr, f->sent)) {
        // as readAhead: nothing is kept, and only a lost connection is raised
        readBatch(nullptr, f->sent, false);
        if (PQstatus(m_conn) == CONNECTION_BAD && *PQerrorMessage(m_conn))
            throwResultError(nullptr, m_conn);
        return;
    }
    m_inFlight = std::move(f);
}

void Database::sendWithoutWaiting(const Statement &lead, const QList<Statement> &behind)
{
    ensureConnected();
    dropReadAhead();
    const QByteArray first = firstWord(lead.sql.toUtf8());
    if (m_beginPending || PQtransactionStatus(m_conn) != PQTRANS_IDLE || !preparable(first) || !readyToPrepare())
        return;
    std::vector<Sent> leads = toSend({lead}, false);
    if (leads.empty() || leads.front().name.isEmpty())
        return;
    auto f = std::make_unique<InFlight>();
    f->lead = std::move(leads.front());
    f->sent = toSend(behind, true);
    const bool ok = sendBatch(f->first(), f->sent);
    if (!ok) {
        // nothing of it is waited for: the batch is read back now and its failure raised
        readBatch(f->first(), f->sent, false);
        throwResultError(nullptr, m_conn);
    }
    m_inFlight = std::move(f);
}

void Database::finishInFlight()
{
    if (!m_inFlight)
        return;
    const std::unique_ptr<InFlight> f = std::move(m_inFlight);
    Answer a = readBatch(f->first(), f->sent, true);
    if (PQstatus(m_conn) == CONNECTION_BAD && *PQerrorMessage(m_conn))
        throwResultError(nullptr, m_conn);
    if (f->lead) {
        // kept for the lead's own run
        m_answer = std::make_unique<Answer>(std::move(a));
        m_answerLead = std::make_unique<Sent>(std::move(*f->lead));
    } else if (a.whole) {
        m_readAhead = std::move(a.kept);
    }
}

void Database::readBehindNext(const QList<Statement> &statements)
{
    m_readBehind = statements;
}

void Database::dropReadAhead()
{
    if (m_inFlight && m_conn) {
        // what was sent is read and forgotten (it ran on the server all the same)
        const std::unique_ptr<InFlight> f = std::move(m_inFlight);
        readBatch(f->first(), f->sent, true);
    }
    m_inFlight.reset();
    m_answer.reset();
    m_answerLead.reset();
    m_readAhead.clear();
    m_readBehind.clear();
}

ResultPtr Database::takeReadAhead(const QByteArray &sql, const QList<BoundValue> &values)
{
    for (auto i = m_readAhead.begin(); i != m_readAhead.end(); ++i)
        if (i->sql == sql && sameValues(i->values, values)) {
            ResultPtr r = std::move(i->result);
            m_readAhead.erase(i);
            return r;
        }
    return nullptr;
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
