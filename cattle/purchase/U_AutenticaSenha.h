#pragma once
// TF_AutenticaSenha ("Autenticação da Senha de Email"): asks the buyer's mail password before an
// order is e-mailed through a server that needs authentication. The caller fills the address,
// the remember flag and a remembered password, sets Autenticou to false, shows it modally and
// reads Autenticou, the flag and the password back.
#include "C_Form5.h"

class QCheckBox;
class QLineEdit;

class TF_AutenticaSenha : public TF_Single_Form5 {
    Q_OBJECT
public:
    QLineEdit *edtEmail;
    QLineEdit *edtSenha;
    QCheckBox *cbGravaSenha;
    platform::controls::SpeedButton *B_Confirma;
    // True only after a confirmation with a password.
    bool Autenticou = false;

    void FormShow(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    virtual void B_ConfirmaClick(QObject *Sender);

protected:
    explicit TF_AutenticaSenha(QWidget *AOwner = nullptr);
};
