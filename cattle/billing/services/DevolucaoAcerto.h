#pragma once
// The return invoices of a settlement's returned animals (zorva_pec.acerto_devolucao): an outgoing
// return invoice for every settlement with returns, and an entry return invoice for a natural
// person's settlement whose company does not sum the returns into the settlement's own invoice.
// Each generation brings both up to the current lines: a new invoice is numbered and linked to the
// settlement, an existing one keeps its number and gets its totals and items again, with their
// tax data and tax rows. Everything runs in the caller's transaction and never commits, so the
// line, the settlement's posting and its return invoices of one action go together or not at all;
// numbers come from the one numbering of the series, so entry invoices, entry returns and outgoing
// returns of one species and series never share a number and a rolled-back action gives it back.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace devolucao_acerto {

// What the settlement form and the items window hold when the returns change (the company's NF-e
// switch and environment are read with its sales parameters).
struct Entrada {
    platform::Id idAcerto = 0;
    platform::Id codigoEmpresa = 0;
    QDate dataEmissao, dataEntrada;
    // The producer invoice shown in the group "NF PJ / NFe" (a value-only return names it).
    QString numeroNotaProdutor, serieNotaProdutor;
};

struct Resultado {
    bool semDevolucao = false;    // no line, or lines of no value: the caller removes the invoices
    platform::Id notaEntrada = 0; // the entry return invoice (0: none)
    platform::Id notaSaida = 0;   // the outgoing return invoice
    platform::Currency total;     // the returned value
};

// Generates (or brings up to date) both return invoices of the settlement.
// Failures: "Erro ao gerar a Nota de Entrada (Devolução) \r" or "Erro ao gerar a Nota de Saída: \r"
// followed by the database's message.
Resultado Gera(platform::db::Database &db, const Entrada &e);

// The next number of an outgoing return of the company (species and series of its returns).
struct NumeroSaida {
    QString especie, serie;
    qint64 numero = 0;
};
NumeroSaida ProximoNumeroNFSaida(platform::db::Database &db, const Entrada &e, platform::Id sequencialNotaSaida);

// The return invoices of the settlement with their numbers and the situation letters the checks
// of the returned-animal lines compare ("A" authorised or printed, "P" in processing, "C"
// cancelled, "G" and "R" denied, "D" typed): the e-invoice's situation, else the outgoing
// invoice's own ('I' printed, 'R' denied) and, for the entry return, its situation when cancelled
// or denied and otherwise its internal use ('I' printed) -- an entry return the generation has
// just made (situation 'F', not printed) is typed, not authorised.
struct NotaDevolucao {
    QString numero;
    QString situacao;
};
QList<NotaDevolucao> NotasDevolucao(platform::db::Database &db, platform::Id idAcerto);

// Removes both return invoices of a settlement without returns, in the caller's transaction: an
// authorised one refuses (the text names it), a printed one refuses with its own text, a
// cancelled or denied one is only unlinked, any other is unlinked and deleted with its items and
// tax rows. Returns the refusal's text (an outgoing invoice removed before the entry return
// refused stays removed in the caller's transaction), none when both were removed.
std::optional<QString> RemoveNotas(platform::db::Database &db, platform::Id idAcerto);

// The company sums the returned heads into the settlement's own entry invoice (natural person).
bool SomarQuantidadeDevolvidaNotaEntrada(platform::db::Database &db, platform::Id idAcerto);

} // namespace devolucao_acerto
