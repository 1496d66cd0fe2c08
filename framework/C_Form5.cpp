#include "C_Form5.h"

#include "controls/Navigation.h"

#include <QCoreApplication>

using namespace platform::controls;

TF_Single_Form5::TF_Single_Form5(QWidget *AOwner, const QString &name) : TF_Global_Form5(AOwner, name)
{
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    PopupMenu3 = new PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu3);
    keyPreview = true;
    defineBorda(Borda::Redimensionavel, true, false);

    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_Single_Form5::~TF_Single_Form5()
{
}

void TF_Single_Form5::FormCreate(QObject *)
{
    // The window that opened this one repaints before this one builds itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, false});
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    closeForm();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->performClick();
}
