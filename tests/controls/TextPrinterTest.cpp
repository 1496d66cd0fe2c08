// The dot-matrix text printer: page model, text file, raw printer stream, set-up, preview and a
// real print through a printer queue of the test's own.
#include "textprint/TextPrinter.h"
#include "PrintQueue.h"
#include "core/Errors.h"
#include "report/DirectPrint.h"
#include "report/PrintDialog.h"
#include "report/Report.h"
#include "textprint/ImpressaoEmSegundoPlano.h"
#include "textprint/TextPreview.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::textprint;
using platform::ui::ScriptedUi;

namespace {

QByteArray bytes(const char *s, size_t n)
{
    return QByteArray(s, qsizetype(n));
}
#define BYTES(s) bytes(s, sizeof(s) - 1)

TEST(TextPrinterModel, PlacesTextsWithFontsAndRightAlignmentAndCutsAtTheEdge)
{
    TextPrinter p;
    p.TamanhoQteLinhas = 10;
    p.TamanhoQteColunas = 40;
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("Plain"));
    p.ImpF(2, 5, QStringLiteral("WIDE"), expandido);
    p.ImpF(3, 1, QStringLiteral("small"), comp17);
    p.ImpF(4, 1, QStringLiteral("BOLD"), negrito | comp12);
    p.ImpD(5, 20, QStringLiteral("1.234,56"));                  // 8 cells: columns 12 to 19
    p.ImpD(6, 3, QStringLiteral("too wide"));                   // never left of column 1
    p.ImpD(7, 20, QStringLiteral("abcdefghijklmnopq"), comp17); // 17 chars at 17 cpi: 10 cells
    p.ImpD(8, 1, QStringLiteral("x"));                          // at column 1
    p.Imp(9, 35, QStringLiteral("0123456789"));                 // 6 cells left
    p.ImpF(10, 35, QStringLiteral("ABCDEFGH"), expandido);      // 6 cells hold 3 wide characters
    p.Imp(11, 1, QStringLiteral("below the page"));             // left out
    p.Imp(0, 1, QStringLiteral("above the page"));              // left out
    p.TamanhoQteLPP = TamanhoLPP::Oito;
    p.Novapagina();
    p.ImpF(1, 2, QStringLiteral("next"), normal);

    ASSERT_EQ(p.pages().size(), 2);
    const QList<PlacedText> first{
        {1, 1, QStringLiteral("Plain"), {}, TamanhoLPP::Seis},
        {2, 5, QStringLiteral("WIDE"), expandido, TamanhoLPP::Seis},
        {3, 1, QStringLiteral("small"), comp17, TamanhoLPP::Seis},
        {4, 1, QStringLiteral("BOLD"), negrito | comp12, TamanhoLPP::Seis},
        {5, 12, QStringLiteral("1.234,56"), {}, TamanhoLPP::Seis},
        {6, 1, QStringLiteral("too wide"), {}, TamanhoLPP::Seis},
        {7, 10, QStringLiteral("abcdefghijklmnopq"), comp17, TamanhoLPP::Seis},
        {8, 1, QStringLiteral("x"), {}, TamanhoLPP::Seis},
        {9, 35, QStringLiteral("012345"), {}, TamanhoLPP::Seis},
        {10, 35, QStringLiteral("ABC"), expandido, TamanhoLPP::Seis},
    };
    EXPECT_EQ(p.pages()[0].texts, first);
    EXPECT_EQ(p.pages()[1].texts, (QList<PlacedText>{{1, 2, QStringLiteral("next"), normal, TamanhoLPP::Oito}}));
}

TEST(TextPrinterModel, RightAlignsByPrintedWidthInTheDefaultPitch)
{
    struct Case {
        TamanhoFonte pitch;
        Fontes fonts;
        int column;
        int expected;
    } cases[] = {
        {TamanhoFonte::S17cpp, {}, 11, 7},                 // 4 characters: columns 7 to 10
        {TamanhoFonte::S17cpp, comp17, 11, 7},             // the default pitch itself
        {TamanhoFonte::S17cpp, normal, 11, 4},             // 4 × 17/10 = 6.8 cells, rounded to 7
        {TamanhoFonte::S10cpp, expandido, 11, 3},          // 8 cells
        {TamanhoFonte::S12cpp, comp20 | expandido, 11, 6}, // 4 × 12/10 = 4.8 cells, rounded to 5
    };
    for (const Case &c : cases) {
        TextPrinter p;
        p.TamanhoQteColunas = 140;
        p.FonteTamanhoPadrao = c.pitch;
        p.Abrir();
        p.ImpD(1, c.column, QStringLiteral("0,00"), c.fonts);
        ASSERT_EQ(p.pages()[0].texts.size(), 1);
        EXPECT_EQ(p.pages()[0].texts[0].column, c.expected) << int(c.pitch) << " " << int(c.fonts);
    }
}

TEST(TextPrinterModel, RefusesTextsWithoutAnOpenDocument)
{
    TextPrinter p;
    EXPECT_THROW(p.Imp(1, 1, QStringLiteral("x")), platform::Exception);
    p.Abrir();
    p.Fechar();
    EXPECT_THROW(p.Novapagina(), platform::Exception);
}

// A small document of two pages with accents, overlapping texts and every font flag.
void compose(TextPrinter &p)
{
    p.TamanhoQteLinhas = 4;
    p.TamanhoQteColunas = 20;
    p.Abrir();
    p.Imp(1, 3, QStringLiteral("Ação €1"));
    p.ImpF(2, 1, QStringLiteral("TÍTULO"), expandido);
    p.ImpD(2, 21, QStringLiteral("9,5"), negrito);
    p.Imp(3, 1, QStringLiteral("abcdef"));
    p.ImpF(3, 3, QStringLiteral("XY"), comp17); // overwrites "cd"
    p.Novapagina();
    p.Imp(2, 1, QStringLiteral("fim"));
}

TEST(TextPrinterOutput, WritesTheTextFileInWindows1252WithCrLfAndFullPages)
{
    TextPrinter p;
    compose(p);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip.txt"));
    p.gerarTXT(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), BYTES("  A\xe7\xe3o \x80"
                                 "1\r\n"
                                 "T\xcdTULO           9,5\r\n"
                                 "abXYef\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "fim\r\n"
                                 "\r\n"
                                 "\r\n"));
    EXPECT_THROW(p.gerarTXT(dir.filePath(QStringLiteral("missing/slip.txt"))), platform::Exception);
}

// The file shows what the paper shows: a figure's leading blanks printed over a label leave the
// label, while a condensed text, whose characters stand elsewhere on paper, gives way to the
// blanks of a text placed over its characters.
TEST(TextPrinterOutput, BlanksOverAnotherTextLeaveWhatThePaperKeeps)
{
    TextPrinter p;
    p.TamanhoQteLinhas = 2;
    p.TamanhoQteColunas = 30;
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("TOTAL@:"));
    p.Imp(1, 7, QStringLiteral("    50,86"));
    p.ImpF(2, 1, QStringLiteral("0123456789"), comp17);
    p.Imp(2, 5, QStringLiteral("  X"));
    EXPECT_EQ(p.textFile(), QByteArray("TOTAL@:   50,86\r\n0123  X789\r\n"));
}

TEST(TextPrinterOutput, SendsTheRawStreamWithTheControlCodes)
{
    TextPrinter p;
    compose(p);
    p.TamanhoQteLPP = TamanhoLPP::Oito; // from here on, eight lines per inch
    p.Imp(4, 1, QStringLiteral("8"));
    // clang-format off
    EXPECT_EQ(p.rawStream(),
              BYTES("\x1b@\x1b" "C\x04\x12\x1bP\x1b" "2"                 // reset, 4 lines, 10 cpi, 6 lpi
                    "\x1b$\x0c\x00" "Acao ?1\r\n"                        // column 3 = 12/60 inch; no accents
                    "\x1b$\x00\x00\x1bW\x01TITULO\x1bW\x00"              // expanded
                    "\x1b$\x66\x00\x1b" "E9,5\x1b" "F\r\n"               // bold, column 18 = 102/60
                    "\x1b$\x00\x00" "abcdef"
                    "\x1b$\x0c\x00\x1bP\x0fXY\x12\x1bP\r\n"              // condensed and back
                    "\x0c"
                    "\r\n\x1b$\x00\x00" "fim\r\n"
                    "\r\n\x1b" "0\x1b$\x00\x00" "8\r\n"                  // 8 lpi for line 4
                    "\x0c"));
    // clang-format on
}

// A field's text (a lot observation) carrying printer commands of its own: a form feed, a page
// length (ESC C 5), a reset (ESC @), a line break, a DEL and a C1 control. Each becomes a blank, so
// the job holds only the printer component's own commands and the line keeps its width.
TEST(TextPrinterOutput, TextsCarryNoControlBytesIntoTheJob)
{
    const struct {
        const char *name;
        QString hostile, blank;
    } cases[] = {
        {"form feed", QStringLiteral("A\fB"), QStringLiteral("A B")},
        {"page length",
         QStringLiteral("A\x1b"
                        "C\x05"
                        "B"),
         QStringLiteral("A C B")},
        {"reset", QStringLiteral("A\x1b@B"), QStringLiteral("A @B")},
        {"line break", QStringLiteral("A\r\nB"), QStringLiteral("A  B")},
        {"delete and C1",
         QString::fromUtf16(u"A\x7f\x9b"
                            u"B"),
         QStringLiteral("A  B")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextPrinter hostil, limpo;
        for (TextPrinter *p : {&hostil, &limpo}) {
            p->TamanhoQteLinhas = 3;
            p->TamanhoQteColunas = 20;
            p->Abrir();
            p->Imp(1, 1, QStringLiteral("OBS:"));
        }
        hostil.Imp(1, 6, c.hostile);
        limpo.Imp(1, 6, c.blank);
        EXPECT_EQ(hostil.rawStream(), limpo.rawStream());
        EXPECT_EQ(hostil.textFile(), limpo.textFile());
        EXPECT_EQ(hostil.rawStream().count('\x0c'), 1);  // the page's own form feed
        EXPECT_EQ(hostil.rawStream().count("\x1b@"), 1); // the job's own reset
        EXPECT_EQ(hostil.rawStream().count("\x1b"
                                           "C"),
                  1); // the job's own page length
    }
}

// A print program that fails with a flood on its error output: the clerk reads a few lines of it.
TEST(TextPrinterOutput, AFailingPrintProgramsErrorIsCutToAReadableSize)
{
    QTemporaryDir bin;
    QFile lp(bin.filePath(QStringLiteral("lp")));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\ncat >/dev/null\necho 'lp: fila parada' >&2\n"
             "head -c 20000000 /dev/zero | tr '\\000' 'x' >&2\nexit 1\n");
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    try {
        sendRaw(QStringLiteral("matricial"), QByteArray("x"), QString());
        ADD_FAILURE() << "the failing print program was reported as a success";
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível imprimir na impressora \"matricial\": "
                                                          "lp: fila parada")));
        EXPECT_LT(e.message().size(), 1000);
        EXPECT_TRUE(e.message().contains(QStringLiteral("cortado")));
    }
    qputenv("PATH", path);
}

class PrinterQueue : public testing::Test {
protected:
    static void SetUpTestSuite() { queue = new testing_support::PrintQueue; }
    static void TearDownTestSuite()
    {
        delete queue;
        queue = nullptr;
    }
    void SetUp() override
    {
        if (!queue->skipReason.isEmpty())
            GTEST_SKIP() << queue->skipReason.toStdString();
        queue->clear();
    }

    // What the queue's device received, once the job is done.
    QByteArray printed() { return queue->printed(); }

    static testing_support::PrintQueue *queue;
    ScriptedUi ui;
};

testing_support::PrintQueue *PrinterQueue::queue = nullptr;

TEST_F(PrinterQueue, SetupChoosesTheQueueAndPrintsTheRawStream)
{
    TextPrinter p;
    compose(p);
    ui.onModal([](QDialog &d) {
        auto *printers = d.findChild<QComboBox *>(QStringLiteral("CB_Impressora"));
        EXPECT_GE(printers->findText(testing_support::PrintQueue::name()), 0);
        printers->setCurrentText(testing_support::PrintQueue::name());
        return platform::ui::mrOk;
    });
    const int antes = queue->jobsTaken();
    ASSERT_TRUE(p.Setup());
    EXPECT_EQ(printed(), p.rawStream());
    p.Fechar(); // already printed: nothing more reaches the queue
    EXPECT_EQ(queue->jobsTaken(), antes + 1);
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("TextPrintSetup")});
}

TEST_F(PrinterQueue, ClosingPrintsAnUndeliveredDocumentAndReportsARefusingQueue)
{
    TextPrinter p;
    p.printerName = testing_support::PrintQueue::name();
    compose(p);
    p.Fechar();
    EXPECT_EQ(printed(), p.rawStream());

    p.printerName = QStringLiteral("no-such-queue");
    compose(p);
    try {
        p.Fechar();
        ADD_FAILURE() << "printing to a missing queue succeeded";
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no-such-queue"))) << e.what();
    }
}

// For a window, the raw job is spooled off its thread with "Aguarde" and "Cancelar" over it: the
// job reaches the queue, a queue that refuses is said when the spooler answers, and a spooler
// that stalls leaves the window free and stops on "Cancelar".
TEST_F(PrinterQueue, AWindowsRawJobIsSpooledOffItsThreadAndCanBeCancelled)
{
    QWidget janela;
    janela.show();
    TextPrinter p;
    p.window = &janela;
    p.printerName = testing_support::PrintQueue::name();
    compose(p);
    p.print();
    EXPECT_EQ(printed(), p.rawStream());
    ASSERT_TRUE(waitForRawJobs(20000));
    EXPECT_TRUE(ui.messages.isEmpty());

    p.printerName = QStringLiteral("no-such-queue");
    p.print();
    ASSERT_TRUE(waitForRawJobs(20000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("no-such-queue"))) << qPrintable(ui.lastMessage());

    // A spooler that never ends: the call returns at once, and "Cancelar" stops it.
    QTemporaryDir bin(QDir::currentPath() + QStringLiteral("/lp-XXXXXX")); // where programs may run
    QFile lp(bin.filePath(QStringLiteral("lp")));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\ncat > /dev/null\nexec sleep 600\n");
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + caminho);
    ui.clear();
    QElapsedTimer t;
    t.start();
    p.print();
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(rawJobsInProgress(), 1);
    QPointer<QWidget> andamento;
    for (QWidget *w : janela.findChildren<QWidget *>(QStringLiteral("F_Andamento")))
        if (w->isVisible())
            andamento = w; // the one of this job (those of the jobs before are closing)
    ASSERT_NE(andamento, nullptr);
    EXPECT_FALSE(waitForRawJobs(300)) << "still spooling";
    ASSERT_FALSE(andamento.isNull());
    andamento->findChild<QPushButton *>(QStringLiteral("B_Cancelar"))->click();
    ASSERT_TRUE(waitForRawJobs(20000));
    qputenv("PATH", caminho);
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastMessage()); // cancelled: no failure to report
}

// Painted pages printed straight to a printer with a driver while a window is in use (a report
// printed without its preview, a slip printed by the component without a dialog) go to the queue
// as one PDF job spooled off the window's thread, as the preview's printing does.
TEST_F(PrinterQueue, PaintedPagesPrintedOverAWindowAreSpooledOffItsThreadAsOnePdfJob)
{
    QWidget janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_EQ(QApplication::activeWindow(), &janela);
    platform::report::Document documento;
    documento.title = QStringLiteral("Relatório de teste");
    platform::report::Page pagina;
    pagina.number = 1;
    pagina.size = QSizeF(210, 297);
    platform::report::PageItem texto;
    texto.rect = QRectF(20, 20, 100, 10);
    texto.lines = QStringList{QStringLiteral("Romaneio de teste")};
    texto.lineHeight = 5;
    pagina.items << texto;
    documento.pages << pagina;

    platform::report::Report relatorio;
    relatorio.setLaidOut(documento);
    relatorio.device = platform::report::DeviceType::Printer;
    relatorio.showPrintDialog = false;
    relatorio.printer().setPrinterName(testing_support::PrintQueue::pagesName());
    relatorio.print();
    EXPECT_EQ(rawJobsInProgress(), 1) << "printed on the window's thread";
    ASSERT_TRUE(waitForRawJobs(20000));
    EXPECT_TRUE(printed().startsWith("%PDF"));
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastMessage());

    queue->clear();
    QApplication::setActiveWindow(&janela); // the first job's "Aguarde" took the activation
    ASSERT_EQ(QApplication::activeWindow(), &janela);
    const QString anterior = platform::report::systemPrinter().printerName();
    platform::report::systemPrinter().setPrinterName(testing_support::PrintQueue::pagesName());
    platform::report::printWithoutDialog(documento, QStringLiteral("Boleto 1"));
    platform::report::systemPrinter().setPrinterName(anterior);
    EXPECT_EQ(rawJobsInProgress(), 1) << "printed on the window's thread";
    ASSERT_TRUE(waitForRawJobs(20000));
    EXPECT_TRUE(printed().startsWith("%PDF"));
}

TEST_F(PrinterQueue, PrintManagerPaintsPagesForADriverAndSendsARawQueueThePrintersOwnBytes)
{
    TextPrinter p;
    p.UsaGerenciadorImpr = true;
    p.printerName = testing_support::PrintQueue::pagesName();
    compose(p);
    p.print();
    EXPECT_TRUE(printed().startsWith("%PDF")); // the print manager's page description

    // Painted pages would reach a queue without a driver as a PDF's bytes, which a dot-matrix
    // printer prints as text.
    queue->clear();
    EXPECT_TRUE(platform::textprint::isRawQueue(testing_support::PrintQueue::name()));
    EXPECT_FALSE(platform::textprint::isRawQueue(testing_support::PrintQueue::pagesName()));
    p.printerName = testing_support::PrintQueue::name();
    p.print();
    EXPECT_EQ(printed(), p.rawStream());
}

TEST(TextPrinterDelivery, ClosingLeavesWrittenOrEmptyDocumentsAloneAndPreviewsWhenAsked)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    TextPrinter p;
    p.printerName = QStringLiteral("no-such-queue"); // printing would fail
    compose(p);
    p.gerarTXT(dir.filePath(QStringLiteral("a.txt")));
    EXPECT_NO_THROW(p.Fechar());
    p.Abrir();
    EXPECT_NO_THROW(p.Fechar());

    compose(p);
    p.preview = true;
    ui.onModal([](QDialog &d) {
        auto &preview = static_cast<TextPreview &>(d);
        EXPECT_EQ(preview.view()->page(), 0);
        preview.gotoPage(5);
        EXPECT_EQ(preview.view()->page(), 1);
        return platform::ui::mrCancel;
    });
    p.Fechar();
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("TextPreview")});

    compose(p);
    ui.onModal([](QDialog &) { return platform::ui::mrCancel; });
    EXPECT_FALSE(p.Setup()); // cancelled: nothing printed, no failure
}

// Share of dark pixels in a rectangle of an image.
double ink(const QImage &image, const QRectF &r)
{
    int dark = 0, all = 0;
    const QRect cells = r.toAlignedRect().intersected(image.rect());
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x, ++all)
            dark += qGray(image.pixel(x, y)) < 128;
    return all ? double(dark) / all : 0;
}

TEST(TextPrinterPreview, DrawsEachTextInItsCellsAndExpandedTextsTwiceAsWide)
{
    TextPrinter p;
    p.TamanhoQteLinhas = 36;
    p.TamanhoQteColunas = 140;
    p.FonteTamanhoPadrao = TamanhoFonte::S17cpp;
    p.Abrir();
    p.ImpF(3, 120, QStringLiteral("000123"), {});
    p.ImpF(8, 12, QStringLiteral("FRIGORIFICO MODELO"), normal);
    p.ImpF(10, 20, QStringLiteral("MMMM"), expandido | comp17);
    p.ImpD(20, 94, QStringLiteral("1234,56"), {});
    TextPageView view(&p);
    view.resize(1420, 470);
    const QImage image = view.grab().toImage();

    EXPECT_GT(ink(image, view.cellRect(3, 120).united(view.cellRect(3, 125))), 0.05);
    EXPECT_EQ(ink(image, view.cellRect(3, 110).united(view.cellRect(3, 118))), 0); // left of it
    // a 10 cpi text in a 17 cpi page takes 1.7 cells a character
    EXPECT_GT(ink(image, view.cellRect(8, 40)), 0);
    // four expanded characters take eight cells, and nothing after them
    EXPECT_GT(ink(image, view.cellRect(10, 26).united(view.cellRect(10, 27))), 0.05);
    EXPECT_EQ(ink(image, view.cellRect(10, 28).united(view.cellRect(10, 35))), 0);
    // right-aligned: ends just before column 94
    EXPECT_GT(ink(image, view.cellRect(20, 93)), 0.05);
    EXPECT_EQ(ink(image, view.cellRect(20, 94).united(view.cellRect(20, 100))), 0);
    EXPECT_GT(ink(image, view.cellRect(20, 87)), 0.05);
}

} // namespace
