// The items and payment forms of a received demo order as a clerk reaches them in the library the
// host loads: billing list, "Detalhe", the settlement form's "Detalhes", the order detail.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;

namespace {

// Each command of the script leaves one result, numbered from 1 in script order, so the first
// "text" command, the sixth line, is read as result 6. Adding or removing a command shifts the
// index used by every assertion on a later one.
TEST(OrderItemsDrivenTest, ReceivedOrderListsItsItemsAndLocksItsPaymentForms)
{
    demoWeekToToday();
    // Must live until the last assertion: the directory and the grabbed images are deleted with
    // it.
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 Negociação
select PageControl3 Itens
cells DBGrid_Itens
text Label_TotalCompra
text DBText_Cabeca
enabled btnIncluiItem
enabled btnExcluiItem
grab F_OrdemCompraDetalhe %1/itens.png
select PageControl3 "Forma de Pagamento"
cells DBGrid_FormaPagamento
focus DBGrid_FormaPagamento
key F2
focused
enabled btnIncluiFormaPagamento
grab F_OrdemCompraDetalhe %1/formas.png
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    // The order is whichever one the first row of the list leads to, so its number is read from
    // the form and not fixed here.
    const QString ordem = r.result(6).toString();
    ASSERT_FALSE(ordem.isEmpty()) << r.log();
    const QString itensNoBanco = testing_support::TestDatabase::instance().scalar(
        QStringLiteral("select count(*) from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1").arg(ordem));
    // Result 11 holds both the grid's rows and its column titles. The row count is compared with
    // the table, so the test depends on no fixed number of demo items.
    const QList<QStringList> itens = rowsOf(r.result(11));
    EXPECT_EQ(QString::number(itens.size()), itensNoBanco) << r.log();
    ASSERT_FALSE(itens.isEmpty()) << r.log();
    EXPECT_FALSE(itens.first().value(1).isEmpty()) << r.log(); // the species' name
    const QStringList titulos = [&] {
        QStringList t;
        for (const QJsonValue &v : r.result(11)[QStringLiteral("columns")].toArray())
            t << v.toString();
        return t;
    }();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Valor Unitário"))) << r.log();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Situação Preço"))) << r.log();
    EXPECT_EQ(r.result(12).toString(), QStringLiteral("Total Compra"));
    // The heads are only required to be filled in, as their value depends on the order reached.
    EXPECT_FALSE(r.result(13).toString().isEmpty()) << r.log();
    EXPECT_FALSE(r.result(14).toBool()) << r.log(); // mode "F": no item is added
    EXPECT_FALSE(r.result(15).toBool()) << r.log(); // nor deleted
    EXPECT_FALSE(rowsOf(r.result(18)).isEmpty()) << r.log();
    // F2 opens no editor in the read-only payment-form grid
    EXPECT_EQ(r.result(21)[QStringLiteral("widget")].toString(), QStringLiteral("DBGrid_FormaPagamento")) << r.log();
    EXPECT_FALSE(r.result(22).toBool()) << r.log();
    // A QImage is null when the file is missing or cannot be decoded, so this proves that a
    // readable picture was written.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("itens.png"))).isNull());
}

} // namespace
