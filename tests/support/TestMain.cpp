// Entry of every test program: an offscreen application and a database of the program's own.
#include "TestDatabase.h"

#include <QApplication>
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
