#pragma once
// TConexao: the REST/JSON client of the integration APIs configured in
// ZORVA_MAT.INTEGRACAO_API and ZORVA_MAT.INTEGRACAO_RECURSO. It sends a JSON document with Basic
// authentication, checks the shape of the reply and logs every call in ZORVA_MAT.INTEGRACAO_LOG
// on a second connection of its own, so the log rows are committed at once whatever the host
// session's transaction does.
//
// Settings (read when a TConexao is created):
//   ZORVA_INTEGRACAO_CA_FILE     PEM file of authorities trusted beside the system's ones
//   ZORVA_INTEGRACAO_TIMEOUT_MS  time-out of one call in milliseconds (default 30000)
//   ZORVA_INTEGRACAO_MAX_RESPOSTA largest reply accepted, in bytes (default 16 MiB); a larger
//                                one fails the call with a message that says so
#include "net/HttpClient.h"

#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::db {
class Database;
}

// Whether a resource is enabled for an API with an address, on the named connection.
bool RecursoIntegracaoHabilitado(const QString &conexao, const QString &nomeApi, const QString &nomeRecurso);

class TConexao {
public:
    // Opens the second connection with the server, user and password of Database1 and
    // prepares it as the library's own sessions (role, formats, company). Raises when it
    // cannot open.
    TConexao();
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // Whether the resource is enabled for an API with an address (the API name is matched as
    // a part of the stored name, in any case). On the host session.
    bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso);
    // The resource's service path; the resource name when it is not found.
    QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso);
    // "delete" for D, "insert" for I, "update" for any other letter.
    QString RetornaOperacao(const QString &AOperacao);

    // Sends AJson to the API's address + "/" + AServico: AOperacao I posts, U puts, D deletes.
    // AStatusCode receives the HTTP status. With AJsonRetorno "N" the reply must carry
    // "status" "OK" (the result is then "OK"); otherwise the whole reply is returned. HTTP error
    // statuses come back as the result (no exception); other failures are logged and raised.
    QString RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                        const QString &Aid_integracao, const nlohmann::ordered_json &AJson, int &AStatusCode,
                        const QString &AMetodoLog, const QString &AJsonRetorno);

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

    platform::net::HttpClient idHTTP;
    std::unique_ptr<platform::db::Database> Conexao;
    double m_empresa = 1;
};
