#include "U_DialogoOkCancela.h"

#include "ui/UiSeam.h"

using namespace platform::controls;

TF_DialogoOkCancela::TF_DialogoOkCancela(QWidget *AOwner, const QString &name, const GeracaoDialogo &geracao)
    : TF_FormBase(AOwner, name), m_geracao(geracao)
{
    criaBarraFerramentas();
    m_ok = ToolBar1->addButton(QStringLiteral("&OK"), geracao.nomeOk);
    m_ok->setGlyph(QStyle::SP_DialogOkButton);
    m_cancela = ToolBar1->addButton(QStringLiteral("&Cancela"), geracao.nomeCancela);
    m_cancela->setGlyph(QStyle::SP_DialogCancelButton);
    keyPreview = true;
}

void TF_DialogoOkCancela::Conclui(int resultado)
{
    if (m_geracao.conclusao == GeracaoDialogo::Conclusao::Fecha) {
        closeForm();
        return;
    }
    clearActiveControl(this);
    setModalResult(resultado);
}

void TF_DialogoOkCancela::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, m_geracao.enter);
}
