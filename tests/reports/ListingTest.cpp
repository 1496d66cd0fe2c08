// The grid listing: one column per grid column on the default layout, the landscape switch,
// the columns left out, the logo and the empty listing.
#include "ReportFixtures.h"

#include "U_DataModule_Library.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_Preview.h"
#include "controls/DBGrid.h"
#include "ui/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace platform::report;
using platform::controls::DBGrid;

namespace {

// Lists generated records through a grid and checks the pages that come out. The fixture's grade()
// has to run first, as it fills the query, source and grid. CriaRelatorio then builds the report
// from the grid, titles are set on it, and generate() or Preview() lays out the pages. Grid widths
// are pixels at 96 to the inch while pages are measured in millimetres, so px converts between
// them: 96 becomes 25.4. The current company is shared through DataModule_Library, so the test
// that changes it sets it back.
constexpr double px(double p) { return p * 25.4 / 96.0; }

class Listing : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    // A grid over `rows` records with columns of the given widths (pixels): "c1".."cn", the
    // first a number and the others texts.
    void grade(const QList<int> &larguras, int rows = 3)
    {
        // Column 1 is the bare number; the others put their own number in front, so "t5-3" is
        // column 5 of record 3 and any value can be traced to its cell.
        QStringList cols{QStringLiteral("n as c1")};
        for (int i = 2; i <= larguras.size(); ++i)
            cols << QStringLiteral("'t%1-' || n as c%1").arg(i);
        // With rows at 0 the series from 1 to 0 is empty, which gives a dataset with columns but
        // no records.
        query = reports_test::openQuery(QStringLiteral("select %1 from generate_series(1, %2) n order by n")
                                            .arg(cols.join(QStringLiteral(", ")))
                                            .arg(rows));
        source.setDataSet(query.get());
        grid = std::make_unique<DBGrid>(nullptr, QStringLiteral("Grid"));
        for (int i = 0; i < larguras.size(); ++i)
            grid->addColumn(QStringLiteral("c%1").arg(i + 1), QStringLiteral("Coluna %1").arg(i + 1), larguras[i]);
        grid->setDataSource(&source);
    }

    // Header labels of the first page, left to right.
    static QStringList titulos(const Page &p)
    {
        // Nothing is sorted here: the order returned is that of the page's items, so the
        // comparisons also depend on the columns being laid out in sequence.
        QStringList out;
        for (const PageItem &it : p.items)
            if (it.kind == PageItem::Text && it.text().startsWith(QStringLiteral("Coluna")))
                out << it.text();
        return out;
    }

    platform::ui::ScriptedUi ui;
    std::unique_ptr<platform::db::Query> query;
    platform::db::DataSource source;
    std::unique_ptr<DBGrid> grid;
};

TEST_F(Listing, AWideGridTurnsLandscapeOnceAndLeavesOutWhatStillDoesNotFit)
{
    // portrait band: 190 mm = 718 px; landscape: 277 mm = 1047 px. The third column (621..821)
    // turns the page; the fourth (831..1231) does not fit, the fifth (831..931) does.
    grade({300, 300, 200, 400, 100});
    TF_Listagem5 l;
    // Read before CriaRelatorio, which moves the label when it turns the page.
    const double footer5 = l.QRLabel5->left;
    l.CriaRelatorio(grid.get());
    l.QRLabel1->text = QStringLiteral("Listagem Teste");
    EXPECT_EQ(l.page.orientation, Orientation::Landscape);
    // The band grows from 190 to 277 mm. Those 87 mm are about 328.8 px, of which the footer label
    // moves 328.
    EXPECT_NEAR(l.QRLabel5->left, footer5 + px(328), 1e-9);

    const Document &doc = l.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &p = doc.pages[0];
    EXPECT_EQ(p.size, QSizeF(297, 210));
    EXPECT_EQ(titulos(p), (QStringList{QStringLiteral("Coluna 1"), QStringLiteral("Coluna 2"), QStringLiteral("Coluna 3"),
                                       QStringLiteral("Coluna 5")}));
    const PageItem *c1 = p.findText(QStringLiteral("Coluna 1"));
    const PageItem *c5 = p.findText(QStringLiteral("Coluna 5"));
    // The band starts at the 10 mm margin and the first column one pixel inside it.
    EXPECT_NEAR(c1->rect.left(), 10 + px(1), 0.001);
    // The sum is 831 px: column 5 stands where column 4 would have started, so a column left out
    // takes up no room. With the margin that is about 229.87 mm.
    EXPECT_NEAR(c5->rect.left(), 10 + px(1 + 300 + 10 + 300 + 10 + 200 + 10), 0.001);
    EXPECT_NEAR(c5->rect.width(), px(100), 0.001);
    EXPECT_TRUE(c1->font.bold());
    // the values sit under their titles, one line a record
    const PageItem *v5 = p.findText(QStringLiteral("t5-3"));
    ASSERT_TRUE(v5);
    EXPECT_NEAR(v5->rect.left(), c5->rect.left(), 0.001);
    // A column that does not fit loses its values along with its title.
    EXPECT_FALSE(p.findText(QStringLiteral("t4-1")));
    // numbers to the right, texts to the left
    EXPECT_TRUE(p.findText(QStringLiteral("2"))->alignment & Qt::AlignRight);
    EXPECT_TRUE(v5->alignment & Qt::AlignLeft);
    EXPECT_TRUE(c1->alignment & Qt::AlignRight);
    // the title stays at the right of the wider band
    const PageItem *title = p.findText(QStringLiteral("Listagem Teste"));
    // The right edge moves with the page, to 287 mm.
    EXPECT_NEAR(title->rect.right(), 297 - 10, 0.001);
    EXPECT_TRUE(title->alignment & Qt::AlignRight);
    EXPECT_EQ(title->font.pointSizeF(), 14);
}

TEST_F(Listing, ANarrowGridStaysPortraitOverSeveralPages)
{
    grade({100, 200}, 80);
    // Puts the cursor away from the start, so that the check after generate() can tell whether it
    // was brought back.
    query->setRecNo(5);
    // A window's scroll handler with a lookup: the listing reads the records without it.
    int scrolls = 0;
    // Sends a statement each time it runs. If reading the records triggered it, both the scroll
    // count and the statement count below would rise with the rows.
    query->afterScroll = [&](platform::db::Dataset &) {
        ++scrolls;
        reports_test::openQuery(QStringLiteral("select 1"));
    };
    TF_Listagem5 l;
    const double footer6 = l.QRLabel6->left;
    l.CriaRelatorio(grid.get());
    EXPECT_EQ(l.page.orientation, Orientation::Portrait);
    EXPECT_EQ(l.QRLabel6->left, footer6);
    platform::db::Database &db = *DataModule_Library->Database1;
    // Taken after CriaRelatorio, so only statements sent by generate() are counted.
    const quint64 sent = db.statementCount();
    const Document &doc = l.generate();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(query->recNo(), 5);
    // the logo's company lookup, whatever the number of records
    EXPECT_EQ(db.statementCount() - sent, 1u);
    ASSERT_GT(doc.pageCount(), 1);
    for (const Page &p : doc.pages) {
        EXPECT_EQ(titulos(p).size(), 2) << "column headers on every page";
        EXPECT_EQ(p.findName(QStringLiteral("QRSysData2"))->text(), QString::number(p.number));
        EXPECT_TRUE(p.findText(QStringLiteral(" ZORVA - Sistemas Corporativos")));
        EXPECT_TRUE(p.findText(QStringLiteral("Emissão:")));
    }
    // Each record has one cell beginning with "t2-", and a true comparison adds 1. A total of 80
    // therefore shows that the page breaks dropped no record.
    int linhas = 0;
    for (const Page &p : doc.pages)
        for (const PageItem &it : p.items)
            linhas += it.kind == PageItem::Text && it.text().startsWith(QStringLiteral("t2-"));
    EXPECT_EQ(linhas, 80);
}

TEST_F(Listing, AnEmptyDatasetStillPrintsOnePageWithTitleAndHeaders)
{
    grade({100, 100}, 0);
    TF_Listagem5 l;
    l.CriaRelatorio(grid.get());
    l.QRLabel1->text = QStringLiteral("Listagem Vazia");
    const Document &doc = l.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages[0].findText(QStringLiteral("Listagem Vazia")));
    EXPECT_EQ(titulos(doc.pages[0]).size(), 2);
    // The page number is printed even when there are no records to bring the page about.
    EXPECT_TRUE(doc.pages[0].findName(QStringLiteral("QRSysData2")));
}

TEST_F(Listing, LogoOfTheCompanyOnceAndNoneForACompanyWithout)
{
    grade({100});
    {
        TF_Listagem5 l;
        l.CriaRelatorio(grid.get());
        const Document &doc = l.generate();
        const PageItem *logo = doc.pages[0].findName(QStringLiteral("QRImage1"));
        ASSERT_TRUE(logo);
        EXPECT_FALSE(logo->image.isNull());
        EXPECT_EQ(l.QRImage1->tag, 1);
    }
    // Has to be in force while generate() runs, because the company lookup for the logo happens
    // there and not in CriaRelatorio.
    DataModule_Library->SetEmpresa(2); // a company without a logo
    TF_Listagem5 l;
    l.CriaRelatorio(grid.get());
    const Document &doc = l.generate();
    // Set back before the checks, since the tests that follow use the same module and expect
    // company 1.
    DataModule_Library->SetEmpresa(1);
    EXPECT_FALSE(doc.pages[0].findName(QStringLiteral("QRImage1")));
    EXPECT_TRUE(doc.pages[0].findText(QStringLiteral("Coluna 1")));
}

TEST_F(Listing, PreviewOpensMaximisedOnTheWholePage)
{
    grade({100}, 80);
    TF_Listagem5 l;
    l.CriaRelatorio(grid.get());
    // Set only inside the handler, so it also stays false when no preview window opens at all.
    bool visto = false;
    ui.onModal([&](QDialog &d) {
        // The cast is unchecked: the preview must be the modal window that Preview() opens.
        auto &v = static_cast<TF_Preview &>(d);
        visto = v.ppViewer1->zoomSetting() == ReportViewer::WholePage && v.ppViewer1->pageCount() == 2 &&
                (v.windowState() & Qt::WindowMaximized);
        return platform::ui::mrCancel;
    });
    // The test does not call generate() itself, yet the viewer already has its two pages for the
    // 80 records.
    l.Preview();
    EXPECT_TRUE(visto);
    // The global pointer must not outlive the window it points to.
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(Listing, EachKindOfGridTakesItsColumnsAndAlignsItsWay)
{
    // Runs three builders over the same grid. Two of them count the hidden column and give three
    // titles, the band variant gives two; the first one alone keeps texts at the left.
    const struct {
        void (TF_Listagem5::*cria)(DBGrid *);
        int colunas;          // the hidden second column counts or not
        bool textoDireita;    // texts to the right
    } cases[] = {{&TF_Listagem5::CriaRelatorio, 3, false},
                 {&TF_Listagem5::CriaRelatorioTV, 3, true},
                 {&TF_Listagem5::CriaRelatorioBandTV, 2, true}};
    for (const auto &c : cases) {
        grade({100, 100, 100});
        grid->columns()[1]->visible = false;
        // The flag was set directly on the column, so the grid is told about the change before a
        // report reads it.
        grid->columnsChanged();
        TF_Listagem5 l;
        (l.*c.cria)(grid.get());
        // p refers into the report's document, so l has to live until the end of the round.
        const Page &p = l.generate().pages[0];
        EXPECT_EQ(titulos(p).size(), c.colunas);
        EXPECT_EQ(bool(p.findText(QStringLiteral("t3-1"))->alignment & Qt::AlignRight), c.textoDireita);
        // Numbers stand at the right with every builder, however it places texts.
        EXPECT_TRUE(p.findText(QStringLiteral("1"))->alignment & Qt::AlignRight);
    }
}

TEST_F(Listing, OlderListingTakesVisibleColumnsWithTheirAlignmentInFramedBands)
{
    grade({100, 100, 100});
    grid->columns()[1]->visible = false;
    // The title is centred and the cells are set to the right, so taking one alignment for both
    // would show. Column 3 holds text, so its right alignment can only come from the grid's
    // setting.
    grid->columns()[2]->titleAlignment = Qt::AlignHCenter;
    grid->columns()[2]->alignment = Qt::AlignRight;
    grid->columnsChanged();
    TF_Listagem l;
    l.CriaRelatorio(grid.get());
    const Document &doc = l.generate();
    const Page &p = doc.pages[0];
    EXPECT_EQ(titulos(p), (QStringList{QStringLiteral("Coluna 1"), QStringLiteral("Coluna 3")}));
    EXPECT_TRUE(p.findText(QStringLiteral("Coluna 3"))->alignment & Qt::AlignHCenter);
    EXPECT_TRUE(p.findText(QStringLiteral("t3-1"))->alignment & Qt::AlignRight);
    EXPECT_TRUE(p.findName(QStringLiteral("QRShape1")));
    const PageItem *frame = p.findName(QStringLiteral("DetailBand1"));
    ASSERT_TRUE(frame);
    // The detail band must be framed on its four sides.
    EXPECT_TRUE(frame->frame.left && frame->frame.right && frame->frame.top && frame->frame.bottom);
}

} // namespace
