#pragma once
// What a settlement takes of its lots' price rows (ZORVA_PEC.LOTE_ABATE_PRECO), the one rule the
// settlement's computation and its invoice items share: the heads of a row already settled are
// its QUANTIDADE_ACERTO, and a row whose column is empty has none settled. A lot whose price rows
// were never given their settled heads (its price grid never edited) is not settled at all: the
// lot action refuses it with `kPrecosSemCabecasAcertadas`, rather than posting a settlement of
// value 0 or an invoice without items.
#include "core/TextConstant.h"

namespace precos_lote {

// The settled heads of the price row `p`, in SQL.
inline constexpr platform::TextConstant kCabecasAcertadas = u"coalesce(p.quantidade_acerto, 0)";

// Whether a price row `p` of the lot, of the weight kind its order is priced by (`tipo_peso`) and
// with a weight, has no settled heads, in SQL.
inline constexpr platform::TextConstant kSemCabecasAcertadas =
    u"(p.quantidade_acerto IS NULL AND coalesce(p.quantidade, 0) > 0 AND coalesce(p.peso, 0) > 0)";

// The refusal of a lot whose price rows have no settled heads.
inline constexpr platform::TextConstant kPrecosSemCabecasAcertadas =
    u"Operação não permitida!\rO lote %1 não tem a quantidade de cabeças acertadas nos seus preços. Informe-a na "
    u"grade de preços do lote (Lotes Abate da Ordem de Compra) antes de acertá-lo.";

} // namespace precos_lote
