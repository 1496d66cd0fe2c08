#pragma once
// A small HTTP(S) server on 127.0.0.1 that any test program starts as a fake peer: it records each
// request and answers with the next scripted reply (status, body, optional delay). It runs on
// the test's own thread; the client's local event loop serves it while a call waits.
#include "QStringPrinter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    // A broken or hostile peer: these bytes as they stand in place of a well-formed reply.
    QByteArray raw;
    // A body of this many bytes (endless, in chunks, when negative) made as the client takes
    // it, so the server holds no more than one chunk of it; 0 sends `body`.
    qint64 streamBytes = 0;
    // The request is taken and the connection closed with no reply (a service that acted and
    // then went away).
    bool drop = false;
    // Header lines added to a well-formed reply ("Set-Cookie: a=b\r\n").
    QByteArray extraHeaders;
};

class FakeHttpServer {
public:
    // Plain HTTP, or HTTPS with the given configuration (certificate and key).
    explicit FakeHttpServer(const QSslConfiguration *tls = nullptr);
    ~FakeHttpServer();

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:port" or "https://..."

    void reply(int status, const QByteArray &body, int delayMs = 0)
    {
        m_replies.push_back({status, body, delayMs, {}, 0});
    }
    // Raw bytes, then the connection closes (a reply cut short, a broken header, ...).
    void replyRaw(const QByteArray &bytes) { m_replies.push_back({200, {}, 0, bytes, 0}); }
    // A 200 reply with a body of `bytes` bytes, or an endless chunked one when negative.
    void replyStream(qint64 bytes) { m_replies.push_back({200, {}, 0, {}, bytes}); }
    // Takes the request and closes the connection without answering.
    void replyDrop() { m_replies.push_back({200, {}, 0, {}, 0, true}); }
    // Forgets the replies not given yet.
    void clearReplies() { m_replies.clear(); }
    QList<RecordedRequest> requests;
    // Runs when a request has come in, before its reply goes.
    std::function<void(const RecordedRequest &)> onRequest;
    // Answers a request when no scripted reply is queued (a peer that answers by path).
    std::function<ScriptedReply(const RecordedRequest &)> responder;

    // A loopback port on which nobody listens.
    static quint16 closedPort();

private:
    void serve(QTcpSocket *socket);
    static void stream(QTcpSocket *socket, qint64 bytes);
    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    std::deque<ScriptedReply> m_replies;
};

// A fake peer on a thread of its own, for a test whose thread waits for a host process
// meanwhile (runHost).
class ThreadedFakeHttpServer {
public:
    ThreadedFakeHttpServer();
    ~ThreadedFakeHttpServer();
    QString baseUrl() const { return m_baseUrl; }
    void reply(int status, const QByteArray &body);
    // Answers by request where no scripted reply is queued; runs on the server's thread.
    void setResponder(std::function<ScriptedReply(const RecordedRequest &)> responder);
    QList<RecordedRequest> requests();

private:
    void onThread(const std::function<void()> &step);
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<FakeHttpServer> m_peer;
    QString m_baseUrl;
};

// A certificate authority and server certificates made with the openssl command line in a
// temporary folder, for the HTTPS tests.
class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    bool ok() const { return m_ok; }
    QString caFile() const;
    // The server's TLS configuration: certificate for 127.0.0.1 signed by the authority, or
    // one for another host name.
    QSslConfiguration serverConfiguration(bool rightHostName) const;
    // A certificate whose common name is 127.0.0.1 while its alternative names name only
    // "localhost".
    QSslConfiguration commonNameOnlyConfiguration() const;

private:
    QSslConfiguration configurationFor(const QString &certificate) const;
    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_ok = false;
};
