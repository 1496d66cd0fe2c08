// The approval document of an order sent to the webhook service of our own fake peer after the
// approval's commit: what it holds and in which order, when nothing is sent, how each answer of
// the service decides an approval (a refusal undoes it while its call log stays) and a withdrawal
// (made on the service's yes only), a killed connection before the send or before the answer's
// record, and the order row free while the service takes its time.
#include "EnvioEmSegundoPlano.h"
#include "FakeHttpServer.h"
#include "MovimentoOrdemCompra.h"
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <nlohmann/json.hpp>

using namespace purchase_test;
using json = nlohmann::ordered_json;

namespace {

class OrderWebhook : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        // The client opens a connection of its own with the library's server and user.
        platform::db::Database &db = *DataModule_Library->Database1;
        db.detach();
        db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                      QStringLiteral("USER NAME=faturista")});
        db.attach(TestDatabase::instance().hostSession());
    }
    static void TearDownTestSuite() { configura(QStringLiteral("MorlentaWebhooks"), QString()); }

    void SetUp() override { configura(QStringLiteral("MorlentaWebhooks"), servidor.baseUrl()); }

    static void configura(const QString &nomeApi, const QString &url)
    {
        sql(QStringLiteral(
                "delete from zorva_mat.integracao_log; delete from zorva_mat.integracao_recurso;"
                "delete from zorva_mat.integracao_api;"
                "insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                "  values (1, '%1', nullif('%2', ''), 'hook', 'segredo');"
                "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,"
                "  nome_recurso, stored_procedure) values (1, 1, 'OrdemCompraAnimais', 'webhooks/ordem-compra')")
                .arg(nomeApi, url));
    }

    FakeHttpServer servidor;
};

QString situacao(qint64 id)
{
    return scalar(
        QStringLiteral("select situacao from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1").arg(id));
}

QString registrosDoLog()
{
    return scalar(QStringLiteral("select count(*) from zorva_mat.integracao_log"));
}

// A cash payment form of the order due on 20/12/2026, title species 3.
FormaPagamentoOrdem formaPagamento(const OrdemCompra &ordem, const char *porcentagem)
{
    return FormaPagamentoOrdem(
        ordem, 1, {.porcentagem = QString::fromLatin1(porcentagem), .data = QDate(2026, 12, 20), .especieTitulo = 3});
}

void monitoramento(qint64 id, const char *numero)
{
    sql(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, "
                       "id_ordem_compra_gado, status, id_monitoramento) "
                       "values (nextval('zorva_pec.sq_ordem_compra_monitoramento'), %1, 'L', '%2')")
            .arg(id)
            .arg(QString::fromLatin1(numero)));
}

// Approves (or withdraws) the list's current order through a detail made for it, and waits for
// the service's answer; the error text the clerk read when it failed.
QString aprova(Lista &l, qint64 id)
{
    EXPECT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    try {
        EXPECT_TRUE(w->Aprovar(*l.w.MainTable));
    } catch (const platform::Abort &) {
        return l.ui.lastMessage(); // refused, with its message
    } catch (const platform::Exception &e) {
        return e.message();
    }
    w.reset();
    const qsizetype perguntas = l.ui.messages.size();
    EXPECT_TRUE(envio_externo::AguardaEnvios(30000)) << "no answer came";
    return l.ui.messages.size() > perguntas ? l.ui.lastMessage() : QString();
}

QString envio(qint64 id, const char *coluna = "situacao")
{
    return scalar(QStringLiteral("select %1 from zorva.envio_externo where nome_recurso = 'OrdemCompraAnimais' "
                                 "and chave = '%2' order by id_envio_externo desc limit 1")
                      .arg(QString::fromLatin1(coluna))
                      .arg(id));
}

QString historico(qint64 id)
{
    return scalar(QStringLiteral("select coalesce(string_agg(tipo, ',' order by id_historico_aprovacao_compra), '') "
                                 "from zorva_pec.historico_aprovacao_compra where id_ordem_compra_gado = %1")
                      .arg(id));
}

const QByteArray kOk = R"({"status":"OK","message":"recebido"})";

TEST_F(OrderWebhook, ApprovalSendsTheOrderWithItsPaymentFormsAndItemsAndItsUndoTheDelete)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    OrdemCompraDados d;
    d.situacao = QStringLiteral("FE");
    d.lotes = {};
    d.itens = {ItemOrdemDados{}, ItemOrdemDados{1, 3, QStringLiteral("17.3333"), QStringLiteral("301.123456")}};
    OrdemCompra ordem(c.empresa, c.pecuarista, d);
    const qint64 id = ordem.id();
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(id));
    const FormaPagamentoOrdem sessenta = formaPagamento(ordem, "60"), quarenta = formaPagamento(ordem, "40");
    monitoramento(id, "TAC-9");
    auto texto = [id](const char *expressao) {
        return scalar(QStringLiteral("select %1 from zorva_pec.ordem_compra_gado c left join zorva_ven.entidade e "
                                     "on e.id_entidade = c.id_entidade_proprietario where c.id_ordem_compra_gado = %2")
                          .arg(QString::fromLatin1(expressao))
                          .arg(id))
            .toStdString();
    };
    json dados;
    dados["codigo_empresa"] = c.empresa.codigo();
    dados["documento"] = std::to_string(id);
    dados["cnpj"] = texto("coalesce(e.cpf_cnpj, '')");
    dados["id_propriedade_rural"] = ordem.idPropriedadeRural();
    dados["data_emissao"] = texto("to_char(c.data_emissao, 'YYYY-MM-DD HH24:MI:SS')");
    dados["data_embarque"] = texto("to_char(c.data_embarque, 'YYYY-MM-DD HH24:MI:SS')");
    dados["data_abate"] = texto("to_char(c.data_abate, 'YYYY-MM-DD HH24:MI:SS')");
    dados["tipo_abate"] = "P";
    dados["rastreado"] = 0;
    dados["id_procedencia"] = 0;
    dados["peso_morto"] = 1;
    dados["pesar_balancao"] = 1;
    dados["funrural_livre"] = 0;
    dados["id_monitoramento"] = "TAC-9";
    dados["forma_pagamento"] = json::parse(
        R"([{"codigo_forma_pagamento":1,"codigo_especie_titulo":3,"data_pagamento":"2026-12-20 00:00:00","porcentagem":60},
            {"codigo_forma_pagamento":1,"codigo_especie_titulo":3,"data_pagamento":"2026-12-20 00:00:00","porcentagem":40}])");
    const std::string produto =
        scalar(QStringLiteral("select coalesce(codigo_material_recebimento, 0) from zorva_pec.especie_gado "
                              "where id_especie_gado = 1"))
            .toStdString();
    dados["itens"] = json::parse(
        R"([{"id_raca":0,"codigo_produto":)" + produto +
        R"(,"quantidade":20,"media_peso":18.5,"valor_unitario":300,"valor_total":111000},
            {"id_raca":0,"codigo_produto":)" +
        produto + R"(,"quantidade":3,"media_peso":17.3333,"valor_unitario":301.123456,"valor_total":15658.39}])");
    json esperado;
    esperado["documento"] = "OrdemCompraAnimais";
    esperado["operacao"] = "insert";
    esperado["id_integracao"] = id;
    esperado["dados"] = dados;

    Lista l(c.linha);
    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 1);
    const RecordedRequest &r = servidor.requests.first();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/webhooks/ordem-compra"));
    EXPECT_EQ(json::parse(r.body.toStdString()).dump(), esperado.dump()); // keys in this order
    EXPECT_EQ(r.headers.value("idempotency-key"), envio(id, "chave_idempotencia").toUtf8());
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
    EXPECT_EQ(envio(id), QStringLiteral("E"));
    EXPECT_EQ(historico(id), QStringLiteral("AP"));

    // withdrawn: the same document as "delete", still posted
    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 2);
    const json desfeito = json::parse(servidor.requests.last().body.toStdString());
    EXPECT_EQ(servidor.requests.last().method, QByteArray("POST"));
    EXPECT_EQ(desfeito["operacao"], "delete");
    EXPECT_EQ(desfeito["dados"], esperado["dados"]);
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_EQ(historico(id), QStringLiteral("AP,CA"));
    // closed again, by the user who withdrew the approval
    EXPECT_NE(scalar(QStringLiteral("select coalesce(usuario_fechamento, '') from zorva_pec.ordem_compra_gado "
                                    "where id_ordem_compra_gado = %1")
                         .arg(id)),
              QString());
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(identificador, ',' order by id_integracao_log) "
                                    "from zorva_mat.integracao_log")),
              QStringLiteral("INCLUSÃO,EXCLUSÃO"));
}

TEST_F(OrderWebhook, AnOrderWithoutItemsPaymentFormsOrMonitoringSendsEmptyOnes)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    sql(QStringLiteral("delete from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1").arg(id));
    Lista l(c.linha);
    servidor.reply(200, R"({"status":"OK","mensagem":"recebido"})");
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 1);
    const json dados = json::parse(servidor.requests.first().body.toStdString())["dados"];
    EXPECT_EQ(dados["forma_pagamento"], json::array());
    EXPECT_EQ(dados["itens"], json::array());
    EXPECT_EQ(dados["id_monitoramento"], "");
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
}

TEST_F(OrderWebhook, ARefusalOfTheServiceUndoesTheApprovalAndKeepsTheCallLog)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 id = c.ordem(QStringLiteral("FE"), 0), duplo = c.ordem(QStringLiteral("FE"), 1);
    monitoramento(duplo, "TAC-1");
    monitoramento(duplo, "TAC-2");
    const QString prefixo = QStringLiteral("Erro ao comunicar com o WebHooks \r");
    Lista l(c.linha);

    servidor.reply(200, R"({"status":"ERRO","message":"Pecuarista sem cadastro"})");
    EXPECT_EQ(aprova(l, id), prefixo + QStringLiteral("Pecuarista sem cadastro"));
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_NE(registrosDoLog(), QStringLiteral("0")); // written on the client's own connection
    // the row shows the situation stored again
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("FE"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.historico_aprovacao_compra "
                                    "where id_ordem_compra_gado = %1")
                         .arg(id)),
              QStringLiteral("0"));

    // two monitoring rows: the document cannot be read, nothing is sent
    const QString erro = aprova(l, duplo);
    EXPECT_TRUE(erro.startsWith(prefixo)) << erro.toStdString();
    EXPECT_EQ(servidor.requests.size(), 1);
    EXPECT_EQ(situacao(duplo), QStringLiteral("FE"));

    // nobody listening: no answer, so the approval stands, pending at the service, and no other
    // approval move of the order is taken until it is answered
    configura(QStringLiteral("MorlentaWebhooks"),
              QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpServer::closedPort()));
    EXPECT_TRUE(aprova(l, id).startsWith(QStringLiteral("O serviço de integração não respondeu: ")));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
    EXPECT_EQ(envio(id), QStringLiteral("P"));
    EXPECT_NE(registrosDoLog(), QStringLiteral("0"));
    EXPECT_TRUE(aprova(l, id).contains(QStringLiteral("aguarda a resposta do serviço de integração")));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
}

// Withdrawing an approval takes effect when the service accepts it: refused, the order stays
// approved; accepted, it is closed again with its history.
TEST_F(OrderWebhook, AWithdrawalWaitsForTheServicesYes)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    Lista l(c.linha);
    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(situacao(id), QStringLiteral("AP"));

    servidor.reply(200, R"({"status":"ERRO","message":"Ordem já faturada"})");
    EXPECT_EQ(aprova(l, id), QStringLiteral("Erro ao comunicar com o WebHooks \rOrdem já faturada"));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
    EXPECT_EQ(envio(id), QStringLiteral("R"));
    EXPECT_EQ(historico(id), QStringLiteral("AP"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("AP"));

    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_EQ(historico(id), QStringLiteral("AP,CA"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("FE"));
    EXPECT_EQ(servidor.requests.size(), 3);
}

// Every answer of the service decides an approval and its withdrawal: only a 2xx with "status"
// "OK" is a yes; another status, a redirect, a client or server error (even with the body "OK") or
// an 8 MB error body is a refusal, which undoes an approval and leaves a withdrawal unmade, cut to
// a readable size for the clerk and the log; no answer (too slow, dropped after taking it) keeps
// the order approved and pending.
TEST_F(OrderWebhook, EachAnswerDecidesTheApprovalAndItsWithdrawal)
{
    qputenv("ZORVA_INTEGRACAO_TIMEOUT_MS", "1500");
    auto volta = qScopeGuard([] { qunsetenv("ZORVA_INTEGRACAO_TIMEOUT_MS"); });
    const QByteArray enorme = "{\"erro\":\"" + QByteArray(8 * 1024 * 1024, 'x') + "\"}";
    const struct {
        const char *nome;
        std::function<void(FakeHttpServer &)> resposta;
        QString situacao; // of the document's row once answered
    } casos[] = {
        {"accepted", [](FakeHttpServer &s) { s.reply(200, kOk); }, QStringLiteral("E")},
        {"status other than OK", [](FakeHttpServer &s) { s.reply(200, R"({"status":"ERRO","message":"Recusada"})"); },
         QStringLiteral("R")},
        {"302 whose body is OK", [](FakeHttpServer &s) { s.reply(302, "OK"); }, QStringLiteral("R")},
        {"404 whose body is OK", [](FakeHttpServer &s) { s.reply(404, "OK"); }, QStringLiteral("R")},
        {"503 whose body is OK", [](FakeHttpServer &s) { s.reply(503, "OK"); }, QStringLiteral("R")},
        {"8 MB error body", [&](FakeHttpServer &s) { s.reply(500, enorme); }, QStringLiteral("R")},
        {"too slow", [](FakeHttpServer &s) { s.reply(200, kOk, 4000); }, QStringLiteral("P")},
        {"dropped after taking it",
         [](FakeHttpServer &s) {
             for (int i = 0; i < 3; ++i)
                 s.replyDrop();
         },
         QStringLiteral("P")},
    };
    for (const auto &caso : casos) {
        for (const bool retirada : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (retirada ? ", withdrawal" : ", approval"));
            FakeHttpServer peer; // a slow answer of one case never reaches the next
            configura(QStringLiteral("MorlentaWebhooks"), peer.baseUrl());
            Calendario c;
            DireitoAprovacao direito(c.empresa); // approving needs the right
            const qint64 id = c.ordem(QStringLiteral("FE"), 0);
            Lista l(c.linha);
            if (retirada) {
                peer.reply(200, kOk);
                ASSERT_EQ(aprova(l, id), QString());
                ASSERT_EQ(situacao(id), QStringLiteral("AP"));
            }
            caso.resposta(peer);
            const QString lido = aprova(l, id);
            peer.clearReplies();
            const bool aceito = caso.situacao == QLatin1String("E"), recusado = caso.situacao == QLatin1String("R");
            EXPECT_EQ(envio(id), caso.situacao);
            const QString esperada = (retirada ? aceito : recusado) ? QStringLiteral("FE") : QStringLiteral("AP");
            EXPECT_EQ(situacao(id), esperada);
            EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), esperada);
            EXPECT_EQ(historico(id), retirada ? (aceito ? QStringLiteral("AP,CA") : QStringLiteral("AP"))
                                              : (recusado ? QString() : QStringLiteral("AP")));
            if (recusado) {
                EXPECT_TRUE(lido.startsWith(QStringLiteral("Erro ao comunicar com o WebHooks \r")))
                    << qPrintable(lido.left(300));
            }
            EXPECT_EQ(lido.isEmpty(), aceito) << qPrintable(lido.left(300));
            EXPECT_LT(lido.size(), 5000);
            EXPECT_LE(envio(id, "length(mensagem)").toInt(), envio_externo::kTamanhoMensagem);
            EXPECT_LE(
                scalar(QStringLiteral("select coalesce(max(length(json_retorno)), 0) from zorva_mat.integracao_log"))
                    .toInt(),
                envio_externo::kTamanhoMensagem);
        }
    }
}

// An approval committed with its document but never sent (the program died after the commit)
// waits, pending, and is sent once; the sender's connection killed while the service answers a
// withdrawal records nothing, so the order stays approved until the retry, with the same key, is
// answered, and the withdrawal is then made once.
TEST_F(OrderWebhook, AKilledConnectionNeitherLosesNorRepeatsAnApprovalMove)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    qint64 aprovacao = 0;
    {
        platform::db::Transaction t(BaseDados());
        const auto r = movimento_ordem_compra::Executa(BaseDados(), movimento_ordem_compra::Movimento::Aprovar,
                                                       {id, c.empresa.codigo(), QStringLiteral("FE")});
        ASSERT_TRUE(std::holds_alternative<movimento_ordem_compra::Resultado>(r));
        aprovacao = std::get<movimento_ordem_compra::Resultado>(r).idEnvio;
        ASSERT_NE(aprovacao, 0);
        t.commit();
    }
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
    EXPECT_EQ(envio(id), QStringLiteral("P"));
    servidor.reply(200, kOk);
    for (int i = 0; i < 2; ++i) // answered once, never sent again
        envio_externo::Envia(BaseDados(), aprovacao, &TransporteWebhook, &movimento_ordem_compra::Desfecho);
    EXPECT_EQ(servidor.requests.size(), 1);
    EXPECT_EQ(envio(id), QStringLiteral("E"));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));

    QSet<QByteArray> atendidas; // the keys the service acted on
    bool mata = true;
    servidor.onRequest = [&](const RecordedRequest &r) {
        atendidas.insert(r.headers.value("idempotency-key"));
        if (std::exchange(mata, false))
            sql(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                               "where application_name = 'zorva-envio-externo' and datname = current_database()"));
    };
    Lista l(c.linha);
    servidor.reply(200, kOk);
    aprova(l, id);
    EXPECT_EQ(envio(id), QStringLiteral("P"));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
    EXPECT_EQ(historico(id), QStringLiteral("AP"));

    servidor.reply(200, kOk);
    envio_externo::Envia(BaseDados(), envio(id, "id_envio_externo").toLongLong(), &TransporteWebhook,
                         &movimento_ordem_compra::Desfecho);
    EXPECT_EQ(servidor.requests.size(), 3);
    EXPECT_EQ(atendidas.size(), 1);
    EXPECT_EQ(envio(id), QStringLiteral("E"));
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_EQ(historico(id), QStringLiteral("AP,CA"));
}

// No row lock is held over the network: while the service takes 5 s to answer an approval, a
// second connection changes the order row at once, and the click has long returned.
TEST_F(OrderWebhook, TheOrderRowIsFreeWhileTheServiceTakesItsTime)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    Lista l(c.linha);
    servidor.reply(200, kOk, 5000);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    QElapsedTimer clique;
    clique.start();
    EXPECT_TRUE(w->Aprovar(*l.w.MainTable));
    EXPECT_LT(clique.elapsed(), 3000) << "the window does not wait for the service";
    ASSERT_EQ(envio_externo::EnviosEmAndamento(), 1);
    QElapsedTimer t;
    t.start();
    sql(QStringLiteral("set lock_timeout = '3s'; update zorva_pec.ordem_compra_gado set observacao = 'outra sessão' "
                       "where id_ordem_compra_gado = %1; reset lock_timeout")
            .arg(id));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(envio_externo::EnviosEmAndamento(), 1) << "the service has not answered yet";
    w.reset();
    ASSERT_TRUE(envio_externo::AguardaEnvios(30000));
    EXPECT_GE(clique.elapsed(), 5000);
    EXPECT_EQ(envio(id), QStringLiteral("E"));
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
}

TEST_F(OrderWebhook, WhatSwitchesSendingOnAndOff)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa); // approving needs the right
    const qint64 semUrl = c.ordem(QStringLiteral("FE"), 0), nomeParecido = c.ordem(QStringLiteral("FE"), 1);
    Lista l(c.linha);
    // the resource is there, the address is not: approved without sending
    configura(QStringLiteral("MorlentaWebhooks"), QString());
    EXPECT_EQ(aprova(l, semUrl), QString());
    EXPECT_EQ(situacao(semUrl), QStringLiteral("AP"));
    // an API whose name only contains the name switches sending on, but has no address of that name
    configura(QStringLiteral("Antigo MorlentaWebhooks 2"), servidor.baseUrl());
    const QString erro = aprova(l, nomeParecido);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao comunicar com o WebHooks \r"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("URL API não informado."))) << erro.toStdString();
    EXPECT_TRUE(servidor.requests.isEmpty());
    EXPECT_EQ(situacao(nomeParecido), QStringLiteral("FE"));
}

} // namespace
