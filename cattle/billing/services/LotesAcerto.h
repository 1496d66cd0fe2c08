#pragma once
// The slaughter lots of a settlement: adding a lot computes the settlement's money over all its
// lots (the gross value per species from the weighed prices, the expenses and the ICMS advance
// spread over the items, the Funrural deduction, the early-slaughter incentive, the rancher
// bonuses and the advances), writes it into the settlement, posts the settlement into its entry
// invoice, marks the lot whole or partial, links it and adds its early-slaughter item; removing a
// lot unlinks it and computes the settlement again over the lots that remain.
//
// Each action runs in the caller's one transaction (it never commits) on the settlement read under
// its row lock: a failure leaves nothing of it, and a settlement another clerk posted meanwhile is
// refused (erros_postagem::AcertoAlterado). The window asks its questions first (which lot, the
// guards of the action), stores its record, calls, and refreshes itself from the result.
#include "PostagemAcerto.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>

namespace platform::db {
class Database;
}

namespace lotes_acerto {

// What the lot action gathers from its window and from the settlement form.
struct Entrada : postagem_acerto::Formulario {
    platform::Id idAcerto = 0;
    platform::Id lote = 0;     // the lot to add (when removing: the lot the list stands on then; 0: none)
    QString modo;              // the posting mode of the window ("N" while the settlement has no invoice)
    platform::Id notaLida = 0; // the invoice the window read for the settlement (0: none)
    // the settlement form
    bool nfTerceiros = false;              // "NF de Terceiros (NFe, NF Modelo 1, NFPe)"
    platform::Currency despesa;            // desconto_pf: the expenses to spread
    platform::Currency adiantamento;       // the ICMS advance of the deductions dialog
    platform::Currency adiantamentoCompra; // the purchase advance of the deductions dialog
    int valorRandomico = 0;                // the form's draw (0 to 399)
    bool utiliza23 = false;                // "&Utilizar 2.3 para a Alíquota Desconto" ticked
    // the items window: its working set deducts the advances (DEDUZ_ACERTO)
    int deduzAdiantamento = 0;
};

// The settlement's values worked out for the lot (the working values of the items window).
struct Valores {
    platform::Currency valorBruto, subtotalNota, subtotal, desconto, adiantamento, bonusFidelidade, bonusQualidade,
        percBonusFidelidade, percBonusQualidade, aliquotaFunrural, totalLiquido, despesasAcessorias, icmsFrete,
        incentivo;
};

struct Resultado {
    bool calculado = false; // a lot was computed and the settlement posted
    Valores valores;
    postagem_acerto::Resultado postagem;
};

// Adding a lot (`e.lote`, not 0): the computation and the posting, the lot's whole flag, its link
// and its early-slaughter item, and the new invoice's number last. A failure of the computation or
// the posting raises "Problemas ao gerar o Acerto, por favor exclua o acerto e refaça o
// processo.\rErro: " and its message; the refusals of the posting are raised as they are. A lot
// whose price rows have no settled heads is refused (precos_lote::kPrecosSemCabecasAcertadas).
Resultado AdicionaLote(platform::db::Database &db, const Entrada &e);

// Removing the lot `removido` (`parcial`: it was settled in part): its whole flag set again, its
// incentive taken off the settlement, its link deleted; then the settlement computed again over
// `e.lote`, the lot the window's list stands on afterwards (0 when none remains: nothing is
// computed and the settlement's occurrences are deleted).
Resultado RemoveLote(platform::db::Database &db, const Entrada &e, platform::Id removido, bool parcial);

// The early-slaughter incentive of the lot not used yet (of the settlement's lots when `lote` is 0),
// when the company uses the incentive.
platform::Currency ValorIncentivoPrecoce(platform::db::Database &db, platform::Id codigoEmpresa, platform::Id idAcerto,
                                         platform::Id lote);
// The early-slaughter item of the lot on the invoice, with the invoice's taxes generated again; none
// when a key is 0 or the invoice is a complement.
void GeraItemPrecoce(platform::db::Database &db, platform::Id codigoEmpresa, platform::Id idAcerto, platform::Id lote,
                     platform::Id notaEntrada, int complemento);
// The lot's incentive can be used again; returns the incentive of the lot (0 when none).
platform::Currency LiberaIncentivoPrecoce(platform::db::Database &db, platform::Id lote);
// The Funrural rate of a rancher for a company: the company's rate for natural persons or legal
// entities when the rancher's incidence is 'R' (the default), else the rancher's own; 0 when none.
platform::Currency AliquotaFunruralPecuarista(platform::db::Database &db, platform::Id codigoEmpresa,
                                              platform::Id codigoEntidade);

// The (species, lot) items of the settlement's lots plus `lote` that share the ICMS advance, as a
// sub-select with the parameters :ID_LOTE_ABATE and :ID_ACERTO.
QString SqlQuantidadeItens();

} // namespace lotes_acerto
