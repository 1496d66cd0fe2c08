#include "C_Print_Form.h"

#include "U_ZORVA.h"
#include "controls/Menu.h"
#include "controls/Navigation.h"
#include "controls/ToolBar.h"
#include "report/PrintDialog.h"

#include <QCoreApplication>
#include <QPointer>

TF_Print_Form::TF_Print_Form(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("Relatorio"));
    criaBarraFerramentas();
    B_Visualiza = ToolBar1->addButton(QStringLiteral("&Visualiza"), QStringLiteral("B_Visualiza"),
                                      QStringLiteral("Exibe o relatório no vídeo"));
    B_Imprime = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Imprime"),
                                    QStringLiteral("Imprime o relatório"));
    ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fecha a tela"));
    B_Visualiza->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Imprime->setGlyph(QStyle::SP_DialogSaveButton);
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    defineBorda(Borda::Fixa, false, false);
    keyPreview = true;

    PrintDialog1 = new platform::report::PrintDialog(this, QStringLiteral("PrintDialog1"));
    // the window's menu: its items have no handlers of their own
    PopupMenu1 = new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Visualiza1 = PopupMenu1->addItem(QStringLiteral("&Visualiza"), QStringLiteral("Visualiza1"),
                                     platform::controls::shortcutKeys(QStringLiteral("Ctrl+L")));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"),
                                   platform::controls::shortcutKeys(QStringLiteral("Ctrl+P")));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"),
                                platform::controls::shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    // The window's own preview and print run through the protected runners.
    B_Visualiza->onClick = [this](QObject *s) { ExecutaVisualiza(s); };
    B_Imprime->onClick = [this](QObject *s) { ExecutaImprime(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
}

void TF_Print_Form::FormCreate(QObject *)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BotaoClicado = false;
}

void TF_Print_Form::FormShow(QObject *)
{
    const bool pode = PermissaoAcao(QStringLiteral("print"), objectName());
    B_Imprime->setEnabled(pode);
    B_Visualiza->setEnabled(pode);
}

void TF_Print_Form::FormKeyPress(QObject *, QChar &Key)
{
    platform::controls::enterKeyNavigation(this, Key, platform::controls::EnterKeyRules{false, true, false});
}

void TF_Print_Form::B_VisualizaClick(QObject *) {}

void TF_Print_Form::B_ImprimeClick(QObject *) {}

bool TF_Print_Form::B_ConfiguraClick(QObject *)
{
    return PrintDialog1->execute();
}

void TF_Print_Form::B_SairClick(QObject *)
{
    closeForm();
}

void TF_Print_Form::ExecutaVisualiza(QObject *Sender)
{
    executaUmaVez(BotaoClicado, [&] { B_VisualizaClick(Sender); });
}

void TF_Print_Form::ExecutaImprime(QObject *Sender)
{
    executaUmaVez(BotaoClicado, [&] { B_ImprimeClick(Sender); });
}
