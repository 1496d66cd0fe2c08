#include "TestDatabase.h"

#include "HostSession.h"

#include "U_DataModule_Library.h"
#include "U_Frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <libpq-fe.h>

#include <future>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

namespace {
QString env(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

PGconn *connectTo(const QString &info)
{
    PGconn *c = PQconnectdb(info.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test database: " + msg);
    }
    return c;
}

void run(PGconn *c, const QString &sql)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const auto st = PQresultStatus(r);
    const std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error("SQL failed: " + msg + " in: " + sql.toStdString());
}

} // namespace

TestDatabase &TestDatabase::instance()
{
    static TestDatabase db;
    return db;
}

QString TestDatabase::conninfo() const
{
    return QStringLiteral("dbname=%1").arg(m_name);
}

void TestDatabase::create()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    m_name = QStringLiteral("zt_%1_%2").arg(program).arg(getpid()).toLower();
    const QString templ = env("ZORVA_TEST_TEMPLATE", QStringLiteral("zorva_template"));
    PGconn *root = connectTo(QStringLiteral("dbname=postgres user=postgres"));
    for (int attempt = 0;; ++attempt) {
        try {
            run(root, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
            run(root, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, templ));
            break;
        } catch (const std::exception &) {
            if (attempt >= 20) {
                PQfinish(root);
                throw;
            }
            QThread::msleep(250);
        }
    }
    PQfinish(root);
}

void TestDatabase::drop()
{
    if (m_host) {
        PQfinish(m_host);
        m_host = nullptr;
    }
    if (m_admin) {
        PQfinish(m_admin);
        m_admin = nullptr;
    }
    if (m_name.isEmpty() || qEnvironmentVariableIsSet("ZORVA_TEST_KEEP_DB"))
        return;
    PGconn *root = connectTo(QStringLiteral("dbname=postgres user=postgres"));
    try {
        run(root, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
    PQfinish(root);
}

PGconn *TestDatabase::openHostSession(const QString &user)
{
    QString info = conninfo() + QStringLiteral(" user=") + user;
    if (user == QLatin1String("auxiliar_faturamento"))
        info += QStringLiteral(" password='%1'").arg(qEnvironmentVariable("ZORVA_AUXILIAR_PASSWORD"));
    PGconn *c = connectTo(info);
    QString error;
    if (!host::prepareSession(c, "1", error)) {
        PQfinish(c);
        throw std::runtime_error("host session: " + error.toStdString());
    }
    return c;
}

TransacaoConcorrente::TransacaoConcorrente(const QString &sql, std::chrono::milliseconds espera)
{
    std::promise<void> pronta;
    std::future<void> rodou = pronta.get_future();
    m_thread = std::thread([sql, espera, pronta = std::move(pronta)]() mutable {
        PGconn *c = nullptr;
        try {
            c = TestDatabase::instance().openHostSession();
            run(c, QStringLiteral("begin"));
            run(c, sql);
            pronta.set_value();
        } catch (...) {
            pronta.set_exception(std::current_exception());
            if (c)
                PQfinish(c);
            return;
        }
        // Commits as soon as a statement of another session waits for one of its locks (the race
        // this transaction stands for has happened), or after `espera` when nothing waits.
        const auto limite = std::chrono::steady_clock::now() + espera;
        while (std::chrono::steady_clock::now() < limite) {
            PGresult *r = PQexec(c, "select exists (select 1 from pg_locks l where not l.granted "
                                    "and pg_backend_pid() = any (pg_blocking_pids(l.pid)))");
            const bool alguemEspera = PQresultStatus(r) == PGRES_TUPLES_OK && PQgetvalue(r, 0, 0)[0] == 't';
            PQclear(r);
            if (alguemEspera)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        PQclear(PQexec(c, "commit"));
        PQfinish(c);
    });
    try {
        rodou.get();
    } catch (...) {
        m_thread.join();
        throw;
    }
}

TransacaoConcorrente::~TransacaoConcorrente()
{
    m_thread.join();
}

PGconn *TestDatabase::hostSession()
{
    if (!m_host)
        m_host = openHostSession();
    return m_host;
}

PGconn *TestDatabase::admin()
{
    if (!m_admin)
        m_admin = connectTo(conninfo() + QStringLiteral(" user=postgres"));
    return m_admin;
}

void TestDatabase::exec(const QString &sql, bool onHostSession)
{
    run(onHostSession ? hostSession() : admin(), sql);
}

QString TestDatabase::scalar(const QString &sql, bool onHostSession)
{
    PGresult *r = PQexec(onHostSession ? hostSession() : admin(), sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("SQL failed: " + msg);
    }
    QString out = PQntuples(r) == 0 ? QStringLiteral("<none>") : QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return out;
}

void attachLibrary()
{
    if (!DataModule_Library)
        CarregaBiblioteca();
    platform::db::Database &db = *DataModule_Library->Database1;
    // The server and user of the host's session, as the host hands them over: the connections
    // the library opens by itself (the integration client's, a sender's off the window's
    // thread) open with them.
    if (db.paramValue(QStringLiteral("SERVER NAME")) != TestDatabase::instance().conninfo()) {
        db.detach();
        db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                      QStringLiteral("USER NAME=faturista")});
    }
    db.attach(TestDatabase::instance().hostSession());
}

Configuracao::Configuracao(const char *coluna, const QString &valor) : m_coluna(QString::fromLatin1(coluna))
{
    m_antes = TestDatabase::instance().scalar(
        QStringLiteral("select quote_nullable(%1) from zorva.config_zorva").arg(m_coluna));
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set %1 = %2").arg(m_coluna, valor));
}

Configuracao::~Configuracao()
{
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set %1 = %2").arg(m_coluna, m_antes));
}

bool aguardaBloqueio(int pid)
{
    QDeadlineTimer prazo(60000);
    while (!prazo.hasExpired()) {
        if (TestDatabase::instance().scalar(
                QStringLiteral("select coalesce(wait_event_type, '') from pg_stat_activity where pid = %1").arg(pid)) ==
            QLatin1String("Lock"))
            return true;
        QThread::yieldCurrentThread();
    }
    return false;
}

} // namespace testing_support
