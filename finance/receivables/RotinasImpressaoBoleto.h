#pragma once
// The dot-matrix slip print routines of the banks: a bank names its routine in
// ZORVA_FIN.BANCO.PROCEDURE_IMPRIME_BOLETO, and the slip printing of an invoiced note runs the
// routine of that name from this table, compiled into the library. A name is only ever a key of
// the table: nothing read from the database is looked up as a symbol. The library registers no
// routine of its own; a routine comes with the bank's pre-printed form, and registers here.
#include <QString>
#include <functional>

namespace platform::db {
class Query;
}
namespace platform::textprint {
class TextPrinter;
}

namespace rotinas_impressao_boleto {

// A routine gets the window's slip query (its SQL and parameters set, not opened) and the
// window's dot-matrix printer; it opens the query and prints.
using Rotina = std::function<void(platform::db::Query &boletos, platform::textprint::TextPrinter &impressora)>;

// Adds (or replaces) the routine of a name; an empty name is refused (never registered).
void Registra(const QString &nome, Rotina rotina);
void Remove(const QString &nome);
// The routine of a name (the name as the bank stores it, without regard to case and the blanks
// around it), or null.
const Rotina *Procura(const QString &nome);

} // namespace rotinas_impressao_boleto
