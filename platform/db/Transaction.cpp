#include "db/Transaction.h"

#include "db/Database.h"

#include <atomic>

namespace platform::db {

namespace {
QByteArray newSavepointName()
{
    static std::atomic<quint64> counter{0};
    return "zorva_acao_" + QByteArray::number(++counter);
}
} // namespace

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.inTransaction()) {
        m_savepoint = newSavepointName();
        m_db.executeDirect(QStringLiteral("SAVEPOINT ") + QString::fromLatin1(m_savepoint));
    } else {
        m_db.startTransaction();
        m_owns = true;
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        rollback();
    } catch (...) {
        // the connection is gone: nothing of the action was committed
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    // A statement of the action may have ended the transaction itself (a block that commits).
    if (!m_db.inTransaction())
        return;
    if (m_owns)
        m_db.commit();
    else
        m_db.executeDirect(QStringLiteral("RELEASE SAVEPOINT ") + QString::fromLatin1(m_savepoint));
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_db.inTransaction())
        return;
    if (m_owns) {
        m_db.rollback();
    } else {
        const QString name = QString::fromLatin1(m_savepoint);
        m_db.executeDirect(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(name));
    }
}

} // namespace platform::db
