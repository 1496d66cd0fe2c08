// The monitoring client's registration family, its files and its resource lookup against the
// scripted service: what each reply ends in, what was sent and what the log keeps.
#include "Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace monitoramento_teste;
using namespace nice_planet;

namespace {

// Lets tables of cases drive the registration calls of tNicePlanetAPI through one function. A test
// scripts the fake service with responde(), creates a client and calls executa(), which picks the
// method by Op and flattens the differing result types into a Saida. The test then compares that
// result, api.sucesso(), the requests the service recorded and the rows of integracao_log. The
// recorded requests are shared by the cases of a loop and are cleared at each turn, as is the log
// where it is compared. Files adds an upload folder and a second folder outside it.
enum class Op {
    InserirPecuarista,
    AlterarPecuarista,
    InserirPropriedade,
    AlterarPropriedade,
    InserirVinculo,
    AlterarVinculo,
    InserirArquivoPecuarista,
    AlterarArquivoPecuarista,
    InserirArquivoPropriedade,
    AlterarArquivoPropriedade,
    InserirNFe,
    AlterarNFe,
    InserirGTA,
};

// One shape for the results of all operations. url is set only by the four file operations and
// stays empty for the others; status holds the failure's message when a call fails.
struct Saida {
    QString id, url, status, jsonRetorno;
};

// The id is the one the log key is built from, so "7" gives "PEC 7", and doc is the JSON to send.
// The client writes the reply into s.jsonRetorno by reference. There is no default case: an
// enumerator added to Op without a case here would return an empty Saida, which reads like a
// failed call.
Saida executa(tNicePlanetAPI &api, Op op, const QString &id, const QString &doc)
{
    Saida s;
    switch (op) {
    case Op::InserirPecuarista: {
        const TPecuarista r = api.inserirPecuarista(id, doc, s.jsonRetorno);
        s.id = r.idPecuarista, s.status = r.status;
        break;
    }
    case Op::AlterarPecuarista: {
        const TPecuarista r = api.alterarPecuarista(id, doc, s.jsonRetorno);
        s.id = r.idPecuarista, s.status = r.status;
        break;
    }
    case Op::InserirPropriedade: {
        const TPropriedade r = api.inserirPropriedade(id, doc, s.jsonRetorno);
        s.id = r.idPropriedade, s.status = r.status;
        break;
    }
    case Op::AlterarPropriedade: {
        const TPropriedade r = api.alterarPropriedade(id, doc, s.jsonRetorno);
        s.id = r.idPropriedade, s.status = r.status;
        break;
    }
    case Op::InserirVinculo: {
        const TVinculo r = api.inserirVinculo(id, doc, s.jsonRetorno);
        s.id = r.idVinculo, s.status = r.status;
        break;
    }
    case Op::AlterarVinculo: {
        const TVinculo r = api.alterarVinculo(id, doc, s.jsonRetorno);
        s.id = r.idVinculo, s.status = r.status;
        break;
    }
    case Op::InserirArquivoPecuarista: {
        const TArquivo r = api.inserirArquivoPecuarista(id, doc, s.jsonRetorno);
        s.id = r.idArquivo, s.url = r.url, s.status = r.status;
        break;
    }
    case Op::AlterarArquivoPecuarista: {
        const TArquivo r = api.alterarArquivoPecuarista(id, doc, s.jsonRetorno);
        s.id = r.idArquivo, s.url = r.url, s.status = r.status;
        break;
    }
    case Op::InserirArquivoPropriedade: {
        const TArquivo r = api.inserirArquivoPropriedade(id, doc, s.jsonRetorno);
        s.id = r.idArquivo, s.url = r.url, s.status = r.status;
        break;
    }
    case Op::AlterarArquivoPropriedade: {
        const TArquivo r = api.alterarArquivoPropriedade(id, doc, s.jsonRetorno);
        s.id = r.idArquivo, s.url = r.url, s.status = r.status;
        break;
    }
    case Op::InserirNFe: {
        const TNFe r = api.inserirNFe(id, doc, s.jsonRetorno);
        s.id = r.idNFe, s.status = r.status;
        break;
    }
    case Op::AlterarNFe: {
        const TNFe r = api.alterarNFe(id, doc, s.jsonRetorno);
        s.id = r.idNFe, s.status = r.status;
        break;
    }
    case Op::InserirGTA: {
        const TGTA r = api.inserirGTA(id, doc, s.jsonRetorno);
        s.id = r.idGTA, s.status = r.status;
        break;
    }
    }
    return s;
}

// Has no "file" pair, so the file operations in the table can send it too without an upload folder
// being set up.
const QString kDoc = QStringLiteral("{\"nome\":\"Pecuarista Teste\",\"cpf\":\"123.456.789-09\"}");

// Adds nothing to the base; it gives these tests a suite of their own and Files a class to extend.
class Registration : public Monitoramento {};

// Every member of the family, answered well: its method, path, log key and identifier.
TEST_F(Registration, EachOperationSendsToItsResourceAndLogsUnderItsIdentifier)
{
    // For an insert the expected id is the reply's insert_id, which may come as a number (501) or
    // as text ("502"). For an edit the reply has no id, so the one passed in, 7, must come back.
    // The resource name is listed apart from the path because one does not follow from the other:
    // /pecuarista/arquivos/novo is pecuarista_files_novo.
    struct Caso {
        Op op;
        const char *metodo, *caminho, *chave, *identificador, *resposta, *id, *recurso;
    } casos[] = {
        {Op::InserirPecuarista, "POST", "/pecuarista/novo", "PEC 7", "Pecuarista - 7", R"({"insert_id":501})", "501",
         "pecuarista_novo"},
        {Op::AlterarPecuarista, "PUT", "/pecuarista/editar", "PEC 7", "Pecuarista - 7", R"({"ok":1})", "7",
         "pecuarista_editar"},
        {Op::InserirPropriedade, "POST", "/propriedade/nova", "PRO 7", "Propriedade - 7", R"({"insert_id":"502"})",
         "502", "propriedade_nova"},
        {Op::AlterarPropriedade, "PUT", "/propriedade/editar", "PRO 7", "Propriedade - 7", R"({})", "7",
         "propriedade_editar"},
        {Op::InserirVinculo, "POST", "/vinculo/novo", "VCL 7", "Vinculo - 7", R"({"insert_id":503})", "503",
         "vinculo_novo"},
        {Op::AlterarVinculo, "PUT", "/vinculo/editar", "VCL 7", "Vinculo - 7", R"({})", "7", "vinculo_editar"},
        {Op::InserirArquivoPecuarista, "POST", "/pecuarista/arquivos/novo", "APC 7", "Arquivo Pecuarista - 7",
         R"({"insert_id":504,"url":"https://a.test/1"})", "504", "pecuarista_files_novo"},
        {Op::AlterarArquivoPecuarista, "PUT", "/pecuarista/arquivos/editar", "APC 7", "Arquivo Pecuarista - 7", R"({})",
         "7", "pecuarista_files_editar"},
        {Op::InserirArquivoPropriedade, "POST", "/propriedade/arquivos/novo", "APR 7", "Arquivo Propriedade - 7",
         R"({"insert_id":505,"url":"https://a.test/2"})", "505", "propriedade_files_novo"},
        {Op::AlterarArquivoPropriedade, "PUT", "/propriedade/arquivos/editar", "APR 7", "Arquivo Proprietario - 7",
         R"({})", "7", "propriedade_files_editar"},
        {Op::InserirNFe, "POST", "/nfe/nova", "NFe 7", "NFe - 7", R"({"insert_id":506})", "506", "nfe_nova"},
        {Op::AlterarNFe, "PUT", "/nfe/editar", "NFe 7", "NFe - 7", R"({})", "7", "nfe_editar"},
        {Op::InserirGTA, "POST", "/gta/nova", "GTA 7", "GTA - 7", R"({"insert_id":507})", "507", "gta_nova"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caminho);
        // The log and the recorded requests start empty in each case, otherwise the exact counts
        // below would include the cases before.
        sql(QStringLiteral("delete from zorva_mat.integracao_log"));
        servico.requests().clear();
        servico.responde(c.caminho, 200, c.resposta);
        // A new client for each case has to log in first, which is why each case leaves two log
        // rows, the login at index 0 and the operation at index 1.
        tNicePlanetAPI api(db());
        const Saida s = executa(api, c.op, QStringLiteral("7"), kDoc);
        EXPECT_TRUE(api.sucesso()) << s.status.toStdString();
        EXPECT_EQ(s.id, QString::fromLatin1(c.id));
        // The login appears in the log but not in caminhos(), so the list holds just the
        // operation's method and path.
        EXPECT_EQ(caminhos(), QStringList{QString::fromLatin1(c.metodo) + QStringLiteral(" /api") + c.caminho});
        const RecordedRequest r = servico.chamadas(c.caminho).value(0);
        EXPECT_EQ(r.headers.value("x-token"), servico.token);
        const QList<Log> l = logs();
        // An ASSERT and not an EXPECT, because the checks below index both rows.
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[1].chave, QString::fromLatin1(c.chave));
        EXPECT_EQ(l[1].identificador, QString::fromUtf8(c.identificador));
        EXPECT_EQ(l[1].situacao, QStringLiteral("Executada"));
        EXPECT_EQ(l[1].mensagem, QStringLiteral("Operação realizada com sucesso!"));
        EXPECT_EQ(l[1].recurso, QString::fromLatin1(c.recurso));
        EXPECT_EQ(l[0].recurso, QStringLiteral("autenticacao"));
        // The login is logged under the key of the operation it serves. For "PEC 7" the part
        // before the first blank is "PEC", and adding " 7" gives the same key again.
        EXPECT_EQ(l[0].chave, QString::fromLatin1(c.chave).section(u' ', 0, 0) + QStringLiteral(" 7"));
    }
}

// What a registration of a rancher ends in for each kind of reply: never raised, never a success
// for a failure, and logged as it ended.
TEST_F(Registration, InsertingARancherEndsAsItsReplySays)
{
    struct Caso {
        const char *nome;
        // Scripts the service for one case. It stays empty where no document may reach the
        // service.
        std::function<void(FakeMonitoramento &)> prepara;
        QString id, doc;
        bool sucesso;
        // status is the text the client ends with. A failure takes the message of the service's
        // JSON, even with HTTP 500, and falls back to the bare "HTTP 500" when the body is not
        // JSON, as with "boom".
        QString idEsperado, status;
        QStringList logs; // situation/resource of every row, logins included
        // Counts the calls to /pecuarista/novo only, so 0 means that the operation ended before
        // its document was sent, whether or not a login took place.
        int documentosEnviados;
    };
    const QString ok = QStringLiteral("Executada/autenticacao");
    // Three cases send no document, and their logs tell them apart. An empty document fails before
    // the login and logs nothing. An empty id counts as a success with no id and leaves two rows
    // under autenticacao. A login without a token leaves two failed rows, both under autenticacao
    // and none under pecuarista_novo.
    const QList<Caso> casos = {
        {"insert_id",
         [](FakeMonitoramento &f) { f.responde("/pecuarista/novo", 200, R"({"insert_id":321})"); },
         "55",
         kDoc,
         true,
         "321",
         "",
         {ok, "Executada/pecuarista_novo"},
         1},
        {"ja existe",
         [](FakeMonitoramento &f) {
             // An error reply that carries the existing record in dados counts as a success: the
             // record's id, 88, becomes the result, and its status, "ativo", is returned instead
             // of the message.
             f.responde("/pecuarista/novo", 200,
                        R"({"error":true,"message":"Já cadastrado","dados":[{"id":"88","status":"ativo"}]})");
         },
         "55",
         kDoc,
         true,
         "88",
         "ativo",
         {ok, "Executada/pecuarista_novo"},
         1},
        {"erro sem dados",
         [](FakeMonitoramento &f) {
             // The same error flag without dados is a failure, and the message becomes the status.
             f.responde("/pecuarista/novo", 200, R"({"error":true,"message":"CPF inválido"})");
         },
         "55",
         kDoc,
         false,
         "",
         "CPF inválido",
         {ok, "Falha/pecuarista_novo"},
         1},
        {"resposta sem id",
         [](FakeMonitoramento &f) { f.responde("/pecuarista/novo", 200, R"({"status":"ok"})"); },
         "55",
         kDoc,
         false,
         "",
         "Resposta do serviço de monitoramento sem o id do registro.",
         {ok, "Falha/pecuarista_novo"},
         1},
        {"documento vazio", [](FakeMonitoramento &) {}, "55", "", false, "", "JSON de Envio está vazio.", {}, 0},
        {"id vazio", [](FakeMonitoramento &) {}, "", kDoc, true, "", "", {ok, ok}, 0},
        {"login sem token",
         [](FakeMonitoramento &f) { f.respondeLogin(200, R"({"message":"Usuário ou senha inválidos"})"); },
         "55",
         kDoc,
         false,
         "",
         "Usuário ou senha inválidos",
         {"Falha na Execução/autenticacao", "Falha/autenticacao"},
         0},
        {"HTTP 500 com mensagem",
         [](FakeMonitoramento &f) { f.responde("/pecuarista/novo", 500, R"({"message":"Erro interno no cadastro"})"); },
         "55",
         kDoc,
         false,
         "",
         "Erro interno no cadastro",
         {ok, "Falha/pecuarista_novo"},
         1},
        {"HTTP 500 sem JSON",
         [](FakeMonitoramento &f) { f.responde("/pecuarista/novo", 500, "boom"); },
         "55",
         kDoc,
         false,
         "",
         "HTTP 500",
         {ok, "Falha/pecuarista_novo"},
         1},
        {"corpo HTML",
         [](FakeMonitoramento &f) { f.responde("/pecuarista/novo", 200, "<html><body>Manutenção</body></html>"); },
         "55",
         kDoc,
         false,
         "",
         "Resposta do serviço de monitoramento não é um objeto JSON.",
         {ok, "Falha/pecuarista_novo"},
         1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("delete from zorva_mat.integracao_log"));
        servico.requests().clear();
        // The replies are scripted after the clean-up and just before the call. The login without
        // a token must serve one login only, because the next case expects a good login again
        // without restoring it.
        c.prepara(servico);
        tNicePlanetAPI api(db());
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the result is needed after it.
        Saida s;
        ASSERT_NO_THROW(s = executa(api, Op::InserirPecuarista, c.id, c.doc));
        EXPECT_EQ(api.sucesso(), c.sucesso);
        EXPECT_EQ(s.id, c.idEsperado);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(int(servico.chamadas("/pecuarista/novo").size()), c.documentosEnviados);
        // The rows are compared as one list, so their order counts as well as their number: the
        // login's row must come first.
        QStringList l;
        for (const Log &x : logs())
            l << x.situacao + u'/' + x.recurso;
        EXPECT_EQ(l, c.logs);
        // The name is wrapped in a QByteArray so that the text is compared and not the pointer.
        // The HTML case is left out because its reply is not JSON. With the last argument false,
        // parse returns a discarded value for bad input instead of throwing.
        if (!c.sucesso && QByteArray(c.nome) != "corpo HTML") {
            // The reply handed back is JSON, the service's or the client's error object.
            EXPECT_FALSE(nlohmann::json::parse(s.jsonRetorno.toStdString(), nullptr, false).is_discarded())
                << s.jsonRetorno.toStdString();
        }
    }
}

// A dead or unreachable service: the HTTP step's error object is a failure with its message.
TEST_F(Registration, AnUnreachableServiceIsAFailureWithItsMessage)
{
    {
        // Nobody listens on this port, so the connection is refused at once and not by running out
        // of time. The setting stays in place until the next block calls servico.configura().
        FakeMonitoramento::configura(QStringLiteral("http://127.0.0.1:%1/api").arg(FakeHttpServer::closedPort()));
        tNicePlanetAPI api(db());
        const Saida s = executa(api, Op::InserirPecuarista, QStringLiteral("55"), kDoc);
        EXPECT_FALSE(api.sucesso());
        EXPECT_TRUE(s.id.isEmpty());
        EXPECT_TRUE(s.status.startsWith(QStringLiteral("Conexão recusada"))) << s.status.toStdString();
        EXPECT_EQ(resumoLogs(true).size(), 2);
        // value(1) gives a default Log if the row is missing, so a short log fails the comparison
        // instead of reading past the end.
        EXPECT_EQ(logs().value(1).situacao, QStringLiteral("Falha"));
    }
    {
        servico.configura();
        // The limit is 300 ms and the reply is held back for 3000 ms. Only /gta/nova is slow: the
        // login goes through, so the failure is logged under gta_nova.
        Ambiente timeout("ZORVA_INTEGRACAO_TIMEOUT_MS", "300");
        servico.responde("/gta/nova", 200, R"({"insert_id":1})", 3000);
        tNicePlanetAPI api(db());
        const Saida s = executa(api, Op::InserirGTA, QStringLiteral("55"), kDoc);
        EXPECT_FALSE(api.sucesso());
        EXPECT_TRUE(s.id.isEmpty());
        EXPECT_TRUE(s.status.contains(QStringLiteral("não respondeu a tempo"))) << s.status.toStdString();
        EXPECT_EQ(resumoLogs(), QStringList{QStringLiteral("Falha/gta_nova/GTA 55/GTA - 55")});
    }
}

TEST_F(Registration, AServiceWhoseCertificateIsNotTrustedIsAFailure)
{
    TestCertificates certificados;
    ASSERT_TRUE(certificados.ok());
    const QSslConfiguration tls = certificados.serverConfiguration(true);
    // A second service that speaks TLS, set up through a pointer to the configuration above. Its
    // configura() makes the client use it in place of the fixture's own service.
    FakeMonitoramento seguro(&tls);
    seguro.configura();
    tNicePlanetAPI api(db());
    const Saida s = executa(api, Op::InserirVinculo, QStringLiteral("9"), kDoc);
    EXPECT_FALSE(api.sucesso());
    EXPECT_TRUE(s.status.contains(QStringLiteral("conexão segura"))) << s.status.toStdString();
    // The client gives up during the handshake, so the server has not recorded even a login, and
    // neither the credentials nor the document were sent.
    EXPECT_TRUE(seguro.server.requests.isEmpty());

    // With the test authority trusted the same service answers.
    Ambiente ca("ZORVA_INTEGRACAO_CA_FILE", certificados.caFile().toUtf8());
    seguro.responde("/vinculo/novo", 200, R"({"insert_id":"v-1"})");
    // A new client, created once the variable names the authority's file. The id "v-1" also shows
    // that an insert_id need not be a number.
    tNicePlanetAPI confiante(db());
    EXPECT_EQ(executa(confiante, Op::InserirVinculo, QStringLiteral("9"), kDoc).id, QStringLiteral("v-1"));
}

TEST_F(Registration, RepliesAreReadUpToTheirLastBraceAndFileUrlsLoseTheirBackslashes)
{
    // What follows the closing brace, here an HTML comment and in the next reply " fim", has to be
    // cut off before parsing, since the body as a whole is not valid JSON.
    servico.responde("/nfe/nova", 200, "{\"insert_id\":91}\n<!-- 0.02s -->");
    servico.responde("/gta/nova", 200, "{\"insert_id\":92} fim");
    // The raw string keeps both backslashes, so the JSON holds "\\/", which decodes to "\/". The
    // decoded address is still "https:\/\/arq.test\/p\/93.pdf", and the client has to remove the
    // backslashes itself.
    servico.responde("/propriedade/arquivos/novo", 200,
                     R"({"insert_id":93,"url":"https:\\/\\/arq.test\\/p\\/93.pdf"})");
    // Here the id and the address sit inside dados, an object this time and not the array of the
    // reply for an existing rancher. Both places must be read.
    servico.responde("/pecuarista/arquivos/novo", 200,
                     R"({"dados":{"insert_id":94,"url":"https:\\/\\/arq.test\\/c\\/94.pdf"}})");
    tNicePlanetAPI api(db());
    EXPECT_EQ(executa(api, Op::InserirNFe, QStringLiteral("1"), kDoc).id, QStringLiteral("91"));
    EXPECT_EQ(executa(api, Op::InserirGTA, QStringLiteral("1"), kDoc).id, QStringLiteral("92"));
    const QString doc = QStringLiteral("{\"descricao\":\"Mapa\"}");
    Saida a = executa(api, Op::InserirArquivoPropriedade, QStringLiteral("1"), doc);
    EXPECT_EQ(a.id, QStringLiteral("93"));
    EXPECT_EQ(a.url, QStringLiteral("https://arq.test/p/93.pdf"));
    a = executa(api, Op::InserirArquivoPecuarista, QStringLiteral("1"), doc);
    EXPECT_EQ(a.id, QStringLiteral("94"));
    EXPECT_EQ(a.url, QStringLiteral("https://arq.test/c/94.pdf"));
}

// A file document: its pairs as text parts and its file from the upload folder only.
class Files : public Registration {
protected:
    void SetUp() override
    {
        Registration::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not created.
        ASSERT_TRUE(pasta.isValid() && fora.isValid());
        // Serves twice: as a directory given in place of a file, and as an existing parent for a
        // file that does not exist.
        QDir(pasta.path()).mkdir(QStringLiteral("sub"));
        escreve(pasta.filePath(QStringLiteral("car.pdf")), "%PDF-1.4 mapa");
        // A real, readable file outside the upload folder. A refusal therefore comes from where it
        // lies and not from it being missing.
        escreve(fora.filePath(QStringLiteral("segredo.txt")), "nao pode sair");
        // Created here and not as a plain member because its value, the folder's path, must be
        // checked first; the pointer keeps it alive for the whole test.
        ambiente = std::make_unique<Ambiente>("ZORVA_INTEGRACAO_PASTA_ARQUIVOS", pasta.path().toUtf8());
    }
    // A failed ASSERT leaves only this helper, and a test that called it would carry on. The file
    // is closed when f goes out of scope, so its bytes are on disk when the caller goes on.
    static void escreve(const QString &caminho, const QByteArray &bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // ordered_json keeps the pairs in the order they are added. The plain json type sorts its
    // keys, which would put descricao first and break the checks that read the parts by position.
    QString documento(const QString &arquivo) const
    {
        nlohmann::ordered_json j;
        j["propriedade"] = "FAZ-1";
        j["descricao"] = "Mapa do CAR";
        j["file"] = arquivo.toStdString();
        return QString::fromStdString(j.dump());
    }
    // The folders are declared before ambiente, so they are destroyed after it and the variable
    // never outlives the folder it names.
    QTemporaryDir pasta, fora;
    std::unique_ptr<Ambiente> ambiente;
};

TEST_F(Files, FieldsGoAsTextPartsAndTheFileWithItsBareNameAndType)
{
    servico.responde("/propriedade/arquivos/novo", 200, R"({"insert_id":7,"url":"u"})");
    tNicePlanetAPI api(db());
    const Saida s =
        executa(api, Op::InserirArquivoPropriedade, QStringLiteral("3"), documento(QStringLiteral("car.pdf")));
    ASSERT_TRUE(api.sucesso()) << s.status.toStdString();
    const RecordedRequest r = servico.chamadas("/propriedade/arquivos/novo").value(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    // Compares the announced length with the bytes received, so a multipart body measured wrongly
    // shows here.
    EXPECT_EQ(r.headers.value("content-length").toInt(), r.body.size());
    const QList<FakeMonitoramento::Parte> partes = FakeMonitoramento::partes(r);
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes[0].nome, "propriedade");
    EXPECT_EQ(partes[0].corpo, "FAZ-1");
    // A text part carries no file name; only the part made from "file" has one.
    EXPECT_TRUE(partes[0].arquivo.isEmpty());
    EXPECT_EQ(partes[1].corpo, "Mapa do CAR");
    EXPECT_EQ(partes[2].nome, "file");
    // The document names the file relative to the upload folder, and the part carries its bare
    // name.
    EXPECT_EQ(partes[2].arquivo, "car.pdf");
    EXPECT_EQ(partes[2].tipo, "application/pdf");
    EXPECT_EQ(partes[2].corpo, "%PDF-1.4 mapa");

    // A file that is not there is left out; the fields still go.
    servico.responde("/propriedade/arquivos/novo", 200, R"({"insert_id":8,"url":"u"})");
    // The folder sub exists and the file does not. Unlike a file outside the folder, a missing one
    // does not stop the upload.
    executa(api, Op::InserirArquivoPropriedade, QStringLiteral("3"), documento(QStringLiteral("sub/nao-existe.pdf")));
    EXPECT_TRUE(api.sucesso());
    // The requests were not cleared in between, so index 1 is the second upload, left with
    // propriedade and descricao.
    EXPECT_EQ(FakeMonitoramento::partes(servico.chamadas("/propriedade/arquivos/novo").value(1)).size(), 2);
}

TEST_F(Files, AFileOutsideTheUploadFolderIsRefusedBeforeAnythingIsSent)
{
    // The link lies inside the upload folder and only its target is outside, so comparing the
    // given path with the folder is not enough: the link has to be followed.
    const QString link = pasta.filePath(QStringLiteral("atalho.txt"));
    ASSERT_TRUE(QFile::link(fora.filePath(QStringLiteral("segredo.txt")), link));
    const QString fifo = pasta.filePath(QStringLiteral("fila.pdf"));
    // Opening a named pipe for reading waits until someone writes to it, so the client has to find
    // out what kind of file it is before opening it. Otherwise this case would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both temporary folders are created in the same parent, so "../", the other folder's name and
    // the file lead from the upload folder to a file that really exists.
    const QString relativoFora =
        QStringLiteral("../") + QFileInfo(fora.path()).fileName() + QStringLiteral("/segredo.txt");
    // Two refusals are told apart: a file that resolves outside the folder, and something inside
    // it that is not a regular file. Both messages give only the last part of the path.
    struct Caso {
        const char *nome;
        QString arquivo;
        QString mensagem;
    } casos[] = {
        {"..", relativoFora, QStringLiteral("O arquivo segredo.txt não está na pasta de arquivos da integração.")},
        {"absoluto", fora.filePath(QStringLiteral("segredo.txt")),
         QStringLiteral("O arquivo segredo.txt não está na pasta de arquivos da integração.")},
        {"link para fora", link, QStringLiteral("O arquivo atalho.txt não está na pasta de arquivos da integração.")},
        {"pasta", QStringLiteral("sub"), QStringLiteral("O arquivo sub não é um arquivo comum.")},
        {"fifo", QStringLiteral("fila.pdf"), QStringLiteral("O arquivo fila.pdf não é um arquivo comum.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        servico.requests().clear();
        tNicePlanetAPI api(db());
        const Saida s = executa(api, Op::InserirArquivoPecuarista, QStringLiteral("3"), documento(c.arquivo));
        EXPECT_FALSE(api.sucesso());
        EXPECT_EQ(s.status, c.mensagem);
        // The message may name the file but must not reveal the folder it was found in.
        EXPECT_FALSE(s.status.contains(fora.path()));
        EXPECT_TRUE(servico.requests().isEmpty()) << "nothing is sent, the login neither";
        // Nothing was sent, so jsonRetorno cannot be a reply of the service; it is the client's
        // own object, with the same message under "Erro".
        const nlohmann::json erro = nlohmann::json::parse(s.jsonRetorno.toStdString(), nullptr, false);
        ASSERT_TRUE(erro.is_object()) << s.jsonRetorno.toStdString();
        // value() with a default returns an empty string if "Erro" is missing, so the check fails
        // instead of throwing.
        EXPECT_EQ(QString::fromStdString(erro.value("Erro", std::string())), c.mensagem);
    }
}

TEST_F(Files, TheErrorObjectOfAMissingReplyIsEscapedJson)
{
    // The file lies outside the upload folder, so the refusal puts its name, quote included, into
    // the message. Pasted into the error object unescaped, the quote would end the string early
    // and the parse below would fail.
    escreve(fora.filePath(QStringLiteral("a\"b.pdf")), "x");
    tNicePlanetAPI api(db());
    const Saida s = executa(api, Op::InserirArquivoPecuarista, QStringLiteral("3"),
                            documento(fora.filePath(QStringLiteral("a\"b.pdf"))));
    const nlohmann::json erro = nlohmann::json::parse(s.jsonRetorno.toStdString(), nullptr, false);
    ASSERT_TRUE(erro.is_object()) << s.jsonRetorno.toStdString();
    EXPECT_EQ(QString::fromStdString(erro["Erro"].get<std::string>()), s.status);
    EXPECT_TRUE(s.status.contains(QStringLiteral("a\"b.pdf")));
}

// The resource lookup: a missing resource is named, an address of an earlier lookup is never
// reused, and the rows of an API that belongs to the service's are its resources.
TEST_F(Registration, AResourceThatIsNotConfiguredSendsNothingToAnyEarlierAddress)
{
    servico.responde("/pecuarista/novo", 200, R"({"insert_id":1})");
    // The same client is used for the whole test on purpose: only a client that has already found
    // a working address could wrongly use it again.
    tNicePlanetAPI api(db());
    ASSERT_EQ(executa(api, Op::InserirPecuarista, QStringLiteral("1"), kDoc).id, QStringLiteral("1"));

    sql(QStringLiteral("delete from zorva_mat.integracao_recurso where nome_recurso = 'gta_nova'"));
    Saida s = executa(api, Op::InserirGTA, QStringLiteral("2"), kDoc);
    EXPECT_EQ(s.status, QStringLiteral("Recurso gta_nova não parametrizado na MorlentaAPI! Por farvor verifique"));

    // Without the API row "SMGEO" the lookup fails the same way; nothing goes to the address of
    // the rancher's resource found before.
    sql(QStringLiteral("update zorva_mat.integracao_api set nome = 'OUTRA'"));
    // Cleared so that the empty list below speaks only of the call made after the API row was
    // renamed.
    servico.requests().clear();
    s = executa(api, Op::InserirGTA, QStringLiteral("3"), kDoc);
    EXPECT_FALSE(api.sucesso());
    EXPECT_EQ(s.status, QStringLiteral("Recurso gta_nova não parametrizado na MorlentaAPI! Por farvor verifique"));
    EXPECT_EQ(caminhos(), QStringList());
}

TEST_F(Registration, AResourceOfAnApiRowThatBelongsToTheServicesIsUsedWithThatRowsAddress)
{
    // A second service with an address of its own, so that the address the client picked shows in
    // which of the two receives the call.
    FakeMonitoramento filial;
    // Row 2 names row 1 as its principal, and nfe_nova is moved to row 2. The lookup must accept
    // the resource through that link and still take the address from row 2, not from the
    // principal.
    sql(QStringLiteral("insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio,"
                       "  id_integracao_api_principal) values (2, 'SMGEO-NFE', '%1', 'u2', 'p2', 'd2', 1);"
                       "update zorva_mat.integracao_recurso set id_integracao_api = 2 where nome_recurso = 'nfe_nova'")
            .arg(filial.url()));
    filial.responde("/nfe/nova", 200, R"({"insert_id":"n-1"})");
    tNicePlanetAPI api(db());
    EXPECT_EQ(executa(api, Op::InserirNFe, QStringLiteral("4"), kDoc).id, QStringLiteral("n-1"));
    // Both services are checked: the one call reached the address of row 2, and the principal's
    // service received none for this path.
    EXPECT_EQ(filial.chamadas("/nfe/nova").size(), 1);
    EXPECT_TRUE(servico.chamadas("/nfe/nova").isEmpty());
}

} // namespace
