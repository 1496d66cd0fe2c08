// The entry-invoice category list: a new category's settings, the checks before a category is
// posted and what the save statements store.
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"

#include <QApplication>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace categorias_entrada_test;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

class InboundCategoryListTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

TEST_F(InboundCategoryListTest, ANewCategoryStartsWithItsSettings)
{
    Lista l;
    l.novaValida();
    const struct {
        const char *coluna;
        QString valor;
    } casos[] = {{"ATIVA", "1"},
                 {"CONTABILIZAR", "1"},
                 {"REGISTRO_50", "1"},
                 {"REGISTRO_53", "1"},
                 {"PERMITIR_DIGITACAO_MANUAL", "1"},
                 {"REGISTRO_54", "0"},
                 {"REGISTRO_88ST", "0"},
                 {"EMPRESTIMO", "0"},
                 {"NFE_ESTORNO", "0"},
                 {"CODIGO_MOTIVO_DESONERACAO_ICMS", "9"},
                 {"ATUALIZA_ESTOQUE_ENTRADA", "N"},
                 {"TIPO_REGISTRO_75", "I"},
                 {"OPERACAO_CONTROLE_PATRIMONIAL", "A"},
                 {"FORMA_PGTO_SEFAZ", "99"},
                 {"TIPO_DEVOLUCAO", "V"},
                 {"EMPENHO_FRETE", ""},
                 {"REGIME_ESPECIAL", ""},
                 {"TIPO_FRETE", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(l.f(c.coluna).asString(), c.valor) << c.coluna;
    EXPECT_TRUE(l.f("TIPO_FRETE").isNull());
    EXPECT_GE(l.f("SEQUENCIAL_CATEGORIA_ENTRADA").asInteger(), 100);
    l.q.cancel();
}

TEST_F(InboundCategoryListTest, TheChecksBeforeAPostRefuseInTheirOrder)
{
    const struct {
        const char *nome;
        std::function<void(Lista &)> prepara;
        QString mensagem; // empty: the save passes
    } casos[] = {
        {"reversal NF-e first",
         [](Lista &l) {
             l.f("NFE_ESTORNO").setValue(1);
             l.f("DESC_MEIO_PAGAMENTO_SEFAZ").clear();
         },
         "Para NFe de Estorno"},
        {"reversal movement", [](Lista &l) { l.f("IMPRIME_NOTA_DEVOLUCAO").setValue(1); },
         "Atenção! Tipo de Movimentação Estorno (Saída) não informado.\rEsse tipo"},
        {"payment 99 empty", [](Lista &l) { l.f("DESC_MEIO_PAGAMENTO_SEFAZ").clear(); }, "na aba NF-e"},
        {"payment 99 one char", [](Lista &l) { l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue("X"); }, "no mínimo 2"},
        {"payment 99 outras", [](Lista &l) { l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue("outras"); },
         "deverá ser diferente"},
        {"payment 99 two chars", [](Lista &l) { l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue("CX"); }, ""},
        {"unknown cost object", [](Lista &l) { l.f("CODIGO_OBJETO_CUSTO").setValue(987654); },
         "Objeto de Custo da Categoria"},
        {"new without model",
         [](Lista &l) {
             l.f("LIVRO_FISCAL").setValue(1);
             l.f("CODIGO_MODELO_DOCUMENTO").clear();
         },
         "Modelo do Documento"},
        {"unknown species, silent", [](Lista &l) { l.f("CODIGO_ESPECIE").setValue("ZZ"); }, "-"},
        {"special regime without text", [](Lista &l) { l.f("POSSUI_REGIME_ESPECIAL").setValue(1); },
         "Regime Especial! "},
        {"special regime without reason",
         [](Lista &l) {
             l.f("POSSUI_REGIME_ESPECIAL").setValue(1);
             l.f("REGIME_ESPECIAL").setValue("RE 1");
             l.f("CODIGO_MOTIVO_DESONERACAO_ICMS").clear();
         },
         "Motivo do Regime Especial"},
    };
    for (const auto &c : casos) {
        Lista l;
        const QString chave = l.novaValida();
        c.prepara(l);
        const bool gravou = l.grava();
        EXPECT_EQ(gravou, c.mensagem.isEmpty()) << c.nome;
        if (c.mensagem == QLatin1String("-")) {
            EXPECT_TRUE(l.ui.lastMessage().isEmpty()) << c.nome;
        } else if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(l.ui.lastMessage().contains(c.mensagem)) << c.nome << ": " << l.ui.lastMessage().toStdString();
        }
        if (!gravou) {
            EXPECT_EQ(l.q.state(), platform::db::DatasetState::Insert) << c.nome;
        }
        TestDatabase::instance().exec(
            "delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave);
    }
}

TEST_F(InboundCategoryListTest, ASaveStoresTheAdjustedSwitchesAndTheListShowsThem)
{
    Lista l;
    const QString chave = l.novaValida();
    l.f("EMPRESTIMO").setValue(1);
    l.f("VALIDA_COMISSAO").setValue(1);
    l.f("VALIDA_FECHAMENTO_FRETE_COMPRA").setValue(1);
    l.f("REALIZAR_APONTAMENTO_RET_REM").setValue(1);
    l.f("INFORMAR_QTDE_AUX_MOV_ESTOQUE").setValue(1);
    l.f("SERVICOS").clear();
    ASSERT_TRUE(l.grava()) << l.ui.lastMessage().toStdString();
    EXPECT_EQ(l.f("DESC_EMPRESTIMO").asString(), "Sim");
    EXPECT_EQ(l.f("DESCRICAO_SERVICO").asString(), "Não");
    const QString onde = " from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave;
    EXPECT_EQ(sql("select concat_ws(',', servicos, valida_comissao, valida_fechamento_frete_compra, "
                  "realizar_apontamento_ret_rem, informar_qtde_aux_mov_estoque)" +
                  onde),
              "0,1,0,0,0");

    // a change: a changed category without model saves; nulls of the update's columns are stored
    // with their values, and a payment means other than 99 drops its description
    l.q.edit();
    l.f("LIVRO_FISCAL").setValue(1);
    l.f("CODIGO_MODELO_DOCUMENTO").clear();
    l.f("TIPO_DEVOLUCAO").clear();
    l.f("POSSUI_REGIME_ESPECIAL").clear();
    l.f("FORMA_PGTO_SEFAZ").setValue("01");
    ASSERT_TRUE(l.grava()) << l.ui.lastMessage().toStdString();
    EXPECT_EQ(sql("select concat_ws(',', tipo_devolucao, possui_regime_especial, "
                  "coalesce(desc_meio_pagamento_sefaz, 'nulo'))" +
                  onde),
              "V,0,nulo");
    TestDatabase::instance().exec("delete" + onde);
}

TEST_F(InboundCategoryListTest, AUnifiedChartChecksTheFreightAccountAndItsCostObjectAtTheSave)
{
    const struct {
        const char *nome;
        int unificado;
        QVariant conta, objeto;
        QString mensagem;      // empty: saved
        QString objetoGravado; // stored freight cost object when saved
    } casos[] = {
        {"chart not unified: nothing checked", 0, 4410101, 987, "", "987"},
        {"account with cost objects, none given", 1, 4210101, QVariant(), "Verificar Tabela de Rateio!", ""},
        {"account with cost objects, another one", 1, 4210101, 30, "Verificar Tabela de Rateio!", ""},
        {"account with cost objects, an inactive one", 1, 4210101, 40, "Verificar Tabela de Rateio!", ""},
        {"account with cost objects, one of them", 1, 4210101, 20, "", "20"},
        {"account without cost centre drops the cost object", 1, 4310101, 10, "", "nulo"},
        {"commitment without an account", 1, 4410101, QVariant(), "Conta Contábil inválida", ""},
        {"parent account", 1, 31101, QVariant(), "Conta Contábil inválida", ""},
        {"no freight account", 1, QVariant(), QVariant(), "", "nulo"},
    };
    for (const auto &c : casos) {
        Lista l;
        l.d.plano_contas_unificado = c.unificado;
        const QString chave = l.novaValida();
        l.f("EMPENHO_FRETE").setValue(c.conta);
        l.f("OBJETO_CUSTO_FRETE").setValue(c.objeto);
        const bool gravou = l.grava();
        EXPECT_EQ(gravou, c.mensagem.isEmpty()) << c.nome << ": " << l.ui.lastMessage().toStdString();
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(l.ui.lastMessage().contains(c.mensagem)) << c.nome << ": " << l.ui.lastMessage().toStdString();
        }
        if (gravou) {
            EXPECT_EQ(sql("select coalesce(objeto_custo_frete::text, 'nulo') from zorva_mat.categoria_nota_entrada "
                          "where sequencial_categoria_entrada = " +
                          chave),
                      c.objetoGravado)
                << c.nome;
        }
        TestDatabase::instance().exec(
            "delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave);
    }
}

TEST_F(InboundCategoryListTest, ASpecialRegimeRefusalTakesTheClerkToItsFieldOnTheOtherOptions)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        QApplication::setActiveWindow(&l.d);
        l.f("DESCRICAO").setValue(QStringLiteral("REGIME"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.f("POSSUI_REGIME_ESPECIAL").setValue(1);
        l.d.RegimeEspecialClick();
        l.d.B_Grava->click();
        EXPECT_EQ(l.ui.lastMessage(), "É necessário informar o Regime Especial! ");
        EXPECT_EQ(l.d.PageControl1->currentWidget(), l.d.TabSheet2);
        EXPECT_EQ(l.d.PageControl_Opcoes->currentIndex(), 2);
        EXPECT_EQ(QApplication::focusWidget(), l.d.DBEdit_RegimeEspecial);
        l.f("REGIME_ESPECIAL").setValue(QStringLiteral("RE 1"));
        l.f("CODIGO_MOTIVO_DESONERACAO_ICMS").clear();
        l.d.PageControl1->setCurrentIndex(0);
        l.d.B_Grava->click();
        EXPECT_EQ(l.ui.lastMessage(), "É necessário informar o Motivo do Regime Especial! ");
        EXPECT_EQ(l.d.PageControl_Opcoes->currentIndex(), 2);
        EXPECT_EQ(QApplication::focusWidget(), l.d.DBLookupComboBox_Motivo);
        return ui::mrCancel;
    });
    l.d.NovoRegistro(l.q);
}

} // namespace
