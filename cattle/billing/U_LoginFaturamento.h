#pragma once
// "Login": the billing permission dialog. It never shows itself (its window is clipped away):
// the clerk types a database password blind and presses Enter; the dialog grants the permission
// when a second connection opens with the shown user and that password.
#include "C_Login.h"

class TF_LoginFaturamento : public TCF_Login {
    Q_OBJECT
public:
    int conectou = 0;
    QString current_user;
    int codigo_user = 0;

    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void B_OkClick(QObject *Sender) override;
    void B_CancelClick(QObject *Sender) override;

    // Asks the permission on behalf of `owner`: true when it is granted.
    static bool Permite(QWidget *owner);

protected:
    explicit TF_LoginFaturamento(QWidget *AOwner = nullptr);
};

extern TF_LoginFaturamento *F_LoginFaturamento;
