#pragma once
// TFilter: the small OK/cancel dialog of the older windows (TF_DialogoOkCancela): OK and cancel
// close the dialog (descendants set the modal result or act first); Enter moves to the next
// control (a memo keeps it, a grid moves its column), a failing move is ignored.
#include "U_DialogoOkCancela.h"

class TFilter : public TF_DialogoOkCancela {
    Q_OBJECT
public:
    platform::controls::SpeedButton *B_OK;
    platform::controls::SpeedButton *B_Cancela;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);

protected:
    explicit TFilter(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("Filter"));
};
