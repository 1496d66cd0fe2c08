/*
 * Edits one column of F_Banco's current row in a small dialog; OK posts that row into the dataset
 * and reopens it for editing before the base class handles the button.
 */
#include "U_BancoNomeProcedureBoleto.h"

#include "U_Banco.h"
#include "controls/DBEdit.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>

using platform::db::DatasetState;

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_BancoNomeProcedureBoleto"))
{
    setCaption(QStringLiteral("Impressão de Boletos"));
    // Without F_Banco the edit gets a null source, and B_OKClick skips the post on the same test.
    platform::db::DataSource *fonte = F_Banco ? F_Banco->DS_MainTable : nullptr;
    using namespace platform::ui::layout;
    Column{
        margins(12, 12, 12, 12), spacing(6),
        make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Nome do procedimento que imprimirá os Boletos"))),
        make(DBEdit1, "DBEdit1", bind(fonte, QStringLiteral("PROCEDURE_IMPRIME_BOLETO")), minWidth(380)), stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(420, 90);
}

void TF_BancoNomeProcedureBoleto::B_OKClick(QObject *Sender)
{
    // Into the list's cache; the bank row goes on being edited and the detail saves it.
    if (F_Banco) {
        platform::db::Query &q = *F_Banco->MainTable;
        // The typed text must reach the field before the post, or the row would keep the previous
        // name.
        DBEdit1->updateRecord();
        if (q.state() == DatasetState::Insert || q.state() == DatasetState::Edit)
            q.post();
        if (q.state() == DatasetState::Browse && !q.isEmpty())
            q.edit();
    }
    TFilter::B_OKClick(Sender);
}
