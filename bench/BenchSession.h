#pragma once
// What the benchmarks of the windows share: a session prepared as the host prepares its own
// (application role, formats, company 1) and the median of the timings.
#include <vector>

typedef struct pg_conn PGconn;

// Connects to DBNAME (the argument that is not "--runs N"; else PGDATABASE, the rest from the PG*
// environment) and prepares the session; `vezes` takes N. Null (with the reason on stderr,
// after `programa`) when a step fails.
PGconn *abreSessaoBench(int argc, char **argv, const char *programa, int &vezes);
double mediana(std::vector<double> v);
