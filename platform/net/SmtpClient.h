#pragma once
// A synchronous SMTP client (libcurl) for one message with a plain-text body and one attached
// file. With `secure` the connection is TLS from the start on port 465 and STARTTLS (required,
// never optional) on any other port, the server's certificate always checked against the
// system's authorities plus any added; credentials are sent only when `authenticate` is set,
// and so only inside TLS when `secure` is. Nothing of the conversation is logged. As the HTTP
// client, it refuses to send while the connection of its caller is inside a database
// transaction. `cancel()` (from any thread) ends a conversation that is under way.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

namespace platform::db {
class Database;
}

namespace platform::net {

struct MailMessage {
    QString host;
    int port = 25;
    bool secure = false;
    bool authenticate = false;
    QString user;
    QString password;
    QString from;
    QString to;
    QString subject;
    QString body; // sent as text/plain in UTF-8
    QString attachmentName;
    QByteArray attachment;
    QByteArray attachmentType = "application/pdf";
    // The message's identity ("Message-ID: <messageId>"): the same for every attempt of one
    // message, so a copy sent again can be told from a new message. Letters, digits, "-", "." and
    // "@" only; empty: none.
    QString messageId;
};

struct MailResult {
    bool sent = false; // the server accepted the message
    // The whole message reached the server but its answer did not come (a time-out, a dropped
    // connection, a cancel at that point): it may have been delivered, so it is not a failure
    // to report, and sending it again may deliver it twice.
    bool handedOver = false;
    bool cancelled = false;     // ended by cancel() before the message was handed over
    bool inTransaction = false; // not sent: the caller's connection is inside a transaction
    QString errorText;          // what went wrong, never with the password in it
};

class SmtpClient {
public:
    // Milliseconds for the whole conversation; 0 waits without limit.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // PEM authorities trusted beside the system's ones; false when the file holds none.
    bool addCaCertificatesFromFile(const QString &path);
    // The connection of the code that sends (see above); without one nothing is sent.
    void setConnection(const db::Database *connection) { m_connection = connection; }

    MailResult send(const MailMessage &message) const;
    // Ends the conversation under way (the result says `cancelled`); callable from any thread.
    void cancel() { *m_cancel = true; }
    // A flag of the caller's that ends the conversation when set (from any thread).
    void setCancelFlag(std::shared_ptr<std::atomic<bool>> flag) { m_cancel = std::move(flag); }

private:
    int m_timeoutMs = 60000;
    QByteArray m_extraCas;
    const db::Database *m_connection = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel{new std::atomic<bool>(false)};
};

} // namespace platform::net
