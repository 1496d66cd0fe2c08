#pragma once
// Calls to outside services after the commit. A user action that must tell an outside service
// (a webhook document, an e-mail) writes a row of ZORVA.ENVIO_EXTERNO in its own transaction,
// together with the change it tells about; the row is sent after the commit, on a thread and a
// connection of its own (EnvioEmSegundoPlano.h), and the answer is recorded in a second short
// transaction, with what the action does on that answer (its outcome handler). A retry sends the
// same document with the same idempotency key; a row that is no longer pending is never sent
// again, and a row another sender holds is left alone. Nothing holds a row lock while the
// network call runs.
//
//   platform::db::Transaction t(BaseDados());
//   executeSql(BaseDados(), kEncerra, {{"ID_ACERTO", id}});
//   const qint64 envio = envio_externo::Enfileira(BaseDados(), {...});
//   t.commit();
//   envio_externo::EnviaEmSegundoPlano(this, envio, transporte, desfecho, aoConcluir);
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

namespace envio_externo {

enum class Situacao {
    Pendente, // not answered yet (also after a lost connection or a time-out: the service may or
              // may not have taken it)
    Enviado,  // the service accepted it
    Recusado, // the service answered and did not accept it
};

// What an action writes with its change.
struct Novo {
    QString tipo = QStringLiteral("W"); // "W" a webhook document, "E" an e-mail
    QString api;                        // the integration API of a webhook
    QString recurso;                    // the document's resource, or what is mailed
    QString operacao;                   // the document's operation letter ("I", "D")
    QString chave;                      // the record it is about (a settlement, an order)
    qint64 empresa = 0;                 // the record's company
    QString documento;                  // the JSON sent (an e-mail's fields; never a password)
    QString contexto;                   // what the outcome handler needs (JSON), never sent
    QByteArray anexo;                   // an e-mail's attachment
    QString nomeAnexo;
};

// A row as it stands.
struct Envio : Novo {
    qint64 id = 0;
    QString chaveIdempotencia;
    Situacao situacao = Situacao::Pendente;
    int tentativas = 0;
    int statusHttp = 0;
    QString mensagem; // the service's answer or the failure, cut to a readable size
    // What the service answered beside its verdict, when the action reads it back (JSON; empty
    // for most services). Outcome handlers see it with the answer.
    QString resposta;
    QDateTime dataCriacao, dataTentativa, dataResposta;
    // A sender holds it right now (its attempt has not ended).
    bool emAndamento = false;
};

// What one attempt ended in.
struct Resposta {
    Situacao situacao = Situacao::Pendente; // Pendente: no answer came
    int statusHttp = 0;
    QString mensagem;
};

// An attempt's answer and what the transport keeps of the call (its log rows), written in the
// answer's transaction.
struct Entrega {
    Resposta resposta;
    std::function<void(platform::db::Database &)> registra;
    // Kept in the row's RESPOSTA (never a password or token): what the action reads back.
    QString documento;
};

// Delivers a row: the network call only, on the sender's connection, with no transaction open.
using Transporte = std::function<Entrega(platform::db::Database &db, const Envio &envio)>;

// What the action does when the service answers (`aceito`: it accepted the document): runs in
// the answer's transaction on the sender's connection. When it fails nothing of the answer is
// recorded: the row stays pending, saying why, and a retry asks the service again.
using Desfecho = std::function<void(platform::db::Database &db, const Envio &envio, bool aceito)>;

// The largest text kept of an answer, for the clerk and for the log.
inline constexpr int kTamanhoMensagem = 4000;
// The text, cut to `maximo` characters with a note of its whole length.
QString Corta(const QString &texto, int maximo = kTamanhoMensagem);

// Writes the row in the caller's transaction, which must be open: the row commits with the change
// it tells about, or not at all. Its id. A record with a pending row of the same resource is
// refused by the database (one pending row per resource and record): callers look first, under
// their record's lock, with `TemPendente`.
qint64 Enfileira(platform::db::Database &db, const Novo &novo);

std::optional<Envio> Le(platform::db::Database &db, qint64 id);
// The newest row of a resource and record.
std::optional<Envio> Ultimo(platform::db::Database &db, const QString &recurso, const QString &chave);
bool TemPendente(platform::db::Database &db, const QString &recurso, const QString &chave);

// One attempt at a row on `db`, a connection of the sender's own outside any transaction: takes
// the row for this sender (a row another sender holds, or one no longer pending, is returned as
// it stands, unsent), counts the attempt, calls the transport, and records the answer with the
// transport's log rows and the outcome handler in one short transaction. The row afterwards.
Envio Envia(platform::db::Database &db, qint64 id, const Transporte &transporte, const Desfecho &desfecho);

// The situation's word for the clerk: "Pendente", "Enviado", "Recusado".
QString TextoSituacao(Situacao situacao);
// What the clerk reads of a row, with the words of what it sends: `pendente` ("Encerramento
// pendente no serviço de integração"), then " (enviando)" or the last failure; `enviado` ("...
// enviado ao serviço de integração em ") and the date; `recusado` ("... recusado pelo serviço de
// integração: ") and the answer.
QString TextoSituacao(const Envio &envio, const QString &pendente, const QString &enviado, const QString &recusado);

} // namespace envio_externo
