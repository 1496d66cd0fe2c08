#include "C_Filter.h"

#include "controls/Navigation.h"

using namespace platform::controls;

TFilter::TFilter(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("Filter"));
    criaBarraFerramentas();
    B_OK = ToolBar1->addButton(QStringLiteral("&OK"), QStringLiteral("B_OK"));
    B_OK->setGlyph(QStyle::SP_DialogOkButton);
    B_Cancela = ToolBar1->addButton(QStringLiteral("&Cancela"), QStringLiteral("B_Cancela"));
    B_Cancela->setGlyph(QStyle::SP_DialogCancelButton);
    keyPreview = true;
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(356, 148);

    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject *s) { B_CancelaClick(s); };
}

void TFilter::B_OKClick(QObject *)
{
    closeForm();
}

void TFilter::B_CancelaClick(QObject *)
{
    closeForm();
}

void TFilter::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, true});
}
