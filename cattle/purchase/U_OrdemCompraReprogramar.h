#pragma once
// TF_OrdemCompraReprogramar ("Reprogramar para Nova Data de Abate"): one order of the list moved
// to a new slaughter and shipping date, its payment forms' due dates with it, the daily purchase
// cash of the old and new due dates adjusted (reprogramacao_ordem). It closes with OK once the
// move is stored; a refusal or a database error keeps it open.
#include "C_Form5.h"

#include "core/Id.h"

class QLabel;

namespace platform::controls {
class DBDateEdit;
}

class TF_OrdemCompraReprogramar : public TF_Single_Form5 {
    Q_OBJECT
public:
    platform::Id FIDOrdemCompraGado = 0;

    QLabel *lblDataAbate;
    platform::controls::DBDateEdit *edtDataAbate;
    QLabel *lblDataEmbarque;
    platform::controls::DBDateEdit *edtDataEmbarque;
    platform::controls::SpeedButton *btnReprogramar;

    virtual void btnReprogramarClick(QObject *Sender);

protected:
    // Create(AOwner, AID)
    explicit TF_OrdemCompraReprogramar(QWidget *AOwner = nullptr, platform::Id AID = 0);
};

extern TF_OrdemCompraReprogramar *F_OrdemCompraReprogramar;
