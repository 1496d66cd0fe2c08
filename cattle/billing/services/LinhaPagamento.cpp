/*
 * Finds what a payment line still lacks through two small tests, one for codes and one for
 * amounts, both taking zero as missing.
 */
#include "LinhaPagamento.h"

namespace linha_pagamento {

namespace {

bool vazio(const QVariant &codigo)
{
    if (codigo.isNull())
        return true;
    const QString texto = codigo.toString().trimmed();
    return texto.isEmpty() || texto == QLatin1String("0");
}

bool semValor(const std::optional<platform::Currency> &v)
{
    return !v || v->isZero();
}

} // namespace

Falta CampoNecessario(const Linha &linha)
{
    if (vazio(linha.formaPagamento))
        return Falta::FormaPagamento;
    // One amount is enough: a null percentage with a value of 150 passes.
    if (semValor(linha.porcentagem) && semValor(linha.valor))
        return Falta::PorcentagemOuValor;
    if (vazio(linha.empenho))
        return Falta::Empenho;
    return Falta::Nada;
}

} // namespace linha_pagamento
