#pragma once
// TF_OrdemCompraJustificativaPreco ("Justifique Negociação Acima da Tabela de Preços"): the
// justification of an order negotiated above the price table, typed when the order is closed.
// Both buttons and Esc only close it; the caller reads the memo however it was closed.
#include "C_Form5.h"

class QPlainTextEdit;

class TF_OrdemCompraJustificativaPreco : public TF_Single_Form5 {
    Q_OBJECT
public:
    QPlainTextEdit *MemoJustificativa;
    platform::controls::SpeedButton *bCancelar;

    virtual void bCancelarClick(QObject *Sender);

protected:
    explicit TF_OrdemCompraJustificativaPreco(QWidget *AOwner = nullptr);
};
