#pragma once
// TF_Pesquisa5: the base of the newer search windows: a tool window that stays on top, with
// the popup menu items for exit (Esc) and search (F9), which the search windows bind.
#include "U_FormBase.h"

class TF_Pesquisa5 : public TF_FormBase {
    Q_OBJECT
public:

    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Sair1;
    platform::controls::MenuItem *Localizar1;

protected:
    explicit TF_Pesquisa5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Pesquisa5"));
};
