#pragma once
// "Faturamento Detalhe Observações": the observations of the current settlement's entry invoice,
// on the settlement form's Q_NotaEntrada. Created with the settlement form; shown, it fills an
// empty observation with the default text of the entry invoices.
#include "C_Form5.h"

namespace platform::controls {
class DBMemo;
}

class TF_FaturamentoDetalheObservacao : public TF_Single_Form5 {
    Q_OBJECT
public:
    platform::controls::DBMemo *DBMemo1; // "Observações Adicionais de Interesse do Fisco"
    platform::controls::DBMemo *DBMemo2; // "Observações Adicionais"

    void FormShow(QObject *Sender) override;

protected:
    explicit TF_FaturamentoDetalheObservacao(QWidget *AOwner = nullptr);
};

extern TF_FaturamentoDetalheObservacao *F_FaturamentoDetalheObservacao;
