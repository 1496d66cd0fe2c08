#pragma once
// The rancher settlement posted into a billed entry invoice: its list (the record the settlement
// view edits) with the statements that store it, and what storing or deleting it does to the
// invoice in the same transaction: the advance and Funrural amounts of the invoice by commitment,
// written once for a new settlement, and the ICMS the plant recovers from the producer invoices of
// the purchase, worked out again after every store. Nothing here commits.
#include "core/Currency.h"
#include "core/Id.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace acerto_nota_entrada {

// The list (program tag 3337, parameter SEQUENCIAL_NOTA_ENTRADA) and its update statements: an
// update never moves the settlement to another order or invoice and never shortens a stored
// producer-invoice text longer than the 250 characters the list reads.
QString SqlAcertos();
QString SqlInsere();
QString SqlAltera();
QString SqlExclui();

// The settlement as the view stored it.
struct Gravacao {
    platform::Id idAcerto = 0;
    platform::Id notaEntrada = 0;
    platform::Id idOrdemCompra = 0;
    platform::Id idPropriedadeRural = 0;
    int empresa = 0;
    platform::Currency valorAdiantamento, valorFunrural;
    QString notaFiscalProdutor; // the numbers the settlement lists ("123, 456"), as the clerk typed them
    bool novo = false;          // the view was opened for a new settlement
};

// After the settlement's row is written, in the same transaction: for a new settlement, once (a
// settlement stored twice while its view is open gets its rows once), the advance rows (one per
// advance of the order, or one on the company's advance commitment) and the Funrural row; then,
// always, the invoice's ICMS to recover. The order, property and producer invoices are those of
// the stored row when it exists (what an update may not change stays as stored). Returns that
// ICMS.
platform::Currency AposGravar(platform::db::Database &db, const Gravacao &g);

// The ICMS the plant recovers for the settlement (read only): per species item of the invoice,
// the listed producer invoices of the order and property (all when none is listed) grouped by
// number, date, property, species, rate and price-table discount, each group's ICMS truncated to
// cents; the whole ICMS for a rancher under the special regime, else less the discount.
platform::Currency IcmsARecuperar(platform::db::Database &db, const Gravacao &g);

// Before the settlement is deleted: the invoice's advance rows go (its ICMS to recover stays).
void AntesExcluir(platform::db::Database &db, platform::Id notaEntrada);

} // namespace acerto_nota_entrada
