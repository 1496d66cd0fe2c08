// Every control a clerk can use on the settlement road does something or says why not: closing
// needs a settlement, the lot page's settlement printout opens its report window, and the
// deductions' amount boxes take numbers only.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"

#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

TEST(SilentButtonsDrivenTest, ClosingNeedsASettlementAndTheSettlementPrintoutOpensItsReport)
{
    demoWeekToToday();
    // Demo order 1 (the first row) has no settlement yet.
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
enabled B_Novo
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
enabled B_Encerrar
enabled SpeedButton11
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 "Lotes Abate"
click btnImprimeAcerto
window F_OrdemCompraDetalheRelAdiantamento
close
window "Detalhe das Ordens de Compra de Matéria Prima"
click B_Sair
closed F_OrdemCompraDetalhe
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_FALSE(r.result(2).toBool()) << "the list's \"Novo\" has no action";
    EXPECT_FALSE(r.result(7).toBool()) << "nothing to close";
    EXPECT_FALSE(r.result(8).toBool()) << "the header's lookups have no action";
    EXPECT_EQ(r.result(13)[QStringLiteral("title")].toString(), QStringLiteral("Relatório de Acerto"));
    EXPECT_EQ(r.result(13)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
}

TEST(SilentButtonsDrivenTest, TheDeductionsAmountBoxesTakeNumbersOnly)
{
    demoWeekToToday();
    // Demo order 2 (the second row) has settlement 1.
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
enabled B_Encerrar
focus DBGrid1
key Ctrl+P
window "Parâmetros para o Acerto"
focus Edit_Despesa
key Ctrl+A
type "1a0b0c0,5x0"
text Edit_Despesa
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(6).toBool());
    EXPECT_EQ(r.result(13).toString(), QStringLiteral("1000,50"));
}

} // namespace
