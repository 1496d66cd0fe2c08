#include "C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("<Inserir um Título>"));
    criaBarraFerramentas();
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(5);
    ToolBar1->addItem(Panel_Separator_1);
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(398, 210);
}
