// The code fields of the category detail: what leaving each edit does with a typed code (name
// filled, code refused, warned about or cleared), F3 and the search buttons, and a refused code
// refusing the save too.
#include "C_PesquisaGlobal.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"

#include <gtest/gtest.h>

using namespace categorias_test;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Drives the category detail through its code edits and reads back messages, focus and columns.
// Tests build a Lista and register an onModal handler; performClick on B_Novo then opens the
// detail, and the handler works on it as l.d, with l.f giving the record's fields and l.ui the
// recorded messages and windows. The handler must be set before the click, and its return value is
// the modal result. SetUp gives each test the base configuration with NF-e switched off for
// company 1, and settings a test needs beyond that are written before its Lista is built.
class CategoryCodeFieldsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        // Has to run before the update below: with the base configuration alone the company emits
        // NF-e and the layout group is hidden, so the Layout cases would have no field to type in.
        configuracaoInicial();
        // the layout group is shown for a company that does not emit NF-e
        TestDatabase::instance().exec(
            QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 0 where codigo_empresa = 1"));
    }
    void TearDown() override
    {
        // These two accounts are inserted by the table test. Deleting them here removes them even
        // when that test fails halfway, so a second run does not meet rows with the same keys; for
        // the other tests it deletes nothing.
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_fis.conta_contabil where codigo_conta_contabil in (901, 902)"));
    }
};

// Finds a code field by the name used in the test tables: "Layout" matches the field whose edit is
// called DBEdit_Layout. The reference points into the detail, so it may not be kept once that
// window is gone.
CampoCodigo &campoDe(TF_Categoria_Pedido_Detalhe &d, const QString &nome)
{
    // The whole object name is compared, so "Almoxarifado" cannot pick up
    // AlmoxarifadoRefaturamento, whichever comes first in the list. A code field added to the
    // window has to be added here before a table row can name it.
    for (CampoCodigo *c :
         {&d.Empenho, &d.ObjetoCusto, &d.Historico, &d.TipoMovimentacao, &d.EspecieTitulo, &d.AlmoxarifadoRefaturamento,
          &d.CategoriaRemessa, &d.EspecieDebito, &d.EspecieCredito, &d.Layout, &d.Almoxarifado, &d.ModeloDocumento})
        if (c->Codigo->objectName() == QStringLiteral("DBEdit_") + nome)
            return *c;
    // A misspelt name in a table stops here instead of quietly testing another field.
    throw std::runtime_error("no such field");
}

// One row of the table test: under a given chart setting, a code is typed in a field and the edit
// is left. Columns a row does not list are not checked, so an empty colunas says nothing about
// what was written.
struct Saida {
    const char *campo; // the code field (object name without "DBEdit_")
    int plano;         // plano_contas_unificado
    const char *digitado;
    const char *mensagem;                             // "" for none
    bool foco;                                        // the focus stays in the edit
    QList<QPair<const char *, const char *>> colunas; // column, expected text ("" for null)
};

// The names beside the codes are read-only and look it, also once the record is in edit.
TEST_F(CategoryCodeFieldsTest, TheNamesBesideTheCodesLookReadOnly)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        for (const char *nome : {"Empenho", "TipoMovimentacao", "EspecieTitulo", "ModeloDocumento"}) {
            const CampoCodigo &c = campoDe(l.d, QString::fromLatin1(nome));
            // Both halves matter: an edit can refuse typing and still have the background of an
            // editable one, so the base colour is compared as well.
            EXPECT_TRUE(c.Nome->isReadOnly()) << nome;
            EXPECT_EQ(c.Nome->palette().color(QPalette::Base).rgb(), kCorMenu) << nome;
        }
        // Ending with mrCancel leaves no category behind to delete, unlike the save test below,
        // which returns mrOk and removes its row.
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryCodeFieldsTest, LeavingACodeFieldFillsItsNameOrReactsToAnUnknownCode)
{
    // accounts for an inactive and a non-financial commitment, for the unified chart
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
        "possui_centro_custo) values (901, 3110900, 'Inativa', 1), (902, 3110800, 'Não financeira', 1)"));
    // The rows record how differently the fields treat a bad code. Cost object 99 stays with an
    // empty name and no message; movement type 4 stays but is warned about and holds the focus;
    // debit species 502 is emptied together with its name and key; species 999 loses code and name
    // but leaves the key at 1. Commitment 3110101 under the unified chart also fills cost object
    // 30, "Comercial".
    const QList<Saida> casos{
        {"Empenho", 0, "3110101", "", false, {{"DESCRICAO_EMPENHO", "Receita de venda de carnes"}}},
        {"Empenho", 0, "3110900", "Empenho Desativado!!", true, {}},
        {"Empenho", 0, "3110800", "Empenho não ativado para Financeiro!!", true, {}},
        {"Empenho", 0, "77", "Empenho Desativado!!", true, {}},
        {"Empenho", 1, "31101", "Conta Contábil Desativada!!", true, {}},
        {"Empenho", 1, "3110900", "Conta Contábil Desativada!!", true, {}},
        {"Empenho", 1, "3110800", "Conta Contábil não ativada para Financeiro!!", true, {}},
        {"Empenho", 1, "3110101", "", false, {{"CODIGO_OBJETO_CUSTO", "30"}, {"DESCRICAO_OBJETO_CUSTO", "Comercial"}}},
        {"ObjetoCusto", 0, "20", "", false, {{"DESCRICAO_OBJETO_CUSTO", "Expedição"}}},
        {"ObjetoCusto", 0, "99", "", false, {{"CODIGO_OBJETO_CUSTO", "99"}, {"DESCRICAO_OBJETO_CUSTO", ""}}},
        {"Historico", 0, "102", "", false, {{"DESCRICAO_HISTORICO", "Bonificação a cliente"}}},
        {"TipoMovimentacao", 0, "2", "", false, {{"DESCRICAO_MOVIMENTACAO", "Saída por bonificação"}}},
        {"TipoMovimentacao",
         0,
         "4",
         "Tipo de Movimentação não cadastrada ou não é do tipo Saída!",
         true,
         {{"CODIGO_TIPO_MOVIMENTACAO", "4"}, {"DESCRICAO_MOVIMENTACAO", ""}}},
        {"EspecieTitulo", 0, "3", "", false, {{"DESCRICAO_ESPECIE_TITULO", "Nota promissória"}}},
        {"EspecieTitulo", 0, "", "", false, {{"DESCRICAO_ESPECIE_TITULO", ""}}},
        {"Layout", 0, "2", "", false, {{"DESC_LAYOUT_NOTA_FISCAL", "Formulário A4 laser"}}},
        {"Layout", 0, "9", "Layout não Encontrado!", true, {{"ID_LAYOUT_NOTA_FISCAL", "9"}}},
        {"Almoxarifado", 0, "2", "", false, {{"NOME_ALMOXARIFADO_SL", "Expedição"}}},
        {"Almoxarifado",
         0,
         "4",
         "Almoxarifado não cadastrado ou não pertence a empresa informada!",
         true,
         {{"CODIGO_ALMOXARIFADO", "4"}}},
        {"Almoxarifado", 0, "", "", false, {{"NOME_ALMOXARIFADO_SL", ""}}},
        {"EspecieDebito",
         0,
         "501",
         "",
         false,
         {{"NOME_ESPECIE_DEBITO", "Débito de bonificação"}, {"ESPECIE_COMISSAO_DEBITO", "1"}}},
        {"EspecieDebito",
         0,
         "502",
         "Não é possivel selecionar a Espécie 502 diferente da Operacao Permitida Débito",
         true,
         {{"CODIGO_ESPECIE_DEBITO", ""}, {"ESPECIE_COMISSAO_DEBITO", ""}, {"NOME_ESPECIE_DEBITO", ""}}},
        {"EspecieDebito",
         0,
         "505",
         "Não é possivel selecionar a Espécie 505 diferente da Operacao Permitida Débito",
         true,
         {{"CODIGO_ESPECIE_DEBITO", ""}}},
        {"EspecieDebito",
         0,
         "999",
         "Espécie de Débito não localizado ou não cadastrado!",
         true,
         {{"CODIGO_ESPECIE_DEBITO", ""}, {"NOME_ESPECIE_DEBITO", ""}, {"ESPECIE_COMISSAO_DEBITO", "1"}}},
        {"EspecieCredito", 0, "504", "", false, {{"ESPECIE_COMISSAO_CREDITO", "4"}}},
        {"EspecieCredito",
         0,
         "501",
         "Não é possivel selecionar a Espécie 501 diferente da Operacao Permitida Estorno(Crédito)",
         true,
         {{"ESPECIE_COMISSAO_CREDITO", ""}}},
        {"EspecieCredito",
         0,
         "999",
         "Espécie de Estorno(Crédito) não localizada ou não cadastrada!",
         true,
         {{"CODIGO_ESPECIE_CREDITO", ""}}},
        {"ModeloDocumento",
         0,
         "01",
         "",
         false,
         {{"DESCRICAO_MODELO_DOCUMENTO", "Nota Fiscal modelo 1/1A"}, {"ID_MODELO_DOCUMENTO_EFD", "2"}}},
        {"ModeloDocumento", 0, "ZZ", "", false, {{"DESCRICAO_MODELO_DOCUMENTO", ""}, {"ID_MODELO_DOCUMENTO_EFD", ""}}},
        {"ModeloDocumento", 0, "", "", false, {{"ID_MODELO_DOCUMENTO_EFD", ""}}},
    };
    // Matches neither 0 nor 1, so the first row builds the list; without that, l would still be
    // null when the row uses it.
    int plano = -1;
    std::unique_ptr<Lista> l;
    for (const Saida &c : casos) {
        // Many rows share the same expectations below, so the field and the typed code go into
        // each failure text. Typed codes and messages are read as UTF-8 because the messages carry
        // accents.
        const QString rotulo = QString::fromLatin1(c.campo) + u' ' + QString::fromUtf8(c.digitado);
        // The list is rebuilt where the setting changes from one row to the next. The rows run 0,
        // 1, 0, which makes three lists; sorting new rows in beside others with the same setting
        // keeps that number low.
        if (c.plano != plano) {
            plano = c.plano;
            TestDatabase::instance().exec(
                QStringLiteral("update zorva.config_zorva set plano_contas_unificado = %1").arg(plano));
            l.reset(); // one list at a time: the detail reads the list's settings
            // Without the reset above, the new list would be constructed before the assignment
            // destroyed the old one, and both would exist for a moment.
            l = std::make_unique<Lista>();
        }
        l->ui.onModal([&](QDialog &) {
            auto &d = l->d;
            d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")->click(); // frees the species
            // a species already chosen, so that what an unknown code leaves alone shows
            l->f("ESPECIE_COMISSAO_DEBITO").setValue(1);
            // Drops whatever the preparation recorded, so that the last message compared below can
            // come only from leaving the edit, and a row expecting "" really means silence.
            l->ui.clear();
            CampoCodigo &campo = campoDe(d, QString::fromLatin1(c.campo));
            digitaESai(campo.Codigo, QString::fromUtf8(c.digitado), d.DBEdit_Descricao);
            EXPECT_EQ(l->ui.lastMessage(), QString::fromUtf8(c.mensagem)) << qPrintable(rotulo);
            // An equality check works both ways: a refused code must keep the focus, and an
            // accepted one must let it go.
            EXPECT_EQ(QApplication::focusWidget() == campo.Codigo, c.foco) << qPrintable(rotulo);
            // Expected text "" stands for a null column, because the value is compared as a
            // string.
            for (const auto &[coluna, valor] : c.colunas)
                EXPECT_EQ(l->f(coluna).asString(), QString::fromUtf8(valor)) << qPrintable(rotulo) << ' ' << coluna;
            return int(ui::mrCancel);
        });
        l->w.B_Novo->performClick();
    }
}

TEST_F(CategoryCodeFieldsTest, MessagesAreBoxesWarningsOrErrorsAsTheFieldSays)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        l.d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")->click();
        // the focus comes back to a warned field: a valid code lets it go
        digitaESai(l.d.Layout.Codigo, QStringLiteral("9"), l.d.DBEdit_Descricao);
        // Layout 2 exists and is accepted silently, so the valid codes typed in between add
        // nothing to the three messages counted below.
        digitaESai(l.d.Layout.Codigo, QStringLiteral("2"), l.d.DBEdit_Descricao);
        digitaESai(l.d.TipoMovimentacao.Codigo, QStringLiteral("5"), l.d.DBEdit_Descricao);
        digitaESai(l.d.TipoMovimentacao.Codigo, QStringLiteral("1"), l.d.DBEdit_Descricao);
        // The species is refused outright, with an error, where movement type 5 above brings a
        // warning and layout 9 a message box.
        digitaESai(l.d.EspecieDebito.Codigo, QStringLiteral("502"), l.d.DBEdit_Descricao);
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
    // An ASSERT, because the lines after it index the list and would read past its end if a
    // message were missing.
    ASSERT_EQ(l.ui.messages.size(), 3);
    EXPECT_EQ(l.ui.messages[0].kind, ui::ShownMessage::Box);
    EXPECT_EQ(l.ui.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(l.ui.messages[1].kind, ui::ShownMessage::Dialog);
    EXPECT_EQ(l.ui.messages[1].type, ui::MsgType::Warning);
    EXPECT_EQ(l.ui.messages[2].type, ui::MsgType::Error);
}

TEST_F(CategoryCodeFieldsTest, EmptyingTheCommitmentUnlocksTheCostObject)
{
    // Written before the list is built, since the detail takes this setting from the list. The
    // cost object is filled from the account only under the unified chart.
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    Lista l;
    l.ui.onModal([&](QDialog &) {
        digitaESai(l.d.Empenho.Codigo, QStringLiteral("3110101"), l.d.DBEdit_Descricao); // one cost object: locked
        EXPECT_FALSE(l.d.ObjetoCusto.Busca->isEnabled());
        EXPECT_TRUE(l.d.ObjetoCusto.Codigo->isReadOnly());
        // Emptying the edit must undo both locks, the button and the edit; otherwise the clerk
        // would be left with a cost object that can no longer be changed.
        digitaESai(l.d.Empenho.Codigo, QString(), l.d.DBEdit_Descricao);
        EXPECT_TRUE(l.d.ObjetoCusto.Busca->isEnabled());
        EXPECT_FALSE(l.d.ObjetoCusto.Codigo->isReadOnly());
        // An empty commitment is not treated as an unknown one: it passes without a message.
        EXPECT_TRUE(l.ui.messages.isEmpty());
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryCodeFieldsTest, ARefusedCodeRefusesTheSaveAndAWarnedOneDoesNot)
{
    Lista l;
    qint64 chave = 0;
    l.ui.onModal([&](QDialog &) {
        // The new record already has its key while the window is open. It is kept here because the
        // row has to be found and deleted after the window has closed.
        chave = l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt();
        // With these three columns filled the second save goes through, which shows that the first
        // one is refused because of the commitment and nothing else.
        l.f("DESCRICAO").setValue(QStringLiteral("Com empenho inativo"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        digitaESai(l.d.Empenho.Codigo, QStringLiteral("3110900"), l.d.DBEdit_Descricao);
        // The refusal keeps the focus in the commitment, and the save below depends on that: it
        // starts from the field whose code is still bad.
        EXPECT_EQ(QApplication::focusWidget(), l.d.Empenho.Codigo);
        // Leaving the edit has already given the same message once; clearing it proves that the
        // one expected next comes from the save.
        l.ui.clear();
        l.d.B_Grava->click(); // the focused commitment is checked again and refuses
        EXPECT_EQ(l.ui.lastMessage(), "Empenho Desativado!!");
        EXPECT_TRUE(l.d.isVisible());
        // a movement type of entry is only warned about: the save goes on
        digitaESai(l.d.Empenho.Codigo, QStringLiteral("3110101"), l.d.TipoMovimentacao.Codigo);
        digitaESai(l.d.TipoMovimentacao.Codigo, QStringLiteral("4"), l.d.DBEdit_Descricao);
        // Puts the save in the same position as the refused one, with the focus in a field whose
        // code was objected to, so the difference in outcome comes from the field.
        l.d.TipoMovimentacao.Codigo->setFocus();
        l.d.B_Grava->click();
        EXPECT_FALSE(l.d.isVisible());
        return int(ui::mrOk);
    });
    l.w.B_Novo->performClick();
    // Reads the stored row: the corrected commitment and the movement type 4 that was warned about
    // are both there.
    EXPECT_EQ(
        sql(QStringLiteral("select codigo_empenho || '/' || codigo_tipo_movimentacao from zorva_ven.categoria_pedido "
                           "where sequencial_categoria_pedido = %1")
                .arg(chave)),
        "3110101/4");
    // The save really wrote the row, and TearDown removes only accounts, so the test has to delete
    // its own category.
    TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1").arg(chave));
}

TEST_F(CategoryCodeFieldsTest, F3OpensEachSearchAndOnTheHeaderOnlyWhileItsButtonIsEnabled)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        // The debit species is disabled on a new category until this option is ticked, and the
        // loop below sends F3 to it.
        d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")->click();
        d.Caixa("REFATURAMENTO")->click();
        d.Caixa("GERAR_NOTA_REMESSA")->click();
        // Pairs each field with the search window it must open: five use F_PesquisaGlobal and
        // seven F_PesquisaGlobal5.
        const QList<QPair<CampoCodigo *, const char *>> campos{
            {&d.Empenho, "F_PesquisaGlobal"},           {&d.ObjetoCusto, "F_PesquisaGlobal"},
            {&d.Historico, "F_PesquisaGlobal"},         {&d.TipoMovimentacao, "F_PesquisaGlobal"},
            {&d.EspecieTitulo, "F_PesquisaGlobal5"},    {&d.AlmoxarifadoRefaturamento, "F_PesquisaGlobal5"},
            {&d.CategoriaRemessa, "F_PesquisaGlobal5"}, {&d.EspecieDebito, "F_PesquisaGlobal5"},
            {&d.EspecieCredito, "F_PesquisaGlobal5"},   {&d.Layout, "F_PesquisaGlobal5"},
            {&d.Almoxarifado, "F_PesquisaGlobal5"},     {&d.ModeloDocumento, "F_PesquisaGlobal"}};
        for (const auto &[campo, janela] : campos) {
            l.ui.clear();
            QTest::keyClick(campo->Codigo, Qt::Key_F3); // no step: the search is cancelled
            // The whole list is compared, so a second window opened by the same key would fail as
            // well; this is why the record is cleared on each turn.
            EXPECT_EQ(l.ui.modalWindows, QStringList{QString::fromLatin1(janela)})
                << qPrintable(campo->Codigo->objectName());
            // A cancelled search must write nothing: the column bound to the edit is still null.
            EXPECT_TRUE(l.q.fieldByName(campo->Codigo->dataField()).isNull())
                << qPrintable(campo->Codigo->objectName());
        }
        // a header field whose button the account routine disabled opens nothing
        d.ObjetoCusto.Busca->setEnabled(false);
        l.ui.clear();
        // Just the button was disabled, not the edit, so it is the button's state that has to stop
        // the key.
        QTest::keyClick(d.ObjetoCusto.Codigo, Qt::Key_F3);
        EXPECT_TRUE(l.ui.modalWindows.isEmpty());
        EXPECT_TRUE(l.ui.messages.isEmpty()) << qPrintable(l.ui.lastMessage());
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

TEST_F(CategoryCodeFieldsTest, AChosenCodeIsWrittenAndChecked)
{
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    Lista l;
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        // the unified chart offers no account that has children
        QStringList oferecidos;
        // Prepares the answer before the click: in the search, the row with "Código" 3110102 is
        // chosen, and the callback notes which codes were offered.
        escolhe(l.ui, QStringLiteral("Código"), 3110102,
                [&](platform::db::Query &q) { oferecidos = colunaDe(q, QStringLiteral("Código")); });
        d.Empenho.Busca->click();
        // 31101 is the parent account that the table test sees refused when typed; the search must
        // not offer it either.
        EXPECT_FALSE(oferecidos.contains(QStringLiteral("31101")));
        EXPECT_TRUE(oferecidos.contains(QStringLiteral("3110101")));
        // Code and name are both filled, so a chosen code goes through the same look-up as a typed
        // one.
        EXPECT_EQ(l.f("CODIGO_EMPENHO").asString(), "3110102");
        EXPECT_EQ(l.f("DESCRICAO_EMPENHO").asString(), u8"Receita de exportação");
        // that account has two cost objects: only they are offered
        QStringList objetos;
        escolhe(l.ui, QStringLiteral("Objeto Custo"), 20,
                [&](platform::db::Query &q) { objetos = colunaDe(q, QStringLiteral("Objeto Custo")); });
        d.ObjetoCusto.Busca->click();
        // The comparison fixes content and order, so a cost object belonging to another account
        // would show up here.
        EXPECT_EQ(objetos, (QStringList{"10", "20"}));
        EXPECT_EQ(l.f("DESCRICAO_OBJETO_CUSTO").asString(), u8"Expedição");
        // the title species is written as text, the debit species as a number with its key
        escolhe(l.ui, QStringLiteral("Código"), 2);
        d.EspecieTitulo.Busca->click();
        EXPECT_EQ(l.f("DESCRICAO_ESPECIE_TITULO").asString(), "Recibo");
        d.Caixa("GERA_CONTA_CORRENTE_ENTIDADE")->click();
        QStringList especies;
        escolhe(l.ui, QStringLiteral("Código"), 503,
                [&](platform::db::Query &q) { especies = colunaDe(q, QStringLiteral("Código")); });
        d.EspecieDebito.Busca->click();
        // 502 and 505, which are refused when typed as a debit species, are not offered at all.
        EXPECT_EQ(especies, (QStringList{"501", "503"}));
        // The key is a column of its own beside the code: choosing species 503 stores key 3.
        EXPECT_EQ(l.f("ESPECIE_COMISSAO_DEBITO").asString(), "3");
        EXPECT_TRUE(l.ui.messages.isEmpty()) << qPrintable(l.ui.lastMessage());
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
}

} // namespace
