#pragma once
// What the benchmarks of the windows share: a session prepared as the host prepares its own
// (application role, formats, company 1), the median of the timings and a timer of a query's
// openings.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QApplication>

#include <QElapsedTimer>

#include <functional>
#include <vector>

typedef struct pg_conn PGconn;

namespace platform::db {
class Database;
}

// A benchmark's application: offscreen unless QT_QPA_PLATFORM names a platform.
class AplicacaoBench : public QApplication {
public:
    AplicacaoBench(int &argc, char **argv);
};

// Connects to DBNAME (the argument that is no option "--name VALUE"; else PGDATABASE, the rest from the PG*
// environment) and prepares the session; `vezes` takes N. Null (with the reason on stderr,
// after `programa`) when a step fails.
PGconn *abreSessaoBench(int argc, char **argv, const char *programa, int &vezes);
double mediana(std::vector<double> v);

// The library as the host loads it, on a session opened by abreSessaoBench, for the benchmark's
// lifetime: its load block runs and its data module takes the session; at the end the session
// is handed back, the library unloaded and the connection closed. False when no session opened.
class BibliotecaBench {
public:
    BibliotecaBench(int argc, char **argv, const char *programa, int &vezes);
    ~BibliotecaBench();
    BibliotecaBench(const BibliotecaBench &) = delete;
    BibliotecaBench &operator=(const BibliotecaBench &) = delete;
    explicit operator bool() const { return m_conn != nullptr; }
    platform::db::Database &db() const;
    PGconn *conexao() const { return m_conn; }

private:
    PGconn *m_conn = nullptr;
};

// The schemas' owner on the database of `clerk` (the superuser ZORVA_PGSUPERUSER, default
// "postgres", as role zorva), with the session settings the host gives the clerk: the row
// policies do not apply to it. Null (with the reason on stderr) when it cannot connect.
PGconn *abreConexaoDono(PGconn *clerk, const char *programa);

// A statement as the library sent it, with its values.
struct ComandoGravado {
    QString sql;
    QList<platform::db::BoundValue> valores;
};

// Records every statement a connection sends while it lives (the statements of an action).
class Gravador {
public:
    explicit Gravador(platform::db::Database &db);
    ~Gravador();
    Gravador(const Gravador &) = delete;
    Gravador &operator=(const Gravador &) = delete;
    const std::vector<ComandoGravado> &comandos() const { return m_comandos; }
    quint64 enviados() const { return m_db.statementCount() - m_enviados; }
    quint64 idas() const { return m_db.roundTripCount() - m_idas; }

private:
    platform::db::Database &m_db;
    std::vector<ComandoGravado> m_comandos;
    quint64 m_enviados, m_idas;
};

// Sends the statements through libpq (unnamed, with the same values and types), each once when
// `umaVez`, outside any transaction of the caller; the time in milliseconds, or a negative
// value (with the server's message on stderr) when one fails.
double reenvia(PGconn *c, const std::vector<ComandoGravado> &comandos, bool umaVez = false);

// A row of the speed table that bench/speed-table.sh prints: what was measured and its figure
// (milliseconds), the baseline of the same run, the goal as the most the ratio may be, the
// statements and round trips the library sent, a remark, and whether the row's other goals
// (those the remark states) are met. Written as one tab-separated line that starts with "SPEED".
// `razao`, when given (not negative), is the row's ratio: the median of the runs' own ratios, each
// run's figure beside the baseline measured next to it; otherwise the table divides the figure by
// the baseline.
void linhaVelocidade(const QString &via, double valor, const QString &base, double valorBase, double meta,
                     quint64 comandos, quint64 idas, const QString &nota = {}, bool outrasMetas = true,
                     double razao = -1);

// A list's statement through libpq with the values it was sent with, every value of every row read
// into its natural C++ type (64-bit integers, exact amounts as ten-thousandths, day numbers and
// seconds, the UTF-8 bytes as they stand): the baseline a competent program reaches. The time in
// milliseconds (negative when it fails) and the rows read.
double leNaturais(PGconn *c, const ComandoGravado &k, int &linhas);

// Times every opening of a query between its before-open and after-open events.
struct Cronometro {
    platform::db::Dataset &ds;
    QElapsedTimer t;
    std::vector<double> ms;
    std::function<void(platform::db::Dataset &)> antes, depois;
    explicit Cronometro(platform::db::Dataset &d) : ds(d), antes(d.beforeOpen), depois(d.afterOpen)
    {
        ds.beforeOpen = [this](platform::db::Dataset &x) {
            if (antes)
                antes(x);
            t.start();
        };
        ds.afterOpen = [this](platform::db::Dataset &x) {
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (depois)
                depois(x);
        };
    }
    ~Cronometro()
    {
        ds.beforeOpen = antes;
        ds.afterOpen = depois;
    }
};
