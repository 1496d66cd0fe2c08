#pragma once
// A purchase order moved to a new slaughter and shipping date, the due dates of its payment forms
// moved with it (the new slaughter date + the payment condition's days; with the company's
// daily purchase-cash limit, on the next working day, and only where that day's cash covers the
// instalment), and the purchase cash of every old and every new due date adjusted afterwards.
//
// Two buyers at once: the order is locked before its slaughter and futures negotiation are read
// again, and the cash rows of the new due dates are locked before their cash is compared. The
// move and the adjustments run in the caller's transaction, which never commits here: a failure
// leaves dates and balances as they were.
#include "core/Id.h"

#include <QDate>
#include <QList>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace reprogramacao_ordem {

struct Entrada {
    platform::Id idOrdemCompraGado = 0;
    QDate dataAbate;    // invalid: not given
    QDate dataEmbarque; // invalid: not given
    QDate hoje;         // the server's date
};

enum class Recusa {
    DataAbateVazia,
    DataAbateAnterior,
    DataEmbarqueVazia,
    DataEmbarqueAnterior,
    AbateIniciado,
    NegociacaoFuturaAceita,
};

// A new due date without a purchase-cash row, or with less cash than its instalment.
struct SemCaixa {
    QDate dia;
};

struct Resultado {
    QList<QDate> datasAntigas; // the due dates before the move, adjusted first
    QList<QDate> datasNovas;   // the due dates after it
};

// The checks before the buyer is asked, in their order (read without locking).
std::optional<Recusa> Verifica(platform::db::Database &db, const Entrada &e);

// The move, after the buyer confirmed: the checks again under the order's lock, the cash, the
// change and the adjustments.
std::variant<Resultado, Recusa, SemCaixa> Reprograma(platform::db::Database &db, const Entrada &e);

} // namespace reprogramacao_ordem
