#pragma once
// Road freight bills (CTRC) printed on the pre-printed forms of two customer firms, one page per
// freight bill selected in the host's freight-bill list, through that list's dot-matrix printer;
// the list is re-read with its filters at the end, also after a failure, and the error is then
// passed on. Nothing of a freight bill's situation changes.
#include "../FreightBillList.h"

#include <QString>

// `form` is the address of the caller's variable holding its list; a null address or an empty
// variable raises before anything is printed.
void ImpressaoFreteCTRC_Quessa(zorva::FreightBillList **form);
void ImpressaoFreteCTRC_Velmaro(zorva::FreightBillList **form);

// The collection types of the receivable titles of an outgoing freight note (the Quessa form's
// payer mark), parameter SEQUENCIAL_NOTA_FRETE.
QString SqlEspecieCobrancaFrete();
