#pragma once
// TFilter: the base of the small OK/cancel dialogs of the older windows: a toolbar with OK and
// cancel that close the dialog (descendants set the modal result or act first), and Enter moving
// to the next control (a memo keeps it, a grid moves its column).
#include "U_FormBase.h"

class TFilter : public TF_FormBase {
    Q_OBJECT
public:

    platform::controls::SpeedButton *B_OK;
    platform::controls::SpeedButton *B_Cancela;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    void FormKeyPress(QObject *Sender, QChar &Key) override;

protected:
    explicit TFilter(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("Filter"));
};
