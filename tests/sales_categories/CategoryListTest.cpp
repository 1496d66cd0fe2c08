// The sales-order category list: the rows it shows, a new category's settings, the checks before
// a category is posted, the account of a commitment under the unified chart and the statements
// that save a category.
#include "Builders.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

using namespace categorias_test;
using platform::db::DatasetState;
using testing_support::CategoriaPedido;
using testing_support::CategoriaPedidoDados;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Puts the user rights and the chart setting into a known state before each test. A test that
// needs another state changes the tables first and creates its Lista afterwards, because the
// settings are read when the list is shown.
class CategoryListTest : public testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, whereas SetUp runs before
    // each test.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        // RightsSetTheButtons stores a row that denies three rights and does not remove it;
        // without this delete, tests that run after it would find that row still in force.
        TestDatabase::instance().exec(QStringLiteral("delete from zorva.permissao_usuario"));
        // Two tests below switch the unified chart on and leave it on, so it is switched off here.
        TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
    }
};

TEST_F(CategoryListTest, ListsEveryCategoryButTheKeyZeroRowWithItsDisplayColumns)
{
    Lista l;
    QList<qint64> chaves;
    for (int i = 0; i < l.q.recordCount(); ++i)
        chaves << l.q.valueAt(i, l.f("SEQUENCIAL_CATEGORIA_PEDIDO")).toLongLong();
    EXPECT_FALSE(chaves.contains(0));
    // Comparing with the table's own count catches a category that the list's query drops or
    // returns twice, which the check for key 0 would not notice.
    EXPECT_EQ(chaves.size(),
              sql("select count(*) from zorva_ven.categoria_pedido where sequencial_categoria_pedido > 0").toInt());
    // Must succeed before going on: the fields below are read from the current row.
    ASSERT_TRUE(l.vaPara(3));
    // The list shows this flag as a word, while the stored NECESSITA_APROVACAO holds a letter,
    // such as the "N" a new category starts with.
    EXPECT_EQ(l.f("NECESSITA_APROVAR").asString(), "Sim");
    EXPECT_EQ(l.f("DESCRICAO_CATEGORIA_DEFAULT").asString(), "Não");
    EXPECT_EQ(l.f("NOME_ESPECIE_DEBITO").asString(), "Débito de bonificação");
    EXPECT_EQ(l.f("CODIGO_ESPECIE_CREDITO").asInteger(), 502);
    EXPECT_EQ(l.f("NOME_NATUREZA").asString(), "Remessa em bonificação");
    // The company's NF-e switches and the settings, read at the showing.
    EXPECT_EQ(l.w.utiliza_nfe, 1);
    // These two values come from the parameters row of company 1. The test that deletes that row
    // has to put it back with the same values, 1 and 1.
    EXPECT_EQ(l.w.tipo_ambiente, 1);
    EXPECT_EQ(l.w.vCalculoFaturamento, "METODO_A");
    EXPECT_TRUE(l.w.B_Print->isEnabled());
    EXPECT_FALSE(l.w.Permisses1->isVisible());
}

TEST_F(CategoryListTest, ATitleClickSortsByItsColumnAscendingThenDescending)
{
    Lista l;
    // Reads row 0 anew on each call, so it follows the order left by the latest title click.
    auto primeira = [&] { return l.q.valueAt(0, l.f("DESCRICAO")).toString(); };
    l.w.OnCliqueTitulo(l.w.DBGrid1->columnByField(QStringLiteral("descricao")));
    // The expected first row is taken from the table, so the test does not depend on the names of
    // the stored categories.
    EXPECT_EQ(primeira(),
              sql("select min(descricao) from zorva_ven.categoria_pedido where sequencial_categoria_pedido > 0"));
    // The second click on the same column turns the order round: the greatest description now
    // comes first.
    l.w.OnCliqueTitulo(l.w.DBGrid1->columnByField(QStringLiteral("descricao")));
    EXPECT_EQ(primeira(),
              sql("select max(descricao) from zorva_ven.categoria_pedido where sequencial_categoria_pedido > 0"));
}

TEST_F(CategoryListTest, ACompanyWithoutSalesParametersEmitsNoNFeSoManualDocumentsPassAnySpecies)
{
    // Deleted before the Lista is created; a list already shown would have read the switches from
    // this row.
    TestDatabase::instance().exec(QStringLiteral("delete from zorva_ven.parametros where codigo_empresa = 1"));
    Lista l;
    EXPECT_EQ(l.w.utiliza_nfe, 0);
    EXPECT_EQ(l.w.tipo_ambiente, 0);
    // novaValida leaves a new row pending with values that pass the checks and returns its key as
    // text. Nothing is stored until grava.
    const QString chave = l.novaValida();
    l.f("GERA_DOC_SEM_VALIDADE_FISCAL").setValue(1);
    // A document without fiscal validity is also refused when the title species is missing, so it
    // is filled in to leave the NF/NFe rule as the one under test.
    l.f("SEQUENCIAL_ESPECIE_TITULO").setValue(2);
    // This has to stay an EXPECT: a failing ASSERT would leave the function here and skip both the
    // delete and the insert that restores the parameters row.
    EXPECT_TRUE(l.grava()) << l.ui.lastMessage().toStdString();
    TestDatabase::instance().exec("delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " +
                                  chave);
    // SetUp does not restore this table, and the tests that expect utiliza_nfe 1 and tipo_ambiente
    // 1 depend on the row.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva_ven.parametros (codigo_empresa, utiliza_nfe, identificacao_ambiente_nfe) values (1, 1, 1)"));
}

TEST_F(CategoryListTest, RightsSetTheButtons)
{
    // Stored before the Lista is created, so that the buttons are set up with the rights already
    // denied.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva.permissao_usuario (usuario, no_insert, no_update, no_delete) values ('faturista', 1, 1, 1)"));
    Lista l;
    // With updating denied the button is not simply switched off: it takes the caption for
    // viewing, while the buttons for new and delete are disabled.
    EXPECT_EQ(l.w.B_Altera->text(), "&Visualiza");
    EXPECT_FALSE(l.w.B_Novo->isEnabled());
    EXPECT_FALSE(l.w.B_Exclui->isEnabled());
}

TEST_F(CategoryListTest, ANewCategoryStartsWithItsDefaultsAndTakesTheNextSequenceValue)
{
    Lista l;
    // Read before the insert, as the reference that the new key has to exceed.
    const qint64 antes = sql("select last_value from zorva_ven.sq_categoria_pedido").toLongLong();
    l.q.insert();
    // The key is already present right after insert(), with nothing posted, so it is drawn when
    // the row is started and not when it is saved.
    EXPECT_GT(l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt(), antes);
    // Columns are compared as text, so a numeric flag is expected as "1" or "0". Payment means
    // starts at 99 while its description starts blank, a pair that the checks before posting
    // refuse: these defaults alone do not make a category that can be saved.
    const QList<QPair<const char *, QString>> esperados = {{"OPERACAO", "V"},
                                                           {"VENCIMENTO_NOTA", "V"},
                                                           {"ESPECIE", "NF"},
                                                           {"SERIE", "1"},
                                                           {"MEIO_PAGAMENTO_SEFAZ", "99"},
                                                           {"NECESSITA_APROVACAO", "N"},
                                                           {"PERMITE_PEDIDO_SEM_LEITOR", "S"},
                                                           {"OPERACAO_CONTROLE_PATRIMONIAL", "B"},
                                                           {"TIPO_REGISTRO_54", "I"},
                                                           {"TIPO_REGISTRO_75", "I"},
                                                           {"TIPO_REGISTRO_88", "I"},
                                                           {"TIPO_REGISTRO_76", "0"},
                                                           {"CONTABILIZAR", "1"},
                                                           {"LIVRO_FISCAL", "1"},
                                                           {"ATIVA", "1"},
                                                           {"CONSULTA_SIT_CLIENTE_SEFAZ", "1"},
                                                           {"REGISTRO_50", "1"},
                                                           {"CATEGORIA_DEFAULT", "0"},
                                                           {"UTILIZA_INTERMEDIADOR", "0"},
                                                           {"NFE_ESTORNO", "0"},
                                                           {"GERA_ESTORNO_DEB_IND_DEVOLUCAO", "0"},
                                                           {"VENDA_EXPORTACAO_LOTE", "0"},
                                                           {"REFATURAMENTO", "0"},
                                                           {"DESCRICAO", ""},
                                                           {"CODIGO_EMPENHO", ""},
                                                           {"TOLERANCIA", ""},
                                                           {"SUB_OPERACAO", ""},
                                                           {"DESC_MEIO_PAGAMENTO_SEFAZ", ""},
                                                           {"ESPECIE_COMISSAO_DEBITO", ""},
                                                           {"CNPJ_INTERMEDIADOR", ""}};
    for (const auto &[coluna, valor] : esperados)
        EXPECT_EQ(l.f(coluna).asString(), valor) << coluna;
    // The row was only looked at; cancelling drops it before anything reaches the table.
    l.q.cancel();
}

TEST_F(CategoryListTest, TheDetailLeftWithoutSavingConsumesTheSequenceValue)
{
    Lista l;
    qint64 chave = 0;
    // Registered before the click, because performClick opens the detail and returns only when it
    // is closed. The callback stands in for the clerk: it notes the key of the pending row and
    // leaves with mrCancel.
    l.ui.onModal([&](QDialog &) {
        chave = l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt();
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
    // Cancelling the detail also has to end the insert; a row left pending would keep the dataset
    // out of Browse.
    EXPECT_EQ(l.q.state(), DatasetState::Browse);
    EXPECT_EQ(sql("select count(*) from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " +
                  QString::number(chave)),
              "0");
    // A sequence value, once drawn, is not given back, so the cancelled key leaves a gap. If the
    // detail drew 57, the sequence stays at 57 or more and the next insert gets at least 58.
    EXPECT_GE(sql("select last_value from zorva_ven.sq_categoria_pedido").toLongLong(), chave);
    l.q.insert();
    EXPECT_GT(l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt(), chave);
    l.q.cancel();
}

// One case of the checks before posting: the row's values over a valid new category, what the
// clerk is shown (nothing when it posts) and, when it posts, stored values to check.
struct Caso {
    // Printed through SCOPED_TRACE, so that a failure in the shared loop names its case.
    const char *nome;
    // Set in the listed order over the row from novaValida; an empty QVariant blanks the column.
    QList<QPair<const char *, QVariant>> valores;
    // Also decides the branch taken in the loop: an empty text means that the row has to post, any
    // other text that it has to be refused with exactly these words.
    QString mensagem;
    // Read from the table, hence the lower-case column names. It is looked at only when the case
    // posts, so refused cases leave it empty.
    QList<QPair<const char *, QString>> gravados;
    // Becomes tipo_ambiente of the window. Cases that leave it out run with 1; only "manual nfe em
    // homologacao" gives 2.
    int ambiente = 1;
};

// Runs each case of the table on its own new category. A case passes either by storing the row,
// with the adjustments made on the way, or by one message and no stored row.
TEST_F(CategoryListTest, ChecksBeforePostingRefuseWithTheirMessageOrAdjustTheRow)
{
    const QString desc99 =
        QStringLiteral("Atenção! Quando selecionado o Meio de Pagamento Sefaz igual a 99 - Outros, é "
                       "necessário informar a Descrição do Meio de Pagamento na aba NF-e! Por favor, "
                       "verifique!");
    // For a description that is too short: "X" is refused with this text, whereas "XY" has the two
    // characters needed and is stored as it is.
    const QString curta = QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ter no mínimo 2 posições e "
                                         "deverá ser diferente de \"OUTROS\"! Por favor, verifique!");
    // For the forbidden word. The case "oUtRaS" shows that the check ignores upper and lower case
    // and also refuses the feminine form, which the message does not mention.
    const QString outros = QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ser diferente de "
                                          "\"OUTROS\"! Por favor, verifique!");
    // Depends on the environment: the species "nfe", in lower case too, is refused with
    // tipo_ambiente 1 and accepted with 2. Messages are compared whole, so the blank at the end
    // counts.
    const QString manual = QStringLiteral("Documento sem validade fiscal não pode ser da espécie NF nem NFe! ");
    // The \r line breaks are part of the compared text; replacing them with \n would make the case
    // fail.
    const QString refat = QStringLiteral(
        "Esta categoria está com a Opção \"Refaturamento\" ativada, portanto é necessário informar o Almoxarifado "
        "Saída.\rAo Faturar o pedido gerado através do refaturamento, se houver movimentação do estoque, esta será "
        "feira no Almoxaridado Saída.\r\rInforme o Almoxarifado saída na aba \"Opções\" - Grupo \"Refaturamento\"");
    // Refuses only the two options together: the cases "so nota complementar" and "so cupom" set
    // one each, and both post.
    const QString complementar =
        QStringLiteral("Na Guia Opções, se o a opção Nota Complementar estiver selecionado, não "
                       "é permitido selecionar a opção Informar Cupom Fiscal Referenciado!");
    // With the export lot option set, the sub-operation "EXP" posts and "VBS" is refused with this
    // text.
    const QString lote = QStringLiteral("Operação permitida somente para Categorias de Operação \"Venda\" e "
                                        "Sub-Operação \"Receitas de Exportação\" !");
    // Each case names only the columns that differ from a valid category. Besides refusals, the
    // table covers values that posting changes by itself: payment means 15 empties the
    // description, history code 102 fills id_historico with 2, and a warehouse without a purpose
    // gets almoxarifado_exp_carne_osso 1. To add a rule, give at least one case that is refused
    // and one that posts just inside the limit.
    const QList<Caso> casos = {
        {"sem descricao", {{"DESCRICAO", QVariant()}}, "Atenção! Preenche o campo Descrição para prosseguir.", {}},
        {"99 sem descricao", {{"DESC_MEIO_PAGAMENTO_SEFAZ", QVariant()}}, desc99, {}},
        {"99 com um caractere", {{"DESC_MEIO_PAGAMENTO_SEFAZ", "X"}}, curta, {}},
        {"99 com dois caracteres", {{"DESC_MEIO_PAGAMENTO_SEFAZ", "XY"}}, {}, {{"desc_meio_pagamento_sefaz", "XY"}}},
        {"99 oUtRaS", {{"DESC_MEIO_PAGAMENTO_SEFAZ", "oUtRaS"}}, outros, {}},
        {"outro meio limpa a descricao", {{"MEIO_PAGAMENTO_SEFAZ", "15"}}, {}, {{"desc_meio_pagamento_sefaz", ""}}},
        {"manual nfe em producao", {{"GERA_DOC_SEM_VALIDADE_FISCAL", 1}, {"ESPECIE", "nfe"}}, manual, {}},
        {"manual nfe em homologacao",
         {{"GERA_DOC_SEM_VALIDADE_FISCAL", 1}, {"ESPECIE", "nfe"}, {"SEQUENCIAL_ESPECIE_TITULO", 2}},
         {},
         {{"especie", "nfe"}},
         2},
        {"refaturamento sem almoxarifado", {{"REFATURAMENTO", 1}}, refat, {}},
        {"nota complementar e cupom", {{"NOTA_COMPLEMENTO", 1}, {"CUPOM_FISCAL_REFERENCIADO", 1}}, complementar, {}},
        {"so nota complementar", {{"NOTA_COMPLEMENTO", 1}}, {}, {{"nota_complemento", "1"}}},
        {"so cupom", {{"CUPOM_FISCAL_REFERENCIADO", 1}}, {}, {{"cupom_fiscal_referenciado", "1"}}},
        {"historico pelo codigo", {{"CODIGO_HISTORICO", 102}}, {}, {{"id_historico", "2"}}},
        {"manual sem especie titulo",
         {{"GERA_DOC_SEM_VALIDADE_FISCAL", 1}, {"ESPECIE", "REC"}},
         "Na guia Geral, o campo Espécie Título é obrigatório quando a opção 'Doc. sem validade fiscal' estiver marcada!",
         {}},
        {"livro fiscal sem modelo",
         {{"CODIGO_MODELO_DOCUMENTO", QVariant()}},
         "É necessário preencher o campo Modelo de Documento na aba EFD quando opção Incluir Livros Fiscais estiver "
         "marcada!",
         {}},
        {"devolucao gado em venda",
         {{"DEVOLUCAO_GADO", 1}, {"CODIGO_EMPENHO", 3120101}},
         "A Opção Devolução Gado é permitida somente para Categorias de Operação \"Devolução\" !",
         {}},
        {"devolucao gado sem empenho",
         {{"DEVOLUCAO_GADO", 1}, {"OPERACAO", "D"}},
         "Obrigatório informar o Empenho (Conta Contábil)!",
         {}},
        {"devolucao gado com empenho",
         {{"DEVOLUCAO_GADO", 1}, {"OPERACAO", "D"}, {"CODIGO_EMPENHO", 3120101}},
         {},
         {{"devolucao_gado", "1"}}},
        {"lote com EXP", {{"VENDA_EXPORTACAO_LOTE", 1}, {"SUB_OPERACAO", "EXP"}}, {}, {{"venda_exportacao_lote", "1"}}},
        {"lote com VBS", {{"VENDA_EXPORTACAO_LOTE", 1}, {"SUB_OPERACAO", "VBS"}}, lote, {}},
        {"exportacao indireta",
         {{"VENDA_EXPORTACAO_INDIRETA", 1}, {"SUB_OPERACAO", "VBS"}},
         "Atenção! Somente é permitido marcar a opção Venda Exportação Indireta se a sub operação for Receita de "
         "Exportação!",
         {}},
        {"almoxarifado sem finalidade",
         {{"CODIGO_ALMOXARIFADO", 2}},
         {},
         {{"almoxarifado_exp_carne_osso", "1"}, {"almoxarifado_sem_leitor", "0"}}},
        {"conta corrente fora de bonificacao",
         {{"GERA_CONTA_CORRENTE_ENTIDADE", 1}},
         "Atenção! Não é possivel selecionar o parâmetro \"Gerar Débito Conta Corrente Entidade(Cliente)\" na aba "
         "\"Faturamento\" somente é permitida com a Operação \"Bonificação\"",
         {}},
        {"conta corrente sem especies",
         {{"GERA_CONTA_CORRENTE_ENTIDADE", 1}, {"OPERACAO", "B"}},
         "Atenção! Verifique se os Códigos de Espécie Crédito ou Estorno estão parametrizados, na aba \"Faturamento\"",
         {}},
        {"conta corrente desligada limpa as especies",
         {{"ESPECIE_COMISSAO_DEBITO", 1}, {"CODIGO_ESPECIE_DEBITO", 501}, {"ESPECIE_COMISSAO_CREDITO", 2}},
         {},
         {{"especie_comissao_debito", ""}, {"especie_comissao_credito", ""}}},
        {"intermediador sem cnpj",
         {{"UTILIZA_INTERMEDIADOR", 1}, {"IDENTIFICACAO_PERFIL", "LOJA"}},
         "Atenção! É necessário preencher o campo CNPJ do Intermediário na aba NF-e, Verifique!",
         {}},
        {"intermediador sem perfil",
         {{"UTILIZA_INTERMEDIADOR", 1}, {"CNPJ_INTERMEDIADOR", "11222333000181"}},
         "Atenção! É necessário preencher o campo Identificação Perfil do Intermediário na aba NF-e, Verifique!",
         {}},
        {"intermediador desligado limpa os dois",
         {{"CNPJ_INTERMEDIADOR", "11222333000181"}, {"IDENTIFICACAO_PERFIL", "LOJA"}},
         {},
         {{"cnpj_intermediador", ""}, {"identificacao_perfil", ""}}},
        // the first refusal in order wins
        {"descricao antes de refaturamento",
         {{"DESCRICAO", QVariant()}, {"REFATURAMENTO", 1}},
         "Atenção! Preenche o campo Descrição para prosseguir.",
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Created anew for each case, so that messages and a pending row cannot carry over; the
        // check for exactly one message relies on it.
        Lista l;
        // Replaces the value read from the parameters when the list was shown, so it has to come
        // after the construction and before the post.
        l.w.tipo_ambiente = c.ambiente;
        const QString chave = l.novaValida();
        // Comes after novaValida, whose values would otherwise overwrite those of the case.
        for (const auto &[coluna, valor] : c.valores)
            l.f(coluna).setValue(valor);
        // grava returns false when the post was refused. The count is read straight afterwards,
        // before either branch deletes or cancels the row.
        const bool recusado = !l.grava();
        const QString contagem =
            sql("select count(*) from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " + chave);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(recusado) << l.ui.lastMessage().toStdString();
            // Posting has to be silent: an adjusted column is changed without telling the clerk.
            EXPECT_TRUE(l.ui.messages.isEmpty());
            EXPECT_EQ(contagem, "1");
            // Reads the stored row and not the dataset, so an adjustment counts only if it reached
            // the table.
            for (const auto &[coluna, valor] : c.gravados)
                EXPECT_EQ(sql(QStringLiteral(
                                  "select %1 from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %2")
                                  .arg(QString::fromLatin1(coluna), chave)),
                          valor)
                    << coluna;
            // The row was really stored, so it is removed to keep it out of the lists that later
            // cases and tests open.
            TestDatabase::instance().exec(
                "delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " + chave);
        } else {
            EXPECT_TRUE(recusado);
            // One message even where several rules are broken: the checks stop at the first
            // refusal. An empty description together with REFATURAMENTO 1 reports only the
            // description.
            ASSERT_EQ(l.ui.messages.size(), 1);
            EXPECT_EQ(l.ui.lastMessage(), c.mensagem);
            // A refusal leaves the row pending with its values, so the clerk can correct it and
            // post again.
            EXPECT_EQ(l.q.state(), DatasetState::Insert);
            EXPECT_EQ(contagem, "0");
            // Ends the pending insert before the Lista goes out of scope.
            l.q.cancel();
        }
    }
}

// Uses a single pending row for three refusals in turn. This works because an aborted post keeps
// the row in insert state, so its flags can be changed and the post repeated.
TEST_F(CategoryListTest, RefusalsUseTheirKindOfBox)
{
    Lista l;
    l.novaValida();
    l.f("REFATURAMENTO").setValue(1);
    // Calls post directly instead of grava, so that the Abort thrown by the refusal can be seen.
    EXPECT_THROW(l.q.post(), platform::Abort);
    EXPECT_EQ(l.ui.messages.last().kind, ui::ShownMessage::Box);
    EXPECT_EQ(l.ui.messages.last().caption, "..:: Alerta ::..");
    EXPECT_EQ(l.ui.messages.last().flags, ui::MB_ICONWARNING);
    // The earlier flag goes back to 0 first; otherwise the post would break two rules, and only
    // one of them gets its message.
    l.f("REFATURAMENTO").setValue(0);
    l.f("VENDA_EXPORTACAO_LOTE").setValue(1);
    EXPECT_THROW(l.q.post(), platform::Abort);
    EXPECT_EQ(l.ui.messages.last().caption, "Categoria Pedido");
    EXPECT_EQ(l.ui.messages.last().flags, ui::MB_ICONERROR);
    l.f("VENDA_EXPORTACAO_LOTE").setValue(0);
    l.f("NOTA_COMPLEMENTO").setValue(1);
    l.f("CUPOM_FISCAL_REFERENCIADO").setValue(1);
    EXPECT_THROW(l.q.post(), platform::Abort);
    // This refusal is told apart by its message type, the two before it by caption and icon flags.
    EXPECT_EQ(l.ui.messages.last().type, ui::MsgType::Information);
    l.q.cancel();
}

// Calls the account check directly, four times on one row. The order matters: the calls alternate
// between locking and freeing the cost object, so each has to undo the state left by the one
// before.
TEST_F(CategoryListTest, TheAccountOfACommitmentLocksOrFreesTheCostObjectUnderTheUnifiedChart)
{
    // Set before the Lista is created, since the list reads the setting when shown; the ASSERT
    // below confirms that it was taken over.
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    // Declared before the Lista, so the category already exists when the list loads. Locals are
    // destroyed in reverse order, which closes the list first.
    CategoriaPedido cat;
    Lista l;
    ASSERT_EQ(l.w.plano_contas_unificado, 1);
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    // True only when the search button is enabled and the field accepts typing as well.
    auto livre = [&] { return l.d.SpeedButton_ObjetoCusto->isEnabled() && !l.d.DBEdit_ObjetoCusto->isReadOnly(); };

    // one cost object and a cost centre: filled and locked
    l.w.verifica_conta_contabil(3110101);
    // Nobody called edit(): the check itself put the row into edit state, which it needs in order
    // to fill in the cost object.
    EXPECT_EQ(l.q.state(), DatasetState::Edit);
    // Account 3110101 leaves no choice, so its object 30 is filled in together with the
    // description shown beside it.
    EXPECT_EQ(l.f("CODIGO_OBJETO_CUSTO").asInteger(), 30);
    EXPECT_EQ(l.f("DESCRICAO_OBJETO_CUSTO").asString(), "Comercial");
    EXPECT_FALSE(livre());
    // a cost centre and several objects: free
    l.w.verifica_conta_contabil(3110102);
    // The lock set for 3110101 must be lifted again here, as the clerk now has several objects to
    // choose from.
    EXPECT_TRUE(livre());
    // no cost centre: cleared and locked
    l.w.verifica_conta_contabil(3110201);
    // Cleared means null, not 0.
    EXPECT_TRUE(l.f("CODIGO_OBJETO_CUSTO").isNull());
    EXPECT_FALSE(livre());
    // no account: free
    l.w.verifica_conta_contabil(999);
    // An unknown account lifts the lock left by 3110201 and raises no message.
    EXPECT_TRUE(livre());
    EXPECT_TRUE(l.ui.messages.isEmpty());
    // The changes made by the check were never posted; cancelling discards them.
    l.q.cancel();
}

// Covers the same account rules at the moment of posting, where a wrong cost object or commitment
// is refused instead of being locked in the window.
TEST_F(CategoryListTest, UnifiedChartChecksTheCostObjectAndTheCommitmentOnPosting)
{
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    const QString objeto =
        QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    const QString conta = QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                         "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
    // An empty mensagem means that the case posts, and objetoGravado is compared only then. In the
    // rows below, objeto is the message declared above and not the member of the same name.
    const struct {
        const char *nome;
        QVariant empenho, objeto;
        QString mensagem;
        QString objetoGravado;
    } casos[] = {
        {"objeto unico preenchido", 3110101, QVariant(), {}, "30"},
        {"objeto fora da conta", 3110102, 30, objeto, {}},
        {"objeto da conta", 3110102, 20, {}, "20"},
        {"sem centro de custo limpa", 3110201, 10, {}, ""},
        {"empenho inativo", 3110900, QVariant(), conta, {}},
        {"empenho nao financeiro", 3110800, QVariant(), conta, {}},
        {"sem empenho", QVariant(), 10, {}, "10"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        CategoriaPedido cat;
        Lista l;
        ASSERT_TRUE(l.vaPara(cat.sequencial()));
        l.q.edit();
        // In the first case the cost object is explicitly set to null here, so the 30 found
        // afterwards was filled in on the way to the post. With 3110102, object 30 is refused and
        // 20 is kept; with 3110201, the 10 is removed; without a commitment, the 10 stays.
        l.f("CODIGO_EMPENHO").setValue(c.empenho);
        l.f("CODIGO_OBJETO_CUSTO").setValue(c.objeto);
        const bool recusado = !l.grava();
        // Refused exactly when the case carries a message, which checks both directions in one
        // line.
        EXPECT_EQ(recusado, !c.mensagem.isEmpty());
        EXPECT_EQ(l.ui.lastMessage(), c.mensagem);
        // Only a stored row can be read back; a refused one is still being edited and has to be
        // cancelled.
        if (!recusado)
            EXPECT_EQ(sql(QStringLiteral("select codigo_objeto_custo from zorva_ven.categoria_pedido where "
                                         "sequencial_categoria_pedido = %1")
                              .arg(cat.sequencial())),
                      c.objetoGravado);
        else
            l.q.cancel();
    }
}

TEST_F(CategoryListTest, SavingWritesTheOperationNatureBackNeverTheKeyAndStoresNullFlagsAsZero)
{
    // Starts with an operation nature that the test never touches and with two flags left blank,
    // to see what an ordinary save makes of them.
    CategoriaPedido cat({QStringLiteral("Antes"),
                         {{"codigo_natureza_operacao", "5101"},
                          {"utiliza_intermediador", ""},
                          {"gera_estorno_deb_ind_devolucao", ""}}});
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.q.edit();
    l.f("DESCRICAO").setValue(QStringLiteral("Depois"));
    l.f("UTILIZA_INTERMEDIADOR").clear();
    // Posting refuses a missing document model while the fiscal book option is on, so the model is
    // set to keep that rule out of this test.
    l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
    ASSERT_TRUE(l.grava());
    // In SQL a null operand makes the whole || expression null, so this single comparison also
    // fails if any one of the four columns was stored as null.
    EXPECT_EQ(sql(QStringLiteral("select descricao || '/' || codigo_natureza_operacao || '/' || utiliza_intermediador "
                                 "|| '/' || gera_estorno_deb_ind_devolucao from zorva_ven.categoria_pedido "
                                 "where sequencial_categoria_pedido = %1")
                      .arg(cat.sequencial())),
              "Depois/5101/0/0");
    // A plain, case-sensitive text search: a where clause written with this same spelling would
    // fail it just as an assignment to the key would.
    EXPECT_FALSE(TF_Categoria_Pedido::SqlAltera().contains(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO = :")));

    // a new one: the intermediary flag null is stored as 0
    const QString chave = l.novaValida();
    // Cleared after novaValida, so the 0 found below was put there by the save and is not a
    // default of the new row.
    l.f("UTILIZA_INTERMEDIADOR").clear();
    ASSERT_TRUE(l.grava());
    EXPECT_EQ(sql("select utiliza_intermediador from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " +
                  chave),
              "0");
    TestDatabase::instance().exec("delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = " +
                                  chave);
}

TEST_F(CategoryListTest, DeletingACategoryLeavesItsChildRows)
{
    CategoriaPedido cat;
    // The values are positional, with the category second, so the statement depends on the column
    // order of the table.
    TestDatabase::instance().exec(
        QStringLiteral(
            "insert into zorva_ven.categoria_pedido_empresa values (nextval('zorva_ven.sq_categoria_pedido_empresa'), %1, 1)")
            .arg(cat.sequencial()));
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    // The answer is queued before the click, because the question is asked while performClick is
    // still running.
    l.ui.answer(ui::mrYes);
    l.w.B_Exclui->performClick();
    EXPECT_EQ(l.ui.lastMessage(), "Deseja excluir registro?");
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1")
                .arg(cat.sequencial())),
        "0");
    // The child row stays: deleting a category neither cascades to this table nor is stopped by
    // it. Code that reads these rows cannot take for granted that their category exists.
    EXPECT_EQ(sql(QStringLiteral(
                      "select count(*) from zorva_ven.categoria_pedido_empresa where sequencial_categoria_pedido = %1")
                      .arg(cat.sequencial())),
              "1");
}

} // namespace
