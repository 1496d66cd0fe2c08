#pragma once
// TCF_DetailGrid7: the generation-7 record window: new, save and exit buttons, the window's
// popup menu (new on Insert, save on Ctrl+S, exit on Ctrl+F4 without a handler) and the popup
// menu for a sub-grid (add, modify, delete, without handlers).
#include "C_Global_Form7.h"

class TCF_DetailGrid7 : public TCF_Global_Form7 {
    Q_OBJECT
public:

    platform::controls::SpeedButton *B_Novo;
    platform::controls::SpeedButton *B_Grava;
    platform::controls::ToolSeparator *Template_Separator2;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *Detail_PopupMenu;
    platform::controls::MenuItem *Novo1;
    platform::controls::MenuItem *Grava1;
    platform::controls::MenuItem *Sair1;
    platform::controls::PopupMenu *Child_PopupMenu;
    platform::controls::MenuItem *Adiciona1;
    platform::controls::MenuItem *Modifica1;
    platform::controls::MenuItem *Exclui1;

    // The window prepares a new record: its show handler runs with the button as sender.
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_Novo2Click(QObject *Sender);
    virtual void B_Grava2Click(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);

protected:
    explicit TCF_DetailGrid7(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("CF_DetailGrid7"));
};
