#include "net/SmtpClient.h"

#include "db/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace platform::net {

namespace {

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// A header value or an address may not end a line early: that would let a value add headers
// or commands of its own.
bool umaLinha(const QString &texto)
{
    return !texto.contains(QLatin1Char('\r')) && !texto.contains(QLatin1Char('\n')) && !texto.contains(QChar(0));
}

bool enderecoValido(const QString &endereco)
{
    return !endereco.trimmed().isEmpty() && umaLinha(endereco) && !endereco.contains(QLatin1Char('<')) &&
           !endereco.contains(QLatin1Char('>'));
}

// A header text as RFC 2047 words when it is not plain ASCII.
QByteArray textoCabecalho(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && uchar(c) < 128;
    if (ascii)
        return utf8;
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

} // namespace

bool SmtpClient::addCaCertificatesFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pem = f.readAll();
    if (QSslCertificate::fromData(pem, QSsl::Pem).isEmpty())
        return false;
    m_extraCas += pem;
    m_extraCas += '\n';
    return true;
}

namespace {

// Whether to stop the conversation under way.
int progresso(void *cancelar, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(cancelar)->load() ? 1 : 0;
}

} // namespace

MailResult SmtpClient::send(const MailMessage &m) const
{
    MailResult result;
    if (!m_connection || m_connection->inTransaction()) {
        result.inTransaction = true;
        result.errorText =
            QStringLiteral("Envio de e-mail recusado: ele não é feito dentro de uma transação do banco de "
                           "dados");
        return result;
    }
    if (m.host.trimmed().isEmpty() || !umaLinha(m.host) || m.host.contains(QLatin1Char('/'))) {
        result.errorText = QStringLiteral("Servidor de e-mail inválido");
        return result;
    }
    if (!enderecoValido(m.from) || !enderecoValido(m.to)) {
        result.errorText = QStringLiteral("Endereço de e-mail inválido");
        return result;
    }
    static const QRegularExpression identidade(QStringLiteral("^[A-Za-z0-9.@-]*$"));
    if (!umaLinha(m.subject) || !umaLinha(m.attachmentName) || !identidade.match(m.messageId).hasMatch()) {
        result.errorText = QStringLiteral("Assunto ou anexo inválido");
        return result;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.errorText = QStringLiteral("Não foi possível iniciar o envio de e-mail");
        return result;
    }
    CURL *c = curl.get();
    char erro[CURL_ERROR_SIZE] = {};
    const bool implicito = m.secure && m.port == 465;
    const QByteArray url = (implicito ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                           QUrl::toAce(m.host.trimmed()) + ':' + QByteArray::number(m.port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (m_timeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray autoridades;
    if (m.secure) {
        if (!implicito)
            curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        if (!m_extraCas.isEmpty()) {
            // the system's authorities and the added ones, in one bundle
            for (const QSslCertificate &ca : QSslConfiguration::systemCaCertificates())
                autoridades += ca.toPem();
            autoridades += m_extraCas;
            curl_blob blob{autoridades.data(), size_t(autoridades.size()), CURL_BLOB_NOCOPY};
            curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
        }
    }
    const QByteArray usuario = m.user.toUtf8(), senha = m.password.toUtf8();
    if (m.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = "<" + m.from.trimmed().toUtf8() + ">";
    const QByteArray para = "<" + m.to.trimmed().toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    std::unique_ptr<curl_slist, CurlDeleter> destinatarios(curl_slist_append(nullptr, para.constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());

    curl_slist *h = nullptr;
    h = curl_slist_append(h, ("From: " + de).constData());
    h = curl_slist_append(h, ("To: " + para).constData());
    h = curl_slist_append(h, ("Subject: " + textoCabecalho(m.subject)).constData());
    if (!m.messageId.isEmpty())
        h = curl_slist_append(h, ("Message-ID: <" + m.messageId.toLatin1() + ">").constData());
    std::unique_ptr<curl_slist, CurlDeleter> cabecalhos(h);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    const QByteArray corpo = m.body.toUtf8();
    curl_mimepart *texto = curl_mime_addpart(mime.get());
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    if (!m.attachmentName.isEmpty()) {
        curl_mimepart *anexo = curl_mime_addpart(mime.get());
        curl_mime_data(anexo, m.attachment.constData(), size_t(m.attachment.size()));
        curl_mime_filename(anexo, m.attachmentName.toUtf8().constData());
        curl_mime_type(anexo, m.attachmentType.constData());
        curl_mime_encoder(anexo, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_cancel.get());

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // The server's last answer was its go-ahead for the message (354) and no final answer
        // came: the message went to the server, and what it did with it is not known.
        long ultimaResposta = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &ultimaResposta);
        result.handedOver = ultimaResposta == 354;
        result.cancelled = rc == CURLE_ABORTED_BY_CALLBACK && !result.handedOver;
        QString texto = QString::fromUtf8(erro);
        if (texto.isEmpty())
            texto = QString::fromUtf8(curl_easy_strerror(rc));
        if (!m.password.isEmpty())
            texto.replace(m.password, QStringLiteral("***"));
        result.errorText = texto;
        return result;
    }
    result.sent = true;
    return result;
}

} // namespace platform::net
