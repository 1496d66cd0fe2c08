// The state buttons of a received order's detail as the clerk meets them in the library the host
// loads: from the billing list's "Detalhe" to the settlement form's "Detalhes".
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OrderStateDrivenTest, ReceivedOrderOpenedByTheBillingShowsItsStateButtons)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    // A company that bills from its orders sets the buttons when the billing opens an order.
    db.exec(QStringLiteral("update zorva.config_zorva set gera_faturamento_ordem_compra = 1"));
    auto volta = qScopeGuard(
        [&db] { db.exec(QStringLiteral("update zorva.config_zorva set gera_faturamento_ordem_compra = 0")); });
    QTemporaryDir dir;
    // Order 5 (fifth row) was received.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down Down Down Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
buttons ToolBar2
enabled SpeedButton25
enabled SpeedButton28
enabled SpeedButton38
enabled btnModificar
text DBText_Situacao
grab F_OrdemCompraDetalhe %1/ordem.png
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const testing_support::HostRun r = testing_support::driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(8).toVariant().toStringList(),
              (QStringList{QStringLiteral("Fechar"), QStringLiteral("Cancelar"), QStringLiteral("Aprovar"),
                           QStringLiteral("Modificar")}))
        << r.log();
    EXPECT_FALSE(r.result(9).toBool()) << r.log();
    EXPECT_FALSE(r.result(10).toBool()) << r.log();
    EXPECT_FALSE(r.result(11).toBool()) << r.log();
    EXPECT_TRUE(r.result(12).toBool()) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("ordem.png"))).isNull());
}

} // namespace
