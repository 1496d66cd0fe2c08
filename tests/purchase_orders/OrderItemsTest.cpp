// The items of a purchase order as the buyer adds, changes and deletes them through the item
// dialog: the price check the company's parameters choose (quota and release, origination table,
// negotiated prices), the duplicate-species, breed and justification refusals, the commission
// rate, the order's totals and the discount rows that follow the species bought.
#include "Ordens.h"
#include "PapelLogin.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraItens.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "core/Errors.h"

using namespace purchase_test;
using platform::db::Query;

namespace {

// The library is attached once, before the first test of the suite, and not again for each test.
class OrderItems : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// An order of a company whose species 1 and 2 have weighing classifications and a discount table,
// its property in Mato Grosso do Sul (ICMS of cattle 12 %); the order has an item of species 1.
struct Compra {
    // Declared before c because members are destroyed in reverse order: these deletes run after c
    // has been torn down. The guard is held by pointer since it can be built only once the
    // company's code is known, and std::function gives the lambda a type that a member can be
    // declared with.
    std::unique_ptr<QScopeGuard<std::function<void()>>> limpa;
    Calendario c;
    qint64 id = 0;
    int empresa = 0;

    // Builds the order last, after the property's postal code, the state's rate and the company's
    // classifications and discounts are in place. The cleanup guard is armed before the first
    // insert, so a failure further down still removes the company's rows. The lambda copies the
    // code because the member empresa no longer exists when the guard fires.
    explicit Compra(const QString &situacao = QStringLiteral("PE"))
    {
        empresa = c.empresa.codigo();
        limpa = std::make_unique<QScopeGuard<std::function<void()>>>(std::function<void()>([e = empresa] {
            sql(QStringLiteral("delete from zorva_pec.tabela_desconto where codigo_empresa = %1;"
                               "delete from zorva_pec.classificacao_pesagem where codigo_empresa = %1;"
                               "delete from zorva_pec.liberacao_cota where codigo_empresa = %1;"
                               "delete from zorva_pec.cota_compra_gado where codigo_empresa = %1")
                    .arg(e));
        }));
        sql(QStringLiteral("update zorva_pec.propriedade_rural set cep = '79180-000' where id_propriedade_rural = %1;"
                           "update zorva_mat.estado set aliquota_icms_gado = 12 where uf = 'MS'")
                .arg(c.pecuarista.idPropriedadeRural()));
        classificacoesEDescontos(empresa);
        id = c.ordem(situacao, 0);
    }
    // The orders go first, while the rest of c still exists; the members, and with them the guard,
    // are destroyed after this body.
    ~Compra() { c.ordens.clear(); }
    // The argument is spliced into the statement as it stands, so it may hold several assignments
    // separated by commas. It must not contain a marker such as %1, which the second arg() would
    // then replace with the company's code.
    void parametros(const QString &set)
    {
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set %1 where codigo_empresa = %2")
                .arg(set)
                .arg(empresa));
    }
    // The column may be any SQL expression. No row and a null value both come back as an empty
    // string, whereas count(*) gives "0" when there is no row. Apart from aggregates the order may
    // hold one item at most of the species, because a second row makes the scalar subquery fail.
    QString item(const QString &coluna, int especie) const
    {
        return scalar(QStringLiteral("select coalesce((select (%1)::text from zorva_pec.item_ordem_compra_gado "
                                     "where id_ordem_compra_gado = %2 and id_especie_gado = %3), '')")
                          .arg(coluna)
                          .arg(id)
                          .arg(especie));
    }
    // Gives the discount rows as offsets from ten times the company's code, so that expectations
    // do not depend on the code: for company 7, rows 72 and 73 read "2,3". An order without
    // discount rows gives an empty string.
    QString descontos() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(id_tabela_desconto - %2 * 10 || '', ',' order by "
                                     "id_tabela_desconto), '') from zorva_pec.ordem_compra_tabela_desconto "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id)
                          .arg(empresa));
    }
};

// Opens the fixture's own order and runs the step on its window. Values that must be proved stored
// are read by SQL and not from the window's datasets.
void naOrdem(Compra &f, const std::function<void(TF_OrdemCompraDetalhe &, ui::ScriptedUi &)> &passo)
{
    naOrdemDaLista<TF_OrdemCompraDetalhe>(f.c, f.id, passo);
}

// The defaults form an item that can be added as it is: species 2, which the new order does not
// have yet. Each test changes only the value it is about. Weight and price are text so that a
// blank or an exact decimal such as 10.51 can be given.
struct Item {
    int especie = 2;
    int quantidade = 10;
    QString peso = QStringLiteral("18");
    QString valor = QStringLiteral("10");
    QString forma = QStringLiteral("VI");
    QString raca = QStringLiteral("1");
    QString justificativa;
};

// Adds an item through the dialog's save button; the text of the last message shown (empty when
// none) and whether the dialog still held the item unsaved.
QString inclui(TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u, const Item &i)
{
    // The count taken beforehand keeps a message of an earlier step from being returned as the
    // answer to this one.
    const qsizetype antes = u.messages.size();
    // The handler has to be registered before the click, because the dialog runs inside
    // performClick. It can capture by reference for the same reason: the item and the window
    // outlive that call.
    u.onModal([&](QDialog &d) {
        auto &dlg = static_cast<TF_OrdemCompraItens &>(d);
        // The values go straight into the dataset the dialog edits, so the exit handlers of its
        // controls are not exercised here; only what the save button does is.
        Query &q = *w.Q_ItemOrdemCompra;
        q.fieldByName(QStringLiteral("CODIGO_RACA")).setValue(i.raca);
        q.fieldByName(QStringLiteral("Código")).setValue(i.especie);
        q.fieldByName(QStringLiteral("Quantidade")).setValue(i.quantidade);
        q.fieldByName(QStringLiteral("Média de Peso")).setValue(i.peso);
        q.fieldByName(QStringLiteral("Valor Arroba")).setValue(i.valor);
        q.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).setValue(i.forma);
        // Left untouched when empty, so that the save meets a justification nobody filled in.
        if (!i.justificativa.isEmpty())
            q.fieldByName(QStringLiteral("JUSTIFICATIVA")).setValue(i.justificativa);
        // Only Abort, the silent stop after a refusal, is swallowed. Any other exception passes
        // through to the caller, which the test of the failing commit relies on.
        try {
            dlg.B_Grava->performClick();
        } catch (const platform::Abort &) { // refused: the dialog stays on the item
        }
        // Cancel is returned in both outcomes. After a refusal it discards the item; after a
        // successful save the item is already stored and cancelling does not undo it.
        return ui::mrCancel;
    });
    w.btnIncluiItem->performClick();
    // Only the last message is returned, even if the save showed several.
    return u.messages.size() > antes ? u.messages.last().text : QString();
}

TEST_F(OrderItems, QuotaCheckClassifiesOrRefusesByMethodKindAndRelease)
{
    const QString semCota = QStringLiteral("Não existe Cota para esta data! ");
    const QString acimaVista = QStringLiteral("Valor ultrapassa a Cota! O Valor à Vista permitido é 12,00");
    const QString acimaPrazo = QStringLiteral("Valor ultrapassa a Cota! O Valor à Prazo permitido é 10,50");
    // Each row gives the check method, whether a quota exists, the payment kind, the price, the
    // message expected and the status stored. A null status means that the item must not be stored
    // at all.
    const struct {
        const char *metodo;
        bool cota;
        const char *forma, *valor;
        QString mensagem;
        const char *situacao;
    } casos[] = {
        {"G", false, "VI", "10", semCota, nullptr},
        {"N", false, "VI", "10", {}, "A"},
        {"G", true, "VI", "10.00", {}, "O"},
        {"G", true, "VI", "11.00", {}, "L"}, // above the quota, within the release
        {"G", true, "VI", "12.50", acimaVista, nullptr},
        {"N", true, "VI", "12.50", {}, "A"},
        {"G", true, "PR", "10.50", {}, "O"}, // the release for "VI" leaves the on-term limit alone
        {"G", true, "PR", "10.51", acimaPrazo, nullptr},
        {"N", true, "PR", "11.00", {}, "A"},
        {"G", true, "XX", "99.00", {}, "L"}, // another kind is never refused, priced on term
        {"G", true, "XX", "10.00", {}, "O"},
    };
    // With method "G" the price is compared with its limits: for "VI" 10.00 gives "O", 11.00 lies
    // between the quota of 10 and the release of 12 and gives "L", and 12.50 is refused. With "N"
    // the same prices are accepted with "A", even where no quota exists.
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.metodo) + " " + k.forma + " " + k.valor);
        // A new order for each case, since an item stored by one case would make species 2 a
        // duplicate in the next.
        Compra f;
        f.parametros(QStringLiteral("validar_cota_oc = 1, validar_cota_metodo = '%1', cota_abate_data_digitacao = 0")
                         .arg(QString::fromLatin1(k.metodo)));
        // The quota for species 2 is 10 for "VI" and 10.50 for "PR". The "PR" release of 30 is
        // dated yesterday and must not count: if it did, the case of 10.51 would be accepted
        // instead of refused.
        if (k.cota)
            sql(QStringLiteral(
                    "insert into zorva_pec.cota_compra_gado values (%1, current_date, %2);"
                    "insert into zorva_pec.item_cota_compra_gado values (%1, %1, 2, 'MS', 10, 10.50);"
                    "insert into zorva_pec.liberacao_cota values (%1, %2, %3, 2, 'VI', current_date, 12);"
                    "insert into zorva_pec.liberacao_cota values (%1 + 1, %2, %3, 2, 'PR', current_date - 1, 30)")
                    .arg(f.empresa * 10)
                    .arg(f.empresa)
                    .arg(f.id));
        naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
            Item i;
            i.forma = QString::fromLatin1(k.forma);
            i.valor = QString::fromLatin1(k.valor);
            EXPECT_EQ(inclui(w, u, i), k.mensagem);
        });
        // A refused case expects an empty string, which is what item() returns when there is no
        // row, so this also proves that nothing was stored.
        EXPECT_EQ(f.item(QStringLiteral("situacao"), 2), k.situacao ? QString::fromLatin1(k.situacao) : QString());
    }
}

TEST_F(OrderItems, OriginationAndNegotiatedPricesGiveThreeBands)
{
    Compra f;
    sql(QStringLiteral(
            "insert into zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, "
            "  vigencia_inicial, vigencia_final) values (%1, %2, 'Tabela Teste', current_date, "
            "current_date + 30);"
            "insert into zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, "
            "  id_especie_gado, valor_base, valor_margem_negociacao) values (%1, %1, 2, 100, 5);"
            "update zorva_pec.ordem_compra_gado set id_preco_originacao = %1 where id_ordem_compra_gado = %3")
            .arg(f.empresa * 10)
            .arg(f.empresa)
            .arg(f.id));
    // Declared after f, so it runs while the order still exists. The order's reference and its
    // negotiated prices are removed before the price table they point to.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_preco_originacao = null where "
                "id_ordem_compra_gado = %1; delete from zorva_pec.preco_originacao_item_oc where id_ordem_compra_gado = %1;"
                "delete from zorva_pec.preco_originacao where id_preco_originacao = %2")
                .arg(f.id)
                .arg(f.empresa * 10));
    });
    f.parametros(QStringLiteral("validar_cota_oc = 2, informar_preco_tabela_oc = 0"));
    for (auto [valor, situacao] : {std::pair{"100", "PO"}, {"105", "DM"}, {"105.01", "AM"}}) {
        SCOPED_TRACE(valor);
        naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
            Item i;
            i.valor = QString::fromLatin1(valor);
            EXPECT_EQ(inclui(w, u, i), QString());
        });
        EXPECT_EQ(f.item(QStringLiteral("situacao"), 2), QString::fromLatin1(situacao));
        // The item is removed so that the next price does not meet the refusal of a duplicate
        // species.
        sql(QStringLiteral("delete from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1 and "
                           "id_especie_gado = 2")
                .arg(f.id));
    }
    // A species the table does not price.
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        Item i;
        i.especie = 1;
        // The order was built with an item of species 1, which would be refused as a duplicate
        // before the price table mattered. The delete goes round the window, so AtivaQuery has to
        // reload its items afterwards.
        sql(QStringLiteral("delete from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1").arg(f.id));
        w.AtivaQuery();
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("Atenção! Espécie 1- não localizada na Tabela de Preço Originação "
                                                  "%1 - Tabela Teste")
                                       .arg(f.empresa * 10));
    });
    // Negotiated prices: the order's table value is the base; a species not negotiated is refused.
    f.parametros(QStringLiteral("informar_preco_tabela_oc = 1"));
    // The negotiated row has 90 as its table value and 95 as its price. A price of 95 is under the
    // origination table's 100 but over 90, so the status "DM" checked below shows that the base
    // now comes from this row.
    sql(QStringLiteral("insert into zorva_pec.preco_originacao_item_oc values (%1, %2, %1, 90, 95)")
            .arg(f.empresa * 10)
            .arg(f.id));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        Item i;
        i.valor = QStringLiteral("95");
        EXPECT_EQ(inclui(w, u, i), QString());
        i.especie = 1;
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
    });
    EXPECT_EQ(f.item(QStringLiteral("situacao"), 2), QStringLiteral("DM"));
    // Zero because the original item of species 1 was deleted above and the new one was refused.
    EXPECT_EQ(f.item(QStringLiteral("count(*)"), 1), QStringLiteral("0"));
}

// One item is carried through all the refusals. Each step repairs the previous fault before it
// introduces the next, so a message can come only from the fault under test.
TEST_F(OrderItems, RefusalsOfAnItemKeepItUnsaved)
{
    Compra f;
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        Item i;
        i.especie = 1; // the order already buys species 1
        EXPECT_EQ(inclui(w, u, i),
                  QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."));
        EXPECT_EQ(u.messages.last().type, ui::MsgType::Error);
        i.especie = 2;
        i.raca = QStringLiteral("999");
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("Atenção: Raça não cadastrada!"));
        i.raca = QStringLiteral("1");
        i.especie = 999;
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("Atenção: Espécie não cadastrada!"));
        i.especie = 3; // no classification of the company
        EXPECT_EQ(inclui(w, u, i),
                  QStringLiteral("Atenção! Não existe classificação pesagem para a Espécie Informada!"));
        i.especie = 2;
        // A blank text stands for a weight that was not filled in.
        i.peso = QStringLiteral(" ");
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("ATENÇÃO: Média de peso não informada! "));
        // a change that keeps the species is not taken for a duplicate
        ASSERT_TRUE(w.Q_ItemOrdemCompra->locate(QStringLiteral("Código"), 1));
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraItens &>(d);
            // isVisibleTo tells whether the control would show if the dialog did, so the check
            // does not depend on the dialog being on screen. The memo stays hidden because this
            // order is not approved.
            EXPECT_FALSE(dlg.mmJustificativa->isVisibleTo(&dlg));
            w.Q_ItemOrdemCompra->fieldByName(QStringLiteral("Quantidade")).setValue(33);
            w.Q_ItemOrdemCompra->fieldByName(QStringLiteral("CODIGO_RACA")).setValue(1);
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        w.btnAlteraItem->performClick();
        // The order has this single item, so its heads must follow the item's new quantity at
        // once, in the window as well as in the table.
        EXPECT_EQ(w.OrdemCompra().fieldByName(QStringLiteral("CABECA")).asInteger(), 33);
    });
    EXPECT_EQ(f.item(QStringLiteral("quantidade"), 1), QStringLiteral("33"));
    // None of the refused attempts with species 2 left a row behind.
    EXPECT_EQ(f.item(QStringLiteral("count(*)"), 2), QStringLiteral("0"));
}

// The order's pending change, the item and the totals it moves are written in one commit when the
// clerk confirms the item: a cancelled item, or one whose commit fails, leaves nothing stored.
TEST_F(OrderItems, AnItemAndTheOrdersPendingChangeAreOneCommit)
{
    Compra f;
    // Refuses, at the commit, an item of 13 heads.
    sql(QStringLiteral("create function zorva_pec.teste_recusa_item() returns trigger language plpgsql as $$ "
                       "begin if new.quantidade = 13 then raise exception 'item recusado no commit'; end if; "
                       "return new; end $$;"
                       "create constraint trigger teste_recusa_item after insert on zorva_pec.item_ordem_compra_gado "
                       "deferrable initially deferred for each row execute function zorva_pec.teste_recusa_item()"));
    // The trigger goes before the function it depends on. Both must go, as they act on the table
    // that the other tests use too.
    auto limpa = qScopeGuard([] {
        sql(QStringLiteral("drop trigger teste_recusa_item on zorva_pec.item_ordem_compra_gado;"
                           "drop function zorva_pec.teste_recusa_item()"));
    });
    // Joins the stored note and heads into one text, so a single comparison shows whether either
    // of them moved. A null note reads as "-", distinct from an empty one.
    const auto observacao = [&] {
        return scalar(
            QStringLiteral("select coalesce(observacao, '-') || '/' || cabeca from zorva_pec.ordem_compra_gado "
                           "where id_ordem_compra_gado = %1")
                .arg(f.id));
    };
    const QString antes = observacao();
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        // Sets the note in the window's dataset only; nothing is written until an item is
        // confirmed.
        w.OrdemCompra().fieldByName(QStringLiteral("Observação")).setValue(QStringLiteral("pendente"));
        u.onModal([](QDialog &) { return ui::mrCancel; });
        w.btnIncluiItem->performClick();
        EXPECT_EQ(observacao(), antes) << "a cancelled item commits the order's change";

        Item i;
        i.quantidade = 13;
        // The database's error is not an Abort, so inclui does not catch it.
        EXPECT_THROW(inclui(w, u, i), std::exception); // the clerk reads it as the action's failure
        EXPECT_EQ(observacao(), antes) << "the order's change is committed without its item";
        EXPECT_EQ(f.item(QStringLiteral("count(*)"), 2), QStringLiteral("0"));

        // The same window is used again without setting the note a second time, so the pending
        // change has to survive both the cancel and the failed commit.
        i.quantidade = 12;
        EXPECT_EQ(inclui(w, u, i), QString());
    });
    EXPECT_EQ(f.item(QStringLiteral("quantidade"), 2), QStringLiteral("12"));
    // the totals the item moved, in the same commit
    EXPECT_EQ(observacao(), QStringLiteral("pendente/") +
                                scalar(QStringLiteral("select sum(quantidade) from zorva_pec.item_ordem_compra_gado "
                                                      "where id_ordem_compra_gado = %1")
                                           .arg(f.id)));
}

TEST_F(OrderItems, ApprovedOrderNeedsAJustificationForANewItem)
{
    Compra f(QStringLiteral("AP"));
    // With 0 the item is accepted although no quota or price table is set up, which leaves the
    // justification as the only cause for refusal.
    f.parametros(QStringLiteral("validar_cota_oc = 0"));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        ASSERT_TRUE(w.habilitaBotaoInclui());
        // Enabled by hand once the window's own rule has allowed it, so the click below does not
        // depend on when the window refreshes its buttons.
        w.btnIncluiItem->setEnabled(true);
        bool memo = false;
        int altura = 0;
        // The handler only records what it sees and cancels; the assertions follow once the dialog
        // has closed.
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraItens &>(d);
            memo = dlg.mmJustificativa->isVisibleTo(&dlg);
            altura = dlg.height();
            return ui::mrCancel;
        });
        w.btnIncluiItem->performClick();
        EXPECT_TRUE(memo);
        EXPECT_GT(altura, 300); // 344 with the memo, 256 without
        Item i;
        // The first attempt carries no justification and must be refused. The second differs only
        // in that text, which ties the refusal to it.
        EXPECT_EQ(inclui(w, u, i), QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));
        i.justificativa = QStringLiteral("Lote extra negociado");
        EXPECT_EQ(inclui(w, u, i), QString());
    });
    EXPECT_EQ(f.item(QStringLiteral("justificativa"), 2), QStringLiteral("Lote extra negociado"));
}

TEST_F(OrderItems, CommissionRateIsFilledOnlyWhenEmptyAndAMissingRateRaises)
{
    // The seller's own entity is made the adviser, so no further person has to be created.
    Compra f;
    // An adviser with a per-species commission type whose rates cover species 2 only.
    sql(QStringLiteral(
            "insert into zorva_pec.tipo_comissao (id_tipo_comissao, descricao, metodo_calculo, "
            "  tipo_valor_percentual, alterar_aliquota_negociacao) values (%1, 'Por espécie', 'P', 'E', 1);"
            "insert into zorva_pec.tipo_comissao_especie values (%1, 2, 1.25);"
            "insert into zorva_pec.assessor_pecuario (id_entidade, id_tipo_comissao) values (%2, %1);"
            "update zorva_pec.ordem_compra_gado set id_entidade_acessor = %2 where id_ordem_compra_gado = %3")
            .arg(f.empresa * 10)
            .arg(f.c.pecuarista.idEntidade())
            .arg(f.id));
    // Undoes the setup from the outside in: first the order's reference to the adviser, then the
    // adviser, then the commission type the adviser uses.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_entidade_acessor = null where "
                           "id_ordem_compra_gado = %1; delete from zorva_pec.assessor_pecuario where id_entidade = %2;"
                           "delete from zorva_pec.tipo_comissao where id_tipo_comissao = %3")
                .arg(f.id)
                .arg(f.c.pecuarista.idEntidade())
                .arg(f.empresa * 10));
    });
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        // The item is added without a rate, so the 1.2500 read further down can only have been
        // filled in from the commission type.
        EXPECT_EQ(inclui(w, u, Item{}), QString());
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraItens &>(d);
            EXPECT_TRUE(dlg.DBEdit6->isVisibleTo(&dlg));
            EXPECT_TRUE(dlg.DBEdit6->isEnabled());
            Query &q = *w.Q_ItemOrdemCompra;
            q.fieldByName(QStringLiteral("Código")).setValue(3);
            // The exit handler is called directly because setting the field through the dataset
            // does not leave the control. Cancelling afterwards discards the item of species 3.
            EXPECT_THROW(dlg.DBEdit1Exit(dlg.DBEdit1), platform::Exception); // species 3 has no rate
            return ui::mrCancel;
        });
        w.btnIncluiItem->performClick();
    });
    EXPECT_EQ(f.item(QStringLiteral("aliquota_comissao"), 2), QStringLiteral("1.2500"));
    // a rate typed on the item stays
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        ASSERT_TRUE(w.Q_ItemOrdemCompra->locate(QStringLiteral("Código"), 2));
        u.answer(ui::mrYes);
        u.onModal([&](QDialog &d) {
            // The typed 2 differs from the 1.25 of the commission type, so a save that filled the
            // rate in again would show.
            w.Q_ItemOrdemCompra->fieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).setValue(QStringLiteral("2"));
            static_cast<TF_OrdemCompraItens &>(d).B_Grava->performClick();
            return ui::mrOk;
        });
        w.btnAlteraItem->performClick();
    });
    EXPECT_EQ(f.item(QStringLiteral("aliquota_comissao"), 2), QStringLiteral("2.0000"));
}

TEST_F(OrderItems, TotalsGroupByIcmsDiscountAndRewriteTheInstalments)
{
    // The instalments start with a value of 0, so the amounts read at the end must have been
    // written by the item's save. The two price lists differ in their ICMS discount, so the tax
    // has to be worked out for each species: 12 % of the whole 55000 would give 6600 and not 4200.
    Compra f;
    // Price lists of MS: species 1 at 2000 with a 50 % ICMS discount, species 2 at 1500 without.
    sql(QStringLiteral("insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, valor, "
                       "  desconto_icms) values (%1, 1, 'MS', 2000, 50), (%1 + 1, 2, 'MS', 1500, 0);"
                       "update zorva_pec.propriedade_rural set aliquota_funrural = 1.5 where id_propriedade_rural = %2;"
                       "insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                       "  id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, valor_parcela) "
                       "select %1 + k, %3, (select min(codigo_forma_pagamento) from zorva_mat.forma_pagamento), p, 0 "
                       "  from (values (0, 60), (1, 40)) v(k, p)")
            .arg(f.empresa * 10)
            .arg(f.c.pecuarista.idPropriedadeRural())
            .arg(f.id));
    // The price lists belong to the state and not to the company, so the fixture's cleanup does
    // not cover them.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.pauta_compra_gado where id_pauta_compra_gado in (%1, %1 + 1);"
                           "delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %2")
                .arg(f.empresa * 10)
                .arg(f.id));
    });
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        Item i; // 10 head of species 2, 18 @ at 10.00
        EXPECT_EQ(inclui(w, u, i), QString());
        Query &o = w.OrdemCompra();
        // species 1 (builder): 20 × 18.5 × 300 = 111000; species 2: 10 × 18 × 10 = 1800
        EXPECT_EQ(o.fieldByName(QStringLiteral("Valor Total")).asCurrency(), platform::Currency(112800));
        EXPECT_EQ(o.fieldByName(QStringLiteral("CABECA")).asInteger(), 30);
        // price list: 20 × 2000 = 40000 and 10 × 1500 = 15000
        EXPECT_EQ(o.fieldByName(QStringLiteral("TOTAL_PAUTA")).asCurrency(), platform::Currency(55000));
        // ICMS: 40000 × 12 % × 50 % = 2400 and 15000 × 12 % = 1800
        EXPECT_EQ(o.fieldByName(QStringLiteral("VALOR_ICMS")).asCurrency(), platform::Currency(4200));
        // Funrural 1.5 % per group: 600 + 225
        EXPECT_EQ(o.fieldByName(QStringLiteral("VALOR_FUNRURAL")).asCurrency(), platform::Currency(825));
    });
    // Sorted by percentage, so the 40 % instalment comes first: 40 % of 112800 is 45120 and 60 %
    // is 67680.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(valor_parcela::text, ',' order by porcentagem) from "
                                    "zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %1")
                         .arg(f.id)),
              QStringLiteral("45120.00,67680.00"));
}

TEST_F(OrderItems, DiscountRowsFollowTheSpeciesAndAFailedDeleteKeepsThem)
{
    Compra f;
    f.parametros(QStringLiteral("controle_desconto = 1"));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        EXPECT_EQ(inclui(w, u, Item{}), QString());
        // Species 1 has no row yet although the order buys it: its item was not entered through
        // the dialog, whose save is what adds the rows.
        EXPECT_EQ(f.descontos(), QStringLiteral("2,3")); // the rows of species 2
        // changing the item to species 1 removes species 2's rows and adds species 1's
        ASSERT_TRUE(w.Q_ItemOrdemCompra->locate(QStringLiteral("Código"), 2));
        // Removes the original item of species 1, as changing the other one to species 1 would
        // otherwise be refused as a duplicate.
        sql(QStringLiteral("delete from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1 and "
                           "id_especie_gado = 1")
                .arg(f.id));
        u.onModal([&](QDialog &d) {
            w.Q_ItemOrdemCompra->fieldByName(QStringLiteral("Código")).setValue(1);
            static_cast<TF_OrdemCompraItens &>(d).B_Grava->performClick();
            return ui::mrOk;
        });
        w.btnAlteraItem->performClick();
        EXPECT_EQ(f.descontos(), QStringLiteral("1"));
        // The delete above went round the window; after this reload it holds the order's one
        // remaining item, now of species 1.
        w.AtivaQuery();
        // a delete the database refuses leaves the discount rows in place
        sql(QStringLiteral("create function pg_temp_recusa() returns trigger language plpgsql as "
                           "$$ begin raise exception 'recusado'; end $$;"
                           "create trigger recusa_exclusao before delete on zorva_pec.item_ordem_compra_gado "
                           "for each row execute function pg_temp_recusa()"));
        {
            // The inner block ends the trigger's life before the confirmed delete further down,
            // which has to succeed.
            auto remove = qScopeGuard([] {
                sql(QStringLiteral("drop trigger recusa_exclusao on zorva_pec.item_ordem_compra_gado;"
                                   "drop function pg_temp_recusa()"));
            });
            // The answer must be queued before the click, because the confirmation is asked during
            // it. With "yes" the delete really reaches the database and is refused there.
            u.answer(ui::mrYes);
            EXPECT_THROW(w.btnExcluiItemClick(w.btnExcluiItem), platform::DatabaseError);
        }
        EXPECT_EQ(f.descontos(), QStringLiteral("1"));
        // The item must still be stored as well; otherwise the rows kept would belong to a species
        // the order no longer buys.
        EXPECT_EQ(f.item(QStringLiteral("count(*)"), 1), QStringLiteral("1"));
        // answered no, nothing changes; answered yes, the item and its rows go
        w.AtivaQuery();
        // The reload comes first, so the refused delete leaves no trace in the window. The two
        // answers are then given to the same item, and only "yes" may remove it.
        u.answer(ui::mrNo);
        w.btnExcluiItem->performClick();
        EXPECT_EQ(f.descontos(), QStringLiteral("1"));
        u.answer(ui::mrYes);
        w.btnExcluiItem->performClick();
    });
    EXPECT_EQ(f.descontos(), QString());
    EXPECT_EQ(f.item(QStringLiteral("count(*)"), 1), QStringLiteral("0"));
}

// The cases run from the cancelled login to the active settlement on one open window, and the
// function returns true only for the session's own user with the right.
TEST_F(OrderItems, ChangingANegotiatedValueNeedsTheSessionUsersLoginAndRight)
{
    Compra f;
    criaPapelLogin(QStringLiteral("outro_comprador"), QStringLiteral("Capim.Verde4"));
    // Grants the right with 1 and withdraws it with 0 directly in the employee's record.
    auto direito = [](int valor) {
        sql(QStringLiteral("update zorva_rh.funcionario set alterar_valor_negociado = %1 where upper(username) = "
                           "'FATURISTA'")
                .arg(valor));
    };
    // Withdraws the right again even when an assertion ends the test early, since this employee is
    // shared by other tests.
    auto limpa = qScopeGuard([&] { direito(0); });
    // Only registers what to do with the next login dialog; the dialog opens later, inside
    // ValidaAlteracaoValorNegociado. User and password are therefore captured by value, as the
    // arguments may be gone by then.
    auto tenta = [](ui::ScriptedUi &u, const QString &usuario, const QString &senha) {
        u.onModal([usuario, senha](QDialog &d) {
            auto &l = static_cast<TF_LoginOrdemCompra &>(d);
            l.FormActivate(&l);
            l.Edit1->setText(usuario);
            l.Edit2->setText(senha);
            l.Ok1->trigger();
            // A login that was not accepted would keep the dialog open, so the handler closes it
            // as cancelled. The int conversion gives both branches one type.
            return l.conectou == 1 ? l.modalResult() : int(ui::mrCancel);
        });
    };
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        const QString senha = qEnvironmentVariable("PGPASSWORD");
        // a cancelled login stops silently
        u.clear();
        u.onModal([](QDialog &) { return int(ui::mrCancel); });
        EXPECT_FALSE(w.ValidaAlteracaoValorNegociado());
        EXPECT_TRUE(u.messages.isEmpty()) << u.lastMessage().toStdString();
        // another user's valid password proves nothing about this workstation's user
        if (servidorPedeSenha(QStringLiteral("outro_comprador"))) {
            tenta(u, QStringLiteral("outro_comprador"), QStringLiteral("Capim.Verde4"));
            EXPECT_FALSE(w.ValidaAlteracaoValorNegociado());
            EXPECT_EQ(u.lastMessage(), QStringLiteral("Usuário e Senha não conferem!"));
        }
        // the session user without the right, then with it
        direito(0);
        tenta(u, QStringLiteral("faturista"), senha);
        EXPECT_FALSE(w.ValidaAlteracaoValorNegociado());
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Usuário sem permissão para alterar o Valor e Prazo Negociado! "
                                                  "Verifique as permissões no cadastro de funcionário."));
        // User and password stay the same and only the right changes. As the window stays open in
        // between, the right has to be read anew at each attempt.
        direito(1);
        tenta(u, QStringLiteral("faturista"), senha);
        EXPECT_TRUE(w.ValidaAlteracaoValorNegociado());
        // an active settlement refuses before any login
        sql(QStringLiteral("insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado) values "
                           "(%1, %2, 0)")
                .arg(f.empresa * 10)
                .arg(f.id));
        // No login handler is registered this time, and the list of opened windows is emptied, so
        // it stays empty only if the refusal comes before the login dialog.
        u.clear();
        EXPECT_FALSE(w.ValidaAlteracaoValorNegociado());
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a "
                                                  "esta Ordem de Compra!"));
        EXPECT_TRUE(u.modalWindows.isEmpty());
        // The settlement refers to the order, so it is removed before the fixture clears its
        // orders.
        sql(QStringLiteral("delete from zorva_pec.acerto where id_acerto = %1").arg(f.empresa * 10));
    });
}

} // namespace
