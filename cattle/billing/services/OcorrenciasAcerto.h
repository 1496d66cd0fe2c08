#pragma once
// The occurrences of a settlement: extra debits ("D"), credits ("C") and statement lines ("M") of
// one of its invoices, each pointing at a code of the catalogue. A new occurrence is checked
// against the balance of its invoice (the invoice's value plus the credits less the debits of the
// invoice's occurrences may not fall below zero) on the settlement read under its row lock, so two
// clerks adding debits at once never take the invoice below zero together. Runs in the caller's
// transaction and never commits.
#include "core/Currency.h"
#include "core/Id.h"

#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace ocorrencias_acerto {

// A code of the catalogue: its description and kind.
struct Catalogo {
    QString descricao;
    QString tipo;          // "D", "C" or "M"
    QString descricaoTipo; // "Débito", "Crédito" or "Demonstrativo"
};
std::optional<Catalogo> LeCatalogo(platform::db::Database &db, const QString &codigo);

// A new occurrence of an invoice of the settlement.
struct Ocorrencia {
    platform::Id idAcerto = 0;
    platform::Id idAcertoNotaFiscal = 0;
    platform::Id idOcorrenciaAcerto = 0;
    QString tipo; // of its code
    platform::Currency valor;
};

// The balance check (true: the occurrence fits), with the other occurrences of the invoice and the
// invoice's value read now; with `trava`, under the settlement's row lock (taken here, held until the
// caller's transaction ends). Statement lines count like credits for the new occurrence.
bool CabeNoSaldo(platform::db::Database &db, const Ocorrencia &o, bool trava);

// The refusal's text for a legal entity's settlement or another one.
QString TextoSaldo(bool pessoaJuridica);

} // namespace ocorrencias_acerto
