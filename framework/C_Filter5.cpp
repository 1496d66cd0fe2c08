#include "C_Filter5.h"

#include "controls/Navigation.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
namespace ui = platform::ui;

TFilter5::TFilter5(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("Filter5"));
    criaBarraFerramentas();
    SpeedButton2 = ToolBar1->addButton(QStringLiteral("&OK"), QStringLiteral("SpeedButton2"));
    SpeedButton2->setGlyph(QStyle::SP_DialogOkButton);
    SpeedButton1 = ToolBar1->addButton(QStringLiteral("&Cancela"), QStringLiteral("SpeedButton1"));
    SpeedButton1->setGlyph(QStyle::SP_DialogCancelButton);
    keyPreview = true;

    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
}

void TFilter5::SpeedButton2Click(QObject *)
{
    clearActiveControl(this);
    setModalResult(ui::mrOk);
}

void TFilter5::SpeedButton1Click(QObject *)
{
    clearActiveControl(this);
    setModalResult(ui::mrCancel);
}

void TFilter5::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{false, true, true});
}
