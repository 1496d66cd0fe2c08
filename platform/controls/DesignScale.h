#pragma once
// The windows' sizes and column widths were drawn for the ERP's small screen font, whose digits
// are 6 pixels wide. With a wider font they grow in proportion, never shrink.
#include <QFontMetrics>
#include <QWidget>

namespace platform::controls {

inline double designScale(const QWidget *w)
{
    return qMax(1.0, w->fontMetrics().horizontalAdvance(QLatin1Char('0')) / 6.0);
}

inline int scaled(const QWidget *w, int designPixels)
{
    return qRound(designPixels * designScale(w));
}

} // namespace platform::controls
