#pragma once
// Real settlements: settlements of situation 'R' of an order without producer invoices, with no
// entry invoice. Their payment lines (situation 'R') come from the order's payment forms with the
// title species the cattle parameters keep out of the accounts, the advances chosen for them are
// tied to the settlement itself, and their promissory notes are printed from those lines.
//
// Every operation runs in the caller's one transaction (it never commits) on the settlement read
// under its row lock, so two clerks saving, releasing or adding lots to one settlement at once
// take turns and the second works on what the first stored.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace acerto_real {

// The real settlement under its row lock, held until the caller's transaction ends (false: no
// such real settlement).
bool Trava(platform::db::Database &db, platform::Id idAcerto);

// ---- the save of a real settlement ---------------------------------------------------------------

struct Gravacao {
    platform::Id idAcerto = 0;
    bool novo = false; // the first save of a new settlement ("N")
    QDate hoje;        // the due dates count from it unless the company counts from the slaughter day
};

struct ResultadoGravacao {
    int linhasCriadas = 0;           // payment lines made from the order's payment forms
    platform::Id ultimaLinha = 0;    // the last of them (0: none)
    int adiantamentosVinculados = 0; // advances of the working set tied to the settlement
};

enum class Recusa {
    AcertoInexistente, // deleted by another clerk, or not a real settlement
};

// What follows the save of the settlement's row: for a new settlement without payment lines "R",
// one line per payment form of the order (its percentage of the net value, the term or cash
// accounting item by its days); for a saved change, the advances of the connection's working set
// tied to the settlement, the working set emptied and every line "R" given its percentage of the
// net value as it now stands.
std::variant<ResultadoGravacao, Recusa> AposGravacao(platform::db::Database &db, const Gravacao &g);

// A deleted real settlement leaves no advance tied to it (its lines and lot links go with its row).
void AposExclusao(platform::db::Database &db, platform::Id idAcerto);

// ---- "Liberar Acerto" --------------------------------------------------------------------------

enum class Liberacao {
    Liberado,
    NaoEncerrado, // another clerk released it first
    Inexistente,
};
Liberacao Libera(platform::db::Database &db, platform::Id idAcerto);

// ---- the lots of a real settlement -------------------------------------------------------------

// The running totals of the items window, as the lot computation takes and gives them back.
struct Totais {
    platform::Currency subtotal, adiantamento, totalLiquido;
};

struct EntradaLote {
    platform::Id idAcerto = 0;
    platform::Id lote = 0;
    Totais totais;                   // as they stand before this lot
    platform::Currency adiantamento; // the advances of the deductions dialog (the list's `adiantamento`)
    platform::Currency descontoPf;   // the expenses of the deductions dialog
    bool semLotesNaAbertura = false; // the settlement had no lot when its window opened
    QString tipoEntidade;            // the rancher's kind: "F" natural person, else legal entity
};

// The settlement's values after a lot, to be written into its row.
struct ValoresLote {
    Totais totais;
    platform::Currency valorBruto, valorAdiantamento, valorLiquido, valorDespesas;
};

// The lot's value (its price rows of the order's weight kind, cut to cents, per arroba when the
// company buys by it) added to the totals, and the settlement's values from them. Reads only.
ValoresLote CalculaLote(platform::db::Database &db, const EntradaLote &e);

enum class RecusaLote {
    LoteEmOutroAcerto, // the whole lot is in another settlement not cancelled
};

// The lot marked whole when its first price row is settled in full (else partial), and, unless a
// lot is being removed, linked to the settlement; the lot is read under its row lock.
std::optional<RecusaLote> VinculaLote(platform::db::Database &db, platform::Id idAcerto, platform::Id lote,
                                      bool exclusao);

// Removing a lot: a partial lot whole again, its link deleted.
void DesvinculaLote(platform::db::Database &db, platform::Id idAcerto, platform::Id lote);

// The Funrural rate of a new lot: 2.3 (or 0 when the order has its Funrural switched on) where the
// company takes the discount rate, otherwise 2.25 + draw / 10000 (draw 0 to 399).
platform::Currency AliquotaLote(int utilizaAliquotaDesconto, int funruralOrdem, int sorteio);

// ---- the advances of a real settlement ---------------------------------------------------------

struct ValoresSemAdiantamento {
    platform::Currency valorBruto, valorLiquido, funrural;
};

// Every advance of the settlement deleted and its values worked out again without them: the gross
// value of its lots (rounded to cents), the Funrural at the settlement's rate rounded half to even,
// the ICMS at origin kept. The payment lines "R" follow the new net value.
ValoresSemAdiantamento ExcluiAdiantamentos(platform::db::Database &db, platform::Id idAcerto);

// ---- the occurrences of a real settlement ------------------------------------------------------

struct Ocorrencia {
    platform::Id idAcerto = 0;
    platform::Id idOcorrenciaAcerto = 0; // the row being stored (its stored value does not count)
    QString tipo;                        // "D" debit, "C" credit
    platform::Currency valor;
};

// Whether the settlement's net value less the occurrences' debits and credits stays at zero or
// above with this one: the other occurrences and the net value read under the settlement's lock.
bool OcorrenciaCabe(platform::db::Database &db, const Ocorrencia &o);
QString TextoSaldo();

// ---- payment lines -----------------------------------------------------------------------------

// The percentages of every stored line of the settlement, whatever its situation (0: none).
platform::Currency SomaPorcentagens(platform::db::Database &db, platform::Id idAcerto);

} // namespace acerto_real
