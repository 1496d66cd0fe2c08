#pragma once
// TF_DialogoOkCancela: the small OK/cancel dialog, one implementation for every generation: a
// toolbar with OK and cancel above the descendant's own controls, key preview with the
// generation's Enter rule, and what OK and cancel do by the generation (Conclui).
//
// TFilter5 and TFilter are this dialog with their generation's button names, handlers and
// policies (GeracaoDialogo below).
#include "U_FormBase.h"
#include "controls/Navigation.h"
#include "core/TextConstant.h"

// How a generation of the small dialog differs.
struct GeracaoDialogo {
    // How OK and cancel end the dialog.
    enum class Conclusao {
        // The focused box writes its field, then the dialog closes with the button's modal result.
        ComResultado,
        // The dialog closes; the descendant sets the modal result (or acts) before.
        Fecha,
    };
    platform::TextConstant nomeOk;
    platform::TextConstant nomeCancela;
    Conclusao conclusao;
    platform::controls::EnterKeyRules enter;
};

class TF_DialogoOkCancela : public TF_FormBase {
    Q_OBJECT
public:
    void FormKeyPress(QObject *Sender, QChar &Key) override;

protected:
    TF_DialogoOkCancela(QWidget *AOwner, const QString &name, const GeracaoDialogo &geracao);
    // Ends the dialog as OK (mrOk) or cancel (mrCancel) by the generation's way.
    void Conclui(int resultado);

    platform::controls::SpeedButton *m_ok;
    platform::controls::SpeedButton *m_cancela;

private:
    const GeracaoDialogo m_geracao;
};
