#pragma once
// The transaction of one user action. Made at the start of the action, it starts a transaction
// on the connection when none is active; `commit()` at the end commits it. Leaving the scope
// without `commit()` (a failure, a silent abort, an early return) rolls back everything the
// action wrote. Inside a caller's transaction it leaves that transaction alone: it marks a
// savepoint, `commit()` only releases it, and a failure undoes the action's own statements
// back to it, so the caller decides about the whole.
#include <QByteArray>
#include <type_traits>
#include <utility>

namespace platform::db {

class Database;

class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Ends the action's work as written: commits the transaction it started, or keeps the
    // action's statements in the caller's transaction.
    void commit();
    // Undoes the action's work now (the destructor does it when commit() was not reached).
    void rollback();

    // True when this action started the transaction (no caller's transaction was active).
    bool ownsTransaction() const { return m_owns; }

private:
    Database &m_db;
    QByteArray m_savepoint; // inside a caller's transaction
    bool m_owns = false;
    bool m_done = false;
};

// Runs `action` as one transaction (see Transaction) and returns what it returns.
template <class F>
decltype(auto) runInTransaction(Database &db, F &&action)
{
    Transaction t(db);
    if constexpr (std::is_void_v<decltype(std::forward<F>(action)())>) {
        std::forward<F>(action)();
        t.commit();
    } else {
        decltype(auto) result = std::forward<F>(action)();
        t.commit();
        return result;
    }
}

} // namespace platform::db
