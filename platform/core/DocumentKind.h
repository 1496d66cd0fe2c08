#pragma once
// The kinds of document the system stores and opens for the clerk (a scanned card, a picture):
// pictures and PDF, told apart by their first bytes and by the ending of their names, so that
// the desktop never opens a program, a script or a page under a document's name.
#include <QByteArray>
#include <QString>

namespace platform {

enum class DocumentKind { Other, Pdf, Png, Jpeg, Gif, Bmp, Tiff };

// The kind the bytes are, by their signature.
DocumentKind documentKindOfContent(const QByteArray &bytes);

// The kind a file name says, by its ending (".pdf", ".png", ".jpg", ".jpeg", ".gif", ".bmp",
// ".tif", ".tiff", in any case).
DocumentKind documentKindOfName(const QString &fileName);

// Whether a file of that name and content is a picture or a PDF whose name says what it is.
inline bool isPictureOrPdf(const QString &fileName, const QByteArray &bytes)
{
    const DocumentKind kind = documentKindOfContent(bytes);
    return kind != DocumentKind::Other && kind == documentKindOfName(fileName);
}

// Whether the desktop would run a file of that name and content as a program instead of showing
// it: executables, scripts, launchers and installers, by the ending of the name (the one list,
// kept in DocumentKind.cpp) or by the first bytes (an ELF or DOS executable, a "#!" script, a
// desktop launcher).
bool isRunnable(const QString &fileName, const QByteArray &bytes);

} // namespace platform
