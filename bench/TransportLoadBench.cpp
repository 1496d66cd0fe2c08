// What the registrations of the transport-management contracts add to loading a library: the
// time from dlopen to the end of DBSync and the heap the load leaves in use, for the cattle
// billing library as built and for the same library built without the call to the registration
// routine (its baseline). Each load runs in a fresh process (a library loads once per process);
// the figures are medians of N runs (--runs N, default 15). Beside the elapsed time, the CPU time
// the loading thread spent, which a machine busy with other work inflates far less.
//
//   bench_transport_load [DBNAME] [--runs N]
#include "BenchSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <ctime>

// The heap in use: the sanitizer's count in the sanitizer build (its allocator is not malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

size_t heapEmUso()
{
    if (__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One load in this process: prints "<ms> <bytes> <cpu ms>".
int carrega(int argc, char **argv, const char *biblioteca)
{
    AplicacaoBench app(argc, argv);
    int vezes = 0;
    PGconn *conn = abreSessaoBench(argc, argv, "bench_transport_load", vezes);
    if (!conn)
        return 2;
    const size_t antes = heapEmUso();
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    void *lib = dlopen(biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "bench_transport_load: %s\n", dlerror());
        return 2;
    }
    using DBSyncFn = void (*)(void *, PGconn *, void *);
    auto dbsync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    dbsync(nullptr, conn, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double cpuCarga = cpuMs() - cpu;
    const size_t depois = heapEmUso();
    std::printf("%.3f %zu %.3f\n", ms, depois - antes, cpuCarga);
    std::fflush(stdout);
    // The library keeps the session until the process ends.
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0) {
            const char *biblioteca = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            return carrega(argc, argv, biblioteca);
        }
    QCoreApplication app(argc, argv);
    int vezes = 15;
    QStringList repassa;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            vezes = std::atoi(argv[++i]);
        else
            repassa << QString::fromLocal8Bit(argv[i]);
    }
    struct Variante {
        const char *nome;
        const char *biblioteca;
        std::vector<double> ms, bytes, cpu;
    } variantes[] = {{"sem os registros (base)", ZORVA_CATTLEBILLING_BASE_PATH, {}, {}, {}},
                     {"com os registros", ZORVA_CATTLEBILLING_PATH, {}, {}, {}}};
    for (int r = 0; r < vezes; ++r) {
        for (Variante &v : variantes) {
            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            filho.start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--child"), QString::fromUtf8(v.biblioteca)} + repassa);
            if (!filho.waitForFinished(120000) || filho.exitCode() != 0) {
                std::fprintf(stderr, "bench_transport_load: the load of %s failed\n", v.biblioteca);
                return 1;
            }
            const QList<QByteArray> campos = filho.readAllStandardOutput().trimmed().split(' ');
            v.ms.push_back(campos.value(0).toDouble());
            v.bytes.push_back(campos.value(1).toDouble());
            v.cpu.push_back(campos.value(2).toDouble());
        }
    }
    for (const Variante &v : variantes)
        std::printf("%-26s carga (dlopen a DBSync) %8.1f ms   CPU %8.1f ms   heap %8.2f MiB\n", v.nome, mediana(v.ms),
                    mediana(v.cpu), mediana(v.bytes) / 1048576.0);
    std::printf("os registros acrescentam %.1f ms (CPU %.1f ms) e %.2f MiB (medianas de %d cargas)\n",
                mediana(variantes[1].ms) - mediana(variantes[0].ms),
                mediana(variantes[1].cpu) - mediana(variantes[0].cpu),
                (mediana(variantes[1].bytes) - mediana(variantes[0].bytes)) / 1048576.0, vezes);
    return 0;
}
