#pragma once
// NF-e emission and follow-up through the e-document manager: the checks of the working set, the
// batch send with its one result request, the single send that ignores the manager's mode, the
// resolve of notes still in processing, and every answer written back to the note.
//
// No call to the manager runs inside a transaction: an action prepares its notes in one short
// transaction (each note taken from typing to processing only if it still is in typing, so two
// consoles never send one note twice; its mode, its TX2 text and key stored; the batch written to
// the outbox ZORVA.ENVIO_EXTERNO), commits, sends, and records each answer in a short transaction
// of its own. A note whose send got no answer stays in processing, to be resolved. The
// manager's calls run off the caller's thread (ClienteManager).
#include "ClienteManager.h"
#include "NFeTX2.h"
#include "ProtocoloManager.h"
#include "core/Errors.h"
#include "core/Id.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

namespace emissao_nfe {

enum class Cor { Preto, Verde, Vermelho };

// The console as the emission reports to it: its progress log.
struct Registro {
    virtual ~Registro() = default;
    virtual void log(const QString &texto, Cor cor) = 0;
};

// The emission mode the console shows (TFormaEmissao); Normal, 1, until the contingency modes
// are chosen in the console.
struct Modo {
    qint16 codigo = 1;
    QString descricao = QStringLiteral("Normal");
    QString motivo;
    bool normal() const { return codigo == 1 || codigo == 3; }
};

// One note of the working set, as the console's list of marked notes reads it.
struct Nota {
    platform::Id id = 0;
    QString chave;
    QString situacao;
    int tipoDocumento = 0; // 1 outgoing, 0 entry
    QString numero;
    platform::Id empresa = 0;
};

enum class Operacao { Envio, Resolucao };

// A refusal the console shows in an error box rather than in its log.
class RecusaEmCaixa : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// validarSelecaoOperacao: the warnings the console shows, in order; none when the action may go
// on.
QStringList ValidaSelecao(const QList<Nota> &notas, Operacao operacao, const Modo &modo);

// Everything an action works with.
struct Emissor {
    platform::db::Database &db;
    ClienteManager &cliente;
    Registro &registro;
    Modo modo;
    tx2_nfe::Parametros tx2;
    protocolo_edoc::Visao visao;
    bool abaOrdemCompra = false; // the purchase-order list: an entry note and its return not together
};

// enviarLoteNFe: the notes as one batch, and the batch's result applied. The last answer applied.
// Raises with the text the clerk reads (a refusal, a failed send, a manager's exception).
TRetornoManager EnviaLote(Emissor &e, const QList<Nota> &notas);
// enviarNFeIgnorandoModo: one note sent alone with "ignorarmodo=true".
TRetornoManager EnviaIgnorandoModo(Emissor &e, platform::Id id, const QString &chave);
// aplicarRetornoNFe: one answer written to its note.
void AplicaRetorno(Emissor &e, const TRetornoManager &r, bool reenviarEPEC);
// exibirRetorno: the log line of one answer.
void ExibeRetorno(Registro &registro, const TRetornoManager &r, const QString &tipo);
// resolverNFeFacade's walk (after its checks): every note, resolved by key or, without one, back
// to typing.
void ResolveNotas(Emissor &e, const QList<Nota> &notas);
// resolverNFe: one note; its failure is logged, not raised.
TRetornoManager ResolveNota(Emissor &e, platform::Id id, const QString &chave);

// The state writers: each commits at once and refuses to run inside the caller's transaction;
// a failure raises with its prefix, a line break and the database's message.
void SetaProcessamento(platform::db::Database &db, platform::Id id);
void SetaAutorizada(platform::db::Database &db, const TRetornoManager &r);
void SetaDigitacao(platform::db::Database &db, platform::Id id);
void SetaDenegada(platform::db::Database &db, platform::Id id);
void SetaCancelada(platform::db::Database &db, const TRetornoManager &r);
void SetaFormaEmissao(platform::db::Database &db, platform::Id id, int forma, const QString &motivo);
void GravaXML(Emissor &e, const TRetornoManager &r);
// validarRegraTransportadora.
void ValidaRegraTransportadora(platform::db::Database &db, platform::Id id);

// Lookups for other windows: TIPO_DOCUMENTO of a note; its model ("55" when none); a consumer
// receipt's model on the point-of-sale connection `pdv`.
int TipoDocumento(platform::db::Database &db, platform::Id id);
QString ModeloDocumento(platform::db::Database &db, platform::Id id);
QString ModeloDocumentoCupom(platform::db::Database &pdv, platform::Id idCupom);

// Whether the manager numbers NF-e itself (its mode configuration's "NumeroAutomatico" is "1").
bool NumeracaoAutomatica(ClienteManager &cliente, const QString &tipo = QStringLiteral("nfe"));

} // namespace emissao_nfe
