#pragma once
// TFilter5: the small OK/cancel dialog of the newer windows (TF_DialogoOkCancela): OK and cancel
// first let the focused box write its value and close with their modal result; Enter moves to
// the next control (in a grid to the next column, also in a memo), a failing move is ignored.
#include "U_DialogoOkCancela.h"

class TFilter5 : public TF_DialogoOkCancela {
    Q_OBJECT
public:
    platform::controls::SpeedButton *SpeedButton2; // OK
    platform::controls::SpeedButton *SpeedButton1; // cancel

    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);

protected:
    explicit TFilter5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("Filter5"));
};
