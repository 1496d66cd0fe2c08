// The interface and desktop routines of U_ZORVA: read-only switches, toolbar order, the
// workstation's name, the grid export, opening, printing and merging files.
#include "ReportFixtures.h"

#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "export/PdfMerge.h"
#include "export/Spreadsheet.h"
#include "report/Output.h"
#include "textprint/TextPrinter.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <unistd.h>

using namespace platform::controls;
using platform::ui::ScriptedUi;

namespace {

// Calls the interface routines on small widget trees and temporary files, then checks the state or
// output they leave. InterfaceRoutines gives each test its own scripted ui and folder, and
// GridExport adds a grid over a two-row query. Answers to dialogs are queued on the ui before the
// call, and its recorded messages and files are read afterwards. Written PDFs and workbooks are
// read back rather than taken on trust. The environment and the system's temporary folder are
// shared by the whole process, so the tests that touch them put values back and remove their
// files.
const QColor kMenu(240, 240, 240);

class InterfaceRoutines : public testing::Test {
protected:
    // Runs once for this suite and again for GridExport, which inherits it, so attachLibrary() has
    // to bear repeated calls.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    ScriptedUi ui;
    QTemporaryDir dir;
};

TEST_F(InterfaceRoutines, HabilitaControlesMakesEditsReadOnlyAndDisablesTheRest)
{
    QWidget panel;
    auto *edit = new QLineEdit(&panel);
    auto *button = new QPushButton(QStringLiteral("OK"), &panel);
    // The second level shows that the routine goes down into containers and does not stop at the
    // panel's direct children.
    auto *inner = new QWidget(&panel);
    auto *dbedit = new DBEdit(inner);
    auto *memo = new QPlainTextEdit(inner);
    auto *check = new QCheckBox(inner);
    auto *label = new QLabel(QStringLiteral("x"), inner);
    auto *calculadora = new platform::controls::DBNumericEdit(inner);

    HabilitaControles(&panel, false);
    EXPECT_TRUE(calculadora->isEnabled()); // the calculator edit is not one of the switched kinds
    EXPECT_FALSE(calculadora->isReadOnly());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    // Looks at the flag through the DataControl base, the side of DBEdit that the data-bound
    // controls share.
    EXPECT_TRUE(static_cast<DataControl *>(dbedit)->isReadOnly());
    // A memo is disabled here, whereas HabilitaCampo further down makes the same class read-only.
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    // The container must stay enabled: Qt disables the children of a disabled widget, which would
    // take the label and the calculator edit along.
    EXPECT_TRUE(inner->isEnabled());

    HabilitaControles(&panel, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(static_cast<DataControl *>(dbedit)->isReadOnly());
    EXPECT_TRUE(memo->isEnabled());
}

TEST_F(InterfaceRoutines, HabilitaCamposLeavesALonelyControlInItsPanel)
{
    QWidget form;
    auto *alone = new QWidget(&form);
    auto *lonely = new QLineEdit(alone);
    // Two edits share this panel, so neither counts as alone and both are switched, unlike the
    // single edit above.
    auto *pair = new QWidget(&form);
    auto *a = new QLineEdit(pair);
    auto *b = new QLineEdit(pair);
    auto *button = new QPushButton(&form);

    HabilitaCampos(&form, 0);
    EXPECT_FALSE(lonely->isReadOnly());
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_TRUE(b->isReadOnly());
    // The button is switched although it sits directly on the form.
    EXPECT_FALSE(button->isEnabled());

    // only exactly 1 enables the buttons; any other nonzero flag makes the fields editable
    HabilitaCampos(&form, 2);
    EXPECT_FALSE(a->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    HabilitaCampos(&form, 1);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(InterfaceRoutines, HabilitaCampoSwitchesReadOnlyColourAndTabStop)
{
    QPlainTextEdit memo;
    HabilitaCampo(&memo, 0);
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_EQ(memo.palette().color(QPalette::Base), kMenu);
    EXPECT_EQ(memo.focusPolicy(), Qt::StrongFocus); // still reachable

    QLineEdit edit;
    // Disabled beforehand to tell the two routines apart: HabilitaCampo leaves the enabled state
    // as it finds it, while HabilitaCampoLogico with true turns it on.
    edit.setEnabled(false);
    HabilitaCampo(&edit, 0);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_FALSE(edit.isEnabled()); // left as it was
    // Tab now skips the read-only edit, but a click can still put the cursor in it, for instance
    // to copy the text.
    EXPECT_EQ(edit.focusPolicy(), Qt::ClickFocus);
    HabilitaCampoLogico(&edit, true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));

    // a class that is not one of the field kinds is not touched
    class OutraCaixa : public QLineEdit {};
    // The subclass has no Q_OBJECT, so a cast or a metaobject test would both take it for a
    // QLineEdit. That it stays editable shows that deriving from a field kind is not enough.
    OutraCaixa outra;
    HabilitaCampo(&outra, 0);
    EXPECT_FALSE(outra.isReadOnly());
}

TEST_F(InterfaceRoutines, OrdenaBotoesToolBarLaysButtonsOutByTag)
{
    ToolBar bar;
    // Added as 2, 0, 1, so neither the order of insertion nor its reverse would pass for the order
    // by tag.
    SpeedButton *b2 = bar.addButton(QStringLiteral("dois"), QStringLiteral("b2"));
    SpeedButton *b0 = bar.addButton(QStringLiteral("zero"), QStringLiteral("b0"));
    SpeedButton *b1 = bar.addButton(QStringLiteral("um"), QStringLiteral("b1"));
    DefineTag(b2, 2);
    DefineTag(b0, 0);
    DefineTag(b1, 1);
    bar.resize(600, 30);
    bar.show();
    OrdenaBotoesToolBar(&bar);
    // Only the first three items are compared, so whatever else the bar holds behind them does not
    // matter.
    EXPECT_EQ(bar.items().mid(0, 3), (QList<QWidget *>{b0, b1, b2}));
    EXPECT_EQ(b0->x(), 0);
    // Buttons touch without a gap: each starts where the one before it ends.
    EXPECT_EQ(b1->x(), b0->x() + b0->width());
    EXPECT_EQ(b2->x(), b1->x() + b1->width());
}

TEST_F(InterfaceRoutines, NomeEstacaoTakesTheTerminalClientUnlessItIsNoName)
{
    // The expected fallback is upper-cased like an accepted client name.
    const QString maquina = QSysInfo::machineHostName().toUpper();
    // Kept to be put back at the end, since the variable belongs to the process and later tests
    // would see the change.
    const QByteArray antes = qgetenv("ClientName");
    // Only the first value is taken, in capitals. The others each give the machine's name: three
    // letters, the word Console, blanks alone, a name with a question mark, and "MS Sans Serif".
    const struct {
        const char *cliente;
        QString esperado;
    } cases[] = {{"estacao01", QStringLiteral("ESTACAO01")},
                 {"abc", maquina},
                 {"Console", maquina},
                 {"   ", maquina},
                 {"ws?01", maquina},
                 {"MS Sans Serif", maquina}};
    for (const auto &c : cases) {
        qputenv("ClientName", c.cliente);
        EXPECT_EQ(NomeEstacao(), c.esperado) << c.cliente;
    }
    // A variable that is not set at all is a case apart from a blank one and falls back the same
    // way.
    qunsetenv("ClientName");
    EXPECT_EQ(NomeEstacao(), maquina);
    if (!antes.isEmpty())
        qputenv("ClientName", antes);
}

class GridExport : public InterfaceRoutines {
protected:
    GridExport()
    {
        // The second row carries a negative number and a null date, the values an export could
        // most easily get wrong. The order by keeps the rows in a fixed order for the comparison.
        query = reports_test::openQuery(QStringLiteral(
            "select * from (values (1, 'Um', 2.5::numeric, date '2024-02-01'), (2, 'Dois', -3::numeric, null::date)) "
            "v(codigo, nome, valor, data) order by codigo"));
        source.setDataSet(query.get());
        grid.addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
        grid.addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
        grid.addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80);
        grid.addColumn(QStringLiteral("data"), QStringLiteral("Data"), 80);
        grid.setDataSource(&source);
    }
    // The declaration order matters: members are destroyed in reverse, so the grid goes before the
    // source it points to, and the source before its query.
    std::unique_ptr<platform::db::Query> query;
    platform::db::DataSource source;
    DBGrid grid;
};

TEST_F(GridExport, WritesEveryRowInTheNewerAndTheOlderFormat)
{
    // The headings are the column titles, not the field names. Dates come back as spreadsheet day
    // numbers: 1 January 2024 is 45292, and 31 days later 1 February is 45323. The null date
    // writes no cell, so the last row has three entries instead of four.
    const QList<QStringList> esperado{
        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Data")},
        {QStringLiteral("1"), QStringLiteral("Um"), QStringLiteral("2.5"), QStringLiteral("45323")},
        {QStringLiteral("2"), QStringLiteral("Dois"), QStringLiteral("-3")}};
    const QString xlsx = dir.filePath(QStringLiteral("grade.xlsx"));
    // The answer has to be waiting before the export asks for a file name.
    ui.answerFile(xlsx);
    ExportaGridExcel(&grid);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Exportação do grid concluída."));
    EXPECT_EQ(reports_test::xlsxRows(xlsx), esperado);

    // The capitals in the extension show that the format is chosen without regard to case.
    const QString xls = dir.filePath(QStringLiteral("GRADE.XLS"));
    ui.answerFile(xls);
    ExportaGridExcel(&grid);
    EXPECT_EQ(reports_test::xlsRows(xls), esperado);
}

TEST_F(GridExport, OnlyXlsAndXlsxAndAnExistingFileOnlyWhenReplaced)
{
    ui.answerFile(dir.filePath(QStringLiteral("grade.csv")));
    try {
        ExportaGridExcel(&grid);
        // Reached only when nothing was thrown, so a silent export to csv fails the test.
        FAIL();
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
    }
    // cancelled dialog: nothing at all
    ExportaGridExcel(&grid);
    // The csv call used up the queued file name, so this export met a cancelled dialog. The empty
    // list also shows that the refusal above came as an exception only, without a message.
    EXPECT_TRUE(ui.messages.isEmpty());

    const QString arq = dir.filePath(QStringLiteral("existente.xlsx"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo");
    f.close();
    ui.answerFile(arq);
    // Answers the question about replacing, which comes after the file name has been chosen.
    ui.answer(platform::ui::mrNo);
    ExportaGridExcel(&grid);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"));
    // "antigo" is six bytes, so the same size means that the old file was left alone.
    EXPECT_EQ(QFileInfo(arq).size(), 6);
}

TEST_F(InterfaceRoutines, AbreArquivoAndImprimeArquivoHandTheFileToTheSeam)
{
    const QString arq = dir.filePath(QStringLiteral("nota fiscal.pdf"));
    // The file does not exist yet. Both routines must notice this themselves, which the empty
    // lists of the ui confirm.
    EXPECT_FALSE(AbreArquivo(arq));
    EXPECT_FALSE(ImprimeArquivo(arq));
    EXPECT_TRUE(ui.openedFiles.isEmpty());
    EXPECT_TRUE(ui.printedFiles.isEmpty());
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 nota");
    f.close();

    EXPECT_TRUE(AbreArquivo(arq));
    EXPECT_TRUE(ImprimeArquivo(arq));
    ASSERT_EQ(ui.openedFiles.size(), 1);
    EXPECT_EQ(ui.openedFiles[0].path, arq);
    EXPECT_EQ(ui.openedFiles[0].bytes, QByteArray("%PDF-1.4 nota"));
    ASSERT_EQ(ui.printedFiles.size(), 1);
    EXPECT_EQ(ui.printedFiles[0].path, arq);
    // a desktop without a program for it: the caller hears false
    ui.filesFail = true;
    EXPECT_FALSE(AbreArquivo(arq));
    EXPECT_FALSE(ImprimeArquivo(arq));
}

TEST_F(InterfaceRoutines, TheDesktopSeamOpensThroughTheDesktopAndPrintsThroughTheSpooler)
{
    const QString arq = dir.filePath(QStringLiteral("nota fiscal.pdf"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file will do, since only its path is looked at.
    f.close();
    // The real implementation is used here in place of the scripted one, so what it calls has to
    // be intercepted outside it.
    platform::ui::DesktopUi desktopUi;

    // Has to exist before openFile(), or the url would go to the actual desktop.
    reports_test::UrlCatcher desktop(QStringLiteral("file"));
    EXPECT_TRUE(desktopUi.openFile(arq));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0].toLocalFile(), arq);

    // the spooler's client gets the file as one argument
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString saida = dir.filePath(QStringLiteral("lp.txt"));
    QFile lp(bin + QStringLiteral("/lp"));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                 .arg(saida)
                 .toUtf8());
    lp.close();
    // Without the execute permission the script could not be started as a program.
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    EXPECT_TRUE(desktopUi.printFile(arq));
    // no spooler client at all: nothing was printed, and it says so
    qputenv("PATH", dir.filePath(QStringLiteral("vazio")).toUtf8());
    EXPECT_FALSE(desktopUi.printFile(arq));
    qputenv("PATH", path);
    QElapsedTimer t;
    t.start();
    // The script may still be running after printFile() has returned, so its output is awaited for
    // up to ten seconds. The qWait keeps events going meanwhile.
    while (!QFileInfo::exists(saida) && t.elapsed() < 10000)
        QTest::qWait(20);
    QFile out(saida);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The "--" ends the options, so a file name beginning with a dash would not be read as one.
    // The path has a space in it and still arrives on a single line, hence as a single argument.
    EXPECT_EQ(QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("--"), arq}));
}

TEST_F(InterfaceRoutines, MesclaPDFKeepsTheInputOrderInTheTemporaryFolder)
{
    using namespace platform::report;
    QStringList entradas;
    const QList<QStringList> paginas{{QStringLiteral("Primeiro A")},
                                     {QStringLiteral("Segundo A"), QStringLiteral("Segundo B")},
                                     {QStringLiteral("Terceiro A")}};
    // Writes three inputs of one, two and one pages, every page with a text of its own by which it
    // can be found after the merge.
    for (int i = 0; i < paginas.size(); ++i) {
        Document doc;
        for (const QString &texto : paginas[i]) {
            Page p;
            p.size = QSizeF(210, 297);
            PageItem it;
            it.rect = QRectF(20, 20, 100, 10);
            it.lines = QStringList{texto};
            it.lineHeight = 5;
            p.items << it;
            doc.pages << p;
        }
        entradas << dir.filePath(QStringLiteral("entrada%1.pdf").arg(i));
        writePdf(doc, entradas.last());
    }
    // the last input first, to see that the order is the list's
    entradas.move(2, 0);
    // links planted under the predictable names of the temporary folder are not written through
    const QString vitima = dir.filePath(QStringLiteral("vitima.txt"));
    {
        QFile v(vitima);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("intacto");
    }
    // The merge is expected to work in this folder, named after the effective user. It is made
    // beforehand, open to its owner only, so that a link can be placed in it.
    const QString propria = QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-%1").arg(geteuid()));
    QDir().mkpath(propria);
    QFile::setPermissions(propria, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &armadilha : {QDir(QDir::tempPath()).filePath(QStringLiteral("mesclado_teste.pdf")),
                                     QDir(propria).filePath(QStringLiteral("mesclado_teste.pdf"))}) {
        // QFile::link fails when the name is taken, so whatever an earlier run left has to go
        // first.
        QFile::remove(armadilha);
        ASSERT_TRUE(QFile::link(vitima, armadilha));
    }
    // The "../" would lead from the user's folder up to the temporary folder, where the first link
    // waits. The result must drop it and keep only the file name.
    const QString saida = MesclaPDF(entradas, QStringLiteral("../mesclado_teste.pdf"));
    EXPECT_EQ(saida, QDir(propria).filePath(QStringLiteral("mesclado_teste.pdf")));
    EXPECT_FALSE(QFileInfo(saida).isSymLink());
    {
        QFile v(vitima);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        // Had either link been followed, the text would have been replaced by PDF data.
        EXPECT_EQ(v.readAll(), "intacto");
    }
    // The merge did not use this link, so it is still there to be removed. The one in the user's
    // folder has become the result and goes further down.
    QFile::remove(QDir(QDir::tempPath()).filePath(QStringLiteral("mesclado_teste.pdf")));
    // One page of the third input, one of the first and two of the second make four.
    EXPECT_EQ(reports_test::pdfPageCount(saida), 4);
    const QString texto = reports_test::pdfText(saida);
    const qsizetype t = texto.indexOf(QStringLiteral("Terceiro A")), p = texto.indexOf(QStringLiteral("Primeiro A")),
                    s1 = texto.indexOf(QStringLiteral("Segundo A")), s2 = texto.indexOf(QStringLiteral("Segundo B"));
    // indexOf gives -1 for a missing text. With t at least 0 and the others strictly rising, none
    // of the four can be missing.
    EXPECT_TRUE(t >= 0 && t < p && p < s1 && s1 < s2) << texto.toStdString();
    QFile::remove(saida);

    // one input is handed over as it is; one that is no PDF is refused as a missing one is
    const QString uma = MesclaPDF({entradas[2]}, QStringLiteral("mesclado_um.pdf"));
    EXPECT_EQ(reports_test::pdfPageCount(uma), 2);
    {
        QFile a(entradas[2]), b(uma);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Byte for byte the same, so a single plain input is copied and not written anew.
        EXPECT_EQ(a.readAll(), b.readAll());
    }
    QFile::remove(uma);
    // one that would run an action when opened is rewritten page by page, without it
    const QString comAcao = dir.filePath(QStringLiteral("com_acao.pdf"));
    {
        QPDF pdf;
        // The encoded names are kept in variables because constData() points into them and must
        // stay valid during the calls.
        const QByteArray entrada = QFile::encodeName(entradas[2]), saida = QFile::encodeName(comAcao);
        pdf.processFile(entrada.constData());
        // Puts a script into the document's catalogue, to be run by a viewer on opening.
        pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        QPDFWriter(pdf, saida.constData()).write();
    }
    const QString reescrito = MesclaPDF({comAcao}, QStringLiteral("mesclado_acao.pdf"));
    // Both pages must survive, so losing the action does not cost any content.
    EXPECT_EQ(reports_test::pdfPageCount(reescrito), 2);
    {
        QPDF pdf;
        const QByteArray nome = QFile::encodeName(reescrito);
        pdf.processFile(nome.constData());
        EXPECT_FALSE(pdf.getRoot().hasKey("/OpenAction"));
    }
    QFile::remove(reescrito);
    const QString falso = dir.filePath(QStringLiteral("falso.pdf"));
    {
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e um PDF");
    }
    // This file exists but has no PDF structure. It raises the same exception type as the missing
    // file after it, so callers need to handle only one.
    EXPECT_THROW(MesclaPDF({falso}, QStringLiteral("x.pdf")), platform::Exception);
    EXPECT_THROW(MesclaPDF({dir.filePath(QStringLiteral("nao_existe.pdf"))}, QStringLiteral("x.pdf")),
                 platform::Exception);
}

// Every writer of the platform, given a name where a link was planted in a folder others may
// write (dangling, or to someone else's file): the link is replaced by the written file, and
// nothing is created or changed where it pointed.
TEST_F(InterfaceRoutines, WritersReplaceALinkAtTheirNameAndNeverWriteThroughIt)
{
    using namespace platform::report;
    // One blank page is enough, as only the size of the written file is checked and not its
    // contents.
    Document doc;
    Page pagina;
    pagina.size = QSizeF(210, 297);
    doc.pages << pagina;
    const QString pdf = dir.filePath(QStringLiteral("fonte.pdf"));
    writePdf(doc, pdf);
    // Pairs a label for the trace with a function that takes just the target path, so one loop can
    // drive writers with different interfaces. Some of them capture doc and pdf by reference, so
    // both must outlive the loop.
    const struct {
        const char *nome;
        std::function<void(const QString &)> grava;
    } escritores[] = {
        {"text file",
         [](const QString &arq) {
             platform::textprint::TextPrinter p;
             p.Abrir();
             p.Imp(1, 1, QStringLiteral("romaneio"));
             p.gerarTXT(arq);
         }},
        {"PDF", [&](const QString &arq) { writePdf(doc, arq); }},
        {"PDF merge", [&](const QString &arq) { platform::exports::mergePdf({pdf}, arq); }},
        {"xlsx",
         [](const QString &arq) {
             platform::exports::XlsxWorkbook w(arq);
             w.writeText(w.addSheet(QStringLiteral("a")), 0, 0, QStringLiteral("x"));
             w.close();
         }},
        {"xls",
         [](const QString &arq) {
             platform::exports::XlsWorkbook w(arq);
             w.writeText(w.addSheet(QStringLiteral("a")), 0, 0, QStringLiteral("x"));
             w.close();
         }},
    };
    for (const auto &e : escritores) {
        for (bool alvoExiste : {false, true}) {
            SCOPED_TRACE(std::string(e.nome) + (alvoExiste ? ", link to a file" : ", dangling link"));
            // A new folder for each round, so nothing left by the writer before can be mistaken
            // for a file created through the link.
            QTemporaryDir alheia;
            const QString alvo = alheia.filePath(QStringLiteral("alvo"));
            if (alvoExiste) {
                QFile a(alvo);
                ASSERT_TRUE(a.open(QIODevice::WriteOnly));
                a.write("alheio");
            }
            const QString arq = dir.filePath(QStringLiteral("saida"));
            // The same name serves all rounds. Removing it clears the previous output, without
            // which the link could not be made.
            QFile::remove(arq);
            ASSERT_TRUE(QFile::link(alvo, arq));
            e.grava(arq);
            EXPECT_FALSE(QFileInfo(arq).isSymLink());
            // An empty file would mean that the link was removed but nothing was written in its
            // place.
            EXPECT_GT(QFileInfo(arq).size(), 0);
            QFile a(alvo);
            EXPECT_EQ(a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("<none>"),
                      alvoExiste ? QByteArray("alheio") : QByteArray("<none>"));
        }
    }
}

TEST_F(InterfaceRoutines, WindowsOnlyRoutinesReportThatTheyCannot)
{
    EXPECT_FALSE(ExecutaComoAdministrador(QStringLiteral("regsvr32"), QStringLiteral("/s x.dll")));
    EXPECT_FALSE(DLLCarregavel(dir.filePath(QStringLiteral("PDFSplitMerge.DLL"))));
    // Nothing is read back from this call or the next, so the empty message list below is what
    // shows that they end quietly.
    RegistraDLL(dir.filePath(QStringLiteral("PDFSplitMerge.DLL")), true, true);
    InstalaComponentePDF(true);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(PastaDadosComuns(), QString());
}

} // namespace
