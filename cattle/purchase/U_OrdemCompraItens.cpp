/*
 * Edits one item of a purchase order directly in the detail window's items query, so the dialog
 * holds no copy of the item. Showing it reads the commission setting and decides which edits are
 * visible or locked. Leaving the species or breed edit fills the fields that depend on the code,
 * and the lookup buttons write the chosen code and then run the same exit handler, so both ways of
 * entry get the same treatment. Saving goes through the order's action when one is set, otherwise
 * through the inherited save.
 */
#include "U_OrdemCompraItens.h"

#include "C_PesquisaGlobal5.h"
#include "U_EdicaoRegistro.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kSpeedButton12Click =
    u" select id_especie_gado \"Código\", descricao \"Descrição\" from ZORVA_PEC.especie_gado "
    u"where ativo = 1";
// Returns ativo instead of filtering on it, so the exit handler can name an inactive species in
// its message.
constexpr platform::TextConstant kDBEdit1Exit = u"SELECT /*PRG# 3362*/ descricao, ativo\n"
                                                u"  FROM zorva_pec.especie_gado\n"
                                                u" WHERE id_especie_gado = :ID_ESPECIE_GADO";
constexpr platform::TextConstant kBRacaClick =
    u" select codigo_raca \"Código\", descricao \"Descrição\" from ZORVA_PEC.raca";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_OrdemCompraItens *F_OrdemCompraItens = nullptr;

namespace {

void Foca(QWidget *w)
{
    if (PodeReceberFoco(w))
        w->setFocus();
}

} // namespace

TF_OrdemCompraItens::TF_OrdemCompraItens(QWidget *AOwner) : TCF_OrdemCompraItens(AOwner)
{
    // The data binding is skipped when there is no detail window; the handlers below still need
    // one when they run.
    if (TF_OrdemCompraDetalhe *d = Detalhe())
        LigaDados(d->DS_ItemOrdemCompra);
    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    b_raca->onClick = [this](QObject *s) { b_racaClick(s); };
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit5->onExit = [this](QObject *s) { DBEdit5Exit(s); };
    // F3 in a code edit runs its lookup while the lookup is enabled.
    for (auto [edit, botao] : {std::pair{DBEdit1, SpeedButton12}, std::pair{DBEdit5, b_raca}})
        AoPressionarTecla(edit, [b = botao](int &key) {
            if (key != Qt::Key_F3)
                return;
            // Cleared before the enabled test, so F3 is consumed even while the lookup is locked.
            key = 0;
            if (b->isEnabled())
                b->performClick();
        });
}

TF_OrdemCompraItens::~TF_OrdemCompraItens()
{
    // The global is reset only if it still points to this dialog, so destroying an older one does
    // not lose a newer one.
    if (F_OrdemCompraItens == this)
        F_OrdemCompraItens = nullptr;
}

// The owning detail comes first and the global one is the fallback. The result can be null: the
// constructor tests it, but Itens, FormShow and AplicaTravas dereference it directly.
TF_OrdemCompraDetalhe *TF_OrdemCompraItens::Detalhe() const
{
    if (auto *d = qobject_cast<TF_OrdemCompraDetalhe *>(parent()))
        return d;
    return F_OrdemCompraDetalhe;
}

Query &TF_OrdemCompraItens::Itens() const
{
    return *Detalhe()->Q_ItemOrdemCompra;
}

bool TF_OrdemCompraItens::MostraJustificativa() const
{
    // isVisibleTo answers for the memo relative to the dialog, so the result does not depend on
    // the dialog itself being on screen.
    return mmJustificativa->isVisibleTo(this);
}

void TF_OrdemCompraItens::FormShow(QObject *Sender)
{
    TCF_OrdemCompraItens::FormShow(Sender);
    TF_OrdemCompraDetalhe &d = *Detalhe();
    const QString unidade = d.ParametroCompraTexto("UNIDADE_COMPRA");
    Label7->setText(unidade == QLatin1String("A") ? QStringLiteral("@") : unidade);
    // Must be read before AplicaTravas, which uses it to enable the rate edit, and before the
    // species exit handler, which uses it to fill the rate.
    comissao = d.ComissaoEspecie(d.OrdemCompra().fieldByName(QStringLiteral("Código Assessor")).asString());
    Label_Comissao->setVisible(comissao.utiliza == 1);
    DBEdit6->setVisible(comissao.utiliza == 1);
    AplicaTravas();

    const bool inserindo = Itens().state() == platform::db::DatasetState::Insert;
    // With habilitaBotaoInclui true, a new item shows the memo, and an existing one shows it only
    // if a justification is already stored. An old item with a blank one gets the short dialog,
    // 256 high instead of 344.
    const bool justifica =
        d.habilitaBotaoInclui() &&
        (!Itens().fieldByName(QStringLiteral("JUSTIFICATIVA")).asString().trimmed().isEmpty() || inserindo);
    Label_Justificativa->setVisible(justifica);
    mmJustificativa->setVisible(justifica);
    resize(width(), justifica ? 344 : 256);

    // The unit price is locked under the same two parameters that make DBEdit1Exit take it from
    // the negotiated prices.
    DBEditValorUnitario->setEnabled(
        !(d.ParametroCompraItem("VALIDAR_COTA_OC") == 2 && d.ParametroCompraItem("INFORMAR_PRECO_TABELA_OC") == 1));
}

void TF_OrdemCompraItens::AplicaTravas()
{
    TF_OrdemCompraDetalhe &d = *Detalhe();
    Query &ordem = d.OrdemCompra();
    const bool alterando = Itens().state() == platform::db::DatasetState::Edit;
    // Both locks require the Edit state, so an item being inserted is never locked. This one
    // covers a closed order ("FE") whose ID_MODIFICA_OC is above zero.
    const bool modificacao = alterando &&
                             ordem.fieldByName(QStringLiteral("Situação")).asString() == QLatin1String("FE") &&
                             ordem.fieldByName(QStringLiteral("ID_MODIFICA_OC")).asId() > 0;
    const bool negociado =
        d.habilitaBotaoInclui() && d.ParametroEmpresaItem("VALIDAR_ESPECIE_NEGOCIADA_OC") == 0 && alterando;
    const bool trava = modificacao || negociado;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit5, b_raca, DBEdit1, SpeedButton12, DBEdit3, B_Novo})
        w->setEnabled(!trava);
    Novo1->setEnabled(!trava);
    // A lock disables the rate whatever the commission setting says, and leaves DBEdit2 as it was.
    if (trava) {
        DBEdit6->setEnabled(false);
        return;
    }
    DBEdit2->setEnabled(true);
    // With utiliza 1 and permite_alterar_aliquota 0 the rate is visible but cannot be changed.
    DBEdit6->setEnabled(comissao.utiliza == 1 && comissao.permite_alterar_aliquota == 1);
}

void TF_OrdemCompraItens::SpeedButton12Click(QObject *)
{
    Foca(DBEdit1);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(kSpeedButton12Click, 1, 2, 3, pgWordSearch, {});
    // A null choice leaves the item untouched and does not put the query in edit.
    if (escolhido.isNull())
        return;
    if (!EmEdicao(&Itens()))
        Itens().edit();
    Itens().fieldByName(QStringLiteral("Código")).setValue(escolhido);
    DBEdit1->refresh();
    // Setting the field from code is not the user leaving the edit, so the handler is called here
    // to check the species and fill the description, rate and price.
    DBEdit1Exit(DBEdit1);
}

void TF_OrdemCompraItens::DBEdit1Exit(QObject *)
{
    Query &itens = Itens();
    if (!EmEdicao(&itens))
        return;
    TF_OrdemCompraDetalhe &d = *Detalhe();
    platform::db::Field &codigo = itens.fieldByName(QStringLiteral("Código"));
    // A code that reads as zero only clears the description; rate and price keep their values.
    if (codigo.asInteger() == 0) {
        itens.fieldByName(QStringLiteral("Espécie do Gado")).clear();
        return;
    }
    Query q(this);
    q.setSql(kDBEdit1Exit);
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(codigo.value());
    q.open();
    const QString descricao = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    // An unknown code is treated like an inactive species, but the message then has no name to
    // show. The description is cleared, the typed code stays, and the abort keeps the rate and
    // price below from being touched.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
        ui::messageDlg(QStringLiteral("Atenção! Esta espécie %1 está inativado no sistema!").arg(descricao),
                       ui::MsgType::Information, ui::mbOK);
        itens.fieldByName(QStringLiteral("Espécie do Gado")).clear();
        Foca(DBEdit1);
        platform::abortSilently();
    }
    itens.fieldByName(QStringLiteral("Espécie do Gado")).setValue(descricao);
    platform::db::Field &aliquota = itens.fieldByName(QStringLiteral("ALIQUOTA_COMISSAO"));
    // Only an empty or zero rate is filled. A rate of 1.5 survives a change of species, while 0 is
    // replaced by the new species' rate.
    if (comissao.utiliza == 1 && (aliquota.isNull() || aliquota.asCurrency() == platform::Currency()))
        aliquota.setAsDecimal(d.aliquotaComissaoEspecie(comissao.idEspecieComissao, codigo.asInteger()));
    // Unlike the rate, the price is overwritten on every exit. If the species has no negotiated
    // price, the handler aborts with the description and perhaps the rate already set.
    if (d.ParametroCompraItem("VALIDAR_COTA_OC") == 2 && d.ParametroCompraItem("INFORMAR_PRECO_TABELA_OC") == 1) {
        const auto preco = d.PrecoNegociado(codigo.value());
        if (!preco) {
            ui::messageDlg(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""),
                           ui::MsgType::Warning, ui::mbOK);
            platform::abortSilently();
        }
        itens.fieldByName(QStringLiteral("Valor Arroba")).setAsCurrency(preco->valorNegociado);
    }
}

void TF_OrdemCompraItens::b_racaClick(QObject *)
{
    Foca(DBEdit5);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(kBRacaClick, 1, 2, 3, pgWordSearch, {});
    if (escolhido.isNull())
        return;
    if (!EmEdicao(&Itens()))
        Itens().edit();
    Itens().fieldByName(QStringLiteral("CODIGO_RACA")).setValue(escolhido);
    DBEdit5->refresh();
    DBEdit5Exit(DBEdit5);
}

void TF_OrdemCompraItens::DBEdit5Exit(QObject *)
{
    Query &itens = Itens();
    if (!EmEdicao(&itens))
        return;
    // The breed has no active check as the species has: the description is simply looked up again
    // from the current code.
    itens.fieldByName(QStringLiteral("DESCRICAO_RACA"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_PEC.raca"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_raca"), itens.fieldByName(QStringLiteral("CODIGO_RACA")).value()));
}

void TF_OrdemCompraItens::B_NovoClick(QObject *Sender)
{
    Foca(DBEdit5);
    TCF_OrdemCompraItens::B_NovoClick(Sender);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSpeedButton12Click", kSpeedButton12Click}, {"kDBEdit1Exit", kDBEdit1Exit},
               {"kBRacaClick", kBRacaClick});
void TF_OrdemCompraItens::B_GravaClick(QObject *Sender)
{
    if (!AcaoDaOrdem) {
        TCF_OrdemCompraItens::B_GravaClick(Sender);
        return;
    }
    // The order matters: an exception here keeps the order's action from starting, and one from
    // the action skips closeForm, so the dialog stays open with the item.
    ExecutaOnExit();
    AcaoDaOrdem([this] { Grava(); });
    closeForm();
}
