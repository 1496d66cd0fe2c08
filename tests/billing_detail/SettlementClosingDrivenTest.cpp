// Closing a demo settlement and opening the demo order's bonuses as a clerk does in the library
// the host loads, with the settlement webhook pointed at a fake peer of our own.
#include "../billing_list/DemoWeek.h"
#include "FakeHttpServer.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

// The host replays the script and its results are read by position, counting the commands from 1:
// result 6 is the text of DBEdit_Numero, 7 the button's caption before the click and 10 its
// caption afterwards. A command added or removed in the middle of the script shifts the numbers
// used in the checks below.
TEST(SettlementClosingDrivenTest, ClosingADemoSettlementDeliversItsDocumentAndTheButtonThenReleases)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    ThreadedFakeHttpServer peer;
    peer.reply(200, R"({"status":"OK","message":"recebido"})");
    // The host learns of the peer through this row, so the address has to be in the table before
    // the script runs. The resource's own path is appended to it, which is why the request arrives
    // at /acerto-pecuarista.
    db.exec(QStringLiteral("update zorva_mat.integracao_api set url = '%1' where id_integracao_api = 61")
                .arg(peer.baseUrl()));
    QTemporaryDir dir;
    // Order 2 (second row) has settlement 1, posted and still open.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
text B_Encerrar
click B_Encerrar
shows Label_Integracao "Encerramento enviado"
text B_Encerrar
grab F_FaturamentoDetalhe %1/encerrado.png
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    // The address is cleared before the first assertion, because a failed ASSERT returns from the
    // test at once and would leave the demo pointing at a peer that is gone.
    db.exec(QStringLiteral("update zorva_mat.integracao_api set url = null where id_integracao_api = 61"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(6).toString(), QStringLiteral("2")) << r.log();
    EXPECT_EQ(r.result(7).toString(), QStringLiteral("Encerrar"));
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Liberar")) << r.log();
    // An image file that was not written, or that cannot be decoded, loads as a null QImage, so
    // this also proves that the grab command ran.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("encerrado.png"))).isNull());
    EXPECT_EQ(db.scalar(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = 1")),
              QStringLiteral("1"));
    const QList<RecordedRequest> pedidos = peer.requests();
    // The count must hold before pedidos[0] is read; with no request recorded the index would be
    // out of range.
    ASSERT_EQ(pedidos.size(), 1) << r.log();
    EXPECT_EQ(pedidos[0].method, "POST");
    EXPECT_EQ(pedidos[0].path, "/acerto-pecuarista");
    const auto documento = nlohmann::ordered_json::parse(pedidos[0].body.toStdString());
    EXPECT_EQ(documento["operacao"], "insert");
    EXPECT_EQ(documento["id_integracao"], 1);
    EXPECT_EQ(documento["dados"]["forma_pagamento"].size(), 2u);
    ASSERT_EQ(documento["dados"]["documentos"].size(), 1u);
    // Its species items carry the species' receiving material.
    const QStringList materiais =
        db.scalar(
              QStringLiteral("select string_agg(codigo_material_recebimento::text, ',') from zorva_pec.especie_gado"))
            .split(u',');
    // Without this check an empty item list would pass, since the loop below would then compare
    // nothing.
    ASSERT_FALSE(documento["dados"]["documentos"][0]["itens"].empty());
    for (const auto &item : documento["dados"]["documentos"][0]["itens"])
        EXPECT_TRUE(materiais.contains(QString::number(item["codigo_produto"].get<int>()))) << item.dump();
    // Order 2 is expected to start with the caption "Encerrar", so the settlement is opened again
    // for the next run over the same demo data.
    db.exec(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = 1"));
}

// Positions count from 1 here too: 9 and 10 come from the "Bônus" window, 14 to 16 from its detail
// window, and 24 is the same lot grid read again after the F3 choice.
TEST(SettlementClosingDrivenTest, BonusesOfTheDemoOrderOpenFromTheSettlementForm)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // Order 1 (first row) takes part in the bonus programme and has no settlement yet.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
enabled B_Bonus
click B_Bonus
window "Bônus"
text DBLookupComboBox1
cells cxGrid1DBTableView1
grab F_Bonus %1/bonus.png
click B_Altera
window "Detalhes Bônus"
text DBText_Ordem
text DBMemo_Justificativa
cells cxGrid1
grab F_BonusDetalhe %1/bonus_detalhe.png
click SpeedButton1
key F3
window F_PesquisaGlobal5
key Return
closed F_PesquisaGlobal5
window "Detalhes Bônus"
cells cxGrid1
close
window "Bônus"
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(6).toBool());
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("(01) Frigorífico Vale do Capim Ltda")) << r.log();
    const QList<QStringList> bonus = testing_support::rowsOf(r.result(10));
    ASSERT_EQ(bonus.size(), 1) << r.log();
    EXPECT_EQ(bonus[0], (QStringList{QStringLiteral("1"), QStringLiteral("1,50")}));
    EXPECT_EQ(r.result(14).toString(), QStringLiteral("1"));
    EXPECT_EQ(r.result(15).toString(), QStringLiteral("Fornecedor fiel há mais de cinco safras"));
    const QList<QStringList> lotes = testing_support::rowsOf(r.result(16));
    ASSERT_EQ(lotes.size(), 1) << r.log();
    EXPECT_EQ(lotes[0].value(5), QStringLiteral("Lote acima do peso de referência")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("bonus_detalhe.png"))).isNull());
    // A new lot row takes the lot chosen with F3 in its first cell; closing drops it.
    const QList<QStringList> comNova = testing_support::rowsOf(r.result(24));
    // Two rows are expected: the stored lot seen in result 16, and the new one still being edited.
    ASSERT_EQ(comNova.size(), 2) << r.log();
    EXPECT_EQ(comNova[1].value(0), QStringLiteral("1"));
    // The table is read after the windows were closed without saving. A count of 1 shows that the
    // second grid row existed on screen and was not stored.
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select count(*) from zorva_pec.bonus_pecuarista_lote bl join zorva_pec.bonus_pecuarista b "
                  "on b.id_bonus_pecuarista = bl.id_bonus_pecuarista where b.id_ordem_compra_gado = 1")),
              QStringLiteral("1"));
}

} // namespace
