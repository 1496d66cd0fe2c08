/*
 * Opens PostgreSQL sessions for the benchmarks, loads the library on one of them, records the
 * statements it sends and replays them straight through libpq for a baseline. The clerk's
 * connection comes first, since the owner's takes its database name from it. BibliotecaBench holds
 * the clerk's connection and lends it to the data module's database; a Gravador on that database
 * collects the commands that reenvia and leNaturais later send over a bare connection. Timings are
 * in milliseconds, and a negative one means that a statement failed.
 */
#include "BenchSession.h"
#include "U_DataModule_Library.h"
#include "U_Frame.h"
#include "db/Database.h"

#include <QByteArray>
#include <QSet>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Called in the base initialiser, because the platform must be in the environment before
// QApplication's constructor picks its plugin. It hands back the same reference, as QApplication
// keeps argc by reference.
int &semTela(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

bool preparaSessaoBench(PGconn *c, const char *programa)
{
    const QByteArray senha = qgetenv("ZORVA_ROLE_PASSWORD");
    const char *valores[] = {senha.constData()};
    PGresult *r = PQexecParams(c, "select zorva.pkg_zorva__enable_role($1)", 1, nullptr, valores, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    // The message belongs to the result, so it is printed before PQclear; the saved flag decides
    // the return afterwards.
    if (!ok)
        std::fprintf(stderr, "%s: %s", programa, PQresultErrorMessage(r));
    PQclear(r);
    if (!ok)
        return false;
    for (const char *sql : {"call zorva.set_nls_parameters()", "select zorva.pkg_zorva__set_empresa(1)"}) {
        r = PQexec(c, sql);
        const auto st = PQresultStatus(r);
        // A call normally ends as a command and a select as tuples, so both statuses count as
        // success.
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s: %s", programa, PQresultErrorMessage(r));
            PQclear(r);
            return false;
        }
        PQclear(r);
    }
    return true;
}

} // namespace

AplicacaoBench::AplicacaoBench(int &argc, char **argv) : QApplication(semTela(argc), argv) {}

PGconn *abreSessaoBench(int argc, char **argv, const char *programa, int &vezes)
{
    // PGDATABASE is only the starting value: a bare argument replaces it, and the last one given
    // wins.
    QByteArray banco = qgetenv("PGDATABASE");
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        // Without --runs the caller's default in vezes stays. atoi gives 0 for text that is no
        // number, so "--runs x" and "--runs 0" both end as 1 run.
        if (a == "--runs" && i + 1 < argc)
            vezes = std::max(1, std::atoi(argv[++i]));
        else if (a.startsWith("--") && i + 1 < argc)
            ++i; // an option of the program with its value
        else
            banco = a;
    }
    // With no name at all dbname is left out, and libpq applies its own default.
    const QByteArray conninfo =
        QByteArray("application_name=") + programa + (banco.isEmpty() ? QByteArray() : " dbname=" + banco);
    PGconn *conn = PQconnectdb(conninfo.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s: cannot connect: %s", programa, PQerrorMessage(conn));
        // libpq needs PQfinish even for a connection that failed, and its error text must be read
        // before that.
        PQfinish(conn);
        return nullptr;
    }
    if (!preparaSessaoBench(conn, programa)) {
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

double mediana(std::vector<double> v)
{
    // Sorts its own copy, so the caller's order stays. An even count takes the upper middle value:
    // 1, 2, 3, 4 gives index 2, which is 3.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

BibliotecaBench::BibliotecaBench(int argc, char **argv, const char *programa, int &vezes)
    : m_conn(abreSessaoBench(argc, argv, programa, vezes))
{
    if (!m_conn)
        return;
    // db() goes through DataModule_Library, so the library is loaded before the session is
    // attached.
    CarregaBiblioteca();
    db().attach(m_conn);
}

BibliotecaBench::~BibliotecaBench()
{
    if (!m_conn)
        return;
    // The reverse of the constructor: the database lets go of the session while the data module
    // can still be reached, and the connection closes last.
    db().detach();
    DescarregaBiblioteca();
    PQfinish(m_conn);
}

platform::db::Database &BibliotecaBench::db() const
{
    // Needs the library loaded, so check the object's bool before calling this.
    return *DataModule_Library->Database1;
}

PGconn *abreConexaoDono(PGconn *clerk, const char *programa)
{
    const QByteArray dono =
        qEnvironmentVariableIsEmpty("ZORVA_PGSUPERUSER") ? QByteArray("postgres") : qgetenv("ZORVA_PGSUPERUSER");
    const QByteArray conninfo =
        QByteArray("application_name=") + programa + "_dono dbname=" + PQdb(clerk) + " user=" + dono;
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s: cannot connect as the owner: %s", programa, PQerrorMessage(c));
        PQfinish(c);
        return nullptr;
    }
    // The role is set first so that the two settings run under it. The caller must close the
    // returned connection with PQfinish.
    for (const char *sql :
         {"set role zorva", "call zorva.set_nls_parameters()", "select zorva.pkg_zorva__set_empresa(1)"}) {
        PGresult *r = PQexec(c, sql);
        const auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s: %s", programa, PQresultErrorMessage(r));
            PQclear(r);
            PQfinish(c);
            return nullptr;
        }
        PQclear(r);
    }
    return c;
}

Gravador::Gravador(platform::db::Database &db) : m_db(db), m_enviados(db.statementCount()), m_idas(db.roundTripCount())
{
    // The hook is a single slot that captures this object, so two recorders must not overlap on
    // one database. The destructor empties it before the object goes.
    m_db.beforeExecute = [this](const QString &sql, const QList<platform::db::BoundValue> &v) {
        m_comandos.push_back({sql, v});
    };
}

Gravador::~Gravador()
{
    m_db.beforeExecute = nullptr;
}

double reenvia(PGconn *c, const std::vector<ComandoGravado> &comandos, bool umaVez)
{
    QSet<QString> vistos;
    QElapsedTimer t;
    t.start();
    for (const ComandoGravado &k : comandos) {
        if (umaVez) {
            // The key is the SQL and each value after a separator; a null gets a mark of its own,
            // which keeps it apart from an empty text.
            QString chave = k.sql;
            for (const platform::db::BoundValue &v : k.valores)
                chave += u'\x1f' + (v.isNull ? QStringLiteral("\x1e") : QString::fromUtf8(v.text));
            if (vistos.contains(chave))
                continue;
            vistos.insert(chave);
        }
        std::vector<unsigned> tipos;
        std::vector<const char *> valores;
        for (const platform::db::BoundValue &v : k.valores) {
            tipos.push_back(v.typeOid);
            // A null pointer is how libpq takes an SQL NULL. The others point into the recorded
            // values, which outlive the call.
            valores.push_back(v.isNull ? nullptr : v.text.constData());
        }
        const QByteArray sql = k.sql.toUtf8();
        PGresult *r =
            PQexecParams(c, sql.constData(), int(tipos.size()), tipos.data(), valores.data(), nullptr, nullptr, 0);
        const auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "replay: %s in %s\n", PQresultErrorMessage(r), sql.left(200).constData());
            PQclear(r);
            return -1;
        }
        PQclear(r);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void linhaVelocidade(const QString &via, double valor, const QString &base, double valorBase, double meta,
                     quint64 comandos, quint64 idas, const QString &nota, bool outrasMetas, double razao)
{
    // The texts go out unescaped, so they must hold no tab or line break. A negative razao leaves
    // the last field empty; the flag stands before the remark.
    std::printf("SPEED\t%s\t%.1f\t%s\t%.1f\t%.2f\t%llu\t%llu\t%d\t%s\t%s\n", via.toUtf8().constData(), valor,
                base.toUtf8().constData(), valorBase, meta, static_cast<unsigned long long>(comandos),
                static_cast<unsigned long long>(idas), outrasMetas ? 1 : 0, nota.toUtf8().constData(),
                razao < 0 ? "" : QByteArray::number(razao, 'f', 4).constData());
    std::fflush(stdout);
}

// Ten-thousandths of a numeric text ("-1234.5" gives -12345000), as a fixed-point reader would.
static qint64 decimos(const char *s)
{
    // The sign is kept apart so that "-0.5", whose whole part is 0, still gives -5000.
    bool negativo = *s == '-';
    if (negativo || *s == '+')
        ++s;
    qint64 inteiro = 0, fracao = 0;
    int casas = 0;
    for (; *s && *s != '.'; ++s)
        inteiro = inteiro * 10 + (*s - '0');
    // Digits past the fourth decimal are cut, not rounded: "0.12345" gives 1234.
    if (*s == '.')
        for (++s; *s && casas < 4; ++s, ++casas)
            fracao = fracao * 10 + (*s - '0');
    // Pads to four places: for "1234.5" the fraction 5 becomes 5000, and 1234 * 10000 + 5000 is
    // 12345000.
    for (; casas < 4; ++casas)
        fracao *= 10;
    const qint64 v = inteiro * 10000 + fracao;
    return negativo ? -v : v;
}

// Days since 2000-01-01 of "YYYY-MM-DD...", plus the seconds of a time when there is one.
static qint64 diaESegundos(const char *s)
{
    const int a = std::atoi(s), m = std::atoi(s + 5), d = std::atoi(s + 8);
    // Days from the civil date (Howard Hinnant's algorithm).
    const int y = a - (m <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The year is counted from March, so a leap day falls at its end: March is month 0 and
    // February month 11.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the origin to 1970-01-01 and 10957 on to 2000-01-01. For 2000-03-01, era is 5
    // and doe 0: 730485 - 719468 - 10957 = 60 days.
    qint64 dias = qint64(era) * 146097 + qint64(doe) - 719468 - 10957;
    qint64 segundos = 0;
    if (std::strlen(s) >= 19)
        segundos = std::atoi(s + 11) * 3600 + std::atoi(s + 14) * 60 + std::atoi(s + 17);
    // The result is in seconds even for a plain date: "2000-01-02 00:00:10" gives 86410.
    return dias * 86400 + segundos;
}

// The list's statement through libpq, every value read into its natural type; milliseconds, or
// a negative value when it fails.
double leNaturais(PGconn *c, const ComandoGravado &k, int &linhas)
{
    std::vector<unsigned> tipos;
    std::vector<const char *> valores;
    for (const platform::db::BoundValue &v : k.valores) {
        tipos.push_back(v.typeOid);
        valores.push_back(v.isNull ? nullptr : v.text.constData());
    }
    const QByteArray sql = k.sql.toUtf8();
    QElapsedTimer t;
    t.start();
    PGresult *r =
        PQexecParams(c, sql.constData(), int(tipos.size()), tipos.data(), valores.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "baseline: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        return -1;
    }
    linhas = PQntuples(r);
    const int colunas = PQnfields(r);
    // Column types are looked up once, not again for every cell.
    std::vector<Oid> oid(static_cast<size_t>(colunas));
    for (int j = 0; j < colunas; ++j)
        oid[size_t(j)] = PQftype(r, j);
    // The totals exist so that the conversions have a use; the test after the timing reads them,
    // which keeps the compiler from dropping the work.
    qint64 soma = 0;
    size_t bytes = 0;
    for (int i = 0; i < linhas; ++i)
        for (int j = 0; j < colunas; ++j) {
            if (PQgetisnull(r, i, j))
                continue;
            const char *v = PQgetvalue(r, i, j);
            switch (oid[size_t(j)]) {
            case 20:
            case 21:
            case 23: soma += std::strtoll(v, nullptr, 10); break; // integers
            case 1700: soma += decimos(v); break;                 // numeric
            case 700:
            case 701: soma += qint64(std::strtod(v, nullptr)); break; // floats
            case 1082:
            case 1114: soma += diaESegundos(v); break;             // date, timestamp
            default: bytes += size_t(PQgetlength(r, i, j)); break; // texts as they stand
            }
        }
    // Freeing the result is part of the measured time.
    PQclear(r);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (soma == 42 && bytes == 42)
        std::printf(" ");
    return ms;
}
