#pragma once
// A synchronous SMTP client (libcurl) for one message with a plain-text body and one attached
// file. With `secure` the connection is TLS from the start on port 465 and STARTTLS (required,
// never optional) on any other port, the server's certificate always checked against the
// system's authorities plus any added; credentials are sent only when `authenticate` is set,
// and so only inside TLS when `secure` is. Nothing of the conversation is logged.
#include <QByteArray>
#include <QString>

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
};

struct MailResult {
    bool sent = false;
    QString errorText; // what went wrong, never with the password in it
};

class SmtpClient {
public:
    // Milliseconds for the whole conversation; 0 waits without limit.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // PEM authorities trusted beside the system's ones; false when the file holds none.
    bool addCaCertificatesFromFile(const QString &path);

    MailResult send(const MailMessage &message) const;

private:
    int m_timeoutMs = 60000;
    QByteArray m_extraCas;
};

} // namespace platform::net
