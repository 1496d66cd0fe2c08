// zorvahost: a small stand-in for the ERP program that hosts the libraries.
//
//   zorvahost --library PATH --entry NAME [--modal | --modeless] [--language N] [--company N]
//             [--close-after MS] [--report] [--script FILE]
//
// The session comes from the usual PG* environment variables. The application role's password
// is read from ZORVA_ROLE_PASSWORD. --close-after closes the library's windows after a while
// (unattended runs) and --report prints what they showed. --script runs a clerk's steps against
// the windows (docs/end-to-end-driver.md) and closes them after the last one; the exit code is
// 3 when a step failed.
#include "Driver.h"
#include "HostSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

#include <dlfcn.h>
#include <libpq-fe.h>

#include <link.h>

#include <cstdio>
#include <cstdlib>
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

// A whole number within [min, max] written in plain digits.
bool wholeNumber(const QString &text, int min, int max, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().startsWith(u'+') && value >= min && value <= max;
}

// An entry is a function the library itself defines, other than its frame's exports (a name
// found through the library may also be one of the libraries it links, such as "abort").
bool isWindowEntry(void *lib, void *symbol, const QByteArray &name)
{
    if (name == "DBSync" || name == "LibExit")
        return false;
    link_map *map = nullptr;
    Dl_info info{};
    return dlinfo(lib, RTLD_DI_LINKMAP, &map) == 0 && map && dladdr(symbol, &info) && info.dli_sname &&
           name == info.dli_sname && info.dli_fbase && QByteArray(info.dli_fname) == QByteArray(map->l_name);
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
    cli.addOption({QStringLiteral("script"), QStringLiteral("Run the steps of this script (- for standard input)."),
                   QStringLiteral("file")});
    cli.process(app);

    if (!cli.isSet(QStringLiteral("library")) || !cli.isSet(QStringLiteral("entry")))
        return fail(QStringLiteral("--library and --entry are required"));
    const bool modal = !cli.isSet(QStringLiteral("modeless"));
    int language = 0, companyCode = 0, closeAfter = -1;
    if (!wholeNumber(cli.value(QStringLiteral("language")), 1, 3, language))
        return fail(QStringLiteral("--language must be 1, 2 or 3"));
    if (!wholeNumber(cli.value(QStringLiteral("company")), 1, 9999, companyCode))
        return fail(QStringLiteral("--company must be a company code from 1 to 9999"));
    if (cli.isSet(QStringLiteral("close-after")) &&
        !wholeNumber(cli.value(QStringLiteral("close-after")), 0, 24 * 3600 * 1000, closeAfter))
        return fail(QStringLiteral("--close-after must be a number of milliseconds from 0 to 86400000"));
    if (cli.isSet(QStringLiteral("close-after")) && cli.isSet(QStringLiteral("script")))
        return fail(QStringLiteral("--close-after and --script exclude each other"));
    std::unique_ptr<host::Driver> driver;
    if (cli.isSet(QStringLiteral("script"))) {
        const QString name = cli.value(QStringLiteral("script"));
        QFile file(name);
        const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                       : file.open(QIODevice::ReadOnly);
        if (!opened)
            return fail(QStringLiteral("cannot read the script ") + name + QStringLiteral(": ") + file.errorString());
        QString error;
        auto steps = host::parseScript(QString::fromUtf8(file.readAll()), error);
        if (!steps)
            return fail(QStringLiteral("script ") + name + QStringLiteral(", ") + error);
        driver = std::make_unique<host::Driver>(*steps);
    }

    // The host's own session, set up as the ERP program sets it up.
    Conn conn;
    conn.c = PQconnectdb("application_name=zorvahost");
    if (PQstatus(conn.c) != CONNECTION_OK)
        return fail(QStringLiteral("cannot connect to the database: ") + QString::fromUtf8(PQerrorMessage(conn.c)));
    QString error;
    const QByteArray company = QByteArray::number(companyCode);
    if (!host::prepareSession(conn.c, company, error))
        return fail(QStringLiteral("cannot prepare the session: ") + error);
    bool known = false;
    if (!host::companyExists(conn.c, company, known, error))
        return fail(QStringLiteral("cannot read the companies: ") + error);
    if (!known)
        return fail(QStringLiteral("there is no company ") + QString::fromUtf8(company));

    // The session parameters the library takes over in DBSync.
    QByteArray server = "dbname=" + QByteArray(PQdb(conn.c)) + " port=" + PQport(conn.c);
    if (const char *h = PQhost(conn.c))
        server += QByteArray(" host=") + h;
    QList<QPair<QByteArray, QByteArray>> session = {
        {"LANGUAGE", QByteArray::number(language)},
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
    if (!isWindowEntry(lib, reinterpret_cast<void *>(entry), entryName)) {
        dlclose(lib);
        return fail(QStringLiteral("%1 is not a window entry of the library").arg(QString::fromUtf8(entryName)));
    }

    if (driver) {
        // After the last step (or a failed one) the windows are closed, the topmost first; a
        // window that will not close ends the host.
        driver->onFinished = [&app](bool) {
            auto *closer = new QTimer(&app);
            closer->setInterval(50);
            const QDeadlineTimer deadline(10000);
            QObject::connect(closer, &QTimer::timeout, [closer, deadline] {
                if (host::closeAllWindows())
                    closer->stop();
                else if (deadline.hasExpired()) {
                    std::fprintf(stderr, "zorvahost: the windows did not close after the script\n");
                    std::fflush(stdout);
                    std::_Exit(3);
                }
            });
            closer->start();
        };
        driver->start();
    }

    if (cli.isSet(QStringLiteral("close-after"))) {
        const bool report = cli.isSet(QStringLiteral("report"));
        auto *timer = new QTimer(&app);
        timer->setInterval(closeAfter);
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
            QTimer::singleShot(closeAfter + 50, &app, &QApplication::quit);
            app.exec();
        } else if (!modal && driver) {
            QApplication::setQuitOnLastWindowClosed(false);
            while (!driver->finished() || !host::closeAllWindows())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else if (!modal)
            app.exec();
        // Steps may still wait for the window to be gone.
        while (driver && !driver->finished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        libexit();
    } catch (const std::exception &e) {
        rc = fail(QString::fromUtf8(e.what()));
    }
    dlclose(lib);
    if (rc == 0 && driver && driver->failed())
        rc = 3;
    return rc;
}
