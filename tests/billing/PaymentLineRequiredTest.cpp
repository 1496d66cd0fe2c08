// What a payment line of a settlement must hold before it is stored, field by field.
#include "LinhaPagamento.h"

#include <gtest/gtest.h>

using linha_pagamento::CampoNecessario;
using linha_pagamento::Falta;
using linha_pagamento::Linha;
using platform::Currency;

namespace {

// An empty line lacks everything, yet only FormaPagamento is reported, so the payment form is
// checked before the other fields.
TEST(PaymentLineRequiredTest, TheFirstFieldALineLacksIsNamed)
{
    // The fields are payment form, accounting item, percentage and value, in that order; a
    // percentage of 50 alone is enough.
    const Linha completa{3, 1201, Currency(50), std::nullopt};
    // Zero counts as missing: payment form 0 is refused like a blank one, and zero in both amounts
    // like two empty ones.
    struct Caso {
        const char *nome;
        Linha linha;
        Falta falta;
    } casos[] = {
        {"complete", completa, Falta::Nada},
        {"value only", {3, 1201, std::nullopt, Currency::fromText(u"100.50")}, Falta::Nada},
        {"every box empty", {}, Falta::FormaPagamento},
        {"payment form 0", {0, 1201, Currency(50), {}}, Falta::FormaPagamento},
        {"payment form blank", {QStringLiteral(" "), 1201, Currency(50), {}}, Falta::FormaPagamento},
        {"neither percentage nor value", {3, 1201, {}, {}}, Falta::PorcentagemOuValor},
        {"both zero", {3, 1201, Currency(), Currency()}, Falta::PorcentagemOuValor},
        {"no accounting item", {3, QVariant(), Currency(50), {}}, Falta::Empenho},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CampoNecessario(c.linha), c.falta);
    }
}

} // namespace
