#include "C_Consult_Form.h"

namespace {
constexpr GeracaoConsulta kGeracao{u"F_Consult_Form", u"Exibe detalhes", u"Imprime os dados", u"Exibe gráfico"};
} // namespace

TF_Consult_Form::TF_Consult_Form(QWidget *AOwner, const QString &name)
    : JanelaConsulta<TF_Single_Form>(AOwner, name, kGeracao)
{
    b_legenda = ToolBar1->addButton(QStringLiteral("&Legenda"), QStringLiteral("b_legenda"));
    ToolBar1->insertItemAfter(ToolButton1, b_legenda);
    ToolBar1->insertItemAfter(b_legenda, b_grafico);
    b_legenda->setVisible(false);
    b_grafico->setVisible(false);
}
