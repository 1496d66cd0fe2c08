#pragma once
// Another clerk's session on a connection of its own, prepared as the host prepares its own, for
// the tests where two clerks do the same thing at once.
#include "TestDatabase.h"
#include "db/Database.h"

#include <libpq-fe.h>

namespace testing_support {

class OutraSessao {
public:
    OutraSessao() : m_conn(TestDatabase::instance().openHostSession()), m_db(QStringLiteral("OutraSessao"))
    {
        m_db.attach(m_conn);
    }
    ~OutraSessao()
    {
        m_db.detach();
        PQfinish(m_conn);
    }
    OutraSessao(const OutraSessao &) = delete;
    OutraSessao &operator=(const OutraSessao &) = delete;
    platform::db::Database &db() { return m_db; }
    int pid() const { return PQbackendPID(m_conn); }

private:
    PGconn *m_conn;
    platform::db::Database m_db;
};

} // namespace testing_support
