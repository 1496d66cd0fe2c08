/*
 * Moves a purchase order into its closed (FE), cancelled (CA), calculated (AC) or approved (AP)
 * situation and back, and reopens it for modification. `Pergunta` puts the questions to the user;
 * `Executa` then locks the order, repeats the checks and runs the package routine of the move.
 * Where the webhook is enabled, an approval or its withdrawal also queues a document, and
 * `Desfecho` later applies the service's answer. An approval takes effect at once and is undone if
 * refused, while a withdrawal waits until it is accepted. The JSON context of the sending carries
 * what `Desfecho` needs from `Executa`: the history row's key or the user's name.
 */
#include "MovimentoOrdemCompra.h"

#include "U_DataSetJSON.h"
#include "Webhooks.API.Conn.h"
#include "Webhooks.API.OrdemCompraAnimais.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QJsonDocument>
#include <QJsonObject>

using platform::db::executeSql;
using platform::db::Row;
using platform::db::selectRow;
using platform::db::selectValue;

namespace movimento_ordem_compra {

namespace {

// Reads the situation and locks the order until the transaction ends. `Executa`, `Modifica` and
// `Desfecho` start with it, so of two of them on one order the second waits and then reads what
// the first left.
constexpr platform::TextConstant kTravaOrdem = uR"SQL(SELECT /*PRG# 3362*/ situacao
  FROM zorva_pec.ordem_compra_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   FOR UPDATE)SQL";

// A plain read, used after a routine has run, when the transaction already holds the order's lock.
constexpr platform::TextConstant kSituacao = uR"SQL(SELECT /*PRG# 3362*/ situacao
  FROM zorva_pec.ordem_compra_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// The percentages as stored, added and compared exactly.
constexpr platform::TextConstant kFormasPagamento =
    uR"SQL(SELECT /*PRG# 3362*/ count(*) AS formas, sum(porcentagem) AS soma
  FROM zorva_pec.forma_pagamento_ordem_compra
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Gives exactly one row, 1 or 0, whichever of the two tables has a row for the order. EXISTS needs
// no columns, hence the empty SELECT lists.
constexpr platform::TextConstant kRecebimentoOuNota = uR"SQL(SELECT /*PRG# 3362*/
       CASE WHEN EXISTS (SELECT FROM zorva_pec.recebimento_gado r WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
              OR EXISTS (SELECT FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
            THEN 1 ELSE 0 END AS existe)SQL";

// The routines of the order package.
constexpr platform::TextConstant kFechar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__fechar(:ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kDesfazerFechar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__desfazer_fechar(:ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kCancelar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__cancelar(:ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kDesfazerCancelar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__desfazer_cancelar(:ID_ORDEM_COMPRA_GADO)";
// The one routine that also takes the company; `executaRotina` recognizes it by the parameter's
// name in the text.
constexpr platform::TextConstant kCalcular =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__calcular(:ID_ORDEM_COMPRA_GADO, :CODIGO_EMPRESA)";
constexpr platform::TextConstant kDesfazerCalcular =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__desfazer_calcular(:ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kAprovar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__aprovar(:ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kDesfazerAprovar =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__desfazer_aprovar(:ID_ORDEM_COMPRA_GADO)";

// Counts receptions only. A producer's invoice stops a cancellation, through `kRecebimentoOuNota`,
// but not a modification.
constexpr platform::TextConstant kRecebimento = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS recebimentos
  FROM zorva_pec.recebimento_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// The approval right of the session's database user on the order's company.
constexpr platform::TextConstant kPermissaoAprovacao = uR"SQL(SELECT /*PRG# 3356*/ 1
  FROM zorva_pec.permissao_aprovacao p
  JOIN zorva_pec.ordem_compra_gado o ON o.codigo_empresa = p.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND trim(p.usuario) = upper(session_user::text))SQL";

constexpr platform::TextConstant kGeraLogModificacao =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__gera_log_modificao_oc(:ID_ORDEM_COMPRA_GADO)";
// Read after the log routine and the reopening, so that `Modifica` returns the situation and the
// modification id as they finally stand.
constexpr platform::TextConstant kModificacao = uR"SQL(SELECT /*PRG# 3362*/ situacao, id_modifica_oc
  FROM zorva_pec.ordem_compra_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// An approved order being modified is closed again.
constexpr platform::TextConstant kFechaParaModificar = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_gado
   SET situacao = 'FE'
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// The approval history: AP an approval, CA its withdrawal.
constexpr platform::TextConstant kHistorico = uR"SQL(INSERT INTO /*PRG# 3356*/ zorva_pec.historico_aprovacao_compra
       (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)
VALUES (nextval('zorva_pec.sq_historico_aprovacao_compra'), :ID_ORDEM_COMPRA_GADO, :TIPO)
RETURNING id_historico_aprovacao_compra)SQL";
// Deletes by the history row's own key, so earlier approvals of the same order keep their rows.
constexpr platform::TextConstant kRemoveHistorico =
    uR"SQL(DELETE /*PRG# 3356*/ FROM zorva_pec.historico_aprovacao_compra
 WHERE id_historico_aprovacao_compra = :ID_HISTORICO_APROVACAO_COMPRA)SQL";

// An order whose approval is withdrawn is closed again, today, by the user who withdrew it.
constexpr platform::TextConstant kFechadaDeNovo = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_gado
   SET data_fechamento = date_trunc('day', localtimestamp(0)),
       usuario_fechamento = :USUARIO
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// All twenty statements of the file are listed here, each under the name of its constant.
ZORVA_SQL_UNIT({"kTravaOrdem", kTravaOrdem}, {"kSituacao", kSituacao}, {"kFormasPagamento", kFormasPagamento},
               {"kRecebimentoOuNota", kRecebimentoOuNota}, {"kFechar", kFechar}, {"kDesfazerFechar", kDesfazerFechar},
               {"kCancelar", kCancelar}, {"kDesfazerCancelar", kDesfazerCancelar}, {"kCalcular", kCalcular},
               {"kDesfazerCalcular", kDesfazerCalcular}, {"kAprovar", kAprovar}, {"kDesfazerAprovar", kDesfazerAprovar},
               {"kHistorico", kHistorico}, {"kRemoveHistorico", kRemoveHistorico}, {"kFechadaDeNovo", kFechadaDeNovo},
               {"kRecebimento", kRecebimento}, {"kPermissaoAprovacao", kPermissaoAprovacao},
               {"kGeraLogModificacao", kGeraLogModificacao}, {"kModificacao", kModificacao},
               {"kFechaParaModificar", kFechaParaModificar});

// What each move is: its target situation, its questions and its routines.
struct Passos {
    // The situation the move leads to. It also tells the direction: an order already in it gets
    // the undo, through `desfaz`.
    const char *alvo;
    const char *pergunta;
    const char *perguntaDesfaz;
    platform::TextConstant rotina;
    platform::TextConstant desfaz;
};

Passos passos(Movimento m)
{
    switch (m) {
    case Movimento::Fechar:
        return {"FE", "Deseja fechar a ordem selecionada?", "Deseja desfazer o fechamento?", kFechar, kDesfazerFechar};
    case Movimento::Cancelar:
        return {"CA", "Deseja cancelar a ordem selecionada?", "Deseja desfazer o cancelamento?", kCancelar,
                kDesfazerCancelar};
    case Movimento::Calcular:
        return {"AC", "Deseja calcular a ordem selecionada?", "Deseja desfazer o calculo de acerto?", kCalcular,
                kDesfazerCalcular};
    // The approval leaves the switch and is returned below, so the function has a return on every
    // path while the switch still names each move.
    case Movimento::Aprovar: break;
    }
    return {"AP", "Deseja aprovar a ordem selecionada?", "Deseja desfazer aprovação?", kAprovar, kDesfazerAprovar};
}

// One move serves both directions: `Aprovar` on an order in "FE" approves it, and on one in "AP"
// withdraws the approval. The direction comes from the situation the caller saw, which is why
// `Executa` compares that situation with the stored one before acting.
bool desfaz(Movimento m, const Ordem &o)
{
    return o.situacao == QLatin1String(passos(m).alvo);
}

// The key under which the order's sendings are queued and looked up; `Desfecho` turns it back into
// the order's id with `toLongLong`.
QString chaveDe(qint64 idOrdem)
{
    return QString::number(idOrdem);
}

bool temRecebimentoOuNota(platform::db::Database &db, qint64 idOrdem)
{
    return selectValue(db, kRecebimentoOuNota, {{"ID_ORDEM_COMPRA_GADO", idOrdem}}).toInt() == 1;
}

QString situacaoArmazenada(platform::db::Database &db, qint64 idOrdem)
{
    return selectValue(db, kSituacao, {{"ID_ORDEM_COMPRA_GADO", idOrdem}}).toString();
}

// The routines are database functions called through a SELECT, so they run as a value query whose
// result is dropped. The company is bound only where the statement has its parameter.
void executaRotina(platform::db::Database &db, platform::TextConstant rotina, const Ordem &o)
{
    if (QString(rotina).contains(QLatin1String(":CODIGO_EMPRESA")))
        selectValue(db, rotina, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}, {"CODIGO_EMPRESA", o.codigoEmpresa}});
    else
        selectValue(db, rotina, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
}

// Returns the new row's key. For an approval `Executa` keeps it in the sending's context, so that
// a refusal can delete exactly that row; for a withdrawal it is not needed.
qint64 historico(platform::db::Database &db, qint64 idOrdem, const char *tipo)
{
    return selectValue(db, kHistorico, {{"ID_ORDEM_COMPRA_GADO", idOrdem}, {"TIPO", QString::fromLatin1(tipo)}})
        .toLongLong();
}

// The approval withdrawn: undone by the package, closed again, in the history.
void retiraAprovacao(platform::db::Database &db, qint64 idOrdem, const QString &usuario)
{
    // The package routine runs first, so the closing date and user written next are not
    // overwritten by it. The user is an argument because `Desfecho` takes the name from the
    // sending's context, not from its own session.
    selectValue(db, kDesfazerAprovar, {{"ID_ORDEM_COMPRA_GADO", idOrdem}});
    executeSql(db, kFechadaDeNovo, {{"USUARIO", usuario}, {"ID_ORDEM_COMPRA_GADO", idOrdem}});
    historico(db, idOrdem, "CA");
}

bool webhookConfigurado(platform::db::Database &db)
{
    return RecursoIntegracaoHabilitado(db, QStringLiteral("MorlentaWebhooks"), QString::fromLatin1(kRecurso));
}

// The approval document as it stands in this transaction, or why it cannot be made.
std::variant<QString, DocumentoInvalido> documento(platform::db::Database &db, qint64 idOrdem, const QString &operacao)
{
    // Exceptions become a refusal, so `Executa` can return them like any other. After a failed
    // query PostgreSQL accepts no further statement in the transaction until a rollback.
    try {
        TOrdemCompraAnimais modulo(db);
        return QString::fromStdString(TextoJSON(modulo.Documento(chaveDe(idOrdem), operacao)));
    } catch (const platform::DatabaseError &e) {
        // the document's own queries failing (two monitoring rows of one order) refuse the move
        return DocumentoInvalido{e.message()};
    } catch (const platform::Exception &e) {
        return DocumentoInvalido{e.message()};
    }
}

} // namespace

// Gives true to go ahead, false when the user declines, or the refusal. It changes nothing in the
// order and takes no lock, so `Executa` does not rely on what was checked here.
std::variant<bool, Recusa> Pergunta(platform::db::Database &db, Movimento m, const Ordem &o, Perguntas &perguntas)
{
    const Passos p = passos(m);
    // An undo needs only its confirmation; the reception check and the justification below belong
    // to a new cancellation.
    if (desfaz(m, o))
        return perguntas.confirma(QString::fromUtf8(p.perguntaDesfaz));
    // Checked before the question, so the user is not asked to confirm a cancellation that cannot
    // be made. `Executa` checks it again, since a reception may be entered while the question is
    // open.
    if (m == Movimento::Cancelar && temRecebimentoOuNota(db, o.idOrdem))
        return RecebimentoOuNotaProdutor{};
    if (!perguntas.confirma(QString::fromUtf8(p.pergunta)))
        return false;
    if (m == Movimento::Cancelar)
        perguntas.justificaCancelamento();
    return true;
}

// Every check comes before the first write, with one exception: the document can only be made
// after the approval routine has run.
std::variant<Resultado, Recusa> Executa(platform::db::Database &db, Movimento m, const Ordem &o)
{
    const Passos p = passos(m);
    const bool undo = desfaz(m, o);
    const QString armazenada = selectValue(db, kTravaOrdem, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}}).toString();
    // Without this, a move chosen on an outdated situation would go the wrong way. If the caller
    // saw "FE" and another user has approved the order meanwhile, `undo` is false and the order
    // would be approved a second time.
    if (armazenada != o.situacao)
        return AlteradaPorOutro{armazenada};
    // The right is needed in both directions, to approve and to withdraw an approval.
    if (m == Movimento::Aprovar &&
        !platform::db::rowExists(db, kPermissaoAprovacao, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}}))
        return SemPermissaoAprovacao{};
    // While an earlier sending awaits its answer, neither an approval nor a withdrawal starts, so
    // `Desfecho` does not meet a second one under way. The operation of the last sending tells the
    // message which of the two is waiting; reading it counts on a pending sending having a last
    // one.
    if (m == Movimento::Aprovar && PendenteNoServicoAgora(db, o.idOrdem))
        return PendenteNoServico{SituacaoNoServico(db, o.idOrdem)->operacao};
    if (!undo && m == Movimento::Fechar) {
        const Row formas = selectRow(db, kFormasPagamento, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
        // The count comes first because without rows the sum is null, and a missing payment form
        // has its own message.
        if (formas["FORMAS"].asInteger() == 0)
            return SemFormasPagamento{};
        const platform::Currency soma = formas["SOMA"].asCurrency();
        // The total must be exactly 100. Forms of 60 and 40 pass; three of 33.33 add up to 99.99
        // and are refused as incomplete; 60 and 50 give 110 and are refused as exceeding.
        if (soma < platform::Currency(100))
            return PercentualIncompleto{};
        if (soma > platform::Currency(100))
            return PercentualExcedido{};
        // The caller decides whether the number is required; one made only of spaces counts as
        // missing.
        if (o.exigeNumeroTac && o.numeroMonitoramentoTac.trimmed().isEmpty())
            return NumeroTacObrigatorio{};
    }
    if (!undo && m == Movimento::Cancelar && temRecebimentoOuNota(db, o.idOrdem))
        return RecebimentoOuNotaProdutor{};

    Resultado r;
    r.desfez = undo;
    // Closing, cancelling and calculating end here, without history or sending. The situation is
    // read back because the routine, not this code, decides what the order holds.
    if (m != Movimento::Aprovar) {
        executaRotina(db, undo ? p.desfaz : p.rotina, o);
        r.situacao = situacaoArmazenada(db, o.idOrdem);
        return r;
    }

    const bool envia = webhookConfigurado(db);
    QJsonObject contexto;
    // Without the webhook the withdrawal is applied at once. With it the order is not touched
    // here: it stays in "AP", and only the user's name goes into the context for `Desfecho`.
    if (undo) {
        if (!envia) {
            retiraAprovacao(db, o.idOrdem, o.usuario);
            r.situacao = situacaoArmazenada(db, o.idOrdem);
            return r;
        }
        // The withdrawal takes effect when the service accepts it.
        contexto[QStringLiteral("usuario")] = o.usuario;
    } else {
        selectValue(db, kAprovar, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
        // The routine can leave the order in "FE"; then no approval is recorded and the context
        // has no key. The key is stored as text because `Desfecho` reads it with `toString`, which
        // gives an empty string for a JSON number.
        if (situacaoArmazenada(db, o.idOrdem) != QLatin1String("FE"))
            contexto[QStringLiteral("historico")] = QString::number(historico(db, o.idOrdem, "AP"));
    }
    r.situacao = situacaoArmazenada(db, o.idOrdem);
    if (!envia)
        return r;
    // "I" sends the approval and "D" its withdrawal; `Desfecho` and the message texts tell them
    // apart by this letter.
    const QString operacao = undo ? QStringLiteral("D") : QStringLiteral("I");
    const auto doc = documento(db, o.idOrdem, operacao);
    // The approval and its history row are already written at this point, so the caller has to
    // roll back on this refusal; a commit would leave an approved order with no document queued.
    if (const auto *invalido = std::get_if<DocumentoInvalido>(&doc))
        return *invalido;
    envio_externo::Novo novo;
    novo.api = QStringLiteral("MorlentaWebhooks");
    novo.recurso = QString::fromLatin1(kRecurso);
    novo.operacao = operacao;
    novo.chave = chaveDe(o.idOrdem);
    novo.empresa = o.codigoEmpresa;
    novo.documento = std::get<QString>(doc);
    novo.contexto = QString::fromUtf8(QJsonDocument(contexto).toJson(QJsonDocument::Compact));
    // Queued last, so a document that could not be made leaves no sending behind.
    r.idEnvio = envio_externo::Enfileira(db, novo);
    return r;
}

// Takes no lock, so it can serve before the action; `Modifica` calls it again once it holds the
// order.
std::variant<std::monostate, Recusa> PodeModificar(platform::db::Database &db, qint64 idOrdem)
{
    if (selectValue(db, kRecebimento, {{"ID_ORDEM_COMPRA_GADO", idOrdem}}).toLongLong() > 0)
        return ComRecebimento{};
    return std::monostate{};
}

std::variant<Modificacao, Recusa> Modifica(platform::db::Database &db, const Ordem &o)
{
    const QString armazenada = selectValue(db, kTravaOrdem, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}}).toString();
    if (armazenada != o.situacao)
        return AlteradaPorOutro{armazenada};
    if (const auto pode = PodeModificar(db, o.idOrdem); std::holds_alternative<Recusa>(pode))
        return std::get<Recusa>(pode);
    // A pending answer would find the order reopened, no longer in the situation it was sent for,
    // so the modification waits for it.
    if (PendenteNoServicoAgora(db, o.idOrdem))
        return PendenteNoServico{SituacaoNoServico(db, o.idOrdem)->operacao};
    // Runs before the reopening below, so the log routine still finds an approved order in "AP".
    selectValue(db, kGeraLogModificacao, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
    Modificacao m;
    // Only an approved order is put back to closed and gets a "CA" row in its history; in another
    // situation the order keeps it. The situation is set directly, not through `kDesfazerAprovar`.
    if (armazenada == QLatin1String("AP")) {
        executeSql(db, kFechaParaModificar, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
        executeSql(db, kFechadaDeNovo, {{"USUARIO", o.usuario}, {"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
        historico(db, o.idOrdem, "CA");
        m.reabriu = true;
    }
    const Row r = selectRow(db, kModificacao, {{"ID_ORDEM_COMPRA_GADO", o.idOrdem}});
    m.situacao = r["SITUACAO"].asString();
    m.idModificaOc = r["ID_MODIFICA_OC"].asLargeInt();
    return m;
}

// Applies the service's answer to an order that may have changed since the sending, so each branch
// acts only if the order is still in "AP".
void Desfecho(platform::db::Database &db, const envio_externo::Envio &envio, bool aceito)
{
    const qint64 idOrdem = envio.chave.toLongLong();
    const QJsonObject contexto = QJsonDocument::fromJson(envio.contexto.toUtf8()).object();
    const QString armazenada = selectValue(db, kTravaOrdem, {{"ID_ORDEM_COMPRA_GADO", idOrdem}}).toString();
    if (envio.operacao == QLatin1String("D")) {
        // An accepted withdrawal is carried out now, in the name of the user who asked for it. A
        // refused one changes nothing, and the order stays approved.
        if (aceito && armazenada == QLatin1String("AP"))
            retiraAprovacao(db, idOrdem, contexto.value(QStringLiteral("usuario")).toString());
        return;
    }
    // An accepted approval needs nothing, since `Executa` has already applied it. An order not in
    // "AP", including one the routine left in "FE", has no approval to undo.
    if (aceito || armazenada != QLatin1String("AP"))
        return;
    // A refused approval: the order is closed again, as before it, and its history row goes.
    selectValue(db, kDesfazerAprovar, {{"ID_ORDEM_COMPRA_GADO", idOrdem}});
    // The key is missing when the approval wrote no history row. The row is deleted and no "CA" is
    // added, so the history shows nothing of the refused approval.
    if (contexto.contains(QStringLiteral("historico")))
        executeSql(db, kRemoveHistorico,
                   {{"ID_HISTORICO_APROVACAO_COMPRA", contexto.value(QStringLiteral("historico")).toString()}});
}

std::optional<envio_externo::Envio> SituacaoNoServico(platform::db::Database &db, qint64 idOrdem)
{
    return envio_externo::Ultimo(db, QString::fromLatin1(kRecurso), chaveDe(idOrdem));
}

bool PendenteNoServicoAgora(platform::db::Database &db, qint64 idOrdem)
{
    return envio_externo::TemPendente(db, QString::fromLatin1(kRecurso), chaveDe(idOrdem));
}

// Chooses the wording by operation: "D" speaks of the withdrawal, and anything else of the
// approval. The three texts are for a pending, a sent and a refused sending, in this order.
QString TextoSituacao(const envio_externo::Envio &e)
{
    if (e.operacao == QLatin1String("D"))
        return envio_externo::TextoSituacao(
            e, QStringLiteral("Retirada da aprovação pendente no serviço de integração"),
            QStringLiteral("Retirada da aprovação enviada ao serviço de integração em "),
            QStringLiteral("Retirada da aprovação recusada pelo serviço de integração: "));
    return envio_externo::TextoSituacao(e, QStringLiteral("Aprovação pendente no serviço de integração"),
                                        QStringLiteral("Aprovação enviada ao serviço de integração em "),
                                        QStringLiteral("Aprovação recusada pelo serviço de integração: "));
}

// `std::visit` needs an overload for each alternative of `Recusa`, so a new refusal without its
// text here does not compile.
QString TextoRecusa(const Recusa &recusa)
{
    struct Texto {
        QString operator()(const SemFormasPagamento &) const
        {
            return QStringLiteral("É necessário cadastrar as Formas de Pagamento! ");
        }
        QString operator()(const PercentualIncompleto &) const
        {
            return QStringLiteral("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ");
        }
        QString operator()(const PercentualExcedido &) const
        {
            return QStringLiteral("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ");
        }
        QString operator()(const NumeroTacObrigatorio &) const
        {
            return QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ");
        }
        QString operator()(const RecebimentoOuNotaProdutor &) const
        {
            return QStringLiteral(
                "Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem "
                "de Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou "
                "Notas Fiscais sejam excluídos!");
        }
        QString operator()(const AlteradaPorOutro &) const
        {
            return QStringLiteral(
                "Atenção! A situação desta Ordem de Compra foi alterada por outro usuário. Consulte-a "
                "novamente antes de continuar.");
        }
        QString operator()(const PendenteNoServico &p) const
        {
            // Only the first sentence depends on the operation; the advice to wait or send again
            // is common to both.
            return (p.operacao == QLatin1String("D")
                        ? QStringLiteral("Atenção! A retirada da aprovação desta Ordem de Compra aguarda a resposta do "
                                         "serviço de integração.")
                        : QStringLiteral("Atenção! A aprovação desta Ordem de Compra aguarda a resposta do serviço de "
                                         "integração.")) +
                   QStringLiteral(" Aguarde a resposta ou use \"Reenviar\".");
        }
        // A document that cannot be made reads the same to the user as a failure of the webhook
        // itself.
        QString operator()(const DocumentoInvalido &d) const { return TextoErroWebhook(d.motivo); }
        QString operator()(const SemPermissaoAprovacao &) const
        {
            return QStringLiteral("Usuário sem permissão para esta operação!");
        }
        QString operator()(const ComRecebimento &) const
        {
            return QStringLiteral("Operação não permitida. A ordem de compra já possui recebimento, exclua o "
                                  "recebimento para modificar!");
        }
    };
    return std::visit(Texto{}, recusa);
}

QString TextoErroWebhook(const QString &motivo)
{
    // The clerk reads its beginning; the integration log keeps the answer.
    return QStringLiteral("Erro ao comunicar com o WebHooks \r") + platform::excerptForMessage(motivo);
}

} // namespace movimento_ordem_compra
