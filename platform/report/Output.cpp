/*
 * Paints laid-out pages with QPainter and delivers them as a PDF or a print job. Both outputs go
 * through renderPage, which turns the page's millimetres into device pixels, so they differ only
 * in the scale they pass. Report::print picks the destination; with a window and a native printer,
 * the chosen pages first become a PDF in memory that is handed to the background sender, otherwise
 * the QPrinter is painted directly. A page's layout has to be set before that page is opened:
 * before the painter begins for the first one, before newPage for the others.
 */
#include "report/Output.h"

#include "core/Errors.h"
#include "core/SafeFile.h"
#include "report/Report.h"
#include "textprint/ImpressaoEmSegundoPlano.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>

#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace platform::report {

namespace {
QPageLayout layoutOf(const Page &page)
{
    // The size is given upright and the orientation turns it back: a 297 x 210 page becomes 210 x
    // 297 with Landscape. The margins are zero because item positions count from the paper's edge.
    const QSizeF s = page.size;
    const bool landscape = s.width() > s.height();
    const QSizeF upright = landscape ? QSizeF(s.height(), s.width()) : s;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// What a page last gave the painter: a font or a pen is set again only when it changes, so that
// neither the work nor the file repeats it for every text.
class PaintState {
public:
    explicit PaintState(QPainter &p) : m_painter(p) {}
    // The item's font at the device's size for its points.
    void setFont(const QFont &font, double pointScale)
    {
        // The scale counts as well as the font, since the same font needs another size on another
        // device. m_hasFont makes the first call go through even when the item's font equals a
        // default QFont.
        if (m_hasFont && pointScale == m_scale && font == m_font)
            return;
        m_font = font;
        m_scale = pointScale;
        m_hasFont = true;
        // The height belonged to the previous font, so the next glyphHeight call measures again.
        m_glyphHeight = -1;
        QFont f = font;
        f.setPointSizeF(font.pointSizeF() * pointScale);
        m_painter.setFont(f);
    }
    // The height of a line's glyphs (ascent and descent) in the painter's font on its device.
    double glyphHeight(QPainter &p)
    {
        // Measures whatever font the painter has now, so setFont must come first.
        if (m_glyphHeight < 0) {
            const QFontMetricsF fm(p.font(), p.device());
            m_glyphHeight = fm.ascent() + fm.descent();
        }
        return m_glyphHeight;
    }
    void setPen(const QPen &pen)
    {
        // Compared with the painter's own pen, not a copy, so there is nothing about the pen to
        // keep in step in save and restore.
        if (m_painter.pen() != pen)
            m_painter.setPen(pen);
    }
    // The painter's state as saved and restored around a clip.
    void save()
    {
        m_painter.save();
        // There is room for one saved state: a second save before the restore would overwrite the
        // first.
        m_saved = {m_font, m_scale, m_hasFont, m_glyphHeight};
    }
    void restore()
    {
        m_painter.restore();
        // The cached font must go back together with the painter's, or setFont would skip a font
        // the painter no longer has.
        std::tie(m_font, m_scale, m_hasFont, m_glyphHeight) = m_saved;
    }

private:
    QPainter &m_painter;
    QFont m_font;
    double m_scale = 0;
    bool m_hasFont = false;
    double m_glyphHeight = -1;
    std::tuple<QFont, double, bool, double> m_saved;
};

void drawText(QPainter &p, PaintState &state, const PageItem &it, const QRectF &r, double pxPerMm)
{
    if (it.lines.isEmpty())
        return;
    // points on the page, whatever the device's own resolution
    const double deviceDpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    // pxPerMm * 25.4 is the dpi being drawn at. At 600 dpi on a 600 dpi device the factor is 1 and
    // points stay as they are; at 192 dpi on a 96 dpi device it is 2, so 10 pt is set as 20 pt.
    state.setFont(it.font, (pxPerMm * 25.4) / deviceDpi);
    state.setPen(QPen(it.color));
    const double lh = it.lineHeight * pxPerMm;
    // Placement uses this full height, while the overflow test drops the last leading: three lines
    // of 40 px with glyphs 34 px high total 120, but their glyphs end at 114.
    const double total = lh * it.lines.size();
    // Each line is shaped once: its layout gives the width that places it and then draws it.
    std::vector<std::unique_ptr<QTextLayout>> lines;
    lines.reserve(size_t(it.lines.size()));
    // The glyphs of the last line end at its descent, above the leading its line height counts.
    bool overflows = total - lh + state.glyphHeight(p) > r.height() + 0.5;
    for (const QString &line : it.lines) {
        auto layout = std::make_unique<QTextLayout>(line, p.font(), p.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine l = layout->createLine();
        if (l.isValid())
            l.setLineWidth(std::numeric_limits<float>::max() / 4);
        layout->endLayout();
        // Half a pixel of tolerance keeps rounding from turning a text that fits into a clipped
        // one.
        overflows = overflows || (l.isValid() && l.naturalTextWidth() > r.width() + 0.5);
        lines.push_back(std::move(layout));
    }
    // Only a text that could leave its box is cut at it.
    const bool clip = it.clip && overflows;
    if (clip) {
        // Saved through state, after the font and pen are set, so the restore brings both back and
        // the cache still matches the painter.
        state.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    // A text taller than its box starts at the top whatever its alignment. In a box 200 px high, a
    // total of 120 starts 40 px down when centred and 80 px down at the bottom.
    double y = r.top();
    if ((it.alignment & Qt::AlignVCenter) && total < r.height())
        y += (r.height() - total) / 2;
    else if ((it.alignment & Qt::AlignBottom) && total < r.height())
        y = r.bottom() - total;
    // Glyph runs are positioned from the layout's top left corner, so y is the top of the line and
    // not its baseline.
    for (const std::unique_ptr<QTextLayout> &layout : lines) {
        if (layout->lineCount() > 0) {
            const double w = layout->lineAt(0).naturalTextWidth();
            double x = r.left();
            // a text wider than its box keeps its start in view
            if (w <= r.width()) {
                if (it.alignment & Qt::AlignRight)
                    x = r.right() - w;
                else if (it.alignment & Qt::AlignHCenter)
                    x = r.left() + (r.width() - w) / 2;
            }
            // its glyphs in the painter's pen, as they were shaped (drawing the layout itself would
            // give the painter its pen again for every text)
            for (const QGlyphRun &run : layout->glyphRuns())
                p.drawGlyphRun(QPointF(x, y), run);
        }
        // Advances even when nothing was drawn, so an empty line keeps its space.
        y += lh;
    }
    if (clip)
        state.restore();
}

// Fits the picture by one of three rules: stretched over the box, stretched with its proportions
// kept, or at its own size. It needs no PaintState because it sets neither font nor pen.
void drawPicture(QPainter &p, const PageItem &it, const QRectF &r, double pxPerMm)
{
    const QImage &img = it.image;
    if (img.isNull())
        return;
    QRectF target = r;
    if (it.stretch && it.keepAspect) {
        // A 400 x 200 picture in a 300 x 300 box becomes 300 x 150, at the top left unless
        // centred, which moves it 75 px down.
        QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.topLeft(), s);
        if (it.center)
            target.moveCenter(r.center());
    } else if (!it.stretch) {
        // the picture's own size
        const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
        // A picture without a density counts as 96 dpi. Pixels over dots per metre, times 1000,
        // give millimetres: 192 px at 96 dpi are 50.8 mm.
        const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
        const QSizeF s(img.width() / dpmX * 1000 * pxPerMm, img.height() / dpmY * 1000 * pxPerMm);
        target = QRectF(r.topLeft(), s);
        if (it.center)
            target.moveCenter(r.center());
    }
    p.save();
    // At its own size the picture can be larger than the box, so it is cut there.
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, img);
    p.restore();
}

void drawFrame(QPainter &p, PaintState &state, const Frame &f, const QRectF &r, double pxPerMm)
{
    if (!f.any())
        return;
    QPen pen(f.color);
    // At least one device pixel: 0.1 mm is about 2.4 px at 600 dpi, but only 0.4 px at 96 dpi.
    pen.setWidthF(qMax(1.0, f.width * pxPerMm));
    // Square caps run half a pen width past each end, which fills the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    state.setPen(pen);
    if (f.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (f.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.right)
        p.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

// Items are painted in list order, so a later one covers an earlier one. The origin is in device
// pixels and shifts the whole page.
void renderPage(QPainter &p, const Page &page, double pxPerMm, QPointF origin)
{
    const auto toPx = [&](const QRectF &r) {
        return QRectF(origin.x() + r.left() * pxPerMm, origin.y() + r.top() * pxPerMm, r.width() * pxPerMm,
                      r.height() * pxPerMm);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Lives for one page only, between the painter's save and restore, so no cached font outlasts
    // the state it describes.
    PaintState state(p);
    for (const PageItem &it : page.items) {
        const QRectF r = toPx(it.rect);
        switch (it.kind) {
        case PageItem::Box:
            // An invalid colour means no fill. The fill goes first so that the frame stays on top
            // of it.
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            drawFrame(p, state, it.frame, r, pxPerMm);
            break;
        case PageItem::Line: {
            QPen pen(it.color);
            pen.setWidthF(qMax(1.0, it.penWidth * pxPerMm));
            state.setPen(pen);
            p.drawLine(QPointF(origin.x() + it.p1.x() * pxPerMm, origin.y() + it.p1.y() * pxPerMm),
                       QPointF(origin.x() + it.p2.x() * pxPerMm, origin.y() + it.p2.y() * pxPerMm));
            break;
        }
        case PageItem::Text: drawText(p, state, it, r, pxPerMm); break;
        case PageItem::Picture: drawPicture(p, it, r, pxPerMm); break;
        }
    }
    p.restore();
}

namespace {
void paintPdf(const Document &document, QPdfWriter &writer, const QString &target)
{
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("ZORVA"));
    // begin opens the first page, so its layout has to be known by then; the loop sets the layout
    // only from the second page on.
    if (!document.pages.isEmpty())
        writer.setPageLayout(layoutOf(document.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(target));
    // At 600 dpi this is about 23.6 px per mm, so a 210 mm wide page spans about 4961 px.
    const double pxPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < document.pageCount(); ++i) {
        const Page &page = document.pages.at(i);
        if (i > 0) {
            writer.setPageLayout(layoutOf(page));
            writer.newPage();
        }
        renderPage(painter, page, pxPerMm);
    }
    if (!painter.end())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(target));
}
} // namespace

void writePdf(const Document &document, const QString &fileName)
{
    // The PDF is built in memory first: if painting throws, the target file has not been touched.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        paintPdf(document, writer, fileName);
    }
    writeFileReplacing(fileName, pdf.data());
}

void writePdf(const Document &document, QIODevice &device)
{
    // There is no file name here, so the title takes its place in the error messages.
    QPdfWriter writer(&device);
    paintPdf(document, writer, document.title);
}

namespace {
// The pages in the printer's range (all when it has none), first and last, 1-based.
std::pair<int, int> paginasEscolhidas(const Document &document, const QPrinter &printer)
{
    int from = 1, to = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // With five pages, a range of 3 to 9 gives 3 to 5, and 2 with no end gives 2 to 5. A range
        // of 7 to 9 gives 7 to 5, and callers take a first page beyond the last as nothing to
        // print.
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    return {from, to};
}
} // namespace

void printDocument(const Document &document, QPrinter &printer)
{
    if (document.isEmpty())
        return;
    // Puts the origin at the paper's corner instead of the printable area's, as the page's
    // millimetres expect.
    printer.setFullPage(true);
    const auto [from, to] = paginasEscolhidas(document, printer);
    if (from > to)
        return;
    printer.setDocName(document.title);
    printer.setPageLayout(layoutOf(document.pages.at(from - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(
            QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\"").arg(printer.printerName()));
    for (int n = from; n <= to; ++n) {
        const Page &page = document.pages.at(n - 1);
        if (n > from) {
            printer.setPageLayout(layoutOf(page));
            printer.newPage();
        }
        renderPage(painter, page, printer.resolution() / 25.4);
    }
    painter.end();
}

void printDocument(const Document &document, QPrinter &printer, QWidget *window, const QString &jobName)
{
    // Background sending needs a window and a native printer; output to a file is painted here,
    // before the call returns.
    if (!window || printer.outputFormat() != QPrinter::NativeFormat || document.isEmpty()) {
        printDocument(document, printer);
        return;
    }
    const auto [from, to] = paginasEscolhidas(document, printer);
    if (from > to)
        return;
    // The page range is applied by copying the chosen pages, so the PDF holds just those and the
    // sender gets no range. Copies are passed on as a count, since each page is in the PDF once.
    Document escolhidas;
    escolhidas.title = document.title;
    for (int n = from; n <= to; ++n)
        escolhidas.pages.append(document.pages.at(n - 1));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    writePdf(escolhidas, pdf);
    textprint::sendDocumentInBackground(window, printer.printerName(), pdf.data(),
                                        jobName.isEmpty() ? document.title : jobName, printer.copyCount());
}

// ---------------------------------------------------------------------------------------------
void Report::print()
{
    switch (device) {
    case DeviceType::Screen:
        if (!previewer())
            throw Exception(QStringLiteral("Nenhum visualizador de relatórios disponível"));
        // The previewer receives the report itself; generate is not called on this path.
        previewer()(*this);
        return;
    case DeviceType::Printer:
        generate();
        // spooled off the window's thread, over the window the clerk works in
        printToPrinter(showPrintDialog, QApplication::activeWindow());
        return;
    case DeviceType::PdfFile:
        // Checked before generate, so a missing name fails before the pages are built.
        if (outputFileName.trimmed().isEmpty())
            throw Exception(QStringLiteral("Arquivo de saída não informado"));
        generate();
        writePdf(m_document, outputFileName);
        return;
    }
}

// Prints m_document as it stands, so generate must have run before. False means the dialog was not
// accepted; an empty document still returns true.
bool Report::printToPrinter(bool withDialog, QWidget *window)
{
    QPrinter &pr = printer();
    // Clears the range left in the printer by an earlier dialog, which would otherwise limit this
    // job too.
    pr.setPrintRange(QPrinter::AllPages);
    pr.setFromTo(0, 0);
    if (withDialog) {
        QPrintDialog dialog(&pr);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        // An empty document still gives the dialog a valid range, 1 to 1.
        dialog.setMinMax(1, qMax(1, m_document.pageCount()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        if (ui::seam().execModal(dialog) != ui::mrOk)
            return false;
    }
    printDocument(m_document, pr, window, title);
    return true;
}

} // namespace platform::report
