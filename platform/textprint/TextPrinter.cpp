#include "textprint/TextPrinter.h"

#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/SafeFile.h"
#include "core/TextExcerpt.h"
#include "textprint/ImpressaoEmSegundoPlano.h"
#include "textprint/TextPreview.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace platform::textprint {

namespace {

double cpiOf(TamanhoFonte f)
{
    switch (f) {
    case TamanhoFonte::S12cpp: return 12;
    case TamanhoFonte::S17cpp: return 17;
    case TamanhoFonte::S20cpp: return 20;
    case TamanhoFonte::S10cpp: break;
    }
    return 10;
}

// The pitch a set of fonts asks for, or 0 when it names none.
double explicitCpi(Fontes fonts)
{
    if (fonts & comp20)
        return 20;
    if (fonts & comp17)
        return 17;
    if (fonts & comp12)
        return 12;
    if (fonts & normal)
        return 10;
    return 0;
}

// ESC/P codes selecting a pitch: 10 and 12 cpi directly, 17 and 20 as condensed 10 and 12.
QByteArray pitchCodes(double cpi)
{
    if (cpi == 12)
        return QByteArray("\x12\x1bM");
    if (cpi == 17)
        return QByteArray("\x1bP\x0f");
    if (cpi == 20)
        return QByteArray("\x1bM\x0f");
    return QByteArray("\x12\x1bP");
}

// The printer gets plain ASCII: each character becomes its base letter ("ç" "c", "º" "o"), one
// for one, so the text keeps its width; what has none becomes '?'.
QByteArray asciiOf(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        const QString base = QString(c).normalized(QString::NormalizationForm_KD);
        const QChar first = base.isEmpty() ? QChar() : base.front();
        out += (!first.isNull() && first.unicode() < 0x80 && first.unicode() >= 0x20) ? char(first.unicode()) : '?';
    }
    return out;
}

// The texts of one line in the order they print: by column, then as placed.
QList<const PlacedText *> lineTexts(const TextPage &page, int line)
{
    QList<const PlacedText *> out;
    for (const PlacedText &t : page.texts)
        if (t.line == line)
            out << &t;
    std::stable_sort(out.begin(), out.end(), [](auto *a, auto *b) { return a->column < b->column; });
    return out;
}

// A text as it is placed: a control character of a field (a form feed, an escape starting a
// printer command, a line break) would eject or re-format the form, so it becomes a blank; only
// the printer's own commands reach the job as control codes.
QString printable(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            c = u' ';
    }
    return out;
}

int lastLine(const TextPage &page)
{
    int last = 0;
    for (const PlacedText &t : page.texts)
        last = std::max(last, t.line);
    return last;
}

} // namespace

TextPrinter::TextPrinter(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

TextPrinter::~TextPrinter() = default;

double TextPrinter::defaultPitch() const
{
    return cpiOf(FonteTamanhoPadrao);
}

double TextPrinter::pitchOf(Fontes fonts) const
{
    const double cpi = explicitCpi(fonts);
    const double base = cpi > 0 ? cpi : defaultPitch();
    return (fonts & expandido) ? base / 2 : base;
}

void TextPrinter::Abrir()
{
    m_pages = {TextPage{}};
    m_open = true;
    m_delivered = false;
}

void TextPrinter::Imp(int linha, int coluna, const QString &texto)
{
    place(linha, coluna, texto, {});
}

void TextPrinter::ImpF(int linha, int coluna, const QString &texto, Fontes fonte)
{
    place(linha, coluna, texto, fonte);
}

void TextPrinter::ImpD(int linha, int coluna, const QString &texto, Fontes fonte)
{
    const int width = int(std::lround(texto.size() * defaultPitch() / pitchOf(fonte)));
    place(linha, std::max(1, coluna - width), texto, fonte);
}

void TextPrinter::place(int linha, int coluna, const QString &texto, Fontes fonte)
{
    if (!m_open)
        throw Exception(QStringLiteral("O documento de impressão não está aberto"));
    if (linha < 1 || linha > TamanhoQteLinhas || texto.isEmpty())
        return;
    coluna = std::max(1, coluna);
    // What fits between the column and the right edge, in this text's own pitch.
    const double cells = TamanhoQteColunas - coluna + 1;
    const int fits = int(std::floor(cells * pitchOf(fonte) / defaultPitch() + 1e-9));
    if (fits <= 0)
        return;
    m_pages.last().texts.append({linha, coluna, printable(texto.left(fits)), fonte, TamanhoQteLPP});
}

void TextPrinter::Novapagina()
{
    if (!m_open)
        throw Exception(QStringLiteral("O documento de impressão não está aberto"));
    m_pages.append(TextPage{});
}

bool TextPrinter::Setup()
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TextPrintSetup"));
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Configuração") : title);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Impressora:"), &dialog));
    auto *printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("CB_Impressora"));
    printers->addItems(printerNames());
    // The window's printer, else the system's default one.
    const QString escolhida = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    if (!escolhida.isEmpty()) {
        if (printers->findText(escolhida) < 0)
            printers->addItem(escolhida);
        printers->setCurrentText(escolhida);
    }
    // Wide enough for the printers' names, whatever the style's own width of an empty box.
    printers->setMinimumContentsLength(30);
    printers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(printers);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Imprimir"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (ui::seam().execModal(dialog) != ui::mrOk)
        return false;
    printerName = printers->currentText();
    print();
    return true;
}

void TextPrinter::gerarTXT(const QString &nomeArq)
{
    writeFileReplacing(nomeArq, textFile());
    m_delivered = true;
}

void TextPrinter::discard()
{
    m_pages = {TextPage{}};
}

void TextPrinter::Fechar()
{
    if (!m_open)
        return;
    m_open = false;
    const bool hasText =
        std::any_of(m_pages.cbegin(), m_pages.cend(), [](const TextPage &p) { return !p.texts.isEmpty(); });
    if (m_delivered || !hasText)
        return;
    m_delivered = true;
    if (preview)
        showPreview();
    else
        print();
}

QByteArray TextPrinter::textFile() const
{
    QByteArray out;
    for (const TextPage &page : m_pages) {
        for (int line = 1; line <= TamanhoQteLinhas; ++line) {
            QString row;
            for (const PlacedText *t : lineTexts(page, line)) {
                const int start = t->column - 1;
                if (row.size() < start + t->text.size())
                    row = row.leftJustified(start + t->text.size(), u' ');
                row.replace(start, t->text.size(), t->text);
            }
            while (row.endsWith(u' '))
                row.chop(1);
            for (QChar c : row)
                out += toWindows1252(c.unicode());
            out += "\r\n";
        }
    }
    return out;
}

QByteArray TextPrinter::rawStream() const
{
    QByteArray out("\x1b@"); // reset
    out += "\x1b"
           "C";
    out += char(std::clamp(TamanhoQteLinhas, 1, 127)); // page length in lines
    out += pitchCodes(defaultPitch());
    TamanhoLPP spacing = TamanhoQteLPP;
    auto setSpacing = [&](TamanhoLPP lpp) {
        out += lpp == TamanhoLPP::Oito ? "\x1b"
                                         "0"
                                       : "\x1b"
                                         "2";
    };
    // Each line's spacing is the one in force when its texts were placed; the first line that
    // has texts decides the opening spacing.
    for (const TextPage &page : m_pages)
        if (!page.texts.isEmpty()) {
            spacing = page.texts.front().lpp;
            break;
        }
    setSpacing(spacing);
    for (const TextPage &page : m_pages) {
        const int last = lastLine(page);
        for (int line = 1; line <= last; ++line) {
            const auto texts = lineTexts(page, line);
            if (!texts.isEmpty() && texts.front()->lpp != spacing) {
                spacing = texts.front()->lpp;
                setSpacing(spacing);
            }
            for (const PlacedText *t : texts) {
                // absolute position in 1/60 inch from the left margin
                const int pos = int(std::lround((t->column - 1) * 60.0 / defaultPitch()));
                out += "\x1b$";
                out += char(pos & 0xFF);
                out += char(pos >> 8);
                const double cpi = explicitCpi(t->fonts);
                if (cpi > 0 && cpi != defaultPitch())
                    out += pitchCodes(cpi);
                if (t->fonts & expandido)
                    out += QByteArray("\x1bW\x01", 3);
                if (t->fonts & negrito)
                    out += "\x1b"
                           "E";
                out += asciiOf(t->text);
                if (t->fonts & negrito)
                    out += "\x1b"
                           "F";
                if (t->fonts & expandido)
                    out += QByteArray("\x1bW\x00", 3);
                if (cpi > 0 && cpi != defaultPitch())
                    out += pitchCodes(defaultPitch());
            }
            out += "\r\n";
        }
        out += '\x0c';
    }
    return out;
}

void TextPrinter::print()
{
    if (!UsaGerenciadorImpr) {
        if (window)
            sendRawInBackground(window, printerName, rawStream(), title);
        else
            sendRaw(printerName, rawStream(), title);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(title.isEmpty() ? objectName() : title);
    const double lpi = TamanhoQteLPP == TamanhoLPP::Oito ? 8 : 6;
    // a continuous form as wide as its columns and as tall as its lines
    const QSizeF inches(std::max(8.5, TamanhoQteColunas / defaultPitch() + 0.5), TamanhoQteLinhas / lpi);
    printer.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\"")
                            .arg(printerName.isEmpty() ? printer.printerName() : printerName));
    const double dpi = printer.resolution();
    const QRectF area(0.25 * dpi, 0, TamanhoQteColunas / defaultPitch() * dpi, inches.height() * dpi);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, i, area);
    }
    painter.end();
}

void TextPrinter::showPreview()
{
    TextPreview dialog(this);
    ui::seam().execModal(dialog);
}

void TextPrinter::paintPage(QPainter &painter, int pageIndex, const QRectF &area) const
{
    if (pageIndex < 0 || pageIndex >= m_pages.size())
        return;
    const double cellWidth = area.width() / TamanhoQteColunas;
    const double lineHeight = area.height() / TamanhoQteLinhas;
    painter.save();
    for (const PlacedText &t : m_pages[pageIndex].texts) {
        const double charWidth = cellWidth * defaultPitch() / pitchOf(t.fonts);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(std::max(1, int(lineHeight * 0.8)));
        font.setBold(t.fonts & negrito);
        // the monospaced face is about 0.6 em wide: stretch it to the pitch
        font.setStretch(std::clamp(int(std::lround(charWidth / (0.602 * font.pixelSize()) * 100)), 1, 4000));
        painter.setFont(font);
        const double top = area.top() + (t.line - 1) * lineHeight;
        for (int i = 0; i < t.text.size(); ++i) {
            const QRectF cell(area.left() + (t.column - 1) * cellWidth + i * charWidth, top, charWidth, lineHeight);
            painter.drawText(cell, Qt::AlignCenter, QString(t.text[i]));
        }
    }
    painter.restore();
}

void sendRaw(const QString &printerName, const QByteArray &data, const QString &jobTitle,
             const std::atomic<bool> *cancel)
{
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
    if (!printerName.isEmpty())
        args << QStringLiteral("-d") << printerName;
    if (!jobTitle.isEmpty())
        args << QStringLiteral("-t") << jobTitle;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    const QString where = printerName.isEmpty() ? QStringLiteral("padrão") : printerName;
    if (!lp.waitForStarted(10000))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\"").arg(where));
    lp.write(data);
    lp.closeWriteChannel();
    bool ended = false;
    for (int waited = 0; waited < 60000 && !ended; waited += 200) {
        if (cancel && *cancel) {
            lp.kill();
            lp.waitForFinished(5000);
            throw Exception(QStringLiteral("Impressão cancelada na impressora \"%1\"").arg(where));
        }
        ended = lp.waitForFinished(200) || lp.state() == QProcess::NotRunning;
    }
    if (!ended || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString answer = excerptForMessage(QString::fromLocal8Bit(lp.readAllStandardError()));
        throw Exception(QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2").arg(where, answer));
    }
}

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

} // namespace platform::textprint
