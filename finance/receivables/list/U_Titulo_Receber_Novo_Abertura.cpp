// The openings of the receivable-title list and editor for other subsystems (ContasReceber.h).
#include "ContasReceber.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"

#include <QScopeGuard>

namespace contas_receber {

bool ConsultaTituloReceber(QWidget *dono, int empresa, qint64 sequencial)
{
    // The list, made without being shown, on the one title: company, key and every state.
    TF_Titulo_Receber_Novo *anterior = F_Titulo_Receber_Novo;
    TF_Titulo_Receber_Novo_Detalhe *editorAnterior = F_Titulo_Receber_Novo_Detalhe;
    F_Titulo_Receber_Novo = nullptr;
    F_Titulo_Receber_Novo_Detalhe = nullptr;
    auto *lista = platform::ui::create<TF_Titulo_Receber_Novo>(dono);
    F_Titulo_Receber_Novo = lista;
    auto libera = qScopeGuard([lista, anterior, editorAnterior] {
        delete lista;
        F_Titulo_Receber_Novo = anterior;
        F_Titulo_Receber_Novo_Detalhe = editorAnterior;
    });
    platform::db::Query &q = *lista->Q_Titulo_Receber;
    q.close();
    q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    q.paramByName(QStringLiteral("CHAVE")).setValue(sequencial);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.open();
    if (q.isEmpty())
        return false;
    // Every control of the editor closed but "Sair"; no new title, no save, no instalments.
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    HabilitaControles(editor, false);
    editor->B_Sair->setEnabled(true);
    editor->Novo1->setVisible(false);
    editor->Grava1->setVisible(false);
    editor->b_parcela->setVisible(false);
    editor->RevizuDBRadioGroup1->setEnabled(false);
    editor->MainTable = &q;
    editor->showModal();
    return true;
}

} // namespace contas_receber
