/*
 * Adapts the shared payment-line dialog to the price-list calculation: it sets its own caption,
 * hides the item description and lends the inherited accounting-item lookup a program tag for the
 * length of one call.
 */
#include "U_CalculoDetalheAcertoFormaPagamento.h"

#include "controls/DBText.h"

TF_CalculoDetalheAcertoFormaPagamento *F_CalculoDetalheAcertoFormaPagamento = nullptr;

TF_CalculoDetalheAcertoFormaPagamento::TF_CalculoDetalheAcertoFormaPagamento(QWidget *AOwner)
    : TCF_DetalheAcertoFormaPagamento(AOwner, QStringLiteral("F_CalculoDetalheAcertoFormaPagamento"))
{
    if (!F_CalculoDetalheAcertoFormaPagamento)
        F_CalculoDetalheAcertoFormaPagamento = this;
    setCaption(QStringLiteral("Detalhes da Forma de Pagamento"));
    // The item's description is written into the line, not shown.
    DBText2->setVisible(false);
}

TF_CalculoDetalheAcertoFormaPagamento::~TF_CalculoDetalheAcertoFormaPagamento()
{
    if (F_CalculoDetalheAcertoFormaPagamento == this)
        F_CalculoDetalheAcertoFormaPagamento = nullptr;
}

// Only the accounting-item lookup carries the program tag.
void TF_CalculoDetalheAcertoFormaPagamento::SpeedButton1Click(QObject *Sender)
{
    Programa = QStringLiteral("/*PRG# 3312*/");
    // Clears the tag when the scope ends, also when the inherited lookup throws, so that later
    // statements of this dialog go out untagged.
    struct Volta {
        QString &p;
        ~Volta() { p.clear(); }
    } volta{Programa};
    TCF_DetalheAcertoFormaPagamento::SpeedButton1Click(Sender);
}
