/*
 * Takes notes through sending and resolving with the manager and writes its answers into their
 * rows. EnviaLote commits the notes as a batch together with an outbox row, sends it after the
 * commit, then requests the result and applies it through AplicaRetorno and ExibeRetorno.
 * ResolveNota starts from a note left in processing and ends in the same two routines. The stored
 * situacao steers the flow: 'D' (typing) may be sent, 'P' (processing) may be resolved. Manager
 * calls and immediate state writes both refuse an open transaction, so sending and resolving
 * cannot run inside a caller's own.
 */
#include "EmissaoNFe.h"

#include "EnvioExterno.h"
#include "Tx2.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace platform::db;

namespace emissao_nfe {

namespace {

// A note taken from typing to processing only if it still is in typing: another console that
// took it meanwhile leaves nothing to take.
constexpr platform::TextConstant kTomaParaEnvio = uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal
   SET situacao = 'P', usuario_transmissao = trim(session_user::text)
 WHERE id_nota_fiscal = :ID_NOTA AND situacao = 'D')SQL";
// Unlike the statement above, it has no condition on situacao: a resend works on a note already at
// 'P', where the conditional form would change no row.
constexpr platform::TextConstant kProcessamento = uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal
   SET situacao = 'P', usuario_transmissao = trim(session_user::text)
 WHERE id_nota_fiscal = :ID_NOTA)SQL";
// With a null DATA_AUTORIZACAO, to_timestamp yields null and the column is emptied.
constexpr platform::TextConstant kAutorizada = uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal
   SET situacao = 'A', data_autorizacao = to_timestamp(:DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')::timestamp(0),
       numero_protocolo = :PROTOCOLO
 WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kDigitacao =
    uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kDenegada =
    uR"SQL(SELECT /*PRG# 4413*/ zorva_nfe.pkg_nota_fiscal__denegar_nfe_facade(:ID_NOTA))SQL";
// An empty CHAVE becomes null through nullif, and coalesce then keeps the stored key; a filled one
// replaces it.
constexpr platform::TextConstant kCancelada = uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal
   SET situacao = 'C', chave_acesso = coalesce(nullif(:CHAVE, ''), chave_acesso), protocolo_cancelamento = :PROTOCOLO,
       data_cancelamento = to_timestamp(:DATA_CANCELAMENTO, 'DD/MM/YYYY HH24:MI:SS')::timestamp(0)
 WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kFormaEmissao = uR"SQL(SELECT /*PRG# 4413*/
       zorva_nfe.pkg_nota_fiscal__setarformaemissao(:ID_NOTA, :FORMA, :JUSTIFICATIVA))SQL";
constexpr platform::TextConstant kGravaXML =
    uR"SQL(UPDATE /*PRG# 4413*/ zorva_nfe.nota_fiscal SET arquivo_nfe = :ARQUIVO_NFE WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kRegraTransportadora =
    uR"SQL(SELECT /*PRG# 4413*/ zorva_nfe.pkg_nota_fiscal__validaregratransportadora(:ID_NOTA))SQL";
// The note's number, series, key and mode as they stand (the batch reads them again).
constexpr platform::TextConstant kNota = uR"SQL(SELECT /*PRG# 4413*/ nf.numero_documento, nf.serie, nf.chave_acesso,
       nf.forma_emissao, nf.situacao, nf.codigo_empresa
  FROM zorva_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = :ID_NOTA)SQL";
// A sequence value is not given back on rollback, so batch numbers may have gaps.
constexpr platform::TextConstant kProximoLote =
    uR"SQL(SELECT /*PRG# 4413*/ nextval('zorva_nfe.sq_numero_lote')::text AS lote)SQL";
constexpr platform::TextConstant kTipoDocumento =
    uR"SQL(SELECT /*PRG# 4413*/ tipo_documento FROM zorva_nfe.vw_nfe2 WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kModeloDocumento =
    uR"SQL(SELECT /*PRG# 4413*/ modelo FROM zorva_nfe.vw_nfe2 WHERE id_nota_fiscal = :ID_NOTA)SQL";
constexpr platform::TextConstant kModeloCupom = uR"SQL(SELECT /*PRG# 4413*/ m.codigo
  FROM zorva_pdv.cupom c
  JOIN zorva_pdv.modelo_documento_efd m ON m.id_modelo_documento_efd = c.id_modelo_documento_efd
 WHERE c.id_cupom = :ID_CUPOM)SQL";

ZORVA_SQL_UNIT({"kTomaParaEnvio", kTomaParaEnvio}, {"kProcessamento", kProcessamento}, {"kAutorizada", kAutorizada},
               {"kDigitacao", kDigitacao}, {"kDenegada", kDenegada}, {"kCancelada", kCancelada},
               {"kFormaEmissao", kFormaEmissao}, {"kGravaXML", kGravaXML},
               {"kRegraTransportadora", kRegraTransportadora}, {"kNota", kNota}, {"kTipoDocumento", kTipoDocumento},
               {"kModeloDocumento", kModeloDocumento}, {"kModeloCupom", kModeloCupom}, {"kProximoLote", kProximoLote});

QString mensagemDe(const std::exception &e)
{
    if (const auto *p = dynamic_cast<const platform::Exception *>(&e))
        return p->message();
    return QString::fromUtf8(e.what());
}

// A database write of the emission with its failure text: prefix, separator, the database's
// message.
template <class F>
void comPrefixo(const QString &prefixo, const QString &separador, F &&escrita)
{
    try {
        escrita();
    } catch (const platform::Abort &) {
        // Abort passes unchanged. Wrapped with a prefix it would become an ordinary Exception, and
        // handlers further up that treat Abort apart, such as the one in ResolveNota, would miss
        // it.
        throw;
    } catch (const std::exception &e) {
        throw platform::Exception(prefixo + separador + mensagemDe(e));
    }
}

// A state write committed at once; never inside the caller's transaction.
template <class F>
void gravaJa(Database &db, const QString &prefixo, F &&escrita, const QString &separador = QStringLiteral("\n"))
{
    // Inside a caller's transaction the write would hang on that caller's commit, and a later
    // rollback would lose a state the manager has already reached.
    if (db.inTransaction())
        throw platform::Exception(prefixo + separador +
                                  QStringLiteral("A situação da NFe é gravada fora de qualquer outra transação."));
    // The commit stands inside the wrapped block, so a failure at commit time gets the same prefix
    // as one in the statement. A throw from escrita skips the commit.
    comPrefixo(prefixo, separador, [&] {
        Transaction t(db);
        escrita();
        t.commit();
    });
}

constexpr platform::TextConstant kPrefixoProcessamento = u"Problemas ao setar a NFe em processamento";
constexpr platform::TextConstant kPrefixoAutorizada = u"Problemas ao setar a NFe para Autorizada";
constexpr platform::TextConstant kPrefixoDigitacao = u"Problemas ao setar a NFe em digitação";
constexpr platform::TextConstant kPrefixoDenegada = u"Problemas ao setar a situação da NFe para Denegada!";
// Ends in a space because it is joined with an empty separator; the other prefixes are followed by
// a line break.
constexpr platform::TextConstant kPrefixoForma = u"Problemas ao setar a forma de Emissão para Contingência! ";
constexpr platform::TextConstant kPrefixoCancelada = u"Problemas ao setar a NFe para Cancelada";

protocolo_edoc::DescricaoSituacao descricoes(Emissor &e)
{
    return protocolo_edoc::DescricaoDoBanco(e.db, e.visao);
}

// What the manager answered a request; its exception replies raise.
QString chama(Emissor &e, const protocolo_edoc::Pedido &pedido)
{
    // The client hands back an exception reply as ordinary text, even under a failing HTTP status,
    // so the check that follows is what makes it raise.
    const QString retorno = e.cliente.envia(pedido);
    protocolo_edoc::validaException(retorno, e.cliente.delimitador());
    return retorno;
}

void descarta(Emissor &e, const QString &chave)
{
    try {
        chama(e, protocolo_edoc::Descarta(chave));
    } catch (const std::exception &x) {
        throw platform::Exception(QStringLiteral("Problemas ao descartar NFe do Manager e-Doc!") +
                                  protocolo_edoc::SemSegredo(mensagemDe(x), e.cliente.conexao()));
    }
}

// The lines of a batch result, without empty ones.
QStringList linhas(const QString &texto)
{
    // Runs of CR and LF count as one break and each line is trimmed: "a\r\n\r\n b " gives "a" and
    // "b". A line of blanks only is dropped too.
    QStringList out;
    for (const QString &l : texto.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

// The batch, sent through the outbox: the row written with the notes' change, the send after the
// commit, its answer recorded. Raises when the manager did not take it.
void enviaPelaSaida(Emissor &e, qint64 envio)
{
    // The delivery step handed to the outbox. It sends env.documento, the text kept in the row,
    // rather than building it again from the notes. A refusal is returned as an answer instead of
    // thrown, so the outbox receives the reason together with the situation.
    const envio_externo::Transporte transporte = [&e](Database &, const envio_externo::Envio &env) {
        envio_externo::Entrega entrega;
        const QString retorno = e.cliente.envia(protocolo_edoc::Envia(env.documento));
        if (protocolo_edoc::validaExceptionSemRetornarExcecao(retorno)) {
            QString motivo;
            try {
                // Called for the message it raises with, which becomes the recorded reason.
                protocolo_edoc::validaException(retorno, e.cliente.delimitador());
            } catch (const std::exception &x) {
                motivo = mensagemDe(x);
            }
            entrega.resposta = {envio_externo::Situacao::Recusado, 200,
                                protocolo_edoc::SemSegredo(motivo, e.cliente.conexao())};
        } else
            entrega.resposta = {envio_externo::Situacao::Enviado, 200, envio_externo::Corta(retorno)};
        return entrega;
    };
    const envio_externo::Envio r = envio_externo::Envia(e.db, envio, transporte, {});
    // By now preparaLote has committed the notes at 'P', and this raise does not undo that: they
    // can no longer be sent as 'D' and are followed up through ResolveNotas.
    if (r.situacao != envio_externo::Situacao::Enviado)
        throw platform::Exception(protocolo_edoc::SemSegredo(r.mensagem, e.cliente.conexao()));
}

// The notes prepared for one batch: each taken to processing (if still in typing), its mode and
// TX2 text stored, the batch's outbox row written, all in one transaction. The notes that went
// into the batch, and the outbox row.
struct Lote {
    // Identifies the batch in three places that must agree: the NumLote line, the key of the
    // outbox row and the later result request.
    QString numero;
    QStringList linhas;
    // Holds just the notes really taken. When it is empty no outbox row was written, envio stays 0
    // and there is nothing to send.
    QList<TNFe> notas;
    qint64 envio = 0;
};

// With ignorarModo false this is a first send: notes must still be in typing and may receive the
// console's emission mode. With true it is the resend of a note already in processing: the stored
// mode is left alone and the batch ends with an extra line. A note whose row is not found is
// skipped.
Lote preparaLote(Emissor &e, const QList<Nota> &notas, bool ignorarModo)
{
    Lote lote;
    lote.numero = selectValue(e.db, kProximoLote).toString();
    lote.linhas << QStringLiteral("NumLote=") + lote.numero << QStringLiteral("Formato=tx2");
    Transaction t(e.db);
    platform::Id empresa = 0;
    for (const Nota &n : notas) {
        const Row atual = selectRow(e.db, kNota, {{"ID_NOTA", n.id}});
        if (!atual)
            continue;
        // A note still at mode 1 takes the console's mode; any other stored mode is kept. This
        // comes before the TX2 text is generated, so the text is built with the mode already in
        // the row.
        if (!ignorarModo && atual["FORMA_EMISSAO"].asId() == 1)
            comPrefixo(kPrefixoForma, QString(), [&] {
                selectValue(e.db, kFormaEmissao,
                            {{"ID_NOTA", n.id}, {"FORMA", e.modo.codigo}, {"JUSTIFICATIVA", e.modo.motivo}});
            });
        int tomadas = 0;
        comPrefixo(kPrefixoProcessamento, QStringLiteral("\n"), [&] {
            // The row count decides who owns the note. In a first send, 0 means its situacao
            // changed between the clerk's selection and this update; the note is then logged and
            // left out while the others go on.
            tomadas = executeSql(e.db, ignorarModo ? kProcessamento : kTomaParaEnvio, {{"ID_NOTA", n.id}});
        });
        if (tomadas == 0) {
            e.registro.log(QStringLiteral("NFe %1 deixada fora do lote: outro usuário já a enviou ou alterou.")
                               .arg(atual["NUMERO_DOCUMENTO"].asString()),
                           Cor::Vermelho);
            continue;
        }
        // A raise here or in the text generation leaves before the commit, so one rejected note
        // holds back the whole batch and none is put in processing by it.
        ValidaRegraTransportadora(e.db, n.id);
        TNFe nfe =
            tx2_nfe::GeraTX2NFe(e.db, n.id, e.tx2, [&e](const QString &linha) { e.registro.log(linha, Cor::Preto); });
        lote.linhas += nfe.NFe;
        empresa = atual["CODIGO_EMPRESA"].asId();
        e.registro.log(QStringLiteral("NFe %1 adicionado ao lote.").arg(atual["NUMERO_DOCUMENTO"].asString()),
                       Cor::Preto);
        lote.notas << nfe;
    }
    if (ignorarModo)
        lote.linhas << QStringLiteral("ignorarmodo=true");
    if (!lote.notas.isEmpty()) {
        QJsonArray ids;
        for (const TNFe &n : lote.notas)
            ids << n.id_nota;
        envio_externo::Novo novo;
        novo.tipo = QStringLiteral("N");
        novo.api = QStringLiteral("Manager eDoc");
        novo.recurso = QStringLiteral("nfe/envia");
        novo.operacao = QStringLiteral("E");
        novo.chave = lote.numero;
        novo.empresa = empresa;
        // The batch is frozen as one text, header first. For batch 81 that is NumLote=81,
        // Formato=tx2, the lines of each note taken and, on a resend, ignorarmodo=true.
        novo.documento = tx2::Texto(lote.linhas);
        // Keeps the batch's note ids beside the text, as compact JSON such as [101,102].
        novo.contexto = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
        lote.envio = envio_externo::Enfileira(e.db, novo);
    }
    // Status changes and outbox row become permanent together, so no note is in processing without
    // its batch on record. Only after this may the manager be called, since the client refuses an
    // open transaction.
    t.commit();
    return lote;
}

// The batch's result, each line applied to the note of its key.
TRetornoManager aplicaResultado(Emissor &e, const Lote &lote, bool reenviarEPEC, bool primeiraLinha,
                                const QString &chaveUnica = {})
{
    TRetornoManager ultimo;
    e.registro.log(QStringLiteral("Processando retorno..."), Cor::Preto);
    const QString resultado = chama(e, protocolo_edoc::ResultadoLote(lote.numero));
    for (const QString &linha : linhas(resultado)) {
        // In a batch the key is the second field: "x|K1|y" gives K1. A resend has a single note of
        // known key, so its first line is taken as that note's without looking for a key in it.
        const QString chave = primeiraLinha ? chaveUnica : linha.section(u'|', 1, 1).trimmed();
        const TNFe *nota = nullptr;
        for (const TNFe &n : lote.notas)
            if (n.chave_acesso == chave)
                nota = &n;
        if (!nota)
            continue; // a line of no note of the batch
        // Each matched line replaces the previous result, so the caller gets that of the last one
        // applied, or a default value if no line matched.
        ultimo = protocolo_edoc::interpretarRetornoContingencia(nota->id_nota, e.modo.descricao, linha,
                                                                e.cliente.delimitador(), e.visao, descricoes(e));
        AplicaRetorno(e, ultimo, reenviarEPEC);
        ExibeRetorno(e.registro, ultimo, QStringLiteral("NFe"));
        if (primeiraLinha)
            break;
    }
    return ultimo;
}

} // namespace

// Gathers the warnings that keep an operation from starting; an empty list means the selection may
// go on. An empty selection does not end the checks, so a missing contingency reason can be
// reported along with it.
QStringList ValidaSelecao(const QList<Nota> &notas, Operacao operacao, const Modo &modo)
{
    QStringList avisos;
    if (notas.isEmpty())
        avisos << QStringLiteral("Atenção! Selecione uma nota para prosseguir! ");
    // This refusal is returned alone, without other warnings: 50 notes pass, 51 do not.
    if (operacao == Operacao::Envio && notas.size() >= 51)
        return {QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 NFe´s")};
    const QString exigida = operacao == Operacao::Envio ? QStringLiteral("D") : QStringLiteral("P");
    for (const Nota &n : notas)
        if (n.situacao != exigida) {
            avisos << (operacao == Operacao::Envio
                           ? QStringLiteral("Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão "
                                            "resolver caso tenha NFe em Processamento.")
                           : QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o "
                                            "botão enviar caso tenha NFe em Digitação."));
            // The first note in the wrong situation is enough; going on would repeat the same text
            // for each further one.
            break;
        }
    if (operacao == Operacao::Envio && !modo.normal() && modo.motivo.trimmed().isEmpty())
        avisos << QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return avisos;
}

bool NumeracaoAutomatica(ClienteManager &cliente, const QString &tipo)
{
    // Looks for a NumeroAutomatico line in the manager's settings for this document type. Case and
    // blanks around name and value do not matter, so "numeroautomatico = 1" counts as on; another
    // value or a missing line counts as off.
    const QString retorno = cliente.envia(protocolo_edoc::ConfiguracaoModo(tipo));
    protocolo_edoc::validaException(retorno, cliente.delimitador());
    for (const QString &l : linhas(retorno))
        if (l.section(u'=', 0, 0).trimmed().compare(QLatin1String("NumeroAutomatico"), Qt::CaseInsensitive) == 0)
            return l.section(u'=', 1).trimmed() == u"1";
    return false;
}

TRetornoManager EnviaLote(Emissor &e, const QList<Nota> &notas)
{
    // 1. A manager that numbers the notes itself.
    if (NumeracaoAutomatica(e.cliente))
        throw platform::Exception(QStringLiteral("Atenção! Operação não permitida!\r    O ducumento NF-e está com "
                                                 "numeração\r      automática ativa no ManagerEdoc."));
    // 2. An order's entry note and its return note go one after the other.
    if (e.abaOrdemCompra) {
        bool saida = false, entrada = false;
        // Type 1 marks an outgoing note and any other value an incoming one. Types 1 and 0 in one
        // selection set both flags and are refused; two notes of type 0 pass.
        for (const Nota &n : notas)
            (n.tipoDocumento == 1 ? saida : entrada) = true;
        if (saida && entrada)
            throw RecusaEmCaixa(QStringLiteral(
                "Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!"));
    }
    // 3. and 4. The batch.
    e.registro.log(QStringLiteral("Montando lote de envio NFe..."), Cor::Preto);
    const Lote lote = preparaLote(e, notas, false);
    // Other consoles may have taken all the selected notes meanwhile. Nothing is sent then, and
    // the empty result says so.
    if (lote.notas.isEmpty())
        return {};
    // 5. The send, after the commit.
    e.registro.log(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"), Cor::Preto);
    // A refusal raises here, so the result of a batch the manager did not take is not requested.
    enviaPelaSaida(e, lote.envio);
    // 6. The one result request.
    return aplicaResultado(e, lote, true, false);
}

// Sends one note again in a batch of its own, keeping its stored mode. AplicaRetorno calls it for
// an EPEC answer, after the note has been discarded from the manager.
TRetornoManager EnviaIgnorandoModo(Emissor &e, platform::Id id, const QString &chave)
{
    e.registro.log(QStringLiteral("Envio NFe..."), Cor::Preto);
    Nota n;
    n.id = id;
    n.chave = chave;
    Lote lote = preparaLote(e, {n}, true);
    if (lote.notas.isEmpty())
        return {};
    e.registro.log(QStringLiteral("Enviando NFe...aguardando retorno da SEFAZ"), Cor::Preto);
    enviaPelaSaida(e, lote.envio);
    // The result is matched by key, so the note must carry the same key that is passed on below.
    // The caller's key wins; without one, the key from the generated text stays.
    lote.notas.first().chave_acesso = chave.isEmpty() ? lote.notas.first().chave_acesso : chave;
    // The first flag is false on purpose: with true, another EPEC answer would make AplicaRetorno
    // resend again and the two routines could call each other without end.
    return aplicaResultado(e, lote, false, true, lote.notas.first().chave_acesso);
}

// Writes one answer into the note's row by its situation letter, compared exactly and in upper
// case. Any other letter or an empty one changes nothing. Each step commits by itself, so when a
// later step raises, the earlier ones stay.
void AplicaRetorno(Emissor &e, const TRetornoManager &r, bool reenviarEPEC)
{
    const platform::Id id = r.id_documento;
    if (r.situacao == u"A") {
        SetaAutorizada(e.db, r);
        // Comes after the status has been committed, so a failure to fetch or store the XML does
        // not take the authorization back.
        GravaXML(e, r);
    } else if (r.situacao == u"G") {
        SetaDenegada(e.db, id);
    } else if (r.situacao == u"C") {
        SetaCancelada(e.db, r);
    } else if (r.situacao == u"P") {
        SetaProcessamento(e.db, id);
        ValidaRegraTransportadora(e.db, id);
        // Resent at most once: the caller allows it with the flag, and the resend itself runs with
        // the flag off. The old copy is discarded from the manager before the same key is sent
        // again.
        if (reenviarEPEC && r.EPEC) {
            descarta(e, r.chaveAcesso);
            EnviaIgnorandoModo(e, id, r.chaveAcesso);
        }
    } else if (r.situacao == u"D") {
        // The discard goes first: if it raises, the note keeps its status and does not return to
        // typing while the manager still holds it. Afterwards the mode is put back to 1, which
        // lets preparaLote assign the console's mode at the next send.
        descarta(e, r.chaveAcesso);
        SetaDigitacao(e.db, id);
        SetaFormaEmissao(e.db, id, 1, e.modo.motivo);
    }
}

// Colour and wording depend on situation and mode. Authorized, cancelled and contingency notes in
// processing are green and show no code, as in "NFe: 123 : text". Processing in another mode,
// typing and denied are red with the code, as in "NFe: 123 : Código 999  text". The rest is black
// with the code.
void ExibeRetorno(Registro &registro, const TRetornoManager &r, const QString &tipo)
{
    const QString numero = r.numero_documento;
    const QString forma = r.descricaoFormaEmissao.toUpper();
    const bool contingencia = forma == u"FS-DA" || forma == u"DPEC" || forma == u"SCAN" || forma == u"EPEC";
    const QString simples = tipo + QStringLiteral(": ") + numero + QStringLiteral(" : ") + r.descricaoRetorno;
    const QString comCodigo = tipo + QStringLiteral(": ") + numero + QStringLiteral(" : Código ") +
                              r.codigoRetorno.trimmed() + QStringLiteral("  ") + r.descricaoRetorno;
    // Contingency must be tested before the general 'P' case below, or such notes would be logged
    // in red.
    if ((r.situacao == u"P" && contingencia) || r.situacao == u"C")
        registro.log(simples, Cor::Verde);
    else if (r.situacao == u"P" || r.situacao == u"D" || r.situacao == u"G")
        registro.log(comCodigo, Cor::Vermelho);
    else if (r.situacao != u"A")
        registro.log(comCodigo, Cor::Preto);
    else
        registro.log(simples, Cor::Verde);
}

void ResolveNotas(Emissor &e, const QList<Nota> &notas)
{
    for (const Nota &n : notas) {
        if (!n.chave.trimmed().isEmpty())
            ResolveNota(e, n.id, n.chave);
        else {
            e.registro.log(QStringLiteral("Resolvendo NFe..."), Cor::Preto);
            // Without a key there is nothing to ask the manager about, so the note goes straight
            // back to typing.
            SetaDigitacao(e.db, n.id);
            e.registro.log(QStringLiteral("NFe Resolvida!!"), Cor::Preto);
        }
        e.registro.log(QString(), Cor::Preto);
    }
}

// Consults the note first and asks the manager to resolve it only if it is still undecided. Errors
// other than Abort end in the log, so ResolveNotas can go on with the next note; Abort stops the
// whole run.
TRetornoManager ResolveNota(Emissor &e, platform::Id id, const QString &chave)
{
    TRetornoManager r;
    try {
        // 1.
        e.registro.log(QStringLiteral("Consultando NFe ..."), Cor::Preto);
        {
            const QString retorno = chama(e, protocolo_edoc::ConsultaChave(chave));
            // Only the first line of the reply is read, and the trim also removes a trailing CR.
            r = protocolo_edoc::lerRetornoManager(retorno.section(u'\n', 0, 0).trimmed(), e.cliente.delimitador(), id,
                                                  e.visao, descricoes(e));
        }
        // 2.
        const QString s = r.situacao.toUpper();
        // These situations, and an empty one, leave the outcome open. With a final one, such as
        // 'A' or 'C', the consultation is applied as it stands and no resolve request is sent.
        if (s == u"P" || s.isEmpty() || s == u"REGISTRADA" || s == u"ENVIADA" || s == u"RECEBIDA") {
            e.registro.log(QStringLiteral("Setando parâmetros ..."), Cor::Preto);
            e.registro.log(QStringLiteral("Resolvendo NFe..."), Cor::Preto);
            QString resposta;
            try {
                resposta = chama(e, protocolo_edoc::Resolve(chave));
            } catch (const std::exception &x) {
                const QString m = mensagemDe(x);
                // With these two failures the note is neither discarded nor given mode 1. In the
                // other cases both happen first, and if the discard raises, the note does not
                // reach the return to typing below.
                if (!m.contains(QLatin1String("EspdManNFeHandleNotFoundException")) &&
                    !m.toUpper().contains(QLatin1String("CERTIFICADO VENCIDO"))) {
                    descarta(e, chave);
                    SetaFormaEmissao(e.db, id, 1, e.modo.motivo);
                }
                SetaDigitacao(e.db, id);
                // Goes to the outer handler, which logs it; AplicaRetorno is skipped, so the
                // return to typing stands.
                throw;
            }
            r = protocolo_edoc::interpretarRetornoContingencia(
                id, QString(), resposta, e.cliente.delimitador(), e.visao, descricoes(e), [&] {
                    // Repeats the consultation by key, for the reading to call when the resolve
                    // answer needs it.
                    const QString retorno = chama(e, protocolo_edoc::ConsultaChave(chave));
                    return protocolo_edoc::lerRetornoManager(retorno.section(u'\n', 0, 0).trimmed(),
                                                             e.cliente.delimitador(), id, e.visao, descricoes(e));
                });
        }
        // 3.
        e.registro.log(QStringLiteral("Processando retorno..."), Cor::Preto);
        AplicaRetorno(e, r, true);
        ExibeRetorno(e.registro, r, QStringLiteral("NFe"));
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &x) {
        // 4. Logged, and the next note follows.
        e.registro.log(protocolo_edoc::SemSegredo(mensagemDe(x), e.cliente.conexao()), Cor::Vermelho);
    }
    // After a failure this holds what was read before it: a default value if the consultation
    // failed, the consulted state if resolving did.
    return r;
}

void SetaProcessamento(Database &db, platform::Id id)
{
    gravaJa(db, kPrefixoProcessamento, [&] { executeSql(db, kProcessamento, {{"ID_NOTA", id}}); });
}

void SetaAutorizada(Database &db, const TRetornoManager &r)
{
    gravaJa(db, kPrefixoAutorizada, [&] {
        executeSql(db, kAutorizada,
                   {{"DATA_AUTORIZACAO",
                     r.dataAutorizacao.trimmed().isEmpty() ? QVariant() : QVariant(r.dataAutorizacao.trimmed())},
                    {"PROTOCOLO", r.protocolo},
                    {"ID_NOTA", r.id_documento}});
    });
}

void SetaDigitacao(Database &db, platform::Id id)
{
    gravaJa(db, kPrefixoDigitacao, [&] { executeSql(db, kDigitacao, {{"ID_NOTA", id}}); });
}

void SetaDenegada(Database &db, platform::Id id)
{
    // The change is made by a database function called through SELECT, so it needs the transaction
    // and commit just as an UPDATE does.
    gravaJa(db, kPrefixoDenegada, [&] { selectValue(db, kDenegada, {{"ID_NOTA", id}}); });
}

void SetaCancelada(Database &db, const TRetornoManager &r)
{
    gravaJa(db, kPrefixoCancelada, [&] {
        executeSql(db, kCancelada,
                   {{"CHAVE", r.chaveAcesso},
                    {"PROTOCOLO", r.protocoloCancelamento},
                    {"DATA_CANCELAMENTO",
                     r.dataCancelamento.trimmed().isEmpty() ? QVariant() : QVariant(r.dataCancelamento.trimmed())},
                    {"ID_NOTA", r.id_documento}});
    });
}

// A database function stores the mode and its reason. preparaLote calls the same statement
// directly, because this routine would refuse to run inside the batch's transaction.
void SetaFormaEmissao(Database &db, platform::Id id, int forma, const QString &motivo)
{
    gravaJa(
        db, kPrefixoForma,
        [&] {
            selectValue(db, kFormaEmissao, {{"ID_NOTA", id}, {"FORMA", forma}, {"JUSTIFICATIVA", motivo}});
        },
        QString());
}

void GravaXML(Emissor &e, const TRetornoManager &r)
{
    QString xml = r.xmlDestinatario;
    // Uses the client directly instead of chama, so an exception reply comes back as text and does
    // not raise. A connection failure still does.
    if (xml.isEmpty())
        xml = e.cliente.envia(protocolo_edoc::Xml(r.chaveAcesso));
    // Any text containing "exception", in whatever case, is taken as a failed fetch. Two blanks
    // are stored in its place, so the error text does not end up as the note's XML.
    if (xml.toUpper().contains(QLatin1String("EXCEPTION")))
        xml = QStringLiteral("  ");
    gravaJa(e.db, kPrefixoAutorizada, [&] {
        executeSql(e.db, kGravaXML, {{"ARQUIVO_NFE", xml}, {"ID_NOTA", r.id_documento}});
    });
}

// The rule is a database function that rejects by raising; its returned value is not read. It
// opens no transaction, so it works both inside the batch's and on its own from AplicaRetorno.
void ValidaRegraTransportadora(Database &db, platform::Id id)
{
    comPrefixo(QStringLiteral("Problemas na Validação"), QStringLiteral("\n"), [&] {
        selectValue(db, kRegraTransportadora, {{"ID_NOTA", id}});
    });
}

int TipoDocumento(Database &db, platform::Id id)
{
    return selectValue(db, kTipoDocumento, {{"ID_NOTA", id}}).toInt();
}

QString ModeloDocumento(Database &db, platform::Id id)
{
    const QString m = selectValue(db, kModeloDocumento, {{"ID_NOTA", id}}).toString();
    // An empty model reads as "55", so callers need no default of their own.
    return m.isEmpty() ? QStringLiteral("55") : m;
}

// Reads the receipt tables through the connection given as pdv, which the caller must choose so
// that it reaches the zorva_pdv schema.
QString ModeloDocumentoCupom(Database &pdv, platform::Id idCupom)
{
    return selectValue(pdv, kModeloCupom, {{"ID_CUPOM", idCupom}}).toString();
}

} // namespace emissao_nfe
