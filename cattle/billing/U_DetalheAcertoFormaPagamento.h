#pragma once
// "Detalhes da Forma de Pagamento": a payment line of the current invoice of the settlement
// items window ("Detalhe do Acerto"). The window creates it for one insertion, alteration or
// deletion of its Q_FormaPagamento and frees it afterwards; it reads the fields below in its
// own before-post rules while the dialog is open. The species chosen in the list is the current
// row of Q_EspecieTitulo (the list is not bound to the line: the host copies it).
//
// Beside the rules of the family, leaving the percentage box works out the line's value from the
// settlement's base (the current invoice's value for a legal entity, else the settlement's net
// value) plus its net occurrences, unless the line has a value and the percentage is unchanged.
#include "C_DetalheAcertoFormaPagamento.h"
#include "core/Id.h"

class TF_DetalheAcertoFormaPagamento : public TCF_DetalheAcertoFormaPagamento {
    Q_OBJECT
public:
    ~TF_DetalheAcertoFormaPagamento() override;

    // PERCENTAGEM and VALOR of the line when the dialog was shown.
    platform::Currency porcentagem_anterior;
    platform::Currency valor_anterior;
    // PERCENTAGEM as text at show and on entering the percentage box, and on leaving it: the
    // host compares them to learn whether the clerk changed the percentage.
    QString Old_Porcentagem;
    QString New_Porcentagem;
    // Credits minus debits of the settlement's occurrences, read when the percentage box is left.
    platform::Currency VvalorOcorrencia;

    // What the dialog reads of the billing list, the settlement form and the items window.
    static TContextoFormaPagamento ContextoDoAcerto();

    void FormShow(QObject *Sender) override;
    void DBEdit3Enter(QObject *Sender) override;
    void DBEdit3Exit(QObject *Sender) override;
    void DBEdit4Enter(QObject *Sender) override;
    void DBEdit4Exit(QObject *Sender) override;

protected:
    explicit TF_DetalheAcertoFormaPagamento(QWidget *AOwner = nullptr);
    // The settlement's date, or the order's slaughter date when the due dates count from it.
    QDate BaseVencimento() override;
    // By the payment lines' due-date rule (vencimento_acerto).
    QDate AjustaVencimento(const QDate &vencimento) override;
};

extern TF_DetalheAcertoFormaPagamento *F_DetalheAcertoFormaPagamento;
