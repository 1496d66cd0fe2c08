/*
 * Builds the modal window that warns about a bank account's slip-number range;
 * MostraMensagemNossoNumero creates it in the global pointer, fills in the message and the
 * account, blocks until it is closed and then destroys it.
 */
#include "U_MensagemNossoNumero.h"

#include "ui/Form.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QScopeGuard>

TF_MensagemNossoNumero *F_MensagemNossoNumero = nullptr;

TF_MensagemNossoNumero::TF_MensagemNossoNumero(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_MensagemNossoNumero"))
{
    setCaption(QStringLiteral("Limite da Faixa de Nosso Número atingido ..."));
    B_Sair->setText(QStringLiteral("Ok"));
    using namespace platform::ui::layout;
    Column{margins(12, 10, 12, 10), spacing(10), grow(make(lblMensagem, "lblMensagem", textAlignment(Qt::AlignCenter))),
           make(lblObservacao, "lblObservacao", textAlignment(Qt::AlignCenter),
                text(QStringLiteral("Observação: Caso não deseje visualizar esta mensagem até que se atualize\n"
                                    "a Faixa de números válidos, acesse o cadastro de Contas Correntes\n"
                                    "e desmarque a opção de \"Exibir aviso de término da faixa\".")))}
        .attachTo(ClientArea);
    lblMensagem->setWordWrap(true);
    defineTamanhoCliente(560, 300);
}

void MostraMensagemNossoNumero(const QString &mensagem, const QVariant &seqConta)
{
    F_MensagemNossoNumero = platform::ui::create<TF_MensagemNossoNumero>();
    // The guard needs no capture because the pointer is global. It runs however the function ends,
    // also when filling or showing the window throws, and resetting the pointer to null keeps
    // later code from reaching the destroyed window.
    const auto libera = qScopeGuard([] {
        delete F_MensagemNossoNumero;
        F_MensagemNossoNumero = nullptr;
    });
    // The message's lines are carriage returns, as the label shows them.
    F_MensagemNossoNumero->lblMensagem->setText(QString(mensagem).replace(u'\r', u'\n'));
    F_MensagemNossoNumero->SeqNumeroConta = seqConta;
    F_MensagemNossoNumero->showModal();
}
