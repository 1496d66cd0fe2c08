#include "C_Global_Form.h"

TF_Global_Form::TF_Global_Form(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("<Inserir um Título>"));
    criaBarraFerramentas();
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(398, 210);
}

void TF_Global_Form::B_SairClick(QObject *)
{
    closeForm();
}
