#pragma once
// The money side of a posted settlement, after its entry invoice was created or brought up to
// date: the advances chosen for the invoice, the settlement's payment lines rebuilt from the
// order's payment forms, the rounding difference of its payable titles and the invoice's ICMS
// collected at origin. Everything runs in the caller's transaction and never commits; amounts
// are exact (the currency type here, numeric on the server).
#include "core/Currency.h"

#include <QDate>
#include <QString>

class TF_FaturamentoDetalhe;

namespace gera_nota_entrada_financeiro {

// What the posting hands over.
struct Postagem {
    double idAcerto = 0;       // the posted settlement
    double notaEntrada = 0;    // its own entry invoice, 0 when it has none
    bool gerandoAcerto = false; // a slaughter lot is being added
    int geraFinanceiro = 1;    // the operation nature's gera_financeiro (G)
    QDate dataEmissao;         // the settlement window's "Data Emissão"
};

// The money steps of a posting, on the database: when a lot is being added and the settlement has
// an invoice, the working set's advances are attached to the invoice, the working set is emptied
// and the payment lines are rebuilt from the order's payment forms; then, always, the rounding
// difference of the titles goes into the line of the lowest title and the invoice's ICMS
// collected at origin is written in replication mode. Returns the key of the last payment line
// inserted (0 when none was).
//
// Failures raise "Erro ao incluir Adiantamento Nota Entrada: \r", "Erro ao excluir ao Excluir o
// registro temporário Adiantamento Nota Entrada: \r" or (after the invoice was removed) "Erro ao
// Incluir A forma de pagamento do acerto: \r" followed by the database's message; the other
// statements raise the database's error as it comes. A transfer purchase without the transfer
// species or commitment in the company's cattle parameters shows its error dialog and raises the
// silent abort.
double PostaFinanceiro(const Postagem &p);

// The invoice's ICMS collected at origin: the producer invoices' ICMS of each item's species (an
// item counts once per price-list row of its species in the property's state, once when there is
// none), plus the freight ICMS of the settlement's producer invoices.
platform::Currency IcmsRecolhidoOrigem(double idAcerto, double notaEntrada);

// The last steps of the posting of the settlement on which `form`'s Q_Acerto stands, run by its
// after-post event. `notaEntrada` is that settlement's own entry invoice (0 when it has none),
// `geraFinanceiro` the operation nature's gera_financeiro read at the start of the posting (G).
// Runs PostaFinanceiro with the form's values, keeps the items window's payment-line grid on its
// line, and clears the form's gerando_acerto when it completes; a failure raises and leaves
// gerando_acerto as it was.
void FinalizaPostagem(TF_FaturamentoDetalhe &form, double notaEntrada, int geraFinanceiro);

// The producer-invoice numbers of a settlement's comma-separated list, as a numeric array text
// ("{12,40}"); entries that are not whole numbers match no invoice. Empty when the list is empty.
QString NumerosNotaProdutor(const QString &lista);

} // namespace gera_nota_entrada_financeiro
