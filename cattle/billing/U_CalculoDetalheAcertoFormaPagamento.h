#pragma once
// "Detalhes da Forma de Pagamento" of the price-list calculation: a payment line of kind "R" of
// the window "Calculo do Faturamento de Entrada" (its Q_AcertoFormaPagamento). Due dates count
// from the server's date; no default accounting item is proposed; the percentage works nothing
// out; the item's description is written into the line but not shown; the species list is not
// bound (the host copies the chosen species before post). Its statements carry no program tag
// but the accounting-item lookup's.
#include "C_DetalheAcertoFormaPagamento.h"

class TF_CalculoDetalheAcertoFormaPagamento : public TCF_DetalheAcertoFormaPagamento {
    Q_OBJECT
public:
    ~TF_CalculoDetalheAcertoFormaPagamento() override;

    void SpeedButton1Click(QObject *Sender) override;

protected:
    explicit TF_CalculoDetalheAcertoFormaPagamento(QWidget *AOwner = nullptr);
    void EmpenhoPadrao(const QVariant &) override {}
};

extern TF_CalculoDetalheAcertoFormaPagamento *F_CalculoDetalheAcertoFormaPagamento;
