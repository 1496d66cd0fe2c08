#pragma once
// What a payment line of a settlement must hold before it is stored: its payment form, its
// accounting item, and a value or a percentage. A line without one of them would be
// stored out of the clerk's sight (the payment grids list only lines with a payment form and an
// item) and pay nothing, so it is refused with the field that is missing.
#include "core/Currency.h"

#include <QVariant>
#include <optional>

namespace linha_pagamento {

struct Linha {
    QVariant formaPagamento; // the payment form's code; null, blank or 0: none
    QVariant empenho; // the accounting item's code; null or blank: none
    std::optional<platform::Currency> porcentagem;
    std::optional<platform::Currency> valor;
};

enum class Falta { Nada, FormaPagamento, PorcentagemOuValor, Empenho };

// The first field the line lacks, in the dialog's order (payment form, percentage or value,
// accounting item), or Falta::Nada.
Falta CampoNecessario(const Linha &linha);

} // namespace linha_pagamento
