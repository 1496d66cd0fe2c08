#include "BenchSession.h"
#include "U_DataModule_Library.h"
#include "U_Frame.h"
#include "db/Database.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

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
    if (!ok)
        std::fprintf(stderr, "%s: %s", programa, PQresultErrorMessage(r));
    PQclear(r);
    if (!ok)
        return false;
    for (const char *sql : {"call zorva.set_nls_parameters()", "select zorva.pkg_zorva__set_empresa(1)"}) {
        r = PQexec(c, sql);
        const auto st = PQresultStatus(r);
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
    QByteArray banco = qgetenv("PGDATABASE");
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            vezes = std::max(1, std::atoi(argv[++i]));
        else
            banco = a;
    }
    const QByteArray conninfo =
        QByteArray("application_name=") + programa + (banco.isEmpty() ? QByteArray() : " dbname=" + banco);
    PGconn *conn = PQconnectdb(conninfo.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s: cannot connect: %s", programa, PQerrorMessage(conn));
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
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

BibliotecaBench::BibliotecaBench(int argc, char **argv, const char *programa, int &vezes)
    : m_conn(abreSessaoBench(argc, argv, programa, vezes))
{
    if (!m_conn)
        return;
    CarregaBiblioteca();
    db().attach(m_conn);
}

BibliotecaBench::~BibliotecaBench()
{
    if (!m_conn)
        return;
    db().detach();
    DescarregaBiblioteca();
    PQfinish(m_conn);
}

platform::db::Database &BibliotecaBench::db() const
{
    return *DataModule_Library->Database1;
}
