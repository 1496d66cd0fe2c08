// zorvahost: a small stand-in for the ERP program that hosts the libraries.
//
//   zorvahost --library PATH --entry NAME [--modal | --modeless] [--language N] [--company N]
//             [--close-after MS] [--report]
//
// The session comes from the usual PG* environment variables. The application role's password
// is read from ZORVA_ROLE_PASSWORD. --close-after closes the library's windows after a while
// (unattended runs) and --report prints what they showed.
#include "HostSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <memory>

namespace {

struct Conn {
    PGconn *c = nullptr;
    ~Conn() { if (c) PQfinish(c); }
};

int fail(const QString &message)
{
    std::fprintf(stderr, "zorvahost: %s\n", message.simplified().toUtf8().constData());
    return 1;
}

void reportWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        std::printf("window %s \"%s\"\n", w->objectName().toUtf8().constData(), w->windowTitle().toUtf8().constData());
        for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
            if (!v->model() || !v->isVisibleTo(w))
                continue;
            const int rows = v->model()->rowCount();
            std::printf("  list %s rows=%d\n", v->objectName().toUtf8().constData(), rows);
            for (int r = 0; r < rows && r < 50; ++r) {
                QStringList cells;
                for (int c = 0; c < v->model()->columnCount(); ++c)
                    cells << v->model()->index(r, c).data().toString();
                std::printf("    %s\n", cells.join(QStringLiteral(" | ")).toUtf8().constData());
            }
        }
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvahost"));
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("library"), QStringLiteral("Library to load."), QStringLiteral("path")});
    cli.addOption({QStringLiteral("entry"), QStringLiteral("Form entry to call."), QStringLiteral("name")});
    cli.addOption({QStringLiteral("modal"), QStringLiteral("Show the window modally (default).")});
    cli.addOption({QStringLiteral("modeless"), QStringLiteral("Show the window modeless.")});
    cli.addOption({QStringLiteral("language"), QStringLiteral("Interface language (1, 2, 3)."), QStringLiteral("n"), QStringLiteral("1")});
    cli.addOption({QStringLiteral("company"), QStringLiteral("Company of the session."), QStringLiteral("n"), QStringLiteral("1")});
    cli.addOption({QStringLiteral("close-after"), QStringLiteral("Close the windows after this many ms."), QStringLiteral("ms")});
    cli.addOption({QStringLiteral("report"), QStringLiteral("Print the windows shown before closing them.")});
    cli.process(app);

    if (!cli.isSet(QStringLiteral("library")) || !cli.isSet(QStringLiteral("entry")))
        return fail(QStringLiteral("--library and --entry are required"));
    const bool modal = !cli.isSet(QStringLiteral("modeless"));

    // The host's own session, set up as the ERP program sets it up.
    Conn conn;
    conn.c = PQconnectdb("application_name=zorvahost");
    if (PQstatus(conn.c) != CONNECTION_OK)
        return fail(QStringLiteral("cannot connect to the database: ") + QString::fromUtf8(PQerrorMessage(conn.c)));
    QString error;
    const QByteArray company = cli.value(QStringLiteral("company")).toUtf8();
    if (!host::prepareSession(conn.c, company, error))
        return fail(QStringLiteral("cannot prepare the session: ") + error);

    // The session parameters the library takes over in DBSync.
    QByteArray server = "dbname=" + QByteArray(PQdb(conn.c)) + " port=" + PQport(conn.c);
    if (const char *h = PQhost(conn.c))
        server += QByteArray(" host=") + h;
    QList<QPair<QByteArray, QByteArray>> session = {
        {"LANGUAGE", cli.value(QStringLiteral("language")).toUtf8()},
        {"DEFAULT COMPANY", company},
        {"SERVER NAME", server},
        {"USER NAME", PQuser(conn.c)},
    };
    if (!qgetenv("PGPASSWORD").isEmpty())
        session.append({"PASSWORD", qgetenv("PGPASSWORD")});
    for (int i = 0; i < session.size(); ++i)
        if (!host::execute(conn.c, "insert into zorva.zorva_session (name, c_value, n_value) values ($1, $2, $3)",
                 {"*BDE*" + session[i].first, session[i].second, QByteArray::number(i + 1)}, error))
            return fail(QStringLiteral("cannot write the session parameters: ") + error);

    const QByteArray path = cli.value(QStringLiteral("library")).toUtf8();
    void *lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return fail(QStringLiteral("cannot load the library: ") + QString::fromUtf8(dlerror()));
    using DBSyncFn = void (*)(void *, PGconn *, void *);
    using EntryFn = void (*)(void *, long);
    using ExitFn = void (*)();
    const QByteArray entryName = cli.value(QStringLiteral("entry")).toUtf8();
    auto dbsync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto entry = reinterpret_cast<EntryFn>(dlsym(lib, entryName.constData()));
    auto libexit = reinterpret_cast<ExitFn>(dlsym(lib, "LibExit"));
    const char *missing = !dbsync ? "DBSync" : !libexit ? "LibExit" : !entry ? entryName.constData() : nullptr;
    if (missing) {
        dlclose(lib);
        return fail(QStringLiteral("the library does not export ") + QString::fromUtf8(missing));
    }

    if (cli.isSet(QStringLiteral("close-after"))) {
        const bool report = cli.isSet(QStringLiteral("report"));
        auto *timer = new QTimer(&app);
        timer->setInterval(cli.value(QStringLiteral("close-after")).toInt());
        QObject::connect(timer, &QTimer::timeout, [report] {
            if (report)
                reportWindows();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        });
        timer->start();
    }

    int rc = 0;
    try {
        dbsync(nullptr, conn.c, nullptr);
        entry(nullptr, modal ? 1 : 0);
        if (!modal && cli.isSet(QStringLiteral("close-after"))) {
            QTimer::singleShot(cli.value(QStringLiteral("close-after")).toInt() + 50, &app, &QApplication::quit);
            app.exec();
        } else if (!modal)
            app.exec();
        libexit();
    } catch (const std::exception &e) {
        rc = fail(QString::fromUtf8(e.what()));
    }
    dlclose(lib);
    return rc;
}
