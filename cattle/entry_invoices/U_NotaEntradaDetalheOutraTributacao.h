#pragma once
// "Detalhes do Imposto": one other tax of the invoice open in the detail window (its
// Q_Outra_Tributacao): IRRF and INSS typed with rate 0, Funrural on the invoice's total, any
// other entry tax of the company's country as rate × base; under NF-e the taxes the system
// generates cannot be typed. The detail creates it for one add, change or delete.
#include "C_NotaEntradaDetalheOutraTributacao.h"

class TF_NotaEntradaDetalhe;

class TF_NotaEntradaDetalheOutraTributacao : public TCF_NotaEntradaDetalheOutraTributacao {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalheOutraTributacao() override;

    void FormShow(QObject *Sender) override;
    void b_impostoClick(QObject *Sender);
    void DBEdit4Exit(QObject *Sender);
    // Rate and base.
    void DBEdit1Exit(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheOutraTributacao(QWidget *AOwner = nullptr);

private:
    TF_NotaEntradaDetalhe *Detalhe() const;
    platform::db::Field &Campo(const char *nome) const;
};

extern TF_NotaEntradaDetalheOutraTributacao *F_NotaEntradaDetalheOutraTributacao;
