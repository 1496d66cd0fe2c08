// The monitoring requests of a purchase order as the order stores them: the checks before a new
// request (the property's CAR, a request still pending), a new request's answer kept only with a
// request id and with every result detail, a consulted request taking the service's situation and,
// once answered, its result and the order's TAC number; one round through the scripted service.
#include "Builders.h"
#include "Fixtures.h"
#include "MonitoramentoOrdem.h"
#include "core/DateTime.h"
#include "db/Transaction.h"

using namespace monitoramento_teste;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
namespace pedidos = monitoramento_ordem;

namespace {

// Each test changes the order's request rows through the functions in pedidos and then reads them
// back with SQL, so what is compared is what the database holds. SetUp gives the rancher and the
// property the identifiers a request needs, writes go through emTransacao(), and linhas() flattens
// the property's request rows into one string. respondida() supplies the fully answered request
// that two tests store, one as a new request and one as a consulted one. TearDown removes the
// rows, so the next test starts with none.
class OrderRequests : public Monitoramento {
protected:
    void SetUp() override
    {
        Monitoramento::SetUp();
        // Both updates travel in one call, with %1 as the property and %2 as its owner. The CAR
        // written here is what lets the first VerificaNova of the checks test pass, and it is the
        // number that NumeroCar looks up in the last test.
        sql(QStringLiteral("update zorva_pec.propriedade_rural set numero_car = 'MS-5000001-7A1B2C3D', "
                           "codigo_fazenda_integracao = 'FAZ-1', id_integracao_vinculo = 'VCL-1' "
                           "where id_propriedade_rural = %1;"
                           "update zorva_pec.pecuarista set id_integracao = 'PEC-1' where id_entidade = %2")
                .arg(pecuarista.idPropriedadeRural())
                .arg(pecuarista.idEntidade()));
    }
    void TearDown() override
    {
        // Deleting by property rather than by order also removes a row that has no order yet, such
        // as the one the consulting test inserts. It runs before the members are destroyed, while
        // the order and the property still exist.
        sql(QStringLiteral("delete from zorva_pec.ordem_compra_monitoramento where id_propriedade_rural = %1")
                .arg(pecuarista.idPropriedadeRural()));
        Monitoramento::TearDown();
    }
    // The commit is reached only when f returns. If f throws, the exception passes through here,
    // the commit is skipped and t is destroyed with the work uncommitted.
    template <class F>
    void emTransacao(F f)
    {
        platform::db::Transaction t(db());
        f();
        t.commit();
    }
    // A row reads "order request user situation monitoring", with "-" for a null order or
    // monitoring id, and no rows give an empty string. The other three columns are not coalesced:
    // in SQL a null there makes the whole piece null and string_agg skips it, so a row without a
    // user would be missing from the result instead of showing a gap.
    QString linhas() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(coalesce(id_ordem_compra_gado::text, '-') || ' ' || "
                                     "id_solicitacao || ' ' || usuario_solicitacao || ' ' || situacao_solicitacao || "
                                     "' ' || coalesce(id_monitoramento, '-'), ', ' order by "
                                     "id_ordem_compra_monitoramento), '') from zorva_pec.ordem_compra_monitoramento "
                                     "where id_propriedade_rural = %1")
                          .arg(pecuarista.idPropriedadeRural()));
    }
    qint64 propriedade() const { return pecuarista.idPropriedadeRural(); }

    Empresa empresa;
    Pecuarista pecuarista;
    // Must stay below the two members it is built from, because C++ initializes members in the
    // order they are declared and destroys them in reverse.
    OrdemCompra ordem{empresa, pecuarista};
};

// The request's status is 2 and the monitoring's is 3, so a mix-up between situacao_solicitacao
// and situacao_monitoramento would show in the comparisons. TAC-88 is the value expected later
// both in the request row and in the order's TAC columns.
TMonitoramento respondida()
{
    TMonitoramento m;
    m.idSolicitacao = QStringLiteral("7001");
    m.status_solicitacao = QStringLiteral("2");
    m.smessage = QStringLiteral("Monitoramento concluído");
    m.monitoramento = QStringLiteral("TAC-88");
    m.status_monitoramento = QStringLiteral("3");
    m.data_conclusao = platform::makeDateTime(QDate(2026, 12, 18), QTime(16, 40));
    m.bioma = QStringLiteral("Cerrado");
    m.parecer = QStringLiteral("Embargo parcial");
    m.nao_teve_comercializacao = QStringLiteral("S");
    m.user_alteracao_partida = QStringLiteral("ana.souza");
    m.blockChainHash = QStringLiteral("0xab12");
    m.analise_cartografica_complemento = QStringLiteral("Sobreposição de 3 ha");
    m.latitudeDecimal = QStringLiteral("-20.6120");
    m.pdf = QStringLiteral("https://servico.test/TAC-88.pdf");
    return m;
}

TEST_F(OrderRequests, ANewRequestNeedsTheCarAndNoRequestPending)
{
    EXPECT_EQ(pedidos::VerificaNova(db(), ordem.id(), propriedade()), std::nullopt);
    // Situation 1 with no id_monitoramento is what counts as pending.
    sql(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, "
                       "id_ordem_compra_gado, id_propriedade_rural, id_solicitacao, situacao_solicitacao) values "
                       "(nextval('zorva_pec.sq_ordem_compra_monitoramento'), %1, %2, '6001', 1)")
            .arg(ordem.id())
            .arg(propriedade()));
    EXPECT_EQ(pedidos::VerificaNova(db(), ordem.id(), propriedade()), pedidos::Recusa::Pendente);
    // Only id_monitoramento changes and the situation stays 1, so it is the monitoring id that
    // ends the wait here.
    sql(QStringLiteral("update zorva_pec.ordem_compra_monitoramento set id_monitoramento = 'TAC-1' "
                       "where id_propriedade_rural = %1")
            .arg(propriedade()));
    EXPECT_EQ(pedidos::VerificaNova(db(), ordem.id(), propriedade()), std::nullopt);
    // A lone blank counts as no CAR. The request row still has its TAC-1, so the refusal cannot
    // come from the pending check.
    sql(QStringLiteral("update zorva_pec.propriedade_rural set numero_car = ' ' where id_propriedade_rural = %1")
            .arg(propriedade()));
    EXPECT_EQ(pedidos::VerificaNova(db(), ordem.id(), propriedade()), pedidos::Recusa::SemCar);
}

TEST_F(OrderRequests, ANewRequestsAnswerIsKeptOnlyWithARequestId)
{
    // An empty id and "0" both mean that the service registered nothing. GravaNova then returns
    // normally and the transaction commits, but no row may appear.
    for (const char *id : {"", "0"}) {
        TMonitoramento falha;
        falha.idSolicitacao = QString::fromLatin1(id);
        falha.status_solicitacao = QStringLiteral("3");
        falha.smessage = QStringLiteral("Serviço indisponível");
        emTransacao([&] { pedidos::GravaNova(db(), ordem.id(), propriedade(), falha); });
    }
    EXPECT_EQ(linhas(), QString());

    emTransacao([&] { pedidos::GravaNova(db(), ordem.id(), propriedade(), respondida()); });
    // FATURISTA is not part of respondida(), so the user is filled in on the storing side.
    EXPECT_EQ(linhas(), QStringLiteral("%1 7001 FATURISTA 2 TAC-88").arg(ordem.id()));
    // The details are joined with "|" into one value; since || with a null gives null, a single
    // detail left unstored spoils the whole comparison. The last piece is a boolean, "true" when
    // data_solicitacao is less than a minute old.
    EXPECT_EQ(
        scalar(QStringLiteral("select mensagem || '|' || situacao_monitoramento || '|' || data_conclusao || '|' || "
                              "comercializacao || '|' || usuario_alteracao_pertida || '|' || blockchainhash || "
                              "'|' || analise_cartografica_compl || '|' || latitude_decimal || '|' || "
                              "link_pdf_resultado || '|' || (data_solicitacao > localtimestamp - interval "
                              "'1 minute') from zorva_pec.ordem_compra_monitoramento where id_propriedade_rural = "
                              "%1")
                   .arg(propriedade())),
        QStringLiteral("Monitoramento concluído|3|2026-12-18 16:40:00|S|ana.souza|0xab12|Sobreposição de 3 "
                       "ha|-20.6120|https://servico.test/TAC-88.pdf|true"));
}

TEST_F(OrderRequests, AConsultedRequestTakesItsSituationAndOnceAnsweredTheOrdersTacNumber)
{
    // The insert leaves the order out, and its returning clause gives the row key that
    // GravaConsulta takes.
    const qint64 linha = scalar(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento "
                                               "(id_ordem_compra_monitoramento, id_propriedade_rural, id_solicitacao, "
                                               "usuario_solicitacao, situacao_solicitacao) values "
                                               "(nextval('zorva_pec.sq_ordem_compra_monitoramento'), %1, '7001', "
                                               "'FATURISTA', 0) returning id_ordem_compra_monitoramento")
                                    .arg(propriedade()))
                             .toLongLong();
    TMonitoramento emAnalise;
    emAnalise.idSolicitacao = QStringLiteral("7001");
    emAnalise.status_solicitacao = QStringLiteral("1");
    emAnalise.smessage = QStringLiteral("Em análise");
    // This answer has no monitoring id yet: the situation moves from 0 to 1, but the order's TAC
    // columns stay null even though Principal is asked for.
    emTransacao([&] { pedidos::GravaConsulta(db(), linha, ordem.id(), emAnalise, pedidos::NumeroTac::Principal); });
    // a request made outside an order takes the order
    EXPECT_EQ(linhas(), QStringLiteral("%1 7001 FATURISTA 1 -").arg(ordem.id()));
    // Gives the principal number first and the receiving one second, with "-" for null. It queries
    // again on each call, so it shows the state after the latest write.
    auto tacs = [&] {
        return scalar(QStringLiteral("select coalesce(numero_monitoramento_tac, '-') || ' ' || "
                                     "coalesce(numero_monit_tac_receb, '-') from zorva_pec.ordem_compra_gado "
                                     "where id_ordem_compra_gado = %1")
                          .arg(ordem.id()));
    };
    EXPECT_EQ(tacs(), QStringLiteral("- -"));

    // Recebimento fills only the second column, giving "- TAC-88". Storing the same answer again
    // as Principal fills the first and leaves the second as it was.
    emTransacao(
        [&] { pedidos::GravaConsulta(db(), linha, ordem.id(), respondida(), pedidos::NumeroTac::Recebimento); });
    EXPECT_EQ(linhas(), QStringLiteral("%1 7001 FATURISTA 2 TAC-88").arg(ordem.id()));
    EXPECT_EQ(tacs(), QStringLiteral("- TAC-88"));
    emTransacao([&] { pedidos::GravaConsulta(db(), linha, ordem.id(), respondida(), pedidos::NumeroTac::Principal); });
    EXPECT_EQ(tacs(), QStringLiteral("TAC-88 TAC-88"));
    // the banner of the calendar reads the verdict
    EXPECT_EQ(scalar(QStringLiteral("select zorva_pec.pkg_ordem_compra_monitoramento__status_monitoramento(%1)")
                         .arg(ordem.id())),
              QStringLiteral("Bloqueado"));
}

// The client's answer to a new request, from the scripted service, kept as the order's request.
TEST_F(OrderRequests, TheServicesAnswerToANewRequestBecomesTheOrdersRequest)
{
    // The id comes as a number and the situation as text, and both must end up in the row as 7002
    // and 1. The empty data_conclusao must not make the call fail.
    servico.responde("/solicitacao", 200,
                     R"({"insert_id":7002,"status":"Solicitação registrada","status_solicitacao":"1",)"
                     R"("data_solicitacao":"2026-12-19 10:15:00","data_conclusao":""})");
    tNicePlanetAPI api(db());
    const TMonitoramento m = api.obterMonitoramento(
        pedidos::NumeroCar(db(), propriedade()), QStringLiteral("UN-01"), QString::number(ordem.id()), QString(), false,
        QStringLiteral("0"), QStringLiteral("Embarque na sexta"), QString::number(propriedade()));
    ASSERT_TRUE(api.sucesso()) << m.smessage.toStdString();
    emTransacao([&] { pedidos::GravaNova(db(), ordem.id(), propriedade(), m); });
    EXPECT_EQ(linhas(), QStringLiteral("%1 7002 FATURISTA 1 -").arg(ordem.id()));
    // The stored row has situation 1 and no monitoring id, so the order's next request is refused
    // just as in the first test.
    EXPECT_EQ(pedidos::VerificaNova(db(), ordem.id(), propriedade()), pedidos::Recusa::Pendente);
}

} // namespace
