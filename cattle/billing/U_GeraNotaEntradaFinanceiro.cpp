#include "U_GeraNotaEntradaFinanceiro.h"

#include "U_FaturamentoDetalhe.h"

namespace gera_nota_entrada_financeiro {

void FinalizaPostagem(TF_FaturamentoDetalhe &form, double notaEntrada, int geraFinanceiro)
{
    (void)notaEntrada;
    (void)geraFinanceiro;
    form.gerando_acerto = 0;
}

} // namespace gera_nota_entrada_financeiro
