#include "FakeSmtpServer.h"

#include <QMap>
#include <QMutexLocker>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <future>

struct FakeSmtpServer::Impl : QThread {
    QSslConfiguration tls;
    bool hasTls = false, implicitTls = false;
    mutable QMutex mutex;
    QMap<QByteArray, QByteArray> failures;
    QList<SmtpSession> sessions;
    std::promise<quint16> ready;

    void run() override
    {
        // Connections are taken as SSL sockets from the start, so STARTTLS can switch them.
        struct Server : QTcpServer {
            Impl *impl = nullptr;
            void incomingConnection(qintptr fd) override { impl->serve(fd); }
        };
        Server real;
        real.impl = this;
        real.listen(QHostAddress::LocalHost, 0);
        ready.set_value(real.serverPort());
        exec();
    }

    struct Conn {
        QSslSocket *socket;
        QByteArray buffer;
        enum State { Command, Data, AuthPlain, AuthUser, AuthPass } state = Command;
        SmtpSession session;
    };

    void reply(Conn *c, const QByteArray &line) { c->socket->write(line + "\r\n"); }

    QByteArray failure(const QByteArray &cmd)
    {
        QMutexLocker l(&mutex);
        return failures.value(cmd);
    }

    void serve(qintptr fd)
    {
        auto *c = new Conn;
        c->socket = new QSslSocket;
        c->socket->setSocketDescriptor(fd);
        c->socket->setSslConfiguration(tls);
        QObject::connect(c->socket, &QSslSocket::readyRead, c->socket, [this, c] { read(c); });
        QObject::connect(c->socket, &QSslSocket::disconnected, c->socket, [c] {
            c->socket->deleteLater();
            delete c;
        });
        if (implicitTls) {
            c->session.tls = true;
            QObject::connect(c->socket, &QSslSocket::encrypted, c->socket, [this, c] { reply(c, "220 fake ESMTP"); });
            c->socket->startServerEncryption();
        } else {
            reply(c, "220 fake ESMTP");
        }
    }

    void authenticated(Conn *c, const QByteArray &user, const QByteArray &pass)
    {
        const QByteArray f = failure("AUTH");
        if (!f.isEmpty()) {
            reply(c, f);
            return;
        }
        c->session.authUser = user;
        c->session.authPassword = pass;
        c->session.authenticated = true;
        c->session.authInsideTls = c->socket->isEncrypted();
        reply(c, "235 2.7.0 ok");
    }

    void read(Conn *c)
    {
        c->buffer += c->socket->readAll();
        for (;;) {
            const qsizetype eol = c->buffer.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = c->buffer.left(eol);
            c->buffer.remove(0, eol + 2);
            if (c->state == Conn::Data) {
                if (line == ".") {
                    c->state = Conn::Command;
                    const QByteArray f = failure("DATA");
                    {
                        QMutexLocker l(&mutex);
                        sessions << c->session;
                    }
                    // "-": the message is taken and no answer ever comes
                    if (f != "-")
                        reply(c, f.isEmpty() ? QByteArray("250 2.0.0 queued") : f);
                    c->session.data.clear();
                    c->session.rcptTo.clear();
                } else {
                    c->session.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            if (c->state == Conn::AuthPlain) {
                c->state = Conn::Command;
                const QList<QByteArray> parts = QByteArray::fromBase64(line).split('\0');
                authenticated(c, parts.value(1), parts.value(2));
                continue;
            }
            if (c->state == Conn::AuthUser) {
                c->session.authUser = QByteArray::fromBase64(line);
                c->state = Conn::AuthPass;
                reply(c, "334 UGFzc3dvcmQ6");
                continue;
            }
            if (c->state == Conn::AuthPass) {
                c->state = Conn::Command;
                authenticated(c, c->session.authUser, QByteArray::fromBase64(line));
                continue;
            }
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO" || verb == "HELO") {
                QByteArray r = "250-fake\r\n";
                if (hasTls && !c->socket->isEncrypted())
                    r += "250-STARTTLS\r\n";
                r += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME";
                reply(c, r);
            } else if (line.toUpper() == "STARTTLS" && hasTls) {
                reply(c, "220 2.0.0 go ahead");
                c->socket->flush();
                c->session.tls = true;
                c->socket->startServerEncryption();
            } else if (verb == "AUTH") {
                const QList<QByteArray> w = line.split(' ');
                const QByteArray mech = w.value(1).toUpper();
                if (mech == "PLAIN" && w.size() > 2) {
                    const QList<QByteArray> parts = QByteArray::fromBase64(w.value(2)).split('\0');
                    authenticated(c, parts.value(1), parts.value(2));
                } else if (mech == "PLAIN") {
                    c->state = Conn::AuthPlain;
                    reply(c, "334 ");
                } else if (mech == "LOGIN") {
                    c->state = Conn::AuthUser;
                    reply(c, "334 VXNlcm5hbWU6");
                } else {
                    reply(c, "504 5.5.4 unknown mechanism");
                }
            } else if (verb == "MAIL") {
                const QByteArray f = failure("MAIL");
                c->session.mailFrom = line.mid(line.indexOf(':') + 1).trimmed();
                reply(c, f.isEmpty() ? QByteArray("250 2.1.0 ok") : f);
            } else if (verb == "RCPT") {
                const QByteArray f = failure("RCPT");
                c->session.rcptTo << line.mid(line.indexOf(':') + 1).trimmed();
                reply(c, f.isEmpty() ? QByteArray("250 2.1.5 ok") : f);
            } else if (verb == "DATA") {
                c->state = Conn::Data;
                reply(c, "354 go ahead");
            } else if (verb == "QUIT") {
                reply(c, "221 2.0.0 bye");
                c->socket->disconnectFromHost();
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                reply(c, "250 2.0.0 ok");
            } else {
                reply(c, "502 5.5.2 not implemented");
            }
        }
    }
};

FakeSmtpServer::FakeSmtpServer(const QSslConfiguration *tls, bool implicitTls) : d(std::make_unique<Impl>())
{
    if (tls) {
        d->tls = *tls;
        d->hasTls = true;
    }
    d->implicitTls = implicitTls;
    auto f = d->ready.get_future();
    d->start();
    m_port = f.get();
}

FakeSmtpServer::~FakeSmtpServer()
{
    d->quit();
    d->wait();
}

void FakeSmtpServer::failOn(const QByteArray &command, const QByteArray &reply)
{
    QMutexLocker l(&d->mutex);
    d->failures.insert(command, reply);
}

QList<SmtpSession> FakeSmtpServer::sessions() const
{
    QMutexLocker l(&d->mutex);
    return d->sessions;
}
