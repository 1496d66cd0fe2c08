#pragma once
// The numbers of entry invoices: the number proposed for a new typed invoice by the company's way
// of numbering, the number it takes when it is saved, and the one order in which every road that
// numbers invoices takes its locks (the typed invoice's save, the posting of a settlement, the
// cancellation's invoice for reprinting).
//
// The order: first the table of outgoing invoices (`zorva_mat.nota_saida`: ROW SHARE, or EXCLUSIVE
// together with `zorva_mat.nota_entrada` for a typed invoice saved in NF-e production), before the
// series row of the number or any write of an invoice; then the series row (the number); then the
// invoice rows. So two roads never wait for each other.
#include "core/Id.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace numeracao_nota_entrada {

// How the number of a new invoice was proposed, so that its save takes it through the numbering of
// its series. Serie: the greatest number of the species and series + 1 (outgoing invoices and entry
// invoices of origin "F" or "D"); Sugerida: the same, counting entry invoices of every origin in
// series "6" (species or series changed in the detail); Sequencia: the greatest + 1 of the latest
// emission date of the cattle series; NFe: handed out by the database in NF-e production (already
// taken, not taken again).
enum class Regra { Nenhuma, Serie, Sugerida, Sequencia, NFe };

struct Proposta {
    qint64 numero = -1; // -1: none
    Regra regra = Regra::Nenhuma;
};

// The company's settings that decide how it numbers.
struct Empresa {
    platform::Id codigo = 0;
    int utilizaNfe = 0;   // 1: the company emits NF-e
    int tipoAmbiente = 0; // 1: production, 2: homologation
    bool producaoNFe() const { return utilizaNfe == 1 && tipoAmbiente == 1; }
};

// A number whose last six digits are all zero is skipped (2000000 becomes 2000001).
qint64 PulaSeisZeros(qint64 numero);

// The next invoice number of the company as a proposal (ProximoNumeroNF): in NF-e production the
// number the database hands out for `tipoNota` ("NE", or "DEM" for the return series); otherwise,
// outside METODO_C with the numbering controlled by the sales parameters, the greatest of the
// species and series + 1 (the return series for "DEM"); otherwise the latest emission date's
// greatest + 1 of the cattle series (0 when there is none). The number itself is not skipped past
// six zeros here (the new invoice's defaults do that).
Proposta ProximoNumeroNF(platform::db::Database &db, const Empresa &empresa, const QString &tipoNota);

// The number proposed when the clerk changes species or series of a new invoice (the greatest of
// that species and series + 1, every origin counted in series "6"), six zeros skipped.
Proposta SugereNumero(platform::db::Database &db, platform::Id codigoEmpresa, const QString &especie,
                      const QString &serie);

// A new invoice as its save holds it.
struct NotaNova {
    platform::Id codigoEmpresa = 0;
    QString especie, serie;
    qint64 numero = -1;          // the number in the record
    bool pessoaJuridica = false; // the legal person's own invoice (its number is typed)
};

// In the save's transaction of a new typed invoice, first of all: the locks in the one order (in
// NF-e production both invoice tables in exclusive mode until the save ends), then the number. A
// number still equal to the proposal (not typed, not a legal person's own) is taken through the
// numbering of its series, so a proposal another clerk took meanwhile becomes the next free number;
// anything else keeps its number (nothing returned).
std::optional<qint64> NumeraNotaNova(platform::db::Database &db, const Empresa &empresa, const Proposta &proposta,
                                     const NotaNova &nota);

// The first lock of a road that numbers invoices (see the order above), in the caller's
// transaction: ROW SHARE on the outgoing invoices, or, `exclusiva`, both invoice tables in
// exclusive mode, outgoing invoices first.
void TravaParaNumerar(platform::db::Database &db, bool exclusiva = false);

// The texts the list's print context keeps as its queries Q_NumeroNFe and Q_Sequencia.
QString SqlNumeroNFe();
QString SqlSequencia();

} // namespace numeracao_nota_entrada
