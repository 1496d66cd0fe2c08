#pragma once
// TF_Print_Form: the report-parameter base of the older windows (TF_JanelaImpressao with this
// generation's design: a divider before exit, the window's menu with preview, print and exit
// items that have no handlers of their own, Enter always moving to the next control), which
// enables preview and print by the user's right to print in this window when shown.
#include "U_JanelaImpressao.h"

class TF_Print_Form : public TF_JanelaImpressao {
    Q_OBJECT
public:
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Visualiza1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Sair1;

    void FormShow(QObject *Sender) override;

protected:
    explicit TF_Print_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Print_Form"));
};
