// The monitoring of a property against the scripted service: the rancher and property lookups, a
// new request and the refresh of one, their log rows and the secrets they keep out of them, and
// the request asked through the outbox, off the window's thread.
#include "Builders.h"
#include "EnvioEmSegundoPlano.h"
#include "Fixtures.h"
#include "Integracoes.h"
#include "MonitoramentoPropriedade.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QWidget>

using namespace monitoramento_teste;
using namespace nice_planet;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

// SetUp stores this CAR on the test property and pede sends it by default, so a lookup by CAR
// finds the row the fixture made. Changing the value in one place keeps both sides in step.
const QString kCar = QStringLiteral("MS-5000001-7A1B2C3D");

// The company, rancher and order are members, so they are built before SetUp runs and their ids
// are ready for its SQL. The tests then call the API client directly and compare three things: the
// result, the requests the service received and the log rows.
class Propriedades : public Monitoramento {
protected:
    // One test calls this again for each of its cases, so it must stay repeatable: it updates rows
    // the members already created and inserts none.
    void SetUp() override
    {
        Monitoramento::SetUp();
        // Afterwards the property carries FAZ-1 and VCL-1 and its owner PEC-1. A new request takes
        // its ids from these rows, not from the service, so nulling one of them is how a test
        // makes that lookup fail.
        sql(QStringLiteral(
                "update zorva_pec.propriedade_rural set numero_car = '%1', codigo_fazenda_integracao = 'FAZ-1',"
                "  id_integracao_vinculo = 'VCL-1' where id_propriedade_rural = %2;"
                "update zorva_pec.pecuarista set id_integracao = 'PEC-1' where id_entidade = %3")
                .arg(kCar)
                .arg(pecuarista.idPropriedadeRural())
                .arg(pecuarista.idEntidade()));
    }
    QString ordemId() const { return QString::number(ordem.id()); }
    QString propriedadeId() const { return QString::number(pecuarista.idPropriedadeRural()); }

    // An empty id asks for a new request, which is posted to the service; a given id refreshes
    // that request with two reads. The order and property ids always come from the fixture, so a
    // test varies just the CAR, the id and whether a message is shown.
    TMonitoramento pede(tNicePlanetAPI &api, const QString &car = kCar, const QString &id = {}, bool exibe = false)
    {
        return api.obterMonitoramento(car, QStringLiteral("UN-01"), ordemId(), id, exibe, QStringLiteral("1"),
                                      QStringLiteral("Urgente: embarque sexta"), propriedadeId());
    }

    // Declaration order matters here: the order is constructed from the company and the rancher,
    // so both have to be declared before it, and they are destroyed after it.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
};

// The id arrives as a JSON number and is expected back as the text 7001. The empty data_conclusao
// is expected to become an invalid date, not an error.
const QByteArray kNovaOk = R"({"insert_id":7001,"status":"Solicitação registrada","status_solicitacao":"1",)"
                           R"("data_solicitacao":"2026-12-19 10:15:00","data_conclusao":""})";
// The reply is a list with one record and holds no request id, so a refresh has to keep the id it
// was asked with.
const QByteArray kConsultaRespondida =
    R"([{"status":"Concluída","status_solicitacao":"2","parecer":"Sem restrições","data_conclusao":"2026-12-18 16:40:00"}])";
// In this raw string each slash of the PDF address follows two backslashes. JSON decoding turns
// them into one, so a backslash is still left before the slash, and the client has to remove it to
// give the plain address the refresh test expects.
const QByteArray kMonitoramento =
    R"([{"situacao":"2","id":"TAC-88","biomas":"Cerrado","latitude":"-20.61","longitude":"-53.48",)"
    R"("coordenadas_alteradas":"N","tipo_monitoramento":"Completo","data_monitoramento":"2026-12-18 16:30:00",)"
    R"("analista":"Ana Souza","anotacoes":"Embargo parcial","status":"Finalizado","latitudeDecimal":"-20.6120",)"
    R"("longitudeDecimal":"-53.4871","id_smba":"SMBA-3","nao_teve_comercializacao":"0",)"
    R"("data_cadastro_partida":"2026-12-17","user_alteracao_partida":"geo.analista","blockChainHash":"0xabc",)"
    R"("analise_cartografica_complemento":"Área de reserva","analise_cartografica_parecer":"Conforme",)"
    R"("PDF":"https:\\/\\/laudos.test\\/7001.pdf","parecer":"Alerta de desmatamento"}])";

// ----------------------------------------------------------------------------------------------
// Lookups

TEST_F(Propriedades, ARancherLookedUpAtTheServiceEndsAsItsReplySays)
{
    // levanta marks a reply that makes the lookup raise instead of returning a status. That is the
    // case for 12, which is valid JSON but neither a list, an object nor false; its failure is
    // still logged.
    struct Caso {
        QByteArray resposta;
        QString id, status, situacao, mensagem;
        bool levanta;
    } casos[] = {
        {"false", "", "", "Falha na Execução", "Pecuarista não localizado!", false},
        {"FALSE", "", "", "Falha na Execução", "Pecuarista não localizado!", false},
        {R"([{"id":"PEC-9","status":"ativo"}])", "PEC-9", "ativo", "Executada", "Operação realizada com sucesso!",
         false},
        {R"({"message":"Token expirado"})", "", "Listar Pecuarista - Token expirado - CPF: 123.456.789-09",
         "Falha na Execução", "Listar Pecuarista - Token expirado - CPF: 123.456.789-09", false},
        {"12", "", "", "Falha na Execução", "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        // Emptying the log makes row positions predictable in each case: row 0 is the login's and
        // row 1 the lookup's.
        sql(QStringLiteral("delete from zorva_mat.integracao_log"));
        // Without this, value(0) further down would still be the first case's request and the body
        // check would prove nothing for the later ones.
        servico.requests().clear();
        servico.responde("/pecuarista/consulta", 200, c.resposta);
        tNicePlanetAPI api(db());
        TPecuarista p;
        bool levantou = false;
        try {
            p = api.listarPecuarista(QStringLiteral("123.456.789-09"), ordemId());
        } catch (const platform::Exception &) {
            // When the call raises, the assignment to p never happens. It keeps its empty fields,
            // which is why the raising case expects an empty id and status.
            levantou = true;
        }
        EXPECT_EQ(levantou, c.levanta);
        EXPECT_EQ(p.idPecuarista, c.id);
        EXPECT_EQ(p.status, c.status);
        // value(1) yields an empty Log when the row is missing, so a lookup that logged nothing
        // shows up as failed comparisons instead of an out-of-range access.
        const Log l = logs().value(1);
        EXPECT_EQ(l.situacao, c.situacao);
        if (!c.levanta) {
            EXPECT_EQ(l.mensagem, c.mensagem);
        }
        EXPECT_EQ(l.chave, QStringLiteral("OC ") + ordemId());
        EXPECT_EQ(l.identificador, QStringLiteral("Ordem Compra Gado - ") + ordemId());
        EXPECT_EQ(servico.chamadas("/pecuarista/consulta").value(0).body, "{\"cpf\":\"123.456.789-09\"}");
    }
    tNicePlanetAPI api(db());
    // The loop's last case left its requests behind. They are cleared so that the check below
    // shows that an empty CPF is answered locally, without even a login.
    servico.requests().clear();
    EXPECT_EQ(api.listarPecuarista(QString(), ordemId()).status, QStringLiteral("CPF não Informado"));
    EXPECT_TRUE(servico.requests().isEmpty());
}

// The ids in the replies differ from the FAZ-1 and PEC-1 stored by SetUp, so a result of FAZ-9 or
// PEC-9 can only have come from the service. The three parts share one client and one request
// list.
TEST_F(Propriedades, APropertyLookedUpAtTheServiceFindsItsRancherByDocumentOrByItsLinks)
{
    // Found, and its rancher by the owner's CPF, formatted.
    servico.responde("/propriedade/consulta", 200, R"([{"id":"FAZ-9","status":"ativa"}])");
    servico.responde("/pecuarista/consulta", 200, R"([{"id":"PEC-9","status":"ativo"}])");
    tNicePlanetAPI api(db());
    TPropriedade p = api.listarPropriedade(kCar, ordemId(), QString());
    EXPECT_EQ(p.idPropriedade, QStringLiteral("FAZ-9"));
    EXPECT_EQ(p.pecuarista.idPecuarista, QStringLiteral("PEC-9"));
    EXPECT_EQ(servico.chamadas("/propriedade/consulta").value(0).body, "{\"car\":\"" + kCar.toUtf8() + "\"}");
    // The caller passes no document: the lookup finds the owner's CPF itself and then makes the
    // rancher lookup with it.
    EXPECT_EQ(servico.chamadas("/pecuarista/consulta").value(0).body, "{\"cpf\":\"123.456.789-09\"}");

    // The rancher unknown by CPF: its link to the property names it.
    servico.responde("/propriedade/consulta", 200, R"([{"id":"FAZ-9","status":"ativa"}])");
    servico.responde("/pecuarista/consulta", 200, "false");
    // The first link belongs to another property on purpose. Taking the first record would give
    // PEC-X; matching on FAZ-9 gives PEC-7.
    servico.responde("/vinculos/FAZ-9", 200,
                     R"([{"propriedade":"FAZ-8","pecuarista":"PEC-X"},{"propriedade":"FAZ-9","pecuarista":"PEC-7"}])");
    p = api.listarPropriedade(kCar, ordemId(), servico.token);
    EXPECT_EQ(p.pecuarista.idPecuarista, QStringLiteral("PEC-7"));
    // The links are the last thing asked, so theirs is the last row. The request has no JSON body,
    // and the log keeps the end of its path, /FAZ-9, in that column instead.
    const Log vinculo = logs().last();
    EXPECT_EQ(vinculo.recurso, QStringLiteral("vinculos"));
    EXPECT_EQ(vinculo.jsonEnvio, QStringLiteral("/FAZ-9"));
    EXPECT_EQ(vinculo.situacao, QStringLiteral("Executada"));

    // A legal entity's CNPJ goes formatted as a CNPJ.
    testing_support::PecuaristaDados pj;
    pj.tipoEntidade = QStringLiteral("J");
    pj.cpfCnpj = QStringLiteral("90845205000160");
    Pecuarista juridica(pj);
    // The first arg fills every %1, so the entity's id serves all three updates, and the second
    // fills %2. The order's owner has to move to the legal entity as well as the CAR, so that
    // property, order and document all point to the same owner.
    sql(QStringLiteral(
            "update zorva_ven.entidade set cpf_cnpj = '90.845.205/0001-60' where id_entidade = %1;"
            "update zorva_pec.propriedade_rural set numero_car = 'MS-PJ' where id_entidade = %1;"
            "update zorva_pec.ordem_compra_gado set id_entidade_proprietario = %1 where id_ordem_compra_gado = %2")
            .arg(juridica.idEntidade())
            .arg(ordem.id()));
    servico.responde("/propriedade/consulta", 200, R"([{"id":"FAZ-J","status":"ativa"}])");
    servico.responde("/pecuarista/consulta", 200, R"([{"id":"PEC-J","status":"ativo"}])");
    api.listarPropriedade(QStringLiteral("MS-PJ"), ordemId(), servico.token);
    // last() is needed because the two earlier lookups in this test already recorded requests with
    // the CPF at the front of the list.
    EXPECT_EQ(servico.chamadas("/pecuarista/consulta").last().body, "{\"cpf\":\"90.845.205/0001-60\"}");
}

// An unknown property is handled differently from an unknown rancher: the same FALSE reply raises
// here, while the rancher lookup returns normally with the message in its status.
TEST_F(Propriedades, APropertyTheServiceDoesNotKnowRaisesItsMessage)
{
    servico.responde("/propriedade/consulta", 200, "FALSE");
    tNicePlanetAPI api(db());
    try {
        api.listarPropriedade(kCar, ordemId(), QString());
        FAIL() << "no exception";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Propriedade não encontrada para o car ") + kCar +
                                   QStringLiteral("! Por forvor verifique"));
    }
    // The failure is logged even though the call ends in an exception, so the row has to be
    // written before the exception leaves the client.
    EXPECT_EQ(logs().last().situacao, QStringLiteral("Falha na Execução"));
}

// The ids the ERP keeps: the given property before the order's, the order's owner before the
// property's.
TEST_F(Propriedades, TheOfflineLookupsTakeTheGivenPropertyFirstAndTheOrdersOwnerFirst)
{
    // This second rancher brings a property of its own, which plays the given property, while the
    // order still belongs to the fixture's rancher. That separates the two priorities: in the
    // first case the property is FAZ-2 but the rancher is still PEC-1.
    testing_support::PecuaristaDados outro;
    outro.cpfCnpj = QStringLiteral("987.654.321-00");
    Pecuarista recebimento(outro);
    const QString receb = QString::number(recebimento.idPropriedadeRural());
    // The cases build on each other, since nothing is restored between them. The second removes
    // FAZ-2, so in the fourth the given property is still unregistered and the order's FAZ-1 is
    // used, while the rancher falls through from the nulled PEC-1 to PEC-2. Reordering or
    // inserting a case changes what the later ones see.
    struct Caso {
        const char *nome;
        QString sqlAntes, propriedade;
        QString idPropriedade, idVinculo, idPecuarista, status;
    } casos[] = {
        {"both registered: the given one",
         "update zorva_pec.propriedade_rural set codigo_fazenda_integracao = 'FAZ-2',"
         " id_integracao_vinculo = 'VCL-2' where id_propriedade_rural = " +
             receb,
         receb, "FAZ-2", "VCL-2", "PEC-1", ""},
        {"the given one unregistered: the order's",
         "update zorva_pec.propriedade_rural set codigo_fazenda_integracao = null where id_propriedade_rural = " +
             receb,
         receb, "FAZ-1", "VCL-1", "PEC-1", ""},
        {"an id that is not a number", "", "abc", "FAZ-1", "VCL-1", "PEC-1", ""},
        {"the order's owner without id: the property's owner",
         "update zorva_pec.pecuarista set id_integracao = null where id_entidade = " +
             QString::number(pecuarista.idEntidade()) +
             "; update zorva_pec.pecuarista set id_integracao = 'PEC-2' where id_entidade = " +
             QString::number(recebimento.idEntidade()),
         receb, "FAZ-1", "VCL-1", "PEC-2", ""},
        {"none registered",
         "update zorva_pec.propriedade_rural set codigo_fazenda_integracao = null; "
         "update zorva_pec.pecuarista set id_integracao = null",
         receb, "", "", "", "Propriedade Rural não encontrado para este domínio!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.sqlAntes.isEmpty())
            sql(c.sqlAntes);
        tNicePlanetAPI api(db());
        const TPropriedade p = api.listarPropriedadeOffline(ordemId(), c.propriedade);
        EXPECT_EQ(p.idPropriedade, c.idPropriedade);
        EXPECT_EQ(p.idVinculo, c.idVinculo);
        EXPECT_EQ(p.pecuarista.idPecuarista, c.idPecuarista);
        EXPECT_EQ(p.status, c.status);
        // The rancher has a status of its own, separate from the property's. It is compared just
        // in the case where no rancher id was found.
        if (c.idPecuarista.isEmpty()) {
            EXPECT_EQ(p.pecuarista.status, QStringLiteral("Pecuarista não encontrado para este domínio!"));
        }
    }
    // The offline lookups read the database alone, so not even a login may have reached the
    // service after all five cases.
    EXPECT_TRUE(servico.requests().isEmpty());
}

// ----------------------------------------------------------------------------------------------
// A new request and a refresh

TEST_F(Propriedades, ANewRequestSendsItsDocumentAndReadsTheRequestBack)
{
    servico.responde("/solicitacao", 200, kNovaOk);
    tNicePlanetAPI api(db());
    const TMonitoramento m = pede(api);
    EXPECT_TRUE(api.sucesso()) << m.smessage.toStdString();
    // The document carries the ids stored in the ERP, PEC-1 and FAZ-1, and not the CAR. The
    // comparison is on the exact text, so the order of the fields counts too.
    EXPECT_EQ(servico.chamadas("/solicitacao").value(0).body,
              R"({"pecuarista":"PEC-1","propriedade":"FAZ-1","unidade_origem":"UN-01","prioridade":"1",)"
              R"("observacoes":"Urgente: embarque sexta"})");
    EXPECT_EQ(m.idSolicitacao, QStringLiteral("7001"));
    EXPECT_EQ(m.status_solicitacao, QStringLiteral("1"));
    EXPECT_EQ(m.status_solicitacao_descricao, QStringLiteral("Em Análise"));
    EXPECT_EQ(m.status_servico, QStringLiteral("Solicitação registrada"));
    EXPECT_EQ(m.data_solicitacao, platform::makeDateTime(QDate(2026, 12, 19), QTime(10, 15)));
    EXPECT_FALSE(m.data_conclusao.isValid());
    EXPECT_TRUE(m.smessage.isEmpty());
    const Log l = logs().last();
    EXPECT_EQ(l.situacao, QStringLiteral("Executada"));
    // Once the service has given an id, the log key is built from it. A request that fails before
    // that is keyed by the order instead, as the next test checks.
    EXPECT_EQ(l.chave, QStringLiteral("idSolicitacao: 7001"));
    EXPECT_EQ(l.identificador, QStringLiteral("Ordem Compra Gado - ") + ordemId());
    EXPECT_EQ(l.recurso, QStringLiteral("solicitacao"));
    // The log must hold the very document that was sent, so it is compared with the body the
    // service received, not with a second copy of the expected text.
    EXPECT_EQ(l.jsonEnvio, QString::fromUtf8(servico.chamadas("/solicitacao").value(0).body));
    EXPECT_EQ(l.mensagem, QStringLiteral("Operação realizada com sucesso!"));
}

TEST_F(Propriedades, ANewRequestThatFailsHasCodeThreeNoIdAndSaysWhy)
{
    struct Caso {
        const char *nome;
        // The step that breaks things for the case. It runs after SetUp and after the lists are
        // cleared, because SetUp would undo its changes to the stored ids.
        std::function<void()> prepara;
        QString car;
        QString mensagem;
        int pedidos; // requests of any kind the service got
        QString recurso;
    };
    // The request count shows how far each case got: 0 means it stopped before the login, 1 that
    // just the login went out, and 2 that the new request was sent as well. The resource is the
    // last one asked, so a failed local lookup is logged under autenticacao.
    const QList<Caso> casos = {
        {"CAR vazio", [] {}, "", "Monitoramento Propriedade Rural - CAR não Informado", 0, "<nenhum>"},
        {"login recusado", [this] { servico.respondeLogin(401, R"({"message":"Credenciais inválidas"})"); }, kCar,
         "Credenciais inválidas", 1, "autenticacao"},
        {"propriedade sem id",
         [this] {
             sql("update zorva_pec.propriedade_rural set codigo_fazenda_integracao = null where id_propriedade_rural = " +
                 propriedadeId());
         },
         kCar, "Propriedade Rural não encontrado para este domínio!", 1, "autenticacao"},
        {"sem vínculo",
         [this] {
             // Only the rancher's id is removed; the property keeps FAZ-1 and VCL-1. The client
             // still reports this as a missing link for the CAR, not as a missing rancher.
             sql("update zorva_pec.pecuarista set id_integracao = null where id_entidade = " +
                 QString::number(pecuarista.idEntidade()));
         },
         kCar, "Vínculo não localizado para a propriedade CAR " + kCar, 1, "autenticacao"},
        {"erro do serviço",
         [this] {
             // The refusal comes with HTTP status 200, so the client has to recognise it by the
             // error field in the body.
             servico.responde("/solicitacao", 200, R"({"error":true,"message":"Já existe solicitação em aberto"})");
         },
         kCar, "Já existe solicitação em aberto", 2, "solicitacao"},
        {"resposta sem id", [this] { servico.responde("/solicitacao", 200, R"({"status":"ok"})"); }, kCar,
         "Resposta do serviço de monitoramento sem o id da solicitação.", 2, "solicitacao"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts back the ids an earlier case nulled. Without it, the case without a link would
        // already stop at the property, whose FAZ-1 the case before it removed, and would report
        // the wrong message.
        SetUp();
        sql(QStringLiteral("delete from zorva_mat.integracao_log"));
        servico.requests().clear();
        c.prepara();
        tNicePlanetAPI api(db());
        const TMonitoramento m = pede(api, c.car);
        EXPECT_FALSE(api.sucesso());
        EXPECT_TRUE(m.idSolicitacao.isEmpty());
        EXPECT_EQ(m.smessage, c.mensagem);
        EXPECT_EQ(m.status_servico, c.mensagem);
        // Code 3 is set by the client itself, since in most of these cases the service never saw
        // the request. Callers can therefore treat a local failure like an answer with
        // insufficient data.
        EXPECT_EQ(m.status_solicitacao, QStringLiteral("3"));
        EXPECT_EQ(m.status_solicitacao_descricao, QStringLiteral("Dados Insuficientes"));
        EXPECT_EQ(m.status_monitoramento, QStringLiteral("0"));
        EXPECT_EQ(m.status_monitoramento_descricao, QStringLiteral("Em Aberto"));
        EXPECT_EQ(int(servico.requests().size()), c.pedidos);
        // The last row is the outcome's. It is written even when nothing was sent; it then has no
        // resource, which the left join in logs() shows as <nenhum>.
        const Log l = logs().last();
        EXPECT_EQ(l.situacao, QStringLiteral("Falha"));
        EXPECT_EQ(l.chave, QStringLiteral("OC ") + ordemId());
        EXPECT_EQ(l.mensagem, c.mensagem);
        EXPECT_EQ(l.recurso, c.recurso);
        // nome is a plain C string, so comparing it directly would compare addresses. Wrapping it
        // in a QByteArray compares the text.
        if (QByteArray(c.nome) == "login recusado") {
            // The outcome's row keeps the login's request (its password blanked) and reply.
            EXPECT_TRUE(l.jsonEnvio.contains(QStringLiteral("\"senha\":\"\""))) << l.jsonEnvio.toStdString();
            EXPECT_TRUE(l.jsonRetorno.contains(QStringLiteral("Credenciais inválidas"))) << l.jsonRetorno.toStdString();
        }
    }
}

TEST_F(Propriedades, ADeadServiceIsAFailureShownOnceAsAWarning)
{
    // SetUp has already pointed the API row at the scripted service; this points it at a port
    // where nobody listens, so even the login cannot connect.
    FakeMonitoramento::configura(QStringLiteral("http://127.0.0.1:%1/api").arg(FakeHttpServer::closedPort()));
    platform::ui::ScriptedUi tela;
    tNicePlanetAPI api(db());
    // The client shows nothing by itself: it hands its message to this callback, and the scripted
    // screen records what would have appeared.
    api.exibeMensagem = &solicitacao_monitoramento::MensagemNaTela;
    const TMonitoramento m = pede(api, kCar, {}, true);
    EXPECT_EQ(m.status_solicitacao, QStringLiteral("3"));
    EXPECT_TRUE(m.idSolicitacao.isEmpty());
    EXPECT_TRUE(m.smessage.startsWith(QStringLiteral("Conexão recusada"))) << m.smessage.toStdString();
    ASSERT_EQ(tela.messages.size(), 1);
    EXPECT_EQ(tela.messages[0].type, platform::ui::MsgType::Warning);
    EXPECT_EQ(tela.messages[0].text, m.smessage);
    EXPECT_EQ(logs().last().situacao, QStringLiteral("Falha"));

    // Without exibirMensagem nothing is shown.
    tela.clear();
    // The callback is still set from before, so the empty screen shows that the argument alone
    // decides whether a message appears.
    pede(api, kCar, {}, false);
    EXPECT_TRUE(tela.messages.isEmpty());
}

// Some reply fields land under other names: the monitoring's id goes to monitoramento, because
// idSolicitacao stays that of the request, and its situacao goes to status_monitoramento, while
// its status stays status. The values differ from each other, so a swapped pair such as latitude
// and latitudeDecimal would be noticed.
TEST_F(Propriedades, ARefreshReadsTheRequestAndEveryFieldOfItsMonitoring)
{
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    platform::ui::ScriptedUi tela;
    tNicePlanetAPI api(db());
    api.exibeMensagem = &solicitacao_monitoramento::MensagemNaTela;
    const TMonitoramento m = pede(api, kCar, QStringLiteral("7001"), true);
    ASSERT_TRUE(api.sucesso()) << m.smessage.toStdString();
    EXPECT_EQ(m.idSolicitacao, QStringLiteral("7001"));
    EXPECT_EQ(m.status_servico, QStringLiteral("Concluída"));
    EXPECT_EQ(m.status_solicitacao, QStringLiteral("2"));
    EXPECT_EQ(m.status_solicitacao_descricao, QStringLiteral("Respondida"));
    EXPECT_EQ(m.data_conclusao, platform::makeDateTime(QDate(2026, 12, 18), QTime(16, 40)));
    EXPECT_EQ(m.status_monitoramento, QStringLiteral("2"));
    EXPECT_EQ(m.status_monitoramento_descricao, QStringLiteral("Alerta"));
    EXPECT_EQ(m.monitoramento, QStringLiteral("TAC-88"));
    EXPECT_EQ(m.bioma, QStringLiteral("Cerrado"));
    EXPECT_EQ(m.latitude, QStringLiteral("-20.61"));
    EXPECT_EQ(m.longitude, QStringLiteral("-53.48"));
    EXPECT_EQ(m.coordenadas_alteradas, QStringLiteral("N"));
    EXPECT_EQ(m.tipo_monitoramento, QStringLiteral("Completo"));
    EXPECT_EQ(m.data_monitoramento, platform::makeDateTime(QDate(2026, 12, 18), QTime(16, 30)));
    EXPECT_EQ(m.analista, QStringLiteral("Ana Souza"));
    EXPECT_EQ(m.anotacoes, QStringLiteral("Embargo parcial"));
    EXPECT_EQ(m.status, QStringLiteral("Finalizado"));
    EXPECT_EQ(m.latitudeDecimal, QStringLiteral("-20.6120"));
    EXPECT_EQ(m.longitudeDecimal, QStringLiteral("-53.4871"));
    EXPECT_EQ(m.id_smba, QStringLiteral("SMBA-3"));
    EXPECT_EQ(m.nao_teve_comercializacao, QStringLiteral("0"));
    // This field comes as a date without a time, and has to be read as well as the ones with both.
    EXPECT_EQ(m.data_cadastro_partida, platform::makeDateTime(QDate(2026, 12, 17)));
    EXPECT_EQ(m.user_alteracao_partida, QStringLiteral("geo.analista"));
    EXPECT_EQ(m.blockChainHash, QStringLiteral("0xabc"));
    EXPECT_EQ(m.analise_cartografica_complemento, QStringLiteral("Área de reserva"));
    EXPECT_EQ(m.analise_cartografica_parecer, QStringLiteral("Conforme"));
    EXPECT_EQ(m.pdf, QStringLiteral("https://laudos.test/7001.pdf"));
    EXPECT_EQ(m.parecer, QStringLiteral("Alerta de desmatamento"));

    // The request is read first and its monitoring second, both under the same id.
    EXPECT_EQ(caminhos(), (QStringList{"GET /api/solicitacao/consulta/7001", "GET /api/monitoramento/7001"}));
    QStringList l;
    for (const Log &x : logs())
        l << x.situacao + u'/' + x.recurso + u'/' + x.chave + u'/' + x.jsonEnvio;
    // The two reads have no body, so the log stores the request's key in the document column. The
    // login is keyed by the order even though the request id was already known. Its document is
    // taken from the log itself here; the blanked secrets are checked in a later test.
    EXPECT_EQ(l, (QStringList{"Executada/autenticacao/OC " + ordemId() + "/" + logs().value(0).jsonEnvio,
                              "Executada/solicitacao_consulta/idSolicitacao: 7001/idSolicitacao: 7001",
                              "Executada/monitoramento/idSolicitacao: 7001/idSolicitacao: 7001"}));
    // A refresh makes two reads after the login but shows one message, at the end.
    ASSERT_EQ(tela.messages.size(), 1);
    EXPECT_EQ(tela.messages[0].text, QStringLiteral("Operação realizada com sucesso!"));
    EXPECT_EQ(tela.messages[0].type, platform::ui::MsgType::Information);
}

TEST_F(Propriedades, ARefreshReadsWhatTheServiceGivesAndKeepsTheRequestOnceItsStateWasRead)
{
    // The cases follow one rule: once the request's own state was read, a failure keeps its id and
    // its code; before that the id is empty and the code is 0. An empty monitoring list is a
    // failure too: with code 3 and a parecer the parecer becomes the message, while code 1 without
    // one gets a general text. An unreadable date does not fail the refresh.
    struct Caso {
        const char *nome;
        QByteArray consulta, monitoramento;
        bool sucesso;
        // campo picks the extra check: empty for none, data for the date alone, and anything else
        // for five fields joined in a fixed order and compared with valor.
        QString id, mensagem, codigo, campo, valor;
    } casos[] = {
        {"lista vazia, código 3 com parecer",
         R"([{"status":"x","status_solicitacao":"3","parecer":"CAR cancelado no SICAR"}])", "[]", false, "7001",
         "CAR cancelado no SICAR", "3", "", ""},
        {"lista vazia, em análise", R"([{"status":"x","status_solicitacao":"1"}])", "[]", false, "7001",
         "Monitoramento não localizado!", "1", "", ""},
        {"consulta sem registro", "[]", "[]", false, "", "Resposta do serviço sem registro em solicitacao_consulta.",
         "0", "", ""},
        {"consulta que não é JSON", "<html/>", "[]", false, "",
         "Resposta do serviço fora do padrão esperado em solicitacao_consulta: era esperada uma lista.", "0", "", ""},
        {"monitoramento como objeto", kConsultaRespondida, R"({"id":"1"})", false, "7001",
         "Resposta do serviço fora do padrão esperado em monitoramento: era esperada uma lista.", "2", "", ""},
        {"sem anotações, números e lógicos", kConsultaRespondida,
         R"([{"situacao":1,"id":77,"latitude":-20.5,"coordenadas_alteradas":true,"id_smba":null}])", true, "7001", "",
         "2", "anotacoes+latitude+coordenadas+situacao+id_smba", "|-20.5|true|1|"},
        {"data ilegível", kConsultaRespondida, R"([{"situacao":"1","data_monitoramento":"31/02/2026"}])", true, "7001",
         "", "2", "data", "nula"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        servico.responde("/solicitacao/consulta/7001", 200, c.consulta);
        servico.responde("/monitoramento/7001", 200, c.monitoramento);
        tNicePlanetAPI api(db());
        TMonitoramento m;
        // Malformed replies must come back as a failed result, not as an exception, so a reply
        // that is not JSON is expected to end here normally.
        ASSERT_NO_THROW(m = pede(api, kCar, QStringLiteral("7001")));
        EXPECT_EQ(api.sucesso(), c.sucesso);
        EXPECT_EQ(m.idSolicitacao, c.id);
        EXPECT_EQ(m.smessage, c.mensagem);
        EXPECT_EQ(m.status_solicitacao, c.codigo);
        EXPECT_EQ(m.status_solicitacao_descricao.isEmpty(), false);
        if (!c.sucesso) {
            EXPECT_EQ(m.status_monitoramento, QStringLiteral("0"));
            // The key follows the id: a failure that lost it is logged under the order, one that
            // kept it under the request.
            EXPECT_EQ(logs().last().chave,
                      c.id.isEmpty() ? QStringLiteral("OC ") + ordemId() : QStringLiteral("idSolicitacao: 7001"));
        }
        if (c.campo == QLatin1String("data")) {
            EXPECT_FALSE(m.data_monitoramento.isValid());
        } else if (!c.campo.isEmpty()) {
            // For the case with numbers and booleans this gives |-20.5|true|1| because the absent
            // anotacoes and the null id_smba both read as empty text, and the number and the
            // boolean as their JSON spelling.
            EXPECT_EQ(m.anotacoes + u'|' + m.latitude + u'|' + m.coordenadas_alteradas + u'|' + m.status_monitoramento +
                          u'|' + m.id_smba,
                      c.valor);
            EXPECT_EQ(m.status_monitoramento_descricao, QStringLiteral("Liberado"));
            EXPECT_EQ(m.monitoramento, QStringLiteral("77"));
        }
        servico.esquece();
    }
}

TEST_F(Propriedades, AnIdPutIntoAnAddressIsOnePathSegment)
{
    // Put into the address as it stands, this id would climb out of its own segment and name
    // another resource. Encoded, each slash becomes %2F and the whole id stays one segment; the
    // dots need no change.
    const QString id = QStringLiteral("7/../pecuarista_novo");
    servico.responde("/solicitacao/consulta/7%2F..%2Fpecuarista_novo", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7%2F..%2Fpecuarista_novo", 200, kMonitoramento);
    tNicePlanetAPI api(db());
    const TMonitoramento m = pede(api, kCar, id);
    EXPECT_TRUE(api.sucesso()) << m.smessage.toStdString();
    EXPECT_EQ(caminhos(), (QStringList{"GET /api/solicitacao/consulta/7%2F..%2Fpecuarista_novo",
                                       "GET /api/monitoramento/7%2F..%2Fpecuarista_novo"}));
    // Encoding is for the address alone: the log key keeps the id as it was given.
    EXPECT_EQ(logs().last().chave, QStringLiteral("idSolicitacao: ") + id);
}

// ----------------------------------------------------------------------------------------------
// Secrets and transactions

TEST_F(Propriedades, NoPasswordOrTokenReachesALogRowAResultOrAnyRequestButTheirOwn)
{
    servico.responde("/solicitacao", 200, kNovaOk);
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    tNicePlanetAPI api(db());
    const TMonitoramento nova = pede(api);
    // The refresh uses the id the new request returned, so both paths run with the same client
    // before the log and the requests are searched.
    const TMonitoramento consulta = pede(api, kCar, nova.idSolicitacao);
    ASSERT_TRUE(api.sucesso());
    const QString senha = QString::fromLatin1(FakeMonitoramento::kSenha);
    const QString token = QString::fromLatin1(servico.token);
    // concat_ws skips null columns. With the plain || operator a single null would turn its whole
    // row into null, and string_agg would leave that row out of the search.
    const QString tudo =
        scalar(QStringLiteral("select string_agg(concat_ws('|', identificador, chave, situacao, json_envio,"
                              " json_retorno, mensagem_retorno), '#') from zorva_mat.integracao_log"));
    EXPECT_FALSE(tudo.contains(senha));
    EXPECT_FALSE(tudo.contains(token));
    // The two positive checks show that the login's request and reply are in the log at all.
    // Without them the searches above would also pass on a log that held no login.
    EXPECT_TRUE(tudo.contains(QStringLiteral("\"senha\":\"\""))) << "the login is logged with its password blanked";
    EXPECT_TRUE(tudo.contains(QStringLiteral("\"X-Token\":\"\"")))
        << "the login's reply is logged with its token blanked";
    for (const TMonitoramento &m : {nova, consulta}) {
        const QString resultado = monitoramento_propriedade::ParaJson(m);
        EXPECT_FALSE(resultado.contains(senha) || resultado.contains(token));
    }
    for (const RecordedRequest &r : servico.requests()) {
        EXPECT_FALSE(r.path.contains(servico.token));
        EXPECT_FALSE(r.body.contains(servico.token));
        // The login is the one request that may carry the password, and it is sent before any
        // token exists. Each other request is the reverse: the token in its header, no password in
        // its body, and no token in path or body.
        if (r.path == "/api/autenticacao") {
            EXPECT_TRUE(r.headers.value("x-token").isEmpty());
            EXPECT_EQ(r.body, QByteArray(R"({"email":")") + FakeMonitoramento::kUsuario + R"(","senha":")" +
                                  FakeMonitoramento::kSenha + R"(","dominio":")" + FakeMonitoramento::kDominio + "\"}");
        } else {
            EXPECT_EQ(r.headers.value("x-token"), servico.token);
            EXPECT_FALSE(r.body.contains(FakeMonitoramento::kSenha));
        }
    }
}

TEST_F(Propriedades, InsideATransactionNothingIsSentAndOutsideOneTheLogRowsAreCommittedAtOnce)
{
    {
        // The client refuses to work while a transaction is open, because a rollback could not
        // take back what the service had already received. The block ends the transaction before
        // the second half, which needs none.
        platform::db::Transaction t(db());
        tNicePlanetAPI api(db());
        const TMonitoramento m = pede(api);
        EXPECT_FALSE(api.sucesso());
        EXPECT_TRUE(m.smessage.contains(QStringLiteral("dentro de uma transação"))) << m.smessage.toStdString();
    }
    EXPECT_TRUE(servico.requests().isEmpty());

    servico.responde("/solicitacao", 200, kNovaOk);
    tNicePlanetAPI api(db());
    pede(api);
    // The log rows must be committed by the client itself, so no transaction may be left open
    // here. The count of 2 is the login and the new request, so the refused attempt above added no
    // committed row.
    ASSERT_FALSE(db().inTransaction());
    // Another connection reads them: they are committed.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_mat.integracao_log")), QStringLiteral("2"));
}

// ----------------------------------------------------------------------------------------------
// Through the outbox, after the commit

class Outbox : public Propriedades {
protected:
    // As with pede, an empty id means a new request and a given one a refresh. The property id
    // matters beyond the lookup: the outbox key contains it, and a property can have one pending
    // request.
    monitoramento_propriedade::Pedido pedido(const QString &id = {}) const
    {
        monitoramento_propriedade::Pedido p;
        p.car = kCar;
        p.unidadeOrigem = QStringLiteral("UN-01");
        p.idOrdemCompraGado = ordemId();
        p.idSolicitacao = id;
        p.prioridade = QStringLiteral("0");
        p.observacao = QStringLiteral("Rotina");
        p.idPropriedadeRural = propriedadeId();
        return p;
    }
    // The row has to be committed before it is sent: the client sends nothing inside a
    // transaction, so Envia must be called after this returns, with the id it gives.
    qint64 enfileira(const monitoramento_propriedade::Pedido &p)
    {
        platform::db::Transaction t(db());
        const qint64 id = monitoramento_propriedade::Enfileira(db(), p, empresa.codigo());
        t.commit();
        return id;
    }
    // The handler's arguments are copied here so that the test can examine them after the handler
    // has returned.
    struct Resposta {
        int vezes = 0;
        bool aceito = false;
        TMonitoramento m;
        monitoramento_propriedade::Pedido p;
    };
    // The lambda holds a reference to r, so r must outlive each send that uses it, including one
    // still running on another thread.
    monitoramento_propriedade::AoResponder anota(Resposta &r)
    {
        return [&r](platform::db::Database &d, const monitoramento_propriedade::Pedido &p, const TMonitoramento &m,
                    bool aceito) {
            // The outcome is handled inside a transaction, so what a handler writes is committed
            // or rolled back along with it. That also means a handler cannot call the service.
            EXPECT_TRUE(d.inTransaction());
            ++r.vezes;
            r.aceito = aceito;
            r.m = m;
            r.p = p;
        };
    }
};

TEST_F(Outbox, ARequestIsWrittenThenSentAndItsAnswerRecordedWithItsResult)
{
    servico.responde("/solicitacao", 200, kNovaOk);
    const qint64 id = enfileira(pedido());
    EXPECT_TRUE(servico.requests().isEmpty()) << "nothing goes out with the commit";
    Resposta r;
    const envio_externo::Envio e = envio_externo::Envia(db(), id, &monitoramento_propriedade::Transporte,
                                                        monitoramento_propriedade::Desfecho(anota(r)));
    EXPECT_EQ(e.situacao, envio_externo::Situacao::Enviado);
    EXPECT_EQ(e.recurso, QStringLiteral("solicitacao"));
    EXPECT_EQ(e.chave, QStringLiteral("OC %1 PR %2").arg(ordemId(), propriedadeId()));
    // The result is rebuilt from the outbox row, not passed along in memory, so the id and the
    // dates below also show that they survive being stored.
    const std::optional<TMonitoramento> m = monitoramento_propriedade::ResultadoDe(e);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->idSolicitacao, QStringLiteral("7001"));
    EXPECT_EQ(m->data_solicitacao, platform::makeDateTime(QDate(2026, 12, 19), QTime(10, 15)));
    EXPECT_EQ(r.vezes, 1);
    EXPECT_TRUE(r.aceito);
    EXPECT_EQ(r.m.status_solicitacao_descricao, QStringLiteral("Em Análise"));
    // The handler gets the request back as it was written; Rotina is the text pedido gave it.
    EXPECT_EQ(r.p.observacao, QStringLiteral("Rotina"));
    EXPECT_FALSE(
        scalar(
            QStringLiteral("select documento || resposta from zorva.envio_externo where id_envio_externo = %1").arg(id))
            .contains(QString::fromLatin1(FakeMonitoramento::kSenha)));
    // An answered row is never sent again.
    envio_externo::Envia(db(), id, &monitoramento_propriedade::Transporte,
                         monitoramento_propriedade::Desfecho(anota(r)));
    // The second Envia on the same row must leave the count at 1, or the service would register
    // the request twice.
    EXPECT_EQ(servico.chamadas("/solicitacao").size(), 1);
}

TEST_F(Outbox, ARefusalIsRecordedWithItsMessageAndATimeOutLeavesTheRequestPending)
{
    servico.responde("/solicitacao", 200,
                     R"({"error":true,"message":"Propriedade bloqueada para novas solicitações"})");
    Resposta r;
    // A refusal is still an answer: the row is closed as refused and the handler runs once, with
    // aceito false and code 3 in the result.
    envio_externo::Envio e = envio_externo::Envia(db(), enfileira(pedido()), &monitoramento_propriedade::Transporte,
                                                  monitoramento_propriedade::Desfecho(anota(r)));
    EXPECT_EQ(e.situacao, envio_externo::Situacao::Recusado);
    EXPECT_EQ(e.mensagem, QStringLiteral("Propriedade bloqueada para novas solicitações"));
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(r.m.status_solicitacao, QStringLiteral("3"));

    // The request went out and no reply came: it stays pending, one per property.
    Ambiente timeout("ZORVA_INTEGRACAO_TIMEOUT_MS", "300");
    // The reply is held for 3000 ms while the client waits just 300, so it gives up although the
    // service did receive the request. Nobody can tell whether it was registered, which is why it
    // may be marked neither sent nor refused.
    servico.responde("/solicitacao", 200, kNovaOk, 3000);
    const qint64 pendente = enfileira(pedido());
    e = envio_externo::Envia(db(), pendente, &monitoramento_propriedade::Transporte,
                             monitoramento_propriedade::Desfecho(anota(r)));
    EXPECT_EQ(e.situacao, envio_externo::Situacao::Pendente);
    // The count of 1 is left from the refusal above, so the timed-out send did not call the
    // handler.
    EXPECT_EQ(r.vezes, 1) << "the outcome handler waits for an answer";
    ASSERT_TRUE(monitoramento_propriedade::Pendente(db(), pedido()));
    EXPECT_EQ(monitoramento_propriedade::Pendente(db(), pedido())->id, pendente);
    // The pending row blocks a second request for the same property, and the database is what
    // rejects it. The refused one did not block: the enqueue before this one went through.
    EXPECT_THROW(enfileira(pedido()), platform::DatabaseError);
}

TEST_F(Outbox, AWindowAsksOffItsThreadAndShowsTheOutcomeOnce)
{
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    platform::ui::ScriptedUi tela;
    QWidget janela;
    Resposta r;
    std::optional<TMonitoramento> lido;
    // Starts as pending so that finding it sent later proves the callback ran.
    envio_externo::Situacao situacao = envio_externo::Situacao::Pendente;
    // Both callbacks refer to locals of this test and run after Solicita has returned, so nothing
    // they capture may go away before the wait below is over.
    ASSERT_TRUE(
        solicitacao_monitoramento::Solicita(&janela, pedido(QStringLiteral("7001")), true, anota(r),
                                            [&](const envio_externo::Envio &e, const std::optional<TMonitoramento> &m) {
                                                situacao = e.situacao;
                                                lido = m;
                                            }));
    // Waits up to 30 seconds for the sends in progress. It is an ASSERT because the checks after
    // it read what the callbacks wrote, which is meaningless if they have not run yet.
    ASSERT_TRUE(envio_externo::AguardaEnvios(30000));
    EXPECT_EQ(situacao, envio_externo::Situacao::Enviado);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->monitoramento, QStringLiteral("TAC-88"));
    EXPECT_EQ(lido->status_monitoramento_descricao, QStringLiteral("Alerta"));
    EXPECT_EQ(r.vezes, 1);
    ASSERT_EQ(tela.messages.size(), 1);
    EXPECT_EQ(tela.messages[0].text, QStringLiteral("Operação realizada com sucesso!"));
    // The three rows are the login and the two reads of the refresh, seen from the test's own
    // connection.
    EXPECT_EQ(logs().size(), 3) << "the sender's log rows are committed";
}

} // namespace
