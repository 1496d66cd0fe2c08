/*
 * Keeps calls to outside services as rows of zorva.envio_externo and carries one row at a time
 * through an attempt. Enfileira adds the row inside the caller's transaction; later Envia takes an
 * advisory lock on its id, counts the attempt, calls the transport with no transaction open and
 * records the outcome in a short one. The state lives in the database, so Envia reads the row
 * again after each stage instead of trusting its copy. The updates of the attempt and of the
 * answer apply only while the letter is 'P', so a recorded verdict is not overwritten.
 */
#include "EnvioExterno.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <algorithm>

using platform::db::Row;

namespace envio_externo {

namespace {

// The rows of the table as the readers take them; `em_andamento` says whether a sender holds the
// row's advisory lock (class 41041, the row's id) right now.
constexpr platform::TextConstant kColunas =
    uR"SQL(SELECT e.id_envio_externo, e.tipo, e.nome_api, e.nome_recurso, e.operacao, e.chave, e.codigo_empresa,
       CAST(e.chave_idempotencia AS varchar(36)) AS chave_idempotencia, e.documento, e.contexto, e.anexo,
       e.nome_anexo, e.situacao, e.tentativas, e.status_http, e.mensagem, e.data_criacao, e.data_tentativa,
       e.data_resposta, e.resposta,
       EXISTS (SELECT 1
                 FROM pg_catalog.pg_locks l
                WHERE l.locktype = 'advisory'
                  AND l.database = (SELECT d.oid FROM pg_catalog.pg_database d WHERE d.datname = current_database())
                  AND l.classid = 41041
                  AND l.objsubid = 2
                  AND CAST(l.objid AS bigint) = e.id_envio_externo
                  AND l.granted) AS em_andamento
  FROM zorva.envio_externo e
)SQL";

constexpr platform::TextConstant kFiltroId = u" WHERE e.id_envio_externo = :ID_ENVIO_EXTERNO";
// The highest id is the newest row, so a record sent several times shows its latest sending.
constexpr platform::TextConstant kFiltroRegistro = uR"SQL( WHERE e.nome_recurso = :NOME_RECURSO
   AND e.chave = :CHAVE
 ORDER BY e.id_envio_externo DESC
 LIMIT 1)SQL";

// The columns left out, such as situacao, tentativas and chave_idempotencia, get their first
// values from the table, not from this code.
constexpr platform::TextConstant kEnfileira = uR"SQL(INSERT INTO zorva.envio_externo
       (tipo, nome_api, nome_recurso, operacao, chave, codigo_empresa, documento, contexto, anexo, nome_anexo)
VALUES (:TIPO, :NOME_API, :NOME_RECURSO, :OPERACAO, :CHAVE, :CODIGO_EMPRESA, :DOCUMENTO, :CONTEXTO, :ANEXO,
        :NOME_ANEXO)
RETURNING id_envio_externo)SQL";

constexpr platform::TextConstant kTemPendente = uR"SQL(SELECT count(*)
  FROM zorva.envio_externo
 WHERE nome_recurso = :NOME_RECURSO
   AND chave = :CHAVE
   AND situacao = 'P')SQL";

// Session locks of the sender's own connection: they end with it, so a sender that dies leaves
// nothing held. No row is locked while the service is called.
constexpr platform::TextConstant kTomaRemessa =
    u"SELECT pg_try_advisory_lock(41041, CAST(:ID_ENVIO_EXTERNO AS integer))";
// Must run on the session that took the lock. The two-key form takes integers, so the row's id has
// to fit in 32 bits.
constexpr platform::TextConstant kLiberaRemessa =
    u"SELECT pg_advisory_unlock(41041, CAST(:ID_ENVIO_EXTERNO AS integer))";

constexpr platform::TextConstant kContaTentativa = uR"SQL(UPDATE zorva.envio_externo
   SET tentativas = tentativas + 1,
       data_tentativa = localtimestamp(0)
 WHERE id_envio_externo = :ID_ENVIO_EXTERNO
   AND situacao = 'P')SQL";

// FOR UPDATE holds the row until the answer's transaction ends, so its situation cannot change
// between this check and the update.
constexpr platform::TextConstant kTravaParaResposta = uR"SQL(SELECT situacao
  FROM zorva.envio_externo
 WHERE id_envio_externo = :ID_ENVIO_EXTERNO
   FOR UPDATE)SQL";

// The 'P' in the WHERE tests the stored letter, the one in the CASE the new letter. An attempt
// without an answer stores 'P' again and leaves data_resposta NULL, because the CASE has no ELSE.
constexpr platform::TextConstant kGravaResposta = uR"SQL(UPDATE zorva.envio_externo
   SET situacao = CAST(:SITUACAO AS char(1)),
       status_http = :STATUS_HTTP,
       mensagem = :MENSAGEM,
       resposta = :RESPOSTA,
       data_resposta = CASE WHEN CAST(:SITUACAO AS char(1)) <> 'P' THEN localtimestamp(0) END
 WHERE id_envio_externo = :ID_ENVIO_EXTERNO
   AND situacao = 'P')SQL";

// What the outcome handler needed is of no use once the answer is recorded.
constexpr platform::TextConstant kEsqueceContexto =
    u"UPDATE zorva.envio_externo SET contexto = NULL WHERE id_envio_externo = :ID_ENVIO_EXTERNO";

QString sqlLe()
{
    return QString(kColunas) + QString(kFiltroId);
}

QString sqlUltimo()
{
    return QString(kColunas) + QString(kFiltroRegistro);
}

// The two statements joined at run time are registered as functions, the others as constants.
ZORVA_SQL_UNIT({"sqlLe", &sqlLe}, {"sqlUltimo", &sqlUltimo}, {"kEnfileira", kEnfileira}, {"kTemPendente", kTemPendente},
               {"kTomaRemessa", kTomaRemessa}, {"kLiberaRemessa", kLiberaRemessa}, {"kContaTentativa", kContaTentativa},
               {"kTravaParaResposta", kTravaParaResposta}, {"kGravaResposta", kGravaResposta},
               {"kEsqueceContexto", kEsqueceContexto});

// The letters must agree with those situacaoDe reads and with the 'P' written out in the
// statements above.
QString letra(Situacao s)
{
    switch (s) {
    case Situacao::Enviado: return QStringLiteral("E");
    case Situacao::Recusado: return QStringLiteral("R");
    case Situacao::Pendente: break;
    }
    return QStringLiteral("P");
}

// Only E and R count as answered; any other text, an empty one included, reads as Pendente.
Situacao situacaoDe(const QString &letra)
{
    if (letra == u'E')
        return Situacao::Enviado;
    if (letra == u'R')
        return Situacao::Recusado;
    return Situacao::Pendente;
}

// Each name read here must be a column or alias of kColunas, which both sqlLe and sqlUltimo start
// with.
Envio envioDe(const Row &r)
{
    Envio e;
    e.id = r["ID_ENVIO_EXTERNO"].asLargeInt();
    e.tipo = r["TIPO"].asString();
    e.api = r["NOME_API"].asString();
    e.recurso = r["NOME_RECURSO"].asString();
    e.operacao = r["OPERACAO"].asString();
    e.chave = r["CHAVE"].asString();
    e.empresa = r["CODIGO_EMPRESA"].asLargeInt();
    e.chaveIdempotencia = r["CHAVE_IDEMPOTENCIA"].asString();
    e.documento = r["DOCUMENTO"].asString();
    e.contexto = r["CONTEXTO"].asString();
    e.anexo = r["ANEXO"].asBytes();
    e.nomeAnexo = r["NOME_ANEXO"].asString();
    e.situacao = situacaoDe(r["SITUACAO"].asString());
    e.tentativas = int(r["TENTATIVAS"].asLargeInt());
    e.statusHttp = int(r["STATUS_HTTP"].asLargeInt());
    e.mensagem = r["MENSAGEM"].asString();
    e.dataCriacao = r["DATA_CRIACAO"].asDateTime();
    e.dataTentativa = r["DATA_TENTATIVA"].asDateTime();
    e.dataResposta = r["DATA_RESPOSTA"].asDateTime();
    e.resposta = r["RESPOSTA"].asString();
    e.emAndamento = r["EM_ANDAMENTO"].asBoolean();
    return e;
}

// For steps that cannot go on without the row: turns the empty result of Le into an exception.
Envio leOuFalha(platform::db::Database &db, qint64 id)
{
    std::optional<Envio> e = Le(db, id);
    if (!e)
        throw platform::Exception(QStringLiteral("Envio %1 não encontrado").arg(id));
    return *e;
}

// Records an attempt that got no answer, or an answer whose recording failed: the row stays
// pending and says why.
void gravaPendente(platform::db::Database &db, qint64 id, const Resposta &r)
{
    // A transaction of its own, because the one that failed was left without a commit before this
    // is called. Storing 'P' passes the statement's guard and keeps the row open to a retry.
    platform::db::Transaction t(db);
    platform::db::executeSql(db, kGravaResposta,
                             {{"SITUACAO", letra(Situacao::Pendente)},
                              {"STATUS_HTTP", r.statusHttp == 0 ? QVariant() : QVariant(r.statusHttp)},
                              {"MENSAGEM", Corta(r.mensagem)},
                              {"RESPOSTA", QVariant()},
                              {"ID_ENVIO_EXTERNO", id}});
    t.commit();
}

} // namespace

QString Corta(const QString &texto, int maximo)
{
    if (texto.size() <= maximo)
        return texto;
    // The note counts toward the limit: 5000 characters cut to 4000 give a note of 31, so 3969
    // characters of the text are kept.
    const QString nota = QStringLiteral(" [... %1 caracteres no total]").arg(texto.size());
    // The max keeps the count from going below zero, which left() would take as the whole text.
    return texto.left(std::max(0, maximo - int(nota.size()))) + nota;
}

QString TextoSituacao(Situacao situacao)
{
    switch (situacao) {
    case Situacao::Enviado: return QStringLiteral("Enviado");
    case Situacao::Recusado: return QStringLiteral("Recusado");
    case Situacao::Pendente: break;
    }
    return QStringLiteral("Pendente");
}

QString TextoSituacao(const Envio &e, const QString &pendente, const QString &enviado, const QString &recusado)
{
    // The date and the refusal are appended directly, so enviado and recusado must bring their own
    // closing space; pendente must not, as its additions start with their own separator.
    switch (e.situacao) {
    case Situacao::Pendente:
        // Tested before the last failure, so a retry under way reads as being sent and not as the
        // error of the attempt before it.
        if (e.emAndamento)
            return pendente + QStringLiteral(" (enviando)");
        // A row that was never tried, or whose attempt left no message, shows the plain pending
        // words.
        if (e.tentativas > 0 && !e.mensagem.isEmpty())
            return pendente + QStringLiteral(": ") + platform::excerptForMessage(e.mensagem);
        return pendente;
    case Situacao::Enviado: return enviado + e.dataResposta.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case Situacao::Recusado: return recusado + platform::excerptForMessage(e.mensagem);
    }
    return QString();
}

qint64 Enfileira(platform::db::Database &db, const Novo &novo)
{
    // Outside a transaction the row could be committed without the change it tells about, or the
    // change without the row.
    if (!db.inTransaction())
        throw platform::Exception(
            QStringLiteral("O envio ao serviço externo é gravado na transação da ação que o pede"));
    // An empty attachment is stored as NULL. The value selected is the new id from RETURNING.
    return platform::db::selectValue(db, kEnfileira,
                                     {{"TIPO", novo.tipo},
                                      {"NOME_API", novo.api},
                                      {"NOME_RECURSO", novo.recurso},
                                      {"OPERACAO", novo.operacao},
                                      {"CHAVE", novo.chave},
                                      {"CODIGO_EMPRESA", novo.empresa},
                                      {"DOCUMENTO", novo.documento},
                                      {"CONTEXTO", novo.contexto},
                                      {"ANEXO", novo.anexo.isEmpty() ? QVariant() : QVariant(novo.anexo)},
                                      {"NOME_ANEXO", novo.nomeAnexo}})
        .toLongLong();
}

std::optional<Envio> Le(platform::db::Database &db, qint64 id)
{
    if (const Row r = platform::db::selectRow(db, sqlLe(), {{"ID_ENVIO_EXTERNO", id}}))
        return envioDe(r);
    return std::nullopt;
}

std::optional<Envio> Ultimo(platform::db::Database &db, const QString &recurso, const QString &chave)
{
    if (const Row r = platform::db::selectRow(db, sqlUltimo(), {{"NOME_RECURSO", recurso}, {"CHAVE", chave}}))
        return envioDe(r);
    return std::nullopt;
}

bool TemPendente(platform::db::Database &db, const QString &recurso, const QString &chave)
{
    return platform::db::selectValue(db, kTemPendente, {{"NOME_RECURSO", recurso}, {"CHAVE", chave}}).toLongLong() > 0;
}

Envio Envia(platform::db::Database &db, qint64 id, const Transporte &transporte, const Desfecho &desfecho)
{
    // An open transaction would last as long as the network call, and the attempt count would not
    // be committed before it.
    if (db.inTransaction())
        throw platform::Exception(QStringLiteral("O envio ao serviço externo não é feito dentro de uma transação"));
    // The try form does not wait: when another session holds the lock it returns false at once and
    // nothing is sent.
    if (!platform::db::selectValue(db, kTomaRemessa, {{"ID_ENVIO_EXTERNO", id}}).toBool()) {
        Envio e = leOuFalha(db, id);
        // Set by hand, since the other sender may let go between the refused lock and this read,
        // which would then say false.
        e.emAndamento = true; // another sender's attempt
        return e;
    }
    // Releases the lock on each way out from here, exceptions included. The destructor swallows
    // failures because one thrown during unwinding would end the process.
    struct Libera {
        platform::db::Database &db;
        qint64 id;
        ~Libera()
        {
            try {
                platform::db::selectValue(db, kLiberaRemessa, {{"ID_ENVIO_EXTERNO", id}});
            } catch (...) {
                // the connection is gone, and its lock with it
            }
        }
    } libera{db, id};

    // Read only after the lock is held: another sender may have finished the row just before, and
    // its verdict must be seen here.
    Envio envio = leOuFalha(db, id);
    if (envio.situacao != Situacao::Pendente)
        return envio; // answered already: never sent again
    // The attempt is on record before the call, so a sender that dies during it leaves a trace.
    platform::db::executeSql(db, kContaTentativa, {{"ID_ENVIO_EXTERNO", id}});
    // Read again so that the transport gets the new count and time; on a first attempt tentativas
    // goes from 0 to 1.
    envio = leOuFalha(db, id);

    // Declared outside both try blocks because the recording and its failure handler use it. When
    // the transport throws, registra and documento stay empty and only the pending answer is
    // filled in.
    Entrega entrega;
    try {
        entrega = transporte(db, envio);
    } catch (const platform::Exception &e) {
        entrega.resposta = {Situacao::Pendente, 0, e.message()};
    } catch (const std::exception &e) {
        entrega.resposta = {Situacao::Pendente, 0, QString::fromUtf8(e.what())};
    }
    const Resposta &r = entrega.resposta;

    try {
        platform::db::Transaction t(db);
        // The advisory lock stops other senders, not other updates of the row, so the situation is
        // checked again after the call. If it is no longer 'P', the stored row is returned and
        // this answer is not recorded.
        if (platform::db::selectValue(db, kTravaParaResposta, {{"ID_ENVIO_EXTERNO", id}}).toString() !=
            QLatin1String("P"))
            return leOuFalha(db, id);
        platform::db::executeSql(db, kGravaResposta,
                                 {{"SITUACAO", letra(r.situacao)},
                                  {"STATUS_HTTP", r.statusHttp == 0 ? QVariant() : QVariant(r.statusHttp)},
                                  {"MENSAGEM", Corta(r.mensagem)},
                                  {"RESPOSTA", entrega.documento},
                                  {"ID_ENVIO_EXTERNO", id}});
        // Runs for a pending outcome too, so the log of a call without an answer is kept. If it
        // throws, the answer is not committed either.
        if (entrega.registra)
            entrega.registra(db);
        // This copy dates from before the call. Only resposta is brought up to date for the
        // handler, which learns the verdict from its last argument.
        envio.resposta = entrega.documento;
        // Without an answer the handler is not run and contexto stays in the row, since a retry
        // will need it.
        if (r.situacao != Situacao::Pendente) {
            if (desfecho)
                desfecho(db, envio, r.situacao == Situacao::Enviado);
            platform::db::executeSql(db, kEsqueceContexto, {{"ID_ENVIO_EXTERNO", id}});
        }
        t.commit();
    } catch (const std::exception &e) {
        // On a lost connection gravaPendente could not write either, so the failure goes on to the
        // caller.
        if (db.connectionLost())
            throw;
        const QString motivo = dynamic_cast<const platform::Exception *>(&e)
                                   ? static_cast<const platform::Exception &>(e).message()
                                   : QString::fromUtf8(e.what());
        // By now the block's transaction object is destroyed, so a new one can begin. The message
        // keeps both the reason and the service's own text, and the HTTP status is kept, though
        // the row stays pending.
        gravaPendente(db, id,
                      {Situacao::Pendente, r.statusHttp,
                       QStringLiteral("Resposta do serviço não registrada (%1): %2").arg(motivo, r.mensagem)});
    }
    // Read while libera still holds the lock, which EM_ANDAMENTO also reports for this session;
    // executa clears the flag before the row is handed over.
    return leOuFalha(db, id);
}

} // namespace envio_externo
