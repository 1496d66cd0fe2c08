#include "core/TextExcerpt.h"

namespace platform {

QString excerptForMessage(const QString &text, int maxChars, int maxLines)
{
    const QString whole = text.trimmed();
    QString out;
    out.reserve(std::min<qsizetype>(whole.size(), maxChars));
    int lines = 1;
    qsizetype used = 0;
    for (; used < whole.size(); ++used) {
        const QChar c = whole.at(used);
        if (c == u'\r')
            continue;
        if (c == u'\n' && ++lines > maxLines)
            break;
        if (out.size() >= maxChars)
            break;
        const char16_t u = c.unicode();
        if (c == u'\n' || c == u'\t' || (u >= 0x20 && u != 0x7f && (u < 0x80 || u >= 0xa0)))
            out += c;
    }
    if (used >= whole.size())
        return out;
    return out.trimmed() + QStringLiteral(" (...) [texto de %1 caracteres, cortado]").arg(whole.size());
}

} // namespace platform
