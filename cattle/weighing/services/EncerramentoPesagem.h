#pragma once
// The close of a slaughter lot's weighing, with the animals of the lot dead in transit and in
// quarantine when the company asks for them: the counts must match the lot's weighings typified
// with the company's dead-animal typifications, and the lot's weighings may not pass the heads
// received in its pens (alive and dead). The close brings the lot's typification bonuses up to
// date and closes the weighing (DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO).
//
// Two clerks at once: the counts' check and the close are each made on the lot read under its
// row lock, which the reclassification of the lot's carcasses takes as well. A lot closed
// meanwhile is refused (JaEncerrado), and the close checks the stored counts again against the
// weighings as they are then, so a carcass reclassified between the counts' save and the close
// makes the close refused.
//
// Everything runs in the caller's transaction and never commits.
#include "core/Id.h"

#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace encerramento_pesagem {

struct Mortos {
    qint64 viagem = 0;    // dead in transit
    qint64 sequestro = 0; // dead in quarantine
};

enum class Motivo {
    JaEncerrado,             // the lot's weighing is closed already
    SemTipificacaoMortos,    // the company has no typification for the dead in transit
    SemTipificacaoSequestro, // nor for the dead in quarantine
    SequestroNaoConfere,     // the quarantine count differs from the weighings so typified
    ViagemNaoConfere,        // the transit count differs from the weighings so typified
    PesadasAcimaDaRecebida,  // more weighings than heads received in the pens
};

struct Recusa {
    Motivo motivo = Motivo::JaEncerrado;
    qint64 pesadas = 0;   // the lot's weighings
    qint64 recebidas = 0; // the heads of its pens, alive and dead
};

// Whether the lot's weighing is closed (read without a lock, for the question before the close).
bool Encerrado(platform::db::Database &db, platform::Id idLoteAbate);

// The checks of the dead-animal counts about to be stored for the lot, in their order, on the lot
// locked until the action ends (a closed lot is refused first).
std::optional<Recusa> ConfereMortos(platform::db::Database &db, platform::Id idLoteAbate, qint64 codigoEmpresa,
                                    const Mortos &mortos);

struct Entrada {
    platform::Id idLoteAbate = 0;
    qint64 codigoEmpresa = 0;
    // The company asks for the dead animals: the lot's stored counts are checked again.
    bool informaMortos = false;
};
// Closes the lot's weighing.
std::optional<Recusa> Encerra(platform::db::Database &db, const Entrada &entrada);

} // namespace encerramento_pesagem
