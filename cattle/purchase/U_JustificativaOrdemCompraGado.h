#pragma once
// "Justificativa Ordem de Compra Gado": the reason of an order's cancellation, typed into the
// order list's row while it is in edit. "&Gravar" closes the window and saves the row with the
// reason at once; closing it otherwise leaves the reason in the row for the cancellation to save.
#include "C_Form.h"

namespace platform::controls {
class DBMemo;
}

class TF_JustificativaOrdemCompraGado : public TF_Single_Form {
    Q_OBJECT
public:
    platform::controls::DBMemo *DBMemo1;

    void B_SairClick(QObject *Sender) override;

protected:
    explicit TF_JustificativaOrdemCompraGado(QWidget *AOwner = nullptr);
};

extern TF_JustificativaOrdemCompraGado *F_JustificativaOrdemCompraGado;
