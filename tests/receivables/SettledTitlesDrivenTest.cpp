// "Títulos Liquidados" of "Liquidação de Títulos" as the receivables menu opens it, through the
// stand-in entry in the library the host loads: the settlements of the demo's last month, the
// demo's conversion of 61306/1 and 61306/2 chosen by its type with its two origin titles, its
// promissory notes previewed, and the conversion cancelled after the question: its notes gone
// and its titles open again.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

TEST(SettledTitlesDrivenTest, TheMenuListsPrintsAndCancelsAConversion)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const QString inicio = QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    const QString fim = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_liquidacao_titulos",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Liquidação de Títulos"
select ComboBox1 Período
focus DateEdit1
type %2
focus DateEdit2
type %3
select PageControl1 "Títulos Liquidados"
text Label_Quantidade
cells DBGrid1
grab F_Recebimento_Titulo %1/liquidados.png
select DBLookupComboBox2 "Conversão de Títulos - 6"
click SpeedButton1
shows DBGrid2 61306/1
cells DBGrid1
cells DBGrid2
visible B_Imprime
enabled b_modifica
click B_Imprime
window F_Preview
grab F_Preview %1/notas.png
close
closed F_Preview
window "Liquidação de Títulos"
click b_cancelar
message
answer Sim
window "Liquidação de Títulos"
text Label_Quantidade
close
)")
                                  .arg(dir.path(), inicio, fim));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_GE(r.result(8).toString().toInt(), 9) << r.log();
    EXPECT_FALSE(rowsOf(r.result(9)).isEmpty()) << r.log();
    const QList<QStringList> conversao = rowsOf(r.result(14));
    // The demo's conversion first (other cases of the program may have converted titles today).
    ASSERT_GE(conversao.size(), 1) << r.log();
    EXPECT_EQ(conversao[0].value(3), QStringLiteral("961")) << r.log();
    EXPECT_EQ(conversao[0].value(2), QStringLiteral("CONV.")) << r.log();
    EXPECT_EQ(conversao[0].value(5), QStringLiteral("1.200,00")) << r.log();
    EXPECT_EQ(rowsOf(r.result(15)).size(), 2) << r.log();
    EXPECT_TRUE(r.result(16).toBool()) << r.log();
    EXPECT_FALSE(r.result(17).toBool()) << r.log();
    EXPECT_EQ(r.result(28).toString(), QString::number(conversao.size() - 1)) << r.log();
    EXPECT_EQ(
        db.scalar(QStringLiteral(
            "select (select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber in (7972, 7973))"
            " || '|' || (select count(*) from zorva_fin.titulo_receber where data_baixa is null and "
            "sequencial_titulo_receber in (7970, 7971)) || '|' || (select count(*) from "
            "zorva_fin.conversao_titulo_receber where sequencial_conversao = 961)")),
        QStringLiteral("0|2|0"))
        << r.log();
    for (const char *png : {"liquidados.png", "notas.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

} // namespace
