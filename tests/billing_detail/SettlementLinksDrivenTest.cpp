// A settlement's producer invoices are never left pointing at the wrong settlement: a new
// settlement left without a lot is taken away with what opening it took from another one, a
// deleted settlement frees its producer invoices, and "Exclui Acerto" asks first.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::TestDatabase;

namespace {

// The settlements of an order and the settlement each of its producer invoices points at.
QString vinculos(int ordem)
{
    return TestDatabase::instance().scalar(
        QStringLiteral("select coalesce((select string_agg(id_acerto::text, ',' order by id_acerto) "
                       "                   from zorva_pec.acerto where id_ordem_compra_gado = %1), '') || ' / ' || "
                       "       (select string_agg(id_nota_fiscal_produtor || '>' || coalesce(id_acerto::text, '-'), "
                       "                          ',' order by id_nota_fiscal_produtor) "
                       "          from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1)")
            .arg(ordem));
}

TEST(SettlementLinksDrivenTest, ANewSettlementLeftWithoutALotGivesBackWhatOpeningItTook)
{
    demoWeekToToday();
    // Demo order 2 (second row) is settled by settlement 1, its only lot and its producer
    // invoice 2 with it: "Novo Acerto" takes its rancher and property, stores the settlement and
    // links the property's producer invoices to it.
    ASSERT_EQ(vinculos(2), QStringLiteral("1 / 2>1"));
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton4
window "Detalhe do Acerto"
close
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
click SpeedButton6
message
answer Não
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
close
window "Faturamento de Entrada"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(vinculos(2), QStringLiteral("1 / 2>1"));
    EXPECT_EQ(testing_support::rowsOf(r.result(11)).size(), 1) << r.log();
    EXPECT_EQ(r.result(13)[QStringLiteral("text")].toString(), QStringLiteral("Deseja excluir o Acerto selecionado?"));
    EXPECT_EQ(testing_support::rowsOf(r.result(16)).size(), 1) << "\"Não\" deletes nothing\n" << r.log();
}

TEST(SettlementLinksDrivenTest, ADeletedSettlementFreesItsProducerInvoices)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    // Demo order 6 (sixth row): settlement 6, without lots, referencing producer invoice 7.
    ASSERT_EQ(vinculos(6), QStringLiteral("6 / 7>6"));
    db.exec(
        QStringLiteral("create table zorva_pec.copia_acerto_6 as select * from zorva_pec.acerto where id_acerto = 6"));
    auto volta = qScopeGuard([&db] {
        db.exec(
            QStringLiteral("delete from zorva_pec.acerto where id_acerto = 6;"
                           "insert into zorva_pec.acerto select * from zorva_pec.copia_acerto_6;"
                           "update zorva_pec.nota_fiscal_produtor set id_acerto = 6 where id_nota_fiscal_produtor = 7;"
                           "drop table zorva_pec.copia_acerto_6"));
    });
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down Down Down Down Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton6
message
answer Sim
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
close
window "Faturamento de Entrada"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(vinculos(6), QStringLiteral(" / 7>-"));
    EXPECT_TRUE(testing_support::rowsOf(r.result(10)).isEmpty()) << r.log();
}

} // namespace
