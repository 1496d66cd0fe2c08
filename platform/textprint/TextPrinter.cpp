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
#include <vector>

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

// The texts of a page line by line (index 0 is line 1), each line's in the order they print: by
// column, then as placed. One pass over the page's texts, whatever its lines; `out` keeps its
// storage from one page to the next.
void textsByLine(const TextPage &page, int lines, std::vector<std::vector<const PlacedText *>> &out)
{
    out.resize(size_t(std::max(lines, 0)));
    for (auto &line : out)
        line.clear();
    for (const PlacedText &t : page.texts)
        if (t.line >= 1 && t.line <= lines)
            out[size_t(t.line - 1)].push_back(&t);
    for (auto &line : out)
        if (line.size() > 1)
            std::stable_sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->column < b->column; });
}

// A text as it is placed: a control character of a field (a form feed, an escape starting a
// printer command, a line break) would eject or re-format the form, so it becomes a blank; only
// the printer's own commands reach the job as control codes.
bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0);
}

QString printable(const QString &text)
{
    // Most texts have none: they are kept as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString out = text;
    for (QChar &c : out)
        if (isControl(c.unicode()))
            c = u' ';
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

bool isRawQueue(const QString &printerName)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    // The name the spooler gives a queue set up without a driver.
    return info.makeAndModel() == QLatin1String("Local Raw Printer");
}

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
    // Printed: closing the document sends no second copy.
    m_delivered = true;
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
    out.reserve(qsizetype(m_pages.size()) * TamanhoQteLinhas * (TamanhoQteColunas / 2 + 2));
    std::vector<std::vector<const PlacedText *>> lines;
    QString row;
    std::vector<bool> noPapel; // a character of a text as wide on paper as in the file
    for (const TextPage &page : m_pages) {
        textsByLine(page, TamanhoQteLinhas, lines);
        for (const auto &texts : lines) {
            row.clear();
            noPapel.clear();
            for (const PlacedText *t : texts) {
                const int start = t->column - 1;
                const qsizetype end = start + t->text.size();
                if (row.size() < end) {
                    row.resize(end, u' ');
                    noPapel.resize(size_t(end), false);
                }
                // As on paper, where a text placed over another strikes its characters over the
                // other's, a blank leaves a character standing where the paper has it too (a label
                // under a right-aligned figure's leading blanks). A character of another pitch
                // stands elsewhere on paper, and gives way.
                const bool fiel = pitchOf(t->fonts) == defaultPitch();
                for (qsizetype i = 0; i < t->text.size(); ++i) {
                    if (t->text[i] == u' ' && noPapel[size_t(start + i)])
                        continue;
                    row[start + i] = t->text[i];
                    noPapel[size_t(start + i)] = fiel;
                }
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
    std::vector<std::vector<const PlacedText *>> lines;
    for (const TextPage &page : m_pages) {
        textsByLine(page, lastLine(page), lines);
        for (const auto &texts : lines) {
            if (!texts.empty() && texts.front()->lpp != spacing) {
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
    // A queue without a driver (a dot-matrix printer set up raw) prints what it is sent as it
    // stands: painted pages would reach it as a PDF's bytes, so it gets the printer's own.
    if (!UsaGerenciadorImpr || isRawQueue(printerName)) {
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

namespace {

// Runs `lp` with the arguments and the data on its standard input.
void runLp(QStringList args, const QString &printerName, const QByteArray &data, const QString &jobTitle,
           const std::atomic<bool> *cancel)
{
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

} // namespace

void sendRaw(const QString &printerName, const QByteArray &data, const QString &jobTitle,
             const std::atomic<bool> *cancel)
{
    runLp({QStringLiteral("-o"), QStringLiteral("raw")}, printerName, data, jobTitle, cancel);
}

void sendDocument(const QString &printerName, const QByteArray &pdf, const QString &jobTitle, int copies,
                  const std::atomic<bool> *cancel)
{
    runLp({QStringLiteral("-n"), QString::number(std::max(1, copies))}, printerName, pdf, jobTitle, cancel);
}

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

} // namespace platform::textprint
