#pragma once
// "Justificativa Adiantamento Acerto": asked when the settlement items window is closed while
// advances paid to the rancher are still pending and not taken into the settlement. "C&onfirmar"
// logs the justification (3 to 400 characters, blanks counting) for the settlement at once, in a
// transaction of its own, and closes; "&Cancelar" closes without storing. The items window may
// close only when `gravouJustificativa` is true afterwards. Created, shown modally and released by
// the items window.
#include "C_Form5.h"
#include "core/Id.h"

namespace platform::controls {
class DBMemo;
class SpeedButton;
} // namespace platform::controls

class TF_ItemFaturamentoDetalheJustificativaAdiantamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Set by the opener: the settlement the justification is for.
    platform::Id idAcerto = 0;
    // True once a justification was stored in this showing.
    bool gravouJustificativa = false;

    platform::controls::DBMemo *edtJustificativa;
    platform::controls::SpeedButton *b_Cancelar;
    platform::controls::SpeedButton *b_Confirmar;

    void FormShow(QObject *Sender) override;
    void b_CancelarClick(QObject *Sender);
    void b_ConfirmarClick(QObject *Sender);

protected:
    explicit TF_ItemFaturamentoDetalheJustificativaAdiantamento(QWidget *AOwner = nullptr);
};

extern TF_ItemFaturamentoDetalheJustificativaAdiantamento *F_ItemFaturamentoDetalheJustificativaAdiantamento;
