#pragma once
// A named database connection, the counterpart of the ERP's session object. It either shares a
// session opened by someone else (attach to a PGconn*: the host's handle) or opens a connection
// of its own from its parameter list, running its after-connect handler then.
#include "core/TextConstant.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace platform::db {

class Dataset;

struct ResultDeleter {
    void operator()(PGresult *r) const;
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// One statement parameter on its way to the server, already in the server's text form.
struct BoundValue {
    unsigned int typeOid = 0; // 0: let the server infer it
    QByteArray text;
    bool isNull = true;
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QString name, QObject *parent = nullptr);
    ~Database() override;

    const QString &databaseName() const { return m_name; }

    // Connection parameters, one "NAME=value" line each. Readers find the first line of a name.
    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &lines);
    QString paramValue(const QString &name) const;

    // Shares an open session: no after-connect steps run and closing only forgets the handle.
    void attach(PGconn *handle);
    void detach();
    bool isAttached() const { return m_attached; }

    // Opens a connection of its own from the parameters ("SERVER NAME": a database name or a
    // connection string, "USER NAME", "PASSWORD", and "APPLICATION NAME", what the server lists
    // it as) unless connected already.
    void open();
    void close();
    bool connected() const { return m_conn != nullptr; }
    // Whether the server's end of the connection is gone (known after a statement failed on it).
    bool connectionLost() const;
    PGconn *handle() const { return m_conn; }

    std::function<void(Database &)> afterConnect;
    // Called with every statement `execute` is about to send and its values; raising stops it
    // there (tests make an action fail, or lose its connection, at a chosen statement;
    // benchmarks record what an action sends).
    std::function<void(const QString &sql, const QList<BoundValue> &values)> beforeExecute;
    // Runs after a rollback of the whole transaction, to put back session state that the
    // rollback undid but that is not the transaction's (the ERP's package state is not).
    std::function<void(Database &)> afterRollback;

    // Transactions of the session, whoever started them. A transaction started here is begun on
    // the server by its first statement, in that statement's round trip; one that ends before any
    // statement ran sends nothing.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement. Inside a transaction a failing statement undoes only itself, as the
    // ERP's database does, so the transaction stays usable after the error is reported; the
    // savepoint that makes it so travels with the statement (one round trip while it succeeds).
    // A query or data change is prepared on the connection under a name of its own the first
    // time its text (with its parameter types) runs there, in the same round trip, and runs by
    // that name afterwards: the server parses it once per connection and may keep its plan. A
    // new connection prepares again.
    ResultPtr execute(const QString &sql, const QList<BoundValue> &values = {});
    // How a kept statement is planned: for each run's values (what any text gets), or once for
    // any value, the plan kept for the connection's later runs. One plan suits only a text whose
    // values pick rows by their keys (no optional filter, no range whose width decides the
    // plan); it saves a large text's planning on every run.
    enum class Plan { ForValues, Kept };
    ResultPtr execute(const QString &sql, const QList<BoundValue> &values, Plan plan);
    // Runs a statement whose text has no parameters (transaction control, session settings).
    void executeDirect(const QString &sql);

    // Reads that a routine is about to run one after the other, sent ahead together: one round
    // trip for all of them (libpq's pipeline), prepared by name as execute() prepares them. Until
    // the results are dropped, execute() of one of these texts with the same values takes its
    // result from what came back, once, without a trip. Only outside a transaction (inside one
    // nothing is sent ahead); a read that fails is not kept, and runs again, and fails, where the
    // routine runs it. What is kept is dropped by the first statement that is not a read (a data
    // change, a session setting, transaction control), and by dropReadAhead(): send ahead only
    // what the steps in between do not change. Counted as sent when sent ahead.
    // A read sent ahead or behind whose plan is Kept keeps one plan for the connection, as
    // execute() keeps it (the settings around it travel in its batch).
    struct Statement {
        QString sql;
        QList<BoundValue> values;
        Plan plan = Plan::ForValues;
    };
    void readAhead(const QList<Statement> &statements);
    // As readAhead, without waiting for the answer: the reads go to the server in one trip and the
    // caller goes on with work of its own (a window laid out while the server reads what it will
    // show). The answer is read at the connection's next use, or by dropReadAhead(), and kept as
    // readAhead keeps it: until taken or dropped by a statement that is not a read, so the routine
    // that takes them holds a ReadAheadScope(db) (or calls dropReadAhead()) to forget the rest.
    void readAheadWithoutWaiting(const QList<Statement> &statements);
    // As readAhead, for reads that must see what the next statement writes: they travel behind
    // it, in its round trip. Only for a statement run outside a transaction, which is then a unit
    // of work of its own, committed before the reads run; inside a transaction (or when the next
    // statement is no query or data change) nothing is sent ahead. The next statement's failure
    // raises as it would, and nothing of the reads is kept.
    void readBehindNext(const QList<Statement> &statements);
    // As readBehindNext followed by `lead`, without waiting for the answer: the lead (a query or
    // data change run outside a transaction, a unit of work of its own) and the reads behind it
    // are sent in one trip and the caller goes on with work of its own (a slip laid out while the
    // server draws the next slip's number). execute() of the lead's text with the same values
    // then takes its result, or raises its failure, and the reads are kept as readAhead keeps
    // them; any other use of the connection reads the whole answer first. The lead runs on the
    // server whether or not it is taken: send only what the caller will take. Inside a
    // transaction (or for a lead that is no query or data change) nothing is sent. Hooks
    // (beforeExecute) see the statements when they are taken, as for reads sent ahead.
    void sendWithoutWaiting(const Statement &lead, const QList<Statement> &behind);
    void dropReadAhead();
    int readAheadKept() const { return int(m_readAhead.size()); }

    // Datasets that opened on this connection.
    void registerDataset(Dataset *ds);
    void unregisterDataset(Dataset *ds);
    void closeDatasets();
    const QList<Dataset *> &datasets() const { return m_datasets; }

    // Counts statements sent (savepoints included) and the round trips they took, for
    // benchmarks and tests.
    quint64 statementCount() const { return m_statements; }
    quint64 roundTripCount() const { return m_roundTrips; }
    // The texts this connection holds prepared.
    int preparedCount() const;

private:
    struct Prepared;
    ResultPtr run(const QByteArray &sql, const QList<BoundValue> &values);
    ResultPtr runBatch(const QByteArray &sql, const QList<BoundValue> &values, bool guarded, bool prepare, Plan plan,
                       bool retried = false);
    void ensureConnected();
    void forgetPrepared(bool deallocate);
    // Whether the connection keeps statements (creating its record of them and setting its plans).
    bool readyToPrepare();

    QString m_name;
    QStringList m_params;
    PGconn *m_conn = nullptr;
    bool m_attached = false;
    QList<Dataset *> m_datasets;
    quint64 m_statements = 0;
    quint64 m_roundTrips = 0;
    std::unique_ptr<Prepared> m_prepared; // the named statements of the current connection
    struct ReadAhead {
        QByteArray sql;
        QList<BoundValue> values;
        ResultPtr result;
    };
    std::vector<ReadAhead> m_readAhead; // results sent ahead, not yet taken
    bool m_beginPending = false;        // a transaction started, its BEGIN not sent yet
    QList<Statement> m_readBehind;      // reads to send behind the next statement
    struct Sent;
    std::vector<Sent> toSend(const QList<Statement> &statements, bool readsOnly);
    struct InFlight;
    struct Answer;
    std::unique_ptr<InFlight> m_inFlight; // sent without waiting, its answer not read yet
    std::unique_ptr<Answer> m_answer;     // that answer, read but its lead not taken yet
    std::unique_ptr<Sent> m_answerLead;
    // Reads the answer of what was sent without waiting, before anything else uses the connection.
    void finishInFlight();
    bool sendBatch(const Sent *lead, const std::vector<Sent> &sent);
    Answer readBatch(const Sent *lead, const std::vector<Sent> &sent, bool ok);
    ResultPtr leadOutcome(const Sent &lead, Answer &a);
    // Sends a statement with reads behind it and waits for the answer: the statement's result.
    ResultPtr sendAhead(const Sent &lead, const std::vector<Sent> &sent);
    // Sends the pending BEGIN on its own (for a statement that cannot take it along).
    void sendPendingBegin();
    ResultPtr takeReadAhead(const QByteArray &sql, const QList<BoundValue> &values);
};

// The results sent ahead by Database::readAhead for the lifetime of a routine (a window's show):
// what the routine did not take is dropped when it ends.
class ReadAheadScope {
public:
    ReadAheadScope(Database &db, const QList<Database::Statement> &statements) : m_db(db) { db.readAhead(statements); }
    // For the reads the routine's caller sent ahead already (readAheadWithoutWaiting).
    explicit ReadAheadScope(Database &db) : m_db(db) {}
    ~ReadAheadScope() { m_db.dropReadAhead(); }
    ReadAheadScope(const ReadAheadScope &) = delete;
    ReadAheadScope &operator=(const ReadAheadScope &) = delete;

private:
    Database &m_db;
};

// The alias of the library's own database, the connection the host hands over. Code reaches
// that connection through the one it is given (BaseDados(), a window's queries), never by
// spelling the alias; this is where it is spelt.
inline constexpr TextConstant kBaseDaBiblioteca = u"Data_Base";

// The databases of this library by name (kBaseDaBiblioteca names the library's own). Names are
// matched without regard to case.
Database *findDatabase(const QString &name);
void registerDatabase(Database *db);
void unregisterDatabase(Database *db);

// Raises a DatabaseError carrying the server's message for a failed result or connection.
[[noreturn]] void throwResultError(PGresult *res, PGconn *conn);

} // namespace platform::db
