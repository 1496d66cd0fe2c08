#include "core/DocumentKind.h"

#include <QSet>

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

bool isRunnable(const QString &fileName, const QByteArray &bytes)
{
    // Programs, scripts, launchers and installers of the desktops the plants use.
    static const QSet<QString> programas{
        QStringLiteral("exe"),        QStringLiteral("com"),     QStringLiteral("bat"),      QStringLiteral("cmd"),
        QStringLiteral("msi"),        QStringLiteral("msp"),     QStringLiteral("scr"),      QStringLiteral("pif"),
        QStringLiteral("cpl"),        QStringLiteral("dll"),     QStringLiteral("ps1"),      QStringLiteral("psm1"),
        QStringLiteral("vbs"),        QStringLiteral("vbe"),     QStringLiteral("js"),       QStringLiteral("jse"),
        QStringLiteral("wsf"),        QStringLiteral("wsh"),     QStringLiteral("hta"),      QStringLiteral("lnk"),
        QStringLiteral("url"),        QStringLiteral("reg"),     QStringLiteral("jar"),      QStringLiteral("sh"),
        QStringLiteral("bash"),       QStringLiteral("zsh"),     QStringLiteral("csh"),      QStringLiteral("ksh"),
        QStringLiteral("fish"),       QStringLiteral("py"),      QStringLiteral("pyw"),      QStringLiteral("pl"),
        QStringLiteral("rb"),         QStringLiteral("php"),     QStringLiteral("run"),      QStringLiteral("bin"),
        QStringLiteral("elf"),        QStringLiteral("so"),      QStringLiteral("appimage"), QStringLiteral("deb"),
        QStringLiteral("rpm"),        QStringLiteral("apk"),     QStringLiteral("snap"),     QStringLiteral("flatpak"),
        QStringLiteral("flatpakref"), QStringLiteral("desktop"), QStringLiteral("command"),  QStringLiteral("tool"),
        QStringLiteral("app"),        QStringLiteral("dmg"),     QStringLiteral("pkg"),      QStringLiteral("out")};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot >= 0 && programas.contains(fileName.mid(dot + 1).trimmed().toLower()))
        return true;
    if (bytes.startsWith("\177ELF") || bytes.startsWith("MZ") || bytes.startsWith("#!"))
        return true;
    return bytes.left(4096).contains("[Desktop Entry]");
}

} // namespace platform
