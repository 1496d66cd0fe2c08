#pragma once
// The error types of the system: a general failure with a message for the user, the database
// failure that keeps the server's own words, and the silent abort that stops an action quietly.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A failure reported by the database server. `message()` is the server's primary text;
// the SQLSTATE and the other fields stay available for the error dialog.
class DatabaseError : public Exception {
public:
    DatabaseError(QString message, QString sqlState = {}, QString detail = {}, QString hint = {},
                  QString constraint = {})
        : Exception(std::move(message)), m_sqlState(std::move(sqlState)), m_detail(std::move(detail)),
          m_hint(std::move(hint)), m_constraint(std::move(constraint))
    {
    }
    const QString &sqlState() const { return m_sqlState; }
    const QString &detail() const { return m_detail; }
    const QString &hint() const { return m_hint; }
    const QString &constraint() const { return m_constraint; }

private:
    QString m_sqlState, m_detail, m_hint, m_constraint;
};

// Stops the running action without any message; the exception handler ignores it.
class Abort : public Exception {
public:
    Abort() : Exception(QStringLiteral("Operação cancelada")) {}
};

[[noreturn]] inline void abortSilently()
{
    throw Abort();
}

} // namespace platform
