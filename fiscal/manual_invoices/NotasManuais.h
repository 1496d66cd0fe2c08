#pragma once
// Manual outgoing invoices as the other subsystems reach them. The invoice window is not built
// yet; what the receivable titles read of it while it is open is declared here, so that the
// window fills it when it lands and nothing else changes.
#include <QtGlobal>

namespace notas_manuais {

// The manual outgoing invoice window ("F_Nota_Avulsa") as the receivable title list reads it:
// while it exists and the list works for a manual invoice (its `avulsa`), a saved title is
// linked to the invoice the window stands on.
class NotaAvulsa {
public:
    virtual ~NotaAvulsa() = default;
    // The invoice the window stands on (its Q_Nota_Saida's sequencial_nota_saida).
    virtual qint64 sequencial_nota_saida() const = 0;
};

} // namespace notas_manuais

// The open manual-invoice window, null while there is none: the window sets it as it is made and
// clears it as it goes.
extern notas_manuais::NotaAvulsa *F_Nota_Avulsa;
