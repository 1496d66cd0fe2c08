// The settlement items window as a clerk meets it in the library the host loads: from the billing
// list's "Detalhe" on the demo order of one owner and one property, "Novo Acerto" opens "Detalhe
// do Acerto" with the rancher and the property filled in and the producer invoices linked.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

// "Novo Acerto" of order 1, the list's first row: steps 1 to 8.
const QString kNovoAcertoDaOrdem1 = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton4
window "Detalhe do Acerto"
)");

} // namespace

TEST(SettlementItemsDrivenTest, NewSettlementOfAnOrderWithOneOwnerAndOnePropertyIsFilledIn)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const QString script = kNovoAcertoDaOrdem1 + QStringLiteral(R"(
text DBEdit1
text DBText_Proprietario
text DBEdit2
text DBText_Descricao
cells DBGrid6
visible B_Grava
visible Panel5
grab F_ItemFaturamentoDetalhe %1/itens.png
close
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
close
closed F_FaturamentoDetalhe
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(6).toString(), QStringLiteral("1")) << r.log();
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("1001")) << r.log();
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Aurelino Vasconcelos Prado"));
    EXPECT_EQ(r.result(11).toString(), QStringLiteral("301"));
    EXPECT_FALSE(r.result(12).toString().isEmpty());
    const QList<QStringList> notas = testing_support::rowsOf(r.result(13));
    EXPECT_EQ(notas.size(), 1) << r.log();
    EXPECT_FALSE(r.result(14).toBool()) << "the base's save button is hidden";
    EXPECT_FALSE(r.result(15).toBool()) << "a natural person's settlement has no invoice group";
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("itens.png"))).isNull());
    // Its only lot was added and the settlement posted with its payment lines: closing asks
    // nothing. The new settlement was saved: the form lists it.
    EXPECT_EQ(testing_support::rowsOf(r.result(20)).size(), 1) << r.log();

}

TEST(SettlementItemsDrivenTest, TheOnlyLotOfANewSettlementIsAddedWithItsValuesAndRemovedAgain)
{
    demoWeekToToday();
    // Order 1 as the demo has it: without settlements, its lot free.
    demoOrder1WithoutSettlements();
    QTemporaryDir dir;
    // Order 1: 18 young bulls in one lot of 5456.1 kg of carcass at 312.00 per arroba, an
    // early-slaughter incentive of 250.00, a rancher who is a natural person (1.5% of Funrural),
    // in the bonus programme: loyalty 1.5% and U.E. 1%, weight 0.5%, finish 0.3%, age 0.2%.
    const QString script = kNovoAcertoDaOrdem1 + QStringLiteral(R"(
cells DBGrid1
text DBText_TotalPrecoOC
text DBText_Incentivo
text DBText_BonusQualidade
text DBText_BonusFidelidade
text DBText_CustoTotal
text DBText_Funrural
text DBText_AliquotaFunrural
text DBText_CustoLiquido
text DBText_TotalPagar
cells DBGrid2
grab F_ItemFaturamentoDetalhe %1/lote.png
click SpeedButton6
cells DBGrid1
visible DBText_TotalPagar
close
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(testing_support::rowsOf(r.result(9)).size(), 1) << r.log();
    // 5456.1 kg / 15 x 312.00 = 113486.88 negotiated; Funrural 1.5% of it = 1702.30. The bonuses
    // are rates of 113486.88 - 1702.30 = 111784.58: loyalty 1676.77 + U.E. 1117.85 = 2794.62;
    // quality 558.92 + 335.35 + 223.57 = 1117.84. To pay: 111784.58 + 250.00 + 2794.62 + 1117.84.
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("R$ 113.486,88")) << r.log();
    EXPECT_EQ(r.result(11).toString(), QStringLiteral("R$ 250,00"));
    EXPECT_EQ(r.result(12).toString(), QStringLiteral("R$ 1.117,84"));
    EXPECT_EQ(r.result(13).toString(), QStringLiteral("R$ 2.794,62"));
    EXPECT_EQ(r.result(14).toString(), QStringLiteral("R$ 117.649,34"));
    EXPECT_EQ(r.result(15).toString(), QStringLiteral("R$ 1.702,30"));
    EXPECT_EQ(r.result(16).toString(), QStringLiteral("1,50 %"));
    EXPECT_EQ(r.result(17).toString(), QStringLiteral("R$ 115.947,04"));
    EXPECT_EQ(r.result(18).toString(), QStringLiteral("R$ 115.947,04"));
    // The posting made the invoice group: its one payment line (the order's one form) is listed.
    EXPECT_EQ(testing_support::rowsOf(r.result(19)).size(), 1) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("lote.png"))).isNull());
    // Removed again: no lot, no totals.
    EXPECT_TRUE(testing_support::rowsOf(r.result(22)).isEmpty()) << r.log();
    EXPECT_FALSE(r.result(23).toBool());
    // Closed without lots, the settlement is gone.
    EXPECT_TRUE(testing_support::rowsOf(r.result(27)).isEmpty()) << r.log();
}
