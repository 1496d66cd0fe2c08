/*
 * Sends JSON documents to the configured integration APIs over HTTP and records the outcomes in
 * the integration log. A call runs in two halves: Chama talks to the service and gathers the
 * result and its log entries in a ChamadaJson, and GravaLogs writes those entries later, so each
 * caller decides when logging happens. RequestJson raises a failure after logging it,
 * PostaDocumento turns it into text, and TransporteWebhook hands the log write back as a step to
 * run later. A TConexao either opens a second connection of its own or works on one lent by its
 * creator (m_unica); that choice decides where the API data is read, where the log goes and
 * whether a lost connection is reopened.
 */
#include "Webhooks.API.Conn.h"

#include "U_DataSetJSON.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QAtomicInt>

using platform::Exception;
using platform::db::Query;
using platform::net::HttpReply;
using platform::net::HttpRequest;

namespace {

// Where a call's outcome puts its log row and the resource's last message.
struct ClasseStatus {
    // Stored as the `situacao` of the log row.
    QString situacao;
    // Stored on the resource itself, and only when the attempt settled no earlier pending row.
    QString ultimaMensagem;
    // Goes to `resolve_integracao`: 1 leaves the row open for a later attempt to settle, 0 closes
    // it at once. kResolvePendentes looks for the value 1.
    int pendente;
};

// Only 200 to 299 closes the row. A status outside the listed ranges, such as 600, takes the last
// return and stays pending like the other errors, so a later attempt can still settle it.
ClasseStatus classeStatus(int status)
{
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), QStringLiteral("Integração com pendências"), 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), QStringLiteral("Integração com pendências"), 1};
    // Not an HTTP status: Chama logs this number when the connection was refused and there was no
    // reply to take a status from.
    if (status == 10061)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"), QStringLiteral("Não Houve Integração"),
                1};
    return {QStringLiteral("ERRO DESCONHECIDO"), QStringLiteral("Integração com pendências"), 1};
}

// A failure of the call that is logged and raised again; `replyText` is set when the reply
// lacked the expected members (the reply then goes to the log as it came).
struct FalhaChamada {
    // Becomes the call's result and, unless the reply itself is logged, the message inside the
    // JSON error text.
    QString mensagem;
    bool foraDoPadrao = false;
    // Used when the failure sets no status of its own; classeStatus reads 404 as pending on the
    // client's side.
    int statusLog = 404;
};

// An unset variable and one holding only spaces both give an empty text, which the callers treat
// as "use the default".
QString textoConfiguracao(const char *nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

// Numbers the second connections, so that objects alive together, even when created in different
// threads, get different connection names.
QAtomicInt g_conexoes;

// Deepest nesting of arrays and objects read from a reply; deeper is not a reply of the APIs.
constexpr int kProfundidadeMaxima = 64;

// The reply read as JSON, refusing a nesting deeper than kProfundidadeMaxima before it is built.
nlohmann::ordered_json leRespostaJson(const QString &texto)
{
    const std::string bruto = texto.toStdString();
    try {
        // The parser calls back before it builds each array or object, with the outermost at depth
        // 0. Depths 0 to 63 pass, which makes 64 levels; the 65th arrives with depth 64 and stops
        // the parse there.
        return nlohmann::ordered_json::parse(
            bruto, [](int profundidade, nlohmann::ordered_json::parse_event_t evento, nlohmann::ordered_json &) {
                if ((evento == nlohmann::ordered_json::parse_event_t::object_start ||
                     evento == nlohmann::ordered_json::parse_event_t::array_start) &&
                    profundidade >= kProfundidadeMaxima)
                    throw FalhaChamada{
                        QStringLiteral("Resposta JSON com mais de %1 níveis de aninhamento").arg(kProfundidadeMaxima)};
                return true;
            });
    } catch (const nlohmann::json::exception &e) {
        // Only the parser's own errors are translated here. The FalhaChamada thrown for the
        // nesting is not a json exception and passes through with its own text.
        throw FalhaChamada{QStringLiteral("Resposta não é um objeto JSON válido: %1").arg(QString::fromUtf8(e.what()))};
    }
}

} // namespace

// The form for windows and routines: leaves m_unica null, so DataModuleCreate opens a second
// connection for the API data and the log.
TConexao::TConexao()
{
    DataModuleCreate();
}

// The connection is borrowed, not owned: it must outlive this object, and the destructor does not
// close it.
TConexao::TConexao(platform::db::Database &conexao) : m_unica(&conexao)
{
    DataModuleCreate();
}

TConexao::~TConexao()
{
    // Null when the object works on a borrowed connection, which stays open for its owner.
    if (Conexao)
        Conexao->close();
}

// Where the resource definitions are read. With a borrowed connection the library's shared one is
// not touched, so the object depends on nothing but what it was given.
platform::db::Database &TConexao::sessao() const
{
    if (m_unica)
        return *m_unica;
    return BaseDados();
}

void AplicaConfiguracaoIntegracao(platform::net::HttpClient &http)
{
    const QString timeout = textoConfiguracao("ZORVA_INTEGRACAO_TIMEOUT_MS");
    bool ok = false;
    const int ms = timeout.toInt(&ok);
    // Unset, non-numeric, zero and negative values all fall back to 30 seconds: "5000" gives 5000
    // ms, while "abc" or "-1" gives 30000.
    http.setTimeoutMs(ok && ms > 0 ? ms : 30000);
    // Same rule for the largest accepted reply: without a positive number the limit is 16 * 1024 *
    // 1024 = 16777216 bytes.
    const qint64 maximo = textoConfiguracao("ZORVA_INTEGRACAO_MAX_RESPOSTA").toLongLong(&ok);
    http.setMaxReplyBytes(ok && maximo > 0 ? maximo : 16 * 1024 * 1024);
    const QString ca = textoConfiguracao("ZORVA_INTEGRACAO_CA_FILE");
    // A file that is named but yields no certificates stops the setup with an exception, instead
    // of leaving every later call to fail on its TLS check. With no file named, the client's own
    // authorities stay in use.
    if (!ca.isEmpty() && !http.addCaCertificatesFromFile(ca))
        throw Exception(QStringLiteral("Certificados de autoridade não encontrados em %1").arg(ca));
}

// Both constructors end here. The HTTP settings come first because they apply to both forms; the
// rest depends on whose connection is used.
void TConexao::DataModuleCreate()
{
    AplicaConfiguracaoIntegracao(idHTTP);

    if (m_unica) {
        // A sender's own connection: the call is made there, outside its transactions.
        idHTTP.setConnection(m_unica);
        // Conexao stays null from here on, so the other methods must test m_unica before they use
        // it.
        return;
    }
    // The company of the host session goes to the second connection too.
    const QVariant empresa = EmpresaAtual();
    // Must be set before the connection opens, because ConexaoAfterConnect passes it to
    // preparaSessao. A session without a company counts as company 1.
    m_empresa = empresa.isNull() ? 1 : empresa.toLongLong();

    platform::db::Database *principal = &sessao();
    // Nothing is sent while the host session is inside a transaction.
    idHTTP.setConnection(principal);
    Conexao = std::make_unique<platform::db::Database>(
        QStringLiteral("Conexao_Webhooks_%1").arg(g_conexoes.fetchAndAddRelaxed(1) + 1));
    Conexao->setObjectName(QStringLiteral("Conexao"));
    // The second connection logs in to the same server as the same user, but has its own
    // transactions: log rows committed there survive a rollback in the host session.
    Conexao->setParams({QStringLiteral("SERVER NAME=") + principal->paramValue(QStringLiteral("SERVER NAME")),
                        QStringLiteral("USER NAME=") + principal->paramValue(QStringLiteral("USER NAME")),
                        QStringLiteral("PASSWORD=") + principal->paramValue(QStringLiteral("PASSWORD"))});
    // Assigned before open() so that the first connection is prepared too; the reopening in
    // comReconexao relies on the same hook. The lambda keeps `this`, so the object must stay at
    // its address while the connection lives.
    Conexao->afterConnect = [this](platform::db::Database &db) { ConexaoAfterConnect(db); };
    Conexao->open();
}

void TConexao::ConexaoAfterConnect(platform::db::Database &db)
{
    preparaSessao(db, m_empresa);
}

// Gives a local failure the same shape as a service's reply. The library escapes quotes and line
// breaks in the text, and ordered_json keeps the members in this order. The code reads "404"
// whatever the cause, a refused connection included.
QString TConexao::JsonErro(const QString &texto)
{
    nlohmann::ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = texto.toStdString();
    return QString::fromStdString(j.dump());
}

// The word is stored as the log's `identificador`, and kResolvePendentes compares it to find
// earlier attempts. Changing one of these texts would stop new attempts from settling rows already
// stored. Only the first letter counts, in either case; an empty text or another letter gives
// PATCH.
QString TConexao::TipoOperacao(const QString &letra)
{
    const QString l = letra.left(1).toUpper();
    if (l == u'I')
        return QStringLiteral("INCLUSÃO");
    if (l == u'U')
        return QStringLiteral("ALTERAÇÃO");
    if (l == u'G')
        return QStringLiteral("CONSULTA");
    if (l == u'D')
        return QStringLiteral("EXCLUSÃO");
    return QStringLiteral("PATCH");
}

// Anything that does not start with D or I, an empty text included, is taken as an update.
QString TConexao::RetornaOperacao(const QString &AOperacao)
{
    const QString l = AOperacao.left(1).toUpper();
    if (l == u'D')
        return QStringLiteral("delete");
    if (l == u'I')
        return QStringLiteral("insert");
    return QStringLiteral("update");
}

namespace {
// The resources of an API that is configured with an address.
constexpr platform::TextConstant kSqlRecurso = u"  from zorva_mat.integracao_recurso ir,\n"
                                               u"       zorva_mat.integracao_api     ia\n"
                                               u" where upper(ir.nome_recurso) = upper(:NomeRecurso)\n"
                                               u"   and ir.id_integracao_api   = ia.id_integracao_api\n"
                                               u"   and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')\n"
                                               u"   and nullif(ia.url, '') is not null";

// Shares its conditions with sqlNomeServico, so a resource found enabled here is also one whose
// service name can be read.
QString sqlRecursoHabilitado()
{
    return QStringLiteral("select 1\n") + kSqlRecurso;
}

QString sqlNomeServico()
{
    return QStringLiteral("select ir.stored_procedure\n") + kSqlRecurso;
}

// The opposite direction of sqlNomeServico: from the service in the address back to the resource.
// The API name matches as a part of the stored name, unlike kDadosApi, which needs the whole name.
constexpr platform::TextConstant kRecursoPorServico = uR"SQL(select ir.nome_recurso
  from zorva_mat.integracao_recurso ir,
       zorva_mat.integracao_api     ia
 where upper(ir.stored_procedure) = upper(:NomeServico)
   and ir.id_integracao_api   = ia.id_integracao_api
   and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')
   and nullif(ia.url, '') is not null)SQL";

// The API's address without one trailing "/", and its credentials.
constexpr platform::TextConstant kDadosApi = uR"SQL(SELECT api.id_integracao_api,
       api.nome,
       CASE WHEN substr(api.url, length(api.url)) = '/'
            THEN substr(api.url, 1, length(api.url) - 1)
            ELSE api.url END url,
       trim(api.usuario) usuario,
       trim(zorva_mat.senha_integracao_api(api.id_integracao_api)) senha
  FROM zorva_mat.integracao_api api
 WHERE UPPER(nome) = :nome_api)SQL";

// The service matches as a part of the stored procedure, so several rows can fit; the order by the
// id makes the choice the same each time, the lowest id.
constexpr platform::TextConstant kRecursoDoLog =
    uR"SQL(select r.id_integracao_recurso, r.id_integracao_api, r.nome_recurso,
       r.stored_procedure, r.frequencia, r.id_job,
       r.ponteiro_integracao, r.ultima_mensagem, r.resolve_automatico
  from zorva_mat.integracao_recurso r
 where upper(r.nome_recurso) = upper( :nome_recurso )
   and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')
 order by r.id_integracao_recurso
 limit 1)SQL";

constexpr platform::TextConstant kProximoLog = u"SELECT nextval('zorva_mat.sq_integracao_log') SEQUENCIAL";

// A new attempt supersedes every earlier pending attempt of the same document.
constexpr platform::TextConstant kResolvePendentes = uR"SQL(update zorva_mat.integracao_log il
   set id_resolve_integracao = :id_resolve_integracao,
       resolve_integracao    = 0
 where il.id_integracao_recurso = :id_integracao_recurso
   and il.id_integracao_log     < :id_integracao_log
   and il.identificador         = :identificador
   and il.resolve_integracao    = 1
   and il.chave                 = :chave)SQL";

constexpr platform::TextConstant kInsereLog = uR"SQL(insert into zorva_mat.integracao_log
  (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,
   json_envio, json_retorno, mensagem_retorno, resolve_integracao)
values
  (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,
   :json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao))SQL";

constexpr platform::TextConstant kUltimaMensagem = uR"SQL(update zorva_mat.integracao_recurso
   set ponteiro_integracao = :ponteiro_integracao,
       ultima_mensagem     = :ultima_mensagem
 where id_integracao_recurso = :id_integracao_recurso)SQL";

// The composed statements are listed by their functions and the fixed ones by their constants. A
// statement added to this unit belongs in this list as well.
ZORVA_SQL_UNIT({"sqlRecursoHabilitado", &sqlRecursoHabilitado}, {"sqlNomeServico", &sqlNomeServico},
               {"kRecursoPorServico", kRecursoPorServico}, {"kDadosApi", kDadosApi}, {"kRecursoDoLog", kRecursoDoLog},
               {"kProximoLog", kProximoLog}, {"kResolvePendentes", kResolvePendentes}, {"kInsereLog", kInsereLog},
               {"kUltimaMensagem", kUltimaMensagem});
} // namespace

bool RecursoIntegracaoHabilitado(const QString &conexao, const QString &nomeApi, const QString &nomeRecurso)
{
    platform::db::Database *db = platform::db::findDatabase(conexao);
    // An unknown connection raises instead of answering false, so a mistyped name is not taken for
    // a disabled resource.
    if (!db)
        throw Exception(QStringLiteral("Database '%1' not found").arg(conexao));
    return RecursoIntegracaoHabilitado(*db, nomeApi, nomeRecurso);
}

bool RecursoIntegracaoHabilitado(platform::db::Database &db, const QString &nomeApi, const QString &nomeRecurso)
{
    Query q(nullptr, db);
    q.setSql(sqlRecursoHabilitado());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(nomeRecurso);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(nomeApi);
    q.open();
    // One matching row is enough. A resource that exists under an API with no address gives no row
    // and counts as disabled.
    return !q.isEmpty();
}

bool TConexao::RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso)
{
    return RecursoIntegracaoHabilitado(sessao(), ANomeApi, ANomeRecurso);
}

QString TConexao::RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso)
{
    Query q(nullptr, sessao());
    q.setSql(sqlNomeServico());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(ANomeRecurso);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(ANomeApi);
    q.open();
    // Without a configured resource the name itself serves as the service, so a caller may also
    // pass the service path directly.
    if (q.isEmpty())
        return ANomeRecurso;
    return q.fieldByName(QStringLiteral("stored_procedure")).asString();
}

QString TConexao::RecursoPorServico(const QString &api, const QString &servico)
{
    Query q(nullptr, sessao());
    q.setSql(kRecursoPorServico);
    q.paramByName(QStringLiteral("NomeServico")).setAsString(servico);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(api);
    q.open();
    // The mirror of the fallback in RetornaNomeServico: an unmapped service is looked up in the
    // log's tables under its own name.
    if (q.isEmpty())
        return servico;
    return q.fieldByName(QStringLiteral("nome_recurso")).asString();
}

// An HTTP error status comes back as the result without an exception; a call with no reply, or
// with a reply that was refused, raises.
QString TConexao::RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                              const QString &Aid_integracao, const nlohmann::ordered_json &AJson, int &AStatusCode,
                              const QString &AMetodoLog, const QString &AJsonRetorno)
{
    const ChamadaJson c = Chama(ANomeApi, AOperacao, AServico, Aid_integracao, QString::fromStdString(TextoJSON(AJson)),
                                AMetodoLog, AJsonRetorno);
    // With no reply the caller's variable keeps its earlier value, so it should be set before the
    // call.
    if (c.respondida)
        AStatusCode = c.status;
    // Logged before the exception below, which would otherwise leave the failure without a row.
    GravaLogs(c);
    if (c.falhou)
        throw Exception(c.resultado);
    return c.resultado;
}

// Writes nothing to the log; it only fills `logs`. The flags tell the endings apart: `enviada`
// false means no address, `respondida` that an HTTP status came back, `falhou` that a FalhaChamada
// was caught, `aceita` that the body's status was "OK". Database errors are not caught here and
// reach the caller.
ChamadaJson TConexao::Chama(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                            const QString &Aid_integracao, const QString &jsonEnvio, const QString &AMetodoLog,
                            const QString &AJsonRetorno, const QString &chaveIdempotencia)
{
    using envio_externo::Corta;
    ChamadaJson c;
    c.servico = AServico;
    c.metodoLog = AMetodoLog;
    c.api = ANomeApi;
    c.jsonEnvio = jsonEnvio;
    c.chave = Aid_integracao;

    // The API's address and credentials.
    Query TDadosAPI(nullptr, m_unica ? *m_unica : *Conexao);
    TDadosAPI.setSql(kDadosApi);
    TDadosAPI.paramByName(QStringLiteral("nome_api")).setAsString(ANomeApi.toUpper());
    // The step may run twice, so it closes the query before opening it.
    comReconexao([&] {
        TDadosAPI.close();
        TDadosAPI.open();
    });
    const QString url = TDadosAPI.isEmpty() ? QString() : TDadosAPI.fieldByName(QStringLiteral("url")).asString();
    if (url.isEmpty()) {
        // Returns with no log entry and with `falhou` false: RequestJson hands this JSON text back
        // as an ordinary result.
        c.resultado = JsonErro(QStringLiteral("URL API não informado."));
        return c;
    }
    c.enviada = true;

    HttpRequest req;
    // kDadosApi has removed one trailing "/" from the address, so the "/" added here does not
    // double it.
    req.url = QUrl(url + u'/' + AServico);
    req.body = jsonEnvio.toUtf8();
    req.user = TDadosAPI.fieldByName(QStringLiteral("usuario")).asString();
    req.password = TDadosAPI.fieldByName(QStringLiteral("senha")).asString();
    // The address and credentials are already copied, so no query stays open while the service is
    // awaited.
    TDadosAPI.close();
    req.headers = {{"Content-Type", "application/json"},
                   {"Content-Encoding", "UTF-8"},
                   {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                   {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    // Sent only when the caller supplies a key. Latin-1 cannot carry other characters, so the key
    // should be plain ASCII.
    if (!chaveIdempotencia.isEmpty())
        req.headers.append({"Idempotency-Key", chaveIdempotencia.toLatin1()});

    QString retorno;
    try {
        // Decided inside the try, so an unknown operation is logged like any other failure. The
        // letter "G", which TipoOperacao knows for the log, is refused here too.
        const QString letra = AOperacao.left(1).toUpper();
        if (letra == u'I')
            req.method = "POST";
        else if (letra == u'U')
            req.method = "PUT";
        else if (letra == u'D')
            req.method = "DELETE";
        else
            throw FalhaChamada{QStringLiteral("Operação HTTP inválida: \"%1\"").arg(AOperacao)};

        const HttpReply reply = idHTTP.send(req);
        // No HTTP reply at all: `respondida` stays false, which TransporteWebhook reads as "may or
        // may not have arrived". The refused connection gets its own number so that the log can
        // tell it from the rest.
        if (!reply.replied())
            throw FalhaChamada{reply.errorText, false,
                               reply.failure == HttpReply::Failure::ConnectionRefused ? 10061 : 404};
        // Set before the body is examined: a reply refused further down still counts as an answer.
        c.respondida = true;
        c.status = reply.status;

        if (!reply.success()) {
            // An HTTP error status: handed back as the result, logged, no exception.
            QString resultado = Corta(QString::fromUtf8(reply.body));
            // A 403 often has no body; without this text the caller and the log would get an empty
            // message.
            if (reply.status == 403 && resultado.trimmed().isEmpty())
                resultado = JsonErro(QStringLiteral("403 : Permissão negada"));
            c.logs.append({reply.status, resultado, QString()});
            c.resultado = resultado;
            return c;
        }

        retorno = QString::fromUtf8(reply.body);
        // A reply that names its message member in Portuguese is accepted.
        const qsizetype pos = retorno.indexOf(QStringLiteral("\"mensagem\""));
        // 10 is the length of "mensagem" with its two quotes. Only the first occurrence is
        // replaced, and the log stores the reply with the new name.
        if (pos >= 0)
            retorno.replace(pos, 10, QStringLiteral("\"message\""));

        // A search of the text, not of the JSON members: the words may stand at any depth, or
        // inside a value. The members themselves are looked up after the parse.
        if (!retorno.contains(QStringLiteral("status")) || !retorno.contains(QStringLiteral("message")))
            throw FalhaChamada{QStringLiteral("Atenção Json fora do padrão esperado pelo Morlenta ERP! Campos "
                                              "esperados: status e message, por favor verifique!"),
                               true};

        // The HTTP success is logged before the body's own status is known. A 200 whose body
        // reports an error therefore gives two entries: this one with 200, then one with 404 from
        // the catch below.
        c.logs.append({reply.status, Corta(retorno), QString()});
        // Other values hand the reply back unread, so `aceita` stays false even when the body says
        // "OK".
        if (AJsonRetorno != QLatin1String("N")) {
            c.resultado = Corta(retorno);
            return c;
        }

        const nlohmann::ordered_json resposta = leRespostaJson(retorno);
        if (!resposta.is_object())
            throw FalhaChamada{QStringLiteral("Resposta não é um objeto JSON válido")};
        const auto status = resposta.find("status");
        // The word was in the text but not as a member of the outer object, as in
        // {"data":{"status":"OK"}}: the reply goes back as it came, not marked as accepted.
        if (status == resposta.end()) {
            c.resultado = Corta(retorno);
            return c;
        }
        // Exact text: "ok" in lower case or a number is no acceptance and goes on to the failure
        // below.
        if (status->is_string() && status->get<std::string>() == "OK") {
            c.aceita = true;
            c.resultado = QStringLiteral("OK");
            return c;
        }
        // A message that is not text is written out as JSON, so {"campo":1} stays readable; a
        // missing one gives an empty text.
        const auto mensagem = resposta.find("message");
        QString texto;
        if (mensagem != resposta.end())
            texto = mensagem->is_string() ? QString::fromStdString(mensagem->get<std::string>())
                                          : QString::fromStdString(mensagem->dump());
        throw FalhaChamada{Corta(texto)};
    } catch (const FalhaChamada &f) {
        const QString mensagem = Corta(f.mensagem);
        // A reply without the expected members is logged as it came, with the explanation in the
        // separate error field; for the other failures the explanation itself is wrapped as JSON.
        const QString resultado = f.foraDoPadrao ? Corta(retorno) : JsonErro(mensagem);
        c.logs.append({f.statusLog, resultado, f.foraDoPadrao ? mensagem : QString()});
        c.falhou = true;
        c.resultado = mensagem;
        return c;
    }
}

// The order counts, since each entry settles the pending rows before it. With entries 200 and 404
// and one older pending row, the first settles the old row and leaves the resource's last message
// alone; the second then finds none pending, updates that message and stays open itself.
void TConexao::GravaLogs(const ChamadaJson &c)
{
    for (const ChamadaJson::Log &l : c.logs)
        GravaLogIntegracao(c.servico, c.metodoLog, l.erro, c.api, l.retorno, c.jsonEnvio, c.chave, l.status);
}

QString TConexao::PostaDocumento(const QString &ANomeApi, const QString &ANomeRecurso, const QString &Aid_integracao,
                                 const nlohmann::ordered_json &AJson, const QString &AMetodoLog,
                                 const QString &AJsonRetorno)
{
    // Failures come back as text here, whether from the call, the log or the database, so a caller
    // must examine the result instead of waiting for an exception.
    try {
        const ChamadaJson c = Chama(ANomeApi, QStringLiteral("I"), RetornaNomeServico(ANomeApi, ANomeRecurso),
                                    Aid_integracao, QString::fromStdString(TextoJSON(AJson)), AMetodoLog, AJsonRetorno);
        GravaLogs(c);
        if (c.falhou)
            return c.resultado;
        // Only an acceptance reads "OK": a refusal whose body is the word is no success.
        if (!c.aceita && c.resultado.trimmed() == QLatin1String("OK"))
            return QStringLiteral("Resposta %1 do serviço: %2").arg(c.status).arg(c.resultado);
        return c.resultado;
    } catch (const platform::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void TConexao::comReconexao(const std::function<void()> &passo)
{
    // A borrowed connection is not reopened: its owner may have a transaction on it, which a new
    // connection would lose.
    if (m_unica) {
        passo();
        return;
    }
    try {
        passo();
    } catch (const platform::DatabaseError &) {
        // Other database errors, such as a violated constraint, would only repeat themselves and
        // are raised as they are.
        if (!Conexao->connectionLost())
            throw;
        Conexao->close();
        Conexao->open();
        // Tried once more only; a second failure goes to the caller. `passo` starts again from its
        // beginning, so it must be written to be repeatable.
        passo();
    }
}

void TConexao::GravaLogIntegracao(const QString &servico, const QString &operacaoLog, const QString &erro,
                                  const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                                  const QString &chave, int status)
{
    // The whole write is one step: after a reconnection the resource is looked up again and a new
    // log id is drawn.
    comReconexao([&] { GravaLogNaConexao(servico, operacaoLog, erro, nomeApi, retorno, jsonEnvio, chave, status); });
}

void TConexao::GravaLogNaConexao(const QString &servico, const QString &operacaoLog, const QString &erro,
                                 const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                                 const QString &chave, int status)
{
    const QString identificador = TipoOperacao(operacaoLog);
    const ClasseStatus classe = classeStatus(status);
    // An explanation, when there is one, takes the message column; the reply still goes whole into
    // `json_retorno`.
    const QString mensagemRetorno = erro.isEmpty() ? retorno : erro;

    platform::db::Database &log = m_unica ? *m_unica : *Conexao;
    Query TIntegracaoRecurso(nullptr, log);
    TIntegracaoRecurso.setSql(kRecursoDoLog);
    TIntegracaoRecurso.paramByName(QStringLiteral("nome_recurso")).setAsString(RecursoPorServico(nomeApi, servico));
    TIntegracaoRecurso.paramByName(QStringLiteral("stored_procedure")).setAsString(servico);
    TIntegracaoRecurso.open();
    // A service that matches no configured resource leaves no log row and raises nothing, since
    // the row needs the resource's id.
    if (TIntegracaoRecurso.isEmpty())
        return;
    const qint64 idRecurso = TIntegracaoRecurso.fieldByName(QStringLiteral("id_integracao_recurso")).asLargeInt();
    // Closed because the same query object later runs kUltimaMensagem.
    TIntegracaoRecurso.close();

    // The next log id, drawn as ProximoSequencial draws it, on the log's own connection (a
    // sequence is the same whoever draws from it).
    qint64 idLog = 0;
    try {
        // A drawn sequence value is not given back by a rollback, so the ids may have gaps; they
        // still grow, which the "<" in kResolvePendentes relies on.
        idLog = platform::db::selectValue(log, kProximoLog).toLongLong();
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Sequence zorva_mat.sq_integracao_log não existe!"));
    }
    // Read once, so that the log row and the resource's pointer carry the same instant.
    const QDateTime agora = RelogioLocal();

    // Settling the earlier attempts, the new row and the resource's last message are one change:
    // a failure of any of them leaves the earlier pending row as it was. On a sender's own
    // connection it is part of the answer's transaction.
    platform::db::Transaction transacao(log);
    {

        // A new attempt supersedes every earlier pending attempt of the same document.
        Query TIntegracaoLog(nullptr, log);
        TIntegracaoLog.setSql(kResolvePendentes);
        TIntegracaoLog.paramByName(QStringLiteral("id_resolve_integracao")).setAsInteger(idLog);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_recurso")).setAsInteger(idRecurso);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_log")).setAsInteger(idLog);
        TIntegracaoLog.paramByName(QStringLiteral("identificador")).setAsString(identificador);
        TIntegracaoLog.paramByName(QStringLiteral("chave")).setAsString(chave);
        // The number of older attempts settled, which decides below whether the resource's last
        // message changes.
        const int pendentesAnteriores = TIntegracaoLog.execSQL();

        TIntegracaoLog.setSql(kInsereLog);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_log")).setAsInteger(idLog);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_recurso")).setAsInteger(idRecurso);
        TIntegracaoLog.paramByName(QStringLiteral("timestamp_log")).setAsDateTime(agora);
        TIntegracaoLog.paramByName(QStringLiteral("identificador")).setAsString(identificador);
        TIntegracaoLog.paramByName(QStringLiteral("chave")).setAsString(chave);
        TIntegracaoLog.paramByName(QStringLiteral("situacao")).setAsString(classe.situacao);
        TIntegracaoLog.paramByName(QStringLiteral("json_envio")).setAsString(jsonEnvio);
        TIntegracaoLog.paramByName(QStringLiteral("json_retorno")).setAsString(retorno);
        TIntegracaoLog.paramByName(QStringLiteral("mensagem_retorno")).setAsString(mensagemRetorno);
        TIntegracaoLog.paramByName(QStringLiteral("resolve_integracao")).setAsInteger(classe.pendente);
        TIntegracaoLog.execSQL();

        // An attempt that settled older rows leaves the resource's pointer and message as they
        // were.
        if (pendentesAnteriores == 0) {
            TIntegracaoRecurso.setSql(kUltimaMensagem);
            TIntegracaoRecurso.paramByName(QStringLiteral("ponteiro_integracao")).setAsDateTime(agora);
            TIntegracaoRecurso.paramByName(QStringLiteral("ultima_mensagem")).setAsString(classe.ultimaMensagem);
            TIntegracaoRecurso.paramByName(QStringLiteral("id_integracao_recurso")).setAsInteger(idRecurso);
            TIntegracaoRecurso.execSQL();
        }
    }
    // An exception before this point skips the commit, so none of the statements above takes
    // effect alone.
    transacao.commit();
}

envio_externo::Entrega TransporteWebhook(platform::db::Database &db, const envio_externo::Envio &envio)
{
    using envio_externo::Situacao;
    // Shared because the `registra` step below keeps the object alive after this function returns.
    // The connection `db` must last until that step has run.
    std::shared_ptr<TConexao> conexao(new TConexao(db));
    // "I" makes the call a POST, and "N" makes Chama examine the body, without which `aceita`
    // would not be set.
    const ChamadaJson c =
        conexao->Chama(envio.api, QStringLiteral("I"), conexao->RetornaNomeServico(envio.api, envio.recurso),
                       envio.chave, envio.documento, envio.operacao, QStringLiteral("N"), envio.chaveIdempotencia);
    envio_externo::Entrega e;
    e.resposta.statusHttp = c.status;
    e.resposta.mensagem = c.resultado;
    // An error status says so, whatever its body reads ("OK" included).
    if (c.respondida && (c.status < 200 || c.status > 299))
        e.resposta.mensagem = QStringLiteral("Resposta %1 do serviço: %2").arg(c.status).arg(c.resultado);
    // The order matters, as an accepted call is also an answered one. A 200 whose body says "Erro"
    // is Recusado, a missing address is Recusado too, and a timeout is Pendente.
    if (c.aceita)
        e.resposta.situacao = Situacao::Enviado;
    else if (c.respondida || !c.enviada)
        e.resposta.situacao = Situacao::Recusado; // the service said no, or there is nowhere to send it
    else
        e.resposta.situacao = Situacao::Pendente; // no answer: it may or may not have arrived
    // Nothing is logged yet: the caller runs this step when it stores the answer. It holds its own
    // copy of the call and ignores its argument, writing on the connection the object was built
    // with.
    e.registra = [conexao, c](platform::db::Database &) { conexao->GravaLogs(c); };
    return e;
}
