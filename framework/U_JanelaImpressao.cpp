#include "U_JanelaImpressao.h"

#include "report/PrintDialog.h"

#include <QCoreApplication>

TF_JanelaImpressao::TF_JanelaImpressao(QWidget *AOwner, const QString &name, const GeracaoImpressao &geracao)
    : TF_FormBase(AOwner, name), m_geracao(geracao)
{
    setCaption(QStringLiteral("Relatorio"));
    criaBarraFerramentas();
    B_Visualiza =
        ToolBar1->addButton(QStringLiteral("&Visualiza"), QStringLiteral("B_Visualiza"), geracao.dicaVisualiza);
    B_Imprime = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Imprime"), geracao.dicaImprime);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), geracao.dicaSair);
    B_Visualiza->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Imprime->setGlyph(QStyle::SP_DialogSaveButton);
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    defineBorda(Borda::Fixa, false, false);
    keyPreview = true;

    PrintDialog1 = new platform::report::PrintDialog(this, QStringLiteral("PrintDialog1"));
    PrintDialog1->pageNumbers = true;

    // The window's own preview and print run through the protected runners.
    B_Visualiza->onClick = [this](QObject *s) { ExecutaVisualiza(s); };
    B_Imprime->onClick = [this](QObject *s) { ExecutaImprime(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
}

TF_JanelaImpressao::~TF_JanelaImpressao() = default;

void TF_JanelaImpressao::FormCreate(QObject *)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BotaoClicado = false;
}

void TF_JanelaImpressao::FormKeyPress(QObject *, QChar &Key)
{
    platform::controls::enterKeyNavigation(this, Key, m_geracao.enter);
}

void TF_JanelaImpressao::B_VisualizaClick(QObject *) {}

void TF_JanelaImpressao::B_ImprimeClick(QObject *) {}

bool TF_JanelaImpressao::B_ConfiguraClick(QObject *)
{
    return PrintDialog1->execute();
}

void TF_JanelaImpressao::B_SairClick(QObject *)
{
    closeForm();
}

void TF_JanelaImpressao::ExecutaVisualiza(QObject *Sender)
{
    executaUmaVez(BotaoClicado, [&] { B_VisualizaClick(Sender); });
}

void TF_JanelaImpressao::ExecutaImprime(QObject *Sender)
{
    executaUmaVez(BotaoClicado, [&] { B_ImprimeClick(Sender); });
}
