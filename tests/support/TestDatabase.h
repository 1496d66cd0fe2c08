#pragma once
// The database of one test program: a fresh clone of the template database, a host session on
// it prepared as the host prepares its own, and an administrator connection for fixtures.
#include <QString>
#include <QVariant>

#include <chrono>
#include <thread>

typedef struct pg_conn PGconn;

namespace testing_support {

class TestDatabase {
public:
    static TestDatabase &instance();

    const QString &name() const { return m_name; }
    // The host's session (the clerk's login, role enabled, company 1).
    PGconn *hostSession();
    // A superuser connection to the same database, for fixture rows and checks.
    PGconn *admin();
    // A libpq connection string for the test database, without user.
    QString conninfo() const;

    // Runs SQL as administrator (or on the host session); raises on failure.
    void exec(const QString &sql, bool onHostSession = false);
    // First column of the first row as text ("" for Null, and "<none>" without rows).
    QString scalar(const QString &sql, bool onHostSession = false);

    // Opens and prepares a new session as the host does (caller finishes it). The demo's second
    // clerk, auxiliar_faturamento, logs in with its own password (ZORVA_AUXILIAR_PASSWORD).
    PGconn *openHostSession(const QString &user = QStringLiteral("faturista"));

    void create();
    void drop();

private:
    QString m_name;
    PGconn *m_host = nullptr;
    PGconn *m_admin = nullptr;
};

// Another clerk's transaction racing this process's: on a session of its own (on a thread), runs
// `sql` in a transaction and keeps it open; the constructor returns once the statements have run.
// The transaction commits as soon as a statement of another session waits for one of its locks,
// or `espera` later when none does; the destructor waits for that commit. Statements of this
// process that reach the same rows meanwhile wait for it as they would for the other clerk.
class TransacaoConcorrente {
public:
    explicit TransacaoConcorrente(const QString &sql,
                                  std::chrono::milliseconds espera = std::chrono::milliseconds(400));
    ~TransacaoConcorrente();
    TransacaoConcorrente(const TransacaoConcorrente &) = delete;
    TransacaoConcorrente &operator=(const TransacaoConcorrente &) = delete;

private:
    std::thread m_thread;
};

// Waits until the session of backend `pid` waits for a lock another session holds (a minute at most).
bool aguardaBloqueio(int pid);

// One column of zorva.config_zorva set for the scope (value as SQL text), then put back.
class Configuracao {
public:
    Configuracao(const char *coluna, const QString &valor);
    ~Configuracao();
    Configuracao(const Configuracao &) = delete;
    Configuracao &operator=(const Configuracao &) = delete;

private:
    QString m_coluna, m_antes;
};

// Loads the library's globals (load block) once and attaches Database1 to the host session.
void attachLibrary();

} // namespace testing_support
