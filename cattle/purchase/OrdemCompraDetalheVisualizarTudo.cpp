// The hidden item "Visualizar Tudo" of the order detail and the weighing-generation button it
// shows: the item has no menu, only the key the company sets (parameter FUNCAO).
#include "U_LoginFaturamento.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/UiSeam.h"

void TF_OrdemCompraDetalhe::LigaVisualizarTudo()
{
    VisualizarTudo1 = new platform::controls::MenuItem(QStringLiteral("Visualizar Tudo"), this,
                                                       QStringLiteral("VisualizarTudo1"));
    VisualizarTudo1->setShortcutContext(Qt::WindowShortcut);
    addAction(VisualizarTudo1);
    VisualizarTudo1->onClick = [this](QObject *s) { VisualizarTudo1Click(s); };
    btnGeraPesagem->setToolTip(QStringLiteral("Gera Pesagem das Carcaças"));
    btnGeraPesagem->setVisible(false);
    btnGeraPesagem->onClick = [this](QObject *s) { btnGeraPesagemClick(s); };
}

void TF_OrdemCompraDetalhe::VisualizarTudo1Click(QObject *)
{
    // The billing's login dialog, owned by this window and released also when it fails.
    if (TF_LoginFaturamento::Permite(this))
        btnGeraPesagem->setVisible(btnGeraPesagem->isHidden());
}

void TF_OrdemCompraDetalhe::btnGeraPesagemClick(QObject *)
{
    platform::ui::showMessage(QStringLiteral("Função ainda não disponível."));
}
