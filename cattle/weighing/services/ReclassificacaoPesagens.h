#pragma once
// The reclassification of a slaughter lot's carcass weighings: each carcass the weighing clerk
// corrected (or not) takes its species, side A typification and quality and, when the company
// classifies the sides apart, side B's, with the weight class of its weight for the species; its
// slaughter record follows. Both are written in replication mode, switched off again whatever
// happens.
//
// One carcass per call, in the caller's transaction (the window commits each one on its own, so a
// carcass that stops the run leaves the ones before it written), in one statement whatever the
// lot (zorva_pec.pkg_carcaca_pesagem__reclassifica). The lot row is locked first: a
// reclassification and the close of the lot's weighing take turns, so the close's checks of the
// dead animals' typifications never read a lot half reclassified. The weight is the one stored,
// read under that lock.
#include "core/Decimal.h"
#include "core/Id.h"

#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace reclassificacao_pesagens {

struct Linha {
    platform::Id idLoteAbate = 0;
    platform::Id idCarcacaPesagem = 0;
    platform::Id especie = 0;
    platform::Id tipificacaoA = 0;
    platform::Id qualidadeA = 0;
    // Side B: none when the company does not classify the sides apart (side B is then emptied).
    std::optional<platform::Id> tipificacaoB;
    std::optional<platform::Id> qualidadeB;
};

// No active weight class of the species holds the carcass's weight in the lot's company.
struct SemClassificacao {
    QString especie;        // "id-description" of the species
    platform::Decimal peso; // both sides, as stored
    qint64 codigoEmpresa = 0;
};

// The weighing is no longer in the lot (undone meanwhile).
struct PesagemInexistente {};

using Resultado = std::variant<platform::Id /*weight class written*/, SemClassificacao, PesagemInexistente>;

Resultado Reclassifica(platform::db::Database &db, const Linha &linha);

} // namespace reclassificacao_pesagens
