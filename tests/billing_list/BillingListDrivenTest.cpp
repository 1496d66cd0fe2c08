// The billing list as a clerk meets it in the library the host loads: driven step by step
// through the host's script driver, on the demo week.
#include "DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;

namespace {

class BillingListDrivenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { demoWeekToToday(); }
};

QStringList texts(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &t : v.toArray())
        out << t.toString();
    return out;
}

// Pixels of a picture drawn in a dark blue (the tool bars' caption colour).
int navyPixels(const QString &png)
{
    const QImage img(png);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.blue() > 90 && c.red() < 60 && c.green() < 60;
        }
    return n;
}

TEST_F(BillingListDrivenTest, ListShowsTheDemoOrdersWithTheirStatesAndTotals)
{
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
cells DBGrid1
buttons ToolBar1
text DBText_Quantidade
text DBText_ValorTotalCompra
enabled B_Print
enabled B_Fechar
grab B_Print %1/carcacas.png
grab B_Fechar %1/fechar.png
grab B_Sair %1/sair.png
)").arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    const QJsonValue cells = r.result(2);
    const QList<QStringList> rows = rowsOf(cells);
    ASSERT_EQ(rows.size(), 6) << r.log();
    QStringList ordens, pecuaristas;
    for (const QStringList &row : rows)
        ordens << row[0], pecuaristas << row[3];
    EXPECT_EQ(ordens, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(pecuaristas[4], "Esmeralda Rocha Valadares");
    EXPECT_EQ(rows[4][5], "184.336,80");
    // The font colour of each row is its billing state: pending, billed, printed, cancelled.
    QStringList cores;
    for (const QJsonValue &row : cells[QStringLiteral("foreground")].toArray())
        cores << row.toArray().at(3).toString();
    EXPECT_EQ(cores, (QStringList{"#000000", "#0000ff", "#008000", "#913d04", "#008000", "#000000"}));
    EXPECT_EQ(texts(cells[QStringLiteral("background")].toArray().at(0)).mid(5),
              (QStringList{"#ffffd9", "#ffe1e1"}));

    // The list's own commands, without the base form's "Localiza".
    EXPECT_EQ(texts(r.result(3)),
              (QStringList{"Novo", "Detalhe", "Exclui", "Pesquisa", "Filtro", "Carcaças", "Sair"}));
    // The totals also count the order that is not released yet.
    EXPECT_EQ(r.result(4).toString(), "7");

    // A disabled command looks disabled: its caption is not drawn in the tool bar's navy.
    EXPECT_FALSE(r.result(6).toBool());
    EXPECT_FALSE(r.result(7).toBool());
    EXPECT_GT(navyPixels(dir.filePath(QStringLiteral("sair.png"))), 20);
    EXPECT_EQ(navyPixels(dir.filePath(QStringLiteral("carcacas.png"))), 0);
    EXPECT_EQ(navyPixels(dir.filePath(QStringLiteral("fechar.png"))), 0);
}

TEST_F(BillingListDrivenTest, WordSearchFindsARancherAndTheSearchDialogKeepsTheFocus)
{
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
click B_Pesquisa_Principal
window "Pesquisa Ordens de Compra"
select PageControl1 Detalhes
focus NumEdit5
key F3
window F_PesquisaGlobal5
items ComboBox2
type bene
key Return
closed F_PesquisaGlobal5
text Edit_Pecuarista
focused
key F9
window "Faturamento de Entrada"
sleep 300
cells DBGrid1
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    // The lookup opens above the search dialog, owned by it.
    EXPECT_EQ(r.result(7)[QStringLiteral("owner")].toString().toStdString(), "F_FaturamentoPesquisa");
    EXPECT_TRUE(texts(r.result(8)).contains(QStringLiteral("Contendo"))) << r.log();
    // One rancher found: the lookup takes it and closes.
    EXPECT_EQ(r.result(12).toString(), "Benedita Lacerda Fonseca");
    // The focus is back in the search dialog, so F9 searches at once.
    EXPECT_EQ(r.result(13)[QStringLiteral("window")].toString().toStdString(), "F_FaturamentoPesquisa") << r.log();
    const QList<QStringList> lista = rowsOf(r.result(17));
    ASSERT_EQ(lista.size(), 1) << r.log();
    EXPECT_EQ(lista[0][3], "Benedita Lacerda Fonseca");
}

TEST_F(BillingListDrivenTest, CurrentCellStaysReadableAfterAClickOnTheGridsEmptyArea)
{
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
click DBGrid1 20 10
cells DBGrid1
click DBGrid1 300 400
cells DBGrid1
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    for (int passo : {3, 5}) {
        SCOPED_TRACE(passo);
        const QJsonValue cells = r.result(passo);
        const QJsonArray atual = cells[QStringLiteral("current")].toArray();
        ASSERT_EQ(atual.size(), 2);
        const QString cor =
            cells[QStringLiteral("foreground")].toArray().at(atual[0].toInt()).toArray().at(atual[1].toInt()).toString();
        // White text only where the cell is drawn selected.
        if (!cells[QStringLiteral("selected")].toArray().contains(atual)) {
            EXPECT_NE(cor.toStdString(), "#ffffff") << r.log();
        }
    }
}

} // namespace
