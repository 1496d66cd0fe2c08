#pragma once
// A multipart/form-data body (RFC 7578) built in memory: text fields and file parts, each with
// its name, a file part with its bare file name and its media type. The body is whole, so it goes
// with an explicit Content-Length. Names and file names are written as quoted strings with the
// quote, CR and LF percent-encoded (as browsers send them), so a name never breaks a header.
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::net {

class MultipartForm {
public:
    // A boundary of random letters and digits.
    MultipartForm();
    explicit MultipartForm(QByteArray boundary);

    void addField(const QString &name, const QString &value);
    // `fileName` is sent as given (callers pass the file name without its folder); an empty
    // `mimeType` sends "application/octet-stream".
    void addFile(const QString &name, const QString &fileName, const QByteArray &mimeType, const QByteArray &content);

    bool isEmpty() const { return m_parts.isEmpty(); }
    // "multipart/form-data; boundary=..."
    QByteArray contentType() const;
    // The body; a boundary that occurs in a part's content is replaced by a fresh one first.
    QByteArray body();
    const QByteArray &boundary() const { return m_boundary; }

    // A name as a quoted string of a Content-Disposition header.
    static QByteArray quoted(const QString &text);

private:
    struct Part {
        QString name;
        bool isFile = false;
        QString fileName;
        QByteArray mimeType;
        QByteArray content;
    };
    QList<Part> m_parts;
    QByteArray m_boundary;
};

} // namespace platform::net
