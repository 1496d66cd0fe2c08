#pragma once
// TF_Single_Form5: the single window of the newer generation. Adds the exit button and the
// window's popup menu with the exit item on Esc, key preview with Enter moving to the next
// control (a memo keeps Enter, a grid moves its column), and a sizeable border.
#include "C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    ~TF_Single_Form5() override;

    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *Sair1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_SairClick(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

protected:
    explicit TF_Single_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Single_Form5"));
};
