// The openings of the receivable-title list and editor for other subsystems (ContasReceber.h).
#include "ContasReceber.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"

#include <QScopeGuard>

// The initialisers save both globals before the body clears them, so the destructor can put back
// what the caller had, even when one such list is made while another lives.
ListaNoTitulo::ListaNoTitulo(QWidget *dono, int empresa, qint64 sequencial)
    : m_anterior(F_Titulo_Receber_Novo), m_editorAnterior(F_Titulo_Receber_Novo_Detalhe)
{
    F_Titulo_Receber_Novo = nullptr;
    F_Titulo_Receber_Novo_Detalhe = nullptr;
    m_lista = platform::ui::create<TF_Titulo_Receber_Novo>(dono);
    F_Titulo_Receber_Novo = m_lista;
    platform::db::Query &q = *m_lista->Q_Titulo_Receber;
    // Closed first, so that the opening below runs with the parameters set here.
    q.close();
    q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    q.paramByName(QStringLiteral("CHAVE")).setValue(sequencial);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.open();
}

ListaNoTitulo::~ListaNoTitulo()
{
    // The list goes while the globals still name it and its editor; only then do the earlier
    // values return.
    delete m_lista;
    F_Titulo_Receber_Novo = m_anterior;
    F_Titulo_Receber_Novo_Detalhe = m_editorAnterior;
}

bool ListaNoTitulo::encontrado() const
{
    return !m_lista->Q_Titulo_Receber->isEmpty();
}

namespace contas_receber {

bool ConsultaTituloReceber(QWidget *dono, int empresa, qint64 sequencial)
{
    // Lives until the function returns, so the list and its query outlast the modal editor, and
    // the globals are restored on the early return too.
    const ListaNoTitulo noTitulo(dono, empresa, sequencial);
    if (!noTitulo.encontrado())
        return false;
    platform::db::Query &q = noTitulo.titulo();
    // Every control of the editor closed but "Sair"; no new title, no save, no instalments.
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    // Must come before B_Sair is enabled again, or the clerk would have no exit button.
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
