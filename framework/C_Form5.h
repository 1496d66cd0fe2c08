#pragma once
// TF_Single_Form5: the single window of the newer generation (JanelaSimples over TF_Global_Form5):
// the exit button ("Fechar a tela") and the exit item "&Sair" on Esc; Enter moves to the next
// control, a memo keeps it and a grid moves its column.
#include "C_Global_Form5.h"
#include "U_JanelaSimples.h"

class TF_Single_Form5 : public JanelaSimples<TF_Global_Form5> {
    Q_OBJECT
public:
    ~TF_Single_Form5() override;

protected:
    explicit TF_Single_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Single_Form5"));
};
