#pragma once
// tNicePlanetAPI: the REST/JSON client of the farm socio-environmental monitoring service (the
// integration API row named "SMGEO", its resources in ZORVA_MAT.INTEGRACAO_RECURSO). It registers
// ranchers, properties, their links, files, NF-e and GTA documents at the service, looks ranchers
// and properties up (at the service, or from the ERP's own integration ids), and files a
// monitoring request for a property or reads a request and its monitoring back
// (obterMonitoramento). Every operation logs in on its own (no token is kept) and writes each
// call to ZORVA_MAT.INTEGRACAO_LOG through TDMMorlentaAPI, on the connection it was made on.
//
// It shows nothing itself: with `exibirMensagem` the outcome goes to `exibeMensagem`, which the
// window side points at the UI seam. It calls the service on the thread that calls it and sends
// nothing while its connection is inside a transaction; windows reach it through the outbox
// (MonitoramentoPropriedade.h), off their thread.
//
// Secrets: the password goes only in the login's body and the token only in the "X-Token"
// header; neither reaches a log row, a result or a message (both are blanked in the logged texts).
// Ids put into an address are percent-encoded as one path segment. Files of a multipart document
// come only from the folder of ZORVA_INTEGRACAO_PASTA_ARQUIVOS (Webhooks.API.Conn.h).
//
// Failures: the registration family and obterMonitoramento never raise (the result says what
// failed); autenticacao, listarPecuarista, listarPropriedade and buscarRecurso raise
// platform::Exception.
#include "net/HttpClient.h"
#include "net/Multipart.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TDMMorlentaAPI;

namespace platform::db {
class Database;
class Query;
} // namespace platform::db

// The client's records are the unit's own (another unit of the library has a TNFe of its own).
namespace nice_planet {

enum class tMetodo { POST, GET, PUT };

// The log entry of one call.
struct TResultado {
    bool result = false;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    QString situacaoIntegracao; // "Executada", "Falha" or "Falha na Execução"
    QString chave;
    QString situacao;
};

struct TAutenticacao {
    QString status; // "Autenticado" with a token
    QString smessage;
    QString token;
    QString jsonEnviado; // the login with "senha" empty
    QString jsonRetorno; // the reply with "X-Token" empty
};

struct TPecuarista {
    QString idPecuarista;
    QString status;
};

struct TArquivo {
    QString idArquivo;
    QString url;
    QString status;
};

struct TPropriedade {
    QString idPropriedade;
    TPecuarista pecuarista;
    QString idVinculo;
    QString status;
    QString jsonEnvio;
    QString jsonRetorno;
};

struct TNFe {
    QString idNFe;
    QString status;
};

struct TGTA {
    QString idGTA;
    QString status;
};

struct TVinculo {
    QString idVinculo;
    QString status;
};

// A monitoring request and, once answered, its monitoring. Dates the service did not give (or
// gave unreadable) are null.
struct TMonitoramento {
    QString idSolicitacao;
    QDateTime data_solicitacao;
    QString observacoes;
    QString parecer;
    QString status_solicitacao;
    QString status_solicitacao_descricao;
    QDateTime data_conclusao;
    QString status_compra;
    QString status_servico;
    QString status_monitoramento;
    QString status_monitoramento_descricao;
    QString smessage;
    QString monitoramento;
    QString bioma;
    QString latitude;
    QString longitude;
    QString coordenadas_alteradas;
    QString tipo_monitoramento;
    QDateTime data_monitoramento;
    QString analista;
    QString anotacoes;
    QString status;
    QString latitudeDecimal;
    QString longitudeDecimal;
    QString id_smba;
    QString nao_teve_comercializacao;
    QDateTime data_cadastro_partida;
    QString user_alteracao_partida;
    QString blockChainHash;
    QString analise_cartografica_complemento;
    QString analise_cartografica_parecer;
    QString pdf;
};

class tNicePlanetAPI {
public:
    // Loads the API row "SMGEO" and prepares the resource query, on `dataBase`.
    explicit tNicePlanetAPI(platform::db::Database &dataBase);
    ~tNicePlanetAPI();
    tNicePlanetAPI(const tNicePlanetAPI &) = delete;
    tNicePlanetAPI &operator=(const tNicePlanetAPI &) = delete;

    TAutenticacao autenticacao(const QString &chave, const QString &prefixo);

    TPecuarista inserirPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno);
    TPecuarista alterarPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno);
    TPropriedade inserirPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno);
    TPropriedade alterarPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno);
    TVinculo inserirVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno);
    TVinculo alterarVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo inserirArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo alterarArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo inserirArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo alterarArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TNFe inserirNFe(const QString &idNFe, const QString &jsonEnvio, QString &jsonRetorno);
    TNFe alterarNFe(const QString &idNFE, const QString &jsonEnvio, QString &jsonRetorno);
    TGTA inserirGTA(const QString &idGTA, const QString &jsonEnvio, QString &jsonRetorno);

    TPecuarista listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado);
    TPropriedade listarPropriedade(const QString &car, const QString &id_ordem_compra_gado,
                                   const QString &tokenMonitoramento);
    TPecuarista listarPecuaristaOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);
    TPropriedade listarPropriedadeOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);

    // A new request (empty `idSolicitacao`) or the refresh of one. Never raises.
    TMonitoramento obterMonitoramento(const QString &car, const QString &unidade_origem,
                                      const QString &id_ordem_compra_gado, const QString &idSolicitacao,
                                      bool exibirMensagem, const QString &prioridade, const QString &observacao,
                                      const QString &id_propriedade_rural);

    // Where an outcome is shown when the caller asks for it: the text and whether it is a
    // warning (else information). Unset: nothing is shown.
    std::function<void(const QString &texto, bool aviso)> exibeMensagem;

    // Whether the last operation ended well.
    bool sucesso() const { return m_sucesso; }
    // How the last call to the service ended (None: a reply came).
    platform::net::HttpReply::Failure ultimaFalha() const { return m_ultimaFalha; }
    // Whether the last obterMonitoramento sent a new request and got no reply to it (a time-out,
    // a connection lost): the service may have filed it.
    bool solicitacaoSemResposta() const { return m_solicitacaoSemResposta; }

    // The folder files of a multipart document are taken from: ZORVA_INTEGRACAO_PASTA_ARQUIVOS,
    // else the user's documents folder.
    static QString PastaArquivos();

    // The registered texts, for the statement check.
    static QString SqlBuscaRecurso();

private:
    void carregarParametros(const QVariant &idApi);
    bool buscarRecurso(const QString &nome);
    QString enviarJson(const QString &endereco, const QString &json, tMetodo metodo, const QString &token);
    QString enviarMultipart(const QString &endereco, const QString &json, tMetodo metodo, const QString &token);
    platform::net::MultipartForm preparaMultipart(const QString &json);
    QString envia(const QString &endereco, tMetodo metodo, const QByteArray &corpo, const QByteArray &tipo,
                  const QString &token);
    void salvarLog(const QString &chave, const QString &identificador, const TResultado &resultado);

    struct Registro;
    struct SaidaRegistro {
        QString id, url, status;
    };
    SaidaRegistro registra(const Registro &r, const QString &id, const QString &jsonEnvio, QString &jsonRetorno);

    platform::db::Database *FDataBase;
    QString FHost;
    QString FPorta;
    QString FUsuario;
    QString FSenha;
    QString FDominio;
    QString FToken; // not used: every operation logs in anew
    QString FServico;
    QString FServicoHost;
    int FServicoIdRecurso = 0;
    QString SQLBuscaRecurso;
    bool FResolve = false;
    std::unique_ptr<platform::db::Query> QBuscaRecurso;
    std::unique_ptr<TDMMorlentaAPI> DM;

    platform::net::HttpClient m_http;
    bool m_sucesso = false;
    platform::net::HttpReply::Failure m_ultimaFalha = platform::net::HttpReply::Failure::None;
    bool m_solicitacaoSemResposta = false;
};

} // namespace nice_planet

using nice_planet::TMonitoramento;
using nice_planet::tNicePlanetAPI;
