// The print base forms: one preview or print at a time, and the exports of a query to a
// spreadsheet and of a report to a PDF file.
#include "ReportFixtures.h"

#include "C_Print_Form.h"
#include "C_Print_Form5.h"
#include "U_RelatorioExportar.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "report/Report.h"
#include "ui/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using platform::ui::ScriptedUi;
using reports_test::xlsxRows;

namespace {

class PrintForm : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    ScriptedUi ui;
    QTemporaryDir dir;
};

// A report window whose preview clicks preview and print again while it runs.
template <typename Base>
class JanelaRelatorio : public Base {
public:
    int visualizacoes = 0, impressoes = 0;
    bool falha = false;
    void B_VisualizaClick(QObject *Sender) override
    {
        Base::B_VisualizaClick(Sender);
        ++visualizacoes;
        this->B_Visualiza->performClick();
        this->B_Imprime->performClick();
        if (falha)
            throw platform::Exception(QStringLiteral("falhou"));
    }
    void B_ImprimeClick(QObject *) override { ++impressoes; }
};

template <typename T>
class ClickProtection : public PrintForm {};
using PrintBases = testing::Types<TF_Print_Form5, TF_Print_Form>;
TYPED_TEST_SUITE(ClickProtection, PrintBases);

TYPED_TEST(ClickProtection, ASecondClickWhileTheFirstRunsIsIgnored)
{
    auto w_ = platform::ui::make<JanelaRelatorio<TypeParam>>();
    auto &w = *w_;
    w.B_Visualiza->performClick();
    EXPECT_EQ(w.visualizacoes, 1);
    EXPECT_EQ(w.impressoes, 0);
    EXPECT_FALSE(w.botaoClicado());
    w.B_Imprime->performClick();
    EXPECT_EQ(w.impressoes, 1);
    // a failing handler does not leave the buttons blocked
    w.falha = true;
    EXPECT_THROW(w.B_Visualiza->performClick(), platform::Exception);
    EXPECT_FALSE(w.botaoClicado());
    w.B_Imprime->performClick();
    EXPECT_EQ(w.impressoes, 2);
    EXPECT_TRUE(this->ui.messages.isEmpty());
    // both generations' print dialogs offer page numbers
    EXPECT_TRUE(w.PrintDialog1->pageNumbers);
}

// Text, number and date columns, two rows.
std::unique_ptr<platform::db::Query> valores()
{
    auto q = reports_test::openQuery(QStringLiteral(
        "select * from (values ('12,5', 3.25::numeric, 7, date '2024-02-01', 'abc'),"
        "                      ('01/02/2024', -1.5::numeric, 8, null::date, 'um texto comprido')) "
        "v(texto, valor, inteiro, data, nome)"));
    q->fieldByName(QStringLiteral("texto")).setDisplayLabel(QStringLiteral("Texto"));
    return q;
}

TEST_F(PrintForm, ExportarExcelWritesValuesAsTheyRead)
{
    auto q = valores();
    auto w_ = platform::ui::make<TF_Print_Form5>();
    auto &w = *w_;
    const QString arq = dir.filePath(QStringLiteral("consulta.xlsx"));
    w.exportar_excel(*q, arq, 3);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Relatório exportado com sucesso"));
    const QList<QStringList> rows = xlsxRows(arq);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Texto"), QStringLiteral("valor"), QStringLiteral("inteiro")}));
    // "12,5" in a text column is the number 12.5, "01/02/2024" the date (serial 45323)
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("12.5"), QStringLiteral("3.25"), QStringLiteral("7")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("45323"), QStringLiteral("-1.5"), QStringLiteral("8")}));
    // the first column widened for the longest text
    EXPECT_TRUE(reports_test::zipPart(arq, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<col ")));

    // an existing file is replaced only when the user says so
    ui.clear();
    ui.answer(platform::ui::mrNo);
    w.exportar_excel(*q, arq, 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(xlsxRows(arq)[0].size(), 3);
    ui.answer(platform::ui::mrYes);
    w.exportar_excel(*q, arq, 0);
    EXPECT_EQ(xlsxRows(arq)[0].size(), 5);
    EXPECT_EQ(xlsxRows(arq)[1][4], QStringLiteral("abc"));
}

TEST_F(PrintForm, ExportarExcel2WritesTheReportSheetByFieldType)
{
    auto q = valores();
    auto w_ = platform::ui::make<TF_Print_Form5>();
    auto &w = *w_;
    const QString arq = dir.filePath(QStringLiteral("relatorio.xlsx"));
    ui.answer(platform::ui::mrNo);
    w.exportar_excel2(*q, arq);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(reports_test::xlsxSheetNames(arq).value(0), QStringLiteral("Relatório"));
    const QList<QStringList> rows = xlsxRows(arq);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Texto"), QStringLiteral("valor"), QStringLiteral("inteiro"),
                                    QStringLiteral("data"), QStringLiteral("nome")}));
    // a text stays a text here
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("12,5"), QStringLiteral("3.25"), QStringLiteral("7"),
                                    QStringLiteral("45323"), QStringLiteral("abc")}));
    EXPECT_EQ(rows[2].value(3), QString());

    // Yes opens the spreadsheet on the desktop
    reports_test::UrlCatcher desktop(QStringLiteral("file"));
    ui.answer(platform::ui::mrYes);
    w.exportar_excel2(*q, arq);
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0].toLocalFile(), arq);

    ui.clear();
    w.exportar_excel2(*q, dir.filePath(QStringLiteral("nao/existe/x.xlsx")));
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                               "Office ou OpenOffice."));
}

// Three pages of rows.
struct RelatorioSimples {
    std::unique_ptr<platform::db::Query> q =
        reports_test::openQuery(QStringLiteral("select 'Linha ' || n as texto from generate_series(1, 70) n order by n"));
    Report report;
    RelatorioSimples()
    {
        report.dataset = q.get();
        report.addBand(BandType::Detail, QStringLiteral("Det"), 10)->add<DBText>(QStringLiteral("Texto"), QStringLiteral("texto"));
    }
};

TEST_F(PrintForm, ExportarPdfWritesEveryPage)
{
    RelatorioSimples r;
    auto w_ = platform::ui::make<TF_Print_Form5>();
    auto &w = *w_;
    const QString arq = dir.filePath(QStringLiteral("relatorio.pdf"));
    w.exportar_pdf(r.report, arq);
    EXPECT_EQ(reports_test::pdfPageCount(arq), 3);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Relatório exportado com sucesso"));
    ui.answer(platform::ui::mrNo);
    const QDateTime antes = QFileInfo(arq).lastModified();
    w.exportar_pdf(r.report, arq);
    EXPECT_EQ(QFileInfo(arq).lastModified(), antes);
}

TEST_F(PrintForm, ExportWindowSavesPdfWithItsExtensionAndExcelAsTyped)
{
    RelatorioSimples r;
    auto q = valores();
    auto w_ = platform::ui::make<TF_Print_Form5>();
    auto &w = *w_;
    const struct {
        const char *formato;
        const char *digitado;
        const char *gravado;
    } cases[] = {{"PDF", "x", "x.pdf"}, {"Excel", "planilha.xlsx", "planilha.xlsx"}};
    for (const auto &c : cases) {
        ui.onModal([&](QDialog &d) {
            auto &e = static_cast<TF_RelatorioExportar &>(d);
            EXPECT_EQ(e.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
            EXPECT_FALSE(e.b_detalhe->isVisibleTo(&e));
            e.cxComboFormaExportar->setCurrentText(QString::fromLatin1(c.formato));
            e.caminho->setText(dir.filePath(QString::fromLatin1(c.digitado)));
            e.B_Localiza->performClick();
            return platform::ui::mrOk;
        });
        ui.answer(platform::ui::mrNo); // do not open the spreadsheet
        w.exportar_relatorio(q.get(), &r.report, 0);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.gravado)))) << c.formato;
    }
    EXPECT_EQ(reports_test::pdfPageCount(dir.filePath(QStringLiteral("x.pdf"))), 3);
    EXPECT_EQ(xlsxRows(dir.filePath(QStringLiteral("planilha.xlsx"))).size(), 3);
    EXPECT_EQ(F_RelatorioExportar, nullptr);
}

TEST_F(PrintForm, ExportWindowAsksForAPath)
{
    ui.answerFile(dir.filePath(QStringLiteral("escolhido")));
    auto e_ = platform::ui::make<TF_RelatorioExportar>();
    auto &e = *e_;
    e.B_Localiza->performClick();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
    e.b_arquivo->performClick();
    EXPECT_EQ(e.caminho->text(), dir.filePath(QStringLiteral("escolhido.xlsx")));
}

} // namespace
