#include "report/ReportViewer.h"

#include "report/Output.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace platform::report {

ReportViewer::ReportViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    pageColor = palette().color(QPalette::Window);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportViewer::setReport(Report *report)
{
    m_report = report;
    m_generated = false;
    m_page = 0;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::generate()
{
    if (!m_report)
        return;
    setStatus(QStringLiteral("Gerando..."));
    m_report->generate();
    m_generated = true;
    m_page = 0;
    gotoPage(1);
    if (pageCount() == 0)
        setStatus(QStringLiteral("Nenhuma página"));
}

int ReportViewer::pageCount() const
{
    return m_report && m_generated ? m_report->document().pageCount() : 0;
}

const Page *ReportViewer::page() const
{
    if (m_page < 1 || m_page > pageCount())
        return nullptr;
    return &m_report->document().pages.at(m_page - 1);
}

void ReportViewer::gotoPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = qBound(1, page, count);
    if (page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(count));
    emit pageChanged(m_page);
}

int ReportViewer::zoomPercentage() const
{
    const double base = logicalDpiX() / 25.4;
    return qRound(pxPerMm() / base * 100);
}

void ReportViewer::setZoomSetting(ZoomSetting zoom)
{
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percentage)
{
    m_percentage = qBound(1, percentage, 1000);
    setZoomSetting(Percentage);
}

QSizeF ReportViewer::pageSizePx() const
{
    const Page *p = page();
    const QSizeF mm = p ? p->size : (m_report ? m_report->page.size() : QSizeF(210, 297));
    return mm * pxPerMm();
}

double ReportViewer::pxPerMm() const
{
    const double base = logicalDpiX() / 25.4;
    const Page *p = page();
    const QSizeF mm = p ? p->size : (m_report ? m_report->page.size() : QSizeF(210, 297));
    const double w = qMax(1, viewport()->width() - 2 * deadSpace);
    const double h = qMax(1, viewport()->height() - 2 * deadSpace);
    switch (m_zoom) {
    case PageWidth: return w / mm.width();
    case WholePage: return qMin(w / mm.width(), h / mm.height());
    case Percentage: break;
    }
    return base * m_percentage / 100.0;
}

void ReportViewer::scrollSteps(int vertical, int horizontal)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    v->setValue(v->value() + vertical * v->singleStep());
    h->setValue(h->value() + horizontal * h->singleStep());
}

void ReportViewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ReportViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool ReportViewer::atTop() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

bool ReportViewer::atBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void ReportViewer::print()
{
    if (!m_report)
        return;
    if (!m_generated)
        generate();
    m_report->printToPrinter(true, window());
}

void ReportViewer::setStatus(const QString &s)
{
    if (s == m_status)
        return;
    m_status = s;
    emit statusChanged(s);
}

void ReportViewer::updateScrollBars()
{
    const QSizeF s = pageSizePx();
    const int contentW = int(s.width()) + 2 * deadSpace;
    const int contentH = int(s.height()) + 2 * deadSpace;
    horizontalScrollBar()->setRange(0, qMax(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ReportViewer::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const Page *p = page();
    if (!p)
        return;
    const double scale = pxPerMm();
    const QSizeF size = p->size * scale;
    double x = deadSpace - horizontalScrollBar()->value();
    if (size.width() + 2 * deadSpace < viewport()->width())
        x = (viewport()->width() - size.width()) / 2;
    const QPointF origin(x, deadSpace - verticalScrollBar()->value());
    painter.fillRect(QRectF(origin, size), pageColor.isValid() ? pageColor : QColor(Qt::white));
    renderPage(painter, *p, scale, origin);
}

} // namespace platform::report
