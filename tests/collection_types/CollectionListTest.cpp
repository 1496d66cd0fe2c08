// The collection-type list: the rows it shows, a new type's settings, the checks before a type is
// posted (as the record window saves it) and what the save statements store.
#include "TiposCobranca.h"
#include "QStringPrinter.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"

#include <gtest/gtest.h>

using namespace especies_test;
using platform::controls::DBGridColumn;
using platform::db::DatasetState;
namespace ui = platform::ui;

namespace {

// Tests share one database, so what one of them changes must be put back. The suite inserts its
// extra notification text once, and each test then starts with no user permissions and with the
// unified chart of accounts switched off.
class CollectionListTest : public testing::Test {
protected:
    // The inserts use "on conflict do nothing", so a database that already holds these rows can be
    // used again. Text 32 belongs to process 2, and the tests below rely on that to have it
    // refused as a text of another process.
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        // a notification text of another process than the receivables'
        exec(QStringLiteral("insert into zorva.processo_notificacao (id_processo_notificacao, descricao) "
                            "values (2, 'Compras') on conflict do nothing;"
                            "insert into zorva.auto_texto (id_auto_texto, nome, id_processo_notificacao) "
                            "values (32, 'Pedido de compra', 2) on conflict do nothing"));
    }
    void SetUp() override
    {
        exec(QStringLiteral("delete from zorva.permissao_usuario"));
        // The case table below switches this flag to 1 for some cases. Resetting it here keeps a
        // test that stopped halfway from changing the account check in the next one.
        exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
    }
};

TEST_F(CollectionListTest, ListsEveryTypeWithItsDescriptionsAndTwoDecimalAmounts)
{
    // Inserted before the list is built, so the rows the window loads already include it. It is
    // also destroyed after the list, which therefore never shows a deleted row.
    Especie estranha({{"tipo", "'ZZ'"}, {"cobranca_eletronica", "1"}});
    Lista l;
    // Compared with a count taken from the table instead of a fixed number: a type dropped or
    // doubled by the list's query is noticed, whatever rows the database holds.
    EXPECT_EQ(l.q.recordCount(), sql("select count(*) from zorva_fin.especie_cobranca").toInt());
    // Stops the test when key 5 is missing, because the field checks that follow read the current
    // row and would otherwise report on another type.
    ASSERT_TRUE(l.vaPara(5));
    EXPECT_EQ(l.f("DESCRICAO_TIPO").asString(), "Cartão");
    EXPECT_EQ(l.f("CNPJ_CREDENCIADORA").asString(), "12.345.678/0001-90");
    EXPECT_EQ(l.f("RAZAO_SOCIAL_CREDENCIADORA").asString(), "Pampa Pagamentos S.A.");
    EXPECT_EQ(l.f("DESCRICAO_TIPO_INTEGRACAO").asString(), "Pampa Pagamentos S.A.");
    EXPECT_EQ(l.f("NOME_AUTO_TEXTO_INTEGRACAO").asString(), "Pré-autorização de cartão");
    // The field holds the history's code, not the value kept in the table: the case table below
    // puts 201 here and reads 4 back from historico_contabil_cartao.
    EXPECT_EQ(l.f("CODIGO_HISTORICO_CARTAO").asString(), "201");
    // displayText gives the formatted value, with a decimal comma and two places, while asString
    // is used above for plain texts.
    EXPECT_EQ(l.f("PREC_ACRESC_PRE_AUTORIZADO").displayText(), "3,50");
    ASSERT_TRUE(l.vaPara(2));
    EXPECT_EQ(l.f("DESCRICAO_TIPO").asString(), "Carteira");
    EXPECT_EQ(l.f("NOME_BANCO").asString(), "Banco Horizonte S.A.");
    EXPECT_EQ(l.f("DESCRICAO_COBRANCA_ELETRONICA").asString(), "Não");
    EXPECT_EQ(l.f("VALOR_MINIMO").displayText(), "50,00");
    // a code outside the five reads as a card type
    ASSERT_TRUE(l.vaPara(estranha.id()));
    EXPECT_EQ(l.f("DESCRICAO_TIPO").asString(), "Cartão");
    EXPECT_EQ(l.f("DESCRICAO_COBRANCA_ELETRONICA").asString(), "Sim");
    EXPECT_TRUE(l.w.B_Print->isEnabled());
    const QList<DBGridColumn *> colunas = l.w.DBGrid1->columns();
    // Stops here if the number of columns differs, since the next lines index into the list by
    // position.
    ASSERT_EQ(colunas.size(), 5);
    EXPECT_EQ(colunas[1]->width, 341);
    EXPECT_EQ(colunas[2]->title, "Tipo");
    EXPECT_EQ(colunas[4]->title, "Cobr. Eletrônica");
}

TEST_F(CollectionListTest, ATitleClickSortsByItsColumn)
{
    Lista l;
    // The handler is called directly with the column, so the test needs no mouse position on the
    // header.
    l.w.OnCliqueTitulo(l.w.DBGrid1->columnByField(QStringLiteral("descricao")));
    // Only the first row is compared. Its expected value is the database's own minimum, so the
    // database's collation decides which description sorts first.
    EXPECT_EQ(l.q.valueAt(0, l.f("DESCRICAO")).toString(),
              sql("select min(descricao) from zorva_fin.especie_cobranca"));
}

TEST_F(CollectionListTest, ANewTypeStartsWithItsDefaultsAndTheNextSequenceValue)
{
    Lista l;
    // Read before the insert, so that the key can be shown to come later in the sequence. The test
    // asks for a greater value, not for exactly one more.
    const qint64 antes = sql("select last_value from zorva_fin.sq_especie_cobranca").toLongLong();
    l.q.insert();
    EXPECT_GT(l.f("ID_ESPECIE_COBRANCA").asLargeInt(), antes);
    // Especie writes the same starting values as SQL, so a changed default has to be changed there
    // too. The three columns expected empty get no default.
    const QList<QPair<const char *, QString>> esperados = {{"TIPO", "CO"},
                                                           {"COBRANCA_ELETRONICA", "0"},
                                                           {"PERCENTUAL_MORA_DIARIA", "0"},
                                                           {"VALOR_MINIMO", "0"},
                                                           {"TAXA_ADICIONAL", "0"},
                                                           {"MULTA", "0"},
                                                           {"TIPO_IDENTIFICADOR_BOLETO", "4"},
                                                           {"COBRANCA_REGISTRADA", "1"},
                                                           {"IMPRESSAO_VENCIMENTO_FAT", "O"},
                                                           {"NAO_EMITE_BOLETO_FATURAMENTO", "0"},
                                                           {"FLOATING", "0"},
                                                           {"MEIO_PAGAMENTO_SEFAZ", "15"},
                                                           {"PERMITE_PADRAO", "1"},
                                                           {"VALIDA_MINIMO_PARCELAS", "0"},
                                                           {"VALOR_MINIMO_PARCELA", "0"},
                                                           {"DESCRICAO", ""},
                                                           {"PREC_ACRESC_PRE_AUTORIZADO", ""},
                                                           {"MAXIMO_PARCELAS_CARTAO", ""}};
    // The column name is added to a failure, and the loop goes on, so one run reports each default
    // that differs.
    for (const auto &[coluna, valor] : esperados)
        EXPECT_EQ(l.f(coluna).asString(), valor) << coluna;
    // Nothing was posted, so cancelling leaves no row behind; only the sequence value is used up.
    l.q.cancel();
}

// Saves one row twice. The insert keeps the four cleared amounts null; the second save changes
// just the description, yet the update turns the same nulls into zeros.
TEST_F(CollectionListTest, AChangeStoresZeroForNullAmountsAndAnInsertStoresThemAsTheyStand)
{
    Lista l;
    l.q.insert();
    // Kept as text because the key is joined to the SQL that reads the row and finally deletes it.
    const QString id = l.f("ID_ESPECIE_COBRANCA").asString();
    l.f("DESCRICAO").setValue(QStringLiteral("SEM VALORES"));
    // A new row starts with 0 in these columns, so they have to be cleared to reach the statement
    // as null.
    for (const char *c : {"PERCENTUAL_MORA_DIARIA", "VALOR_MINIMO", "TAXA_ADICIONAL", "MULTA"})
        l.f(c).clear();
    ASSERT_TRUE(l.grava()) << l.ui.lastMessage().toStdString();
    // concat_ws leaves out null arguments, so each amount is first turned into the text 'null'.
    // Without that, four nulls would give an empty string and a single null could not be told from
    // a missing column.
    const QString valores = QStringLiteral("select concat_ws('|', coalesce(percentual_mora_diaria::text, 'null'), "
                                           "coalesce(valor_minimo::text, 'null'), coalesce(taxa_adicional::text, "
                                           "'null'), coalesce(multa::text, 'null')) from zorva_fin.especie_cobranca "
                                           "where id_especie_cobranca = ") +
                            id;
    EXPECT_EQ(sql(valores), "null|null|null|null");
    l.q.edit();
    l.f("DESCRICAO").setValue(QStringLiteral("ZERADA"));
    ASSERT_TRUE(l.grava());
    // The number of zeros comes from each column's scale: four places for the daily interest, two
    // for the others.
    EXPECT_EQ(sql(valores), "0.0000|0.00|0.00|0.00");
    // The row was made through the window's query and not by an Especie, so no destructor removes
    // it.
    exec("delete from zorva_fin.especie_cobranca where id_especie_cobranca = " + id);
}

// One case of the checks before posting, as the record window saves a new type: the type
// clicked, the values put over a valid row, the message (none when it posts), the control then
// focused and, when it posts, stored values.
struct Caso {
    // Shown by SCOPED_TRACE, so a failure inside the loop names its case.
    const char *nome;
    const char *tipo; // caption of the type clicked
    // Applied last, over the defaults and the valid card values, so a case lists just what it
    // changes. An empty QVariant clears the field.
    QList<QPair<const char *, QVariant>> valores;
    // Also decides the expected outcome: empty means the row is posted, a text means the save is
    // refused and no row is written.
    QString mensagem;
    // Null leaves the focus unchecked.
    const char *foco = nullptr;
    // The first of each pair is put into a select as it stands, so it may be an SQL expression
    // such as a coalesce and not just a column name.
    QList<QPair<const char *, QString>> gravados = {};
    // Written to the configuration before the window is built; with 0, an unknown CODIGO_EMPENHO
    // is accepted.
    int planoUnificado = 0;
};

// Each case opens a fresh list, starts a new record, fills it inside the modal window and saves.
// Results are copied out of the window's step and compared with the message, the focus and the
// database afterwards.
TEST_F(CollectionListTest, ChecksBeforePostingRefuseWithTheirMessageAndFocusAndWriteNothing)
{
    // Common start of the card messages. Its trailing space matters, as each case appends the rest
    // and the whole text is compared exactly.
    const QString cartao = QStringLiteral("Para Espécie de Cobrança \"Cartão\", é obrigatório informar ");
    // The space at the end is part of the message. With the unified chart, leaf account 3110101
    // posts, while the summary account 31101 and the unknown 999 are refused with this text.
    const QString conta =
        QStringLiteral("Conta Contábil inválida! É necessário configurá-la no cadastro de Plano de Contas! ");
    // Used for 0, 13 and an empty field; the cases with 1 and 12 show that both limits are
    // accepted.
    const QString parcelas = QStringLiteral("Número máximo de parcelas inválido. Informe um número entre 1 e 12.");
    const QString desc99 =
        QStringLiteral("Atenção! Quando selecionado o Meio de Pagamento Sefaz igual a 99 - Outros, é necessário "
                       "informar a Descrição do Meio de Pagamento na aba NF-e! Por favor, verifique!");
    // Given for a description of one character, "X"; the two characters "XY" are enough to post.
    const QString curta = QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ter no mínimo 2 posições e "
                                         "deverá ser diferente de \"OUTROS\"! Por favor, verifique!");
    // Expected for "outros" in lower case and for "OUTRAS" as well, so the comparison is wider
    // than the word the message quotes.
    const QString outros = QStringLiteral(
        "Atenção! A Descrição do Meio de Pagamento deverá ser diferente de \"OUTROS\"! Por favor, verifique!");
    // The limit lies between the last two cases: with the option set, 0 is refused and 0.01 is
    // stored.
    const QString minimo =
        QStringLiteral("O campo \"Valida Valor Mínimo das parcelas\" foi marcado, e não foi informado o Valor.");
    // A refused card case breaks a single value of an otherwise valid row, so its message can come
    // from one check only. The "Cheque-Pré" case puts wrong values in card fields and still posts,
    // which shows that those checks depend on the type. The "15" case shows a leftover description
    // being stored as null.
    const QList<Caso> casos = {
        {"99 com dois caracteres",
         "Cobrança",
         {{"MEIO_PAGAMENTO_SEFAZ", "99"}, {"DESC_MEIO_PAGAMENTO_SEFAZ", "XY"}},
         {},
         nullptr,
         {{"desc_meio_pagamento_sefaz", "XY"}}},
        {"99 com um caractere",
         "Cobrança",
         {{"MEIO_PAGAMENTO_SEFAZ", "99"}, {"DESC_MEIO_PAGAMENTO_SEFAZ", "X"}},
         curta},
        {"99 OUTRAS", "Cobrança", {{"MEIO_PAGAMENTO_SEFAZ", "99"}, {"DESC_MEIO_PAGAMENTO_SEFAZ", "OUTRAS"}}, outros},
        {"99 outros", "Cobrança", {{"MEIO_PAGAMENTO_SEFAZ", "99"}, {"DESC_MEIO_PAGAMENTO_SEFAZ", "outros"}}, outros},
        {"99 sem descricao", "Cobrança", {{"MEIO_PAGAMENTO_SEFAZ", "99"}}, desc99},
        {"15 limpa a descricao",
         "Cobrança",
         {{"DESC_MEIO_PAGAMENTO_SEFAZ", "SOBRA"}},
         {},
         nullptr,
         {{"coalesce(desc_meio_pagamento_sefaz, 'null')", "null"}}},
        {"cartao valido",
         "Cartão",
         {},
         {},
         nullptr,
         {{"historico_contabil_cartao", "4"}, {"prec_acresc_pre_autorizado", "3.50"}, {"maximo_parcelas_cartao", "6"}}},
        {"acrescimo 0",
         "Cartão",
         {{"PREC_ACRESC_PRE_AUTORIZADO", 0}},
         {},
         nullptr,
         {{"prec_acresc_pre_autorizado", "0.00"}}},
        {"acrescimo negativo",
         "Cartão",
         {{"PREC_ACRESC_PRE_AUTORIZADO", "-0.01"}},
         cartao + "o Acréscimo Pré-Autorização maior ou igual a zero!",
         "edtAcrescimoPreAutorizacao"},
        {"sem acrescimo",
         "Cartão",
         {{"PREC_ACRESC_PRE_AUTORIZADO", QVariant()}},
         cartao + "o Acréscimo Pré-Autorização!",
         "edtAcrescimoPreAutorizacao"},
        {"maximo 0", "Cartão", {{"MAXIMO_PARCELAS_CARTAO", 0}}, parcelas, "edtMaximoParcelas"},
        {"maximo 13", "Cartão", {{"MAXIMO_PARCELAS_CARTAO", 13}}, parcelas, "edtMaximoParcelas"},
        {"sem maximo", "Cartão", {{"MAXIMO_PARCELAS_CARTAO", QVariant()}}, parcelas, "edtMaximoParcelas"},
        {"maximo 1", "Cartão", {{"MAXIMO_PARCELAS_CARTAO", 1}}, {}, nullptr, {{"maximo_parcelas_cartao", "1"}}},
        {"maximo 12", "Cartão", {{"MAXIMO_PARCELAS_CARTAO", 12}}, {}, nullptr, {{"maximo_parcelas_cartao", "12"}}},
        {"sem tipo api", "Cartão", {{"TIPO_INTEGRACAO_API", QVariant()}}, cartao + "o Tipo API!", "edtTipoAPI"},
        {"sem api", "Cartão", {{"ID_INTEGRACAO_API", QVariant()}}, cartao + "a API!", "edtAPI"},
        {"api desconhecida",
         "Cartão",
         {{"ID_INTEGRACAO_API", 999}},
         "API não localizada. Por favor verifique.",
         "edtAPI"},
        {"sem auto texto",
         "Cartão",
         {{"ID_AUTO_TEXTO_INTEGRACAO", QVariant()}},
         cartao + "o Auto Texto E-mail Notificação!",
         "edtAutoTextoEmailNotificacao"},
        {"auto texto de outro processo",
         "Cartão",
         {{"ID_AUTO_TEXTO_INTEGRACAO", 32}},
         "Auto Texto não localizado. Por favor verifique.",
         "edtAutoTextoEmailNotificacao"},
        {"sem historico",
         "Cartão",
         {{"CODIGO_HISTORICO_CARTAO", QVariant()}},
         cartao + "o Histórico !",
         "edtHistoricoTituloCartao"},
        {"historico desconhecido",
         "Cartão",
         {{"CODIGO_HISTORICO_CARTAO", 999}},
         "Histórico não localizado. Por favor verifique.",
         "edtHistoricoTituloCartao"},
        {"outro tipo sem os campos do cartao",
         "Cheque-Pré",
         {{"TIPO_INTEGRACAO_API", 999}, {"MAXIMO_PARCELAS_CARTAO", 0}, {"PREC_ACRESC_PRE_AUTORIZADO", "-5"}},
         {},
         nullptr,
         {{"tipo", "CH"}}},
        {"plano unificado com conta folha",
         "Cobrança",
         {{"CODIGO_EMPENHO", 3110101}},
         {},
         nullptr,
         {{"codigo_empenho", "3110101"}},
         1},
        {"plano unificado com conta sintetica", "Cobrança", {{"CODIGO_EMPENHO", 31101}}, conta, nullptr, {}, 1},
        {"plano unificado com empenho inexistente", "Cobrança", {{"CODIGO_EMPENHO", 999}}, conta, nullptr, {}, 1},
        {"sem plano unificado qualquer empenho",
         "Cobrança",
         {{"CODIGO_EMPENHO", 999}},
         {},
         nullptr,
         {{"codigo_empenho", "999"}}},
        {"minimo da parcela 0",
         "Cobrança",
         {{"VALIDA_MINIMO_PARCELAS", 1}, {"VALOR_MINIMO_PARCELA", 0}},
         minimo,
         "edtValorMinimoParcela"},
        {"minimo da parcela 0,01",
         "Cobrança",
         {{"VALIDA_MINIMO_PARCELAS", 1}, {"VALOR_MINIMO_PARCELA", "0.01"}},
         {},
         nullptr,
         {{"valor_minimo_parcela", "0.01"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before the list and its record window exist, so they see the case's value whenever
        // they read it.
        exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = %1").arg(c.planoUnificado));
        // A new list for each case keeps messages, cursor and unfinished edits from reaching the
        // next one.
        Lista l;
        // Filled inside the step, because the record window is gone by the time novo returns.
        QString id, foco;
        bool gravou = false;
        // novo registers this step and clicks the button; the step runs while the window is shown
        // modally, and closes it with mrCancel afterwards.
        l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
            id = l.f("ID_ESPECIE_COBRANCA").asString();
            // The type comes first, so the values set below have the last word over whatever the
            // click changes.
            clica(d.cxDBRadioGroup1, QString::fromUtf8(c.tipo));
            l.f("DESCRICAO").setValue(QStringLiteral("ESPECIE DO CASO"));
            // A complete card row. Unchanged, it posts and stores 3.5 as 3.50 and history code 201
            // as 4.
            if (QString::fromUtf8(c.tipo) == QStringLiteral("Cartão"))
                for (const auto &[coluna, valor] :
                     QList<QPair<const char *, QVariant>>{{"TIPO_INTEGRACAO_API", 1},
                                                          {"ID_INTEGRACAO_API", 60},
                                                          {"PREC_ACRESC_PRE_AUTORIZADO", "3.5"},
                                                          {"ID_AUTO_TEXTO_INTEGRACAO", 31},
                                                          {"CODIGO_HISTORICO_CARTAO", 201},
                                                          {"MAXIMO_PARCELAS_CARTAO", 6}})
                    l.f(coluna).setValue(valor);
            // Must follow the card values, which it overrides.
            for (const auto &[coluna, valor] : c.valores)
                l.f(coluna).setValue(valor);
            // The option was set through its field and not by a click, so the check box's handler
            // is called by hand.
            d.cbValidaValorMinimoParcelaClick(nullptr);
            // Leaves only messages given by the save for the comparison below.
            l.ui.clear();
            gravou = Lista::salva(d);
            // Asks the window itself for its focus widget, which Qt keeps even when the window is
            // not the active one. The name is copied now, while the control exists.
            QWidget *focado = d.focusWidget();
            foco = focado ? focado->objectName() : QString();
        });
        EXPECT_EQ(l.ui.lastMessage(), c.mensagem);
        EXPECT_EQ(gravou, c.mensagem.isEmpty());
        const QString onde = QStringLiteral(" from zorva_fin.especie_cobranca where id_especie_cobranca = ") + id;
        if (!c.mensagem.isEmpty()) {
            // The key was drawn from the sequence for this record, so a count of 0 means the
            // refused row never reached the table.
            EXPECT_EQ(sql("select count(*)" + onde), "0");
            if (c.foco) {
                EXPECT_EQ(foco, QString::fromLatin1(c.foco));
            }
        }
        for (const auto &[coluna, valor] : c.gravados)
            EXPECT_EQ(sql(QStringLiteral("select ") + QString::fromLatin1(coluna) + onde), valor) << coluna;
        // Runs for refused cases too, where it matches no row.
        exec("delete" + onde);
    }
    // SetUp resets the flag only for this suite; other tests on the same database need it back at
    // 0 as well.
    exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
}

TEST_F(CollectionListTest, TheRefusedApiAndTextLoseTheirShownNames)
{
    // A complete card row, so the only reason for a refusal is the value each step replaces. The
    // history is given here as its stored value 4, not as code 201.
    Especie e({{"tipo", "'CT'"},
               {"tipo_integracao_api", "1"},
               {"id_integracao_api", "60"},
               {"prec_acresc_pre_autorizado", "1"},
               {"id_auto_texto_integracao", "31"},
               {"historico_contabil_cartao", "4"},
               {"maximo_parcelas_cartao", "3"}});
    Lista l;
    ASSERT_TRUE(l.vaPara(e.id()));
    // Shows that the name was there at first, so the null found later results from the refused
    // save.
    EXPECT_EQ(l.f("NOME_INTEGRACAO_API").asString(), "Checkout de Cartões");
    l.q.edit();
    l.f("ID_INTEGRACAO_API").setValue(999);
    EXPECT_FALSE(l.grava());
    EXPECT_TRUE(l.f("NOME_INTEGRACAO_API").isNull());
    // The row stays in edit after a refusal, which is why the next change needs no second call to
    // edit.
    EXPECT_EQ(l.q.state(), DatasetState::Edit);
    // The known API goes back first; otherwise it would still be a reason to refuse, and the
    // text's own check would prove nothing.
    l.f("ID_INTEGRACAO_API").setValue(60);
    l.f("ID_AUTO_TEXTO_INTEGRACAO").setValue(32);
    EXPECT_FALSE(l.grava());
    EXPECT_TRUE(l.f("NOME_AUTO_TEXTO_INTEGRACAO").isNull());
    l.q.cancel();
}

// The description is worked out in two places that differ for an unknown code: posting shows cash
// in the row, and the query shows card once the rows are read again.
TEST_F(CollectionListTest, AnUnknownTypeReadsAsCashWhenPostedAndAsCardWhenReadAgain)
{
    Especie e;
    Lista l;
    ASSERT_TRUE(l.vaPara(e.id()));
    l.q.edit();
    l.f("TIPO").setValue(QStringLiteral("ZZ"));
    ASSERT_TRUE(l.grava());
    EXPECT_EQ(l.f("DESCRICAO_TIPO").asString(), "À Vista");
    // Closing and opening runs the query again, replacing the description set by the post. The
    // cursor is lost with it, hence the second search for the key.
    l.q.close();
    l.q.open();
    ASSERT_TRUE(l.vaPara(e.id()));
    EXPECT_EQ(l.f("DESCRICAO_TIPO").asString(), "Cartão");
}

// A temporary trigger makes the first delete fail inside the database; with the trigger gone, the
// same row is deleted normally. After both attempts no record window may remain.
TEST_F(CollectionListTest, TheRecordWindowIsReleasedAfterEachActionAlsoWhenTheActionFails)
{
    Especie e;
    Lista l;
    ASSERT_TRUE(l.vaPara(e.id()));
    // a delete the database refuses: the error goes on, the window goes
    exec(QStringLiteral("create or replace function zorva_fin.recusa_exclusao() returns trigger language plpgsql "
                        "as $$ begin raise exception 'exclusão recusada'; end $$;"
                        "create trigger recusa_exclusao before delete on zorva_fin.especie_cobranca "
                        "for each row execute function zorva_fin.recusa_exclusao()"));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    l.ui.answer(ui::mrYes);
    EXPECT_ANY_THROW(l.w.B_Exclui->performClick());
    // The global pointer and the list's children are both checked: a cleared pointer alone would
    // not show that the window object was destroyed.
    EXPECT_EQ(F_Especie_Cobranca_Detalhe, nullptr);
    EXPECT_TRUE(l.w.findChildren<TF_Especie_Cobranca_Detalhe *>().isEmpty());
    // Has to go before the next delete on this table, including the one in Especie's destructor,
    // which the trigger would refuse too.
    exec(QStringLiteral("drop trigger recusa_exclusao on zorva_fin.especie_cobranca;"
                        "drop function zorva_fin.recusa_exclusao()"));
    EXPECT_EQ(sql("select count(*) from zorva_fin.especie_cobranca where id_especie_cobranca = " + e.texto()), "1");
    // the delete asked and done
    l.q.close();
    // Reads the rows afresh, so the second attempt does not start from what the failed delete left
    // in the dataset.
    l.q.open();
    ASSERT_TRUE(l.vaPara(e.id()));
    l.ui.answer(ui::mrYes);
    l.w.B_Exclui->performClick();
    EXPECT_EQ(sql("select count(*) from zorva_fin.especie_cobranca where id_especie_cobranca = " + e.texto()), "0");
    EXPECT_TRUE(l.w.findChildren<TF_Especie_Cobranca_Detalhe *>().isEmpty());
}

} // namespace
