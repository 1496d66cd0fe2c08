#pragma once
// A login role of the test cluster with a password of its own, for the login dialogs (a user of
// the application, a member of zorva_usuarios, unless told otherwise), and whether the cluster
// asks that role for its password at all.
#include "TestDatabase.h"

namespace testing_support {

inline void criaPapelLogin(const QString &usuario, const QString &senha, bool daAplicacao = true)
{
    TestDatabase::instance().exec(QStringLiteral("DO $$ BEGIN "
                                                 "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                                 "CREATE ROLE %1 LOGIN; END IF; END $$; "
                                                 "ALTER ROLE %1 LOGIN PASSWORD '%2'; %3 zorva_usuarios %4 %1")
                                      .arg(usuario, senha,
                                           daAplicacao ? QStringLiteral("GRANT") : QStringLiteral("REVOKE"),
                                           daAplicacao ? QStringLiteral("TO") : QStringLiteral("FROM")));
}

// A cluster that trusts its local socket lets any password through, and then only right
// answers can be tested.
inline bool servidorPedeSenha(const QString &usuario)
{
    return TestDatabase::instance()
               .scalar(QStringLiteral("select count(*) from pg_hba_file_rules "
                                      "where type = 'local' and auth_method = 'trust' "
                                      "and ('all' = any(user_name) or '%1' = any(user_name))")
                           .arg(usuario)) == QLatin1String("0");
}

} // namespace testing_support
