/*
 * Shows a text printer's document in a dialog, one page at a time. Page steps go through gotoPage,
 * which limits the number, passes it to the view and rewrites the label; the view then repaints
 * through the printer's own paintPage, as painted printing does. Both classes hold a plain pointer
 * to the printer, which must outlive them.
 */
#include "textprint/TextPreview.h"

#include "textprint/TextPrinter.h"
#include "ui/Guard.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace platform::textprint {

TextPageView::TextPageView(const TextPrinter *printer, QWidget *parent) : QWidget(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("TextPageView"));
    setAutoFillBackground(false);
}

void TextPageView::setPage(int page)
{
    m_page = page;
    update();
}

QSize TextPageView::sizeHint() const
{
    // a cell as wide as the desktop font's average character at the default pitch
    const QFontMetrics fm(font());
    const double lpi = m_printer->TamanhoQteLPP == TamanhoLPP::Oito ? 8 : 6;
    // Ten average characters make an inch, so at 10 cpi a cell is one character wide; at 12 cpi
    // cells get narrower.
    const double inch = fm.averageCharWidth() * 10.0;
    // With 7-pixel characters, 80 columns at 10 cpi give 8 inches of 70 pixels, 560 plus 20; 66
    // lines at 6 per inch give 770 plus 20. The 20 is the margin that pageArea takes off again.
    return QSize(int(m_printer->TamanhoQteColunas / m_printer->defaultPitch() * inch) + 20,
                 int(m_printer->TamanhoQteLinhas / lpi * inch) + 20);
}

QRectF TextPageView::pageArea() const
{
    return QRectF(rect()).adjusted(10, 10, -10, -10);
}

QRectF TextPageView::cellRect(int line, int column) const
{
    const QRectF area = pageArea();
    const double w = area.width() / m_printer->TamanhoQteColunas;
    const double h = area.height() / m_printer->TamanhoQteLinhas;
    // Line and column count from 1: with cells 7 pixels wide, column 11 starts at 10 + 10 * 7 =
    // 80. Cells are of the default pitch, whatever the pitch of the text there.
    return QRectF(area.left() + (column - 1) * w, area.top() + (line - 1) * h, w, h);
}

void TextPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.fillRect(pageArea(), Qt::white);
    painter.setPen(Qt::black);
    // A page index outside the document draws nothing, leaving the sheet white.
    m_printer->paintPage(painter, m_page, pageArea());
}

TextPreview::TextPreview(TextPrinter *printer, QWidget *parent) : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("TextPreview"));
    setWindowTitle(printer->title.isEmpty() ? QStringLiteral("Visualização") : printer->title);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Each button joins the bar as it is created, so the order of these calls is the order on
    // screen.
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    auto *prior = button(QStringLiteral("B_Anterior"), QStringLiteral("< Anterior"));
    auto *next = button(QStringLiteral("B_Proxima"), QStringLiteral("Próxima >"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("L_Pagina"));
    bar->addWidget(m_pageLabel);
    bar->addStretch();
    auto *setup = button(QStringLiteral("B_Configurar"), QStringLiteral("Configurar e imprimir"));
    auto *close = button(QStringLiteral("B_Fechar"), QStringLiteral("Fechar"));
    layout->addLayout(bar);
    m_view = new TextPageView(printer, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    scroll->setWidgetResizable(false);
    // The scroll area does not resize its widget here, so the view gets its size once, from the
    // set-up in force now.
    m_view->resize(m_view->sizeHint());
    layout->addWidget(scroll, 1);
    ui::on(prior, &QPushButton::clicked, this, [this] { gotoPage(m_view->page() - 1); });
    ui::on(next, &QPushButton::clicked, this, [this] { gotoPage(m_view->page() + 1); });
    ui::on(setup, &QPushButton::clicked, this, [this] {
        // Setup has already printed when it returns true, so the dialog closes; a cancelled set-up
        // leaves the preview open.
        if (m_printer->Setup())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Needs both the view and the label, so it comes after they are created.
    gotoPage(0);
    resize(std::min(m_view->sizeHint().width() + 40, 1000), 700);
}

void TextPreview::gotoPage(int page)
{
    const int count = int(m_printer->pages().size());
    // Steps past either end stay put: of 3 pages, asking for 3 gives 2 and asking for -1 gives 0.
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // pages, which std::clamp does not allow.
    page = std::clamp(page, 0, std::max(0, count - 1));
    m_view->setPage(page);
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
}

} // namespace platform::textprint
