/*
 * Gives a payment line its starting figures: ContextoDaLista copies what the dialog needs out of
 * the list's datasets into a TContextoFormaPagamento, and DBEdit3Exit later works from the copy in
 * Contexto, not from the list itself.
 */
#include "U_AcertoDetalheItem.h"

#include "U_RegrasAcerto.h"
#include "controls/DBComboBox.h"
#include "db/Field.h"

using platform::db::Dataset;

TF_AcertoDetalheItem *F_AcertoDetalheItem = nullptr;

TContextoFormaPagamento TF_AcertoDetalheItem::ContextoDaLista(const Dataset &acerto, const Dataset *parametros)
{
    TContextoFormaPagamento c;
    // A closed or empty dataset has no row to read, so its fields keep the defaults of the new
    // context.
    if (acerto.active() && !acerto.isEmpty()) {
        c.codigoEmpresa = acerto.fieldByName(QStringLiteral("Empresa")).asId();
        c.compraTransferencia = acerto.fieldByName(QStringLiteral("COMPRA_TRANSFERENCIA")).asInteger();
        c.valorLiquido = acerto.fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
    }
    if (parametros && parametros->active() && !parametros->isEmpty())
        c.empenhoTransferencia = parametros->fieldByName(QStringLiteral("EMPENHO_TRANSFERENCIA")).value();
    return c;
}

TF_AcertoDetalheItem::TF_AcertoDetalheItem(QWidget *AOwner)
    : TCF_DetalheAcertoFormaPagamento(AOwner, QStringLiteral("F_AcertoDetalheItem"))
{
    if (!F_AcertoDetalheItem)
        F_AcertoDetalheItem = this;
    setCaption(QStringLiteral("Itens do Acerto Forma de Pagamento"));
    Programa = QStringLiteral("/*PRG# 7347*/");
    DBLookupComboBox1->bind(DS_FormaPagamento, QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
}

TF_AcertoDetalheItem::~TF_AcertoDetalheItem()
{
    if (F_AcertoDetalheItem == this)
        F_AcertoDetalheItem = nullptr;
}

// A line that has a value keeps it.
void TF_AcertoDetalheItem::DBEdit3Exit(QObject *)
{
    // Null and zero both count as no value. With a net value of 1,000.00, entering 25 percent
    // fills 250.00; changing the percentage to 30 afterwards leaves 250.00 until the value is
    // cleared.
    const platform::db::Field &valor = campo("VALOR");
    if (!valor.isNull() && !valor.asCurrency().isZero())
        return;
    campo("VALOR").setAsCurrency(PorcentagemDe(campo("PERCENTAGEM").asCurrency(), Contexto.valorLiquido));
}
