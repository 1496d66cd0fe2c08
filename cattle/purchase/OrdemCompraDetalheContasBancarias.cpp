// The order detail's payee bank accounts ("Contas Bancárias"): the accounts of the rancher into
// which he is paid for this order, added through TF_OrdemCompraContaFavorecido and removed after
// a question. Links are written on their own, whatever the order's situation.
#include "ContaFavorecidoOrdem.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraContaFavorecido.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

namespace {

// The inner joins keep a link in the list only while its order, account, bank and holder all
// exist. An account type other than 1, null included, is shown as Poupança.
constexpr platform::TextConstant kAcertoContasBancarias = uR"SQL(SELECT /*PRG# 3362*/ acb.id_acerto_conta_bancaria,
       acb.id_ordem_compra_gado, acb.id_conta_corrente_entidade, c.codigo_banco, b.nome AS descricao, c.agencia,
       c.digito_agencia, c.conta, c.digito_conta,
       CASE WHEN c.tipo_conta = 1 THEN 'Corrente' ELSE 'Poupança' END AS tipo_conta_descricao, c.tipo_conta, c.tipo,
       c.tipo_pessoa_favorecido, c.cnpj_cpf_favorecido, e.nome AS favorecido
  FROM zorva_pec.acerto_conta_bancaria acb
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = acb.id_ordem_compra_gado
  JOIN zorva_fin.conta_corrente_entidade c ON c.id_conta_corrente_entidade = acb.id_conta_corrente_entidade
  JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
  JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade
 WHERE acb.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY acb.id_acerto_conta_bancaria)SQL";

constexpr platform::TextConstant kCpfCnpjPecuarista = uR"SQL(SELECT /*PRG# 3362*/ e.cpf_cnpj
  FROM zorva_ven.entidade e
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE)SQL";

// The second statement is registered as kCpfCnpjPecuaristaConta, not under its constant's name, so
// look for that text when tracing a name from the registry.
ZORVA_SQL_UNIT({"kAcertoContasBancarias", kAcertoContasBancarias}, {"kCpfCnpjPecuaristaConta", kCpfCnpjPecuarista});

} // namespace

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

// Creates the query and its source at once but leaves the page's components to whenBuilt, so the
// query can be opened and closed by AbreContasBancarias without this method touching a grid.
void TF_OrdemCompraDetalhe::LigaContasBancarias()
{
    Q_AcertoContasBancarias = platform::db::novaConsulta(this, "Q_AcertoContasBancarias", kAcertoContasBancarias);
    Q_AcertoContasBancarias->setCachedUpdates(true);
    DS_AcertoContasBancarias = platform::db::novaFonte(this, "DS_AcertoContasBancarias", Q_AcertoContasBancarias);
    // Every insert on this query passes through NovoVinculoConta, so the dialog opened by
    // btn_NovoContaBancariaClick finds the row already filled in.
    Q_AcertoContasBancarias->afterInsert = [this](platform::db::Dataset &) { NovoVinculoConta(); };
    // The page's components, made when it is first shown or used.
    PaginaContasBancarias.whenBuilt([this] { MontaPaginaContasBancarias(); });
}

void TF_OrdemCompraDetalhe::MontaPaginaContasBancarias()
{
    // takeAt hands over the layout item, which must then be deleted here. Deleting a widget's
    // layout item does not delete the widget, so only the old arrangement goes before the new one
    // is appended.
    if (QLayout *l = TabContasBancarias->layout())
        while (QLayoutItem *i = l->takeAt(0))
            delete i;
    using namespace platform::ui::layout;
    // Buttons start disabled; AbreContasBancarias enables them once the query is open for an
    // order.
    auto botao = [](auto &b, const char *nome, const char *texto, const char *dica) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), textOnly(), disabled(),
                    [dica](SpeedButton *w) { w->setToolTip(QString::fromUtf8(dica)); });
    };
    Column{Row{noMargins(), grow(make(DBGrid_ContasBancarias, "DBGrid_ContasBancarias")),
               Column{noMargins(),
                      botao(btn_NovoContaBancaria, "btn_NovoContaBancaria", "Incluir",
                            "Inclui Conta Bancária na Ordem de Compra"),
                      botao(btn_ExcluiContaBancaria, "btn_ExcluiContaBancaria", "Excluir",
                            "Exclui Conta Bancária da Ordem de Compra"),
                      stretch()}}}
        .appendTo(TabContasBancarias);
    for (auto [campo, titulo, largura] : {std::tuple{"CODIGO_BANCO", "Banco", 55},
                                          {"DESCRICAO", "Descrição", 200},
                                          {"AGENCIA", "Agência", 65},
                                          {"DIGITO_AGENCIA", "DV", 35},
                                          {"CONTA", "Conta", 100},
                                          {"TIPO_CONTA_DESCRICAO", "Tipo", 75},
                                          {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF", 140},
                                          {"FAVORECIDO", "Favorecido", 260}})
        DBGrid_ContasBancarias->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid_ContasBancarias->setDataSource(DS_AcertoContasBancarias);
    // Links change through the two buttons alone, never by typing in the grid.
    DBGrid_ContasBancarias->setReadOnly(true);
    btn_NovoContaBancaria->onClick = [this](QObject *s) { btn_NovoContaBancariaClick(s); };
    btn_ExcluiContaBancaria->onClick = [this](QObject *s) { btn_ExcluiContaBancariaClick(s); };
}

// Reloads the links of the current order. It is called again after each addition or removal, so
// the list shows what the database holds.
void TF_OrdemCompraDetalhe::AbreContasBancarias()
{
    // Closing comes before the visibility test, so a hidden tab leaves the query closed rather
    // than holding another order's accounts. The button handlers check active() and then do
    // nothing.
    Q_AcertoContasBancarias->close();
    if (!PageControl1->isTabVisible(PageControl1->indexOf(TabContasBancarias)))
        return;
    Q_AcertoContasBancarias->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
    Q_AcertoContasBancarias->open();
    btn_NovoContaBancaria->setEnabled(true);
    btn_ExcluiContaBancaria->setEnabled(true);
}

// Fills a new link from the order: its own key, the order's number, and the rancher's name and
// document as the proposed payee. It runs from afterInsert, so the row is already in insert state.
void TF_OrdemCompraDetalhe::NovoVinculoConta()
{
    auto campo = [this](const char *nome) -> Field & {
        return Q_AcertoContasBancarias->fieldByName(QString::fromLatin1(nome));
    };
    campo("ID_ACERTO_CONTA_BANCARIA").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_acerto_conta_bancaria")));
    campo("ID_ORDEM_COMPRA_GADO").setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
    campo("FAVORECIDO").setValue(Ordem().fieldByName(QStringLiteral("Pecuarista")).value());
    // The order row supplies the rancher's code, not the document, hence the separate lookup in
    // the entity table.
    campo("CNPJ_CPF_FAVORECIDO")
        .setValue(platform::db::selectValue(
            BaseDados(), kCpfCnpjPecuarista,
            {{"CODIGO_ENTIDADE", Ordem().fieldByName(QStringLiteral("Código Pecuarista")).value()}}));
    // Type 1 is what the list query describes as Corrente.
    campo("TIPO_CONTA").setValue(1);
    campo("TIPO_PESSOA_FAVORECIDO").setValue(QStringLiteral("J"));
}

void TF_OrdemCompraDetalhe::btn_NovoContaBancariaClick(QObject *)
{
    // The enabled state is tested here too, since a handler can be reached by a direct call as
    // well as by a click. A closed query has no row to insert into.
    if (!btn_NovoContaBancaria->isEnabled() || !Q_AcertoContasBancarias->active())
        return;
    // Shared clean-up for success and failure: the dialog is destroyed and its global pointer
    // cleared, then a row still being edited is cancelled, and last the list is reloaded.
    // Cancelling before the reload keeps an abandoned row from staying open.
    auto reabre = [this] {
        delete F_OrdemCompraContaFavorecido;
        F_OrdemCompraContaFavorecido = nullptr;
        if (EmEdicao(Q_AcertoContasBancarias))
            Q_AcertoContasBancarias->cancel();
        AbreContasBancarias();
    };
    try {
        // A row already being edited is reused; inserting again would start a second link.
        if (!EmEdicao(Q_AcertoContasBancarias))
            Q_AcertoContasBancarias->insert();
        F_OrdemCompraContaFavorecido = ui::create<TF_OrdemCompraContaFavorecido>(this);
        F_OrdemCompraContaFavorecido->showModal();
    } catch (...) {
        // The clean-up runs before the exception goes on to the caller, so no half-filled row or
        // dialog is left behind.
        reabre();
        throw;
    }
    reabre();
}

void TF_OrdemCompraDetalhe::btn_ExcluiContaBancariaClick(QObject *)
{
    // The row test matters because the key of the current row is read below; an empty list has
    // none.
    if (!btn_ExcluiContaBancaria->isEnabled() || !Q_AcertoContasBancarias->active() ||
        Q_AcertoContasBancarias->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja reamlmente excluir a conta bancária do favorecido selecionada?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    {
        // The inner block ends the transaction before the list is reopened. If Exclui throws, both
        // the commit and the reload are skipped.
        platform::db::Transaction t(BaseDados());
        conta_favorecido_ordem::Exclui(
            BaseDados(), Q_AcertoContasBancarias->fieldByName(QStringLiteral("ID_ACERTO_CONTA_BANCARIA")).asId());
        t.commit();
    }
    AbreContasBancarias();
}
