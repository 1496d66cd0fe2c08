#include "C_DetailGrid7.h"

using namespace platform::controls;

TCF_DetailGrid7::TCF_DetailGrid7(QWidget *AOwner, const QString &name) : TCF_Global_Form7(AOwner, name)
{
    setCaption(QStringLiteral("CF_DetailGrid7"));
    defineBorda(Borda::Fixa, true, false);
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"),
                                 QStringLiteral("Gravar e inserir um registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Grava = ToolBar1->addButton(QStringLiteral("&Grava"), QStringLiteral("B_Grava"),
                                  QStringLiteral("Gravar e fechar a tela"));
    B_Grava->setGlyph(QStyle::SP_DialogSaveButton);
    Template_Separator2 = ToolBar1->addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    Detail_PopupMenu = new PopupMenu(this, QStringLiteral("Detail_PopupMenu"));
    Novo1 = Detail_PopupMenu->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Grava1 = Detail_PopupMenu->addItem(QStringLiteral("&Grava"), QStringLiteral("Grava1"),
                                       QKeySequence(Qt::CTRL | Qt::Key_S));
    Detail_PopupMenu->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = Detail_PopupMenu->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F4));
    Sair1->setEnabled(false); // the exit item of this generation has no action
    setPopupMenu(Detail_PopupMenu);

    Child_PopupMenu = new PopupMenu(this, QStringLiteral("Child_PopupMenu"));
    Adiciona1 = Child_PopupMenu->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = Child_PopupMenu->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"),
                                         shortcutKeys(QStringLiteral("Ctrl+Enter")));
    Exclui1 = Child_PopupMenu->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"),
                                       shortcutKeys(QStringLiteral("Ctrl+Del")));

    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { B_Novo2Click(s); };
    Grava1->onClick = [this](QObject *s) { B_Grava2Click(s); };
}

void TCF_DetailGrid7::B_NovoClick(QObject *)
{
    if (OnShow)
        OnShow(B_Novo);
}

void TCF_DetailGrid7::B_Novo2Click(QObject *)
{
    B_Novo->performClick();
}

void TCF_DetailGrid7::B_Grava2Click(QObject *)
{
    B_Grava->performClick();
}

void TCF_DetailGrid7::B_SairClick(QObject *)
{
    closeForm();
}
