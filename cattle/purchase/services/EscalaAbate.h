#pragma once
// The day's slaughter schedule of a production line: the state that decides what a buyer may do
// on it (the closing of the schedule once the day's first carcass is weighed, the export of the
// day to the meat institute), the first lot of an order, the deletion of a lot without pens, and
// a lot moved later or earlier in the sequence.
//
// Two buyers at once: a new lot is made on the order read under its row lock (an order that got
// its first lot or its cattle meanwhile is refused), and its sequence is the day's next number of
// the one numbering routine, keyed by day, company and line, so two lots made at once on one day
// and line get two sequences. A deletion counts the lot's pens under the lot's row lock (a pen
// allocated meanwhile waits for the lock, or makes the deletion refused). The export and the
// schedule's closing are read again in the action's transaction.
//
// Everything runs in the caller's transaction and never commits.
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace escala_abate {

// The schedule of one day of a company's production line.
struct Dia {
    QDate data;
    qint64 codigoEmpresa = 0;
    platform::Id linha = 0; // 0: every line of the company
};

// What the buttons of the schedule depend on.
struct Estado {
    bool fechamentoEscala = false; // FECHAMENTO_ESCALA_ABATE = 1 for the company
    qint64 abatidos = 0;           // carcasses weighed on lots of that day of the company, any line
    bool usuarioInac = false;      // a database user "INAC" exists
    bool exportada = false;        // the day was exported (read only when the user exists)

    // The moves, by the closing of the schedule alone.
    bool movimentaPeloFechamento() const { return !fechamentoEscala || abatidos == 0; }
    // Creations, deletions and moves, by the export alone.
    bool bloqueadaPelaExportacao() const { return usuarioInac && exportada; }
};
Estado LeEstado(platform::db::Database &db, const Dia &dia);

// FECHAMENTO_ESCALA_ABATE of a company's parameters (no row: 0).
bool FechamentoEscala(platform::db::Database &db, qint64 codigoEmpresa);

enum class Recusa {
    OrdemRecebida,    // the order has received cattle: its lots come with the reception
    LoteExistente,    // the order has a lot already
    EscalaExportada,  // the day was exported: the schedule no longer changes
    EscalaFechada,    // a carcass of the day was weighed and the company closes the schedule
    LoteComCurrais,   // the lot has pens
    LoteForaDaEscala, // the lot is no longer in the day's schedule (deleted or moved meanwhile)
};

// Whether the order may get a lot here: none when it has no received cattle and no lot. Read
// without locking, for the question before the action; the action reads it again.
std::optional<Recusa> VerificaLancamento(platform::db::Database &db, platform::Id idOrdemCompra);

struct NovoLote {
    platform::Id idLoteAbate = 0;
    qint64 sequencia = 0;
};
// The order's first lot on the day (SEQUENCIA: the day's highest on the line + 1, or 1),
// inserted with its key, sequence, date and order.
std::variant<NovoLote, Recusa> LancaLote(platform::db::Database &db, platform::Id idOrdemCompra, const Dia &dia);

// Deletes the lot when it has no pens.
std::variant<bool, Recusa> ExcluiLote(platform::db::Database &db, platform::Id idLoteAbate, const Dia &dia);

enum class Movimento { Retarda, Adianta };
// The lot one place later (Retarda) or earlier (Adianta) in the day's sequence of its line.
std::optional<Recusa> Movimenta(platform::db::Database &db, platform::Id idLoteAbate, const Dia &dia,
                                Movimento movimento);

} // namespace escala_abate
