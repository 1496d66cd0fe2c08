#pragma once
// A login role of the test cluster with a password of its own, for the login dialogs (a user of
// the application, a member of zorva_usuarios, unless told otherwise), and whether the cluster
// asks that role for its password at all.
#include "TestDatabase.h"

namespace testing_support {

// Roles belong to the whole cluster, and test programs run at once: two of them altering one
// role together fail ("tuple concurrently updated", or a second CREATE ROLE). So the role is
// written on a connection of its own to the `postgres` database under an advisory lock taken
// there, which every test program of the cluster shares. Safe to call from several threads.
void criaPapelLogin(const QString &usuario, const QString &senha, bool daAplicacao = true);

// A cluster that trusts its local socket lets any password through, and then only right
// answers can be tested.
inline bool servidorPedeSenha(const QString &usuario)
{
    return TestDatabase::instance().scalar(QStringLiteral("select count(*) from pg_hba_file_rules "
                                                          "where type = 'local' and auth_method = 'trust' "
                                                          "and ('all' = any(user_name) or '%1' = any(user_name))")
                                               .arg(usuario)) == QLatin1String("0");
}

} // namespace testing_support
