#pragma once
// The viewer of a report's pages: one page at a time with dead space around it, zoomed to the
// page width, the whole page or a percentage, scrolled by steps, and printed from here.
#include "report/Report.h"

#include <QAbstractScrollArea>
#include <QPointer>

namespace platform::report {

class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget *parent = nullptr);

    Report *report() const { return m_report; }
    void setReport(Report *report);
    // Lays the report out and shows its first page.
    void generate();
    bool generated() const { return m_generated; }

    int pageCount() const;
    int currentPage() const { return m_page; } // 1-based, 0 without pages
    const Page *page() const;
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }
    void gotoPage(int page);

    ZoomSetting zoomSetting() const { return m_zoom; }
    int zoomPercentage() const;
    void setZoomSetting(ZoomSetting zoom);
    void setZoomPercentage(int percentage);
    // Screen pixels to the millimetre at the current zoom.
    double pxPerMm() const;

    int deadSpace = 30;
    QColor pageColor;

    // Scrolling by the scroll bar's steps; the page's top and bottom.
    void scrollSteps(int vertical, int horizontal = 0);
    void scrollToTop();
    void scrollToBottom();
    bool atTop() const;
    bool atBottom() const;

    // The print dialog (through the UI seam), then the printer.
    void print();

    QString status() const { return m_status; }

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void updateScrollBars();
    void setStatus(const QString &s);
    QSizeF pageSizePx() const;

    QPointer<Report> m_report;
    bool m_generated = false;
    int m_page = 0;
    ZoomSetting m_zoom = PageWidth;
    int m_percentage = 100;
    QString m_status;
};

} // namespace platform::report
