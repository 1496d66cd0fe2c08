// Reading a large result through the dataset against reading it with libpq directly.
//
//   bench_dataset [rows]      (connection from the PG* environment; default 100000 rows)
//
// Opens a query of 20 mixed columns and reads every field once into the values the windows use
// (text as QString, numbers, dates as QDateTime), both ways, in the same run, best of five (or of
// --runs N); memory is what the heap grew by while the result was held, client CPU the time the
// program's thread ran (libpq's reading of the result included, the server's work not). A second libpq reader takes every
// value into the natural C++ type instead (64-bit integers, doubles, the exact currency type for
// NUMERIC, the UTF-8 bytes as they are, day numbers and epoch seconds for dates): the baseline a
// competent program reaches. A third reads the values the dataset hands out (text as QString,
// dates as QDateTime, NUMERIC as exact currency) the same competent way.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <malloc.h>
#include <time.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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

// A competent reader: the column types read once, every value taken into its natural C++ type
// (64-bit integers, doubles, exact currency, UTF-8 bytes as they stand, epoch seconds), or, with
// `asTheDatasetGives`, text as QString and dates as QDateTime in the plant's clock, as the
// dataset hands them to the windows.
template <bool asTheDatasetGives>
void readTyped(PGresult *r)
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
            case 1082: case 1114:
                if constexpr (asTheDatasetGives)
                    total += platform::fromSqlTimestamp(v, len).isValid();
                else
                    total += epochSeconds(v, len);
                break;
            default:
                if constexpr (asTheDatasetGives)
                    total += QString::fromUtf8(v, len).size();
                else
                    total += qint64(std::string_view(v, size_t(len)).size());
                break;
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
    int rows = 100000, runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            rows = std::atoi(argv[i]);
    }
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

    double rawBest = 1e9, naturalBest = 1e9, sameBest = 1e9, dsBest = 1e9, rawCpu = 1e9, naturalCpu = 1e9,
           sameCpu = 1e9, dsCpu = 1e9;
    size_t rawMem = 0, naturalMem = 0, sameMem = 0, dsMem = 0;
    for (int round = 0; round < runs; ++round) {
        size_t before = heapInUse();
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        PGresult *r = PQexec(conn, select.c_str());
        readRaw(r);
        rawBest = std::min(rawBest, t.nsecsElapsed() / 1e6);
        rawCpu = std::min(rawCpu, cpuMs() - cpu);
        rawMem = std::max(rawMem, heapInUse() - before);
        PQclear(r);

        before = heapInUse();
        t.restart();
        cpu = cpuMs();
        r = PQexec(conn, select.c_str());
        readTyped<false>(r);
        naturalBest = std::min(naturalBest, t.nsecsElapsed() / 1e6);
        naturalCpu = std::min(naturalCpu, cpuMs() - cpu);
        naturalMem = std::max(naturalMem, heapInUse() - before);
        PQclear(r);

        before = heapInUse();
        t.restart();
        cpu = cpuMs();
        r = PQexec(conn, select.c_str());
        readTyped<true>(r);
        sameBest = std::min(sameBest, t.nsecsElapsed() / 1e6);
        sameCpu = std::min(sameCpu, cpuMs() - cpu);
        sameMem = std::max(sameMem, heapInUse() - before);
        PQclear(r);

        before = heapInUse();
        t.restart();
        cpu = cpuMs();
        {
            Query q;
            q.setSql(QString::fromStdString(select));
            q.open();
            readDataset(q);
            dsBest = std::min(dsBest, t.nsecsElapsed() / 1e6);
            dsCpu = std::min(dsCpu, cpuMs() - cpu);
            dsMem = std::max(dsMem, heapInUse() - before);
        }
    }
    std::printf("rows=%d columns=20\n", rows);
    std::printf("libpq, the windows' values: %8.1f ms, CPU %8.1f ms, %5.1f MiB\n", rawBest, rawCpu, rawMem / 1048576.0);
    std::printf("libpq, natural C++ values:  %8.1f ms, CPU %8.1f ms, %5.1f MiB\n", naturalBest, naturalCpu,
                naturalMem / 1048576.0);
    std::printf("libpq, the dataset's values: %7.1f ms, CPU %8.1f ms, %5.1f MiB\n", sameBest, sameCpu,
                sameMem / 1048576.0);
    std::printf("dataset:                    %8.1f ms, CPU %8.1f ms, %5.1f MiB\n", dsBest, dsCpu, dsMem / 1048576.0);
    std::printf("against the windows' values: time ratio %.2f, CPU ratio %.2f, memory ratio %.2f\n", dsBest / rawBest,
                dsCpu / rawCpu, double(dsMem) / double(rawMem));
    std::printf("against natural C++ values:  time ratio %.2f, CPU ratio %.2f, memory ratio %.2f\n",
                dsBest / naturalBest, dsCpu / naturalCpu, double(dsMem) / double(naturalMem));
    std::printf("against the dataset's values: time ratio %.2f, CPU ratio %.2f, memory ratio %.2f\n", dsBest / sameBest,
                dsCpu / sameCpu, double(dsMem) / double(sameMem));
    // The speed table's row (bench/speed-table.sh): against the best libpq reader of the values
    // the dataset hands out (text as QString, dates as QDateTime); the natural C++ types beside.
    const double best = std::min(rawCpu, sameCpu);
    const size_t bestMem = std::min(rawMem, sameMem);
    std::printf(
        "SPEED\tdataset read, %d x 20, client CPU\t%.1f\tthe best libpq reader of the same values\t%.1f\t1.20\t1"
        "\t1\t1\tmemory %.1f MiB against %.1f MiB; natural C++ types %.1f ms (%.2f times)\n",
        rows, dsCpu, best, dsMem / 1048576.0, bestMem / 1048576.0, naturalCpu, dsCpu / naturalCpu);
    db.detach();
    PQfinish(conn);
    return sink < 0;
}
