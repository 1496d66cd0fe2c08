// The printout of the accounting-inconsistency list.
#include "ReportFixtures.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/ToolBar.h"
#include "report/TextMeasure.h"
#include "ui/ScriptedUi.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using testing_support::TestDatabase;

namespace {

// Runs the inconsistency form against a database table and checks what its report prints. The
// constructor inserts two rows and the destructor empties the table, so both tests see the same
// data. One test calls generate() and looks up items on the page by text and by name. The other
// presses the print button, answers the print dialog through the scripted ui, and reads the
// resulting PDF back.
class InconsistencyReport : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    InconsistencyReport()
    {
        // The sentence with its space has 48 characters, so twelve of them less the last space
        // make 575. Words are parted by single spaces, which lets the wrapped lines be joined and
        // compared later.
        descricao = QStringLiteral("Conta contábil sem contrapartida no lançamento. ").repeated(12).trimmed();
        // The later date goes in first, so a report that printed in insertion order would fail the
        // order check.
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, descricao_erro) values "
                           "(1, timestamp '2024-03-05 00:00', '123', 'NFE', 'Doc 1', '%1'), "
                           "(1, timestamp '2024-03-04 00:00', '77', 'ACERTO', 'Doc 2', 'curta')")
                .arg(descricao),
            true);
    }
    ~InconsistencyReport() override
    {
        // Removes whatever rows the table holds, not only the two inserted here.
        TestDatabase::instance().exec(QStringLiteral("delete from zorva_fis.inconsistencia_contabilizacao"), true);
    }
    platform::ui::ScriptedUi ui;
    QString descricao;
};

TEST_F(InconsistencyReport, PrintsHeaderLinesWithWholeDescriptionsAndFooter)
{
    // Guards the fixture: a short text could fit on one line and the wrapping check would then
    // prove nothing.
    ASSERT_GT(descricao.size(), 250);
    auto j_ = platform::ui::make<TF_ProcessarContabilizacaoInconsistencia>();
    auto &j = *j_;
    // doc is only a reference, so the form has to stay alive until the last check.
    const Document &doc = j.Relatorio->generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &p = doc.pages[0];
    const PageItem *titulo = p.findText(QStringLiteral("Relação Inconsistências Contabilização"));
    ASSERT_TRUE(titulo);
    EXPECT_TRUE(titulo->font.bold());
    // at the right, whole
    EXPECT_NEAR(titulo->rect.right(), 210 - 6.35, 0.01);
    EXPECT_TRUE(titulo->alignment & Qt::AlignRight);
    EXPECT_GE(titulo->rect.width(), TextMeasure::width(titulo->font, titulo->text()) - 0.01);
    EXPECT_EQ(p.findName(QStringLiteral("L_Empresa"))->text(), j.sEmpresaContabil);
    EXPECT_EQ(p.findName(QStringLiteral("L_Periodo"))->text(), j.sPeriodoContabil);
    for (const char *h : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
        EXPECT_TRUE(p.findText(QString::fromUtf8(h))) << h;
    // by date: the shorter description first, then the long one printed whole over lines
    const auto descricoes = p.itemsNamed(QStringLiteral("DESCRICAO_ERRO"));
    ASSERT_EQ(descricoes.size(), 2);
    EXPECT_EQ(descricoes[0]->text(), QStringLiteral("curta"));
    EXPECT_GT(descricoes[1]->lines.size(), 1);
    // Joining with one space gives back the 575 characters only if no word was cut or dropped at a
    // line break.
    EXPECT_EQ(descricoes[1]->lines.join(u' '), descricao);
    // The first row printed is the earlier one, 4 March, written day first.
    EXPECT_EQ(p.findName(QStringLiteral("DATA"))->text(), QStringLiteral("04/03/2024"));
    EXPECT_TRUE(p.findName(QStringLiteral("CHAVE"))->alignment & Qt::AlignRight);
    EXPECT_TRUE(p.findText(QStringLiteral("Zorva - Sistemas Corporativos - RB")));
    EXPECT_EQ(p.findName(QStringLiteral("ppSystemVariable2"))->text(), QStringLiteral("1"));
    EXPECT_NEAR(p.findText(QStringLiteral("Pag.:"))->rect.bottom(), 297 - 19.05 - 1, 0.01);
}

TEST_F(InconsistencyReport, PrintButtonPrintsOnThePrinterChosen)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    auto j_ = platform::ui::make<TF_ProcessarContabilizacaoInconsistencia>();
    auto &j = *j_;
    // Must be registered before the click, because the dialog opens and is answered inside
    // performClick().
    ui.onModal([&](QDialog &d) {
        // The cast is unchecked and relies on the print dialog being the modal one that the button
        // opens.
        QPrinter *pr = static_cast<QPrintDialog &>(d).printer();
        pr->setOutputFormat(QPrinter::PdfFormat);
        pr->setOutputFileName(out);
        return platform::ui::mrOk;
    });
    j.B_Imprime->performClick();
    // The file is read as soon as the click returns, so printing has to be finished by then.
    EXPECT_EQ(reports_test::pdfPageCount(out), 1);
    EXPECT_TRUE(reports_test::pdfText(out).contains(QStringLiteral("Relação Inconsistências Contabilização")));
}

} // namespace
