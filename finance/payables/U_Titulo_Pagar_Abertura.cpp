// The hand-over of payable titles to the windows of other subsystems (ContasPagar.h): the list
// made without being shown, its query opened on at most one title, the detail shown modally.
#include "ContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Form.h"

#include <memory>

using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// An aggregate with no grouping gives one row even when nothing matches, so a title that is not
// stored comes back as 0 instead of as an empty result.
constexpr platform::TextConstant kTituloGravado = uR"SQL(SELECT /*PRG #4043*/ count(*)
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

ZORVA_SQL_UNIT({"kTituloGravado", kTituloGravado});

// The list of one opening: made owned by the caller into its global variable, released after.
class ListaDaAbertura {
public:
    // The previous global pointer is kept first, then cleared while the new list is being built.
    // Openings can therefore nest: if the user's own list was in F_Titulo_Pagar, it is there again
    // once this object goes out of scope.
    explicit ListaDaAbertura(QWidget *dono) : m_anterior(F_Titulo_Pagar)
    {
        F_Titulo_Pagar = nullptr;
        m_lista = ui::create<TF_Titulo_Pagar>(dono);
        F_Titulo_Pagar = m_lista;
        m_lista->Q_Empresa->open();
    }
    ~ListaDaAbertura()
    {
        // The list is deleted while the global still points to it, and only then is the earlier
        // pointer put back. Nothing taken from this list, such as its query, may be used after
        // this.
        delete m_lista;
        F_Titulo_Pagar = m_anterior;
    }
    // A copy would delete the same list twice and restore the global twice.
    ListaDaAbertura(const ListaDaAbertura &) = delete;
    ListaDaAbertura &operator=(const ListaDaAbertura &) = delete;
    TF_Titulo_Pagar &operator*() const { return *m_lista; }
    TF_Titulo_Pagar *operator->() const { return m_lista; }

    // Opens the list's query on the title `chave` (0: none) of `empresa` (0: every company).
    void abre(qint64 chave, const QVariant &empresa, bool estados)
    {
        // The query is closed before its parameters change, since they take effect at the next
        // open. With `estados` false the three state parameters are left as they were.
        Query &q = *m_lista->Q_TituloPagar;
        q.close();
        q.paramByName(QStringLiteral("CHAVE")).setValue(chave);
        q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
        q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
        // All three states are asked for at once, so that a title sought by its key is found
        // whether it is open, settled or overdue.
        if (estados)
            for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
                q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        q.open();
    }

private:
    TF_Titulo_Pagar *m_anterior;
    TF_Titulo_Pagar *m_lista;
};

// The key of the title the detail stored, or null (a cancelled new title leaves the cursor on
// another row: its key is not the caller's).
QVariant chaveGravada(qint64 chave)
{
    if (chave <= 0)
        return {};
    // The database is asked, not the dataset, so a key that was assigned at insert but never
    // stored yields null.
    return platform::db::selectValue(BaseDados(), kTituloGravado, {{"SEQUENCIAL_TITULO_PAGAR", chave}}).toInt() > 0
               ? QVariant(chave)
               : QVariant();
}

// A null or an empty string leaves the field alone, so the default set after insert survives. A
// numeric 0 counts as given and is written.
void defineSeDado(Field &f, const QVariant &v)
{
    if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        f.setValue(v);
}

} // namespace

namespace contas_pagar {

// Inserts a row, lays the caller's values over the defaults, then lets the user finish it in the
// modal detail. Returns the new key, or null if the title was not stored.
QVariant NovoTituloPagar(QWidget *dono, const NovoTitulo &t)
{
    ListaDaAbertura lista(dono);
    lista.abre(1, 0, false);
    lista->titulo = true;
    Query &q = *lista->Q_TituloPagar;
    q.insert();
    // The key is read right after the insert and kept, because by the time the detail closes the
    // cursor may be on another row.
    const qint64 chave = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId();
    auto f = [&q](const char *nome) -> Field & { return q.fieldByName(QString::fromLatin1(nome)); };
    if (t.empresa > 0)
        f("CODIGO_EMPRESA").setValue(t.empresa);
    if (t.empresaLocal > 0)
        f("CODIGO_EMPRESA_LOCAL").setValue(t.empresaLocal);
    defineSeDado(f("CODIGO_FORNECEDOR"), t.fornecedor);
    defineSeDado(f("RAZAO_SOCIAL_FORNECEDOR"), t.razaoSocialFornecedor);
    if (t.emissao.isValid())
        f("DATA_EMISSAO").setValue(t.emissao);
    // Both due dates start equal; without a date from the caller, neither is touched.
    if (t.vencimento) {
        f("DATA_VENCIMENTO_ORIGINAL").setValue(platform::makeDateTime(*t.vencimento));
        f("DATA_VENCIMENTO").setValue(platform::makeDateTime(*t.vencimento));
    }
    f("CODIGO_INDICE").setValue(1);
    defineSeDado(f("ORIGEM"), t.origem);
    f("VALOR").setAsCurrency(t.valor);
    defineSeDado(f("NUMERO_TITULO"), t.numero);
    f("NUMERO_TITULO_BANCO").setValue(QStringLiteral("."));
    defineSeDado(f("CODIGO_EMPENHO"), t.empenho);
    // Code and description are written only along with the key, so they never describe a kind the
    // title does not have.
    if (!t.especie.isNull()) {
        f("SEQUENCIAL_ESPECIE_TITULO").setValue(t.especie);
        defineSeDado(f("CODIGO_ESPECIE"), t.codigoEspecie);
        defineSeDado(f("DESCRICAO_ESPECIE_TITULO"), t.descricaoEspecie);
    }
    defineSeDado(f("COMPRA_GADO_APROVADA"), t.compraGadoAprovada);
    defineSeDado(f("SEQUENCIAL_NOTA_ENTRADA"), t.notaEntrada);

    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    detalhe->AtivaOuDesativa = true;
    detalhe->RG_Origem->setReadOnly(true);
    if (t.adiantamento) {
        detalhe->RG_Origem->setEnabled(false);
        detalhe->DBEdit2->setEnabled(false);
        detalhe->b_Fornecedor->setEnabled(false);
        detalhe->B_Novo->setEnabled(false);
        detalhe->Novo1->setEnabled(false);
        detalhe->DBEdit7->setReadOnly(true);
    }
    // An entry invoice's title gets its cost shares in the save's own transaction, once its row is
    // written (the list's after-post hook runs before the new row exists).
    if (!t.notaEntrada.isNull())
        detalhe->OnCommit = [detalhe](bool excluindo) {
            // A deletion also reaches this hook, and must not generate shares for a title that is
            // going away.
            if (!excluindo)
                detalhe->GeraCustoTituloPagar();
        };
    detalhe->MainTable = &q;
    detalhe->showModal();
    return chaveGravada(chave);
}

// False means that no such title was found. True says only that the change was started, not that
// anything was saved.
bool AlteraTituloPagar(QWidget *dono, qint64 sequencial, bool notaFechada)
{
    ListaDaAbertura lista(dono);
    lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->sqlText();
    lista.abre(sequencial, 0, true);
    if (lista->Q_TituloPagar->isEmpty())
        return false;
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    detalhe->B_Novo->setEnabled(false);
    detalhe->Novo1->setVisible(false);
    detalhe->Novo1->setEnabled(false);
    detalhe->RG_Origem->setReadOnly(true);
    detalhe->RG_Origem->setEnabled(false);
    detalhe->v_nota_entrada_fechado = notaFechada;
    // The detail's restrictions are set before this click, which goes through the list's own
    // change button instead of opening the detail directly.
    lista->B_Altera->performClick();
    return true;
}

bool ExcluiTituloPagar(QWidget *dono, qint64 sequencial, Query &titulosDoChamador)
{
    ListaDaAbertura lista(dono);
    lista->SQL_INICIAL_Filtro = lista->Q_TituloPagar->sqlText();
    lista.abre(sequencial, 0, true);
    if (lista->Q_TituloPagar->isEmpty())
        return false;
    // The caller's query is handed on to the detail. As with a change, the true that follows does
    // not tell whether the title was really deleted.
    F_Titulo_Pagar_Detalhe->ExcluiRegistro(titulosDoChamador);
    return true;
}

QVariant TituloPagarDevolucao(QWidget *dono, const TituloDevolucao &d)
{
    ListaDaAbertura lista(dono);
    Query &empresas = *lista->Q_Empresa;
    empresas.first();
    // Key 0 selects no title; the first company listed only fills the parameter, while the
    // refund's own company travels in v_EmpresaDevolucao.
    lista.abre(0, empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(), false);
    // The refund values must be in place before insert(), because the after-insert handler that
    // sets the defaults runs inside that call.
    lista->utiliza_devolucao = 1;
    lista->v_EmpresaDevolucao = d.empresa;
    lista->v_ClienteDevolucao = d.cliente;
    lista->v_ValorDevolucao = d.valor;
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    detalhe->AtivaOuDesativa = true;
    detalhe->b_parcela->setEnabled(false);
    Query &q = *lista->Q_TituloPagar;
    q.insert();
    const qint64 chave = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId();
    detalhe->MainTable = &q;
    detalhe->showModal();
    return chaveGravada(chave);
}

} // namespace contas_pagar
