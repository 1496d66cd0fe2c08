// What happened around a receivable title, as the clerk meets it in the library the host loads: the
// demo's title 61202/1 opened from the list, its bordereau discounted at a bank, the conversion it
// came from and the one it went into, its commissions moved to the new titles and its cancelled
// settlement.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

TEST(ReceivableTitleHistoryDrivenTest, TheEditorShowsTheBorderoConversionsCommissionsAndCancelledSettlement)
{
    const QString chave = TestDatabase::instance().scalar(QStringLiteral(
        "select sequencial_titulo_receber from zorva_fin.titulo_receber where numero_titulo = '61202/1'"));
    ASSERT_NE(chave, QStringLiteral("<none>"));
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%2"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
select PageControl1 "Negociação"
text DBText_BancoBordero
text DBText_ValorLiquido
grab F_Titulo_Receber_Novo_Detalhe %1/negociacao.png
select PageControl1 "Conversão"
cells grd_Origem
cells grd_Destino
grab F_Titulo_Receber_Novo_Detalhe %1/conversao.png
select PageControl1 "Comissão"
text Label_ComissaoTransferida
grab F_Titulo_Receber_Novo_Detalhe %1/comissao.png
select PageControl1 "Hist. Cancelamento Baixa"
cells grd_HistCancelamentoBaixa
grab F_Titulo_Receber_Novo_Detalhe %1/cancelamento.png
close
window "Títulos a Receber"
close
)")
                                  .arg(dir.path(), chave));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(11).toString().startsWith(QStringLiteral("341 "))) << r.log();
    EXPECT_EQ(r.result(12).toString(), QStringLiteral("9.539,18")) << r.log();
    // The origin of the conversion it came from and itself, origin of the last one.
    const QList<QStringList> origens = rowsOf(r.result(15));
    EXPECT_EQ(origens.size(), 2) << r.log();
    const QList<QStringList> destinos = rowsOf(r.result(16));
    ASSERT_EQ(destinos.size(), 2) << r.log();
    EXPECT_TRUE(destinos[0].contains(QStringLiteral("D-0412")) || destinos[1].contains(QStringLiteral("D-0412")))
        << r.log();
    const QString transferida = r.result(19).toString();
    EXPECT_TRUE(transferida.contains(QStringLiteral("D-0412, chave 7711"))) << r.log();
    EXPECT_TRUE(transferida.contains(QStringLiteral("D-0413, chave 7712"))) << r.log();
    const QList<QStringList> cancelamentos = rowsOf(r.result(22));
    ASSERT_EQ(cancelamentos.size(), 1) << r.log();
    EXPECT_TRUE(cancelamentos[0].contains(QStringLiteral("9.730,55"))) << r.log();
}
