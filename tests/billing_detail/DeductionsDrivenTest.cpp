// The deductions of a settlement as a clerk meets them in the library the host loads: Ctrl+P on
// the settlement form of demo order 2 lists the rancher's available advances.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

TEST(DeductionsDrivenTest, CtrlPListsTheRanchersAvailableAdvances)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
focus DBGrid1
key Ctrl+P
window "Parâmetros para o Acerto"
cells DBGrid1
grab F_FaturamentoDetalheDesconto %1/desconto.png
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    ASSERT_EQ(r.result(6).toString(), QStringLiteral("2")) << r.log();
    // The order's advance, its ICMS advance, order 3's (same head office) and the financial title.
    QStringList chaves;
    for (const QJsonValue &linha : r.result(10)[QStringLiteral("rows")].toArray())
        chaves << linha.toArray().first().toString();
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("8001"), QStringLiteral("8002"), QStringLiteral("8003"),
                                   QStringLiteral("8004")}))
        << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("desconto.png"))).isNull());
}

} // namespace
