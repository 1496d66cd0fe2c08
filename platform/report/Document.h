#pragma once
// The laid-out pages of a report: every page is a list of positioned items (texts, lines,
// boxes, pictures) in millimetres from the paper's top-left corner. The same pages go to the
// screen, the printer and PDF files; tests read them to see what printed where.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace platform::report {

// Which sides of a box carry a line.
struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    QColor color = Qt::black;
    double width = 0.26; // mm (one pixel of the design screen)
    bool any() const { return left || top || right || bottom; }
    void setAll(bool on) { left = top = right = bottom = on; }
};

struct PageItem {
    enum Kind { Text, Line, Box, Picture };
    Kind kind = Text;
    QString name;          // the layout component that printed it
    QRectF rect;           // mm, on the paper
    // Text: the lines as laid out (already wrapped), each lineHeight mm high.
    QStringList lines;
    double lineHeight = 0;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = true;       // cut at the rectangle
    // Line: from p1 to p2 (mm); Box: the rectangle with fill and frame.
    QPointF p1, p2;
    double penWidth = 0.26; // mm
    QColor fill;            // invalid: transparent
    Frame frame;
    // Picture.
    QImage image;
    bool keepAspect = false;
    bool center = false;
    bool stretch = true;

    QString text() const { return lines.join(u'\n'); }
};

struct Page {
    int number = 0;    // 1-based
    QSizeF size;       // mm, as printed (landscape pages are wider than high)
    QList<PageItem> items;

    // Test helpers: the texts on the page in print order, and the first text item that equals
    // (or contains) a text, null when none.
    QStringList texts() const;
    const PageItem *findText(const QString &text, bool contains = false) const;
    const PageItem *findName(const QString &name) const;
    QList<const PageItem *> itemsNamed(const QString &name) const;
};

struct Document {
    QString title;
    QList<Page> pages;
    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
};

} // namespace platform::report
