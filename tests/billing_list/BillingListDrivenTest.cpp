// The billing list as a clerk meets it in the library the host loads: driven step by step
// through the host's script driver, on the demo week.
#include "DemoWeek.h"
#include "HostDriver.h"
#include "PapelLogin.h"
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

// Steps 1 to 7: the search dialog's "Detalhes", F3 in the rancher code: the rancher lookup.
const QString kBuscaDePecuarista = QStringLiteral(R"(
window "Faturamento de Entrada"
click B_Pesquisa_Principal
window "Pesquisa Ordens de Compra"
select PageControl1 Detalhes
focus NumEdit5
key F3
window F_PesquisaGlobal5
)");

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
)")
                               .arg(dir.path());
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
    // No text is cut; the purchase date shows its day.
    EXPECT_TRUE(cells[QStringLiteral("cut")].toArray().isEmpty()) << r.log();
    EXPECT_TRUE(cells[QStringLiteral("cutTitles")].toArray().isEmpty()) << r.log();
    EXPECT_EQ(rows[0][1].size(), QStringLiteral("dd/mm/yyyy").size()) << rows[0][1].toStdString();
    // The font colour of each row is its billing state: pending, billed, printed, cancelled.
    QStringList cores;
    for (const QJsonValue &row : cells[QStringLiteral("foreground")].toArray())
        cores << row.toArray().at(3).toString();
    EXPECT_EQ(cores, (QStringList{"#000000", "#0000ff", "#008000", "#913d04", "#008000", "#000000"}));
    EXPECT_EQ(texts(cells[QStringLiteral("background")].toArray().at(0)).mid(5), (QStringList{"#ffffd9", "#ffe1e1"}));

    // The list's own commands, without the base form's "Localiza".
    EXPECT_EQ(texts(r.result(3)), (QStringList{"Novo", "Detalhe", "Exclui", "Pesquisa", "Filtro", "Carcaças", "Sair"}));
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
    const HostRun r = driveBillingList(kBuscaDePecuarista + QStringLiteral(R"(cells DBGrid1
items ComboBox2
type bene
key Return
closed F_PesquisaGlobal5
text Edit_Pecuarista
focused
key F9
window "Faturamento de Entrada"
shows DBText_Quantidade 1     # the totals of the search's one order
cells DBGrid1
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    // The lookup opens above the search dialog, owned by it.
    EXPECT_EQ(r.result(7)[QStringLiteral("owner")].toString().toStdString(), "F_FaturamentoPesquisa");
    // The ranchers with their titles as the statement names them, no name cut.
    const QJsonValue pecuaristas = r.result(8);
    EXPECT_EQ(texts(pecuaristas[QStringLiteral("columns")]), (QStringList{"Entidade", "Nome", "CPF_CNPJ"}));
    EXPECT_FALSE(rowsOf(pecuaristas).isEmpty());
    EXPECT_TRUE(pecuaristas[QStringLiteral("cut")].toArray().isEmpty()) << r.log();
    EXPECT_TRUE(texts(r.result(9)).contains(QStringLiteral("Contendo"))) << r.log();
    // One rancher found: the lookup takes it and closes.
    EXPECT_EQ(r.result(13).toString(), "Benedita Lacerda Fonseca");
    // The focus is back in the search dialog, so F9 searches at once.
    EXPECT_EQ(r.result(14)[QStringLiteral("window")].toString().toStdString(), "F_FaturamentoPesquisa") << r.log();
    const QList<QStringList> lista = rowsOf(r.result(18));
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
        const QString cor = cells[QStringLiteral("foreground")]
                                .toArray()
                                .at(atual[0].toInt())
                                .toArray()
                                .at(atual[1].toInt())
                                .toString();
        // White text only where the cell is drawn selected.
        if (!cells[QStringLiteral("selected")].toArray().contains(atual)) {
            EXPECT_NE(cor.toStdString(), "#ffffff") << r.log();
        }
    }
}

TEST_F(BillingListDrivenTest, CarcassConsultColoursTheClassificationAndSpansItsStripsOverTheirColumns)
{
    auto &db = testing_support::TestDatabase::instance();
    const int ordem =
        db
            .scalar(QStringLiteral(
                "select min(l.id_ordem_compra_gado) from zorva_pec.lote_abate l join zorva_pec.carcaca_pesagem c using (id_lote_abate) "
                "where c.modificado = 1 and l.id_ordem_compra_gado between 1 and 6"))
            .toInt();
    ASSERT_GT(ordem, 0);
    QString script = QStringLiteral("window \"Faturamento de Entrada\"\nfocus DBGrid1\n");
    for (int i = 1; i < ordem; ++i)
        script += QStringLiteral("key Down\n");
    script += QStringLiteral(R"(enabled B_Print
click B_Print
window "Consulta Classificação das Carcaças"
cells DBGrid1
geometry Label_Carcaca1
geometry Label_Carcaca2
text Label_Carcaca1
close
closed F_ConsultaCarcacas
)");
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    const int n = int(r.steps.size());
    EXPECT_TRUE(r.result(n - 8).toBool()) << r.log(); // "Carcaças" is enabled on that order
    const QJsonValue cells = r.result(n - 5);
    ASSERT_FALSE(rowsOf(cells).isEmpty()) << r.log();
    EXPECT_EQ(texts(cells[QStringLiteral("columns")]),
              (QStringList{"Espécie", "Número", "Peso 1", "Número", "Peso2", "Total", "Tipificacao", "Qualidade",
                           "Classificação"}));
    // Only "Classificação" has its cell colour.
    EXPECT_EQ(texts(cells[QStringLiteral("background")].toArray().at(0)),
              (QStringList{"", "", "", "", "", "", "", "", "#a9e2f3"}));
    // Each strip spans the number and weight columns of its carcass, whatever the font.
    const QJsonArray colunas = cells[QStringLiteral("columnSpans")].toArray();
    for (const auto &[passo, primeira] : {std::pair{n - 4, 1}, std::pair{n - 3, 3}}) {
        SCOPED_TRACE(primeira);
        const QJsonArray faixa = r.result(passo).toArray();
        const int x = colunas[primeira][0].toInt();
        const int largura = colunas[primeira][1].toInt() + colunas[primeira + 1][1].toInt();
        EXPECT_EQ(faixa[0].toInt(), x) << r.log();
        EXPECT_EQ(faixa[2].toInt(), largura) << r.log();
    }
    EXPECT_EQ(r.result(n - 2).toString(), "Carcaça 1");
}

TEST_F(BillingListDrivenTest, ErrorDialogOpensCentredOnTheScreenAtEveryShowing)
{
    // A word search comparing the numeric code with a word as it is typed fails in the database.
    const HostRun r = driveBillingList(kBuscaDePecuarista + QStringLiteral(R"(select ComboBox1 Entidade
select ComboBox2 =
click RadioIdentico
focus Word_Search
type abc
key Return
window F_Erro
text Memo1
click SpeedButton1
closed F_Erro
window F_PesquisaGlobal5
focus Word_Search
key Return
window F_Erro
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(15).toString().contains(QStringLiteral("abc"))) << r.log();
    for (int passo : {14, 21}) {
        SCOPED_TRACE(passo);
        const QJsonArray janela = r.result(passo)[QStringLiteral("geometry")].toArray();
        const QJsonArray tela = r.result(passo)[QStringLiteral("screen")].toArray();
        ASSERT_EQ(tela.size(), 4);
        EXPECT_NEAR(janela[0].toInt(), tela[0].toInt() + (tela[2].toInt() - janela[2].toInt()) / 2, 1) << r.log();
        EXPECT_NEAR(janela[1].toInt(), tela[1].toInt() + (tela[3].toInt() - janela[3].toInt()) / 2, 1) << r.log();
    }
}

} // namespace

namespace {

// The hidden shortcuts key of the list asks the invisible permission dialog; a database user's
// password typed blind opens the shortcuts with the list's two functions usable.
TEST(BillingShortcutsDrivenTest, ShortcutKeyAsksThePasswordAndOpensTheShortcuts)
{
    demoWeekToToday();
    testing_support::criaPapelLogin(QStringLiteral("atalho_conduzido"), QStringLiteral("Campo.Aberto3"));
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Shift+F1
window F_LoginFaturamento
text Edit1
focus Edit1
key Ctrl+A
type atalho_conduzido
focus Edit2
type Campo.Aberto3
key Return
window "Atalhos para o Faturamento de Entrada"
enabled SpeedButton3
enabled SpeedButton5
enabled SpeedButton2
enabled SpeedButton4
text CheckBox1
grab F_FaturamentoEntradaAtalhos %1/atalhos.png
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(5).toString(), "FATURISTA");
    const QJsonValue janela = r.result(12);
    EXPECT_FALSE(janela[QStringLiteral("modal")].toBool()) << r.log();
    EXPECT_EQ((QList<bool>{r.result(13).toBool(), r.result(14).toBool(), r.result(15).toBool(), r.result(16).toBool()}),
              (QList<bool>{true, true, false, false}));
    EXPECT_TRUE(r.result(17).toString().contains(QStringLiteral("2.3 para a Alíquota "))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("atalhos.png"))).isNull());
}

} // namespace
