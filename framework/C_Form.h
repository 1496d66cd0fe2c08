#pragma once
// TF_Single_Form: the single window of the older generation: the exit button and menu item
// (Esc), key preview with Enter always moving to the next control (also in a memo; a grid moves
// its column), and a sizeable border.
#include "C_Global_Form.h"

class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    ~TF_Single_Form() override;

    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *Sair1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    void B_SairClick(QObject *Sender) override;
    virtual void Sair1Click(QObject *Sender);

protected:
    explicit TF_Single_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Single_Form"));
};
