#pragma once
// The slaughter forecast of one production line and one slaughter day, closed or reopened from
// the purchase-order list. A close needs orders on that line and day, all of them closed,
// approved, received or cancelled; a reopening needs orders there and no slaughter lot of them
// whose schedule was closed.
//
// Two buyers at once: the orders of the line and day are locked before their situations are read
// (an order being moved to another situation meanwhile is waited for and read as it ended), and a
// reopening locks their lots before it reads whether one was closed.
//
// Everything runs in the caller's transaction and never commits.
#include "core/Id.h"

#include <QDate>
#include <optional>

namespace platform::db {
class Database;
}

namespace previsao_escala {

struct Dia {
    platform::Id linha = 0;
    QDate data;
};

enum class Recusa {
    SemOrdens,     // no order on that line and day
    OrdemEmAberto, // an order is not closed, approved, received or cancelled
    EscalaFechada, // a slaughter lot of the day has its schedule closed
};

// Closes the forecast of the line and day.
std::optional<Recusa> Fecha(platform::db::Database &db, const Dia &dia);
// Reopens it.
std::optional<Recusa> Reabre(platform::db::Database &db, const Dia &dia);

} // namespace previsao_escala
