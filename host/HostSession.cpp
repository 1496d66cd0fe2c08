/*
 * Sets up a database connection the way the library needs it and answers two questions about a
 * company, all through PQexecParams calls that wait for the server. prepareSession comes first,
 * since its settings stay on the connection that the company checks and writeSessionParameters
 * then use. The functions return false with the server's message in error, and an output argument
 * has meaning only after true.
 */
#include "HostSession.h"

#include "db/SqlRegistry.h"

#include <QTimeZone>

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <vector>

namespace host {

namespace {
// The application role, enabled by the database when the password is right.
constexpr char kHabilitaPapel[] = "select zorva.pkg_zorva__enable_role($1)";
constexpr char kFormatos[] = "call zorva.set_nls_parameters()";
// The false makes the zone last for the whole session; true would end it with the current
// transaction.
constexpr char kFusoHorario[] = "select set_config('TimeZone', $1, false)";
constexpr char kEmpresa[] = "select zorva.pkg_zorva__set_empresa($1)";
constexpr char kEmpresaExiste[] = "select 1 from zorva_fis.empresa where codigo_empresa = $1";
// The comparison yields a boolean, which arrives in text form as t or f; companyAllowed depends on
// that.
constexpr char kEmpresaPermitida[] = "select zorva.permissao_empresa($1) = 1";
// A parameter of the session that the library reads when the host hands the session over.
constexpr char kParametroSessao[] = "insert into zorva.zorva_session (name, c_value, n_value) values ($1, $2, $3)";
} // namespace

ZORVA_SQL_UNIT({"kHabilitaPapel", kHabilitaPapel}, {"kFormatos", kFormatos}, {"kFusoHorario", kFusoHorario},
               {"kEmpresa", kEmpresa}, {"kEmpresaExiste", kEmpresaExiste}, {"kEmpresaPermitida", kEmpresaPermitida},
               {"kParametroSessao", kParametroSessao});

bool execute(PGconn *conn, const char *sql, const QList<QByteArray> &params, QString &error)
{
    // These pointers borrow from params, which outlives the call. A null QByteArray becomes SQL
    // NULL, while an empty one stays an empty string.
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), PQclear);
    // An insert or a call without output ends in PGRES_COMMAND_OK, a select in PGRES_TUPLES_OK
    // even with no rows.
    const auto st = PQresultStatus(res.get());
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
        return true;
    error = QString::fromUtf8(PQresultErrorMessage(res.get()));
    return false;
}

bool prepareSession(PGconn *conn, const QByteArray &company, QString &error)
{
    // The && chain stops at the first failure, so error holds that step's message. An empty zone
    // id skips its step.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // the database checks the role's password and sets the role for this connection
    return execute(conn, kHabilitaPapel, {qgetenv("ZORVA_ROLE_PASSWORD")}, error) &&
           execute(conn, kFormatos, {}, error) && (zone.isEmpty() || execute(conn, kFusoHorario, {zone}, error)) &&
           execute(conn, kEmpresa, {company}, error);
}

namespace {

// The first value of a statement with the company as its one parameter; "" without rows.
bool companyValue(PGconn *conn, const char *sql, const QByteArray &company, QByteArray &value, QString &error)
{
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQexecParams(conn, sql, 1, nullptr, std::array<const char *, 1>{company.constData()}.data(), nullptr, nullptr,
                     0),
        PQclear);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) {
        error = QString::fromUtf8(PQresultErrorMessage(res.get()));
        return false;
    }
    // PQgetvalue returns an empty string for SQL NULL, so NULL and no rows look the same to the
    // callers.
    value = PQntuples(res.get()) > 0 ? QByteArray(PQgetvalue(res.get(), 0, 0)) : QByteArray();
    return true;
}

} // namespace

bool companyExists(PGconn *conn, const QByteArray &company, bool &exists, QString &error)
{
    QByteArray value;
    if (!companyValue(conn, kEmpresaExiste, company, value, error))
        return false;
    exists = !value.isEmpty();
    return true;
}

bool companyAllowed(PGconn *conn, const QByteArray &company, bool &allowed, QString &error)
{
    QByteArray value;
    if (!companyValue(conn, kEmpresaPermitida, company, value, error))
        return false;
    allowed = value == "t";
    return true;
}

bool writeSessionParameters(PGconn *conn, const QList<QPair<QByteArray, QByteArray>> &parameters, QString &error)
{
    // n_value keeps the order, counted from 1: LANGUAGE in first place is stored as *BDE*LANGUAGE
    // with 1.
    for (int i = 0; i < parameters.size(); ++i)
        if (!execute(conn, kParametroSessao,
                     {"*BDE*" + parameters[i].first, parameters[i].second, QByteArray::number(i + 1)}, error))
            return false;
    return true;
}

} // namespace host
