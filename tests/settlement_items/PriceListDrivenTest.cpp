// The recalculation on the price list as a clerk meets it in the library the host loads: from the
// billing list of company 2, order 21's settlement form, "Altera Acerto", the shortcuts' key in
// "Detalhe do Acerto" and the permission, "Recalcular Acerto sobre a Pauta": the demo lots on the
// price list of Goiás, "Atualiza Acerto com Valores da Pauta", the settlement's new values in the
// items window, and the promissory note of the demo's "R" line in the preview.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "PapelLogin.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;

TEST(PriceListDrivenTest, TheSettlementIsWrittenBackFromThePriceListAndItsNotePreviewed)
{
    demoWeekToToday();
    testing_support::criaPapelLogin(QStringLiteral("pauta_conduzida"), QStringLiteral("Boi.Gordo21"));
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton5
window "Detalhe do Acerto"
focus DBGrid2
key Ctrl+Shift+F1
window F_LoginFaturamento
focus Edit1
key Ctrl+A
type pauta_conduzida
focus Edit2
type Boi.Gordo21
key Return
window "Atalhos para o Faturamento de Entrada"
click SpeedButton2
window "Calculo do Faturamento de Entrada"
cells DBGrid1
text L_TotalLiquidoPauta
cells DBGrid3
click SpeedButton4
grab F_CalculoFaturamentoEntrada %1/calculo.png
click SpeedButton8
window "Imprime Documentos Financeiros"
text Label_Emitente
click B_Visualiza
window "Visualização"
grab F_Preview %1/nota.png
close
window "Imprime Documentos Financeiros"
close
window "Calculo do Faturamento de Entrada"
close
window "Detalhe do Acerto"
text DBText_Funrural
)")
                               .arg(dir.path());
    const HostRun r =
        testing_support::runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "Ex_F_Faturamento",
                                                            {QStringLiteral("--company"), QStringLiteral("2")}),
                                 script);
    ASSERT_TRUE(r.ok()) << r.log();
    ASSERT_EQ(r.result(6).toString(), QStringLiteral("21")) << r.log();
    // 24 heads of "Boi Gordo" at 3,850.00 and 14 of "Vaca Gorda" at 3,000.00 (ICMS 0 %); the
    // company deducts the Funrural of 1.5 % on the invoice: 134,400.00 - 2,016.00.
    const QList<QStringList> pauta = testing_support::rowsOf(r.result(21));
    ASSERT_EQ(pauta.size(), 2) << r.log();
    EXPECT_EQ(pauta[0], (QStringList{"Boi Gordo", "24", "3.850,00", "0,00", "3.850,00", "92.400,00"}));
    EXPECT_EQ(pauta[1], (QStringList{"Vaca Gorda", "14", "3.000,00", "0,00", "3.000,00", "42.000,00"}));
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("132.384,00"));
    EXPECT_EQ(testing_support::rowsOf(r.result(23)).size(), 1) << "the demo's R line" << r.log();
    EXPECT_EQ(r.result(28).toString(), QStringLiteral("Marcelo Augusto Prado")) << "the default issuer";
    EXPECT_EQ(r.result(38).toString(), QStringLiteral("R$ 2.016,00")) << "the items window shows what was stored";
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select a.valor_bruto || '/' || a.valor_liquido || '/' || n.total_produtos from zorva_pec.acerto a "
                  "join zorva_mat.nota_entrada n on n.sequencial_nota_entrada = a.sequencial_nota_entrada "
                  "join zorva_pec.ordem_compra_gado o on o.id_ordem_compra_gado = a.id_ordem_compra_gado "
                  "where o.id_ordem_compra_gado = 21")),
              QStringLiteral("134400.00/132384.00/132384.00"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("calculo.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("nota.png"))).isNull());
}
