#pragma once
// Whether a payable title may be deleted from the list: once the list has been shown, titles of
// entry invoices, contracts, advances and conversions are deleted only by their own windows; and
// with the approval of payments in force, a title approved, vistado or rejected is kept. The
// title's row is read under its lock first, so an approval another clerk commits meanwhile is
// counted.
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace exclusao_titulo_pagar {

struct Entrada {
    qint64 sequencial = 0;
    QString origem;
    // The list has been shown (not only created by another window).
    bool listaMostrada = false;
};

enum class Recusa { PelaOrigem, Aprovado, Vistado, Reprovado };

// In the caller's transaction (the delete's).
std::optional<Recusa> Verifica(platform::db::Database &db, const Entrada &entrada);

QString Mensagem(Recusa recusa);

} // namespace exclusao_titulo_pagar
