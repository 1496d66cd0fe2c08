#pragma once
// Load invoicing, freight bills and returns as the other subsystems reach them. Their windows are
// not built yet; what the receivable titles read of them while they are open is declared here, so
// that each window fills it when it lands and nothing else changes.
#include <QtGlobal>

namespace logistica {

// The invoiced notes of a load list ("F_Nota_Faturada") as the receivable title list reads it:
// while it exists and the list does not work for a manual invoice, a saved title is linked to the
// note the window stands on, and a new title skips the local company's exit check.
class NotaFaturada {
public:
    virtual ~NotaFaturada() = default;
    // The current row of its Q_Nota_Fiscal.
    virtual qint64 sequencial_pedido() const = 0;
    virtual qint64 sequencial_nota_saida() const = 0;
};

// The billing detail of an outgoing note ("F_Faturamento_Nota_Saida"): only whether it is open
// counts (a title of origin "F" is made, and its value typed, only then).
class FaturamentoNotaSaida {
public:
    virtual ~FaturamentoNotaSaida() = default;
};

// The returns-of-goods wizard (TF_DevolucaoMercadoriaAssistente) as the title editor reads it:
// while the wizard is in its title step, the title it opened through the list's "Novo" is saved
// into the wizard's own transaction, which commits it with the rest of the return.
class DevolucaoMercadoriaAssistente {
public:
    virtual ~DevolucaoMercadoriaAssistente() = default;
    virtual bool titulo_devolucao() const = 0;
};

} // namespace logistica

// The open windows, null while there is none: each window sets its own as it is made and clears it
// as it goes.
extern logistica::NotaFaturada *F_Nota_Faturada;
extern logistica::FaturamentoNotaSaida *F_Faturamento_Nota_Saida;
