#include "net/Multipart.h"

#include <QRandomGenerator>

namespace platform::net {

namespace {

QByteArray randomBoundary()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray b("----ZorvaFormBoundary");
    for (int i = 0; i < 24; ++i)
        b += letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return b;
}

} // namespace

MultipartForm::MultipartForm() : m_boundary(randomBoundary()) {}

MultipartForm::MultipartForm(QByteArray boundary) : m_boundary(std::move(boundary)) {}

void MultipartForm::addField(const QString &name, const QString &value)
{
    m_parts.push_back({name, false, {}, {}, value.toUtf8()});
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &mimeType,
                            const QByteArray &content)
{
    m_parts.push_back(
        {name, true, fileName, mimeType.isEmpty() ? QByteArray("application/octet-stream") : mimeType, content});
}

QByteArray MultipartForm::quoted(const QString &text)
{
    QByteArray out("\"");
    for (const char c : text.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    out += '"';
    return out;
}

QByteArray MultipartForm::contentType() const
{
    return QByteArray("multipart/form-data; boundary=") + m_boundary;
}

QByteArray MultipartForm::body()
{
    auto occurs = [this] {
        for (const Part &p : std::as_const(m_parts))
            if (p.content.contains(m_boundary))
                return true;
        return false;
    };
    while (occurs())
        m_boundary = randomBoundary();

    QByteArray out;
    for (const Part &p : std::as_const(m_parts)) {
        out += "--" + m_boundary + "\r\n";
        out += "Content-Disposition: form-data; name=" + quoted(p.name);
        if (p.isFile) {
            out += "; filename=" + quoted(p.fileName) + "\r\n";
            out += "Content-Type: " + p.mimeType + "\r\n";
        } else {
            out += "\r\n";
        }
        out += "\r\n";
        out += p.content;
        out += "\r\n";
    }
    out += "--" + m_boundary + "--\r\n";
    return out;
}

} // namespace platform::net
