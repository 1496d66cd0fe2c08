/*
 * Keeps percentage and value of a real settlement's payment line in step while the clerk edits
 * either one. Leaving the percentage box checks the settlement's total and may fill an empty
 * value; leaving the value box works the percentage back. The host must set situacao_pagamento and
 * idAcerto before showing the dialog, because the total depends on both.
 */
#include "U_DetalheAcertoFormaPagamentoSituacao.h"

#include "AcertoReal.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "core/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::Decimal;
namespace ui = platform::ui;

TF_DetalheAcertoFormaPagamentoSituacao *F_DetalheAcertoFormaPagamentoSituacao = nullptr;

TF_DetalheAcertoFormaPagamentoSituacao::TF_DetalheAcertoFormaPagamentoSituacao(QWidget *AOwner)
    : TCF_DetalheAcertoFormaPagamento(AOwner, QStringLiteral("F_DetalheAcertoFormaPagamentoSituacao"))
{
    if (!F_DetalheAcertoFormaPagamentoSituacao)
        F_DetalheAcertoFormaPagamentoSituacao = this;
    setCaption(QStringLiteral("Detalhes Forma Pagamento"));
    Programa = QStringLiteral("/*PRG# 3313*/");
}

TF_DetalheAcertoFormaPagamentoSituacao::~TF_DetalheAcertoFormaPagamentoSituacao()
{
    if (F_DetalheAcertoFormaPagamentoSituacao == this)
        F_DetalheAcertoFormaPagamentoSituacao = nullptr;
}

void TF_DetalheAcertoFormaPagamentoSituacao::DBEdit3Enter(QObject *)
{
    valor_anterior = campo("PERCENTAGEM").asCurrency();
}

void TF_DetalheAcertoFormaPagamentoSituacao::DBEdit3Exit(QObject *)
{
    const Currency p = campo("PERCENTAGEM").asCurrency();
    const Currency s = acerto_real::SomaPorcentagens(BaseDados(), idAcerto);
    // The stored sum already holds a changed line's old share, so that share is taken out first:
    // stored 100, old 40, new 30 gives 90. A new line is simply added: stored 60 plus 50 gives 110
    // and the message.
    const Currency total = situacao_pagamento == QLatin1String("N") ? p + s : s - valor_anterior + p;
    if (total > Currency::fromText(u"100")) {
        // Only information: the host's store rules refuse a line.
        ui::messageDlg(QStringLiteral("Porcentagem não deve ultrapassar a 100% !"), ui::MsgType::Information, ui::mbOK);
        DBEdit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only a null value is filled, so an amount already entered stays. With a net value of
    // 8,000.00, 25 percent gives 2,000.00.
    if (campo("VALOR").isNull())
        campo("VALOR").setAsDecimal(
            divide(Decimal(p) * Decimal(Contexto.valorLiquido), Decimal(100), 8, platform::Rounding::HalfEven));
}

void TF_DetalheAcertoFormaPagamentoSituacao::DBEdit4Exit(QObject *)
{
    // An unchanged line is left alone, and a zero net value would be the divisor below. Otherwise
    // 2,000.00 of 8,000.00 gives 25.
    if (!MainTable || !MainTable->modified() || campo("VALOR").isNull() || Contexto.valorLiquido.isZero())
        return;
    campo("PERCENTAGEM")
        .setAsDecimal(divide(Decimal(campo("VALOR").asCurrency()) * Decimal(100), Decimal(Contexto.valorLiquido), 8,
                             platform::Rounding::HalfEven));
}
