#pragma once
// What the benchmarks of the windows share: a session prepared as the host prepares its own
// (application role, formats, company 1), the median of the timings and a timer of a query's
// openings.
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

// Connects to DBNAME (the argument that is not "--runs N"; else PGDATABASE, the rest from the PG*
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
