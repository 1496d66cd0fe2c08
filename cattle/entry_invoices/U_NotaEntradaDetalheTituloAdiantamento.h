#pragma once
// "Título Adiantamento": the open advance and contract payable titles of the invoice supplier's
// family in the company's family; "Adiciona no Vencimento" links the chosen ones to the invoice,
// all in one transaction, each read under its lock, and the list then shows only those still
// open. Opened by the invoice's due dates with the supplier's CNPJ and the company.
#include "C_OrdemCompraTituloAdiantamento.h"
#include "core/Id.h"

#include <functional>

class TF_NotaEntradaDetalheTituloAdiantamento : public TCF_OrdemCompraTituloAdiantamento {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalheTituloAdiantamento() override;

    // The invoice the titles go to.
    platform::Id SequencialNotaEntrada = 0;
    // After titles were linked (the detail reads its payable titles again).
    std::function<void()> AoVincular;

    // Opens the list for that CNPJ and company; false when it has no title.
    bool AbreTitulos(const QVariant &Cgc, platform::Id CodigoEmpresa);
    void SpeedButton1Click(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheTituloAdiantamento(QWidget *AOwner = nullptr);
};

extern TF_NotaEntradaDetalheTituloAdiantamento *F_NotaEntradaDetalheTituloAdiantamento;
