#pragma once
// The money side of a posted settlement, after its entry invoice was created or brought up to
// date: the advances chosen for the invoice, the settlement's payment lines rebuilt from the
// order's payment forms, the rounding difference of its payable titles and the invoice's ICMS
// collected at origin. Everything runs in the caller's transaction and never commits.

class TF_FaturamentoDetalhe;

namespace gera_nota_entrada_financeiro {

// The last steps of the posting of the settlement on which `form`'s Q_Acerto stands, run by its
// after-post event. `notaEntrada` is that settlement's own entry invoice (0 when it has none),
// `geraFinanceiro` the operation nature's gera_financeiro read at the start of the posting (G).
// Clears the form's gerando_acerto when it completes; a failure raises and leaves it as it was.
void FinalizaPostagem(TF_FaturamentoDetalhe &form, double notaEntrada, int geraFinanceiro);

} // namespace gera_nota_entrada_financeiro
