#include "U_NicePlanetAPI.h"

#include "U_DMMorlentaAPI.h"
#include "Webhooks.API.Conn.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "net/Multipart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using json = nlohmann::ordered_json;
using platform::Exception;
using platform::net::HttpReply;

namespace nice_planet {

namespace {

constexpr platform::TextConstant kApiPorNome = uR"SQL(SELECT id_integracao_api
  FROM zorva_mat.integracao_api
 WHERE nome = 'SMGEO')SQL";

constexpr platform::TextConstant kCarregaParametros =
    uR"SQL(SELECT url, usuario, zorva_mat.senha_integracao_api(id_integracao_api) AS senha, dominio
  FROM zorva_mat.integracao_api
 WHERE id_integracao_api = :ID_INTEGRACAO_API)SQL";

// The resources of the monitoring service's API (the lowest one the purchase parameters name),
// and of the API rows that belong to it.
constexpr platform::TextConstant kBuscaRecurso =
    uR"SQL(SELECT R.ID_INTEGRACAO_RECURSO, R.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE
  FROM ZORVA_MAT.INTEGRACAO_RECURSO R
  JOIN ZORVA_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API
 WHERE COALESCE(A.ID_INTEGRACAO_API_PRINCIPAL, A.ID_INTEGRACAO_API) =
       (SELECT MIN(P.NICEPLANET_ID_API) FROM ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P)
   AND UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)
 ORDER BY R.ID_INTEGRACAO_RECURSO)SQL";

// The CPF or CNPJ of the order's owner, as a rancher with a property of that CAR.
constexpr platform::TextConstant kDocumentoProprietario = uR"SQL(SELECT e.cpf_cnpj
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
  JOIN zorva_pec.propriedade_rural p ON p.id_entidade = e.id_entidade
  JOIN zorva_pec.pecuarista pe ON pe.id_entidade = e.id_entidade
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.numero_car = :NUMERO_CAR
 ORDER BY p.id_propriedade_rural
 LIMIT 1)SQL";

constexpr platform::TextConstant kFormataCnpj = u"SELECT zorva.formata_cnpj(CAST(:DOCUMENTO AS text))";
constexpr platform::TextConstant kFormataCpf = u"SELECT zorva.formata_cpf(CAST(:DOCUMENTO AS text))";

// The rancher's id at the service: of the order's owner, else of the property's owner.
constexpr platform::TextConstant kPecuaristaOffline = uR"SQL(SELECT x.id_integracao
  FROM (SELECT 1 AS ordem, pe.id_integracao
          FROM zorva_pec.ordem_compra_gado o
          JOIN zorva_pec.pecuarista pe ON pe.id_entidade = o.id_entidade_proprietario
         WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
        UNION ALL
        SELECT 2 AS ordem, pe.id_integracao
          FROM zorva_pec.propriedade_rural pr
          JOIN zorva_pec.pecuarista pe ON pe.id_entidade = pr.id_entidade
         WHERE pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL) x
 WHERE x.id_integracao IS NOT NULL
 ORDER BY x.ordem
 LIMIT 1)SQL";

// The property's id and link at the service: the given property's, else the order's.
constexpr platform::TextConstant kPropriedadeOffline =
    uR"SQL(SELECT x.codigo_fazenda_integracao, x.id_integracao_vinculo
  FROM (SELECT 1 AS ordem, pr.codigo_fazenda_integracao, pr.id_integracao_vinculo
          FROM zorva_pec.propriedade_rural pr
         WHERE pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
        UNION ALL
        SELECT 2 AS ordem, pr.codigo_fazenda_integracao, pr.id_integracao_vinculo
          FROM zorva_pec.ordem_compra_gado o
          JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
         WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) x
 WHERE x.codigo_fazenda_integracao IS NOT NULL
 ORDER BY x.ordem
 LIMIT 1)SQL";

} // namespace

ZORVA_SQL_UNIT({"kApiPorNome", kApiPorNome}, {"kCarregaParametros", kCarregaParametros},
               {"kBuscaRecurso", kBuscaRecurso}, {"kDocumentoProprietario", kDocumentoProprietario},
               {"kFormataCnpj", kFormataCnpj}, {"kFormataCpf", kFormataCpf}, {"kPecuaristaOffline", kPecuaristaOffline},
               {"kPropriedadeOffline", kPropriedadeOffline});

namespace {

constexpr platform::TextConstant kSucesso = u"Operação realizada com sucesso!";
constexpr platform::TextConstant kExecutada = u"Executada";
constexpr platform::TextConstant kFalha = u"Falha";
constexpr platform::TextConstant kFalhaExecucao = u"Falha na Execução";
constexpr platform::TextConstant kJsonVazio = u"JSON de Envio está vazio.";

// A failure of an operation, with what its log entry keeps of the call that failed.
struct Falha {
    QString mensagem;
};

// Deepest nesting of a reply read; deeper is not a reply of the service.
constexpr int kProfundidadeMaxima = 64;

// The text as JSON, or a discarded value when it is not JSON (or nests too deep).
json leJson(const QString &texto)
{
    const std::string bruto = texto.toStdString();
    bool funda = false;
    json j = json::parse(
        bruto,
        [&funda](int profundidade, json::parse_event_t evento, json &) {
            if ((evento == json::parse_event_t::object_start || evento == json::parse_event_t::array_start) &&
                profundidade >= kProfundidadeMaxima)
                funda = true;
            return !funda;
        },
        false);
    if (funda)
        return json(json::value_t::discarded);
    return j;
}

QString deUtf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A value as the client reads it: a text as it stands, null (or nothing) as empty, anything else
// as its JSON text (numbers with a point, true and false).
QString texto(const json &v)
{
    if (v.is_string())
        return deUtf8(v.get<std::string>());
    if (v.is_null() || v.is_discarded())
        return QString();
    return deUtf8(v.dump());
}

// The member `nome` of an object (empty when the value is not an object or lacks it).
QString membro(const json &objeto, const char *nome)
{
    if (!objeto.is_object())
        return QString();
    const auto it = objeto.find(nome);
    return it == objeto.end() ? QString() : texto(*it);
}

// The first element of an array that is an object; a failure otherwise.
const json &primeiroObjeto(const json &lista, const QString &oQue)
{
    if (!lista.is_array())
        throw Falha{
            QStringLiteral("Resposta do serviço fora do padrão esperado em %1: era esperada uma lista.").arg(oQue)};
    if (lista.empty() || !lista.front().is_object())
        throw Falha{QStringLiteral("Resposta do serviço sem registro em %1.").arg(oQue)};
    return lista.front();
}

// An error reply: the HTTP step's error object ("status" "error") or the service's ("error" true).
bool eErro(const json &r)
{
    if (!r.is_object())
        return false;
    const auto e = r.find("error");
    if (e != r.end() && e->is_boolean() && e->get<bool>())
        return true;
    if (e != r.end() && e->is_string() &&
        deUtf8(e->get<std::string>()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const auto s = r.find("status");
    return s != r.end() && s->is_string() && s->get<std::string>() == "error";
}

QString mensagemDe(const json &r)
{
    const QString m = membro(r, "message");
    return m.isEmpty() ? QStringLiteral("O serviço não informou o motivo da falha.") : m;
}

QString objetoErro(const char *nome, const QString &mensagem)
{
    json j;
    j[nome] = mensagem.toStdString();
    return deUtf8(j.dump());
}

// The error object of the HTTP step.
QString erroHttp(const QString &mensagem)
{
    json j;
    j["status"] = "error";
    j["message"] = mensagem.toStdString();
    return deUtf8(j.dump());
}

// The text up to its last "}" (text after the document dropped).
QString ateUltimaChave(const QString &texto)
{
    const qsizetype fim = texto.lastIndexOf(u'}');
    return fim < 0 ? texto : texto.left(fim + 1);
}

QString semBarras(QString texto)
{
    return texto.remove(u'\\');
}

// The reply with the value of "X-Token" blanked, as it may be kept.
QString semToken(const QString &resposta)
{
    json j = leJson(resposta);
    if (!j.is_object() || !j.contains("X-Token"))
        return resposta;
    j["X-Token"] = "";
    return deUtf8(j.dump());
}

// An id as one segment of an address.
QString segmento(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// An id given as text, bound as a number; a text that is not a whole number matches no row.
QVariant idNumerico(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

// The service's "yyyy-mm-dd hh:nn:ss" (or only the date) as the plant's wall clock; null when
// empty or unreadable.
QDateTime dataServico(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDateTime();
    for (const char *formato : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (d.isValid())
            return platform::makeDateTime(d.date(), d.time());
    }
    return QDateTime();
}

QString descricaoSolicitacao(const QString &codigo)
{
    if (codigo == u'0')
        return QStringLiteral("Em Aberto");
    if (codigo == u'1')
        return QStringLiteral("Em Análise");
    if (codigo == u'2')
        return QStringLiteral("Respondida");
    if (codigo == u'3')
        return QStringLiteral("Dados Insuficientes");
    return QString();
}

QString descricaoMonitoramento(const QString &codigo)
{
    if (codigo == u'0')
        return QStringLiteral("Em Aberto");
    if (codigo == u'1')
        return QStringLiteral("Liberado");
    if (codigo == u'2')
        return QStringLiteral("Alerta");
    if (codigo == u'3')
        return QStringLiteral("Bloqueado");
    return QString();
}

QString textoConfiguracao(const char *nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

QString nomeArquivo(const QString &caminho)
{
    return QFileInfo(caminho).fileName();
}

// The bytes of a file of the upload folder, or nothing when the file does not exist. A path that
// leaves the folder (".." or a link), or that names anything but a regular file, is refused.
std::optional<QByteArray> arquivoDaPasta(const QString &valor)
{
    const QString pasta = tNicePlanetAPI::PastaArquivos();
    const QString pastaReal = QFileInfo(pasta).canonicalFilePath();
    const QString nome = nomeArquivo(valor);
    const QString caminho = QFileInfo(valor).isAbsolute() ? valor : QDir(pasta).filePath(valor);
    const QFileInfo info(caminho);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt; // a missing file is left out
    const QString real = info.canonicalFilePath();
    if (pastaReal.isEmpty() || real.isEmpty() || !real.startsWith(pastaReal + u'/'))
        throw Falha{QStringLiteral("O arquivo %1 não está na pasta de arquivos da integração.").arg(nome)};
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Falha{QStringLiteral("O arquivo %1 não pôde ser lido.").arg(nome)};
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw Falha{QStringLiteral("O arquivo %1 não é um arquivo comum.").arg(nome)};
    QByteArray bytes;
    char bloco[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0)
            throw Falha{QStringLiteral("O arquivo %1 não pôde ser lido.").arg(nome)};
        if (n == 0)
            break;
        bytes.append(bloco, n);
    }
    return bytes;
}

} // namespace

// What tells one member of the registration family from another.
struct tNicePlanetAPI::Registro {
    enum class Tipo { Insercao, Alteracao, Arquivo };
    const char *prefixo;
    const char *recurso;
    const char *identificador;
    tMetodo metodo;
    Tipo tipo;
    bool jaExiste = false;       // an error reply with "dados" names the item the service has
    bool cortaAposChave = false; // the reply is read up to its last "}"
    bool multipart = false;
};

QString tNicePlanetAPI::SqlBuscaRecurso()
{
    return kBuscaRecurso;
}

QString tNicePlanetAPI::PastaArquivos()
{
    const QString pasta = textoConfiguracao("ZORVA_INTEGRACAO_PASTA_ARQUIVOS");
    return pasta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : pasta;
}

tNicePlanetAPI::tNicePlanetAPI(platform::db::Database &dataBase)
    : FDataBase(&dataBase), SQLBuscaRecurso(kBuscaRecurso), DM(std::make_unique<TDMMorlentaAPI>(dataBase))
{
    AplicaConfiguracaoIntegracao(m_http);
    m_http.setConnection(FDataBase);

    carregarParametros(platform::db::selectValue(*FDataBase, kApiPorNome));
    QBuscaRecurso = std::make_unique<platform::db::Query>(nullptr, *FDataBase);
    QBuscaRecurso->setObjectName(QStringLiteral("QBuscaRecurso"));
    QBuscaRecurso->setSql(SQLBuscaRecurso);
}

tNicePlanetAPI::~tNicePlanetAPI() = default;

void tNicePlanetAPI::carregarParametros(const QVariant &idApi)
{
    FHost.clear();
    FPorta.clear();
    FUsuario.clear();
    FSenha.clear();
    FDominio.clear();
    if (idApi.isNull())
        return;
    const platform::db::Row r = platform::db::selectRow(*FDataBase, kCarregaParametros, {{"ID_INTEGRACAO_API", idApi}});
    if (!r)
        return;
    FHost = r["URL"].asString().trimmed();
    const QStringList partes = FHost.split(u':');
    FPorta = partes.size() > 2 ? partes.mid(2).join(u':') : QString();
    FUsuario = r["USUARIO"].asString();
    FSenha = r["SENHA"].asString();
    FDominio = r["DOMINIO"].asString();
}

bool tNicePlanetAPI::buscarRecurso(const QString &nome)
{
    QBuscaRecurso->close();
    QBuscaRecurso->paramByName(QStringLiteral("NOME_RECURSO")).setAsString(nome);
    QBuscaRecurso->open();
    if (!QBuscaRecurso->eof()) {
        carregarParametros(QBuscaRecurso->fieldByName(QStringLiteral("ID_INTEGRACAO_API")).value());
        FServicoIdRecurso = int(QBuscaRecurso->fieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).asLargeInt());
        FServico = QBuscaRecurso->fieldByName(QStringLiteral("STORED_PROCEDURE")).asString();
        FServicoHost = FHost + FServico;
        QBuscaRecurso->close();
        return true;
    }
    QBuscaRecurso->close();
    // No address of an earlier lookup stays for a resource that is not configured.
    FServico.clear();
    FServicoHost.clear();
    FServicoIdRecurso = 0;
    throw Exception(QStringLiteral("Recurso ") + nome +
                    QStringLiteral(" não parametrizado na MorlentaAPI! Por farvor verifique"));
}

QString tNicePlanetAPI::envia(const QString &endereco, tMetodo metodo, const QByteArray &corpo, const QByteArray &tipo,
                              const QString &token)
{
    m_ultimaFalha = HttpReply::Failure::Other;
    const QUrl url(endereco, QUrl::StrictMode);
    if (endereco.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return erroHttp(QStringLiteral("Endereço do serviço de monitoramento inválido ou não informado."));
    if (token.contains(u'\r') || token.contains(u'\n'))
        return erroHttp(QStringLiteral("Token de autenticação inválido."));

    platform::net::HttpRequest req;
    req.url = url;
    req.method = metodo == tMetodo::POST  ? QByteArray("POST")
                 : metodo == tMetodo::PUT ? QByteArray("PUT")
                                          : QByteArray("GET");
    if (metodo != tMetodo::GET)
        req.body = corpo;
    req.headers.append({QByteArray("Content-Type"), tipo});
    req.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    if (!token.isEmpty())
        req.headers.append({QByteArray("X-Token"), token.toUtf8()});

    const HttpReply reply = m_http.send(req);
    m_ultimaFalha = reply.failure;
    if (!reply.replied()) {
        QString motivo;
        switch (reply.failure) {
        case HttpReply::Failure::ConnectionRefused:
            motivo = QStringLiteral("Conexão recusada pelo serviço de monitoramento");
            break;
        case HttpReply::Failure::Timeout:
            motivo = QStringLiteral("O serviço de monitoramento não respondeu a tempo");
            break;
        case HttpReply::Failure::Tls:
            motivo = QStringLiteral("Falha na conexão segura com o serviço de monitoramento");
            break;
        case HttpReply::Failure::TooLarge:
            motivo = QStringLiteral("Resposta do serviço de monitoramento grande demais");
            break;
        case HttpReply::Failure::InTransaction:
            motivo = QStringLiteral("O serviço de monitoramento não é chamado dentro de uma transação");
            break;
        default: motivo = QStringLiteral("Falha de comunicação com o serviço de monitoramento"); break;
        }
        // The client's own words, with the service's host (the transport's text is not the clerk's language).
        return erroHttp(motivo + QStringLiteral(" (%1).").arg(url.host()));
    }
    const QString corpoResposta = QString::fromUtf8(reply.body);
    if (!reply.success()) {
        const json j = leJson(corpoResposta);
        const QString m = membro(j, "message");
        return erroHttp(m.isEmpty() ? QStringLiteral("HTTP %1").arg(reply.status) : m);
    }
    return corpoResposta;
}

QString tNicePlanetAPI::enviarJson(const QString &endereco, const QString &jsonTexto, tMetodo metodo,
                                   const QString &token)
{
    return envia(endereco, metodo, jsonTexto.toUtf8(), QByteArray("application/json; charset=utf-8"), token);
}

// The document's pairs as a form: every pair but "file" a text field, "file" the file it names
// (of the upload folder; a missing one is left out). A refused file fails before anything is sent.
platform::net::MultipartForm tNicePlanetAPI::preparaMultipart(const QString &jsonTexto)
{
    if (jsonTexto.trimmed().isEmpty())
        throw Falha{kJsonVazio};
    const json doc = leJson(jsonTexto);
    if (!doc.is_object())
        throw Falha{QStringLiteral("JSON de Envio não é um objeto.")};
    platform::net::MultipartForm form;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const QString nome = deUtf8(it.key());
        const QString valor = texto(it.value());
        if (nome.toUpper() != QLatin1String("FILE")) {
            form.addField(nome, valor);
            continue;
        }
        if (valor.isEmpty())
            continue;
        if (const std::optional<QByteArray> bytes = arquivoDaPasta(valor)) {
            const QString arquivo = nomeArquivo(valor);
            const QByteArray tipo =
                QMimeDatabase().mimeTypeForFile(arquivo, QMimeDatabase::MatchExtension).name().toUtf8();
            form.addFile(QStringLiteral("file"), arquivo, tipo, *bytes);
        }
    }
    return form;
}

QString tNicePlanetAPI::enviarMultipart(const QString &endereco, const QString &jsonTexto, tMetodo,
                                        const QString &token)
{
    platform::net::MultipartForm form = preparaMultipart(jsonTexto);
    const QByteArray corpo = form.body();
    return envia(endereco, tMetodo::POST, corpo, form.contentType(), token);
}

void tNicePlanetAPI::salvarLog(const QString &chave, const QString &identificador, const TResultado &resultado)
{
    platform::db::Query &q = *DM->Q_InsereLog;
    q.paramByName(QStringLiteral("p_id_integracao_recurso")).setAsInteger(FServicoIdRecurso);
    q.paramByName(QStringLiteral("p_identificador")).setAsString(identificador);
    q.paramByName(QStringLiteral("p_chave")).setAsString(chave);
    q.paramByName(QStringLiteral("p_situacao")).setAsString(resultado.situacaoIntegracao);
    q.paramByName(QStringLiteral("p_jsonenvio")).setAsString(resultado.jsonEnvio);
    q.paramByName(QStringLiteral("p_jsonretorno")).setAsString(resultado.jsonRetorno);
    q.paramByName(QStringLiteral("p_mensagemretorno")).setAsString(resultado.mensagemRetorno);
    q.paramByName(QStringLiteral("p_resolve_pendencia")).setAsInteger(FResolve ? 1 : 0);
    q.paramByName(QStringLiteral("p_id_morlentaapi_contingencia")).setAsInteger(0);
    q.execSQL();
}

TAutenticacao tNicePlanetAPI::autenticacao(const QString &chave, const QString &prefixo)
{
    TAutenticacao a;
    try {
        buscarRecurso(QStringLiteral("autenticacao"));
        json envio;
        envio["email"] = FUsuario.toStdString();
        envio["senha"] = FSenha.toStdString();
        envio["dominio"] = FDominio.toStdString();
        const QString resposta = enviarJson(FServicoHost, deUtf8(envio.dump()), tMetodo::POST, QString());
        envio["senha"] = "";
        a.jsonEnviado = deUtf8(envio.dump());
        a.jsonRetorno = semToken(resposta);

        TResultado log;
        log.jsonEnvio = a.jsonEnviado;
        log.jsonRetorno = a.jsonRetorno;
        const json r = leJson(resposta);
        const QString token = membro(r, "X-Token");
        if (r.is_object() && !token.isEmpty()) {
            a.status = QStringLiteral("Autenticado");
            a.token = token;
            log.result = true;
            log.situacaoIntegracao = kExecutada;
            log.mensagemRetorno = kSucesso;
        } else {
            a.smessage = r.is_object() ? mensagemDe(r)
                                       : QStringLiteral("Resposta do serviço de monitoramento não é um objeto JSON.");
            log.situacaoIntegracao = kFalhaExecucao;
            log.mensagemRetorno = a.smessage;
        }
        salvarLog(prefixo + u' ' + chave, prefixo + QStringLiteral(" - ") + chave, log);
    } catch (const platform::Exception &e) {
        throw Exception(QStringLiteral("Autenticação SMGEO - ") + e.message());
    } catch (const Falha &f) {
        throw Exception(QStringLiteral("Autenticação SMGEO - ") + f.mensagem);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Autenticação SMGEO - ") + QString::fromUtf8(e.what()));
    }
    return a;
}

tNicePlanetAPI::SaidaRegistro tNicePlanetAPI::registra(const Registro &reg, const QString &id, const QString &jsonEnvio,
                                                       QString &jsonRetorno)
{
    m_sucesso = false;
    m_ultimaFalha = HttpReply::Failure::None;
    FServicoIdRecurso = 0; // the log row names a resource of this operation only
    SaidaRegistro s;
    TResultado log;
    log.jsonEnvio = jsonEnvio;
    QString resposta;
    bool respondeu = false;
    try {
        if (jsonEnvio.trimmed().isEmpty())
            throw Falha{kJsonVazio};
        // A file that may not go is refused before the service is called at all.
        std::optional<platform::net::MultipartForm> form;
        if (reg.multipart && !id.isEmpty())
            form = preparaMultipart(jsonEnvio);
        const TAutenticacao a = autenticacao(id, QString::fromLatin1(reg.prefixo));
        if (a.token.isEmpty()) {
            log.jsonEnvio = a.jsonEnviado;
            resposta = a.jsonRetorno;
            respondeu = true;
            throw Falha{a.smessage};
        }
        if (!id.isEmpty()) {
            buscarRecurso(QString::fromLatin1(reg.recurso));
            if (form) {
                const QByteArray corpo = form->body();
                resposta = envia(FServicoHost, tMetodo::POST, corpo, form->contentType(), a.token);
            } else {
                resposta = enviarJson(FServicoHost, jsonEnvio, reg.metodo, a.token);
            }
            respondeu = true;
            if (reg.cortaAposChave)
                resposta = ateUltimaChave(resposta);
            const json r = leJson(resposta);
            if (!r.is_object())
                throw Falha{QStringLiteral("Resposta do serviço de monitoramento não é um objeto JSON.")};
            const auto dados = r.find("dados");
            const bool temDados = dados != r.end() && !dados->is_null();
            if (eErro(r)) {
                if (!(reg.jaExiste && temDados && membro(r, "status") != QLatin1String("error")))
                    throw Falha{mensagemDe(r)};
                const json &primeiro = primeiroObjeto(*dados, QStringLiteral("dados"));
                s.id = membro(primeiro, "id");
                s.status = membro(primeiro, "status");
            } else if (reg.tipo == Registro::Tipo::Alteracao) {
                s.id = id;
            } else if (reg.tipo == Registro::Tipo::Arquivo) {
                const json &origem = temDados && dados->is_object() ? *dados : r;
                s.id = membro(origem, "insert_id");
                s.url = semBarras(membro(origem, "url"));
            } else if (reg.jaExiste && temDados) {
                const json &primeiro = primeiroObjeto(*dados, QStringLiteral("dados"));
                s.id = membro(primeiro, "id");
                s.status = membro(primeiro, "status");
            } else {
                s.id = membro(r, "insert_id");
            }
            if (reg.tipo != Registro::Tipo::Alteracao && s.id.isEmpty())
                throw Falha{QStringLiteral("Resposta do serviço de monitoramento sem o id do registro.")};
        }
        m_sucesso = true;
        log.result = true;
        log.situacaoIntegracao = kExecutada;
        log.mensagemRetorno = kSucesso;
        jsonRetorno = resposta;
    } catch (const Falha &f) {
        s = {QString(), QString(), f.mensagem};
        log.situacaoIntegracao = kFalha;
        log.mensagemRetorno = f.mensagem;
    } catch (const platform::Exception &e) {
        s = {QString(), QString(), e.message()};
        log.situacaoIntegracao = kFalha;
        log.mensagemRetorno = e.message();
    } catch (const std::exception &e) {
        s = {QString(), QString(), QString::fromUtf8(e.what())};
        log.situacaoIntegracao = kFalha;
        log.mensagemRetorno = s.status;
    }
    if (!m_sucesso)
        jsonRetorno = respondeu && !resposta.isEmpty() ? resposta : objetoErro("Erro", s.status);
    log.jsonRetorno = jsonRetorno;
    if (FServicoIdRecurso != 0) {
        try {
            salvarLog(QString::fromLatin1(reg.prefixo) + u' ' + id, QString::fromUtf8(reg.identificador) + id, log);
        } catch (const std::exception &) {
            // the log is a record of the call; the operation's own outcome stands
        }
    }
    return s;
}

TPecuarista tNicePlanetAPI::inserirPecuarista(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"PEC", "pecuarista_novo", "Pecuarista - ", tMetodo::POST, Registro::Tipo::Insercao, true}, id,
                 jsonEnvio, jsonRetorno);
    return {s.id, s.status};
}

TPecuarista tNicePlanetAPI::alterarPecuarista(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"PEC", "pecuarista_editar", "Pecuarista - ", tMetodo::PUT, Registro::Tipo::Alteracao}, id, jsonEnvio,
                 jsonRetorno);
    return {s.id, s.status};
}

TPropriedade tNicePlanetAPI::inserirPropriedade(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"PRO", "propriedade_nova", "Propriedade - ", tMetodo::POST, Registro::Tipo::Insercao, true}, id,
                 jsonEnvio, jsonRetorno);
    TPropriedade p;
    p.idPropriedade = s.id;
    p.status = s.status;
    p.jsonEnvio = jsonEnvio;
    p.jsonRetorno = jsonRetorno;
    return p;
}

TPropriedade tNicePlanetAPI::alterarPropriedade(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"PRO", "propriedade_editar", "Propriedade - ", tMetodo::PUT, Registro::Tipo::Alteracao}, id,
                 jsonEnvio, jsonRetorno);
    TPropriedade p;
    p.idPropriedade = s.id;
    p.status = s.status;
    p.jsonEnvio = jsonEnvio;
    p.jsonRetorno = jsonRetorno;
    return p;
}

TVinculo tNicePlanetAPI::inserirVinculo(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"VCL", "vinculo_novo", "Vinculo - ", tMetodo::POST, Registro::Tipo::Insercao, true}, id, jsonEnvio,
                 jsonRetorno);
    return {s.id, s.status};
}

TVinculo tNicePlanetAPI::alterarVinculo(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s = registra({"VCL", "vinculo_editar", "Vinculo - ", tMetodo::PUT, Registro::Tipo::Alteracao},
                                     id, jsonEnvio, jsonRetorno);
    return {s.id, s.status};
}

TArquivo tNicePlanetAPI::inserirArquivoPecuarista(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s = registra({"APC", "pecuarista_files_novo", "Arquivo Pecuarista - ", tMetodo::POST,
                                      Registro::Tipo::Arquivo, false, false, true},
                                     id, jsonEnvio, jsonRetorno);
    return {s.id, s.url, s.status};
}

TArquivo tNicePlanetAPI::alterarArquivoPecuarista(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"APC", "pecuarista_files_editar", "Arquivo Pecuarista - ", tMetodo::PUT, Registro::Tipo::Alteracao},
                 id, jsonEnvio, jsonRetorno);
    return {s.id, s.url, s.status};
}

TArquivo tNicePlanetAPI::inserirArquivoPropriedade(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s = registra({"APR", "propriedade_files_novo", "Arquivo Propriedade - ", tMetodo::POST,
                                      Registro::Tipo::Arquivo, false, false, true},
                                     id, jsonEnvio, jsonRetorno);
    return {s.id, s.url, s.status};
}

TArquivo tNicePlanetAPI::alterarArquivoPropriedade(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s = registra(
        {"APR", "propriedade_files_editar", "Arquivo Proprietario - ", tMetodo::PUT, Registro::Tipo::Alteracao}, id,
        jsonEnvio, jsonRetorno);
    return {s.id, s.url, s.status};
}

TNFe tNicePlanetAPI::inserirNFe(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"NFe", "nfe_nova", "NFe - ", tMetodo::POST, Registro::Tipo::Insercao, false, true}, id, jsonEnvio,
                 jsonRetorno);
    return {s.id, s.status};
}

TNFe tNicePlanetAPI::alterarNFe(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"NFe", "nfe_editar", "NFe - ", tMetodo::PUT, Registro::Tipo::Alteracao, false, true}, id, jsonEnvio,
                 jsonRetorno);
    return {s.id, s.status};
}

TGTA tNicePlanetAPI::inserirGTA(const QString &id, const QString &jsonEnvio, QString &jsonRetorno)
{
    const SaidaRegistro s =
        registra({"GTA", "gta_nova", "GTA - ", tMetodo::POST, Registro::Tipo::Insercao, false, true}, id, jsonEnvio,
                 jsonRetorno);
    return {s.id, s.status};
}

TPecuarista tNicePlanetAPI::listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado)
{
    TPecuarista p;
    if (cpf.isEmpty()) {
        p.status = QStringLiteral("CPF não Informado");
        return p;
    }
    const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
    if (a.token.isEmpty()) {
        p.status = a.smessage;
        return p;
    }
    buscarRecurso(QStringLiteral("pecuarista"));
    json envio;
    envio["cpf"] = cpf.toStdString();
    TResultado log;
    log.jsonEnvio = deUtf8(envio.dump());
    log.jsonRetorno = enviarJson(FServicoHost, log.jsonEnvio, tMetodo::POST, a.token);
    const QString chave = QStringLiteral("OC ") + id_ordem_compra_gado;
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;
    const json r = leJson(log.jsonRetorno);
    QString falha;
    if (log.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
        (r.is_array() && r.empty())) {
        log.situacaoIntegracao = kFalhaExecucao;
        log.mensagemRetorno = QStringLiteral("Pecuarista não localizado!");
    } else if (r.is_array() && r.front().is_object()) {
        p.idPecuarista = membro(r.front(), "id");
        p.status = membro(r.front(), "status");
        log.result = true;
        log.situacaoIntegracao = kExecutada;
        log.mensagemRetorno = kSucesso;
    } else if (r.is_object()) {
        p.status = QStringLiteral("Listar Pecuarista - ") + membro(r, "message") + QStringLiteral(" - CPF: ") + cpf;
        log.situacaoIntegracao = kFalhaExecucao;
        log.mensagemRetorno = p.status;
    } else {
        falha = QStringLiteral("Listar Pecuarista - Resposta do serviço fora do padrão esperado - CPF: ") + cpf;
        log.situacaoIntegracao = kFalhaExecucao;
        log.mensagemRetorno = falha;
    }
    salvarLog(chave, identificador, log);
    if (!falha.isEmpty())
        throw Exception(falha);
    return p;
}

TPropriedade tNicePlanetAPI::listarPropriedade(const QString &car, const QString &id_ordem_compra_gado,
                                               const QString &tokenMonitoramento)
{
    TPropriedade p;
    QString token = tokenMonitoramento;
    if (token.isEmpty()) {
        const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
        if (a.token.isEmpty()) {
            p.status = a.smessage;
            return p;
        }
        token = a.token;
    }
    const QString chave = QStringLiteral("OC ") + id_ordem_compra_gado;
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;

    buscarRecurso(QStringLiteral("propriedade"));
    json envio;
    envio["car"] = car.toStdString();
    TResultado log;
    log.jsonEnvio = deUtf8(envio.dump());
    log.jsonRetorno = enviarJson(FServicoHost, log.jsonEnvio, tMetodo::POST, token);
    p.jsonEnvio = log.jsonEnvio;
    p.jsonRetorno = log.jsonRetorno;
    const json r = leJson(log.jsonRetorno);
    QString falha;
    if (log.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        falha =
            QStringLiteral("Propriedade não encontrada para o car ") + car + QStringLiteral("! Por forvor verifique");
    else if (eErro(r))
        falha = mensagemDe(r);
    else if (!r.is_array() || r.empty() || !r.front().is_object())
        falha = QStringLiteral("Resposta do serviço fora do padrão esperado ao listar a propriedade do car ") + car;
    if (!falha.isEmpty()) {
        log.situacaoIntegracao = kFalhaExecucao;
        log.mensagemRetorno = falha;
        salvarLog(chave, identificador, log);
        throw Exception(falha);
    }
    p.idPropriedade = membro(r.front(), "id");
    p.status = membro(r.front(), "status");
    log.result = true;
    log.situacaoIntegracao = kExecutada;
    log.mensagemRetorno = kSucesso;
    salvarLog(chave, identificador, log);

    // The rancher: the order's owner with a property of that CAR, by CPF or CNPJ.
    QString documento =
        platform::db::selectValue(*FDataBase, kDocumentoProprietario,
                                  {{"ID_ORDEM_COMPRA_GADO", idNumerico(id_ordem_compra_gado)}, {"NUMERO_CAR", car}})
            .toString();
    if (!documento.isEmpty()) {
        const QString digitos = QString(documento).remove(QRegularExpression(QStringLiteral("[^0-9]")));
        documento =
            platform::db::selectValue(*FDataBase, documento.size() > 14 ? QString(kFormataCnpj) : QString(kFormataCpf),
                                      {{"DOCUMENTO", digitos}})
                .toString();
    }
    p.pecuarista = listarPecuarista(documento, id_ordem_compra_gado);
    if (p.pecuarista.idPecuarista.isEmpty()) {
        buscarRecurso(QStringLiteral("vinculos"));
        TResultado vl;
        vl.jsonEnvio = QStringLiteral("/") + p.idPropriedade;
        vl.jsonRetorno = enviarJson(FServicoHost + u'/' + segmento(p.idPropriedade), QString(), tMetodo::GET, token);
        const json v = leJson(vl.jsonRetorno);
        if (v.is_array())
            for (const json &e : v)
                if (e.is_object() && membro(e, "propriedade") == p.idPropriedade) {
                    p.pecuarista.idPecuarista = membro(e, "pecuarista");
                    break;
                }
        const bool vazia = vl.jsonRetorno.trimmed().isEmpty() || (v.is_array() && v.empty());
        vl.result = !vazia && v.is_array();
        vl.situacaoIntegracao = vl.result ? kExecutada : kFalhaExecucao;
        vl.mensagemRetorno =
            vl.result ? QString(kSucesso) : (eErro(v) ? mensagemDe(v) : QStringLiteral("Vínculo não localizado!"));
        salvarLog(chave, identificador, vl);
    }
    return p;
}

TPecuarista tNicePlanetAPI::listarPecuaristaOffline(const QString &id_ordem_compra_gado,
                                                    const QString &id_propriedade_rural)
{
    TPecuarista p;
    p.idPecuarista = platform::db::selectValue(*FDataBase, kPecuaristaOffline,
                                               {{"ID_ORDEM_COMPRA_GADO", idNumerico(id_ordem_compra_gado)},
                                                {"ID_PROPRIEDADE_RURAL", idNumerico(id_propriedade_rural)}})
                         .toString();
    if (p.idPecuarista.isEmpty())
        p.status = QStringLiteral("Pecuarista não encontrado para este domínio!");
    return p;
}

TPropriedade tNicePlanetAPI::listarPropriedadeOffline(const QString &id_ordem_compra_gado,
                                                      const QString &id_propriedade_rural)
{
    TPropriedade p;
    if (const platform::db::Row r =
            platform::db::selectRow(*FDataBase, kPropriedadeOffline,
                                    {{"ID_ORDEM_COMPRA_GADO", idNumerico(id_ordem_compra_gado)},
                                     {"ID_PROPRIEDADE_RURAL", idNumerico(id_propriedade_rural)}})) {
        p.idPropriedade = r["CODIGO_FAZENDA_INTEGRACAO"].asString();
        p.idVinculo = r["ID_INTEGRACAO_VINCULO"].asString();
    }
    if (p.idPropriedade.isEmpty())
        p.status = QStringLiteral("Propriedade Rural não encontrado para este domínio!");
    p.pecuarista = listarPecuaristaOffline(id_ordem_compra_gado, id_propriedade_rural);
    return p;
}

TMonitoramento tNicePlanetAPI::obterMonitoramento(const QString &car, const QString &unidade_origem,
                                                  const QString &id_ordem_compra_gado, const QString &idSolicitacao,
                                                  bool exibirMensagem, const QString &prioridade,
                                                  const QString &observacao, const QString &id_propriedade_rural)
{
    m_sucesso = false;
    m_ultimaFalha = HttpReply::Failure::None;
    m_solicitacaoSemResposta = false;
    FServicoIdRecurso = 0;
    const bool nova = idSolicitacao.isEmpty();
    TMonitoramento m;
    TResultado log;
    log.jsonEnvio = nova ? QString() : QStringLiteral("idSolicitacao: ") + idSolicitacao;
    QString mensagem;
    try {
        if (car.isEmpty())
            throw Falha{QStringLiteral("Monitoramento Propriedade Rural - CAR não Informado")};
        const TAutenticacao a = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
        if (a.token.isEmpty()) {
            log.jsonEnvio = a.jsonEnviado;
            log.jsonRetorno = a.jsonRetorno;
            throw Falha{a.smessage};
        }
        if (nova) {
            const TPropriedade prop = listarPropriedadeOffline(id_ordem_compra_gado, id_propriedade_rural);
            if (prop.idPropriedade.isEmpty())
                throw Falha{prop.status};
            if (prop.pecuarista.idPecuarista.isEmpty())
                throw Falha{QStringLiteral("Vínculo não localizado para a propriedade CAR ") + car};
            buscarRecurso(QStringLiteral("solicitacao"));
            json envio;
            envio["pecuarista"] = prop.pecuarista.idPecuarista.toStdString();
            envio["propriedade"] = prop.idPropriedade.toStdString();
            envio["unidade_origem"] = unidade_origem.toStdString();
            envio["prioridade"] = prioridade.toStdString();
            envio["observacoes"] = observacao.toStdString();
            log.jsonEnvio = deUtf8(envio.dump());
            log.jsonRetorno = enviarJson(FServicoHost, log.jsonEnvio, tMetodo::POST, a.token);
            m_solicitacaoSemResposta =
                m_ultimaFalha == HttpReply::Failure::Timeout || m_ultimaFalha == HttpReply::Failure::Other;
            const json r = leJson(log.jsonRetorno);
            if (!r.is_object())
                throw Falha{QStringLiteral("Resposta do serviço de monitoramento não é um objeto JSON.")};
            if (eErro(r)) {
                m.smessage = mensagemDe(r);
                throw Falha{m.smessage};
            }
            const QString id = membro(r, "insert_id");
            if (id.isEmpty())
                throw Falha{QStringLiteral("Resposta do serviço de monitoramento sem o id da solicitação.")};
            m.status_solicitacao = membro(r, "status_solicitacao");
            m.idSolicitacao = id;
            m.data_solicitacao = dataServico(membro(r, "data_solicitacao"));
            m.data_conclusao = dataServico(membro(r, "data_conclusao"));
            m.status_servico = membro(r, "status");
        } else {
            buscarRecurso(QStringLiteral("solicitacao_consulta"));
            const QString consulta =
                enviarJson(FServicoHost + u'/' + segmento(idSolicitacao), QString(), tMetodo::GET, a.token);
            log.jsonRetorno = consulta;
            const json c = leJson(consulta);
            if (eErro(c))
                throw Falha{mensagemDe(c)};
            const json &s = primeiroObjeto(c, QStringLiteral("solicitacao_consulta"));
            m.status_servico = membro(s, "status");
            m.status_solicitacao = membro(s, "status_solicitacao");
            m.parecer = membro(s, "parecer");
            m.data_conclusao = dataServico(membro(s, "data_conclusao"));
            m.idSolicitacao = idSolicitacao;
            TResultado lc;
            lc.result = true;
            lc.jsonEnvio = QStringLiteral("idSolicitacao: ") + idSolicitacao;
            lc.jsonRetorno = consulta;
            lc.mensagemRetorno = kSucesso;
            lc.situacaoIntegracao = kExecutada;
            salvarLog(lc.jsonEnvio, QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, lc);

            buscarRecurso(QStringLiteral("monitoramento"));
            log.jsonRetorno =
                enviarJson(FServicoHost + u'/' + segmento(idSolicitacao), QString(), tMetodo::GET, a.token);
            const json lista = leJson(log.jsonRetorno);
            if (eErro(lista))
                throw Falha{mensagemDe(lista)};
            if (!lista.is_array())
                throw Falha{QStringLiteral(
                    "Resposta do serviço fora do padrão esperado em monitoramento: era esperada uma lista.")};
            if (lista.empty()) {
                m.status_monitoramento = QStringLiteral("0");
                throw Falha{m.status_solicitacao == u'3' && !m.parecer.isEmpty()
                                ? m.parecer
                                : QStringLiteral("Monitoramento não localizado!")};
            }
            const json &o = primeiroObjeto(lista, QStringLiteral("monitoramento"));
            m.status_monitoramento = membro(o, "situacao");
            m.monitoramento = membro(o, "id");
            m.bioma = membro(o, "biomas");
            m.latitude = membro(o, "latitude");
            m.longitude = membro(o, "longitude");
            m.coordenadas_alteradas = membro(o, "coordenadas_alteradas");
            m.tipo_monitoramento = membro(o, "tipo_monitoramento");
            m.data_monitoramento = dataServico(membro(o, "data_monitoramento"));
            m.analista = membro(o, "analista");
            m.anotacoes = membro(o, "anotacoes");
            m.status = membro(o, "status");
            m.latitudeDecimal = membro(o, "latitudeDecimal");
            m.longitudeDecimal = membro(o, "longitudeDecimal");
            m.id_smba = membro(o, "id_smba");
            m.nao_teve_comercializacao = membro(o, "nao_teve_comercializacao");
            m.data_cadastro_partida = dataServico(membro(o, "data_cadastro_partida"));
            m.user_alteracao_partida = membro(o, "user_alteracao_partida");
            m.blockChainHash = membro(o, "blockChainHash");
            m.analise_cartografica_complemento = membro(o, "analise_cartografica_complemento");
            m.analise_cartografica_parecer = membro(o, "analise_cartografica_parecer");
            m.pdf = semBarras(membro(o, "PDF"));
            m.parecer = membro(o, "parecer");
            m.status_monitoramento_descricao = descricaoMonitoramento(m.status_monitoramento);
        }
        if (m.status_solicitacao.isEmpty())
            m.status_solicitacao = QStringLiteral("0");
        m.status_solicitacao_descricao = descricaoSolicitacao(m.status_solicitacao);
        m_sucesso = true;
        log.result = true;
        log.mensagemRetorno = kSucesso;
        log.situacaoIntegracao = kExecutada;
    } catch (const Falha &f) {
        mensagem = f.mensagem;
    } catch (const platform::Exception &e) {
        mensagem = e.message();
    } catch (const std::exception &e) {
        mensagem = QString::fromUtf8(e.what());
    }
    if (!m_sucesso) {
        if (mensagem.isEmpty())
            mensagem = QStringLiteral("Falha no monitoramento da propriedade rural.");
        m.status_servico = mensagem;
        m.smessage = mensagem;
        m.status_monitoramento = QStringLiteral("0");
        if (nova) {
            m.status_solicitacao = QStringLiteral("3");
            m.idSolicitacao.clear();
        } else if (m.status_solicitacao.isEmpty()) {
            m.status_solicitacao = QStringLiteral("0");
        }
        m.status_solicitacao_descricao = descricaoSolicitacao(m.status_solicitacao);
        m.status_monitoramento_descricao = descricaoMonitoramento(m.status_monitoramento);
        log.mensagemRetorno = mensagem;
        log.situacaoIntegracao = kFalha;
    }
    try {
        salvarLog(m.idSolicitacao.isEmpty() ? QStringLiteral("OC ") + id_ordem_compra_gado
                                            : QStringLiteral("idSolicitacao: ") + m.idSolicitacao,
                  QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado, log);
    } catch (const std::exception &) {
        // the log is a record of the call; the outcome stands
    }
    if (exibirMensagem && exibeMensagem)
        exibeMensagem(m_sucesso ? QString(kSucesso) : mensagem, !m_sucesso);
    return m;
}

} // namespace nice_planet
