#include "net/HttpClient.h"

#include "db/Database.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

namespace platform::net {

namespace {

// Whether the certificate names the host among its subject alternative names: an address
// against the address entries, a name against the name entries ("*." standing for one whole
// label). The common name is not a fallback.
bool certificateNamesHost(const QSslCertificate &certificate, const QString &host)
{
    const auto names = certificate.subjectAlternativeNames();
    const QHostAddress address(host);
    if (!address.isNull()) {
        for (const QString &entry : names.values(QSsl::IpAddressEntry))
            if (QHostAddress(entry).isEqual(address))
                return true;
        return false;
    }
    QString wanted = host.toLower();
    if (wanted.endsWith(u'.'))
        wanted.chop(1);
    for (const QString &entry : names.values(QSsl::DnsEntry)) {
        const QString name = entry.toLower();
        if (name == wanted)
            return true;
        const qsizetype dot = wanted.indexOf(u'.');
        if (name.startsWith(QLatin1String("*.")) && name.count(u'.') >= 2 && dot > 0 && wanted.mid(dot) == name.mid(1))
            return true;
    }
    return false;
}

// Failures of the connection itself, as opposed to an HTTP status the server sent.
bool connectionFailed(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError) ||
           (error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError) ||
           error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError;
}

} // namespace

QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';').mid(1)) {
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString decodeText(const QByteArray &bytes, const QByteArray &contentType)
{
    // A byte-order mark names the encoding before anything else does.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty()) {
        // The encoding of an XML declaration at the start of the text.
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml[^>]*\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
        const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(200)));
        if (m.hasMatch())
            charset = m.captured(1).toLatin1();
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The cookies a client keeps, shared by its copies; one call at a time reads and writes them.
struct HttpClient::Cookies {
    QMutex mutex;
    QList<QNetworkCookie> list;

    static bool domainMatches(const QString &domain, const QString &host)
    {
        const QString d = domain.toLower(), h = host.toLower();
        if (d.startsWith(u'.'))
            return h == d.mid(1) || h.endsWith(d);
        return h == d;
    }
    QByteArray headerFor(const QUrl &url)
    {
        QMutexLocker lock(&mutex);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<QByteArray> parts;
        const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
        for (const QNetworkCookie &c : list) {
            if (c.expirationDate().isValid() && c.expirationDate() < now)
                continue;
            if (!domainMatches(c.domain(), url.host()) || !path.startsWith(c.path()))
                continue;
            if (c.isSecure() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                continue;
            parts << c.name() + '=' + c.value();
        }
        return parts.join("; ");
    }
    void keep(const QList<QNetworkCookie> &received, const QUrl &url)
    {
        QMutexLocker lock(&mutex);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (QNetworkCookie c : received) {
            if (c.domain().isEmpty())
                c.setDomain(url.host());
            else if (!domainMatches(c.domain(), url.host()))
                continue; // a cookie for another host is not taken
            if (c.path().isEmpty())
                c.setPath(QStringLiteral("/"));
            list.removeIf([&c](const QNetworkCookie &k) { return k.hasSameIdentifier(c); });
            if (!c.expirationDate().isValid() || c.expirationDate() >= now)
                list << c;
        }
    }
};

HttpClient::HttpClient() = default;

void HttpClient::setCookiesEnabled(bool on)
{
    m_cookiesEnabled = on;
    if (on && !m_cookies)
        m_cookies = std::shared_ptr<Cookies>(new Cookies); // not make_shared: its type tag is a unique symbol
    if (!on)
        m_cookies.reset();
}

QList<QByteArray> HttpClient::cookies() const
{
    QList<QByteArray> out;
    if (!m_cookies)
        return out;
    QMutexLocker lock(&m_cookies->mutex);
    for (const QNetworkCookie &c : m_cookies->list)
        out << c.name() + '=' + c.value();
    return out;
}

bool HttpClient::addCaCertificatesFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QSslCertificate> certs = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
    if (certs.isEmpty())
        return false;
    m_extraCas += certs;
    return true;
}

HttpReply HttpClient::send(const HttpRequest &request) const
{
    HttpReply out;
    if (!m_connection || m_connection->inTransaction()) {
        out.failure = HttpReply::Failure::InTransaction;
        out.errorText =
            QStringLiteral("Chamada ao serviço externo recusada: ela não é feita dentro de uma transação do "
                           "banco de dados");
        return out;
    }

    // Credentials travel only in the Authorization header, never inside the address (where
    // they could reach an error text).
    QUrl url = request.url;
    url.setUserInfo(QString());

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto &h : request.headers)
        req.setRawHeader(h.first, h.second);
    if (m_cookiesEnabled && m_cookies) {
        const QByteArray kept = m_cookies->headerFor(url);
        if (!kept.isEmpty()) {
            const QByteArray own = req.rawHeader("Cookie");
            req.setRawHeader("Cookie", own.isEmpty() ? kept : own + (own.endsWith(';') ? " " : "; ") + kept);
        }
    }
    // The body as sent, so that its length can be checked against Content-Length.
    if (!req.hasRawHeader("Accept-Encoding"))
        req.setRawHeader("Accept-Encoding", "identity");
    if (!request.user.isEmpty() || !request.password.isEmpty()) {
        const QByteArray pair = (request.user + u':' + request.password).toUtf8();
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        if (!m_extraCas.isEmpty())
            conf.addCaCertificates(m_extraCas);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(conf);
    }

    QNetworkAccessManager manager;
    QNetworkReply *reply = nullptr;
    const QByteArray method = request.method.toUpper();
    if (method == "GET")
        reply = manager.get(req);
    else if (method == "POST")
        reply = manager.post(req, request.body);
    else if (method == "PUT")
        reply = manager.put(req, request.body);
    else
        reply = manager.sendCustomRequest(req, method, request.body);

    // The body is taken as it arrives, so a reply over the limit is dropped at the limit
    // instead of growing in memory.
    reply->setReadBufferSize(256 * 1024);
    QByteArray body;
    bool tooLarge = false;
    bool unnamedHost = false;
    auto overLimit = [this](qint64 bytes) { return m_maxReplyBytes > 0 && bytes > m_maxReplyBytes; };
    auto refuseSize = [&] {
        tooLarge = true;
        body = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && overLimit(announced))
            refuseSize();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (tooLarge)
            return;
        body += reply->readAll();
        if (overLimit(body.size()))
            refuseSize();
    });
    // Before any byte of the request leaves: the certificate must name the host itself.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [&] {
        if (!certificateNamesHost(reply->sslConfiguration().peerCertificate(), url.host())) {
            unnamedHost = true;
            reply->abort();
        }
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    if (m_timeoutMs > 0)
        timer.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (!tooLarge && !timedOut && !unnamedHost) {
        body += reply->readAll();
        if (overLimit(body.size()))
            tooLarge = true;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    bool lengthKnown = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (timedOut) {
        out.failure = HttpReply::Failure::Timeout;
        out.errorText =
            QStringLiteral("Tempo limite de %1 ms esgotado aguardando a resposta de %2").arg(m_timeoutMs).arg(where);
    } else if (tooLarge) {
        out.failure = HttpReply::Failure::TooLarge;
        out.errorText = QStringLiteral("Resposta de %1 maior que o limite de %2 bytes").arg(where).arg(m_maxReplyBytes);
    } else if (unnamedHost) {
        out.failure = HttpReply::Failure::Tls;
        out.errorText = QStringLiteral("Falha na conexão segura com %1: o certificado do servidor não nomeia %2")
                            .arg(where, url.host());
    } else if (error == QNetworkReply::ConnectionRefusedError) {
        out.failure = HttpReply::Failure::ConnectionRefused;
        out.errorText = QStringLiteral("Conexão recusada por %1").arg(where);
    } else if (error == QNetworkReply::SslHandshakeFailedError) {
        out.failure = HttpReply::Failure::Tls;
        out.errorText = QStringLiteral("Falha na conexão segura com %1: %2").arg(where, reply->errorString());
    } else if (status.isValid() && lengthKnown && (encoding.isEmpty() || encoding == "identity") &&
               body.size() != announced) {
        out.failure = HttpReply::Failure::Other;
        out.errorText =
            QStringLiteral("Resposta incompleta de %1: %2 de %3 bytes").arg(where).arg(body.size()).arg(announced);
    } else if (!status.isValid() || status.toInt() < 100 || status.toInt() > 599 || connectionFailed(error)) {
        out.failure = HttpReply::Failure::Other;
        out.errorText = QStringLiteral("Falha na comunicação com %1: %2").arg(where, reply->errorString());
    } else {
        out.status = status.toInt();
        out.body = body;
        if (m_cookiesEnabled && m_cookies)
            m_cookies->keep(reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>(), url);
        out.contentType = reply->rawHeader("Content-Type");
    }
    delete reply;
    return out;
}

} // namespace platform::net
