#pragma once
// TF_Single_Form: the single window of the older generation (JanelaSimples over TF_Global_Form):
// the exit button ("Cerra la pantalla") and the exit item "&Salir" on Esc; Enter always moves to
// the next control, also in a memo (a grid moves its column); the exit button runs the root's
// close first.
#include "C_Global_Form.h"
#include "U_JanelaSimples.h"

class TF_Single_Form : public JanelaSimples<TF_Global_Form> {
    Q_OBJECT
public:
    ~TF_Single_Form() override;

    void B_SairClick(QObject *Sender) override;

protected:
    explicit TF_Single_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Single_Form"));
};
