#pragma once
// "Itens do Acerto Forma de Pagamento": a payment line of a settlement in an order's settlement
// list (its detail's Q_FormaPagamento). Due dates count from the server's date; the species
// list is bound to the line; leaving the percentage box gives a line without value its share of
// the settlement's net value.
//
// The host fills `Contexto` from the list's current row and its parameters with ContextoDaLista
// before the dialog is shown.
#include "C_DetalheAcertoFormaPagamento.h"

class TF_AcertoDetalheItem : public TCF_DetalheAcertoFormaPagamento {
    Q_OBJECT
public:
    ~TF_AcertoDetalheItem() override;

    // From a settlement row of the list ("Empresa", COMPRA_TRANSFERENCIA, VALOR_LIQUIDO) and
    // the company's cattle parameters (EMPENHO_TRANSFERENCIA; none when null).
    static TContextoFormaPagamento ContextoDaLista(const platform::db::Dataset &acerto,
                                                   const platform::db::Dataset *parametros);

    void DBEdit3Exit(QObject *Sender) override;

protected:
    explicit TF_AcertoDetalheItem(QWidget *AOwner = nullptr);
};

extern TF_AcertoDetalheItem *F_AcertoDetalheItem;
