// The band report engine: what prints on which page and where.
#include "ReportFixtures.h"

#include "core/Errors.h"
#include "report/Output.h"
#include "report/Report.h"
#include "report/TextMeasure.h"
#include "ui/ScriptedUi.h"

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using reports_test::openQuery;
using reports_test::pdfPageCount;
using reports_test::pdfText;

namespace {

class ReportEngine : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

// Rows n = 1..count with a group key every `perGroup` rows and a text.
std::unique_ptr<platform::db::Query> numbers(int count, int perGroup = 1000)
{
    return openQuery(QStringLiteral("select n, (n - 1) / %1 + 1 as grupo, 'Linha ' || n as texto, n * 1.5 as valor "
                                    "from generate_series(1, %2) n order by n")
                         .arg(perGroup)
                         .arg(count));
}

// A report with header, detail and footer bands, 10 mm each, on A4 with 10 mm margins.
struct SimpleReport {
    Report report;
    Band *header, *detail, *footer;
    explicit SimpleReport(platform::db::Dataset *ds)
    {
        report.dataset = ds;
        header = report.addBand(BandType::PageHeader, QStringLiteral("Cabecalho"), 10);
        header->add<Label>(QStringLiteral("Titulo"), QStringLiteral("Listagem de teste"));
        detail = report.addBand(BandType::Detail, QStringLiteral("Detalhe"), 10);
        detail->add<DBText>(QStringLiteral("Texto"), QStringLiteral("texto"))->setGeometry(0, 0, 60, 5);
        footer = report.addBand(BandType::PageFooter, QStringLiteral("Rodape"), 10);
        auto *pg = footer->add<SystemData>(QStringLiteral("Pagina"), SystemData::PageNofM);
        pg->text = QStringLiteral("Página ");
        pg->setGeometry(100, 0, 90, 5);
        pg->alignment = Qt::AlignRight;
    }
};

TEST_F(ReportEngine, DetailRowsFlowOverPagesWithHeaderAndFooterOnEach)
{
    auto q = numbers(60);
    SimpleReport r(q.get());
    const Document &doc = r.report.generate();
    // 297 - 20 margins - 10 header - 10 footer = 257 mm: 25 rows of 10 mm per page
    ASSERT_EQ(doc.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Page &p = doc.pages[i];
        EXPECT_TRUE(p.findText(QStringLiteral("Listagem de teste")));
        EXPECT_EQ(p.itemsNamed(QStringLiteral("Texto")).size(), i < 2 ? 25 : 10);
        const PageItem *pg = p.findName(QStringLiteral("Pagina"));
        ASSERT_TRUE(pg);
        EXPECT_EQ(pg->text(), QStringLiteral("Página %1 de 3").arg(i + 1));
        // the footer sits at the bottom margin
        EXPECT_NEAR(pg->rect.top(), 297 - 10 - 10, 0.01);
    }
    const PageItem *first = doc.pages[1].findText(QStringLiteral("Linha 26"));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->rect.top(), 20, 0.01); // just below the header on the second page
    EXPECT_NEAR(first->rect.left(), 10, 0.01);
    // the dataset is where it was
    EXPECT_EQ(q->recNo(), 1);
}

TEST_F(ReportEngine, FirstPageHeaderAndLastPageFooterCanBeLeftOut)
{
    auto q = numbers(30);
    SimpleReport r(q.get());
    r.header->printOnFirstPage = false;
    r.footer->printOnLastPage = false;
    const Document &doc = r.report.generate();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pages[0].findText(QStringLiteral("Listagem de teste")));
    EXPECT_TRUE(doc.pages[1].findText(QStringLiteral("Listagem de teste")));
    EXPECT_TRUE(doc.pages[0].findName(QStringLiteral("Pagina")));
    EXPECT_FALSE(doc.pages[1].findName(QStringLiteral("Pagina")));
}

TEST_F(ReportEngine, EmptyDatasetPrintsOnePageOnlyWhenAsked)
{
    auto q = numbers(0);
    SimpleReport r(q.get());
    r.report.addBand(BandType::Summary, QStringLiteral("Resumo"), 5)->add<Label>(QStringLiteral("Fim"), QStringLiteral("Fim"));
    const Document &doc = r.report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages[0].findText(QStringLiteral("Listagem de teste")));
    EXPECT_TRUE(doc.pages[0].findText(QStringLiteral("Fim")));
    EXPECT_TRUE(doc.pages[0].itemsNamed(QStringLiteral("Texto")).isEmpty());
    r.report.printIfEmpty = false;
    EXPECT_EQ(r.report.generate().pageCount(), 0);
}

TEST_F(ReportEngine, GroupsBreakOnTheFieldWithFootersOfTheLastRowAndTotals)
{
    auto q = numbers(7, 3); // groups 1,1,1 | 2,2,2 | 3
    SimpleReport r(q.get());
    Group *g = r.report.addGroup(QStringLiteral("Grupo"), QStringLiteral("grupo"));
    g->newPage = true;
    g->header()->height = 8;
    g->header()->add<DBText>(QStringLiteral("GrupoCab"), QStringLiteral("grupo"));
    g->footer()->height = 8;
    auto *last = g->footer()->add<DBText>(QStringLiteral("Ultima"), QStringLiteral("texto"));
    auto *sum = g->footer()->add<DBCalc>(QStringLiteral("Soma"), QStringLiteral("valor"), DBCalc::Sum);
    sum->resetGroup = g;
    sum->left = 100;
    auto *count = r.report.addBand(BandType::Summary, QStringLiteral("Resumo"), 8)
                      ->add<DBCalc>(QStringLiteral("Total"), QString(), DBCalc::Count);
    count->left = 50;
    (void)last;

    const Document &doc = r.report.generate();
    ASSERT_EQ(doc.pageCount(), 3); // each group on a page of its own
    const QStringList expectLast{QStringLiteral("Linha 3"), QStringLiteral("Linha 6"), QStringLiteral("Linha 7")};
    const QStringList expectSum{QStringLiteral("9"), QStringLiteral("22,5"), QStringLiteral("10,5")};
    for (int i = 0; i < 3; ++i) {
        const Page &p = doc.pages[i];
        EXPECT_EQ(p.findName(QStringLiteral("GrupoCab"))->text(), QString::number(i + 1));
        EXPECT_EQ(p.findName(QStringLiteral("Ultima"))->text(), expectLast[i]);
        EXPECT_EQ(p.findName(QStringLiteral("Soma"))->text(), expectSum[i]);
        // the group header opens each page right below the page header
        EXPECT_NEAR(p.findName(QStringLiteral("GrupoCab"))->rect.top(), 20, 0.01);
    }
    EXPECT_EQ(doc.pages[2].findName(QStringLiteral("Total"))->text(), QStringLiteral("7"));
}

TEST_F(ReportEngine, KeepTogetherMovesAGroupThatWouldBeSplitToTheNextPage)
{
    // groups of 10 rows: 10 mm each, 2 x 8 mm for header and footer: 116 mm a group; the third
    // starts at 252 mm of the 257 available and would be split
    auto q = numbers(30, 10);
    SimpleReport r(q.get());
    Group *g = r.report.addGroup(QStringLiteral("Grupo"), QStringLiteral("grupo"));
    g->header()->height = 8;
    g->header()->add<DBText>(QStringLiteral("GrupoCab"), QStringLiteral("grupo"));
    g->footer()->height = 8;
    const Document &split = r.report.generate();
    ASSERT_EQ(split.pageCount(), 2);
    EXPECT_TRUE(split.pages[0].findText(QStringLiteral("Linha 21")));

    g->keepTogether = true;
    const Document &kept = r.report.generate();
    ASSERT_EQ(kept.pageCount(), 2);
    EXPECT_FALSE(kept.pages[0].findText(QStringLiteral("Linha 21")));
    EXPECT_EQ(kept.pages[1].itemsNamed(QStringLiteral("Texto")).size(), 10);
    EXPECT_EQ(kept.pages[1].findName(QStringLiteral("GrupoCab"))->text(), QStringLiteral("3"));
}

TEST_F(ReportEngine, BeforePrintHandlersChangeTextsAndVisibility)
{
    auto q = numbers(4);
    SimpleReport r(q.get());
    auto *mark = r.detail->add<Label>(QStringLiteral("Marca"), QStringLiteral("par"));
    mark->left = 80;
    r.detail->beforePrint = [&](Band &) {
        const int n = q->fieldByName(QStringLiteral("n")).asInteger();
        mark->visible = n % 2 == 0;
        mark->text = QStringLiteral("par %1").arg(n);
    };
    // two copies of each record, told apart by the handler
    auto *via = r.detail->add<Label>(QStringLiteral("Via"));
    via->left = 120;
    r.detail->copies = 2;
    r.detail->beforePrint = [&, previous = r.detail->beforePrint](Band &b) {
        previous(b);
        via->text = QStringLiteral("%1a. Via").arg(b.copyNo());
    };
    auto *hidden = r.report.addBand(BandType::Summary, QStringLiteral("Resumo"), 5);
    hidden->add<Label>(QStringLiteral("Oculto"), QStringLiteral("nunca"));
    hidden->beforePrint = [](Band &b) { b.visible = false; };
    const Document &doc = r.report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const auto marks = doc.pages[0].itemsNamed(QStringLiteral("Marca"));
    ASSERT_EQ(marks.size(), 4); // records 2 and 4, two copies each
    const auto vias = doc.pages[0].itemsNamed(QStringLiteral("Via"));
    ASSERT_EQ(vias.size(), 8);
    EXPECT_EQ(vias[0]->text(), QStringLiteral("1a. Via"));
    EXPECT_EQ(vias[1]->text(), QStringLiteral("2a. Via"));
    EXPECT_EQ(marks[0]->text(), QStringLiteral("par 2"));
    EXPECT_EQ(marks[3]->text(), QStringLiteral("par 4"));
    EXPECT_FALSE(doc.pages[0].findText(QStringLiteral("nunca")));
}

TEST_F(ReportEngine, StretchingTextGrowsTheBandAndSplitsOverPagesWhenTaller)
{
    Report report;
    auto *d = report.addBand(BandType::Detail, QStringLiteral("Detalhe"), 10);
    auto *memo = d->add<Memo>(QStringLiteral("Descricao"));
    memo->setGeometry(0, 2, 40, 5);
    auto *below = d->add<Label>(QStringLiteral("Abaixo"), QStringLiteral("abaixo"));
    below->setGeometry(0, 8, 40, 2);
    below->shiftRelativeTo = memo;
    auto *after = report.addBand(BandType::Summary, QStringLiteral("Resumo"), 5);
    after->add<Label>(QStringLiteral("Depois"), QStringLiteral("depois"));

    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    memo->text = words.join(u' ');
    const Document &doc = report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const PageItem *m = doc.pages[0].findName(QStringLiteral("Descricao"));
    const int lines = int(m->lines.size());
    EXPECT_GT(lines, 3);
    EXPECT_EQ(m->lines.join(u' '), memo->text); // nothing lost in the wrapping
    const double lh = TextMeasure::lineHeight(memo->font);
    EXPECT_NEAR(m->rect.height(), lines * lh, 0.01);
    // the label below moved down by the growth; the next band follows the grown band, which
    // kept its 3 mm below the memo
    EXPECT_NEAR(doc.pages[0].findName(QStringLiteral("Abaixo"))->rect.top(), 10 + 8 + lines * lh - 5, 0.01);
    EXPECT_NEAR(doc.pages[0].findName(QStringLiteral("Depois"))->rect.top(), 10 + 2 + lines * lh + 3, 0.01);

    // a text higher than a page goes on over the next pages, every line printed once
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("linha %1").arg(i);
    memo->text = many.join(u'\n');
    const Document &big = report.generate();
    ASSERT_GE(big.pageCount(), 2);
    QStringList printed;
    for (const Page &p : big.pages)
        for (const PageItem *it : p.itemsNamed(QStringLiteral("Descricao"))) {
            printed << it->lines;
            EXPECT_LE(it->rect.bottom(), 297 - 10 + 0.01);
        }
    EXPECT_EQ(printed, many);
}

TEST_F(ReportEngine, SubReportPrintsItsRowsInsideTheBandAndTheBandGoesOnBelow)
{
    auto master = openQuery(QStringLiteral("select * from (values (1, 'A'), (2, 'B')) m(id, nome) order by id"));
    auto itens = openQuery(QStringLiteral("select * from (values (1, 'a1'), (1, 'a2'), (2, 'b1')) i(id, item) where id = :id"));
    Report report;
    report.dataset = master.get();
    auto *d = report.addBand(BandType::Detail, QStringLiteral("Detalhe"), 20);
    d->add<DBText>(QStringLiteral("Nome"), QStringLiteral("nome"));
    auto *sub = d->add<SubReport>(QStringLiteral("Itens"));
    sub->setGeometry(20, 6, 100, 4);
    auto *below = d->add<Label>(QStringLiteral("Fim"), QStringLiteral("fim do mestre"));
    below->setGeometry(0, 12, 40, 5);
    Report &child = sub->childReport();
    child.dataset = itens.get();
    child.beforePrint = [&](Report &) {
        itens->close();
        itens->paramByName(QStringLiteral("id")).setAsInteger(master->fieldByName(QStringLiteral("id")).asInteger());
        itens->open();
    };
    child.addBand(BandType::Detail, QStringLiteral("ItemDetalhe"), 5)->add<DBText>(QStringLiteral("Item"), QStringLiteral("item"));

    const Document &doc = report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &p = doc.pages[0];
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("a2"),
                                      QStringLiteral("fim do mestre"), QStringLiteral("B"), QStringLiteral("b1"),
                                      QStringLiteral("fim do mestre")}));
    // the items sit at the sub-report's place, one under the other
    EXPECT_NEAR(p.findText(QStringLiteral("a1"))->rect.left(), 10 + 20, 0.01);
    EXPECT_NEAR(p.findText(QStringLiteral("a1"))->rect.top(), 10 + 6, 0.01);
    EXPECT_NEAR(p.findText(QStringLiteral("a2"))->rect.top(), 10 + 11, 0.01);
    // the master's band goes on 2 mm (12 - 10) below the items: 16 + 10 + 2
    const auto ends = p.itemsNamed(QStringLiteral("Fim"));
    EXPECT_NEAR(ends[0]->rect.top(), 28, 0.01);
    // the second master row starts after the rest of the first band (20 - 10 below the sub-report)
    EXPECT_NEAR(p.findText(QStringLiteral("B"))->rect.top(), 26 + 10, 0.01);
}

TEST_F(ReportEngine, ShapesImagesAndLandscapePages)
{
    Report report;
    report.page.orientation = Orientation::Landscape;
    auto *d = report.addBand(BandType::Title, QStringLiteral("Titulo"), 30);
    auto *box = d->add<Shape>(QStringLiteral("Caixa"), Shape::Rectangle);
    box->setGeometry(0, 0, 50, 20);
    box->brush = QColor(Qt::lightGray);
    auto *line = d->add<Shape>(QStringLiteral("Linha"), Shape::HorizontalLine);
    line->setGeometry(0, 22, 277, 2);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    auto *img = d->add<Image>(QStringLiteral("Logo"));
    img->setGeometry(60, 0, 30, 15);
    img->picture = logo;
    img->stretch = true;
    // the company's logo from its blob column
    auto empresa = openQuery(QStringLiteral("select logotipo from zorva_fis.empresa where codigo_empresa = 1"));
    auto *dbLogo = d->add<DBImage>(QStringLiteral("LogoEmpresa"), QStringLiteral("logotipo"));
    dbLogo->dataset = empresa.get();
    dbLogo->setGeometry(100, 0, 30, 15);
    const Document &doc = report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &p = doc.pages[0];
    EXPECT_EQ(p.size, QSizeF(297, 210));
    const PageItem *blob = p.findName(QStringLiteral("LogoEmpresa"));
    ASSERT_TRUE(blob);
    EXPECT_FALSE(blob->image.isNull());
    EXPECT_EQ(blob->kind, PageItem::Picture);
    const PageItem *b = p.findName(QStringLiteral("Caixa"));
    EXPECT_EQ(b->kind, PageItem::Box);
    EXPECT_EQ(b->fill, QColor(Qt::lightGray));
    EXPECT_TRUE(b->frame.left && b->frame.bottom);
    const PageItem *l = p.findName(QStringLiteral("Linha"));
    EXPECT_EQ(l->kind, PageItem::Line);
    EXPECT_NEAR(l->p1.y(), 10 + 23, 0.01);
    EXPECT_NEAR(l->p2.x(), 10 + 277, 0.01);
    EXPECT_EQ(p.findName(QStringLiteral("Logo"))->image.size(), QSize(40, 20));
}

TEST_F(ReportEngine, PdfFileHasThePagesAndTheTexts)
{
    QTemporaryDir dir;
    auto q = numbers(60);
    SimpleReport r(q.get());
    r.report.device = DeviceType::PdfFile;
    r.report.outputFileName = dir.filePath(QStringLiteral("relatório.pdf"));
    r.report.print();
    EXPECT_EQ(pdfPageCount(r.report.outputFileName), 3);
    const QString text = pdfText(r.report.outputFileName);
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 60")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3 de 3")));
}

// A page as the viewer and the PDF draw it: each text where its alignment puts it, a text wider
// than its box keeping its start in view and cut at the box when it may be cut; the file cuts
// only the text that could leave its box.
TEST_F(ReportEngine, TextsStandWhereTheirAlignmentPutsThemAndOnlyATextThatCouldLeaveItsBoxIsCut)
{
    auto texto = [](const QRectF &r, const QString &s, Qt::Alignment a, bool corta = true) {
        PageItem t;
        t.rect = r;
        t.lines = QStringList{s};
        t.font = QFont(QStringLiteral("DejaVu Sans"));
        t.font.setPointSizeF(10);
        t.lineHeight = TextMeasure::lineHeight(t.font);
        t.alignment = a | Qt::AlignTop;
        t.clip = corta;
        return t;
    };
    const QString largo = QStringLiteral("Um texto bem mais largo que a caixa");
    Page pagina;
    pagina.number = 1;
    pagina.size = QSizeF(210, 297);
    pagina.items << texto({10, 10, 80, 6}, QStringLiteral("Esquerda"), Qt::AlignLeft)
                 << texto({10, 20, 80, 6}, QStringLiteral("Direita"), Qt::AlignRight)
                 << texto({10, 30, 80, 6}, QStringLiteral("Centro"), Qt::AlignHCenter)
                 << texto({10, 40, 20, 6}, largo, Qt::AlignRight)
                 << texto({10, 50, 20, 6}, largo, Qt::AlignRight, false);

    QImage imagem(210 * 4, 297 * 4, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        renderPage(p, pagina, 4);
    }
    // The first and last pixel columns with ink in a line of the page (mm from the top).
    auto tinta = [&](double topo) {
        int primeira = imagem.width(), ultima = -1;
        for (int y = int(topo * 4); y < int((topo + 6) * 4); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                if (qGray(imagem.pixel(x, y)) < 128) {
                    primeira = std::min(primeira, x);
                    ultima = std::max(ultima, x);
                }
        return std::make_pair(primeira, ultima);
    };
    EXPECT_NEAR(tinta(10).first, 40, 4);
    EXPECT_NEAR(tinta(20).second, 360, 4);
    EXPECT_NEAR((tinta(30).first + tinta(30).second) / 2, 200, 4);
    EXPECT_NEAR(tinta(40).first, 40, 4);
    EXPECT_LE(tinta(40).second, 120);
    EXPECT_GT(tinta(50).second, 160);

    QTemporaryDir dir;
    Document documento;
    documento.pages << pagina;
    const QString arquivo = dir.filePath(QStringLiteral("pagina.pdf")),
                  aberto = dir.filePath(QStringLiteral("aberto.pdf"));
    writePdf(documento, arquivo);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), arquivo, aberto});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    QFile f(aberto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromLatin1(f.readAll());
    EXPECT_EQ(conteudo.count(QRegularExpression(QStringLiteral("\\bW\\*? n\\b"))), 1);
    EXPECT_TRUE(pdfText(arquivo).contains(QStringLiteral("Direita")));
}

TEST_F(ReportEngine, PrinterDeviceAsksThroughTheSeamAndPrintsTheChosenRange)
{
    QTemporaryDir dir;
    platform::ui::ScriptedUi ui;
    auto q = numbers(60);
    SimpleReport r(q.get());
    r.report.device = DeviceType::Printer;
    ui.onModal([](QDialog &) { return platform::ui::mrCancel; });
    r.report.print();
    EXPECT_EQ(ui.modalWindows.size(), 1);

    const QString out = dir.filePath(QStringLiteral("impressora.pdf"));
    ui.onModal([&](QDialog &d) {
        QPrinter *pr = static_cast<QPrintDialog &>(d).printer();
        pr->setOutputFormat(QPrinter::PdfFormat);
        pr->setOutputFileName(out);
        pr->setPrintRange(QPrinter::PageRange);
        pr->setFromTo(2, 3);
        return platform::ui::mrOk;
    });
    r.report.print();
    EXPECT_EQ(pdfPageCount(out), 2);
    EXPECT_FALSE(pdfText(out).contains(QStringLiteral("Linha 1\n")));
    EXPECT_TRUE(pdfText(out).contains(QStringLiteral("Linha 60")));
}

} // namespace
