/*
 * Runs an HTTP or HTTPS server on the loopback interface for tests, and makes the certificates the
 * HTTPS tests need. Each accepted connection gathers bytes until a request is whole, records it,
 * then picks a reply and sends it, at once or after a delay. Everything is driven by socket
 * signals, so the thread that owns the server must run an event loop. The threaded variant
 * supplies such a loop and passes each operation on the peer to it, one blocking call at a time.
 * The certificates are files in a temporary folder, read again for each TLS configuration.
 */
#include "FakeHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Parses a complete request out of the buffer; false while more bytes are needed.
bool parseRequest(QByteArray &buffer, RecordedRequest &out)
{
    // The buffer stays untouched until header and body are both there, so the caller can append
    // more bytes and try again.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Splitting at '\n' leaves a '\r' at the end of each line; the trimmed() calls below remove
    // it.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    RecordedRequest r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Skips lines with no colon or an empty name. A repeated header keeps its last value,
        // since insert() replaces.
        if (colon > 0)
            r.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A request without Content-Length counts as having no body. With the blank line found at 60
    // and a length of 10, the request is whole at 60 + 4 + 10 = 74 bytes.
    const qsizetype length = r.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length)
        return false;
    r.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    out = r;
    return true;
}

} // namespace

// The thread must be running and m_context moved to it before the first onThread() call, which
// waits for that thread's event loop. The peer is created there so that its sockets belong to that
// thread.
ThreadedFakeHttpServer::ThreadedFakeHttpServer()
{
    m_thread.start();
    m_context.moveToThread(&m_thread);
    onThread([this] {
        m_peer = std::make_unique<FakeHttpServer>();
        m_baseUrl = m_peer->baseUrl();
    });
}

// The peer is destroyed on its own thread while the loop still runs; after quit() a blocking call
// would have nobody to answer it.
ThreadedFakeHttpServer::~ThreadedFakeHttpServer()
{
    onThread([this] { m_peer.reset(); });
    m_thread.quit();
    m_thread.wait();
}

void ThreadedFakeHttpServer::reply(int status, const QByteArray &body)
{
    onThread([&] { m_peer->reply(status, body); });
}

void ThreadedFakeHttpServer::setResponder(std::function<ScriptedReply(const RecordedRequest &)> responder)
{
    onThread([&] { m_peer->responder = std::move(responder); });
}

QList<RecordedRequest> ThreadedFakeHttpServer::requests()
{
    QList<RecordedRequest> r;
    onThread([&] { r = m_peer->requests; });
    return r;
}

// Returns only once the step has run, so steps may capture the caller's locals by reference.
// Calling it from the server's own thread, for example inside a responder, would deadlock.
void ThreadedFakeHttpServer::onThread(const std::function<void()> &step)
{
    QMetaObject::invokeMethod(&m_context, step, Qt::BlockingQueuedConnection);
}

FakeHttpServer::FakeHttpServer(const QSslConfiguration *tls)
{
    if (tls) {
        auto *ssl = new QSslServer();
        ssl->setSslConfiguration(*tls);
        ssl->setHandshakeTimeout(5000);
        m_server.reset(ssl);
        m_tls = true;
        // QSslServer queues a connection only after its handshake succeeds, so serve() gets
        // sockets that are already encrypted.
        QObject::connect(ssl, &QSslServer::pendingConnectionAvailable, ssl, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                serve(s);
        });
    } else {
        m_server = std::make_unique<QTcpServer>();
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                serve(s);
        });
    }
    // Port 0 lets the system choose a free port, so servers running side by side don't collide;
    // port() reports the choice.
    m_server->listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer() = default;

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port());
}

// Binds to a port the system picks, then releases it, which leaves a number with no listener
// behind it.
quint16 FakeHttpServer::closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

void FakeHttpServer::serve(QTcpSocket *socket)
{
    // The server owns the socket, so destroying the server also ends its connections and any
    // delayed reply tied to them.
    socket->setParent(m_server.get());
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        RecordedRequest r;
        if (!parseRequest(*buffer, r))
            return;
        // Recorded before the reply goes, so a client that has its answer can count on finding the
        // request in the list.
        requests << r;
        if (onRequest)
            onRequest(r);
        // Queued replies win over the responder, and 404 is the last resort. The reply is copied,
        // because the queue entry is removed before a delayed send runs.
        const ScriptedReply reply = !m_replies.empty() ? m_replies.front()
                                    : responder        ? responder(r)
                                                       : ScriptedReply{404, "sem resposta programada", 0, {}, 0};
        if (!m_replies.empty())
            m_replies.pop_front();
        // The first case that applies wins: drop, raw, stream, then the well-formed reply.
        // disconnectFromHost() closes only after pending bytes are written, while abort() closes
        // at once.
        auto send = [socket, reply] {
            if (reply.drop) {
                socket->abort();
                return;
            }
            if (!reply.raw.isEmpty()) {
                socket->write(reply.raw);
                socket->disconnectFromHost();
                return;
            }
            if (reply.streamBytes != 0) {
                stream(socket, reply.streamBytes);
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
            out += "Content-Type: application/json; charset=utf-8\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            out += reply.extraHeaders;
            out += "Connection: close\r\n\r\n";
            out += reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, Qt::PreciseTimer, socket, send); // a coarse timer fires up to 5 % early
        else
            send();
    });
}

// Sends the body piece by piece as the socket drains. For 100000 bytes it writes 65536, then
// 34464, then disconnects; a negative count goes on until the client leaves.
void FakeHttpServer::stream(QTcpSocket *socket, qint64 bytes)
{
    const bool endless = bytes < 0;
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    head += endless ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(bytes) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    // Shared because the lambda is copied into the connection and also called directly; both
    // copies must count down the same number.
    auto left = std::make_shared<qint64>(bytes);
    auto more = [socket, endless, left] {
        static const QByteArray chunk(64 * 1024, 'a');
        // Tops up only while under 256 KiB is queued, so a slow client doesn't make memory grow
        // with the body size.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
            if (endless) {
                // A chunk starts with its size in hexadecimal: 65536 goes out as "10000".
                socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            } else if (*left > 0) {
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
            } else {
                socket->disconnectFromHost();
                return;
            }
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

// The folder and its files vanish with this object, so paths from caFile() hold only while the
// TestCertificates lives.
struct TestCertificates::Impl {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

namespace {
// False if the program can't start, takes over 30 seconds, crashes or exits with a nonzero code.
bool openssl(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// ok() stays false if an extension file can't be opened or any openssl step fails.
TestCertificates::TestCertificates() : d(std::make_unique<Impl>())
{
    const QString dir = d->dir.path();
    QFile ext(d->path(QStringLiteral("certo.ext")));
    QFile extErrado(d->path(QStringLiteral("errado.ext")));
    QFile extNome(d->path(QStringLiteral("nome.ext")));
    if (!ext.open(QIODevice::WriteOnly) || !extErrado.open(QIODevice::WriteOnly) || !extNome.open(QIODevice::WriteOnly))
        return;
    extNome.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n");
    extNome.close();
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    extErrado.write("subjectAltName=DNS:outro-servidor.example\nbasicConstraints=CA:FALSE\n");
    // Closing flushes the text to disk before openssl reads it.
    ext.close();
    extErrado.close();
    // The order matters: the authority comes first, and each signing request before its
    // certificate. The && chain stops at the first failure. All three server certificates use
    // servidor.key, which lets configurationFor() pair any of them with that one key.
    m_ok = openssl(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                         "-days", "2", "-subj", "/CN=Autoridade de Teste"}) &&
           openssl(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "servidor.key", "-out", "servidor.csr",
                         "-subj", "/CN=Servidor de Teste"}) &&
           openssl(dir, {"x509", "-req", "-in", "servidor.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "certo.pem", "-days", "2", "-extfile", "certo.ext"}) &&
           openssl(dir, {"x509", "-req", "-in", "servidor.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "errado.pem", "-days", "2", "-extfile", "errado.ext"}) &&
           openssl(dir, {"req", "-new", "-key", "servidor.key", "-out", "nome.csr", "-subj", "/CN=127.0.0.1"}) &&
           openssl(dir, {"x509", "-req", "-in", "nome.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "nome.pem", "-days", "2", "-extfile", "nome.ext"});
}

TestCertificates::~TestCertificates() = default;

QString TestCertificates::caFile() const
{
    return d->path(QStringLiteral("ca.pem"));
}

// Both certificates share authority, key and subject and differ in the alternative name, so a
// client that trusts the authority should refuse the second for its host name alone.
QSslConfiguration TestCertificates::serverConfiguration(bool rightHostName) const
{
    return configurationFor(rightHostName ? QStringLiteral("certo.pem") : QStringLiteral("errado.pem"));
}

// Tells apart a client that falls back to the common name from one that goes by the alternative
// names.
QSslConfiguration TestCertificates::commonNameOnlyConfiguration() const
{
    return configurationFor(QStringLiteral("nome.pem"));
}

QSslConfiguration TestCertificates::configurationFor(const QString &certificate) const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(readFile(d->path(certificate)), QSsl::Pem));
    conf.setPrivateKey(QSslKey(readFile(d->path("servidor.key")), QSsl::Rsa, QSsl::Pem));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no certificate of the client
    return conf;
}
