#pragma once
// A synchronous HTTP(S) client: one request at a time, waited for in a local event loop (on the
// thread that calls it), with a time-out, preemptive Basic authentication and TLS that checks
// the server's certificate and host name against the system's authorities plus any configured.
// A call to an outside service is never made inside a database transaction: the client is given
// the connection of the code that calls it and refuses to send while that connection is inside
// one (the action commits, then sends, then records the answer).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace platform::db {
class Database;
}
#include <memory>

namespace platform::net {

struct HttpRequest {
    QByteArray method = "GET"; // GET, POST, PUT, DELETE, ...
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Basic authentication, sent with the request (not in answer to a challenge). Never part of
    // an error text.
    QString user;
    QString password;
};

struct HttpReply {
    enum class Failure {
        None,              // a reply came (any HTTP status)
        ConnectionRefused, // nobody listens at the address
        Timeout,           // no complete reply within the time-out
        Tls,               // the server's certificate or the TLS handshake failed
        TooLarge,          // the reply is larger than the client accepts
        InTransaction,     // not sent: the caller's connection is inside a transaction
        Other,             // host not found, connection dropped, a reply cut short, ...
    };
    Failure failure = Failure::None;
    int status = 0;         // HTTP status when a reply came
    QByteArray body;        // reply body as received
    QByteArray contentType; // the reply's Content-Type header as received
    QString errorText;      // for a failure: what went wrong (no credentials in it)

    bool replied() const { return failure == Failure::None; }
    bool success() const { return replied() && status >= 200 && status <= 299; }
};

// A reply's text: its bytes decoded in the charset its content type names (the charset parameter
// of an XML media type is the document's encoding), else in the one its XML declaration names,
// else as UTF-8. A charset this program does not know is read as UTF-8.
QString decodeText(const QByteArray &bytes, const QByteArray &contentType);

// The charset parameter of a content type ("text/xml; charset=ISO-8859-1" gives "ISO-8859-1"),
// empty when it names none.
QByteArray charsetOf(const QByteArray &contentType);

class HttpClient {
public:
    HttpClient();

    // Milliseconds to wait for the whole reply; 0 waits without limit.
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Largest reply body accepted, in bytes; a larger one (announced or received) ends the call
    // as TooLarge without being kept. 0 accepts any size.
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    // The connection of the code that sends: while it is inside a transaction nothing is sent
    // (the reply fails as InTransaction). A client given no connection refuses every request.
    void setConnection(const db::Database *connection) { m_connection = connection; }
    const db::Database *connection() const { return m_connection; }

    // Authorities trusted beside the system's ones.
    void addCaCertificates(const QList<QSslCertificate> &certificates) { m_extraCas += certificates; }
    // Reads PEM certificates from a file; false when the file holds none.
    bool addCaCertificatesFromFile(const QString &path);

    // Cookies: off, nothing is kept. On, the cookies the server sets (Set-Cookie) are kept by
    // this client (and its copies) and sent back on its later requests to the same host and
    // path, after a Cookie header the request carries itself.
    bool cookiesEnabled() const { return m_cookiesEnabled; }
    void setCookiesEnabled(bool on);
    // The cookies kept, as "name=value" texts (for tests).
    QList<QByteArray> cookies() const;

    // Sends the request and waits for its reply. Redirections are not followed: a 3xx status
    // comes back as it is. A reply is whole or a failure: a connection lost before the end of
    // the body (or short of its Content-Length) is not a reply. The server's certificate must
    // name the host in its subject alternative names (the common name is not looked at).
    HttpReply send(const HttpRequest &request) const;

private:
    int m_timeoutMs = 30000;
    qint64 m_maxReplyBytes = 16 * 1024 * 1024;
    QList<QSslCertificate> m_extraCas;
    const db::Database *m_connection = nullptr;
    bool m_cookiesEnabled = false;
    struct Cookies;
    std::shared_ptr<Cookies> m_cookies;
};

} // namespace platform::net
