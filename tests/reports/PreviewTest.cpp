// The report viewer: navigation, the page box and its keys, zoom and print.
#include "ReportFixtures.h"

#include "U_Preview.h"
#include "controls/ToolBar.h"
#include "report/Report.h"
#include "ui/ScriptedUi.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::report;
using platform::ui::ScriptedUi;

namespace {

class Preview : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    // Six pages of 25 rows (10 mm each).
    Preview()
    {
        query = reports_test::openQuery(QStringLiteral("select 'Linha ' || n as texto from generate_series(1, 150) n order by n"));
        report.dataset = query.get();
        report.title = QStringLiteral("Teste");
        report.addBand(BandType::PageHeader, QStringLiteral("Cab"), 10);
        report.addBand(BandType::Detail, QStringLiteral("Det"), 10)->add<DBText>(QStringLiteral("Texto"), QStringLiteral("texto"));
        report.addBand(BandType::PageFooter, QStringLiteral("Rod"), 10);
    }

    // Runs the viewer on the report; `step` works the window while it is shown.
    void execute(const std::function<void(TF_Preview &)> &step)
    {
        ui.onModal([&](QDialog &d) {
            step(static_cast<TF_Preview &>(d));
            return platform::ui::mrCancel;
        });
        auto viewer_ = platform::ui::make<TF_Preview>();
        auto &viewer = *viewer_;
        viewer.Execute(report);
    }

    static void key(TF_Preview &v, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(v.NumEdit1, Qt::Key(k), mods);
    }

    ScriptedUi ui;
    std::unique_ptr<platform::db::Query> query;
    Report report;
};

TEST_F(Preview, ShowsTheFirstPageAtPageWidthAndNavigates)
{
    execute([](TF_Preview &v) {
        EXPECT_TRUE(v.executed());
        EXPECT_EQ(v.caption(), QStringLiteral("Visualização"));
        EXPECT_EQ(v.ppViewer1->pageCount(), 6);
        EXPECT_EQ(v.ppViewer1->currentPage(), 1);
        EXPECT_EQ(v.RevizuComboBox1->currentText(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(v.ppViewer1->zoomSetting(), ReportViewer::PageWidth);
        EXPECT_EQ(v.L_Status->text(), QStringLiteral("Página 1 de 6"));
        v.SpeedButton6->performClick();
        EXPECT_EQ(v.ppViewer1->currentPage(), 6);
        EXPECT_EQ(v.NumEdit1->text(), QStringLiteral("6"));
        v.SpeedButton4->performClick();
        EXPECT_EQ(v.ppViewer1->currentPage(), 5);
        v.SpeedButton3->performClick();
        v.SpeedButton5->performClick();
        EXPECT_EQ(v.ppViewer1->currentPage(), 2);
        EXPECT_EQ(v.ppViewer1->page()->findText(QStringLiteral("Linha 26"))->rect.top(), 20);
    });
}

TEST_F(Preview, PageBoxGoesToTheTypedPage)
{
    execute([](TF_Preview &v) {
        v.NumEdit1->setFocus();
        v.NumEdit1->selectAll();
        QTest::keyClicks(v.NumEdit1, QStringLiteral("5"));
        key(v, Qt::Key_Return);
        EXPECT_EQ(v.ppViewer1->currentPage(), 5);
        // a number past the end shows the last page
        v.NumEdit1->setText(QStringLiteral("99"));
        v.NumEdit1Exit(&v);
        EXPECT_EQ(v.ppViewer1->currentPage(), 6);
        EXPECT_EQ(v.NumEdit1->text(), QStringLiteral("6"));
    });
}

TEST_F(Preview, PageKeysScrollAndTurnPagesAtTheEnds)
{
    execute([](TF_Preview &v) {
        ReportViewer *pv = v.ppViewer1;
        ASSERT_GT(pv->verticalScrollBar()->maximum(), 0) << "the page must be higher than the view";
        pv->gotoPage(3);
        key(v, Qt::Key_PageDown);
        EXPECT_EQ(pv->currentPage(), 3);
        EXPECT_GT(pv->verticalScrollBar()->value(), 0);
        pv->scrollToBottom();
        key(v, Qt::Key_PageDown);
        EXPECT_EQ(pv->currentPage(), 4);
        EXPECT_TRUE(pv->atTop());
        key(v, Qt::Key_PageUp);
        EXPECT_EQ(pv->currentPage(), 3);
        EXPECT_TRUE(pv->atBottom());
        key(v, Qt::Key_Home);
        EXPECT_TRUE(pv->atTop());
        key(v, Qt::Key_Down);
        EXPECT_EQ(pv->verticalScrollBar()->value(), pv->verticalScrollBar()->singleStep());
        key(v, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(pv->currentPage(), 6);
        key(v, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(pv->currentPage(), 1);
    });
}

TEST_F(Preview, ZoomChoices)
{
    execute([](TF_Preview &v) {
        const struct {
            const char *item;
            ReportViewer::ZoomSetting setting;
            int percent;
        } cases[] = {{"Página Inteira", ReportViewer::WholePage, 0},
                     {"Tamanho Normal", ReportViewer::Percentage, 100},
                     {"10%", ReportViewer::Percentage, 10},
                     {"150%", ReportViewer::Percentage, 150}};
        for (const auto &c : cases) {
            v.RevizuComboBox1->setCurrentText(QString::fromUtf8(c.item));
            EXPECT_EQ(v.ppViewer1->zoomSetting(), c.setting) << c.item;
            if (c.percent) {
                EXPECT_EQ(v.ppViewer1->zoomPercentage(), c.percent) << c.item;
            }
        }
        // the whole page fits in the view
        v.RevizuComboBox1->setCurrentIndex(1);
        EXPECT_EQ(v.ppViewer1->verticalScrollBar()->maximum(), 0);
    });
}

TEST_F(Preview, PrintGoesThroughThePrintDialog)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("visualizacao.pdf"));
    execute([&](TF_Preview &v) {
        ui.onModal([&](QDialog &d) {
            QPrinter *pr = static_cast<QPrintDialog &>(d).printer();
            pr->setOutputFormat(QPrinter::PdfFormat);
            pr->setOutputFileName(out);
            return platform::ui::mrOk;
        });
        v.B_Imprime->performClick();
    });
    EXPECT_EQ(ui.modalWindows, (QStringList{QStringLiteral("F_Preview"), QStringLiteral("PrintDialog")}));
    EXPECT_EQ(reports_test::pdfPageCount(out), 6);
}

TEST_F(Preview, ScreenDeviceOpensTheViewer)
{
    report.device = DeviceType::Screen;
    int pages = 0;
    ui.onModal([&](QDialog &d) {
        pages = static_cast<TF_Preview &>(d).ppViewer1->pageCount();
        return platform::ui::mrCancel;
    });
    report.print();
    EXPECT_EQ(pages, 6);
}

} // namespace
