#pragma once
// The rules of a receivable conversion's new titles, without a window: the commitment (or, with
// the unified chart of accounts, the ledger account) a new title may carry.
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace conversao_titulos {

enum class RecusaEmpenho {
    ForaDosGrupos, // not of a commitment group of type 'R' (revenues) or 'I' (non-operating)
    ContaInvalida, // unified chart: not an active financial leaf account of the company or its head office
};

// Checks the commitment of a new title of the company: it must belong to a group of type 'R' or
// 'I' and, with the unified chart (`planoContasUnificado` 1), be an active financial commitment
// that is the code of a ledger account without children of the company or of a company it is a
// branch of. An empty commitment belongs to no group.
std::optional<RecusaEmpenho> ConfereEmpenho(platform::db::Database &db, int empresa, const QVariant &empenho,
                                            int planoContasUnificado);
QString TextoRecusa(RecusaEmpenho r, int planoContasUnificado);

} // namespace conversao_titulos
