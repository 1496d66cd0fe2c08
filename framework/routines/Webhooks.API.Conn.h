#pragma once
// TConexao: the REST/JSON client of the integration APIs configured in
// ZORVA_MAT.INTEGRACAO_API and ZORVA_MAT.INTEGRACAO_RECURSO. It sends a JSON document with Basic
// authentication, checks the shape of the reply and logs every call in ZORVA_MAT.INTEGRACAO_LOG
// on a second connection of its own, so the log rows are committed at once whatever the host
// session's transaction does. It sends nothing while the host session is inside a transaction.
//
// Made on a sender's own connection (TConexao(db)), it reads, sends and logs on that connection
// alone, the log rows going into that connection's transaction: the sender of ZORVA.ENVIO_EXTERNO
// records them with the answer (TransporteWebhook).
//
// Only a 2xx reply whose body carries "status" "OK" is an acceptance. Reply texts are cut to a
// readable size for the clerk and for the log (envio_externo::Corta).
//
// Settings (read when a TConexao is created):
//   ZORVA_INTEGRACAO_CA_FILE     PEM file of authorities trusted beside the system's ones
//   ZORVA_INTEGRACAO_TIMEOUT_MS  time-out of one call in milliseconds (default 30000)
//   ZORVA_INTEGRACAO_MAX_RESPOSTA largest reply accepted, in bytes (default 16 MiB); a larger
//                                one fails the call with a message that says so
//   ZORVA_INTEGRACAO_PASTA_ARQUIVOS the folder whose files an integration may upload (the
//                                farm-monitoring client's multipart documents; default: the
//                                user's documents folder): only a regular file inside it, its
//                                path resolved (".." and links), goes out
#include "EnvioExterno.h"
#include "core/Id.h"
#include "net/HttpClient.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::db {
class Database;
}

// The integrations' HTTP settings above applied to a client: its time-out, its largest reply
// and the authorities it trusts besides the system's. Raises when the authorities' file holds none.
void AplicaConfiguracaoIntegracao(platform::net::HttpClient &http);

// Whether a resource is enabled for an API with an address, on the named connection.
bool RecursoIntegracaoHabilitado(const QString &conexao, const QString &nomeApi, const QString &nomeRecurso);
bool RecursoIntegracaoHabilitado(platform::db::Database &db, const QString &nomeApi, const QString &nomeRecurso);

// One call and what it ended in, before anything of it is logged.
struct ChamadaJson {
    // The API has an address: a request was attempted.
    bool enviada = false;
    // A whole reply came (any status).
    bool respondida = false;
    // A 2xx reply whose body carries "status" "OK" (with the reply mode "N").
    bool aceita = false;
    // The HTTP status of the reply (0 when none came).
    int status = 0;
    // What RequestJson returns, or raises when `falhou`, cut for reading.
    QString resultado;
    bool falhou = false;
    // The log rows of the call, in order: status, reply text and error text.
    struct Log {
        int status = 0;
        QString retorno;
        QString erro;
    };
    QList<Log> logs;
    // What the log rows need besides.
    QString servico, metodoLog, api, jsonEnvio, chave;
};

class TConexao {
public:
    // Opens the second connection with the server, user and password of Database1 and
    // prepares it as the library's own sessions (role, formats, company). Raises when it
    // cannot open.
    TConexao();
    // Everything on `conexao` (a sender's own connection): no second connection is opened, and
    // the log rows are written in `conexao`'s transaction.
    explicit TConexao(platform::db::Database &conexao);
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // Whether the resource is enabled for an API with an address (the API name is matched as
    // a part of the stored name, in any case). On the host session.
    bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso);
    // The resource's service path; the resource name when it is not found.
    QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso);
    // "delete" for D, "insert" for I, "update" for any other letter.
    static QString RetornaOperacao(const QString &AOperacao);

    // Sends AJson to the API's address + "/" + AServico: AOperacao I posts, U puts, D deletes.
    // AStatusCode receives the HTTP status. With AJsonRetorno "N" the reply must carry
    // "status" "OK" (the result is then "OK"); otherwise the whole reply is returned. HTTP error
    // statuses come back as the result (no exception); other failures are logged and raised.
    QString RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                        const QString &Aid_integracao, const nlohmann::ordered_json &AJson, int &AStatusCode,
                        const QString &AMetodoLog, const QString &AJsonRetorno);

    // The call of RequestJson with the document as text, its outcome returned and nothing logged
    // yet (GravaLogs writes its rows). `chaveIdempotencia`, when given, goes as the header
    // "Idempotency-Key": the same for every attempt of one document.
    ChamadaJson Chama(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                      const QString &Aid_integracao, const QString &jsonEnvio, const QString &AMetodoLog,
                      const QString &AJsonRetorno, const QString &chaveIdempotencia = {});
    // The log rows of a call, on the log's connection.
    void GravaLogs(const ChamadaJson &chamada);
    // A document's sending as its sender reports it: posted to the resource's service path,
    // logged, and "OK" only when the service accepted it, otherwise its answer or the failure (a
    // refusal whose body is the word "OK" says its status). Never raises.
    QString PostaDocumento(const QString &ANomeApi, const QString &ANomeRecurso, const QString &Aid_integracao,
                           const nlohmann::ordered_json &AJson, const QString &AMetodoLog, const QString &AJsonRetorno);

    // The HTTP client (time-out and trusted authorities).
    platform::net::HttpClient &http() { return idHTTP; }
    platform::db::Database &conexao() const { return *Conexao; }

private:
    void DataModuleCreate();
    void ConexaoAfterConnect(platform::db::Database &db);
    static QString JsonErro(const QString &texto);
    static QString TipoOperacao(const QString &letra);
    QString RecursoPorServico(const QString &api, const QString &servico);
    void GravaLogIntegracao(const QString &servico, const QString &operacaoLog, const QString &erro,
                            const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                            const QString &chave, int status);
    void GravaLogNaConexao(const QString &servico, const QString &operacaoLog, const QString &erro,
                           const QString &nomeApi, const QString &retorno, const QString &jsonEnvio,
                           const QString &chave, int status);
    // Runs a step on the second connection; when the connection was lost, opens it again once
    // and runs the step again.
    void comReconexao(const std::function<void()> &passo);
    // The connection of the host session's queries: the host session, or the sender's own.
    platform::db::Database &sessao() const;

    platform::net::HttpClient idHTTP;
    std::unique_ptr<platform::db::Database> Conexao;
    // A sender's own connection: everything runs on it, nothing is opened.
    platform::db::Database *m_unica = nullptr;
    platform::Id m_empresa = 1;
};

// Delivers a webhook row of ZORVA.ENVIO_EXTERNO (its document, to its API's resource, with its
// idempotency key) on the sender's connection, through TConexao; the call's log rows are written
// with the answer. Accepted: a 2xx reply with "status" "OK". Refused: any other reply (the
// service's message, or the client's own when the API has no address). No reply (no connection,
// a time-out, a connection dropped, a reply too large): pending, to be sent again.
envio_externo::Entrega TransporteWebhook(platform::db::Database &db, const envio_externo::Envio &envio);
