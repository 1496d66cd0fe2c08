// Statements inside one transaction: the data layer against libpq directly.
//
//   bench_transaction [updates]      (connection from the PG* environment; default 2000)
//
// Updates that many rows one statement at a time inside one transaction, best of fifteen runs,
// four ways: libpq alone (PQexecParams, nothing around each statement), libpq sending a
// savepoint around each statement in the same batch (what the server spends on them), the data
// layer's Database::execute and a parameterised Query with execSQL, as the windows run them. The data
// layer keeps a failing statement from spoiling the transaction; the statements it sends for
// one run and the round trips they take are counted.
#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform::db;

namespace {

bool ok(PGresult *r)
{
    const auto st = PQresultStatus(r);
    const bool good = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!good)
        std::fprintf(stderr, "bench_transaction: %s", PQresultErrorMessage(r));
    PQclear(r);
    return good;
}

const char *kUpdate = "update bench_tx set valor = $1, texto = $2 where id = $3";

// The parameters of the update of row i, as libpq takes them.
struct Values {
    std::string valor, texto, id;
    const char *data[3];
    Values(int i, int round)
        : valor(std::to_string(i + round) + ".25"), texto("linha " + std::to_string(i)), id(std::to_string(i)),
          data{valor.c_str(), texto.c_str(), id.c_str()}
    {
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    PGconn *conn = PQconnectdb("application_name=bench_transaction");
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_transaction: %s", PQerrorMessage(conn));
        return 1;
    }
    const std::string create = "create temp table bench_tx as select g as id, 0::numeric(14,2) as valor, "
                               "''::varchar(40) as texto from generate_series(1, " +
                               std::to_string(updates) + ") g; alter table bench_tx add primary key (id)";
    if (!ok(PQexec(conn, create.c_str())))
        return 1;
    Database db(QStringLiteral("Data_Base"));
    db.attach(conn);

    double rawBest = 1e9, guardedBest = 1e9, execBest = 1e9, queryBest = 1e9;
    quint64 execStatements = 0, queryStatements = 0, execTrips = 0, queryTrips = 0;
    // Every way starts on a freshly vacuumed table, so none pays for the dead rows of another.
    const auto vacuum = [conn] { return ok(PQexec(conn, "vacuum bench_tx")); };
    for (int round = 0; round < 15; ++round) {
        if (!vacuum())
            return 1;
        QElapsedTimer t;
        t.start();
        if (!ok(PQexec(conn, "begin")))
            return 1;
        for (int i = 1; i <= updates; ++i) {
            const Values v(i, round);
            if (!ok(PQexecParams(conn, kUpdate, 3, nullptr, v.data, nullptr, nullptr, 0)))
                return 1;
        }
        if (!ok(PQexec(conn, "commit")))
            return 1;
        rawBest = std::min(rawBest, t.nsecsElapsed() / 1e6);

        // libpq with a savepoint around each statement, sent in one batch: the server's share.
        if (!vacuum())
            return 1;
        t.restart();
        if (!ok(PQexec(conn, "begin")))
            return 1;
        for (int i = 1; i <= updates; ++i) {
            const Values v(i, round + 1);
            PQenterPipelineMode(conn);
            PQsendQueryParams(conn, "savepoint s", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQsendQueryParams(conn, kUpdate, 3, nullptr, v.data, nullptr, nullptr, 0);
            PQsendQueryParams(conn, "release savepoint s", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQpipelineSync(conn);
            for (int k = 0; k < 3; ++k) {
                while (PGresult *r = PQgetResult(conn))
                    if (!ok(r))
                        return 1;
            }
            PQclear(PQgetResult(conn)); // the sync
            PQexitPipelineMode(conn);
        }
        if (!ok(PQexec(conn, "commit")))
            return 1;
        guardedBest = std::min(guardedBest, t.nsecsElapsed() / 1e6);

        if (!vacuum())
            return 1;
        quint64 before = db.statementCount(), trips = db.roundTripCount();
        t.restart();
        db.startTransaction();
        const QString sql = QString::fromLatin1(kUpdate);
        for (int i = 1; i <= updates; ++i) {
            QList<BoundValue> values;
            values << BoundValue{0, QByteArray::number(i + round) + ".50", false}
                   << BoundValue{0, "linha " + QByteArray::number(i), false} << BoundValue{0, QByteArray::number(i), false};
            db.execute(sql, values);
        }
        db.commit();
        execBest = std::min(execBest, t.nsecsElapsed() / 1e6);
        execStatements = db.statementCount() - before;
        execTrips = db.roundTripCount() - trips;

        if (!vacuum())
            return 1;
        before = db.statementCount();
        trips = db.roundTripCount();
        t.restart();
        db.startTransaction();
        Query q;
        q.setSql(QStringLiteral("update bench_tx set valor = :VALOR, texto = :TEXTO where id = :ID"));
        for (int i = 1; i <= updates; ++i) {
            q.paramByName(QStringLiteral("VALOR")).setAsFloat(i + round + 0.75);
            q.paramByName(QStringLiteral("TEXTO")).setAsString(QStringLiteral("linha %1").arg(i));
            q.paramByName(QStringLiteral("ID")).setAsInteger(i);
            q.execSQL();
        }
        db.commit();
        queryBest = std::min(queryBest, t.nsecsElapsed() / 1e6);
        queryStatements = db.statementCount() - before;
        queryTrips = db.roundTripCount() - trips;
    }
    std::printf("updates=%d in one transaction\n", updates);
    using ull = unsigned long long;
    std::printf("%-18s %9s %11s %12s %6s\n", "", "ms", "statements", "round trips", "ratio");
    std::printf("%-18s %9.1f %11d %12d %6.2f\n", "libpq", rawBest, updates + 2, updates + 2, 1.0);
    std::printf("%-18s %9.1f %11d %12d %6.2f\n", "libpq, savepoints", guardedBest, 3 * updates + 2, updates + 2,
                guardedBest / rawBest);
    std::printf("%-18s %9.1f %11llu %12llu %6.2f\n", "Database::execute", execBest, ull(execStatements), ull(execTrips),
                execBest / rawBest);
    std::printf("%-18s %9.1f %11llu %12llu %6.2f\n", "Query::execSQL", queryBest, ull(queryStatements), ull(queryTrips),
                queryBest / rawBest);
    db.detach();
    PQfinish(conn);
    return 0;
}
