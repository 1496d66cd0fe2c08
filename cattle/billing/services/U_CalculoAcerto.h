#pragma once
// The money of a settlement computed from its slaughter lots, on the server in exact decimals:
// the gross value of each lot per species from the weighed prices, the expenses and the ICMS
// advance spread over the items, the Funrural deduction (or its gross-up for an order free of
// it), the returned animals, the rancher bonuses and the settlement's totals. Amounts come back in
// the fixed-point currency type; rounding to cents is the database's (halves away from zero). The
// heads of a price row are settled as the invoice items count them (PrecosLote.h).
#include "core/Currency.h"
#include "core/Id.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace calculo_acerto {

// What one computation starts from (the lot being added and the settlement's working values).
struct Entrada {
    platform::Id idLoteAbate = 0;
    platform::Id idAcerto = 0;
    platform::Id codigoEmpresa = 0;
    platform::Currency aliquotaFunrural; // percent
    int situacao = 1;                    // 1: the lot is settled whole, 0: partly
    platform::Currency despesa;          // expenses spread over the items
    QString uf;                          // the property's state
    int quantidadeItem = 0;              // (species, lot) items that share the ICMS advance
    platform::Currency valorIncentivo;   // early-slaughter incentive added to the subtotals
    int ratearItensValorUn = 0;          // 1: items grouped by unit price
    platform::Currency adiantamentoIcms; // ICMS advance spread over the items
};

struct SubTotal {
    platform::Currency subtotal, subtotalNota, funrural, subtotalSemAdianta;
};

struct Bonus {
    bool existe = false;
    platform::Currency fidelidade, qualidade, percFidelidade, percQualidade;
};

struct Totais {
    platform::Currency valorBruto, icmsOrigem, icmsFrete, subtotalNota, subtotal, adiantamentos, desconto,
        bonusFidelidade, bonusQualidade, totalLiquido;
};

// Q_CalculaSubTotal: over the settlement's lots plus the given one.
SubTotal CalculaSubTotal(platform::db::Database &db, const Entrada &e);
// Q_CalculaSubTotalBonus: the bonus base of the given lot when it is not yet in the settlement.
platform::Currency CalculaSubTotalBonus(platform::db::Database &db, const Entrada &e);
// Q_Bonus: the bonuses of the lot on the invoice value `valorBrutoNota`.
Bonus CalculaBonus(platform::db::Database &db, platform::Id idLoteAbate, platform::Id idAcerto,
                   platform::Currency valorBrutoNota);

// Q_CalculaAcerto (`foraDoEstadoConsulta` false) and Q_ForaDoEstado (true): the totals.
struct EntradaTotais {
    platform::Id idLoteAbate = 0;
    platform::Id idAcerto = 0; // Q_ForaDoEstado: the producer invoices of this settlement only (0: all)
    platform::Id codigoEmpresa = 0;
    platform::Currency aliquotaFunrural, subtotalNota, funrural, adiantamento, bonusFidelidade, bonusQualidade,
        valorIncentivo;
    int foraEstado = 0;
};
Totais CalculaTotais(platform::db::Database &db, const EntradaTotais &e, bool foraDoEstadoConsulta);

// The SQL texts (registered for the statement check).
QString SqlCalculaSubTotal();
QString SqlCalculaSubTotalBonus();
QString SqlBonus();
QString SqlCalculaAcerto();
QString SqlForaDoEstado();

} // namespace calculo_acerto
