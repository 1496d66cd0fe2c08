#include "net/HttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace platform::net {

HttpClient::HttpClient() = default;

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

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (timedOut) {
        out.failure = HttpReply::Failure::Timeout;
        out.errorText = QStringLiteral("Tempo limite de %1 ms esgotado aguardando a resposta de %2")
                            .arg(m_timeoutMs)
                            .arg(where);
    } else if (error == QNetworkReply::ConnectionRefusedError) {
        out.failure = HttpReply::Failure::ConnectionRefused;
        out.errorText = QStringLiteral("Conexão recusada por %1").arg(where);
    } else if (error == QNetworkReply::SslHandshakeFailedError) {
        out.failure = HttpReply::Failure::Tls;
        out.errorText = QStringLiteral("Falha na conexão segura com %1: %2").arg(where, reply->errorString());
    } else if (status.isValid()) {
        out.status = status.toInt();
        out.body = reply->readAll();
    } else {
        out.failure = HttpReply::Failure::Other;
        out.errorText = QStringLiteral("Falha na comunicação com %1: %2").arg(where, reply->errorString());
    }
    delete reply;
    return out;
}

} // namespace platform::net
