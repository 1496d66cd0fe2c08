#pragma once
// A small SMTP server on 127.0.0.1 for the mail tests. It runs on a thread of its own (the mail
// client waits without an event loop), offers STARTTLS when given a TLS configuration (or TLS
// from the first byte with `implicitTls`), AUTH PLAIN and LOGIN, and records each message:
// envelope, credentials, whether they came inside TLS, and the data. A command can be made to
// fail with a reply of the test's choice.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslConfiguration>
#include <QString>

#include <memory>

struct SmtpSession {
    QByteArray mailFrom;
    QList<QByteArray> rcptTo;
    QByteArray authUser, authPassword;
    bool authenticated = false;
    bool authInsideTls = false;
    bool tls = false;
    QByteArray data; // the message as sent, dot-stuffing removed
};

class FakeSmtpServer {
public:
    explicit FakeSmtpServer(const QSslConfiguration *tls = nullptr, bool implicitTls = false);
    ~FakeSmtpServer();
    quint16 port() const { return m_port; }

    // The reply to a command ("MAIL", "RCPT", "DATA" for the end of the data, "AUTH") instead
    // of its success, e.g. "554 5.7.1 rejected"; "-" for the end of the data takes the message
    // and never answers.
    void failOn(const QByteArray &command, const QByteArray &reply);
    // Messages accepted (or refused at the end of the data) so far.
    QList<SmtpSession> sessions() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    quint16 m_port = 0;
};
