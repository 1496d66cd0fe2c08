// "G&erar Parcelas" of "Detalhes do Título a Receber": the title on screen saved and split into
// instalments by "Gerar Parcelas Contas Receber"; the list is read again on the last instalment
// made (or on the title when none was), which the editor goes on editing, its due date following
// its original due date until the editor is shown again.
#include "U_EdicaoRegistro.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

namespace ui = platform::ui;
using platform::db::DatasetState;

void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick(QObject *)
{
    TF_Titulo_Receber_Novo *l = Lista();
    if (!l || !MainTable)
        return;
    // 1. Before anything is saved.
    if (DBEdit_Valor->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("Valor deve ser digitado !"), ui::MsgType::Error, ui::mbOK);
        if (PodeReceberFoco(DBEdit_Valor))
            DBEdit_Valor->setFocus(Qt::OtherFocusReason);
        platform::abortSilently();
    }
    // 2.
    if (EmEdicao(MainTable))
        Grava();
    // 3.
    TF_GerarParcelasContasReceber &g = *GerarParcelas;
    const platform::db::Field &original = Campo("DATA_VENCIMENTO_ORIGINAL");
    g.Label3->setText(original.isNull() ? QString()
                                        : original.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    const platform::db::Field &valor = Campo("VALOR");
    g.Label7->setText(valor.isNull() ? QString()
                                     : platform::formatDecimal(QStringLiteral("##,###,##0.00"), valor.asDecimal()));
    g.Edit1->setText(QStringLiteral("1"));
    for (QWidget *w : std::initializer_list<QWidget *>{g.Label5, g.Label8, g.Label6, g.DBText1})
        w->setVisible(false);
    g.RevizuRadioGroup1->setItemIndex(1);
    if (!m_origemParcelas)
        m_origemParcelas = ParaListaEEditor(*l, *this);
    g.Origem = m_origemParcelas.get();
    const qint64 original_ = Campo("CHAVE").asId();
    g.showModal();
    // 4.
    const qint64 chave = g.v_new_sequencial != 0 ? g.v_new_sequencial : original_;
    // 5.
    platform::db::Query &q = *l->Q_Titulo_Receber;
    q.close();
    q.paramByName(QStringLiteral("EMPRESA")).setValue(0);
    q.paramByName(QStringLiteral("CHAVE")).setValue(chave);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.open();
    if (!q.isEmpty())
        q.edit();
    // 6.
    PageControl1->setCurrentWidget(TabSheet1);
    if (PodeReceberFoco(DBDateEdit_VencimentoOriginal))
        DBDateEdit_VencimentoOriginal->setFocus(Qt::OtherFocusReason);
    gerou_parcela = 1;
}

void TF_Titulo_Receber_Novo_Detalhe::RevizuDBDateTimeEdit2Exit(QObject *)
{
    if (!MainTable || !MainTable->active() || MainTable->isEmpty())
        return;
    if (MainTable->state() != DatasetState::Insert && gerou_parcela != 1)
        return;
    if (EmEdicao(MainTable))
        Campo("DATA_VENCIMENTO").setValue(Campo("DATA_VENCIMENTO_ORIGINAL").value());
    DBDateEdit_Vencimento->setEnabled(false);
    if (PodeReceberFoco(DBEdit_Moeda))
        DBEdit_Moeda->setFocus(Qt::OtherFocusReason);
}
