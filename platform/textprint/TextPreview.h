#pragma once
// The preview of a text printer's document: one page at a time, drawn as the printer places it,
// with page steps and the set-up that prints it.
#include <QDialog>
#include <QWidget>

class QLabel;

namespace platform::textprint {

class TextPrinter;

// One page of a document, scaled to the widget.
class TextPageView : public QWidget {
    Q_OBJECT
public:
    explicit TextPageView(const TextPrinter *printer, QWidget *parent = nullptr);
    int page() const { return m_page; } // 0-based
    void setPage(int page);
    // Where a line and column of the page is drawn in this widget.
    QRectF cellRect(int line, int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QRectF pageArea() const;
    const TextPrinter *m_printer;
    int m_page = 0;
};

class TextPreview : public QDialog {
    Q_OBJECT
public:
    explicit TextPreview(TextPrinter *printer, QWidget *parent = nullptr);
    TextPageView *view() const { return m_view; }
    void gotoPage(int page); // 0-based

private:
    TextPrinter *m_printer;
    TextPageView *m_view;
    QLabel *m_pageLabel;
};

} // namespace platform::textprint
