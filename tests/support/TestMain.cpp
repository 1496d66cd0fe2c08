// Entry of every test program: an offscreen application and a database of the program's own.
#include "TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Logins other than the superuser give their password: the clerk's comes from the state
    // folder (ZORVA_CLERK_PASSWORD of the server's env.sh), for this process and the hosts it starts.
    if (qEnvironmentVariableIsEmpty("PGPASSWORD") && !qEnvironmentVariableIsEmpty("ZORVA_CLERK_PASSWORD"))
        qputenv("PGPASSWORD", qgetenv("ZORVA_CLERK_PASSWORD"));
    // Every test program keeps its temporary files in a folder of its own, so two runs on one
    // machine (and the hosts they start) never meet in the user's shared temporary folder.
    QTemporaryDir temporaria;
    // Others may pass through it, as through the system's own: a print scheduler's filters run as
    // another user and write into the folders a test opens to them below it.
    if (temporaria.isValid()) {
        QFile::setPermissions(temporaria.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ExeGroup | QFile::ExeOther);
        qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    }
    // The offscreen screen is the clerks' 1280 × 800 (its default is 800 × 600), for this process
    // and the hosts it starts.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && temporaria.isValid()) {
        QFile tela(temporaria.filePath(QStringLiteral("tela.json")));
        if (tela.open(QIODevice::WriteOnly)) {
            tela.write(R"({"screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1280, "height": 800}]})");
            tela.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(tela.fileName()));
        }
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    auto &db = testing_support::TestDatabase::instance();
    try {
        db.create();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const int rc = RUN_ALL_TESTS();
    db.drop();
    return rc;
}
