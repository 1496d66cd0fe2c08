/*
 * Edits the cancellation reason directly in the current row of the order form's MainTable, through
 * a memo bound to its data source. The exit button, relabelled as save, closes the window and
 * posts that row.
 */
#include "U_JustificativaOrdemCompraGado.h"

#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "controls/DBMemo.h"
#include "controls/Navigation.h"
#include "db/Query.h"
#include "ui/LayoutBuilder.h"

TF_JustificativaOrdemCompraGado *F_JustificativaOrdemCompraGado = nullptr;

TF_JustificativaOrdemCompraGado::TF_JustificativaOrdemCompraGado(QWidget *AOwner)
    : TF_Single_Form(AOwner, QStringLiteral("F_JustificativaOrdemCompraGado"))
{
    setCaption(QStringLiteral("Justificativa Ordem de Compra Gado"));
    B_Sair->setText(QStringLiteral("&Gravar"));
    using namespace platform::ui::layout;
    Column{margins(4, 4, 4, 4), make(DBMemo1, "DBMemo1")}.attachTo(ClientArea);
    // Without an order form the memo stays unbound, and B_SairClick saves nothing.
    if (F_OrdemCompra)
        DBMemo1->bind(F_OrdemCompra->DS_MainTable, QStringLiteral("JUSTIFICATIVA_CANCELAMENTO"));
    defineTamanhoCliente(480, 220);
}

void TF_JustificativaOrdemCompraGado::B_SairClick(QObject *Sender)
{
    TF_Single_Form::B_SairClick(Sender);
    if (!F_OrdemCompra)
        return;
    platform::db::Query &ordem = *F_OrdemCompra->MainTable;
    if (!EmEdicao(&ordem))
        return;
    AplicaEmTransacao(ordem, [&ordem] { ordem.post(); }, {}, false, [] {});
    // Posting ends the edit state, so the row is put back into edit for the cancellation that
    // continues on it.
    ordem.edit();
}
