#pragma once
// The arithmetic of a slaughter lot's price rows and live-weight negotiation, in exact decimals:
// weights, unit prices (six places) and rates at the scale of their columns, every product exact.
// "r2" rounds to two decimals with halves to even, once, where the rule says so.
#include "core/Decimal.h"

#include <QString>

namespace platform::db {
class Field;
}

// The field of the record being edited holds the value it was read with.
bool MesmoValor(const platform::db::Field &f);

// The value of a price row: net weight times unit price (divided by the 15 kg of an arroba when
// the company buys by arroba), r2.
platform::Currency TotalPrecoLote(const platform::Decimal &pesoLiquido, const platform::Decimal &valorUnitario,
                                  bool porArroba);
// The negotiated unit price less r2 of its typification discount (%), plus r2 of the bonus: a
// value per unit for bonus type "V", else a percentage of the negotiated price.
platform::Decimal UnitarioCalculado(const platform::Decimal &original, const platform::Decimal &desconto,
                                    const QString &tipoBonus, const platform::Decimal &bonus);
// The net weight of a live-weight row: the gross weight less the discount (%), at the yield (%),
// less the weight discount (kg); exact (the column rounds it to its grams as it is stored).
platform::Decimal PesoLiquidoVivo(const platform::Decimal &peso, const platform::Decimal &descontoEfetuado,
                                  const platform::Decimal &aproveitamento, const platform::Decimal &descontoPeso);
// The Funrural of a row: the order's rate (2.3 % when it has none) on the row's value when the
// company types it on the order and the order is not exempt; otherwise the row's own value.
platform::Decimal FunruralPreco(const platform::Decimal &total, const platform::Decimal &aliquotaOrdem, bool digita,
                                bool isento, const platform::Decimal &atual);
// The yield of a lot: slaughtered weight over the farm weight less its slaughter discounts, in
// percent, r2; 0 without a farm or a slaughtered weight.
platform::Currency RendimentoLote(const platform::Decimal &pesoFazenda, const platform::Decimal &descontoQuilos,
                                  const platform::Decimal &pesoAbate);
