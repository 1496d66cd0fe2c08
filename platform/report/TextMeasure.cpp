#include "report/TextMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

namespace platform::report {

namespace {
constexpr double kReferenceDpi = 1200.0;
constexpr double kMmPerPx = 25.4 / kReferenceDpi;

const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = int(kReferenceDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

// The reference device's metrics of a font, made once per font (making them loads the font).
const QFontMetricsF &metrics(const QFont &font)
{
    // kept to the end of the process: metrics must not outlive the application at exit
    thread_local auto *made = new QHash<QFont, QFontMetricsF>;
    auto it = made->constFind(font);
    if (it == made->cend())
        it = made->insert(font, QFontMetricsF(font, &referenceDevice()));
    return *it;
}

QStringList paragraphs(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}
} // namespace

double TextMeasure::lineHeight(const QFont &font)
{
    return metrics(font).lineSpacing() * kMmPerPx;
}

double TextMeasure::width(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * kMmPerPx;
}

QStringList TextMeasure::lines(const QFont &font, const QString &text, double width, bool wrap)
{
    const QStringList paras = paragraphs(text);
    if (!wrap || width <= 0)
        return paras;
    QStringList out;
    const double widthPx = width / kMmPerPx;
    for (const QString &p : paras) {
        if (p.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(p, font, const_cast<QImage *>(&referenceDevice()));
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(widthPx);
            QString piece = p.mid(line.textStart(), line.textLength());
            // the blank a line was broken at does not print at its end
            while (piece.endsWith(u' '))
                piece.chop(1);
            out << piece;
        }
        layout.endLayout();
    }
    return out;
}

} // namespace platform::report
