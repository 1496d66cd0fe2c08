#include "C_Print_Form.h"

#include "U_ZORVA.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"

using platform::controls::shortcutKeys;

namespace {
constexpr GeracaoImpressao kGeracao{u"Exibe o relatório no vídeo", u"Imprime o relatório", u"Fecha a tela",
                                    platform::controls::EnterKeyRules{false, true, false}};
} // namespace

TF_Print_Form::TF_Print_Form(QWidget *AOwner, const QString &name) : TF_JanelaImpressao(AOwner, name, kGeracao)
{
    ToolBar1->insertItemAfter(B_Imprime,
                              new platform::controls::ToolSeparator(ToolBar1, QStringLiteral("ToolButton1"), true));

    // the window's menu: its items have no handlers of their own
    PopupMenu1 = new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Visualiza1 = PopupMenu1->addItem(QStringLiteral("&Visualiza"), QStringLiteral("Visualiza1"),
                                     shortcutKeys(QStringLiteral("Ctrl+L")));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"),
                                   shortcutKeys(QStringLiteral("Ctrl+P")));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);
}

void TF_Print_Form::FormShow(QObject *)
{
    const bool pode = PermissaoAcao(QStringLiteral("print"), objectName());
    B_Imprime->setEnabled(pode);
    B_Visualiza->setEnabled(pode);
}
