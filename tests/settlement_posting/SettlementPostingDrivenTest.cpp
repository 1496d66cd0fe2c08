// Posting as a clerk meets it in the library the host loads: on the demo order of one owner and
// one property, "Novo Acerto" adds the order's only lot, which posts the new settlement into its
// entry invoice, not yet emitted; the settlement's invoice grid then shows its number.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

TEST(SettlementPostingDriven, AddingTheLotOfANewSettlementCreatesItsEntryInvoice)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    QTemporaryDir dir;
    // Order 1 is the list's first row.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton4
window "Detalhe do Acerto"
cells DBGrid6
close
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
cells DBGridDevolucoes
grab F_FaturamentoDetalhe %1/detalhe.png
close
closed F_FaturamentoDetalhe
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    // The invoice of the new settlement: numbered, with its item, taxes and record 'D'.
    const QString nota = db.scalar(QStringLiteral(
        "select n.nota_entrada || '/' || ((select count(*) from zorva_pec.item_especie_nota i "
        "                                   where i.sequencial_nota_entrada = n.sequencial_nota_entrada) > 0) || '/' || "
        "       ((select count(*) from zorva_mat.tributacao_entrada t where t.sequencial_nota_entrada = n.sequencial_nota_entrada) > 0) "
        "       || '/' || nf.situacao "
        "  from zorva_pec.acerto a join zorva_mat.nota_entrada n on n.sequencial_nota_entrada = a.sequencial_nota_entrada "
        "  join zorva_nfe.nota_fiscal nf on nf.id_nota_fiscal = n.id_nota_fiscal "
        " where a.id_ordem_compra_gado = 1"));
    const QString numero = nota.section(u'/', 0, 0);
    EXPECT_EQ(nota.section(u'/', 1), QStringLiteral("true/true/D")) << nota.toStdString();
    EXPECT_EQ(testing_support::rowsOf(r.result(12)).size(), 1) << r.log();
    const QList<QStringList> notas = testing_support::rowsOf(r.result(13));
    ASSERT_FALSE(notas.isEmpty()) << r.log();
    EXPECT_TRUE(notas.first().contains(numero)) << notas.first().join(u'|').toStdString();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
}
