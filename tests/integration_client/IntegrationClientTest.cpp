// The REST/JSON integration client against a local server of the tests: what it sends, how each
// kind of reply ends, and the log rows it commits on its own connection.
#include "FakeHttpServer.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "ui/ScriptedUi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using testing_support::TestDatabase;
using json = nlohmann::ordered_json;

namespace {

// This must equal the name that configure() writes in its SQL text, since every send() looks the
// API up by it. Change both together.
const QString kApi = QStringLiteral("MorlentaWebhooks");
const QString kUsuario = QStringLiteral("integrador");
const QString kSenha = QStringLiteral("s3cr3t-Senha");

// Goes through the TestDatabase singleton and not the client's connection, so what the tests read
// back with its sibling helpers is what the client has really committed.
void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

// Values come back as text. An SQL null becomes an empty string, and a query that fails gives an
// empty list just like one without rows, so queries that must tell null apart use coalesce.
QList<QStringList> rows(const QString &text)
{
    PGresult *r = PQexec(TestDatabase::instance().admin(), text.toUtf8().constData());
    QList<QStringList> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        QStringList row;
        for (int j = 0; j < PQnfields(r); ++j)
            row << QString::fromUtf8(PQgetvalue(r, i, j));
        out << row;
    }
    // The result belongs to the caller of PQexec. The strings were copied above, so it can be
    // released here.
    PQclear(r);
    return out;
}

// Situation and pending flag of every log row, in order.
QStringList logSummary()
{
    // An entry reads "situation/flag", where flag 1 means still pending and 0 means concluded or
    // settled by a later attempt, as in "Integração Concluida/0". The ids give the order in which
    // the rows were written.
    QStringList out;
    for (const QStringList &r :
         rows("select situacao || '/' || resolve_integracao from zorva_mat.integracao_log order by id_integracao_log"))
        out << r[0];
    return out;
}

// The client's own error document. The errorCode is 404 whatever happened: even the 403 case
// expects 404 here, with the real code inside the message. The text is inserted without JSON
// escaping, so pass only text free of quotes and backslashes.
QString jsonErro(const QString &texto)
{
    return QStringLiteral("{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"%1\"}").arg(texto);
}

// How one call ended: either result is filled or raised and error are. The status starts at -1, a
// value no HTTP reply has, so finding -1 after a call shows that no reply was received.
struct Outcome {
    QString result;
    int status = -1;
    bool raised = false;
    QString error;
};

// The database parameters are set once for the suite, while the configuration rows, the scripted
// UI and the server are new for each test. A test that alters shared state, such as environment
// variables or the parameters, has to restore it.
class IntegrationClient : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        // The host hands over the server and user of its session; the client's second
        // connection opens with them.
        platform::db::Database &db = *DataModule_Library->Database1;
        // The parameters are replaced while the database is detached, then the host session is
        // attached again. CreationFailsWhenTheSecondConnectionCannotOpen repeats this order with a
        // user that does not exist.
        db.detach();
        db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                      QStringLiteral("USER NAME=faturista")});
        db.attach(TestDatabase::instance().hostSession());
    }

    // The address is stored with a final slash on purpose, to check that joining it with the
    // service path gives one slash and not two.
    void SetUp() override { configure(server.baseUrl() + QStringLiteral("/api/")); }

    static void configure(const QString &url)
    {
        // Rows are deleted from the log up to the API so that references between them do not block
        // it, which also empties the log. The user and password are stored with spaces around
        // them, while the header test expects them without, so trimming is covered too. The ids
        // are fixed because the tests query resource 1 directly.
        sql(QStringLiteral("delete from zorva_mat.integracao_log; delete from zorva_mat.integracao_recurso;"
                           "delete from zorva_mat.integracao_api;"
                           "insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                           "  values (1, 'MorlentaWebhooks', '%1', ' %2 ', ' %3 '),"
                           "         (2, 'OutraApi', null, 'x', 'y');"
                           "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,"
                           "  nome_recurso, stored_procedure) values"
                           "  (1, 1, 'AcertoPecuarista', 'webhooks/acerto'),"
                           "  (2, 1, 'OrdemCompraAnimais', 'webhooks/ordem-compra'),"
                           "  (3, 2, 'Reclassificacao', 'reclassificacao');")
                .arg(url, kUsuario, kSenha));
    }

    // Keeps the configuration and forgets the attempts. A pending row left by one case would be
    // settled by the next one and would change both its log and its last message.
    static void clearLog()
    {
        sql(QStringLiteral(
            "delete from zorva_mat.integracao_log;"
            "update zorva_mat.integracao_recurso set ultima_mensagem = null, ponteiro_integracao = null"));
    }

    // Makes one call and turns a platform::Exception into data, so that a table of cases can check
    // both endings; other exception types escape and fail the test. The operation letter is passed
    // twice, as RequestJson takes it in two places.
    static Outcome send(TConexao &c, const json &doc, const QString &retorno = QStringLiteral("N"),
                        const QString &operacao = QStringLiteral("I"), const QString &chave = QStringLiteral("77"),
                        const QString &servico = QStringLiteral("webhooks/acerto"))
    {
        Outcome o;
        try {
            // The status is written straight into the outcome, so it survives an exception: a 200
            // reply with a refused status raises and still leaves 200 here.
            o.result = c.RequestJson(kApi, operacao, servico, chave, doc, o.status, operacao, retorno);
        } catch (const platform::Exception &e) {
            o.raised = true;
            o.error = e.message();
        }
        return o;
    }

    // The accented name checks the encoding. The idAcerto equals the default key, but the log goes
    // by the key argument: a test sends this same document under key 78 and it counts as another
    // document.
    static json acerto()
    {
        json j;
        j["operacao"] = "insert";
        j["idAcerto"] = 77;
        j["pecuarista"] = "João da Silva";
        j["valores"] = json::array({1.5, 2});
        return j;
    }

    // Its clock is the time source for the log rows, and it collects the messages shown to the
    // user, so a test can set the time and check that nothing was displayed.
    platform::ui::ScriptedUi ui;
    FakeHttpServer server;
};

// One client serves all the cases, so a failed call must leave it usable for the next. Error codes
// such as 403, 404 and 500 return a result, whereas a 200 reply with a bad or refusing body
// raises.
TEST_F(IntegrationClient, EachKindOfReplyEndsAndIsLoggedAsItShould)
{
    // For the exception this is only compared as a beginning, but the mensagem_retorno column
    // checked after the loop must hold exactly this text.
    const QString foraDoPadrao = QStringLiteral("Atenção Json fora do padrão esperado pelo Morlenta ERP! Campos "
                                                "esperados: status e message, por favor verifique!");
    // An empty error means that the call must return the given result; otherwise it must raise and
    // the result is not compared.
    struct Case {
        const char *name;
        int httpStatus;
        QByteArray body;
        QString retorno;
        QString result; // when it returns
        QString error;  // when it raises
        int status;
        // Two entries mean that the reply was first logged as concluded and then refused when its
        // content was read, which adds a pending row.
        QStringList log;
        QString ultimaMensagem;
    };
    // The bodies differ in small but decisive ways. The text that is not JSON still contains the
    // words status and message and gets a concluded row before the pending one, while {"ok":true}
    // has neither and gets only the pending row. With retorno "S" even an ERRO status is handed
    // back whole instead of raising.
    const Case cases[] = {
        {"status OK",
         200,
         R"({"status":"OK","message":"gravado"})",
         "N",
         "OK",
         {},
         200,
         {"Integração Concluida/0"},
         "Integração OK"},
        {"portuguese message member",
         200,
         R"({"status":"OK","mensagem":"gravado"})",
         "N",
         "OK",
         {},
         200,
         {"Integração Concluida/0"},
         "Integração OK"},
        {"whole reply asked",
         201,
         R"({"status":"ERRO","message":"x"})",
         "S",
         R"({"status":"ERRO","message":"x"})",
         {},
         201,
         {"Integração Concluida/0"},
         "Integração OK"},
        {"object without status",
         200,
         R"({"message":"status em análise"})",
         "N",
         R"({"message":"status em análise"})",
         {},
         200,
         {"Integração Concluida/0"},
         "Integração OK"},
        {"other status",
         200,
         R"({"status":"ERRO","message":"Acerto já integrado"})",
         "N",
         {},
         "Acerto já integrado",
         200,
         {"Integração Concluida/0", "Integração Pendente (Cliente)/1"},
         "Integração com pendências"},
        {"no status nor message",
         200,
         R"({"ok":true})",
         "N",
         {},
         foraDoPadrao,
         200,
         {"Integração Pendente (Cliente)/1"},
         "Integração com pendências"},
        {"not JSON",
         200,
         "status=ERRO; message=falhou",
         "N",
         {},
         "Resposta não é um objeto JSON válido",
         200,
         {"Integração Concluida/0", "Integração Pendente (Cliente)/1"},
         "Integração com pendências"},
        {"403 without body",
         403,
         "",
         "N",
         jsonErro("403 : Permissão negada"),
         {},
         403,
         {"Integração Pendente (Cliente)/1"},
         "Integração com pendências"},
        {"404 with a body",
         404,
         R"({"erro":"rota"})",
         "N",
         R"({"erro":"rota"})",
         {},
         404,
         {"Integração Pendente (Cliente)/1"},
         "Integração com pendências"},
        {"500 with text",
         500,
         "Falha interna do servidor",
         "N",
         "Falha interna do servidor",
         {},
         500,
         {"Integração Pendente (Servidor)/1"},
         "Integração com pendências"},
    };
    TConexao conexao;
    for (const Case &c : cases) {
        clearLog();
        server.reply(c.httpStatus, c.body);
        const Outcome o = send(conexao, acerto(), c.retorno);
        EXPECT_EQ(o.raised, !c.error.isEmpty()) << c.name << ": " << qPrintable(o.error);
        if (c.error.isEmpty())
            EXPECT_EQ(o.result, c.result) << c.name;
        else
            EXPECT_TRUE(o.error.startsWith(c.error)) << c.name << ": " << qPrintable(o.error);
        // Checked for raising cases too: the caller learns the HTTP code of any reply that
        // arrived.
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_EQ(logSummary(), c.log) << c.name;
        EXPECT_EQ(scalar("select ultima_mensagem from zorva_mat.integracao_recurso where id_integracao_recurso = 1"),
                  c.ultimaMensagem)
            << c.name;
    }

    // what the rows of the last failures carry
    clearLog();
    server.reply(200, R"({"ok":true})");
    send(conexao, acerto());
    EXPECT_EQ(
        rows("select json_retorno, mensagem_retorno, identificador, chave from zorva_mat.integracao_log").value(0),
        (QStringList{R"({"ok":true})", foraDoPadrao, "INCLUSÃO", "77"}));
    clearLog();
    server.reply(200, R"({"status":"NOK","mensagem":"Acerto já integrado"})");
    send(conexao, acerto());
    // This call leaves two rows. Sorting by the text puts the one that begins with errorCode ahead
    // of one that begins with status, so value(0) is the client's own error document.
    EXPECT_EQ(rows("select json_retorno from zorva_mat.integracao_log order by 1").value(0).value(0),
              jsonErro("Acerto já integrado"));
    // the first row of that call was settled by the second
    EXPECT_EQ(scalar("select count(*) from zorva_mat.integracao_log where resolve_integracao = 1"), "1");
}

TEST_F(IntegrationClient, SendsTheDocumentInItsKeyOrderToTheServicePath)
{
    TConexao conexao;
    json doc;
    // The keys are out of alphabetical order at both levels. A JSON type that sorts its keys would
    // send alfa, meio, zeta and fail the body comparison below.
    doc["zeta"] = 1;
    doc["alfa"] = "á";
    doc["meio"] = json::object({{"b", 2}, {"a", 1}});
    for (int i = 0; i < 3; ++i)
        server.reply(200, R"({"status":"OK","message":"ok"})");
    // The replies queued above are used up one per call, and the letters must give POST, PUT and
    // DELETE in that order.
    for (const QString op : {"I", "U", "D"})
        EXPECT_EQ(send(conexao, doc, "N", op).result, "OK");

    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[0].method, "POST");
    EXPECT_EQ(server.requests[1].method, "PUT");
    EXPECT_EQ(server.requests[2].method, "DELETE");
    for (const RecordedRequest &r : server.requests) {
        EXPECT_EQ(r.path, "/api/webhooks/acerto"); // the stored address's last slash is not doubled
        EXPECT_EQ(r.body, R"({"zeta":1,"alfa":"á","meio":{"b":2,"a":1}})");
        // Built from the plain user and password, without the spaces that configure() stores
        // around them.
        EXPECT_EQ(r.headers.value("authorization"), "Basic " + (kUsuario + u':' + kSenha).toUtf8().toBase64());
        EXPECT_EQ(r.headers.value("content-type"), "application/json");
        EXPECT_EQ(r.headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    }
    // The logged document must be the same text that was sent, key order included, and each letter
    // has its own word in the log.
    EXPECT_EQ(scalar("select string_agg(identificador || ':' || json_envio, ' ' order by id_integracao_log) "
                     "from zorva_mat.integracao_log"),
              QStringList({R"(INCLUSÃO:{"zeta":1,"alfa":"á","meio":{"b":2,"a":1}})",
                           R"(ALTERAÇÃO:{"zeta":1,"alfa":"á","meio":{"b":2,"a":1}})",
                           R"(EXCLUSÃO:{"zeta":1,"alfa":"á","meio":{"b":2,"a":1}})"})
                  .join(u' '));

    // an operation letter that is no HTTP operation sends nothing and fails, logged
    const Outcome o = send(conexao, doc, "N", "X");
    EXPECT_TRUE(o.raised);
    // Still the three requests from before, so the call failed before anything reached the server.
    EXPECT_EQ(server.requests.size(), 3);
    EXPECT_EQ(
        scalar(
            "select identificador || ' ' || situacao from zorva_mat.integracao_log order by id_integracao_log desc limit 1"),
        "PATCH Integração Pendente (Cliente)");
}

// Covers an API whose address is null and a name that is not registered. Both give the same error
// document as a normal result, without raising.
TEST_F(IntegrationClient, WithoutAnAddressNothingIsSentNorLogged)
{
    TConexao conexao;
    for (const QString &api : {QStringLiteral("OutraApi"), QStringLiteral("NaoCadastrada")}) {
        // An arbitrary value that must come back untouched, as there was no reply to take a status
        // from.
        int status = 12345;
        const QString r = conexao.RequestJson(api, "I", "reclassificacao", "1", acerto(), status, "I", "N");
        EXPECT_EQ(r, jsonErro("URL API não informado."));
        EXPECT_EQ(status, 12345);
    }
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(scalar("select count(*) from zorva_mat.integracao_log"), "0");
}

TEST_F(IntegrationClient, RefusedAndSlowServersFailAfterLogging)
{
    {
        // Reconfiguring replaces the address that SetUp stored with a port where nobody listens.
        // This one has no final slash.
        configure(QStringLiteral("http://127.0.0.1:%1/api").arg(FakeHttpServer::closedPort()));
        TConexao conexao;
        const Outcome o = send(conexao, acerto());
        EXPECT_TRUE(o.raised);
        EXPECT_EQ(o.status, -1); // no reply: the caller's value stays
        EXPECT_EQ(logSummary(), QStringList{"Conexão Recusada (Servidor não está online)/1"});
        EXPECT_EQ(scalar("select ultima_mensagem from zorva_mat.integracao_recurso where id_integracao_recurso = 1"),
                  "Não Houve Integração");
        // With no reply to keep, the log stores the exception's own text wrapped in the error
        // document.
        EXPECT_EQ(scalar("select json_retorno from zorva_mat.integracao_log"), jsonErro(o.error));
    }
    {
        // Besides the address, this empties the log, so the summary below sees only the slow call.
        configure(server.baseUrl() + QStringLiteral("/api"));
        TConexao conexao;
        // The client gives up after 300 ms while the reply is held for 3000 ms. Ending within 2500
        // ms therefore proves that the timeout ended the call and not the late reply.
        conexao.http().setTimeoutMs(300);
        server.reply(200, R"({"status":"OK","message":"tarde"})", 3000);
        QElapsedTimer t;
        t.start();
        const Outcome o = send(conexao, acerto());
        EXPECT_LT(t.elapsed(), 2500);
        EXPECT_TRUE(o.raised);
        EXPECT_TRUE(o.error.contains("Tempo limite")) << qPrintable(o.error);
        EXPECT_EQ(logSummary(), QStringList{"Integração Pendente (Cliente)/1"});
    }
}

TEST_F(IntegrationClient, ANewAttemptSettlesThePendingOnesOfTheSameDocument)
{
    TConexao conexao;
    // Replies are used in the order queued: two failures for key 77, one for key 78, then the
    // success for key 77.
    server.reply(500, "fora do ar");
    server.reply(500, "fora do ar");
    server.reply(500, "fora do ar"); // another key
    server.reply(200, R"({"status":"OK","message":"ok"})");
    send(conexao, acerto(), "N", "I", "77");
    send(conexao, acerto(), "N", "I", "77");
    send(conexao, acerto(), "N", "I", "78");
    const QString ponteiro =
        scalar("select ponteiro_integracao from zorva_mat.integracao_recurso where id_integracao_recurso = 1");
    // The next attempt happens a minute later on the scripted clock, yet the pointer read above
    // must be the same afterwards.
    ui.clock = ui.clock.addSecs(60);
    EXPECT_EQ(send(conexao, acerto(), "N", "I", "77").result, "OK");

    const auto log =
        rows("select id_integracao_log, chave, resolve_integracao, coalesce(id_resolve_integracao::text, '-') "
             "from zorva_mat.integracao_log order by id_integracao_log");
    ASSERT_EQ(log.size(), 4);
    // mid(1) drops the row's own id. With ids 1 to 4 the chain is 1 to 2 and 2 to 4: each attempt
    // settles the pending one before it, not the whole history at once.
    EXPECT_EQ(log[0].mid(1), (QStringList{"77", "0", log[1][0]})); // the first points to the second
    EXPECT_EQ(log[1].mid(1), (QStringList{"77", "0", log[3][0]})); // the second to the success
    EXPECT_EQ(log[2].mid(1), (QStringList{"78", "1", "-"}));       // another key stays pending
    EXPECT_EQ(log[3].mid(1), (QStringList{"77", "0", "-"}));
    // the resource's last message is written only by an attempt that found nothing pending
    EXPECT_EQ(scalar("select ultima_mensagem from zorva_mat.integracao_recurso where id_integracao_recurso = 1"),
              "Integração com pendências");
    EXPECT_EQ(scalar("select ponteiro_integracao from zorva_mat.integracao_recurso where id_integracao_recurso = 1"),
              ponteiro);
}

// A call to the service is never made inside the host session's transaction: the client refuses
// and sends nothing, and its log row, committed on its own connection, stays when the host rolls
// back. Once the transaction ended the call goes.
TEST_F(IntegrationClient, NothingIsSentInsideTheHostsTransactionAndTheLogStaysAfterItsRollback)
{
    platform::db::Database &host = *DataModule_Library->Database1;
    TConexao conexao;
    host.startTransaction();
    // Queued before the refused call and not used by it, so this same reply answers the call made
    // after the rollback.
    server.reply(200, R"({"status":"OK","message":"ok"})");
    const Outcome dentro = send(conexao, acerto());
    EXPECT_TRUE(dentro.raised);
    EXPECT_TRUE(dentro.error.contains(QStringLiteral("não é feita dentro de uma transação")))
        << qPrintable(dentro.error);
    EXPECT_TRUE(server.requests.isEmpty());
    host.rollback();
    EXPECT_EQ(logSummary(), QStringList{"Integração Pendente (Cliente)/1"});
    // The row's time comes from the scripted clock, not from the database server.
    EXPECT_EQ(scalar("select to_char(timestamp_log, 'YYYY-MM-DD HH24:MI:SS') from zorva_mat.integracao_log"),
              ui.clock.toString("yyyy-MM-dd HH:mm:ss"));

    EXPECT_EQ(send(conexao, acerto()).result, "OK");
    EXPECT_EQ(server.requests.size(), 1);
    // The refused attempt has become 0 because the later success for the same key settled it.
    EXPECT_EQ(logSummary(), (QStringList{"Integração Pendente (Cliente)/0", "Integração Concluida/0"}));
}

TEST_F(IntegrationClient, CredentialsReachNoLogRowNorMessage)
{
    TConexao conexao;
    server.reply(403, "");
    server.reply(200, R"({"status":"ERRO","message":"recusado"})");
    // The outcome is dropped because a 403 returns instead of raising. The call matters here for
    // the log row it leaves.
    send(conexao, acerto());
    const Outcome recusado = send(conexao, acerto());
    // an address with credentials inside it: they are neither sent nor shown
    sql(QStringLiteral("update zorva_mat.integracao_api set url = 'http://intruso:%1@127.0.0.1:%2/api' "
                       "where id_integracao_api = 1")
            .arg(kSenha)
            .arg(FakeHttpServer::closedPort()));
    // The port is closed, so this fails while connecting, the moment when an error text is most
    // likely to quote the address.
    const Outcome caiu = send(conexao, acerto());
    ASSERT_TRUE(caiu.raised);
    const QString base64 = QString::fromLatin1((kUsuario + u':' + kSenha).toUtf8().toBase64());
    for (const QString &texto : {recusado.error, caiu.error}) {
        EXPECT_FALSE(texto.contains(kSenha)) << qPrintable(texto);
        EXPECT_FALSE(texto.contains(base64));
    }
    // Casting the whole row to text searches every column at once, including any added later.
    // QString::arg does not treat a doubled percent sign as an escape, so both signs reach the
    // query, where LIKE reads them like a single one.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_mat.integracao_log l where l::text like '%%%1%%' "
                                    "or l::text like '%%%2%%' or l::text ilike '%%authorization%%'")
                         .arg(kSenha, base64)),
              "0");
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(IntegrationClient, HttpsTrustsTheConfiguredAuthorityAndChecksTheHostName)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    // The flag tells whether the certificate names the server's real host. Both configurations are
    // declared before the servers that receive their addresses, so they outlive them.
    const QSslConfiguration certo = certs.serverConfiguration(true);
    const QSslConfiguration errado = certs.serverConfiguration(false);
    FakeHttpServer https(&certo);
    FakeHttpServer outroNome(&errado);

    configure(https.baseUrl() + QStringLiteral("/api/"));
    {
        // Without the variable the test authority is unknown to the client. The variable counts
        // when a client is created, which is why each setting gets a new TConexao.
        qunsetenv("ZORVA_INTEGRACAO_CA_FILE");
        TConexao semAutoridade;
        https.reply(200, R"({"status":"OK","message":"ok"})");
        const Outcome o = send(semAutoridade, acerto());
        EXPECT_TRUE(o.raised);
        // The handshake failed before any request, so the queued reply is still there and answers
        // the next client, which knows the authority.
        EXPECT_TRUE(https.requests.isEmpty());
    }
    qputenv("ZORVA_INTEGRACAO_CA_FILE", certs.caFile().toUtf8());
    {
        TConexao conexao;
        EXPECT_EQ(send(conexao, acerto()).result, "OK");
        ASSERT_EQ(https.requests.size(), 1);
        EXPECT_EQ(https.requests[0].path, "/api/webhooks/acerto");

        // The same client follows the new address, so the address is read for each call and not
        // kept from its creation. The authority is still the accepted one; only the host name is
        // wrong.
        configure(outroNome.baseUrl() + QStringLiteral("/api/"));
        outroNome.reply(200, R"({"status":"OK","message":"ok"})");
        const Outcome o = send(conexao, acerto());
        EXPECT_TRUE(o.raised);
        EXPECT_TRUE(outroNome.requests.isEmpty());
        EXPECT_EQ(logSummary(), QStringList{"Integração Pendente (Cliente)/1"});
    }
    qputenv("ZORVA_INTEGRACAO_CA_FILE", "/nao/existe.pem");
    // An authority file that cannot be read stops the creation of the client; it does not fall
    // back to the default authorities.
    EXPECT_THROW({ TConexao c; }, platform::Exception);
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    qunsetenv("ZORVA_INTEGRACAO_CA_FILE");
}

TEST_F(IntegrationClient, HttpsNamesTheHostInTheAlternativeNamesNotTheCommonName)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    // The authority is configured below, so the only thing left to refuse is that the host appears
    // in the common name and not in the alternative names.
    const QSslConfiguration soNome = certs.commonNameOnlyConfiguration();
    FakeHttpServer https(&soNome);
    configure(https.baseUrl() + QStringLiteral("/api/"));
    qputenv("ZORVA_INTEGRACAO_CA_FILE", certs.caFile().toUtf8());
    {
        TConexao conexao;
        https.reply(200, R"({"status":"OK","message":"ok"})");
        const Outcome o = send(conexao, acerto());
        EXPECT_TRUE(o.raised);
        EXPECT_TRUE(o.error.contains("certificado")) << qPrintable(o.error);
        EXPECT_TRUE(https.requests.isEmpty());
    }
    qunsetenv("ZORVA_INTEGRACAO_CA_FILE");
}

// Highest resident memory of this process, in KiB, since the last resetPeakMemory().
qint64 peakMemoryKb()
{
    // Linux reports the peak as a line such as "VmHWM:    5120 kB". Dropping the six characters of
    // the label, trimming and taking the part before the space gives 5120. The result is -1 if the
    // file or the line is not there.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void resetPeakMemory()
{
    // Writing 5 makes the kernel lower the recorded peak to the current resident size. Otherwise
    // an earlier, higher peak would hide what the measured call uses.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A broken or hostile server: the call fails with a message that says what was wrong, a
// pending row is logged, and the process neither dies nor fills its memory.
TEST_F(IntegrationClient, HostileRepliesFailClearlyWithinBoundedMemory)
{
    // About 200 KB, well under the 1 MiB reply limit set below, so this body can be refused only
    // for its depth and not for its size.
    const QByteArray profundo =
        "{\"status\":\"ERRO\",\"message\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    struct Case {
        const char *name;
        std::function<void(FakeHttpServer &)> script;
        const char *message;
    } cases[] = {
        {"nested 100,000 levels", [&](FakeHttpServer &s) { s.reply(200, profundo); }, "níveis"},
        {"256 MB body", [](FakeHttpServer &s) { s.replyStream(256ll * 1024 * 1024); }, "maior que o limite"},
        {"endless chunked body", [](FakeHttpServer &s) { s.replyStream(-1); }, "maior que o limite"},
        {"shorter than its length",
         [](FakeHttpServer &s) {
             // The header announces 1000 bytes and the body has 30. Those 30 bytes are a valid
             // success document, so the client must notice the missing rest and not accept what
             // arrived.
             s.replyRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n"
                        "Connection: close\r\n\r\n{\"status\":\"OK\",\"message\":\"ok\"}");
         },
         "Resposta incompleta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        TConexao conexao;
        conexao.http().setMaxReplyBytes(1024 * 1024);
        // Longer than the 15 seconds allowed below, so a passing case was ended by the check it is
        // meant for and not by the timeout.
        conexao.http().setTimeoutMs(20000);
        c.script(server);
        resetPeakMemory();
        const qint64 antes = peakMemoryKb();
        QElapsedTimer t;
        t.start();
        const Outcome o = send(conexao, acerto());
        EXPECT_LT(t.elapsed(), 15000);
        // The allowance is 64 MiB, so reading the 256 MB body whole before refusing it would fail
        // here.
        EXPECT_LT(peakMemoryKb() - antes, 64 * 1024) << "KiB above the peak before the call";
        EXPECT_TRUE(o.raised) << o.status << ' ' << qPrintable(o.result);
        EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.message))) << qPrintable(o.error);
        // However many rows a case logs, exactly one may stay pending.
        EXPECT_EQ(scalar("select count(*) from zorva_mat.integracao_log where resolve_integracao = 1"), "1");
    }
}

TEST_F(IntegrationClient, TheLogConnectionComesBackOnceAfterItWasLost)
{
    TConexao conexao;
    const int pid = PQbackendPID(conexao.conexao().handle());
    // The server ends the client's log connection from outside, and the client finds out only when
    // it next uses it.
    sql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    // Termination is not immediate, so this waits until the backend is gone, for at most 100 turns
    // of 20 ms, about 2 seconds. Calling earlier could still find the old connection alive.
    for (int i = 0;
         i < 100 && scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)) != "0"; ++i)
        QThread::msleep(20);
    server.reply(200, R"({"status":"OK","message":"ok"})");
    const Outcome o = send(conexao, acerto());
    EXPECT_FALSE(o.raised) << qPrintable(o.error);
    EXPECT_EQ(o.result, "OK");
    // Reopening the log connection must not repeat the call to the service, which would deliver
    // the document twice.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(logSummary(), QStringList{"Integração Concluida/0"});
}

// The earlier attempt is settled only together with the new row: when the new row cannot be
// written, the document keeps its one pending row.
TEST_F(IntegrationClient, AFailedLogRowLeavesTheEarlierAttemptPending)
{
    TConexao conexao;
    server.reply(500, "fora do ar");
    send(conexao, acerto());
    ASSERT_EQ(logSummary(), QStringList{"Integração Pendente (Servidor)/1"});
    // The row already logged holds another text and passes the check, so the constraint can be
    // added and only the next row is refused.
    sql(QStringLiteral(
        "alter table zorva_mat.integracao_log add constraint teste_recusa check (json_retorno <> 'recusado')"));
    server.reply(500, "recusado");
    const Outcome o = send(conexao, acerto());
    // Dropped straight after the call, before the checks, because the table is shared with the
    // other tests.
    sql(QStringLiteral("alter table zorva_mat.integracao_log drop constraint teste_recusa"));
    EXPECT_TRUE(o.raised);
    EXPECT_EQ(logSummary(), QStringList{"Integração Pendente (Servidor)/1"});
    EXPECT_EQ(scalar("select coalesce(id_resolve_integracao::text, '-') from zorva_mat.integracao_log"), "-");
}

TEST_F(IntegrationClient, ResourcesAndOperations)
{
    TConexao conexao;
    // API and resource names match regardless of case, and a part of the API name is enough:
    // "webhooks" finds MorlentaWebhooks.
    EXPECT_TRUE(conexao.RecursoHabilitado("webhooks", "acertopecuarista"));
    EXPECT_TRUE(conexao.RecursoHabilitado("MORLENTAWEBHOOKS", "OrdemCompraAnimais"));
    EXPECT_FALSE(conexao.RecursoHabilitado("MorlentaWebhooks", "Inexistente"));
    EXPECT_FALSE(conexao.RecursoHabilitado("OutraApi", "Reclassificacao")); // an API without an address
    EXPECT_EQ(conexao.RetornaNomeServico("MorlentaWebhooks", "OrdemCompraAnimais"), "webhooks/ordem-compra");
    // For an unknown resource the name itself comes back as the service, not an empty string.
    EXPECT_EQ(conexao.RetornaNomeServico("MorlentaWebhooks", "Inexistente"), "Inexistente");
    for (const auto &[letra, operacao] : std::initializer_list<std::pair<const char *, const char *>>{
             {"D", "delete"}, {"d", "delete"}, {"I", "insert"}, {"U", "update"}, {"G", "update"}, {"X", "update"}})
        EXPECT_EQ(conexao.RetornaOperacao(letra), operacao) << letra;

    // a call for a service no resource knows is sent but not logged
    server.reply(200, R"({"status":"OK","message":"ok"})");
    EXPECT_EQ(send(conexao, acerto(), "N", "I", "1", "outro/servico").result, "OK");
    EXPECT_EQ(server.requests.value(0).path, "/api/outro/servico");
    EXPECT_EQ(scalar("select count(*) from zorva_mat.integracao_log"), "0");
}

TEST_F(IntegrationClient, CreationFailsWhenTheSecondConnectionCannotOpen)
{
    platform::db::Database &db = *DataModule_Library->Database1;
    // A copy, kept so that the shared database object can be put back at the end.
    const QStringList params = db.params();
    db.detach();
    // Only the user name differs. The host session itself still attaches, and the failure comes
    // when the client opens its own connection with these parameters.
    db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                  QStringLiteral("USER NAME=usuario_inexistente")});
    db.attach(TestDatabase::instance().hostSession());
    EXPECT_THROW({ TConexao c; }, platform::DatabaseError);
    // SetUpTestSuite sets the parameters only once, so without this every later test of the suite
    // would fail to create its client.
    db.detach();
    db.setParams(params);
    db.attach(TestDatabase::instance().hostSession());
}

} // namespace
