#include "C_Consult_Form5.h"

#include "U_OrdenacaoTitulo.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "core/Errors.h"

#include "report/PrintDialog.h"

using namespace platform::controls;

TF_Consult_Form5::TF_Consult_Form5(QWidget *AOwner, const QString &name) : TF_Single_Form5(AOwner, name)
{
    setCaption(QStringLiteral("F_Consult_Form5"));
    defineBorda(Borda::Redimensionavel, true, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    ToolButton1 = ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localizar"), QStringLiteral("B_Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    b_detalhe = ToolBar1->addButton(QStringLiteral("&Detalhes"), QStringLiteral("b_detalhe"),
                                    QStringLiteral("Exibir detalhes do item selecionado"));
    b_detalhe->setGlyph(QStyle::SP_FileDialogDetailedView);
    b_imprime = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("b_imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"));
    b_imprime->setGlyph(QStyle::SP_FileIcon);
    b_grafico = ToolBar1->addButton(QStringLiteral("&Gráfico"), QStringLiteral("b_grafico"),
                                    QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->setVisible(false);
    PrintDialog1 = new platform::report::PrintDialog(this, QStringLiteral("PrintDialog1"));
    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    clearActiveControl(this);
}

void TF_Consult_Form5::CliqueTitulo(DBGridColumn *Column)
{
    if (!Column || !Column->grid())
        return;
    auto *query = qobject_cast<platform::db::Query *>(Column->grid()->dataset());
    if (!query)
        throw platform::Exception(QStringLiteral("A grade não mostra uma consulta"));
    OrdenaPorCampo(*query, Column->fieldName);
}
