// The settlement items window as a clerk meets it in the library the host loads: from the billing
// list's "Detalhe" on the demo order of one owner and one property, "Novo Acerto" opens "Detalhe
// do Acerto" with the rancher and the property filled in and the producer invoices linked.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

TEST(SettlementItemsDrivenTest, NewSettlementOfAnOrderWithOneOwnerAndOnePropertyIsFilledIn)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // Order 1 is the list's first row.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton4
window "Detalhe do Acerto"
text DBEdit1
text DBText_Proprietario
text DBEdit2
text DBText_Descricao
cells DBGrid6
visible B_Grava
visible Panel5
grab F_ItemFaturamentoDetalhe %1/itens.png
close
message
answer Sim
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
    // Its only lot was added: the payable titles do not cover it yet, and the clerk goes on.
    EXPECT_TRUE(r.result(18)[QStringLiteral("text")].toString().startsWith(
        QStringLiteral("O Valor dos Títulos a Pagar está menor que o Valor Total da Nota!")))
        << r.log();
    // The new settlement was saved: the form lists it.
    EXPECT_EQ(testing_support::rowsOf(r.result(22)).size(), 1) << r.log();

}
