#pragma once
// The entry invoices as the other subsystems see them: the numbering of entry invoices (the one
// order of locks of every road that numbers invoices) and the way to one invoice in its window.
// Every other header of this folder is private to it.
#include "NumeracaoNotaEntrada.h"
#include "core/Id.h"

#include <functional>

class QWidget;

// The billing's way to one invoice: a hidden list on the invoice's company, filtered on the
// invoice, opens it in the detail window.
void AbreNotaEntrada(QWidget *Owner, platform::Id CodigoEmpresa, platform::Id SequencialNotaEntrada);

// The invoice's due dates' "Título Adiantamento": the open advance and contract titles of the
// invoice supplier's family, shown only when there is any; `AoVincular` runs after titles were
// linked to the invoice.
void AbreTitulosAdiantamentoNota(QWidget *Owner, platform::Id SequencialNotaEntrada,
                                 const std::function<void()> &AoVincular = {});

// The billing's permission (its login dialog), asked by the settlement view of an invoice before
// it shows the real Funrural rate and expenses; defined by the billing, which the purchase order
// asks the same way.
bool PermissaoFaturamento(QWidget *dono);
