#include "C_Pesquisa5.h"

using namespace platform::controls;

TF_Pesquisa5::TF_Pesquisa5(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("F_Pesquisa5"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    defineBorda(Borda::Ferramenta, false, false);
    defineTamanhoCliente(484, 320);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    Localizar1 = PopupMenu1->addItem(QStringLiteral("&Localizar"), QStringLiteral("Localizar1"), QKeySequence(Qt::Key_F9));
    setPopupMenu(PopupMenu1);
}
