// The real settlements as a clerk reaches them in the library as the host loads it: the billing
// list, the shortcuts behind the password, every order shown, the demo's order without producer
// invoices, "&Insere Acerto Real"; the list of its real settlements, and a look at it.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "PapelLogin.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

TEST(RealSettlementDrivenTest, TheShortcutsOpenTheRealSettlementsOfTheOrderWithoutProducerInvoices)
{
    demoWeekToToday();
    testing_support::criaPapelLogin(QStringLiteral("acerto_real_conduzido"), QStringLiteral("Pasto.Alto7"));
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Shift+F1
window F_LoginFaturamento
focus Edit1
key Ctrl+A
type acerto_real_conduzido
focus Edit2
type Pasto.Alto7
key Return
window "Atalhos para o Faturamento de Entrada"
click SpeedButton3
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+End
window "Atalhos para o Faturamento de Entrada"
enabled SpeedButton5
click SpeedButton5
window F_FaturamentoDetalheSituacao
cells DBGrid1
text DBEdit_Numero
enabled SpeedButton3
buttons Panel_ToolBar
grab F_FaturamentoDetalheSituacao %1/acertos_reais.png
close
closed F_FaturamentoDetalheSituacao
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(17).toBool()) << r.log();
    const QJsonObject celulas = r.result(20).toObject();
    const QJsonArray linhas = celulas[QStringLiteral("rows")].toArray();
    ASSERT_EQ(linhas.size(), 1) << r.log();
    EXPECT_FALSE(linhas[0].toArray()[1].toString().isEmpty()) << r.log();
    // the value stored for the order's real settlement (the demo's, or one another case entered)
    QString valor = linhas[0].toArray()[3].toString();
    valor.remove(u'.').replace(u',', u'.');
    EXPECT_EQ(valor, testing_support::TestDatabase::instance().scalar(
                         QStringLiteral("select valor_liquido from zorva_pec.acerto where id_ordem_compra_gado = 7 "
                                        "and situacao_acerto = 'R'")))
        << r.log();
    EXPECT_TRUE(celulas[QStringLiteral("cut")].toArray().isEmpty()) << r.log();
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("7")) << r.log();
    EXPECT_FALSE(r.result(22).toBool()) << r.log();
    EXPECT_EQ(r.result(23).toArray().size(), 2) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("acertos_reais.png"))).isNull());
}

// In the loaded library: the order's real settlement deleted, a new one entered: the order's only lot
// comes by itself and the save makes its lines "R" from the order's payment forms; the list shows it.
TEST(RealSettlementDrivenTest, ANewRealSettlementTakesTheOnlyLotAndTheListShowsIt)
{
    demoWeekToToday();
    testing_support::criaPapelLogin(QStringLiteral("acerto_real_novo"), QStringLiteral("Pasto.Alto8"));
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Shift+F1
window F_LoginFaturamento
focus Edit1
key Ctrl+A
type acerto_real_novo
focus Edit2
type Pasto.Alto8
key Return
window "Atalhos para o Faturamento de Entrada"
click SpeedButton3
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+End
window "Atalhos para o Faturamento de Entrada"
click SpeedButton5
window F_FaturamentoDetalheSituacao
click SpeedButton6
message
answer Sim
window F_FaturamentoDetalheSituacao
click SpeedButton4
window F_ItemFaturamentoDetalheSituacao
cells DBGrid1
cells DBGrid2
text DBText_ValorLiquido
grab F_ItemFaturamentoDetalheSituacao %1/itens.png
close
closed F_ItemFaturamentoDetalheSituacao
window F_FaturamentoDetalheSituacao
cells DBGrid1
grab F_FaturamentoDetalheSituacao %1/lista.png
close
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(25)[QStringLiteral("rowCount")].toInt(), 1) << r.log();
    EXPECT_EQ(r.result(26)[QStringLiteral("rowCount")].toInt(), 2) << r.log();
    EXPECT_EQ(r.result(27).toString(), QStringLiteral("44.423,77")) << r.log();
    const QJsonArray linhas = r.result(32)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(linhas.size(), 1) << r.log();
    EXPECT_EQ(linhas[0].toArray()[3].toString(), QStringLiteral("44.423,77")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("itens.png"))).isNull());
    // The deleted settlement left no advance tied to it.
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select count(*) from zorva_pec.adiantamento_nota_entrada where id_adiantamento_compra_gado = 930")),
              QStringLiteral("0"));
}
