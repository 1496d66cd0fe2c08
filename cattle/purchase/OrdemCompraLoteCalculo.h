#pragma once
// The arithmetic of a slaughter lot's price rows and live-weight negotiation, in exact decimals.
// "r2" rounds to two decimals with halves to even.
#include "core/Currency.h"

#include <QString>

namespace platform::db {
class Field;
}

// The field of the record being edited holds the value it was read with.
bool MesmoValor(const platform::db::Field &f);

// The value of a price row: net weight times unit price (divided by the 15 kg of an arroba when
// the company buys by arroba), r2.
platform::Currency TotalPrecoLote(platform::Currency pesoLiquido, platform::Currency valorUnitario, bool porArroba);
// The negotiated unit price less r2 of its typification discount (%), plus r2 of the bonus: a
// value per unit for bonus type "V", else a percentage of the negotiated price.
platform::Currency UnitarioCalculado(platform::Currency original, platform::Currency desconto, const QString &tipoBonus,
                                     platform::Currency bonus);
// The net weight of a live-weight row: the gross weight less the discount (%), at the yield (%),
// less the weight discount (kg).
platform::Currency PesoLiquidoVivo(platform::Currency peso, platform::Currency descontoEfetuado,
                                   platform::Currency aproveitamento, platform::Currency descontoPeso);
// The Funrural of a row: the order's rate (2.3 % when it has none) on the row's value when the
// company types it on the order and the order is not exempt; otherwise the row's own value.
platform::Currency FunruralPreco(platform::Currency total, platform::Currency aliquotaOrdem, bool digita, bool isento,
                                 platform::Currency atual);
// The yield of a lot: slaughtered weight over the farm weight less its slaughter discounts, in
// percent, r2; 0 without a farm or a slaughtered weight.
platform::Currency RendimentoLote(platform::Currency pesoFazenda, platform::Currency descontoQuilos,
                                  platform::Currency pesoAbate);
