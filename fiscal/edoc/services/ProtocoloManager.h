#pragma once
// The client side of the e-document manager ("Manager eDoc", paths under "/ManagerAPIWeb/"):
// the company's settings and what is derived from them (base address, cookie line, field
// delimiter), the shape of each request, the reading of a reply line into a TRetornoManager with
// the situation rules, the contingency reading and the exception replies. Plain values in and
// out: the console (and any service) sends the requests through ClienteManager.
//
// The manager's password travels inside the cookie line, which the peer requires; it is never
// part of a message, a log line or a row.
#include "core/Id.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

namespace platform::db {
class Database;
}

// The kinds of connection, of consumer-receipt send and of log origin the console's callers name.
enum class TTipoConexao { tcBDE, tcDBE };
enum class TTipoEnvioNFCe { teNFCE, TeNFE, TeCFE };
enum class TOrigemEnvio_Log { oePDV, oeGerenciadoreDOC, oeThreadEnvio };

// One reply line of a "consulta", read. Fields in the order of the manager's record.
struct TRetornoManager {
    platform::Id id_documento = 0;
    QString protocolo;
    QString chaveAcesso;
    QString digitoChaveAcesso;
    QString formaEmissao;
    QString modeloDocumento;
    QString codigoRetorno;
    QString descricaoRetorno;
    QString situacao;
    QString descricaoSituacao;
    QString eMailEnviado;
    QString destinatariosEmail;
    QString descricaoFormaEmissao;
    QString dataCancelamento;
    QString dataAutorizacao;
    QString numero_documento;
    QString serie_documento;
    QString protocoloCancelamento;
    QString xmlDestinatario;
    QString dataEncerramento;
    QString protocoloEncerramento;
    QString retorno_completo;
    bool EPEC = false;
};

struct TNFe {
    platform::Id id_nota = 0;
    QStringList NFe;
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
};
struct TCTe {
    platform::Id id_cte = 0;
    QStringList CTe;
    QString chave_acesso, descricaoFormaEmissao, situacao, descricao_situacao;
};
struct TMDFe {
    platform::Id id_mdfe = 0;
    QStringList MDFe;
    QString chave_acesso, descricaoFormaEmissao, situacao, descricao_situacao, retorno_completo;
};
struct TNFCe {
    platform::Id id_NFCe = 0;
    QStringList NFCe;
    QString chave_acesso, situacao, descricao_situacao;
    TTipoEnvioNFCe TipoEnvio = TTipoEnvioNFCe::teNFCE;
};
struct TStatusNFCe {
    QString Ambiente, SitScan, SitSefaz;
    int Modo = 0;
};
// Published NF-e emission types used by the console: 1 "Normal", 4 "EPEC", 5 "FS-DA",
// 6 "SVC-AN", 7 "SVC-RS".
struct TFormaEmissao {
    qint16 codigo = 1;
    QString descricao;
    QString MotivoContingencia;
};

namespace protocolo_edoc {

// The situations of a document.
inline constexpr char16_t kDigitacao = u'D';
inline constexpr char16_t kProcessamento = u'P';
inline constexpr char16_t kAutorizada = u'A';
inline constexpr char16_t kCancelada = u'C';
inline constexpr char16_t kDenegada = u'G';
inline constexpr char16_t kEncerrada = u'E';

// One row of the settings query (Q_Parametros), defaults applied where the column is null.
struct Parametros {
    bool lido = false; // the company has a row
    QString edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha, edoc_delimitador;
    QString edoc_serie_scan, edoc_motivos_contingencia, cnpj, impressoras_edoc, versao_cte_modal, svc, cidade;
    int qtd_dias_notificacao = 50;
    int enviar_email_boleto = 0;
    platform::Id codigo_empresa = 0;
    int identificacao_ambiente_nfe = 2;
    QString id_csrt_resp_tecnico;
    int envia_hash_resp_tecnico = 0;
    int ativa_controle_epec = 0;
    int controle_epec_intervalo = 0;
};
Parametros LeParametros(platform::db::Database &db, platform::Id codigoEmpresa);
QString SqlParametros();

// What configurarParametrosEDoc derives from the settings.
struct Conexao {
    QString ServerURL;
    QByteArray cookie; // the whole header value, "ManagerAPIWeb=cnpj=...;" (holds the password)
    QString delimitador;
    QString senha; // only to keep it out of texts shown
    bool configurada() const { return !ServerURL.isEmpty(); }
};
// The six checks in order, then the derived values; a failing check (a missing setting, or one
// holding a line break, which would add lines to the request's header) gives its message.
// `cnpj` empty takes the settings' own.
std::variant<Conexao, QString> Configura(const Parametros &p, const QString &cnpj = {});

// A request of the manager, after the base address: method, path with its query, form body.
struct Pedido {
    QByteArray metodo = "GET";
    QString caminho;
    QByteArray corpo; // form posts: application/x-www-form-urlencoded
};

// Lines "name=value" joined by "&", as the manager reads a form.
QByteArray Formulario(const QStringList &linhas);
// The path of an operation of a kind: "/ManagerAPIWeb/" + kind + "/" + operation.
QString Caminho(const QString &tipo, const QString &operacao);

// NF-e operations (other kinds: the same with their path prefix).
Pedido Envia(const QString &tx2, const QString &tipo = QStringLiteral("nfe"));
Pedido ResultadoLote(const QString &numeroLote);
Pedido ConsultaChave(const QString &chave);
Pedido Resolve(const QString &chave, const QString &tipo = QStringLiteral("nfe"));
Pedido Descarta(const QString &chave, const QString &tipo = QStringLiteral("nfe"));
Pedido Xml(const QString &chave);
Pedido Cancela(const QString &chave, const QString &justificativa, const QString &cnpj, const QString &grupo);
Pedido XmlCancelamento(const QString &chave);
struct CamposEmail {
    QString EmailDestinatario, ChaveNota, EmailCCo, EmailCC, Assunto, Texto, AnexaPDF;
};
Pedido Email(const CamposEmail &c);
Pedido Status(const QString &tipo = QStringLiteral("nfe"));
Pedido Modo(const QString &modo, const QString &tipo = QStringLiteral("nfe"));
Pedido ConfiguracaoModo(const QString &tipo = QStringLiteral("nfe"));
Pedido ImprimirUnidadeTributada(bool imprimir);
struct CamposInutilizacao {
    QString Grupo, CNPJ, Ano, Serie, NFIni, NFFin, Justificativa;
};
Pedido Inutiliza(const CamposInutilizacao &c);
Pedido Imprime(const QString &chave, const QString &opcoes = {});
Pedido ConsultaCadastro(const QString &grupo, const QString &consulta);
struct CamposCancelaNFSe {
    QString NomeCidade, SerieRPS, NumRPS, IDIntegracao, CNPJ, Grupo;
};
Pedido CancelaNFSe(const CamposCancelaNFSe &c);
struct CamposExportaXmlNFSe {
    QString DtInicial, DtFinal, NInicial, NFinal, Tipo, NomeCidade, URL, CNPJ;
};
Pedido ExportaXmlNFSe(const CamposExportaXmlNFSe &c);
// The certificate's expiry date of a kind ("nfe", "cte", "mdfe", "nfse").
Pedido VencimentoCertificado(const QString &tipo, const QString &grupo, const QString &cnpj,
                             const QString &cidade = {});

// Whether a reply is an exception reply ("EXCEPTION" in any case).
bool validaExceptionSemRetornarExcecao(const QString &retorno);
// Raises for an exception reply: its second field, a blank, and what follows the second
// delimiter (a reply without the delimiter: a blank and the whole reply).
void validaException(const QString &retorno, const QString &delimitador);

// Which list the console shows while a reply is read.
struct Visao {
    bool mdfe = false;        // the MDF-e tab
    bool cteOuViagem = false; // the CT-e or the trip tab: XML ends at "</cteProc>"
    bool nfse = false;        // the NFS-e tab
};
// The description of a situation (ZORVA_NFE.DESCRICAO_SITUACAO, 100 characters at most).
using DescricaoSituacao = std::function<QString(const QString &situacao)>;
DescricaoSituacao DescricaoDoBanco(platform::db::Database &db, const Visao &visao);

// One line of a consult reply. Raises "Atenção! O Manager eDoc encontrou problemas com este
// documento! Verifique! " + a line break + the reason.
TRetornoManager lerRetornoManager(const QString &linha, const QString &delimitador, platform::Id idDocumento,
                                  const Visao &visao, const DescricaoSituacao &descricao);

// The contingency reading of a document's reply in emission mode `modo` ("FS-DA",
// "CONTINGENCIA", "DPEC", "EPEC", ...). `consultaPorChave` reads the document again by its key
// (given: porChave); else `linha` is read. The parsed record's EPEC flag is carried over.
// Raises "Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! " + a line break
// + the reason.
TRetornoManager interpretarRetornoContingencia(platform::Id idDocumento, const QString &modo, const QString &linha,
                                               const QString &delimitador, const Visao &visao,
                                               const DescricaoSituacao &descricao,
                                               const std::function<TRetornoManager()> &consultaPorChave = {});

// The text with the password (and the cookie line) put out of sight, for what is shown or logged.
QString SemSegredo(const QString &texto, const Conexao &conexao);

} // namespace protocolo_edoc
