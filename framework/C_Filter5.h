#pragma once
// TFilter5: the base of the small OK/cancel dialogs of the newer windows: a toolbar with OK and
// cancel above the descendant's own controls. OK and cancel first let the focused box write its
// value; Enter moves to the next control (in a grid to the next column).
#include "U_FormBase.h"

class TFilter5 : public TF_FormBase {
    Q_OBJECT
public:

    platform::controls::SpeedButton *SpeedButton2; // OK
    platform::controls::SpeedButton *SpeedButton1; // cancel

    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    void FormKeyPress(QObject *Sender, QChar &Key) override;

protected:
    explicit TFilter5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("Filter5"));
};
