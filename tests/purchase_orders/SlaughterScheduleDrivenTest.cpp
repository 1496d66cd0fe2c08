// "Altera Escala de Abate" as a buyer meets it in the library the host loads: from the billing
// list to the lot page of the demo's order 1, the schedule of its day and line with its rows and
// totals, and its lot delayed one place.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::TestDatabase;

namespace {

// Replays a buyer's clicks through the host and checks what the windows report against figures
// queried straight from the database. The expected totals and lot count are read before the script
// runs, so they describe the schedule before the delay. The grid is read once before and once
// after the click on btnRetarda, and the stored sequences are queried last.
TEST(SlaughterScheduleDrivenTest, TheLotPageOpensTheDaysScheduleWhereItsLotIsDelayed)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    // Runs on every exit, including a failed ASSERT, which returns early. Setting the sequence to
    // the lot's id gives lots 1 and 2 the places 1 and 2 again, undoing the swap for later tests.
    const auto devolve = qScopeGuard([&] {
        db.exec(
            QStringLiteral("update zorva_pec.lote_abate set sequencia = id_lote_abate where id_lote_abate in (1, 2)"));
    });
    // Read after demoWeekToToday, since the day is not fixed; both queries below filter on this
    // text.
    const QString dia = db.scalar(
        QStringLiteral("select to_char(data, 'YYYY-MM-DD') from zorva_pec.lote_abate where id_lote_abate = 1"));
    // Sums the heads in the pens of the day's lots. The condition picks the sex through the
    // species of the received item, and "true" keeps them all. With no matching row coalesce
    // yields "0" rather than an empty text.
    auto total = [&](const char *condicao) {
        return db.scalar(
            QStringLiteral("select coalesce(sum(c.quantidade), 0) from zorva_pec.lote_abate l "
                           "join zorva_pec.ordem_compra_gado o using (id_ordem_compra_gado) "
                           "join zorva_pec.lote_abate_curral c using (id_lote_abate) "
                           "join zorva_pec.item_recebimento_gado i using (id_item_recebimento_gado) "
                           "join zorva_pec.especie_gado e on e.id_especie_gado = i.id_especie_gado "
                           "where l.data::date = '%1' and o.codigo_empresa = 1 and o.id_linha_producao = 1 "
                           "and %2")
                .arg(dia, QString::fromLatin1(condicao)));
    };
    // Counts lots without joining their pens, so a lot split over two pens still counts once.
    const QString lotes =
        db.scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate l join zorva_pec.ordem_compra_gado o using "
                                 "(id_ordem_compra_gado) where l.data::date = '%1' and o.codigo_empresa = 1 and "
                                 "o.id_linha_producao = 1")
                      .arg(dia));
    QTemporaryDir dir;
    // Results are numbered from 1 in script order: the schedule window is 10, its first cells 11,
    // the four totals 12 to 15, btnRetarda's state 16 and the cells after the delay 19. Adding or
    // removing a script line shifts these indexes.
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 "Lotes Abate"
click btnDetalheLote
window F_OrdemCompraAlteraEscalaAbate
cells DBGrid1
text Label_TotalBoi
text Label_TotalVaca
text Label_TotalGeral
text Label_TotalPrevisto
enabled btnRetarda
grab F_OrdemCompraAlteraEscalaAbate %1/escala.png
click btnRetarda
cells DBGrid1
close
window "Detalhe das Ordens de Compra de Matéria Prima"
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                                           .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(10)[QStringLiteral("title")].toString(), QStringLiteral("Altera Escala de Abate"));
    EXPECT_EQ(r.result(10)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
    const QList<QStringList> antes = rowsOf(r.result(11));
    ASSERT_EQ(QString::number(antes.size()), lotes) << r.log();
    // Order 1's lot first, in pen 11 with the pen keeper's note (the order has no reception note).
    EXPECT_EQ(antes[0].mid(0, 4),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("1")}));
    EXPECT_EQ(antes[0][5], QStringLiteral("11: dois animais mancando"));
    EXPECT_EQ(r.result(12).toString(), total("e.sexo = 'M'"));
    EXPECT_EQ(r.result(13).toString(), total("e.sexo = 'F'"));
    EXPECT_EQ(r.result(14).toString(), total("true"));
    EXPECT_EQ(r.result(15).toString(), total("true")); // every lot of the day is penned
    EXPECT_TRUE(r.result(16).toBool());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("escala.png"))).isNull());
    // Delayed: order 2's lot first, order 1's second, as stored.
    const QList<QStringList> depois = rowsOf(r.result(19));
    // Stops here if fewer than two rows came back, as both are indexed next.
    ASSERT_GE(depois.size(), 2);
    EXPECT_EQ(depois[0][3], QStringLiteral("2"));
    EXPECT_EQ(depois[1][3], QStringLiteral("1"));
    // Ordered by lot id, not by sequence: "2 1" means lot 1 now holds place 2 and lot 2 place 1.
    EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(sequencia::text, ' ' order by id_lote_abate) from "
                                       "zorva_pec.lote_abate where id_lote_abate in (1, 2)")),
              QStringLiteral("2 1"));
}

} // namespace
