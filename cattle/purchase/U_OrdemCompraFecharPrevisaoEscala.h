#pragma once
// TF_OrdemCompraFecharPrevisaoEscala ("Fechar Previsão de Abate"): the slaughter forecast of the
// list's production line on a day, closed or reopened. The action follows the button's caption,
// which the list copies from its own button: "&Fechar Previsão Abate" closes, any other reopens.
// A refusal or a database error keeps the dialog open; a done action closes it.
#include "C_Form5.h"

#include "core/Id.h"

#include <QDate>

class QLabel;

namespace platform::controls {
class DBDateEdit;
}

class TF_OrdemCompraFecharPrevisaoEscala : public TF_Single_Form5 {
    Q_OBJECT
public:
    QDate vDataAbate;
    platform::Id vIdLinhaProducao = 0;

    QLabel *lblDataAbate;
    platform::controls::DBDateEdit *edtDataAbate;
    platform::controls::SpeedButton *btnFechar;

    void FormShow(QObject *Sender) override;
    virtual void btnFecharClick(QObject *Sender);

protected:
    explicit TF_OrdemCompraFecharPrevisaoEscala(QWidget *AOwner = nullptr);
};

extern TF_OrdemCompraFecharPrevisaoEscala *F_OrdemCompraFecharPrevisaoEscala;
