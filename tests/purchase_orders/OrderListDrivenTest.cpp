// The purchase-order list as the ERP's purchase menu opens it, through its stand-in entry in the
// library the host loads: the calendar of the company's line, and an order's detail with all its
// tabs, the advances among them, and a first page chosen in each of its tab sets.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::runHost;

namespace {

QStringList textos(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &t : v.toArray())
        out << t.toString();
    return out;
}

TEST(OrderListDrivenTest, ThePurchaseMenuOpensTheListAndAnOrdersDetailWithItsAdvancesTab)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra"), QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
text DBLookupComboBox1
enabled B_Altera
grab F_OrdemCompra %1/lista.png
click B_Altera
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Numero
items PageControl1
text PageControl2
text PageControl3
select PageControl1 Adiantamentos
grab F_OrdemCompraDetalhe %1/adiantamentos.png
click B_Sair
closed F_OrdemCompraDetalhe
window "Ordens de Compra de Matéria Prima"
close
)")
                                                                                             .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_FALSE(r.result(2).toString().isEmpty());
    EXPECT_TRUE(r.result(3).toBool());
    EXPECT_FALSE(r.result(7).toString().isEmpty());
    // Opened from the list (not by the billing), the detail shows every page.
    const QStringList abas = textos(r.result(8));
    for (const char *aba : {"Negociação", "Adiantamentos", "Recebimento", "Lotes Abate"})
        EXPECT_TRUE(abas.contains(QString::fromUtf8(aba))) << abas.join(u',').toStdString();
    // Its first view: the negotiation's general page and the first item page shown chosen.
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("Geral"));
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Itens"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("adiantamentos.png"))).isNull());
}

} // namespace
