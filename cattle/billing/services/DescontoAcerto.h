#pragma once
// "&Ok" of the deductions and advances of a settlement: the extra expense and the advances chosen
// in the connection's working set go into the settlement, its gross, advance, net, expense and
// Funrural values are computed again and the settlement is posted into its invoice, which takes
// the chosen advances and makes its payment lines again.
//
// It runs in the caller's one transaction on the settlement read under its row lock (its stored
// values, never those a window read earlier): a check that refuses, or a failure of the posting,
// raises and the caller's rollback leaves nothing of it.
#include "PostagemAcerto.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>

namespace platform::db {
class Database;
}

namespace desconto_acerto {

struct Entrada : postagem_acerto::Formulario {
    platform::Id idAcerto = 0;
    platform::Id notaLida = 0;   // the invoice the window read for the settlement (0: none)
    platform::Id notaAtual = 0;  // the invoice of the settlement's current invoice group (the legal entity's checks)
    platform::Id numeroLote = 0; // the lot being added (0: the settlement's first lot counts the items)
    // the dialog's boxes: "Despesa", "Adiantamento de ICMS", "Adiantamento de Compra"
    platform::Currency despesa, adiantamentoIcms, adiantamentoCompra;
};

struct Resultado {
    bool aplicado = false; // false: no expense and no advance, nothing was done
    // E, AI, AC, V, N and F as the settlement took them
    platform::Currency despesas, adiantamentoIcms, adiantamentoCompra, valorBruto, valorLiquido, funrural;
    postagem_acerto::Resultado postagem;
};

// The values, the checks and the posting. A check that refuses raises its message as the error the
// clerk reads; a refusal of the posting is raised as it is (erros_postagem::RecusaPostagem).
Resultado Aplica(platform::db::Database &db, const Entrada &e);

// "&Ok" of a real settlement (mode "R"): the same values worked out on the real settlement (its
// expenses and advances, the advances tied to it, its rate; no FUNRURAL_LIVRE; its ICMS at origin
// added to the gross value when there is no ICMS advance; the net value without the ICMS advance's
// condition), the checks without rounding and the legal entity's first message only; the values
// written and the settlement's save step run (the chosen advances tied to it, its lines at the new
// net value). `e.notaAtual` is not read.
Resultado AplicaReal(platform::db::Database &db, const Entrada &e);

// The advances the settlement's entry invoices already hold (only the invoice `notaEntrada` unless
// it is 0): valorAdiantamentoNotaFiscalPessoaJuridica.
platform::Currency AdiantamentoNotasAcerto(platform::db::Database &db, platform::Id notaEntrada, platform::Id idAcerto);

} // namespace desconto_acerto
