/*
 * Answers a caption's size hints from a table shared by the process. Both overrides go through
 * hints(), which compares the present look with the one last measured, then searches the table,
 * and measures through QLabel only when both miss. Nothing has to be invalidated when a property
 * changes: the look is rebuilt at each call, so an old measure simply stops matching.
 */
#include "controls/Caption.h"

#include <QHash>
#include <QTextDocument> // Qt::mightBeRichText

namespace platform::controls {

bool Caption::Look::operator==(const Look &o) const
{
    return style == o.style && textFormat == o.textFormat && interaction == o.interaction && alignment == o.alignment &&
           margin == o.margin && indent == o.indent && frameStyle == o.frameStyle && lineWidth == o.lineWidth &&
           midLineWidth == o.midLineWidth && margins == o.margins && minimum == o.minimum && dpiX == o.dpiX &&
           dpiY == o.dpiY && font == o.font && text == o.text;
}

// Text format, interaction, midLineWidth and the dpi values are left out. Equal looks still hash
// alike, and operator== tells apart those that differ only there.
size_t qHash(const Caption::Look &l, size_t seed)
{
    return qHashMulti(seed, l.text, l.font, quintptr(l.style), l.alignment, l.margin, l.indent, l.frameStyle,
                      l.lineWidth, l.margins.left(), l.margins.top(), l.margins.right(), l.margins.bottom(),
                      l.minimum.width(), l.minimum.height());
}

namespace {

// The measures of every caption of the process, by look; emptied when it grows past a bound (the
// values field captions show are many).
QHash<Caption::Look, std::pair<QSize, QSize>> &medidas()
{
    static QHash<Caption::Look, std::pair<QSize, QSize>> m;
    return m;
}
constexpr qsizetype kLimite = 8192;

} // namespace

std::pair<QSize, QSize> Caption::hints() const
{
    ensurePolished(); // the style may change the font
    const QString t = text();
    const bool simples = !t.isEmpty() && !testAttribute(Qt::WA_StyleSheet) && !wordWrap() && !buddy() && !movie() &&
                         (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t))) &&
                         pixmap().isNull() && picture().isNull();
    if (!simples)
        return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    Look look{t,
              font(),
              style(),
              int(textFormat()),
              int(textInteractionFlags()),
              int(alignment()),
              margin(),
              indent(),
              frameStyle(),
              lineWidth(),
              midLineWidth(),
              contentsMargins(),
              minimumSize(),
              logicalDpiX(),
              logicalDpiY()};
    if (m_measured && m_look == look)
        return m_hints;
    auto &cache = medidas();
    auto it = cache.constFind(look);
    if (it == cache.cend()) {
        // Emptied before the insert, so that `it` points into the refilled table: with 8192 looks
        // held, the next new one becomes the only entry.
        if (cache.size() >= kLimite)
            cache.clear();
        it = cache.insert(look, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
    }
    // Copied rather than referenced, since another caption may empty the table later.
    m_hints = *it;
    m_look = std::move(look);
    m_measured = true;
    return m_hints;
}

QSize Caption::sizeHint() const
{
    return hints().first;
}

QSize Caption::minimumSizeHint() const
{
    return hints().second;
}

} // namespace platform::controls
