#pragma once
// Measures texts for the layout in millimetres, on one fixed high-resolution reference device,
// so that a page breaks its lines the same way whatever device prints it later.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::report {

struct TextMeasure {
    // Height of one line of the font.
    static double lineHeight(const QFont &font);
    // Width of a one-line text.
    static double width(const QFont &font, const QString &text);
    // The text's lines: its own line breaks ("\r\n", "\n", "\r") and, with wrap, the breaks that
    // keep every line within `width` (words first, inside a word when one is wider).
    static QStringList lines(const QFont &font, const QString &text, double width, bool wrap);
};

} // namespace platform::report
