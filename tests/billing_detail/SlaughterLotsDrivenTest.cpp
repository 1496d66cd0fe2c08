// The slaughter lots of a received order as the clerk meets them in the library the host loads:
// from the billing list's "Detalhe" to the settlement form's "Detalhes", which opens the order on
// its "Lotes Abate" page.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SlaughterLotsDrivenTest, ReceivedOrderShowsItsLotsAndTheCurrentLotsPrices)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // Order 5 (fifth row) was received and has its lots.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down Down Down Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
cells DBGrid_Lotes
cells DBGrid_Precos
text lblValorBrutoLote
grab F_OrdemCompraDetalhe %1/lotes.png
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const testing_support::HostRun r = testing_support::driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    const QJsonObject lotes = r.result(8).toObject();
    const QStringList titulos = lotes.value(QStringLiteral("columns")).toVariant().toStringList();
    for (const char *t : {"Lote", "Pecuarista", "Espécie(s)", "Qtde Recebida", "Situação", "Cancelado"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << r.log();
    EXPECT_GT(lotes.value(QStringLiteral("rowCount")).toInt(), 0) << r.log();
    const QJsonObject precos = r.result(9).toObject();
    EXPECT_TRUE(
        precos.value(QStringLiteral("columns")).toVariant().toStringList().contains(QStringLiteral("Unit. Ajustado")))
        << r.log();
    EXPECT_GT(precos.value(QStringLiteral("rowCount")).toInt(), 0) << r.log();
    EXPECT_FALSE(r.result(10).toString().isEmpty()) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("lotes.png"))).isNull());
}

} // namespace
