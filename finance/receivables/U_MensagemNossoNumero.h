#pragma once
// "Limite da Faixa de Nosso Número atingido ...": the warning that a bank account's range of slip
// numbers has ended or is ending, with whom to call and how to silence it (the account option
// "Exibir aviso de término da faixa"). Shown modally by MostraMensagemNossoNumero; the range check
// itself is nosso_numero::AcabouFaixaNN (services/NossoNumero.h).
#include "C_Form5.h"
#include "NossoNumero.h"

#include <QVariant>

class QLabel;

class TF_MensagemNossoNumero : public TF_Single_Form5 {
    Q_OBJECT
public:
    QLabel *lblMensagem;
    QLabel *lblObservacao;
    QVariant SeqNumeroConta; // the account of the running check

protected:
    explicit TF_MensagemNossoNumero(QWidget *AOwner = nullptr);
};

extern TF_MensagemNossoNumero *F_MensagemNossoNumero;

// Creates the window into F_MensagemNossoNumero with the message and the account, shows it
// modally through the UI seam and releases it.
void MostraMensagemNossoNumero(const QString &mensagem, const QVariant &seqConta = {});

// The range check's warnings shown in that window.
class AvisoMensagemNossoNumero : public nosso_numero::Aviso {
public:
    void MostraMensagemNossoNumero(const QString &mensagem, const QVariant &seqConta) override
    {
        ::MostraMensagemNossoNumero(mensagem, seqConta);
    }
};
