#include "C_Consult_Form5.h"

#include "U_OrdenacaoTitulo.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"

using namespace platform::controls;

namespace {
constexpr GeracaoConsulta kGeracao5{u"F_Consult_Form5", u"Exibir detalhes do item selecionado",
                                    u"Imprimir os dados da consulta", u"Exibir o gráfico da consulta"};
} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *AOwner, const QString &name)
    : JanelaConsulta<TF_Single_Form5>(AOwner, name, kGeracao5)
{
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localizar"), QStringLiteral("B_Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    ToolBar1->insertItemAfter(ToolButton1, B_Localiza);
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
