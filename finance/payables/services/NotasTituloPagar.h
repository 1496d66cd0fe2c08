#pragma once
// The entry invoices of a payable title: the one it was made for (SEQUENCIAL_NOTA_ENTRADA) and
// the invoices whose due dates it pays (ZORVA_MAT.VENCIMENTOS_NOTA). A title whose origin moves
// away from the invoice, contract and advance origins loses those links, both at once.
#include <QtGlobal>

namespace platform::db {
class Database;
}

namespace notas_titulo_pagar {

bool TemNotas(platform::db::Database &db, qint64 sequencial);

// Unlinks the title from its invoices, in the caller's transaction (one action: both or none).
void Desvincula(platform::db::Database &db, qint64 sequencial);

} // namespace notas_titulo_pagar
