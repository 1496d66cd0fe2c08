// The entry-invoice category list: a new category's settings, the checks before a category is
// posted and what the save statements store.
#include "QStringPrinter.h"
#include "GravaRegistro.h"
#include "TestDatabase.h"
#include "U_Categoria_Nota_Entrada.h"
#include "U_Categoria_Nota_Entrada_Detalhe.h"
#include "ui/ScriptedUi.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::TestDatabase;

namespace {

struct Lista {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_Categoria_Nota_Entrada> w_ = platform::ui::make<TF_Categoria_Nota_Entrada>();
    TF_Categoria_Nota_Entrada &w = *w_;
    platform::db::Query &q = *w.Q_Categoria;
    Lista() { w.show(); }
    platform::db::Field &f(const char *coluna) const { return q.fieldByName(QString::fromLatin1(coluna)); }
    bool grava()
    {
        return testing_support::gravaRegistro(q);
    }
    QString novaValida()
    {
        q.insert();
        f("DESCRICAO").setValue(QStringLiteral("TESTE"));
        f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        return f("SEQUENCIAL_CATEGORIA_ENTRADA").asString();
    }
};

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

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
    } casos[] = {{"ATIVA", "1"},           {"CONTABILIZAR", "1"},          {"REGISTRO_50", "1"},
                 {"REGISTRO_53", "1"},     {"PERMITIR_DIGITACAO_MANUAL", "1"}, {"REGISTRO_54", "0"},
                 {"REGISTRO_88ST", "0"},   {"EMPRESTIMO", "0"},            {"NFE_ESTORNO", "0"},
                 {"CODIGO_MOTIVO_DESONERACAO_ICMS", "9"}, {"ATUALIZA_ESTOQUE_ENTRADA", "N"},
                 {"TIPO_REGISTRO_75", "I"}, {"OPERACAO_CONTROLE_PATRIMONIAL", "A"},
                 {"FORMA_PGTO_SEFAZ", "99"}, {"TIPO_DEVOLUCAO", "V"},      {"EMPENHO_FRETE", ""},
                 {"REGIME_ESPECIAL", ""},  {"TIPO_FRETE", ""}};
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
        {"reversal NF-e first", [](Lista &l) { l.f("NFE_ESTORNO").setValue(1); l.f("DESC_MEIO_PAGAMENTO_SEFAZ").clear(); },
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
        {"new without model", [](Lista &l) { l.f("LIVRO_FISCAL").setValue(1); l.f("CODIGO_MODELO_DOCUMENTO").clear(); },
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
                  "realizar_apontamento_ret_rem, informar_qtde_aux_mov_estoque)" + onde),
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
                  "coalesce(desc_meio_pagamento_sefaz, 'nulo'))" + onde),
              "V,0,nulo");
    TestDatabase::instance().exec("delete" + onde);
}

} // namespace
