#include "C_Form.h"

#include "controls/Navigation.h"

#include <QCoreApplication>

using namespace platform::controls;

TF_Single_Form::TF_Single_Form(QWidget *AOwner, const QString &name) : TF_Global_Form(AOwner, name)
{
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Cerra la pantalla"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    PopupMenu3 = new PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("&Salir"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu3);
    keyPreview = true;
    defineBorda(Borda::Redimensionavel, true, false);

    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_Single_Form::~TF_Single_Form()
{
}

void TF_Single_Form::FormCreate(QObject *)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form::FormShow(QObject *) {}

void TF_Single_Form::FormDestroy(QObject *) {}

void TF_Single_Form::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{false, true, false});
}

void TF_Single_Form::B_SairClick(QObject *Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    // Closed once: a window that is already closed is not asked again.
    if (isVisible())
        closeForm();
}

void TF_Single_Form::Sair1Click(QObject *)
{
    B_Sair->performClick();
}
