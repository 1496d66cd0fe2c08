/*
 * Builds a window around one multi-line text box that fills the client area, relabels the
 * inherited B_Sair as the confirm button and adds a cancel button after it on the same toolbar.
 */
#include "U_OrdemCompraJustificativaPreco.h"

#include "controls/ToolBar.h"
#include "ui/LayoutBuilder.h"

#include <QPlainTextEdit>

TF_OrdemCompraJustificativaPreco::TF_OrdemCompraJustificativaPreco(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_OrdemCompraJustificativaPreco"))
{
    setCaption(QStringLiteral("Justifique Negociação Acima da Tabela de Preços"));
    B_Sair->setText(QStringLiteral("&Confirmar"));
    B_Sair->setGlyph(QStyle::SP_DialogApplyButton);
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator1"));
    bCancelar = ToolBar1->addButton(QStringLiteral("C&ancelar"), QStringLiteral("bCancelar"),
                                    QStringLiteral("Fechar a tela"));
    bCancelar->setGlyph(QStyle::SP_DialogCancelButton);

    using namespace platform::ui::layout;
    Column{noMargins(), grow(make(MemoJustificativa, "MemoJustificativa"))}.attachTo(ClientArea);
    defineTamanhoCliente(520, 260);

    // The lambda calls the virtual method, so a derived window can override bCancelarClick without
    // wiring the button again.
    bCancelar->onClick = [this](QObject *s) { bCancelarClick(s); };
}

void TF_OrdemCompraJustificativaPreco::bCancelarClick(QObject *)
{
    closeForm();
}
