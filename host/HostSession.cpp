#include "HostSession.h"

#include <QTimeZone>

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <vector>

namespace host {

bool execute(PGconn *conn, const char *sql, const QList<QByteArray> &params, QString &error)
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), PQclear);
    const auto st = PQresultStatus(res.get());
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
        return true;
    error = QString::fromUtf8(PQresultErrorMessage(res.get()));
    return false;
}

bool prepareSession(PGconn *conn, const QByteArray &company, QString &error)
{
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    return execute(conn, "select zorva.pkg_zorva__enable_role($1)", {qgetenv("ZORVA_ROLE_PASSWORD")}, error) &&
           execute(conn, "set role zorva_user", {}, error) &&
           execute(conn, "call zorva.set_nls_parameters()", {}, error) &&
           (zone.isEmpty() || execute(conn, "select set_config('TimeZone', $1, false)", {zone}, error)) &&
           execute(conn, "select zorva.pkg_zorva__set_empresa($1)", {company}, error);
}

bool companyExists(PGconn *conn, const QByteArray &company, bool &exists, QString &error)
{
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQexecParams(conn, "select 1 from zorva_fis.empresa where codigo_empresa = $1", 1, nullptr,
                     std::array<const char *, 1>{company.constData()}.data(), nullptr, nullptr, 0),
        PQclear);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) {
        error = QString::fromUtf8(PQresultErrorMessage(res.get()));
        return false;
    }
    exists = PQntuples(res.get()) > 0;
    return true;
}

} // namespace host
