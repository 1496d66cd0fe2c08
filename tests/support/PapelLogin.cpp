#include "PapelLogin.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

// The advisory lock of the cluster's login roles (in the `postgres` database).
constexpr const char *kTravaPapeis = "SELECT pg_advisory_lock(hashtext('zorva_testes_papeis_login'))";

void executa(PGconn *c, const QByteArray &sql)
{
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql.constData()), &PQclear);
    const ExecStatusType st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error("SQL failed: " + std::string(PQresultErrorMessage(r.get())) +
                                 " in: " + sql.toStdString());
}

} // namespace

void criaPapelLogin(const QString &usuario, const QString &senha, bool daAplicacao)
{
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb("dbname=postgres user=postgres"), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error("test cluster: " + std::string(PQerrorMessage(c.get())));
    executa(c.get(), "SET client_min_messages = warning");
    // Held until the connection ends, whatever the statements below do.
    executa(c.get(), kTravaPapeis);
    executa(c.get(), QStringLiteral("DO $$ BEGIN "
                                    "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                    "CREATE ROLE %1 LOGIN; END IF; END $$; "
                                    "ALTER ROLE %1 LOGIN PASSWORD '%2'; %3 zorva_usuarios %4 %1")
                         .arg(usuario, senha, daAplicacao ? QStringLiteral("GRANT") : QStringLiteral("REVOKE"),
                              daAplicacao ? QStringLiteral("TO") : QStringLiteral("FROM"))
                         .toUtf8());
}

} // namespace testing_support
