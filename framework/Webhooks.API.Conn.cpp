/*
 * Sends JSON documents to the integration APIs configured in zorva_mat and keeps a log row for the
 * outcome of a call. The constructor sets up the HTTP client and opens a second database
 * connection, which must be open before a request can find its address or be logged. RequestJson
 * is the main path: it reads the API's address and credentials, sends the body, judges the reply
 * and passes it to GravaLogIntegracao. The logging step finds the resource behind the service,
 * settles earlier pending rows for the same document and adds the new one. The remaining lookups
 * translate between resource names and stored procedure names and tell whether a resource is
 * configured.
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
#include "ui/UiSeam.h"

#include <QAtomicInt>

using platform::Exception;
using platform::db::Query;
using platform::net::HttpReply;
using platform::net::HttpRequest;

namespace {

// The client reads its resources on the library's connection and writes its log on its own.
constexpr platform::TextConstant kHost = platform::db::kBaseDaBiblioteca;

// Goes from a stored procedure to its resource name, the reverse of the lookup in
// SqlProcedimentoDoRecurso. The procedure must match whole, ignoring case, while the API name may
// be just a fragment of the stored one.
constexpr platform::TextConstant kRecursoPorServico =
    u"select ir.nome_recurso\n"
    u"  from zorva_mat.integracao_recurso ir,\n"
    u"       zorva_mat.integracao_api     ia\n"
    u" where upper(ir.stored_procedure) = upper(:NomeServico)\n"
    u"   and ir.id_integracao_api   = ia.id_integracao_api\n"
    u"   and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')\n"
    u"   and nullif(ia.url, '') is not null";
// One trailing slash is cut from the address because RequestJson puts its own between address and
// service: "host/api/" becomes "host/api", then "host/api/servico". Here the API name must match
// whole and only the column is uppercased, so the parameter has to arrive in upper case.
constexpr platform::TextConstant kDadosAPI = u"SELECT api.id_integracao_api,\n"
                                             u"       api.nome,\n"
                                             u"       CASE WHEN substr(api.url, length(api.url)) = '/'\n"
                                             u"            THEN substr(api.url, 1, length(api.url) - 1)\n"
                                             u"            ELSE api.url END url,\n"
                                             u"       trim(api.usuario) usuario,\n"
                                             u"       trim(api.senha) senha\n"
                                             u"  FROM zorva_mat.integracao_api api\n"
                                             u" WHERE UPPER(nome) = :nome_api";
// The procedure is matched by fragment, so several rows can qualify; ordering by id makes the
// lowest one win each time, which keeps the log rows of a service under the same resource.
constexpr platform::TextConstant kRecursoDoServico =
    u"select r.id_integracao_recurso, r.id_integracao_api, r.nome_recurso,\n"
    u"       r.stored_procedure, r.frequencia, r.id_job,\n"
    u"       r.ponteiro_integracao, r.ultima_mensagem, r.resolve_automatico\n"
    u"  from zorva_mat.integracao_recurso r\n"
    u" where upper(r.nome_recurso) = upper( :nome_recurso )\n"
    u"   and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')\n"
    u" order by r.id_integracao_recurso\n"
    u" limit 1";
// Closes older pending rows by pointing them at the new log id. Resource, operation name and
// document key must all agree, so a later change of a document does not settle its pending
// inclusion.
constexpr platform::TextConstant kResolveAnteriores = u"update zorva_mat.integracao_log il\n"
                                                      u"   set id_resolve_integracao = :id_resolve_integracao,\n"
                                                      u"       resolve_integracao    = 0\n"
                                                      u" where il.id_integracao_recurso = :id_integracao_recurso\n"
                                                      u"   and il.id_integracao_log     < :id_integracao_log\n"
                                                      u"   and il.identificador         = :identificador\n"
                                                      u"   and il.resolve_integracao    = 1\n"
                                                      u"   and il.chave                 = :chave";
constexpr platform::TextConstant kGravaLog =
    u"insert into zorva_mat.integracao_log\n"
    u"  (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,\n"
    u"   json_envio, json_retorno, mensagem_retorno, resolve_integracao)\n"
    u"values\n"
    u"  (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,\n"
    u"   :json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)";
// Both values describe the resource as a whole, not one document; GravaLogNaConexao decides when
// they are written.
constexpr platform::TextConstant kUltimaMensagem = u"update zorva_mat.integracao_recurso\n"
                                                   u"   set ponteiro_integracao = :ponteiro_integracao,\n"
                                                   u"       ultima_mensagem     = :ultima_mensagem\n"
                                                   u" where id_integracao_recurso = :id_integracao_recurso";

// Where a call's outcome puts its log row and the resource's last message.
struct ClasseStatus {
    QString situacao;
    QString ultimaMensagem;
    // Goes to resolve_integracao: 1 keeps the row open until a later attempt settles it, 0 means
    // nothing is left to do.
    int pendente;
};

// Maps an HTTP status, or the 10061 that RequestJson uses for a refused connection, to the texts
// and flag of the log. For example, 201 gives a finished row with flag 0, while 404 gives a
// client-side pending row with flag 1.
ClasseStatus classeStatus(int status)
{
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), QStringLiteral("Integração com pendências"), 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), QStringLiteral("Integração com pendências"), 1};
    if (status == 10061)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"), QStringLiteral("Não Houve Integração"),
                1};
    // Whatever the tests above do not cover still counts as pending, so a later attempt can settle
    // it.
    return {QStringLiteral("ERRO DESCONHECIDO"), QStringLiteral("Integração com pendências"), 1};
}

// A failure of the call that is logged and raised again; `replyText` is set when the reply
// lacked the expected members (the reply then goes to the log as it came).
struct FalhaChamada {
    QString mensagem;
    // When true, the log keeps the reply as received and stores mensagem apart as the return
    // message. When false, mensagem is wrapped by JsonErro and that text fills both columns.
    bool foraDoPadrao = false;
    // Status given to classeStatus, not necessarily one the server sent; the default 404 files the
    // failure as pending on the client side.
    int statusLog = 404;
};

QString textoConfiguracao(const char *nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

// Numbers the connections so that each TConexao registers its database under a different name.
// Only uniqueness matters, so relaxed ordering is enough.
QAtomicInt g_conexoes;

// Deepest nesting of arrays and objects read from a reply; deeper is not a reply of the APIs.
constexpr int kProfundidadeMaxima = 64;

// The reply read as JSON, refusing a nesting deeper than kProfundidadeMaxima before it is built.
nlohmann::ordered_json leRespostaJson(const QString &texto)
{
    const std::string bruto = texto.toStdString();
    try {
        // The callback sees each object or array as it opens, with the outermost at depth 0. So 64
        // nested levels pass and the 65th raises. FalhaChamada is not a JSON library exception, so
        // the catch below lets it through unchanged.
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
        throw FalhaChamada{QStringLiteral("Resposta não é um objeto JSON válido: %1").arg(QString::fromUtf8(e.what()))};
    }
}

} // namespace

TConexao::TConexao()
{
    DataModuleCreate();
}

TConexao::~TConexao()
{
    if (Conexao)
        Conexao->close();
}

// Reads the settings from the environment, then opens the second connection with the main one's
// server and user. It throws when the authority file cannot be loaded or the main connection is
// not registered, and then no TConexao exists.
void TConexao::DataModuleCreate()
{
    const QString timeout = textoConfiguracao("ZORVA_INTEGRACAO_TIMEOUT_MS");
    bool ok = false;
    const int ms = timeout.toInt(&ok);
    // Absent, non-numeric, zero and negative settings all fall back to 30000 ms; "5000" is taken
    // as it is. The reply limit below follows the same rule, with 16 MiB (16777216 bytes) as its
    // default.
    idHTTP.setTimeoutMs(ok && ms > 0 ? ms : 30000);
    const qint64 maximo = textoConfiguracao("ZORVA_INTEGRACAO_MAX_RESPOSTA").toLongLong(&ok);
    idHTTP.setMaxReplyBytes(ok && maximo > 0 ? maximo : 16 * 1024 * 1024);
    const QString ca = textoConfiguracao("ZORVA_INTEGRACAO_CA_FILE");
    if (!ca.isEmpty() && !idHTTP.addCaCertificatesFromFile(ca))
        throw Exception(QStringLiteral("Certificados de autoridade não encontrados em %1").arg(ca));

    // The company of the host session goes to the second connection too.
    const QVariant empresa = EmpresaAtual();
    // Must be set before the connection opens, because ConexaoAfterConnect passes it on to the
    // session. A session without a company counts as company 1.
    m_empresa = empresa.isNull() ? 1 : empresa.toDouble();

    platform::db::Database *principal = platform::db::findDatabase(platform::db::kBaseDaBiblioteca);
    if (!principal)
        throw Exception(QStringLiteral("Conexão principal não encontrada"));
    // A separate connection gives the log its own transactions: its commit or rollback does not
    // touch work in progress on the library's connection.
    Conexao = std::make_unique<platform::db::Database>(
        QStringLiteral("Conexao_Webhooks_%1").arg(g_conexoes.fetchAndAddRelaxed(1) + 1));
    Conexao->setObjectName(QStringLiteral("Conexao"));
    Conexao->setParams({QStringLiteral("SERVER NAME=") + principal->paramValue(QStringLiteral("SERVER NAME")),
                        QStringLiteral("USER NAME=") + principal->paramValue(QStringLiteral("USER NAME")),
                        QStringLiteral("PASSWORD=") + principal->paramValue(QStringLiteral("PASSWORD"))});
    // Assigned before open() so that the first connection gets its session prepared too, as does
    // the one reopened by comReconexao.
    Conexao->afterConnect = [this](platform::db::Database &db) { ConexaoAfterConnect(db); };
    Conexao->open();
}

void TConexao::ConexaoAfterConnect(platform::db::Database &db)
{
    preparaSessao(db, m_empresa);
}

// Builds an error in the same shape as an API reply, with status and message members, so calling
// code can read both alike. The errorCode is the fixed text "404" whatever the cause; the real
// status travels separately.
QString TConexao::JsonErro(const QString &texto)
{
    nlohmann::ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = texto.toStdString();
    return QString::fromStdString(j.dump());
}

// Only the first letter counts, in either case: "i" and "Insert" both give INCLUSÃO. The result is
// stored as the log's identificador and is part of the match that settles earlier rows, so
// changing one of these texts would cut new attempts off from pending rows already stored.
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
// Whether the resource is configured; its stored procedure.
QString SqlRecursoHabilitado()
{
    // Selects a constant because only the existence of a row matters to the calling function.
    return QStringLiteral("select 1\n") + kSqlRecurso;
}
QString SqlProcedimentoDoRecurso()
{
    return QStringLiteral("select ir.stored_procedure\n") + kSqlRecurso;
}
} // namespace

// The two statements assembled at run time are listed as functions, the constant ones by value;
// the names are those used in this code.
ZORVA_SQL_UNIT({"SqlRecursoHabilitado", &SqlRecursoHabilitado}, {"SqlProcedimentoDoRecurso", &SqlProcedimentoDoRecurso},
               {"kRecursoPorServico", kRecursoPorServico}, {"kDadosAPI", kDadosAPI},
               {"kRecursoDoServico", kRecursoDoServico}, {"kResolveAnteriores", kResolveAnteriores},
               {"kGravaLog", kGravaLog}, {"kUltimaMensagem", kUltimaMensagem});

// Takes the connection name as a parameter, so the check can be made without building a TConexao
// and its second connection. The API name may be a fragment: "erp" also matches an API called "ERP
// NOVA".
bool RecursoIntegracaoHabilitado(const QString &conexao, const QString &nomeApi, const QString &nomeRecurso)
{
    Query q(nullptr, conexao);
    q.setSql(SqlRecursoHabilitado());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(nomeRecurso);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(nomeApi);
    q.open();
    return !q.isEmpty();
}

bool TConexao::RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso)
{
    return RecursoIntegracaoHabilitado(kHost, ANomeApi, ANomeRecurso);
}

// Falls back to the resource name itself when no configured row matches, so the result can still
// be used as a service name.
QString TConexao::RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso)
{
    Query q(nullptr, kHost);
    q.setSql(SqlProcedimentoDoRecurso());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(ANomeRecurso);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(ANomeApi);
    q.open();
    if (q.isEmpty())
        return ANomeRecurso;
    return q.fieldByName(QStringLiteral("stored_procedure")).asString();
}

// Used by the logging step to get from the service in the address to its resource. Without a match
// the service name is returned, and the log lookup then tries it as a resource name.
QString TConexao::RecursoPorServico(const QString &api, const QString &servico)
{
    Query q(nullptr, kHost);
    q.setSql(kRecursoPorServico);
    q.paramByName(QStringLiteral("NomeServico")).setAsString(servico);
    q.paramByName(QStringLiteral("nomeApi")).setAsString(api);
    q.open();
    if (q.isEmpty())
        return servico;
    return q.fieldByName(QStringLiteral("nome_recurso")).asString();
}

// Failures come back in two ways. A missing address or an HTTP error status returns a text; no
// answer, a bad operation letter or an unacceptable reply is logged and raised as Exception.
// AStatusCode is written only once a reply has arrived, so otherwise it keeps the caller's value.
// Aid_integracao becomes the key of the log row.
QString TConexao::RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                              const QString &Aid_integracao, const nlohmann::ordered_json &AJson, int &AStatusCode,
                              const QString &AMetodoLog, const QString &AJsonRetorno)
{
    // Serialised once, so the log holds the same text that is sent.
    const QString jsonEnvio = QString::fromStdString(TextoJSON(AJson));

    // The API's address and credentials.
    Query TDadosAPI(nullptr, Conexao->databaseName());
    TDadosAPI.setSql(kDadosAPI);
    TDadosAPI.paramByName(QStringLiteral("nome_api")).setAsString(ANomeApi.toUpper());
    // The query is closed first because the step may run a second time after a reconnection.
    comReconexao([&] {
        TDadosAPI.close();
        TDadosAPI.open();
    });
    const QString url = TDadosAPI.isEmpty() ? QString() : TDadosAPI.fieldByName(QStringLiteral("url")).asString();
    // Returns before the try block, so a missing address leaves no log row and raises nothing.
    if (url.isEmpty())
        return JsonErro(QStringLiteral("URL API não informado."));

    HttpRequest req;
    req.url = QUrl(url + u'/' + AServico);
    req.body = jsonEnvio.toUtf8();
    req.user = TDadosAPI.fieldByName(QStringLiteral("usuario")).asString();
    req.password = TDadosAPI.fieldByName(QStringLiteral("senha")).asString();
    TDadosAPI.close();
    req.headers = {{"Content-Type", "application/json"},
                   {"Content-Encoding", "UTF-8"},
                   {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                   {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};

    QString retorno;
    try {
        // Only I, U and D can be sent. Any other letter throws before the request goes out, yet
        // still leaves a log row through the catch below.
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
        // No HTTP reply at all. A refused connection is logged as 10061, which classeStatus
        // describes as a server that is not online; other transport failures are logged as 404.
        if (!reply.replied())
            throw FalhaChamada{reply.errorText, false,
                               reply.failure == HttpReply::Failure::ConnectionRefused ? 10061 : 404};

        if (!reply.success()) {
            // An HTTP error status: handed back as the result, logged, no exception.
            AStatusCode = reply.status;
            QString resultado = QString::fromUtf8(reply.body);
            // A 403 without a body would give the caller nothing to show, so an error text takes
            // its place, in the log as well.
            if (reply.status == 403 && resultado.trimmed().isEmpty())
                resultado = JsonErro(QStringLiteral("403 : Permissão negada"));
            GravaLogIntegracao(AServico, AMetodoLog, QString(), ANomeApi, resultado, jsonEnvio, Aid_integracao,
                               reply.status);
            return resultado;
        }

        retorno = QString::fromUtf8(reply.body);
        AStatusCode = reply.status;
        // A reply that names its message member in Portuguese is accepted.
        const qsizetype pos = retorno.indexOf(QStringLiteral("\"mensagem\""));
        // Swaps only the first occurrence; 10 is the length of "mensagem" with its two quotes. It
        // must come before the check below, which looks for "message".
        if (pos >= 0)
            retorno.replace(pos, 10, QStringLiteral("\"message\""));

        // A plain text search, not a parse: the words may stand anywhere in the reply. Callers
        // that take the raw text therefore get it without it having been parsed as JSON.
        if (!retorno.contains(QStringLiteral("status")) || !retorno.contains(QStringLiteral("message")))
            throw FalhaChamada{QStringLiteral("Atenção Json fora do padrão esperado pelo Morlenta ERP! Campos "
                                              "esperados: status e message, por favor verifique!"),
                               true};

        GravaLogIntegracao(AServico, AMetodoLog, QString(), ANomeApi, retorno, jsonEnvio, Aid_integracao, reply.status);
        // Anything but "N" hands the reply text to the caller, who must judge its status member.
        // With "N" the reply is judged here: the result is "OK" or an exception, or the raw text
        // when the root has no status member.
        if (AJsonRetorno != QLatin1String("N"))
            return retorno;

        const nlohmann::ordered_json resposta = leRespostaJson(retorno);
        if (!resposta.is_object())
            throw FalhaChamada{QStringLiteral("Resposta não é um objeto JSON válido")};
        const auto status = resposta.find("status");
        if (status == resposta.end())
            return retorno;
        // The comparison is exact, so "ok" or a numeric status counts as a refusal.
        if (status->is_string() && status->get<std::string>() == "OK")
            return QStringLiteral("OK");
        const auto mensagem = resposta.find("message");
        QString texto;
        // A message that is not a string, such as an object or a list, is shown as its JSON text;
        // a missing one leaves the error text empty.
        if (mensagem != resposta.end())
            texto = mensagem->is_string() ? QString::fromStdString(mensagem->get<std::string>())
                                          : QString::fromStdString(mensagem->dump());
        // The reply was already logged above with its HTTP status, so a refusal adds a second row
        // through the catch, filed as 404 and pending. A 200 reply whose status is "Erro" thus
        // leaves one finished row and one pending row.
        throw FalhaChamada{texto};
    } catch (const FalhaChamada &f) {
        // Logging comes before the throw, so the caller's exception finds the row already written.
        // If logging itself fails, that database error reaches the caller instead.
        const QString resultado = f.foraDoPadrao ? retorno : JsonErro(f.mensagem);
        GravaLogIntegracao(AServico, AMetodoLog, f.foraDoPadrao ? f.mensagem : QString(), ANomeApi, resultado,
                           jsonEnvio, Aid_integracao, f.statusLog);
        throw Exception(f.mensagem);
    }
}

// Runs a step and repeats it once if the connection dropped meanwhile. The step must be fit to
// start again from its beginning; a second failure goes to the caller.
void TConexao::comReconexao(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const platform::DatabaseError &) {
        // With the connection still up the error belongs to the statement itself, and repeating it
        // would not help, so it is passed on.
        if (!Conexao->connectionLost())
            throw;
        Conexao->close();
        Conexao->open();
        passo();
    }
}

void TConexao::GravaLogIntegracao(const QString &servico, const QString &operacaoLog, const QString &erro,
                                  const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                                  const QString &chave, int status)
{
    // The whole routine is the repeated step, so a retry looks up the resource again, takes a new
    // log id and starts a new transaction.
    comReconexao([&] { GravaLogNaConexao(servico, operacaoLog, erro, nomeApi, retorno, jsonEnvio, chave, status); });
}

void TConexao::GravaLogNaConexao(const QString &servico, const QString &operacaoLog, const QString &erro,
                                 const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                                 const QString &chave, int status)
{
    const QString identificador = TipoOperacao(operacaoLog);
    const ClasseStatus classe = classeStatus(status);
    // An explicit error text takes precedence over the reply; otherwise the same text goes to both
    // json_retorno and mensagem_retorno.
    const QString mensagemRetorno = erro.isEmpty() ? retorno : erro;

    Query TIntegracaoRecurso(nullptr, Conexao->databaseName());
    TIntegracaoRecurso.setSql(kRecursoDoServico);
    TIntegracaoRecurso.paramByName(QStringLiteral("nome_recurso")).setAsString(RecursoPorServico(nomeApi, servico));
    TIntegracaoRecurso.paramByName(QStringLiteral("stored_procedure")).setAsString(servico);
    TIntegracaoRecurso.open();
    // A service with no registered resource is skipped silently: the call still goes ahead, but no
    // log row is written.
    if (TIntegracaoRecurso.isEmpty())
        return;
    const qint64 idRecurso = TIntegracaoRecurso.fieldByName(QStringLiteral("id_integracao_recurso")).asLargeInt();
    TIntegracaoRecurso.close();

    // Taken before the transaction because the settling update needs the new id before the row
    // that bears it exists.
    const qint64 idLog = qint64(ProximoSequencial(QStringLiteral("zorva_mat.sq_integracao_log")));
    const QDateTime agora = platform::ui::now();

    // Settling the earlier attempts, the new row and the resource's last message are one change:
    // a failure of any of them leaves the earlier pending row as it was.
    platform::db::Database &log = *Conexao;
    log.startTransaction();
    try {

        // A new attempt supersedes every earlier pending attempt of the same document.
        Query TIntegracaoLog(nullptr, Conexao->databaseName());
        TIntegracaoLog.setSql(kResolveAnteriores);
        TIntegracaoLog.paramByName(QStringLiteral("id_resolve_integracao")).setAsInteger(idLog);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_recurso")).setAsInteger(idRecurso);
        TIntegracaoLog.paramByName(QStringLiteral("id_integracao_log")).setAsInteger(idLog);
        TIntegracaoLog.paramByName(QStringLiteral("identificador")).setAsString(identificador);
        TIntegracaoLog.paramByName(QStringLiteral("chave")).setAsString(chave);
        // The number of rows settled, used further down to tell a first attempt from a repeated
        // one.
        const int pendentesAnteriores = TIntegracaoLog.execSQL();

        TIntegracaoLog.setSql(kGravaLog);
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

        // Only an attempt that settled nothing updates the resource. If two pending rows of the
        // document were just settled, its pointer and last message stay as they are.
        if (pendentesAnteriores == 0) {
            TIntegracaoRecurso.setSql(kUltimaMensagem);
            TIntegracaoRecurso.paramByName(QStringLiteral("ponteiro_integracao")).setAsDateTime(agora);
            TIntegracaoRecurso.paramByName(QStringLiteral("ultima_mensagem")).setAsString(classe.ultimaMensagem);
            TIntegracaoRecurso.paramByName(QStringLiteral("id_integracao_recurso")).setAsInteger(idRecurso);
            TIntegracaoRecurso.execSQL();
        }
        log.commit();
    } catch (...) {
        // The transaction may already be gone when the failure comes from the connection, hence
        // the test. Rethrowing the same exception lets comReconexao recognise a lost connection
        // and repeat the step.
        if (log.inTransaction())
            log.rollback();
        throw;
    }
}
