#pragma once
// The dot-matrix text printer: a document of pages of lines by columns, where texts are placed
// at a line and a column in a set of fonts. The pages stay as a model that can be read back,
// shown in a preview, written as a plain text file, sent raw to a printer queue with the
// printer's control codes (ESC/P), or painted through the system's print manager.
//
// Columns are character cells of the document's default pitch (`FonteTamanhoPadrao`); a text in
// another pitch takes its printed width in those cells. A text that runs past the last column
// is cut there; a text placed on a line outside the page is left out.
#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>

class QPainter;
class QRectF;

namespace platform::textprint {

// Font flags of a text. The empty set prints in the document's default pitch.
enum Fonte {
    normal = 0x01,    // 10 characters per inch
    expandido = 0x02, // double width
    comp12 = 0x04,    // 12 characters per inch
    comp17 = 0x08,    // condensed, 17 characters per inch
    comp20 = 0x10,    // 20 characters per inch
    negrito = 0x20,   // bold
};
Q_DECLARE_FLAGS(Fontes, Fonte)
Q_DECLARE_OPERATORS_FOR_FLAGS(Fontes)

// Lines per inch.
enum class TamanhoLPP { Seis, Oito };
// The document's default pitch in characters per inch.
enum class TamanhoFonte { S10cpp, S12cpp, S17cpp, S20cpp };

// One text placed on a page (line and column count from 1).
struct PlacedText {
    int line = 0;
    int column = 0;
    QString text;
    Fontes fonts;
    TamanhoLPP lpp = TamanhoLPP::Seis; // the line spacing in force when it was placed
    bool operator==(const PlacedText &) const = default;
};

struct TextPage {
    QList<PlacedText> texts; // in the order they were placed
};

class TextPrinter : public QObject {
    Q_OBJECT
public:
    explicit TextPrinter(QObject *parent = nullptr, const QString &name = {});
    ~TextPrinter() override;

    // Page set-up, written before `Abrir` (the line spacing may change while composing).
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TamanhoLPP TamanhoQteLPP = TamanhoLPP::Seis;
    TamanhoFonte FonteTamanhoPadrao = TamanhoFonte::S10cpp;
    // Printing through the system's print manager (painted pages) instead of raw text.
    bool UsaGerenciadorImpr = false;
    // `Fechar` shows the preview instead of printing.
    bool preview = false;
    QString title;
    // The printer queue; empty: the system's default.
    QString printerName;
    // The window the document is printed for: a raw job is then spooled off its thread, with
    // "Aguarde" and "Cancelar" over it. None: spooled before `print` returns.
    QPointer<QWidget> window;

    // Starts a new document of one empty page.
    void Abrir();
    void Imp(int linha, int coluna, const QString &texto);
    void ImpF(int linha, int coluna, const QString &texto, Fontes fonte = {});
    // Right-aligned: the text ends just before the column (its start moves left by its printed
    // width in columns of the default pitch, rounded, never left of column 1).
    void ImpD(int linha, int coluna, const QString &texto, Fontes fonte = {});
    void Novapagina();
    // Chooses the printer through the UI seam and prints the document; false when cancelled.
    bool Setup();
    // Writes the document as a plain text file (see textFile()).
    void gerarTXT(const QString &nomeArq);
    // Ends the document; one that has texts and was neither printed by `Setup` nor written by
    // `gerarTXT` is printed now, or previewed when `preview` is set.
    void Fechar();
    // Drops what was composed: the document stays open with one empty page, so that `Fechar`
    // prints nothing (a slip whose composing failed, or whose set-up the clerk cancelled).
    void discard();

    bool isOpen() const { return m_open; }
    const QList<TextPage> &pages() const { return m_pages; }

    // The document as plain text: every page as its full number of lines, each line ending in
    // CR LF, trailing blanks dropped, in Windows-1252; a text placed over another shows its own
    // characters there and leaves the other's under its blanks, as the paper does. Pages follow one another without a
    // separator, so a page starts every `TamanhoQteLinhas` lines.
    QByteArray textFile() const;
    // The document as the printer receives it: ESC/P control codes for the page length, line
    // spacing, pitch, expanded and bold print, accents left out, a form feed after each page.
    QByteArray rawStream() const;

    // Prints the document now: raw to the queue, or with `UsaGerenciadorImpr` painted through
    // the print manager, except on a queue without a driver (a dot-matrix printer set up raw),
    // which prints what it is sent as it stands and so gets the printer's own bytes.
    void print();
    // Shows the document in the preview window through the UI seam.
    void showPreview();

    // Characters per inch of a set of fonts in this document.
    double pitchOf(Fontes fonts) const;
    double defaultPitch() const;

    // Paints one page of the document into a rectangle (the preview and the print manager).
    void paintPage(QPainter &painter, int pageIndex, const QRectF &area) const;

private:
    void place(int linha, int coluna, const QString &texto, Fontes fonte);
    QList<TextPage> m_pages;
    bool m_open = false;
    bool m_delivered = false;
};

// Sends bytes to a printer queue as they stand (`lp -o raw`); throws platform::Exception with
// the spooler's answer when it refuses. `cancel`, when set (from any thread), stops the command.
void sendRaw(const QString &printerName, const QByteArray &data, const QString &jobTitle = {},
             const std::atomic<bool> *cancel = nullptr);
// Sends a PDF document to a printer queue, which converts it with its driver (`lp -n copies`);
// failures and `cancel` as sendRaw.
void sendDocument(const QString &printerName, const QByteArray &pdf, const QString &jobTitle = {}, int copies = 1,
                  const std::atomic<bool> *cancel = nullptr);
// The printer queues the system knows.
QStringList printerNames();
// Whether a queue (empty: the default one) has no driver: it passes its jobs to the device as
// they stand.
bool isRawQueue(const QString &printerName);

} // namespace platform::textprint
