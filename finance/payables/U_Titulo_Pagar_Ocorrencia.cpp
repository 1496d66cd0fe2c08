/*
 * Builds a window holding a single read-only text box, which stays empty until the caller fills
 * mObservacao and then shows the window.
 */
#include "U_Titulo_Pagar_Ocorrencia.h"

#include "ui/LayoutBuilder.h"

using namespace platform::ui::layout;

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_Titulo_Pagar_Ocorrencia"))
{
    setCaption(QStringLiteral("Observação"));
    Column{margins(6, 6, 6, 6), grow(make(mObservacao, "mObservacao"))}.attachTo(ClientArea);
    mObservacao->setReadOnly(true);
    mObservacao->clear();
    defineTamanhoCliente(520, 240);
}
