#include "report/Output.h"

#include "core/Errors.h"
#include "core/SafeFile.h"
#include "report/Report.h"
#include "ui/UiSeam.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform::report {

namespace {
QPageLayout layoutOf(const Page &page)
{
    const QSizeF s = page.size;
    const bool landscape = s.width() > s.height();
    const QSizeF upright = landscape ? QSizeF(s.height(), s.width()) : s;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void drawText(QPainter &p, const PageItem &it, const QRectF &r, double pxPerMm)
{
    if (it.lines.isEmpty())
        return;
    QFont f = it.font;
    // points on the page, whatever the device's own resolution
    const double deviceDpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    f.setPointSizeF(it.font.pointSizeF() * (pxPerMm * 25.4) / deviceDpi);
    p.setFont(f);
    p.setPen(it.color);
    const double lh = it.lineHeight * pxPerMm;
    const double total = lh * it.lines.size();
    double y = r.top();
    if ((it.alignment & Qt::AlignVCenter) && total < r.height())
        y += (r.height() - total) / 2;
    else if ((it.alignment & Qt::AlignBottom) && total < r.height())
        y = r.bottom() - total;
    Qt::Alignment h = it.alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    if (!h)
        h = Qt::AlignLeft;
    for (const QString &line : it.lines) {
        // a text wider than its box keeps its start in view
        const double w = p.fontMetrics().horizontalAdvance(line);
        const Qt::Alignment a = w > r.width() ? Qt::AlignLeft : h;
        p.drawText(QRectF(r.left(), y, r.width(), lh), int(a | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                   line);
        y += lh;
    }
}

void drawPicture(QPainter &p, const PageItem &it, const QRectF &r, double pxPerMm)
{
    const QImage &img = it.image;
    if (img.isNull())
        return;
    QRectF target = r;
    if (it.stretch && it.keepAspect) {
        QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.topLeft(), s);
        if (it.center)
            target.moveCenter(r.center());
    } else if (!it.stretch) {
        // the picture's own size
        const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
        const QSizeF s(img.width() / dpmX * 1000 * pxPerMm, img.height() / dpmY * 1000 * pxPerMm);
        target = QRectF(r.topLeft(), s);
        if (it.center)
            target.moveCenter(r.center());
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, img);
    p.restore();
}

void drawFrame(QPainter &p, const Frame &f, const QRectF &r, double pxPerMm)
{
    if (!f.any())
        return;
    QPen pen(f.color);
    pen.setWidthF(qMax(1.0, f.width * pxPerMm));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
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

void renderPage(QPainter &p, const Page &page, double pxPerMm, QPointF origin)
{
    const auto toPx = [&](const QRectF &r) {
        return QRectF(origin.x() + r.left() * pxPerMm, origin.y() + r.top() * pxPerMm, r.width() * pxPerMm,
                      r.height() * pxPerMm);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem &it : page.items) {
        const QRectF r = toPx(it.rect);
        switch (it.kind) {
        case PageItem::Box:
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            drawFrame(p, it.frame, r, pxPerMm);
            break;
        case PageItem::Line: {
            QPen pen(it.color);
            pen.setWidthF(qMax(1.0, it.penWidth * pxPerMm));
            p.setPen(pen);
            p.drawLine(QPointF(origin.x() + it.p1.x() * pxPerMm, origin.y() + it.p1.y() * pxPerMm),
                       QPointF(origin.x() + it.p2.x() * pxPerMm, origin.y() + it.p2.y() * pxPerMm));
            break;
        }
        case PageItem::Text:
            if (it.clip) {
                p.save();
                p.setClipRect(r, Qt::IntersectClip);
                drawText(p, it, r, pxPerMm);
                p.restore();
            } else {
                drawText(p, it, r, pxPerMm);
            }
            break;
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
    if (!document.pages.isEmpty())
        writer.setPageLayout(layoutOf(document.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(target));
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
    QPdfWriter writer(&device);
    paintPdf(document, writer, document.title);
}

void printDocument(const Document &document, QPrinter &printer)
{
    if (document.isEmpty())
        return;
    printer.setFullPage(true);
    int from = 1, to = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (from > to)
        return;
    printer.setDocName(document.title);
    printer.setPageLayout(layoutOf(document.pages.at(from - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\"")
                            .arg(printer.printerName()));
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

// ---------------------------------------------------------------------------------------------
void Report::print()
{
    switch (device) {
    case DeviceType::Screen:
        if (!previewer())
            throw Exception(QStringLiteral("Nenhum visualizador de relatórios disponível"));
        previewer()(*this);
        return;
    case DeviceType::Printer:
        generate();
        printToPrinter(showPrintDialog);
        return;
    case DeviceType::PdfFile:
        if (outputFileName.trimmed().isEmpty())
            throw Exception(QStringLiteral("Arquivo de saída não informado"));
        generate();
        writePdf(m_document, outputFileName);
        return;
    }
}

bool Report::printToPrinter(bool withDialog)
{
    QPrinter &pr = printer();
    pr.setPrintRange(QPrinter::AllPages);
    pr.setFromTo(0, 0);
    if (withDialog) {
        QPrintDialog dialog(&pr);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        dialog.setMinMax(1, qMax(1, m_document.pageCount()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        if (ui::seam().execModal(dialog) != ui::mrOk)
            return false;
    }
    printDocument(m_document, pr);
    return true;
}

} // namespace platform::report
