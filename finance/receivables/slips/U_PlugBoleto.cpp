/*
 * Registers receivable titles with a slip service over HTTP, then has registered slips printed,
 * downloads the PDF and stores it in the database or writes it to a file. Sending, consulting and
 * printing each need the global mapping lists loaded, read the settings once per call and issue
 * their requests through Envia. Registration saves the service's id on the title; consulting and
 * printing start from that id and pass over titles without one. Printing takes two steps: a
 * request returns a protocol, and after a wait the PDF is fetched with it. Requests and waits run
 * on a worker thread so that the window keeps painting.
 */
#include "U_PlugBoleto.h"

#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "net/HttpClient.h"
#include "ui/Log.h"
#include "ui/UiSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <exception>
#include <optional>

using platform::Exception;
using platform::db::Database;
using platform::db::Dataset;
using platform::db::Query;
using platform::net::HttpReply;
using platform::net::HttpRequest;
using json = nlohmann::ordered_json;

namespace {

// Read right after a successful registration, so that the account's current tipo_remessa is copied
// onto the title by kRegistraTitulo.
constexpr platform::TextConstant kTipoRemessaConta =
    u"SELECT /*PRG# 4406*/ tipo_remessa FROM zorva_fin.conta_corrente WHERE sequencial_conta_corrente = :SEQ_CONTA_CORRENTE_DEFAULT";
constexpr platform::TextConstant kRegistraTitulo = uR"SQL(UPDATE /*PRG# 4406*/ zorva_fin.titulo_receber
   SET id_integracao_plugboleto = :ID_INTEGRACAO_PLUGBOLETO, tipo_remessa = :TIPO_REMESSA
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// A title may be tied to several invoices; the one with the lowest relation id wins, relations
// without an id come last, and the invoice key breaks ties. The inner join ignores relations that
// have no invoice.
constexpr platform::TextConstant kNotaTitulo = uR"SQL(SELECT /*PRG# 4406*/ ns.nota_saida
  FROM zorva_fin.relacionamento_titulo_receber r
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
 WHERE r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
 LIMIT 1)SQL";
// The relation's own order is preferred and the invoice's order is the fallback. The left join is
// needed for that: an inner one would lose relations that point to an order but to no invoice.
constexpr platform::TextConstant kPedidoTitulo = uR"SQL(SELECT /*PRG# 4406*/ p.numero_pedido
  FROM zorva_fin.relacionamento_titulo_receber r
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = coalesce(r.sequencial_pedido, ns.sequencial_pedido)
 WHERE r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
 LIMIT 1)SQL";
constexpr platform::TextConstant kClienteAgente = uR"SQL(SELECT /*PRG# 4406*/ codigo_cliente, codigo_representante
  FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
constexpr platform::TextConstant kExisteBoleto = u"SELECT /*PRG# 4406*/ 1 FROM zorva_fin.titulo_receber_boleto "
                                                 u"WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER";
// The key, the user and the creation time come from the database, so the caller supplies only the
// slip's own data.
constexpr platform::TextConstant kGravaBoleto = uR"SQL(INSERT /*PRG# 4406*/ INTO zorva_fin.titulo_receber_boleto
       (id_titulo_receber_boleto, boleto_impresso, nome_arquivo, sequencial_titulo_receber, valor_boleto, origem,
        justificativa, usuario_criacao, data_criacao)
VALUES (nextval('zorva_fin.sq_titulo_receber_boleto'), :BOLETO_IMPRESSO, :NOME_ARQUIVO, :SEQUENCIAL_TITULO_RECEBER,
        :VALOR_BOLETO, :ORIGEM, :JUSTIFICATIVA, upper(session_user::text), localtimestamp(0)))SQL";

} // namespace

ZORVA_SQL_UNIT({"kTipoRemessaConta", kTipoRemessaConta}, {"kRegistraTitulo", kRegistraTitulo},
               {"kNotaTitulo", kNotaTitulo}, {"kPedidoTitulo", kPedidoTitulo}, {"kClienteAgente", kClienteAgente},
               {"kExisteBoleto", kExisteBoleto}, {"kGravaBoleto", kGravaBoleto});

namespace plug_boleto {

namespace {

// Holds the replacement for the real sleep in a function-local static, created on first use. While
// it is empty, Espera sleeps for real.
std::function<void(int)> &espera()
{
    static std::function<void(int)> f;
    return f;
}

// Runs `trabalho` on a thread of its own while the window's thread waits for it in a local event
// loop (it paints, takes no input), so neither a request nor a wait for the service holds the
// window. Called off the window's thread, it runs there. Its result, or its exception, as if it
// had run here.
template <class F>
auto ForaDaJanela(F trabalho) -> decltype(trabalho())
{
    // Without an application object there is no window to keep alive, and off its thread nothing
    // is blocked, so the work runs directly. This also covers nested calls: Baixa inside a worker
    // reaches Envia, which starts no second thread.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return trabalho();
    using Resultado = decltype(trabalho());
    // The optional lets the result type have no default constructor, and it stays empty when the
    // work throws.
    std::optional<Resultado> resultado;
    std::exception_ptr erro;
    // Capturing by reference is valid only because this function does not return before the thread
    // has ended.
    QThread *tarefa = QThread::create([&] {
        try {
            resultado.emplace(trabalho());
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is carried
            // over and rethrown on the calling thread.
            erro = std::current_exception();
        }
    });
    QEventLoop loop;
    // The queued connection matters if the work ends before the loop starts: the quit is then
    // delivered once the loop runs. A direct call to quit at that moment would be lost and the
    // loop would never end.
    QObject::connect(tarefa, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    tarefa->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal is emitted just before the thread really stops, and a QThread must not
    // be deleted while it is running.
    tarefa->wait();
    delete tarefa;
    // Checked before the result is read, because a failed run leaves the optional empty.
    if (erro)
        std::rethrow_exception(erro);
    return std::move(*resultado);
}

void Espera(const char *nome, int padrao)
{
    // The default applies when the variable is unset, not a whole number or negative. With a
    // default of 5000, "1500" gives 1500, "-1" gives 5000, and "0" is accepted as no wait.
    bool ok = false;
    const int configurado = qEnvironmentVariable(nome).trimmed().toInt(&ok);
    const int ms = ok && configurado >= 0 ? configurado : padrao;
    // Both waits in the code run inside ForaDaJanela, so a replacement function may be called on a
    // worker thread and must not touch widgets.
    if (espera())
        espera()(ms);
    else
        QThread::msleep(ulong(ms));
}

// The settings of one call, read when it starts. A missing one stops the call naming the
// setting, never a value.
struct Configuracao {
    // Both addresses are held without a trailing slash, because the paths added to them begin with
    // one.
    QString servico, download;
    // Kept as bytes since Envia puts them directly into the request headers.
    QByteArray cnpjSh, token, cnpjCedente;
};

QString ajuste(const char *nome)
{
    // A value made only of blanks counts as missing.
    const QString valor = qEnvironmentVariable(nome).trimmed();
    if (valor.isEmpty())
        throw Exception(
            QStringLiteral("O serviço de registro de boletos não está configurado: defina %1 na instalação.")
                .arg(QString::fromLatin1(nome)));
    return valor;
}

Configuracao LeConfiguracao()
{
    Configuracao c;
    c.servico = ajuste(kUrlServico);
    c.download = ajuste(kUrlDownload);
    // The two CNPJ values are put in upper case; the token keeps its case.
    c.cnpjSh = ajuste(kCnpjSoftwareHouse).toUpper().toUtf8();
    c.token = ajuste(kToken).toUtf8();
    c.cnpjCedente = ajuste(kCnpjCedente).toUpper().toUtf8();
    // A loop rather than a single test, so that a setting ending in "//" loses both slashes.
    while (c.servico.endsWith(u'/'))
        c.servico.chop(1);
    while (c.download.endsWith(u'/'))
        c.download.chop(1);
    return c;
}

// A value put into an address: every character but letters, digits, "-" and "_" is encoded, so
// that no value can leave its query value or its path segment.
QString codifica(const QString &valor)
{
    // "~" and "." are listed explicitly because toPercentEncoding leaves them alone by default.
    // "a/b.c" becomes "a%2Fb%2Ec", and ".." can no longer act as a parent folder in a path.
    return QString::fromLatin1(QUrl::toPercentEncoding(valor, {}, "~."));
}

QUrl endereco(const QString &base, const QString &caminho)
{
    // Callers have already encoded the variable parts, so the address is parsed as encoded text.
    // Strict mode makes a malformed one invalid instead of repairing it.
    const QUrl url = QUrl::fromEncoded((base + caminho).toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        throw Exception(QStringLiteral("Endereço do serviço de registro de boletos inválido."));
    return url;
}

// One request through a client of its own, on the library's connection outside a transaction.
HttpReply Envia(const Configuracao &c, const QByteArray &metodo, const QUrl &url, const QByteArray &corpo = {})
{
    platform::net::HttpClient http;
    AplicaConfiguracaoIntegracao(http);
    http.setConnection(&BaseDados());
    HttpRequest r;
    r.method = metodo;
    r.url = url;
    r.body = corpo;
    r.headers = {{"Content-Type", "application/json"},
                 {"cnpj-sh", c.cnpjSh},
                 {"token-sh", c.token},
                 {"cnpj-cedente", c.cnpjCedente}};
    // The client and the request are locals used from the worker by reference; they outlive it
    // because ForaDaJanela waits for the end.
    HttpReply resposta = ForaDaJanela([&] { return http.send(r); });
    // Only the lack of a reply is an error here. The HTTP status is left to the caller, since
    // registration handles 400 and 403 title by title.
    if (!resposta.replied())
        throw Exception(
            QStringLiteral("Falha na comunicação com o serviço de registro de boletos: %1").arg(resposta.errorText));
    return resposta;
}

// Deepest nesting read from a reply; deeper is not a reply of the service.
constexpr int kProfundidadeMaxima = 64;

json LeJson(const QByteArray &corpo)
{
    try {
        return json::parse(
            corpo.constBegin(), corpo.constEnd(), [](int profundidade, json::parse_event_t evento, json &) {
                // The outermost object or array is reported with depth 0, so 64 nested levels are
                // accepted and the 65th is refused.
                if ((evento == json::parse_event_t::object_start || evento == json::parse_event_t::array_start) &&
                    profundidade >= kProfundidadeMaxima)
                    throw Exception(QStringLiteral("Resposta do serviço de registro de boletos aninhada demais."));
                return true;
            });
    } catch (const json::exception &) {
        // Only the parser's own errors are translated here; the nesting exception thrown in the
        // callback passes through with its own message.
        throw Exception(QStringLiteral("Resposta ilegível do serviço de registro de boletos."));
    }
}

// A reply that must be a success: an HTTP error ends the call.
json LeSucesso(const HttpReply &r)
{
    if (!r.success())
        throw Exception(
            QStringLiteral("O serviço de registro de boletos respondeu com o status HTTP %1.").arg(r.status));
    return LeJson(r.body);
}

// Accepts any JSON type, so an id may arrive as a string or as a number: "42" and 42 both give 42.
// Null gives empty text, and objects or arrays give their compact JSON.
QString texto(const json &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return {};
    return QString::fromStdString(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Returns a reference into `objeto`, or to one shared null when the key is absent or the value is
// not an object. Lookups can therefore be chained without checks, but the parsed reply must stay
// alive while the reference is used.
const json &membro(const json &objeto, const char *chave)
{
    static const json nulo;
    if (!objeto.is_object())
        return nulo;
    const auto it = objeto.find(chave);
    return it == objeto.end() ? nulo : *it;
}

// The slips of a reply of the slips endpoint.
json Boletos(const Configuracao &c, const QString &ids, const char *parametro)
{
    const json r = LeSucesso(Envia(
        c, "GET",
        endereco(c.servico, QStringLiteral("/api/v1/boletos?%1=%2").arg(QLatin1String(parametro), codifica(ids)))));
    const json &dados = membro(r, "_dados");
    // The array is returned by value because `r` ends with this function. A reply without an array
    // in "_dados" counts as having no slips.
    return dados.is_array() ? dados : json::array();
}

// A downloaded PDF: anything else is refused.
QByteArray Baixa(const Configuracao &c, const QString &protocolo)
{
    // Without a protocol the address would name no print job, so the call stops before any request
    // is made.
    if (protocolo.isEmpty())
        throw Exception(QStringLiteral("O serviço de registro de boletos não informou o protocolo da impressão."));
    const HttpReply r = Envia(c, "GET", endereco(c.download, "/api/v1/boletos/impressao/lote/" + codifica(protocolo)));
    if (!r.success())
        throw Exception(
            QStringLiteral("O serviço de registro de boletos respondeu com o status HTTP %1.").arg(r.status));
    // A success status alone is not enough: the content must begin with the PDF signature, which
    // keeps an error page or JSON text from being saved as a slip.
    if (!r.body.startsWith("%PDF-"))
        throw Exception(QStringLiteral("O arquivo recebido do serviço de registro de boletos não é um PDF."));
    return r.body;
}

// Gives empty text when the reply carries no protocol; Baixa then refuses it with its own message.
QString Protocolo(const json &r)
{
    return texto(membro(membro(r, "_dados"), "protocolo"));
}

QString campoTexto(const Dataset &d, const QString &nome)
{
    const platform::db::Field *f = d.findField(nome);
    return f ? mapeamento_plug_boleto::TextoDaColuna(*f) : QString();
}

// An absent column gives an invalid QVariant, not an error, just as campoTexto gives empty text.
QVariant campoValor(const Dataset &d, const QString &nome)
{
    const platform::db::Field *f = d.findField(nome);
    return f ? f->value() : QVariant();
}

QString SomenteAscii(const QString &texto)
{
    QString s;
    // Decomposition splits an accented letter that RemoveAcentos left into a base letter and a
    // combining mark: é becomes e plus the mark, and the ASCII test drops the mark. A character
    // with no ASCII base, such as €, disappears.
    for (const QChar c : RemoveAcentos(texto).normalized(QString::NormalizationForm_D))
        if (c.unicode() < 0x80)
            s += c;
    return s;
}

} // namespace

// Passing an empty function brings back the real sleep.
void DefineEspera(std::function<void(int)> f)
{
    espera() = std::move(f);
}

// Works by exclusion: any other situation, including an empty or unknown one, counts as printable.
// Case and surrounding blanks are ignored, so " salvo " is refused.
bool SituacaoImprimivel(const QString &situacao)
{
    const QString s = situacao.trimmed().toUpper();
    return s != u"SALVO" && s != u"REJEITADO";
}

QList<QPair<QString, QString>> ChavesMensagem(Dataset &ATitulos, Query &AObservacao)
{
    // The same query serves every title of a batch, so it is closed, given the row's values and
    // opened again each time.
    AObservacao.close();
    for (int i = 0; i < AObservacao.params().count(); ++i) {
        platform::db::Param *p = AObservacao.params().at(i);
        // Parameters are matched to the title's columns by name; one without a matching column
        // keeps the value it already had.
        if (const platform::db::Field *f = ATitulos.findField(p->name()))
            p->setValue(f->value());
    }
    AObservacao.open();
    QString obs =
        AObservacao.isEmpty() ? QString() : AObservacao.fieldByName(QStringLiteral("OBSERVACAO_BOLETO")).asString();
    if (obs.trimmed().isEmpty())
        return {};

    Database &db = BaseDados();
    const QVariant titulo = campoValor(ATitulos, QStringLiteral("SEQUENCIAL_TITULO_RECEBER"));
    // Each lookup that fails leaves its placeholder in the text.
    const auto substitui = [&obs](const char16_t *marca, const std::function<QString()> &valor) {
        const QString m = QString::fromUtf16(marca);
        // The lookup runs only when the text uses the placeholder, which spares a query per title
        // for messages without it.
        if (!obs.contains(m))
            return;
        try {
            // The value is obtained before the text is touched, so a database error leaves `obs`
            // as it was. Other exceptions are not caught and end the call.
            obs.replace(m, valor());
        } catch (const platform::DatabaseError &) {
        }
    };
    substitui(u"<numero nota>", [&] {
        return platform::db::selectValue(db, kNotaTitulo, {{"SEQUENCIAL_TITULO_RECEBER", titulo}}).toString();
    });
    substitui(u"<numero pedido>", [&] {
        return platform::db::selectValue(db, kPedidoTitulo, {{"SEQUENCIAL_TITULO_RECEBER", titulo}}).toString();
    });
    substitui(u"<codigo cliente>", [&] {
        const auto r = platform::db::selectRow(db, kClienteAgente, {{"SEQUENCIAL_TITULO_RECEBER", titulo}});
        return r ? r["CODIGO_CLIENTE"].asString() : QString();
    });
    substitui(u"<codigo agente>", [&] {
        const auto r = platform::db::selectRow(db, kClienteAgente, {{"SEQUENCIAL_TITULO_RECEBER", titulo}});
        return r ? r["CODIGO_REPRESENTANTE"].asString() : QString();
    });
    // The whole sentence belongs to the replacement: a null, absent, zero or negative discount
    // removes the placeholder and leaves nothing in its place.
    substitui(u"<valor abatimento>", [&] {
        const platform::db::Field *f = ATitulos.findField(QStringLiteral("DESCONTO_ABATIMENTO"));
        const platform::Decimal v = f && !f->isNull() ? f->asDecimal() : platform::Decimal();
        return v > platform::Decimal() ? QStringLiteral(" Conceder Abatimento de R$") +
                                             platform::formatDecimal(QStringLiteral(",0.00"), v) +
                                             QStringLiteral(" sobre o Valor do Título")
                                       : QString();
    });
    // In contrast to the discount, a number is written in any case; a null or absent column is
    // formatted as zero.
    substitui(u"<valor_multa>", [&] {
        const platform::db::Field *f = ATitulos.findField(QStringLiteral("VALOR_MULTA"));
        return platform::formatDecimal(QStringLiteral("####0.00"),
                                       f && !f->isNull() ? f->asDecimal() : platform::Decimal());
    });
    substitui(u"<dias protesto>", [&] {
        const platform::db::Field *f = ATitulos.findField(QStringLiteral("DIAS_PROTESTO"));
        // The fraction is cut, not rounded: 5.9 gives 5 days and 0.9 gives 0, which then produces
        // no protest sentence.
        const qint64 dias =
            f && !f->isNull() ? f->asDecimal().rounded(0, platform::Rounding::TowardZero).toString().toLongLong() : 0;
        return dias > 0 ? QStringLiteral("Sujeito a Protesto após %1 dias do Vencimento").arg(dias) : QString();
    });
    // Tested again because a message made only of placeholders may have become empty.
    if (obs.trimmed().isEmpty())
        return {};
    // Line breaks are removed without adding a space, so from here on only the full stops separate
    // the message lines.
    obs.remove(u'\r');
    obs.remove(u'\n');
    QList<QPair<QString, QString>> chaves;
    // Each sentence ending in a full stop becomes one key, up to eight. "Pagar em dia. Multa de
    // atraso. Obrigado" gives TituloMensagem01 and TituloMensagem02; the last word has no full
    // stop and is dropped, as is anything after the eighth sentence.
    for (int k = 1; k <= 8; ++k) {
        const qsizetype ponto = obs.indexOf(u'.');
        if (ponto < 0)
            break;
        // The cut to 70 characters comes before the accents are removed, and what exceeds it is
        // lost, including the closing full stop, not carried to the next line.
        const QString linha = SomenteAscii(obs.left(ponto + 1).trimmed().left(70));
        obs.remove(0, ponto + 1);
        // `k` counts sentences, not keys: one with no ASCII character left is skipped and its
        // number stays unused.
        if (!linha.isEmpty())
            chaves.append({QStringLiteral("TituloMensagem%1").arg(k, 2, 10, QLatin1Char('0')), linha});
    }
    return chaves;
}

void EnviarBoletosPlugBoleto(Dataset &ATitulos, Query *AObservacao, platform::ui::Log *ALog)
{
    if (!ListaMapeamentoBoleto)
        throw Exception(QStringLiteral("As listas de mapeamento de boletos não estão carregadas."));
    const Configuracao c = LeConfiguracao();
    // All bodies are built before the first request, so the message queries for every row have
    // already run. Element n of the array belongs to row n of the dataset.
    const json titulos = LeJson(MontarJSONBoletos(&ATitulos, *ListaMapeamentoBoleto, AObservacao).toUtf8());
    Database &db = BaseDados();
    QStringList sucessos, erros;
    // Building the bodies left the dataset at its end; it is rewound so that the loop below moves
    // through rows and elements in step.
    ATitulos.first();
    for (const json &elemento : titulos) {
        const QString numero = campoTexto(ATitulos, QStringLiteral("NUMERO_TITULO_BANCO"));
        // Each title travels in a batch of one, so the status and the error of a reply belong to a
        // single title.
        const QByteArray corpo =
            "[" + QByteArray::fromStdString(elemento.dump(-1, ' ', false, json::error_handler_t::replace)) + "]";
        const HttpReply r = Envia(c, "POST", endereco(c.servico, QStringLiteral("/api/v1/boletos/lote")), corpo);
        if (r.status == 200) {
            const json resposta = LeJson(r.body);
            const json &dados = membro(resposta, "_dados");
            const json &sucesso = membro(dados, "_sucesso");
            // A 200 status does not mean the title was accepted; only a filled "_sucesso" list
            // does, otherwise the reason is looked for in "_falha".
            if (sucesso.is_array() && !sucesso.empty()) {
                const QString id = texto(membro(sucesso.front(), "idintegracao"));
                sucessos << QStringLiteral("Boleto com título nosso número %1 foi incluído.").arg(numero);
                // A transaction for each title: the registrations already saved stay saved if a
                // later title fails.
                platform::db::Transaction t(db);
                const QVariant conta = campoValor(ATitulos, QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT"));
                const QString tipo =
                    platform::db::selectValue(db, kTipoRemessaConta, {{"SEQ_CONTA_CORRENTE_DEFAULT", conta}})
                        .toString();
                platform::db::executeSql(
                    db, kRegistraTitulo,
                    {{"ID_INTEGRACAO_PLUGBOLETO", id},
                     {"TIPO_REMESSA", tipo},
                     {"SEQUENCIAL_TITULO_RECEBER", campoValor(ATitulos, QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))}});
                t.commit();
            } else {
                const json &falha = membro(dados, "_falha");
                // Only the first failure is read. When there is none, the shared null is used,
                // which texto turns into empty text; the reference does not point into the
                // temporary object.
                const json &erro = falha.is_array() && !falha.empty() ? membro(membro(falha.front(), "_erro"), "erros")
                                                                      : membro(json(), "");
                // The errors may come as an object, which texto writes as JSON; without its braces
                // {"campo":"motivo"} reads "campo":"motivo".
                QString textoErro = texto(erro);
                textoErro.remove(u'{');
                textoErro.remove(u'}');
                erros << QStringLiteral("Ocorreu um erro:") + textoErro;
            }
        } else if (r.status == 400) {
            // The log decides where the details go, into the collected lines or a message box with
            // the service's reply; the warning after this block appears in both cases. For status
            // 403 the dialog replaces the log.
            if (ALog) {
                erros << QStringLiteral("Boleto com o título nosso número %1 não foi incluído. ").arg(numero)
                      << QStringLiteral("Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente "
                                        "Convenio Número. Campos Obrigatórios. ");
            } else {
                platform::ui::showMessage(platform::net::decodeText(r.body, r.contentType));
            }
            platform::ui::messageDlg(QStringLiteral(" Boleto %1 não Gerado, Verifique os campos Cedente Conta Número, "
                                                    "Cedente Código Banco e/ou Cedente Convenio Número. Campos "
                                                    "Obrigatórios.")
                                         .arg(numero),
                                     platform::ui::MsgType::Warning, platform::ui::mbOK);
        } else if (r.status == 403) {
            if (ALog)
                erros << QStringLiteral("Boleto com título nosso número %1 não foi incluído. ").arg(numero)
                      << QStringLiteral("Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");
            else
                platform::ui::messageDlg(
                    QStringLiteral(" Boleto %1 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ")
                        .arg(numero),
                    platform::ui::MsgType::Warning, platform::ui::mbOK);
        }
        // Must run for every title whatever the status. Leaving the iteration early would pair the
        // next element with this row and save its id on the wrong title.
        ATitulos.next();
    }
    if (!ALog)
        return;
    // The lines were gathered during the loop so that all errors appear together in red, ahead of
    // the successes in green.
    for (const QString &linha : std::as_const(erros))
        ALog->append(linha, Qt::red, true);
    for (const QString &linha : std::as_const(sucessos))
        ALog->append(linha, Qt::darkGreen, true);
    ALog->takeFocus();
}

void GravarBoletoTitulo(Database &db, const TDadosBoleto &ADados, const QString &ASistema,
                        const QString &AJustificativa)
{
    // Both texts stay empty for a system other than the two named, so the justification passed in
    // is then not stored.
    QString origem, justificativa;
    if (ASistema == u"FINANCEIRO")
        origem = QStringLiteral("M"), justificativa = AJustificativa;
    else if (ASistema == u"GESTAO_VENDAS")
        origem = QStringLiteral("A"), justificativa = AJustificativa;
    // The slip is saved in a transaction of its own, which lets the caller go on to the next title
    // after a database error.
    platform::db::Transaction t(db);
    platform::db::executeSql(db, kGravaBoleto,
                             {{"BOLETO_IMPRESSO", ADados.arquivoBoleto},
                              {"NOME_ARQUIVO", ADados.nomeArquivo},
                              {"SEQUENCIAL_TITULO_RECEBER", ADados.sequencialTitulo},
                              {"VALOR_BOLETO", ADados.valorBoleto},
                              {"ORIGEM", origem},
                              {"JUSTIFICATIVA", justificativa}});
    t.commit();
}

void ConsultarBoletoPlugBoleto(Dataset &ATitulos, const QString &ASistema, const QString &AOrigem,
                               const QString &AJustificativa)
{
    if (!ListaMapeamentoImpressao)
        throw Exception(QStringLiteral("As listas de mapeamento de boletos não estão carregadas."));
    const Configuracao c = LeConfiguracao();
    Database &db = BaseDados();
    // With a single record the dataset is left where it stands; only a larger one is walked from
    // the start.
    if (ATitulos.recordCount() > 1)
        ATitulos.first();
    for (; !ATitulos.eof(); ATitulos.next()) {
        const platform::db::Field *campoId = ATitulos.findField(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO"));
        if (!campoId || campoId->isNull())
            continue;
        const QString id = campoId->asString();
        const json boletos = Boletos(c, id, "IdIntegracao");
        if (boletos.empty())
            continue;
        // Slips the service has not accepted yet are passed over quietly, before any print is
        // requested.
        if (!SituacaoImprimivel(texto(membro(boletos.front(), "situacao"))))
            continue;
        // The row is still the current one, so its print type goes along with the single id.
        const HttpReply pedido = Envia(c, "POST", endereco(c.servico, QStringLiteral("/api/v1/boletos/impressao/lote")),
                                       MontarJSONImpressao(&ATitulos, *ListaMapeamentoImpressao, {id}).toUtf8());
        if (!pedido.success())
            throw Exception(
                QStringLiteral("O serviço de registro de boletos respondeu com o status HTTP %1.").arg(pedido.status));
        // A failure may come with a success status, so the raw text of the body is searched before
        // the protocol is read.
        if (pedido.body.contains("FALHA")) {
            const json falha = Boletos(c, id, "idIntegracao");
            // The reason is not taken from the print reply; the slip is queried once more and its
            // "motivo" is shown.
            const QString motivo = falha.empty() ? QString() : texto(membro(falha.front(), "motivo"));
            platform::ui::messageDlg(
                QStringLiteral("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."),
                platform::ui::MsgType::Warning, platform::ui::mbOK);
            platform::ui::messageDlg(motivo, platform::ui::MsgType::Error, platform::ui::mbOK);
            platform::abortSilently();
        }
        const QString protocolo = Protocolo(LeJson(pedido.body));
        // The wait and the download share one worker, so the window keeps painting through the
        // whole pause and not just during the request.
        const QByteArray pdf = ForaDaJanela([&] {
            Espera(kEsperaConsulta, 5000);
            return Baixa(c, protocolo);
        });
        const QVariant titulo = campoValor(ATitulos, QStringLiteral("SEQUENCIAL_TITULO_RECEBER"));
        // From TITULOS_RECEBER the slip is stored on each call, so a title may gain several rows.
        // From E-DOC it is stored only if the title has none, and the table is queried only in
        // that case. With another origin the PDF is fetched but not stored.
        const bool grava = AOrigem == u"TITULOS_RECEBER" ||
                           (AOrigem == u"E-DOC" &&
                            !platform::db::rowExists(db, kExisteBoleto, {{"SEQUENCIAL_TITULO_RECEBER", titulo}}));
        if (!grava)
            continue;
        TDadosBoleto dados;
        dados.sequencialTitulo = titulo.toLongLong();
        const platform::db::Field *valor = ATitulos.findField(QStringLiteral("VALOR"));
        dados.valorBoleto = valor && !valor->isNull() ? valor->asDecimal().toString() : QString();
        // The id keeps the names of different slips apart on the same day: id 123 on 5 March 2024
        // gives pb_05-03-2024_123.pdf.
        dados.nomeArquivo =
            QStringLiteral("pb_%1_%2.pdf").arg(platform::ui::now().date().toString(QStringLiteral("dd-MM-yyyy")), id);
        dados.arquivoBoleto = pdf;
        // A database error is shown and the loop continues with the next title; communication
        // errors are not caught here and end the whole call.
        try {
            GravarBoletoTitulo(db, dados, ASistema, AJustificativa);
        } catch (const platform::DatabaseError &e) {
            platform::ui::showMessage(e.message());
        }
    }
}

QString ImprimirBoletosPlugBoleto(Dataset &ATitulos, const QString &AAcao, platform::ui::Log *ALog,
                                  const QString &APasta)
{
    if (!ListaMapeamentoImpressao)
        throw Exception(QStringLiteral("As listas de mapeamento de boletos não estão carregadas."));
    const Configuracao c = LeConfiguracao();
    // The file name is appended directly, so a folder passed by the caller must end with a
    // separator. The default folder gets one here.
    const QString pasta = APasta.isEmpty() ? PastaTemporariaPropria() + u'/' : APasta;
    const QString destino = QDir::cleanPath(pasta + QStringLiteral("MORLENTAPlugBoleto.pdf"));

    QStringList ids;
    // Reopening runs the query again, so ids saved by a registration since the last opening are
    // included.
    ATitulos.close();
    ATitulos.open();
    for (ATitulos.first(); !ATitulos.eof(); ATitulos.next()) {
        const platform::db::Field *f = ATitulos.findField(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO"));
        if (f && !f->isNull())
            ids << f->asString();
    }
    // All ids go into one query, joined by commas that codifica encodes: 12 and 15 are sent as
    // "12%2C15".
    const json boletos = Boletos(c, ids.join(u','), "IdIntegracao");
    if (ALog && boletos.empty())
        ALog->append(QStringLiteral("Não foi possível solicitar os Boletos"), Qt::red, false);
    QStringList imprimiveis;
    for (const json &b : boletos)
        if (SituacaoImprimivel(texto(membro(b, "situacao"))))
            imprimiveis << texto(membro(b, "idintegracao"));
    // One request covers all the printable slips, so a single protocol and a single PDF result.
    const HttpReply pedido = Envia(c, "POST", endereco(c.servico, QStringLiteral("/api/v1/boletos/impressao/lote")),
                                   MontarJSONImpressao(&ATitulos, *ListaMapeamentoImpressao, imprimiveis).toUtf8());
    const QString protocolo = Protocolo(LeSucesso(pedido));
    const QByteArray pdf = ForaDaJanela([&] {
        Espera(kEsperaImpressao, 6000);
        return Baixa(c, protocolo);
    });

    // The file is made anew, never written through a link left in its place.
    if (QFileInfo(destino).isSymLink() || QFileInfo::exists(destino))
        QFile::remove(destino);
    QFile arquivo(destino);
    // NewOnly makes the opening fail if something has appeared at that path since the removal.
    // Writing fewer bytes than the PDF has counts as a failure too.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || arquivo.write(pdf) != pdf.size())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
    // Closed before the file is handed over, so that its whole content is on disk when another
    // program opens it.
    arquivo.close();
    // With an action other than these two, the file is only written and its path returned.
    if (AAcao == u"Print")
        ImprimeArquivo(destino);
    else if (AAcao == u"Open")
        AbreArquivo(destino);
    return destino;
}

} // namespace plug_boleto
