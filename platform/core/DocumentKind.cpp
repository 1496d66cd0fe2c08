#include "core/DocumentKind.h"

namespace platform {

DocumentKind documentKindOfContent(const QByteArray &b)
{
    if (b.startsWith("%PDF-"))
        return DocumentKind::Pdf;
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return DocumentKind::Png;
    if (b.startsWith("\xff\xd8\xff"))
        return DocumentKind::Jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return DocumentKind::Gif;
    if (b.startsWith("BM") && b.size() > 14)
        return DocumentKind::Bmp;
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return DocumentKind::Tiff;
    return DocumentKind::Other;
}

DocumentKind documentKindOfName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString ending = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (ending == QLatin1String("pdf"))
        return DocumentKind::Pdf;
    if (ending == QLatin1String("png"))
        return DocumentKind::Png;
    if (ending == QLatin1String("jpg") || ending == QLatin1String("jpeg"))
        return DocumentKind::Jpeg;
    if (ending == QLatin1String("gif"))
        return DocumentKind::Gif;
    if (ending == QLatin1String("bmp"))
        return DocumentKind::Bmp;
    if (ending == QLatin1String("tif") || ending == QLatin1String("tiff"))
        return DocumentKind::Tiff;
    return DocumentKind::Other;
}

} // namespace platform
