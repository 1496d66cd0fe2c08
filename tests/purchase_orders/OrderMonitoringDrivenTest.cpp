// The order detail's page "Monitoramento" as a clerk meets it in the library the host loads: from
// the billing list of company 2 (whose plant works with the monitoring service), "Detalhe" and
// the settlement form's "Detalhes" of the received demo order 20, the requests of its property;
// the open request consulted at a scripted service on 127.0.0.1 shows its answer and verdict, and
// the order its TAC number.
#include "../billing_list/DemoWeek.h"
#include "FakeHttpServer.h"
#include "FakeMonitoramento.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::TestDatabase;

namespace {

TEST(OrderMonitoringDrivenTest, TheOpenRequestOfTheOrdersPropertyIsConsultedAndThePageShowsTheVerdict)
{
    demoWeekToToday();
    ThreadedFakeHttpServer servico;
    FakeMonitoramento::configura(servico.baseUrl() + QStringLiteral("/api"));
    servico.reply(200, R"({"X-Token":"tok-host","message":"ok"})");
    servico.reply(200, R"([{"status":"Concluída","status_solicitacao":"2","parecer":"Sem restrições",)"
                       R"("data_conclusao":"2026-12-18 16:40:00"}])");
    servico.reply(200, R"([{"situacao":"1","id":"TAC-52011","biomas":"Cerrado","tipo_monitoramento":"Geográfico",)"
                       R"("parecer":"Sem desmatamento após 2008 e sem embargos.","status":"Liberado"}])");
    QTemporaryDir dir;
    const HostRun r = testing_support::driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
select DBLookupComboBox1 "( 02) Carnes Serra Azul S.A."
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Numero
text btnIntegracaoNicePlanet
select PageControl1 "Monitoramento"
cells DBGrid_Solicitacao
grab F_OrdemCompraDetalhe %1/antes.png
click btnAtualizaSolicitacao
message
answer OK
window "Detalhe das Ordens de Compra de Matéria Prima"
shows DBGrid_Solicitacao Respondida
cells DBGrid_Solicitacao
cells DBGrid_Monitoramento
text btnIntegracaoNicePlanet
grab F_OrdemCompraDetalhe %1/depois.png
select PageControl1 "Negociação"
text edtNumeroMonitoramentoTac
click B_Sair
closed F_OrdemCompraDetalhe
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                                                            .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("20"));
    // The newest request of the property has no monitoring number: the button consults it.
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Consultar Monitoramento"));
    const QList<QStringList> antes = testing_support::rowsOf(r.result(12));
    ASSERT_EQ(antes.size(), 1);
    EXPECT_EQ(
        antes[0].mid(0, 1) + antes[0].mid(2, 4),
        (QStringList{"SOL-520011", "FATURISTA", "Em Análise", "Genésio Pimentel Arruda", "Fazenda Cachoeirinha"}));
    EXPECT_EQ(r.result(15).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Operação realizada com sucesso!"));
    EXPECT_EQ(testing_support::rowsOf(r.result(19)).value(0).value(3), QStringLiteral("Respondida"));
    const QList<QStringList> monitoramento = testing_support::rowsOf(r.result(20));
    ASSERT_EQ(monitoramento.size(), 1);
    EXPECT_EQ(monitoramento[0].value(0), QStringLiteral("TAC-52011"));
    EXPECT_EQ(monitoramento[0].value(2), QStringLiteral("Liberado"));
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("Solicitar Monitoramento"));
    EXPECT_EQ(r.result(24).toString(), QStringLiteral("TAC-52011"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("antes.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("depois.png"))).isNull());

    // What was stored: the request, which now belongs to the order, and the order's TAC number.
    auto &db = TestDatabase::instance();
    EXPECT_EQ(db.scalar(QStringLiteral("select id_ordem_compra_gado || ' ' || situacao_solicitacao || ' ' || "
                                       "id_monitoramento || ' ' || situacao_monitoramento from "
                                       "zorva_pec.ordem_compra_monitoramento where id_solicitacao = 'SOL-520011'")),
              QStringLiteral("20 2 TAC-52011 1"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select numero_monitoramento_tac from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = 20")),
              QStringLiteral("TAC-52011"));
    const QList<RecordedRequest> pedidos = servico.requests();
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[1].path, "/api/solicitacao/consulta/SOL-520011");
    db.exec(QStringLiteral(
        "update zorva_pec.ordem_compra_monitoramento set id_ordem_compra_gado = null, situacao_solicitacao = 1, "
        "id_monitoramento = null, situacao_monitoramento = 0 where id_solicitacao = 'SOL-520011';"
        "update zorva_pec.ordem_compra_gado set numero_monitoramento_tac = null where id_ordem_compra_gado = 20;"
        "delete from zorva.envio_externo where nome_recurso like 'solicitacao%'"));
}

} // namespace
