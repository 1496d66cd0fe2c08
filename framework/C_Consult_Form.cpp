#include "C_Consult_Form.h"

#include "report/PrintDialog.h"

using namespace platform::controls;

TF_Consult_Form::TF_Consult_Form(QWidget *AOwner, const QString &name) : TF_Single_Form(AOwner, name)
{
    setCaption(QStringLiteral("F_Consult_Form"));
    defineBorda(Borda::Redimensionavel, true, true);
    ToolButton1 = ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    b_legenda = ToolBar1->addButton(QStringLiteral("&Legenda"), QStringLiteral("b_legenda"));
    b_legenda->setVisible(false);
    b_grafico = ToolBar1->addButton(QStringLiteral("&Gráfico"), QStringLiteral("b_grafico"), QStringLiteral("Exibe gráfico"));
    b_grafico->setVisible(false);
    b_detalhe = ToolBar1->addButton(QStringLiteral("&Detalhes"), QStringLiteral("b_detalhe"), QStringLiteral("Exibe detalhes"));
    b_detalhe->setGlyph(QStyle::SP_FileDialogDetailedView);
    b_imprime = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("b_imprime"), QStringLiteral("Imprime os dados"));
    b_imprime->setGlyph(QStyle::SP_FileIcon);
    PrintDialog1 = new platform::report::PrintDialog(this, QStringLiteral("PrintDialog1"));
}
