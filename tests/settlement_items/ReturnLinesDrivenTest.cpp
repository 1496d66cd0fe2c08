// The tab "Devoluções" as a clerk meets it in the library the host loads: from the billing list,
// order 2's settlement form, "Altera Acerto", "Inclui Devolução": 2 heads of "Vaca Gorda" (a
// species of the order's producer invoice) typed into the grid and stored on leaving it; the
// settlement form's invoice grid then lists the outgoing return invoice (the company sums its
// returns into the settlement's own invoice: no entry return). A second run deletes the line and
// the grid no longer lists it.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;

namespace {

const QString kAcertoDaOrdem2 = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Devoluções
)");

bool listaDevolucao(const QJsonValue &cells)
{
    // the outgoing return invoice of 2 x 3000.00: its row "S"
    for (const QStringList &row : rowsOf(cells))
        if (row.size() > 11 && row[1] == QLatin1String("S") && row[11] == QLatin1String("6.000,00"))
            return true;
    return false;
}

} // namespace

TEST(ReturnLinesDrivenTest, AReturnedHeadLineGetsItsReturnInvoiceAndLeavesWithIt)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // 1-8 open the tab; 9 the grid before; 10-17 the line typed and stored, the next one begun;
    // 18 leaving the grid drops the blank one.
    const QString inclui = kAcertoDaOrdem2 + QStringLiteral(R"(
cells DBGrid5
click SpeedButton13
key Tab
type 2
key Tab Tab
type 2
key Tab
type 3000
key Tab
focus cmbDevolucaoFinanceiraDefault
shows DBGrid5 "Vaca Gorda"
cells DBGrid5
grab F_ItemFaturamentoDetalhe %1/devolucao.png
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGridDevolucoes
)")
                                                 .arg(dir.path());
    const HostRun r = driveBillingList(inclui);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(rowsOf(r.result(9)).isEmpty()) << r.log();
    const QList<QStringList> linhas = rowsOf(r.result(20));
    ASSERT_EQ(linhas.size(), 1) << r.log();
    EXPECT_TRUE(linhas[0].join(u'|').contains(QLatin1String("Unidade"))) << r.log();
    EXPECT_TRUE(linhas[0].join(u'|').contains(QLatin1String("6.000,00"))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("devolucao.png"))).isNull());
    EXPECT_TRUE(listaDevolucao(r.result(31))) << r.log();
    auto &db = testing_support::TestDatabase::instance();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_pec.acerto_devolucao where id_acerto = 1")),
              QStringLiteral("1"));

    const HostRun r2 = driveBillingList(kAcertoDaOrdem2 + QStringLiteral(R"(
cells DBGrid5
click SpeedButton14
cells DBGrid5
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGridDevolucoes
)"));
    ASSERT_TRUE(r2.ok()) << r2.log();
    EXPECT_EQ(rowsOf(r2.result(9)).size(), 1) << r2.log();
    EXPECT_TRUE(rowsOf(r2.result(11)).isEmpty()) << r2.log();
    EXPECT_FALSE(listaDevolucao(r2.result(21))) << r2.log();
}
