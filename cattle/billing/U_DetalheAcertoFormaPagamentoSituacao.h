#pragma once
// "Detalhes Forma Pagamento" of a real settlement: a payment line "R" of "Detalhes do Acerto" of a
// real settlement (its Q_FormaPagamento). Due dates count from the server's date; no default
// accounting item is proposed; the species list is not bound (the host copies the chosen species
// before post). Leaving the percentage informs, without refusing, when the stored lines of the
// settlement would pass 100 %, and fills an empty value from the percentage of the net value;
// leaving the value of a changed line sets the percentage from it (left as it is when the net
// value is 0). Neither is rounded here: the line's columns keep two places.
#include "C_DetalheAcertoFormaPagamento.h"

class TF_DetalheAcertoFormaPagamentoSituacao : public TCF_DetalheAcertoFormaPagamento {
    Q_OBJECT
public:
    ~TF_DetalheAcertoFormaPagamentoSituacao() override;

    // Set by the host before the showing: "N" for a new line, "A" for a change; the settlement.
    QString situacao_pagamento;
    platform::Id idAcerto = 0;
    // PERCENTAGEM when the percentage box was entered.
    platform::Currency valor_anterior;

    void DBEdit3Enter(QObject *Sender) override;
    void DBEdit3Exit(QObject *Sender) override;
    void DBEdit4Exit(QObject *Sender) override;

protected:
    explicit TF_DetalheAcertoFormaPagamentoSituacao(QWidget *AOwner = nullptr);
    void EmpenhoPadrao(const QVariant &) override {}
};

extern TF_DetalheAcertoFormaPagamentoSituacao *F_DetalheAcertoFormaPagamentoSituacao;
