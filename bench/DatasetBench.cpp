// Reading a large result through the dataset against reading it with libpq directly.
//
//   bench_dataset [rows]      (connection from the PG* environment; default 100000 rows)
//
// Opens a query of 20 mixed columns and reads every field once into the values the windows use
// (text as QString, numbers, dates as QDateTime), both ways, in the same run, best of five;
// memory is what the heap grew by while the result was held. A second libpq reader takes every
// value into the natural C++ type instead (64-bit integers, doubles, the exact currency type for
// NUMERIC, the UTF-8 bytes as they are, day numbers and epoch seconds for dates): the baseline a
// competent program reaches.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace platform::db;

namespace {

const char *kSql =
    "select g as id, g % 97 as cod, (g * 1.5)::numeric(14,2) as valor, (g / 7.0)::numeric(14,4) as peso, "
    "'Pecuarista ' || g as nome, md5(g::text) as hash, timestamp '2026-01-01' + g * interval '1 minute' as data, "
    "(g % 2 = 0) as ativo, g::bigint * 1000 as grande, (g % 13)::smallint as pequeno, "
    "'Fazenda ' || (g % 50) as fazenda, (g % 5)::numeric as situacao, "
    "date '2026-01-01' + (g % 300) as abate, 'SP' as uf, (g % 1000)::numeric(10,3) as arroba, "
    "case when g % 3 = 0 then null else 'obs ' || g end as obs, g % 7 as lote, (g * 0.01)::float8 as taxa, "
    "'Cidade ' || (g % 80) as cidade, lpad(g::text, 14, '0') as cnpj "
    "from generate_series(1, $ROWS) g";

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

double sink = 0;

void readRaw(PGresult *r)
{
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            const char *v = PQgetvalue(r, i, c);
            switch (PQftype(r, c)) {
            case 20: case 21: case 23: sink += double(std::strtoll(v, nullptr, 10)); break;
            case 700: case 701: case 1700: sink += std::strtod(v, nullptr); break;
            case 16: sink += v[0] == 't'; break;
            case 1082: case 1114: sink += platform::fromSqlTimestamp(v, PQgetlength(r, i, c)).isValid(); break;
            default: sink += double(QString::fromUtf8(v, PQgetlength(r, i, c)).size()); break;
            }
        }
}

// Days since 1970-01-01 of a civil date.
qint64 dayNumber(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "yyyy-mm-dd[ hh:mm:ss]" as epoch seconds (a date at midnight).
qint64 epochSeconds(const char *v, int len)
{
    qint64 s = dayNumber(digits(v, 4), unsigned(digits(v + 5, 2)), unsigned(digits(v + 8, 2))) * 86400;
    if (len >= 19)
        s += digits(v + 11, 2) * 3600 + digits(v + 14, 2) * 60 + digits(v + 17, 2);
    return s;
}

void readNatural(PGresult *r)
{
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::vector<unsigned> types(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        types[size_t(c)] = PQftype(r, c);
    qint64 total = 0;
    double real = 0;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            const char *v = PQgetvalue(r, i, c);
            const int len = PQgetlength(r, i, c);
            switch (types[size_t(c)]) {
            case 20: case 21: case 23: {
                qint64 n = 0;
                std::from_chars(v, v + len, n);
                total += n;
                break;
            }
            case 700: case 701: {
                double d = 0;
                std::from_chars(v, v + len, d);
                real += d;
                break;
            }
            case 1700: {
                platform::Currency amount;
                platform::Currency::parse(v, len, amount);
                total += amount.units();
                break;
            }
            case 16: total += v[0] == 't'; break;
            case 1082: case 1114: total += epochSeconds(v, len); break;
            default: total += qint64(std::string_view(v, size_t(len)).size()); break;
            }
        }
    sink += double(total) + real;
}

void readDataset(Query &q)
{
    const QList<Field *> &fields = q.fields();
    for (q.first(); !q.eof(); q.next())
        for (Field *f : fields) {
            switch (f->dataType()) {
            case FieldType::Smallint: case FieldType::Integer: case FieldType::Largeint:
                sink += double(f->asLargeInt()); break;
            case FieldType::Float: sink += f->asFloat(); break;
            case FieldType::BCD: sink += double(f->asCurrency().units()); break;
            case FieldType::Boolean: sink += f->asBoolean(); break;
            case FieldType::Date: case FieldType::DateTime: sink += f->asDateTime().isValid(); break;
            default: sink += double(f->asString().size()); break;
            }
        }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString sql = QString::fromLatin1(kSql).replace(QStringLiteral("$ROWS"), QString::number(rows));
    PGconn *conn = PQconnectdb("application_name=bench_dataset");
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_dataset: %s", PQerrorMessage(conn));
        return 1;
    }
    // Materialise the rows once so that both readers fetch the same stored data.
    PQclear(PQexec(conn, ("create temp table bench_rows as " + sql.toStdString()).c_str()));
    const std::string select = "select * from bench_rows order by id";
    Database db(QStringLiteral("Data_Base"));
    db.attach(conn);

    double rawBest = 1e9, naturalBest = 1e9, dsBest = 1e9;
    size_t rawMem = 0, naturalMem = 0, dsMem = 0;
    for (int round = 0; round < 5; ++round) {
        size_t before = heapInUse();
        QElapsedTimer t;
        t.start();
        PGresult *r = PQexec(conn, select.c_str());
        readRaw(r);
        rawBest = std::min(rawBest, t.nsecsElapsed() / 1e6);
        rawMem = std::max(rawMem, heapInUse() - before);
        PQclear(r);

        before = heapInUse();
        t.restart();
        r = PQexec(conn, select.c_str());
        readNatural(r);
        naturalBest = std::min(naturalBest, t.nsecsElapsed() / 1e6);
        naturalMem = std::max(naturalMem, heapInUse() - before);
        PQclear(r);

        before = heapInUse();
        t.restart();
        {
            Query q;
            q.setSql(QString::fromStdString(select));
            q.open();
            readDataset(q);
            dsBest = std::min(dsBest, t.nsecsElapsed() / 1e6);
            dsMem = std::max(dsMem, heapInUse() - before);
        }
    }
    std::printf("rows=%d columns=20\n", rows);
    std::printf("libpq, the windows' values: %8.1f ms, %5.1f MiB\n", rawBest, rawMem / 1048576.0);
    std::printf("libpq, natural C++ values:  %8.1f ms, %5.1f MiB\n", naturalBest, naturalMem / 1048576.0);
    std::printf("dataset:                    %8.1f ms, %5.1f MiB\n", dsBest, dsMem / 1048576.0);
    std::printf("against the windows' values: time ratio %.2f, memory ratio %.2f\n", dsBest / rawBest,
                double(dsMem) / double(rawMem));
    std::printf("against natural C++ values:  time ratio %.2f, memory ratio %.2f\n", dsBest / naturalBest,
                double(dsMem) / double(naturalMem));
    db.detach();
    PQfinish(conn);
    return sink < 0;
}
