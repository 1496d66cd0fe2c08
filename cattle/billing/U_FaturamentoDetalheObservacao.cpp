/*
 * Builds a dialog of two memos bound straight to the invoice data source of the settlement form
 * that owns it, so it keeps no text of its own; on each showing it asks that form to insert the
 * default observations.
 */
#include "U_FaturamentoDetalheObservacao.h"

#include "U_FaturamentoDetalhe.h"
#include "controls/DBMemo.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>

using namespace platform::controls;

TF_FaturamentoDetalheObservacao *F_FaturamentoDetalheObservacao = nullptr;

TF_FaturamentoDetalheObservacao::TF_FaturamentoDetalheObservacao(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_FaturamentoDetalheObservacao"))
{
    setCaption(QStringLiteral("Faturamento Detalhe Observações"));
    using namespace platform::ui::layout;
    Column{margins(8, 6, 8, 6), spacing(4),
           make<QLabel>(QStringLiteral("Label_ObservacoesFisco"),
                        text(QStringLiteral("Observações Adicionais de Interesse do Fisco"))),
           grow(make(DBMemo1, "DBMemo1")),
           make<QLabel>(QStringLiteral("Label_ObservacoesAdicionais"), text(QStringLiteral("Observações Adicionais"))),
           grow(make(DBMemo2, "DBMemo2"))}
        .attachTo(ClientArea);
    // With an owner of another type the cast gives null and both memos stay unbound, so the owner
    // decides whether the dialog has data.
    if (auto *detalhe = qobject_cast<TF_FaturamentoDetalhe *>(AOwner)) {
        DBMemo1->bind(detalhe->DS_NotaEntrada, QStringLiteral("OBSERVACOES"));
        DBMemo2->bind(detalhe->DS_NotaEntrada, QStringLiteral("OBSERVACOES_ADICIONAIS"));
    }
    defineTamanhoCliente(560, 360);
}

void TF_FaturamentoDetalheObservacao::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // The text goes into the owner's invoice dataset, and the bound memos show it from there.
    if (auto *detalhe = qobject_cast<TF_FaturamentoDetalhe *>(parent()))
        detalhe->inserirObservacoesNota(*detalhe->Q_NotaEntrada);
}
