// The category detail window: what a new and a changed category may edit, the set-up that
// depends on the company and the settings, and the rules by which options enable, hide or
// clear one another.
#include "Builders.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace categorias_test;
using namespace platform::controls;
using testing_support::CategoriaPedido;
using testing_support::CategoriaPedidoDados;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Opens the category detail for new and existing categories and checks which controls are enabled,
// shown or emptied. Tests register an onModal handler and then click B_Novo or B_Altera; inside
// the handler they set columns through l.f, click controls and read back both the control and the
// column, since a rule may have to change the two together. SetUp restores the base configuration,
// in which company 1 emits NF-e. Tests that need other settings write them before building their
// Lista, and those that change a category first move the list to it with vaPara.
class CategoryDetailTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override { configuracaoInicial(); }
};

// Whether a control is enabled within its window (its containers included).
bool habilitado(QWidget *w)
{
    // isEnabledTo looks at the control and its containers below the window; isEnabled takes in the
    // window as well. A box that is itself enabled inside a disabled group therefore counts as
    // disabled.
    return w->isEnabledTo(w->window()) && w->isEnabled();
}

// Whether a control is shown, whichever page of the window is current.
bool mostrado(QWidget *w)
{
    // isVisible would be false for controls on a tab page that is not current. The price is that a
    // control inside a hidden container still counts as shown, so for groups and panels the
    // container itself has to be asked.
    return !w->isHidden();
}

// The controls of the lock list, by what they are.
QList<QPair<QString, QWidget *>> travados(TF_Categoria_Pedido_Detalhe &d)
{
    // The text names the control in failure messages. The test below expects this list enabled for
    // a new category and disabled for a changed one, so a control belongs here only if both hold.
    return {{"Operação", d.RG_Operacao},
            {"Vencimento", d.RG_VencimentoNota},
            {"Sem Leitor", d.RG_PermitePedidoSemLeitor},
            {"Tolerância", d.DBEdit_Tolerancia},
            {"Frete", d.Caixa("CALCULA_FRETE")},
            {"Nota Manual", d.Caixa("PERMITE_NOTA_AVULSA")},
            {"Necessita Aprovação", d.Caixa("NECESSITA_APROVACAO")},
            {"Devolução Gado", d.Caixa("DEVOLUCAO_GADO")},
            {"Consistência", d.Caixa("GERA_CONSISTENCIA_ENTRADA")},
            {"Refaturamento", d.Caixa("REFATURAMENTO")},
            {"Almoxarifado", d.Almoxarifado.Codigo},
            {"Para Pedidos Sem Leitor", d.Caixa("ALMOXARIFADO_EXP_CARNE_OSSO")},
            {"Conta Corrente", d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")},
            {"Empenho", d.Empenho.Codigo},
            {"Busca Empenho", d.Empenho.Busca},
            {"Histórico", d.Historico.Codigo},
            {"Tipo Movimentação", d.TipoMovimentacao.Codigo},
            {"Remessa", d.Caixa("GERAR_NOTA_REMESSA")},
            {"Categoria Remessa", d.CategoriaRemessa.Codigo}};
}

// The counterpart of travados: these controls stay enabled for a new and for a changed category,
// so a lock that reaches too far is noticed.
QList<QPair<QString, QWidget *>> livres(TF_Categoria_Pedido_Detalhe &d)
{
    return {{"Descrição", d.DBEdit_Descricao},
            {"Ativa", d.Caixa("ATIVA")},
            {"Sub-Operação", d.RG_SubOperacao},
            {"Registro 50", d.Caixa("REGISTRO_50")},
            {"C114", d.Caixa("EFD_REGISTROC114")},
            {"Meio Pagamento", d.DBLookupComboBox_MeioPagamento},
            {"Intermediador", d.Caixa("UTILIZA_INTERMEDIADOR")},
            {"Permissão Empresa", d.Caixa("PERMISSAO_EMPRESA")}};
}

TEST_F(CategoryDetailTest, ANewCategoryHasEveryOptionFreeAndAChangedOneOnlyItsUnlockedSettings)
{
    // Declared before the list, so the category exists when the list is built and is destroyed
    // after it.
    CategoriaPedido cat;
    Lista l;
    bool visto = false;
    l.ui.onModal([&](QDialog &) {
        // The expectations sit inside the handler and would be skipped silently if the window
        // never opened; the flag lets the ASSERT after the click catch that.
        visto = true;
        for (const auto &[nome, w] : travados(l.d))
            EXPECT_TRUE(habilitado(w)) << "new: " << nome.toStdString();
        for (const auto &[nome, w] : livres(l.d))
            EXPECT_TRUE(habilitado(w)) << "new: " << nome.toStdString();
        EXPECT_TRUE(mostrado(l.d.RG_SubOperacao));
        EXPECT_FALSE(mostrado(l.d.Caixa("CALCULA_ICMS_SOBRE_FRETE"))); // freight is not a fixed value
        EXPECT_FALSE(mostrado(l.d.GroupBox_Layout));                   // the company emits NF-e
        // A new category starts with payment means 99, the one that lets its description be typed,
        // hence the editable field on the next line.
        EXPECT_EQ(l.f("MEIO_PAGAMENTO_SEFAZ").asString(), "99");
        EXPECT_FALSE(l.d.DBEdit_DescMeioPagamento->isReadOnly());
        // The species waits for the current account option, and NFE_ESTORNO for a return
        // operation; neither is chosen on a new category.
        EXPECT_FALSE(habilitado(l.d.EspecieDebito.Codigo));
        EXPECT_FALSE(habilitado(l.d.Caixa("NFE_ESTORNO")));
        EXPECT_EQ(l.d.PageControl1->currentIndex(), 0);
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
    ASSERT_TRUE(visto);

    // B_Altera opens the category the list stands on. If the move failed, the checks would run on
    // another category, so the test stops here.
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    // Put back to false, or the second ASSERT would pass on the strength of the first window.
    visto = false;
    l.ui.onModal([&](QDialog &) {
        visto = true;
        for (const auto &[nome, w] : travados(l.d))
            EXPECT_FALSE(habilitado(w)) << "changed: " << nome.toStdString();
        for (const auto &[nome, w] : livres(l.d))
            EXPECT_TRUE(habilitado(w)) << "changed: " << nome.toStdString();
        EXPECT_FALSE(mostrado(l.d.Caixa("CALCULA_ICMS_SOBRE_FRETE")));
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
    ASSERT_TRUE(visto);
}

TEST_F(CategoryDetailTest, AfterAChangeANewCategoryStillHasSeriesAndSpeciesEditable)
{
    // With this environment value the manual document option is hidden and a new category has its
    // species free. The next test, without the update, finds the option shown and the species
    // locked.
    TestDatabase::instance().exec(
        QStringLiteral("update zorva_ven.parametros set identificacao_ambiente_nfe = 2 where codigo_empresa = 1"));
    CategoriaPedido cat;
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    // The order of the two windows is the point: the change locks the species first, and the new
    // category opened afterwards from the same list must not inherit that lock.
    l.ui.onModal([&](QDialog &) {
        EXPECT_FALSE(habilitado(l.d.DBEdit_Especie));
        EXPECT_FALSE(mostrado(l.d.Caixa("GERA_DOC_SEM_VALIDADE_FISCAL")));
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
    l.ui.onModal([&](QDialog &) {
        // The casts give the braced list one element type; the edits are of different classes and
        // the loop could not deduce a common one.
        for (QWidget *w : {static_cast<QWidget *>(l.d.DBEdit_Serie), static_cast<QWidget *>(l.d.DBEdit_Especie),
                           static_cast<QWidget *>(l.d.EspecieTitulo.Codigo)})
            EXPECT_TRUE(habilitado(w)) << w->objectName().toStdString();
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryDetailTest, TheManualDocumentOfAProductionCompanyGovernsSeriesAndSpecies)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        DBCheckBox *manual = l.d.Caixa("GERA_DOC_SEM_VALIDADE_FISCAL");
        EXPECT_TRUE(mostrado(manual));
        // Without the manual option the species is locked here even on a new category; the click
        // below is what frees it.
        EXPECT_FALSE(habilitado(l.d.DBEdit_Especie));
        manual->click();
        // The click must reach the record as well as the screen, so the column is read back too.
        EXPECT_EQ(l.f("GERA_DOC_SEM_VALIDADE_FISCAL").asInteger(), 1);
        EXPECT_TRUE(habilitado(l.d.DBEdit_Especie));
        EXPECT_TRUE(habilitado(l.d.EspecieTitulo.Busca));
        // the species of a manual document may be neither NF nor NFe: the save takes the clerk to it
        l.f("DESCRICAO").setValue(QStringLiteral("MANUAL"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        l.f("SEQUENCIAL_ESPECIE_TITULO").setValue(2);
        // Written in lower case on purpose: "nfe" is refused like "NFe", so the check does not
        // depend on case. The columns set above it leave the species as the reason for the
        // refusal.
        l.f("ESPECIE").setValue(QStringLiteral("nfe"));
        l.d.B_Grava->click();
        EXPECT_EQ(l.ui.lastMessage(), "Documento sem validade fiscal não pode ser da espécie NF nem NFe! ");
        EXPECT_TRUE(l.d.isVisible());
        // The species sits on the second page, so the window has to turn to that page for the
        // clerk to see where the focus went.
        EXPECT_EQ(l.d.PageControl1->currentIndex(), 1);
        // Asks the window for its own focus widget, which does not depend on the window being the
        // active one, as the application's focus widget would.
        EXPECT_EQ(l.d.focusWidget(), l.d.DBEdit_Especie);
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryDetailTest, SetUpFollowsTheCompanyAndTheSettings)
{
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 0 where codigo_empresa = 1"));
    // Both settings are changed before the list is built, so that the detail opened from it
    // follows them.
    db.exec(
        QStringLiteral("update zorva.config_zorva set calculo_faturamento = 'METODO_M', plano_contas_unificado = 1"));
    CategoriaPedido cat;
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        // Shown and enabled are separate questions: the group appears because the company does not
        // emit NF-e, yet its code is locked because an existing category is being changed. The new
        // category below has the same group with the code free.
        EXPECT_TRUE(mostrado(l.d.GroupBox_Layout));
        EXPECT_FALSE(habilitado(l.d.Layout.Codigo));
        EXPECT_TRUE(mostrado(l.d.Caixa("INFORMAR_QTDE_AUX_MOV_ESTOQUE")));
        // Under the unified chart the commitment field takes account codes, and its label changes
        // with it.
        EXPECT_EQ(l.d.Empenho.Label->text(), "Conta Contábil");
        EXPECT_FALSE(habilitado(l.d.Caixa("VENDA_DIRETA")));
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();

    // a farm company may sell without moving stock
    db.exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(3)"), true);
    // A second list, built after the switch to company 3, so that its detail is set up for that
    // company.
    Lista farm;
    farm.ui.onModal([&](QDialog &) {
        EXPECT_TRUE(habilitado(farm.d.Caixa("VENDA_DIRETA")));
        EXPECT_TRUE(mostrado(farm.d.GroupBox_Layout));
        EXPECT_TRUE(habilitado(farm.d.Layout.Codigo));
        return int(ui::mrCancel);
    });
    farm.w.B_Novo->performClick();
    // The database object is shared by the tests, so the company is set back to 1 for those that
    // follow.
    db.exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(1)"), true);
}

TEST_F(CategoryDetailTest, RulesEnableHideAndClearOptionsAsTheyAreClicked)
{
    // One window serves the whole test, and each group of steps starts from the state the one
    // before it left. The operation in particular carries over, so moving or inserting a step can
    // change what later clicks are allowed to do.
    Lista l;
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        // the operation: "Bonificação", then "Devolução", then "Transferência "
        l.f("SUB_OPERACAO").setValue(QStringLiteral("VBS"));
        l.f("GERAR_NOTA_REMESSA").setValue(1);
        l.f("CATEGORIA_NOTA_REMESSA").setValue(5);
        // The three columns were filled just before, so that clearing them shows. Choosing
        // "Bonificação" must hide the sub-operation and the remittance panel and also empty what
        // they held; otherwise hidden values would be saved with the category.
        d.RG_Operacao->button(1)->click();
        EXPECT_EQ(l.f("OPERACAO").asString(), "B");
        EXPECT_FALSE(mostrado(d.RG_SubOperacao));
        EXPECT_TRUE(l.f("SUB_OPERACAO").isNull());
        EXPECT_FALSE(mostrado(d.Panel_Remessa));
        EXPECT_EQ(l.f("GERAR_NOTA_REMESSA").asInteger(), 0);
        EXPECT_TRUE(l.f("CATEGORIA_NOTA_REMESSA").isNull());
        // Nobody clicked this box: it has to follow the column that the rule reset.
        EXPECT_FALSE(d.Caixa("GERAR_NOTA_REMESSA")->isChecked());
        // The panel stays hidden for a return and comes back for a transfer, while NFE_ESTORNO
        // does the opposite and is free for the return.
        d.RG_Operacao->button(3)->click();
        EXPECT_FALSE(mostrado(d.Panel_Remessa));
        EXPECT_TRUE(habilitado(d.Caixa("NFE_ESTORNO")));
        d.RG_Operacao->button(4)->click();
        EXPECT_TRUE(mostrado(d.Panel_Remessa));
        EXPECT_FALSE(habilitado(d.Caixa("NFE_ESTORNO")));

        // industrialisation against storage remittance
        d.Caixa("REMESSA_ARMAZENAGEM")->click();
        EXPECT_TRUE(habilitado(d.Caixa("REMESSA_ARMAZENAGEM_RASTREAB")));
        EXPECT_FALSE(habilitado(d.Caixa("BENEFICIAMENTO_EXTERNO")));
        d.Caixa("REMESSA_ARMAZENAGEM_RASTREAB")->click();
        // Unticked again because BENEFICIAMENTO_EXTERNO is disabled while storage remittance is
        // ticked, and a click on a disabled box does nothing.
        d.Caixa("REMESSA_ARMAZENAGEM")->click();
        d.Caixa("BENEFICIAMENTO_EXTERNO")->click();
        EXPECT_EQ(l.f("BENEFICIAMENTO_EXTERNO").asInteger(), 1);
        EXPECT_FALSE(habilitado(d.Caixa("REMESSA_ARMAZENAGEM")));
        EXPECT_FALSE(habilitado(d.Caixa("REMESSA_ARMAZENAGEM_RASTREAB")));
        // Choosing industrialisation leaves both storage columns at 0, including the dependent one
        // that was ticked a moment ago.
        EXPECT_EQ(l.f("REMESSA_ARMAZENAGEM").asInteger(), 0);
        EXPECT_EQ(l.f("REMESSA_ARMAZENAGEM_RASTREAB").asInteger(), 0);

        // intermediary unchecked empties CNPJ and profile
        d.Caixa("UTILIZA_INTERMEDIADOR")->click();
        EXPECT_TRUE(habilitado(d.DBEdit_CnpjIntermediador));
        // Gives the second click something to empty; on columns that were already null the check
        // would prove nothing.
        l.f("CNPJ_INTERMEDIADOR").setValue(QStringLiteral("11222333000181"));
        l.f("IDENTIFICACAO_PERFIL").setValue(QStringLiteral("LOJA"));
        d.Caixa("UTILIZA_INTERMEDIADOR")->click();
        EXPECT_FALSE(habilitado(d.DBEdit_IdentificacaoPerfil));
        EXPECT_TRUE(l.f("CNPJ_INTERMEDIADOR").isNull());
        EXPECT_TRUE(l.f("IDENTIFICACAO_PERFIL").isNull());

        // cattle return on a sale is undone after its message; on a return it stays
        d.RG_Operacao->button(0)->click();
        d.Caixa("DEVOLUCAO_GADO")->click();
        EXPECT_EQ(l.ui.lastMessage(), "Operação permitida somente para Categorias de Operação \"Devolução\" !");
        // The click first ticks the box and the rule then takes it back, so column and box are
        // both checked: one could be reset without the other.
        EXPECT_EQ(l.f("DEVOLUCAO_GADO").asInteger(), 0);
        EXPECT_FALSE(d.Caixa("DEVOLUCAO_GADO")->isChecked());
        d.RG_Operacao->button(3)->click();
        // Removes the message of the refused attempt, so that an empty list below means the
        // accepted click was silent.
        l.ui.clear();
        d.Caixa("DEVOLUCAO_GADO")->click();
        EXPECT_TRUE(l.ui.messages.isEmpty());
        EXPECT_EQ(l.f("DEVOLUCAO_GADO").asInteger(), 1);

        // lot formation only for export sales
        d.Caixa("VENDA_EXPORTACAO_LOTE")->click();
        // The operation is still the return chosen above, so lot formation is refused. It is
        // accepted after both conditions are met: operation button 0 for a sale and sub-operation
        // button 3 for export.
        EXPECT_EQ(l.f("VENDA_EXPORTACAO_LOTE").asInteger(), 0);
        d.RG_Operacao->button(0)->click();
        d.RG_SubOperacao->button(3)->click();
        l.ui.clear();
        d.Caixa("VENDA_EXPORTACAO_LOTE")->click();
        EXPECT_TRUE(l.ui.messages.isEmpty());
        EXPECT_EQ(l.f("VENDA_EXPORTACAO_LOTE").asInteger(), 1);

        // Sintegra record types, asset operation, specific series, freight ICMS, current account
        EXPECT_FALSE(habilitado(d.RG_TipoRegistro54));
        d.Caixa("REGISTRO_54")->click();
        EXPECT_TRUE(habilitado(d.RG_TipoRegistro54));
        d.Caixa("CONTROLE_PATRIMONIAL")->click();
        EXPECT_TRUE(mostrado(d.RG_OperacaoControlePatrimonial));
        d.Caixa("UTILIZA_SERIE_ESPECIFICA")->click();
        EXPECT_TRUE(habilitado(d.DBEdit_SerieEspecifica));
        l.f("SERIE_ESPECIFICA").setValue(QStringLiteral("A"));
        // The second click unticks the option, and the series typed for it must go too.
        d.Caixa("UTILIZA_SERIE_ESPECIFICA")->click();
        EXPECT_TRUE(l.f("SERIE_ESPECIFICA").isNull());
        d.Caixa("FRETE_VALOR_FIXO")->click();
        // On a new category this box is hidden because the freight is not a fixed value; ticking
        // that option brings it up.
        EXPECT_TRUE(mostrado(d.Caixa("CALCULA_ICMS_SOBRE_FRETE")));
        d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")->click();
        EXPECT_TRUE(habilitado(d.EspecieCredito.Codigo));
        d.Caixa("PERMISSAO_EMPRESA")->click();
        EXPECT_TRUE(habilitado(d.cxGridEmpresas));
        // The company grid and the action that adds to it are enabled separately, so each is
        // checked.
        EXPECT_TRUE(d.Adiciona1->isEnabled());

        // the payment means: only "99" has a description to type
        d.DBLookupComboBox_MeioPagamento->setCurrentIndex(0);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand to run the rule.
        emit d.DBLookupComboBox_MeioPagamento->activated(0);
        EXPECT_NE(l.f("MEIO_PAGAMENTO_SEFAZ").asString(), "99");
        // The reverse of a new category, where means 99 leaves the description open for typing.
        EXPECT_TRUE(d.DBEdit_DescMeioPagamento->isReadOnly());
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryDetailTest, WithoutTheUpdateRightTheDetailIsReadOnly)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva.permissao_usuario (usuario, no_insert, no_update, no_delete) values ('faturista', 0, 1, 0)"));
    CategoriaPedido cat;
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        // The user lacks just the update right, yet B_Novo inside the detail is disabled along
        // with B_Grava. Leaving must stay possible.
        EXPECT_FALSE(l.d.B_Grava->isEnabled());
        EXPECT_FALSE(l.d.B_Novo->isEnabled());
        EXPECT_TRUE(l.d.B_Sair->isEnabled());
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
}

TEST_F(CategoryDetailTest, SavingFromTheDetailPostsAppliesAndCommits)
{
    Lista l;
    qint64 chave = 0;
    l.ui.onModal([&](QDialog &) {
        // The key is taken while the record is open, because the row is looked up and deleted by
        // it after the window has closed.
        chave = l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt();
        l.f("DESCRICAO").setValue(QStringLiteral("Nova do detalhe"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        l.f("REFATURAMENTO").setValue(1);
        // REFATURAMENTO alone is enough to have the save refused. Putting it back to 0 lets the
        // same record through, so a refusal must neither close the window nor take the record out
        // of edit.
        l.d.B_Grava->click(); // refused: the window stays, in edit
        EXPECT_TRUE(l.d.isVisible());
        l.f("REFATURAMENTO").setValue(0);
        l.d.B_Grava->click();
        EXPECT_FALSE(l.d.isVisible());
        return int(ui::mrOk);
    });
    l.w.B_Novo->performClick();
    // Reads the table with a query of its own, not the record in the window, so the save must have
    // reached the database.
    EXPECT_EQ(
        sql(QStringLiteral("select descricao from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1")
                .arg(chave)),
        "Nova do detalhe");
    // The category was created through the window and no CategoriaPedido object owns it, so the
    // test deletes it by key.
    TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1").arg(chave));
}

} // namespace
