// The entry-invoice category detail: what a new and a changed category may edit, the set-up that
// follows the installation, the rules by which options set one another, and the code fields'
// searches and exit checks.
#include "Builders.h"
#include "C_PesquisaGlobal2.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace categorias_entrada_test;
using namespace platform::controls;
using testing_support::CategoriaNotaEntrada;
using testing_support::CategoriaNotaEntradaDados;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Runs the category detail inside the test process, on a real database but with scripted dialogs.
// A test builds a Lista, hands its ui a handler for the next modal, then calls NovoRegistro or
// AlteraRegistro on the shared detail form; the handler clicks and checks while the dialog is up,
// and its return value is the modal result. The exit-check table is the exception: it calls the
// form's handlers directly on an inserted row. Company settings live in the database, so a test
// that needs others updates them before it builds its Lista.
class InboundCategoryDetailTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    // The update has no where clause and runs before each test. Tests below switch the country,
    // the calculation method or the unified chart and do not switch them back, so this reset is
    // what keeps one test's settings out of the next. A setting that a new test changes in this
    // table belongs in this list too.
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0, "
                                                     "codigo_pais_empresa = 55, calculo_faturamento = 'METODO_A'"));
    }
};

// Counts a control as enabled only when neither it nor a container above it is disabled. A code
// field inside a disabled group box is therefore reported as locked, although nobody disabled the
// field itself.
bool habilitado(QWidget *w)
{
    return w->isEnabledTo(w->window()) && w->isEnabled();
}

// Looks at hiding done to the control itself. isVisible() would also be false for a control on a
// tab page that is not the current one, and the checks here often look at such controls without
// turning to their page.
bool mostrado(QWidget *w)
{
    return !w->isHidden();
}

// The account codes under key 0 of the IN-clause list, as the library's connection sees them.
QString contasNaClausula()
{
    // Goes through the library's named connection rather than TestDatabase, so it reads the list
    // as the form's own queries do. The aggregate has no group by and thus returns one row even
    // when key 0 has no accounts; the field is then null. Ordering inside string_agg makes the
    // text comparable, for example "6,7" whatever the insert order.
    platform::db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select string_agg(numero::text, ',' order by numero) as contas "
                            "from zorva.clausula_in where chave = 0"));
    q.open();
    return q.fieldByName(QStringLiteral("contas")).asString();
}

// The columns of the check boxes that are enabled.
QStringList caixasHabilitadas(TF_Categoria_Nota_Entrada_Detalhe &d)
{
    QStringList out;
    for (DBCheckBox *c : d.findChildren<DBCheckBox *>())
        if (habilitado(c))
            out << c->dataField();
    // findChildren returns the boxes in the order of the widget tree, which changes with the
    // form's layout. Sorting makes the result depend on the columns alone, so a caller has to sort
    // its expected list as well.
    out.sort();
    return out;
}

// The part of the expected list that is made of record switches, all of which stay open on a saved
// category. The caller appends the other open columns and sorts the whole, so the order here does
// not matter.
QStringList registrosSintegra()
{
    return {"REGISTRO_50",  "REGISTRO_51",  "REGISTRO_53", "REGISTRO_54", "REGISTRO_55",   "REGISTRO_60A",
            "REGISTRO_60I", "REGISTRO_60M", "REGISTRO_61", "REGISTRO_70", "REGISTRO_71",   "REGISTRO_74",
            "REGISTRO_75",  "REGISTRO_76",  "REGISTRO_77", "REGISTRO_88", "REGISTRO_88ST", "REGISTRO_88_GRF"};
}

TEST_F(InboundCategoryDetailTest, AChangedCategoryKeepsItsBehaviourLockedAndTheSpecialRegimeFollowsImport)
{
    // The two rows differ in what the locks depend on. This one has import and freight ticked and
    // prints notes without a reversal movement type; the next has no import, no freight, and
    // already carries movement type 7. Each check in the first dialog thus has its counterpart in
    // the second.
    CategoriaNotaEntrada importa({QStringLiteral("IMPORTACAO COM TRAVA"),
                                  {{"IMPORTACAO", "1"}, {"IMPRIME_NOTA_DEVOLUCAO", "1"}, {"FRETE", "1"}}});
    CategoriaNotaEntrada simples(
        {QStringLiteral("SEM IMPORTACAO"), {{"TIPO_MOVIMENTACAO_CANCELAMENTO", "7"}, {"IMPRIME_NOTA_DEVOLUCAO", "1"}}});
    Lista l;
    // Opens a saved category for change and runs the checks while the detail is shown. The flag
    // matters because the checks live in the handler: if no dialog came up, none of them would run
    // and the test would pass without it. ASSERT_TRUE returns from the lambda only, so the test
    // goes on with the next category.
    auto abre = [&l](qint64 chave, std::function<void()> confere) {
        ASSERT_TRUE(l.vaPara(chave));
        bool visto = false;
        l.ui.onModal([&](QDialog &) {
            visto = true;
            confere();
            return ui::mrCancel;
        });
        l.d.AlteraRegistro(l.q);
        EXPECT_TRUE(visto);
    };
    abre(importa.sequencial(), [&] {
        QStringList livres = registrosSintegra();
        livres << "ATIVA"
               << "OBTER_CONTA_DOC_REFERENCIADO"
               << "PERMITIR_TRANSP_INTERESTADUAL"
               << "POSSUI_REGIME_ESPECIAL"
               << "UTILIZA_PERMISSAO_USUARIO";
        livres.sort();
        // Compares the full list, so a box that becomes editable by mistake fails the test just as
        // one that gets locked does. A new check box on the form that stays open for saved
        // categories has to be added to the expected columns.
        EXPECT_EQ(caixasHabilitadas(l.d), livres);
        for (QWidget *w :
             {static_cast<QWidget *>(l.d.RG_OperacaoControlePatrimonial), static_cast<QWidget *>(l.d.RG_TipoOS),
              static_cast<QWidget *>(l.d.RG_TituloPagar), static_cast<QWidget *>(l.d.GroupBox_Recuperacao)})
            EXPECT_FALSE(habilitado(w)) << w->objectName().toStdString();
        // the reversal movement type is still empty with notes printed: it may be given now
        EXPECT_TRUE(habilitado(l.d.TipoMovEstorno.Codigo));
        // the transport complement page shows for freight bills
        EXPECT_TRUE(l.d.PageControl_Fiscal->isTabVisible(1));
    });
    abre(simples.sequencial(), [&] {
        EXPECT_FALSE(habilitado(l.d.Caixa("POSSUI_REGIME_ESPECIAL")));
        EXPECT_FALSE(habilitado(l.d.TipoMovEstorno.Codigo)); // already given
        EXPECT_FALSE(habilitado(l.d.Caixa("OBTER_CONTA_DOC_REFERENCIADO")));
        EXPECT_FALSE(l.d.PageControl_Fiscal->isTabVisible(1));
    });

    // a new category: every switch free but those that wait for another
    bool visto = false;
    l.ui.onModal([&](QDialog &) {
        visto = true;
        // Lists the locked boxes here, the reverse of the check for a saved category, because on a
        // new one the locked ones are the few. Each of the four is waiting for another switch to
        // be ticked.
        QStringList presos;
        for (DBCheckBox *c : l.d.findChildren<DBCheckBox *>())
            if (!habilitado(c))
                presos << c->dataField();
        presos.sort();
        EXPECT_EQ(presos, (QStringList{"OBTER_CONTA_DOC_REFERENCIADO", "PORTARIA_CAT108_2013", "POSSUI_REGIME_ESPECIAL",
                                       "REALIZAR_APONTAMENTO_RET_REM"}));
        EXPECT_FALSE(habilitado(l.d.TipoMovEstorno.Codigo));
        // the freight accounts open with "Conhecimento de Transporte" and close with the
        // accounts of the referenced document
        EXPECT_FALSE(habilitado(l.d.EmpenhoFrete.Codigo));
        // The order of the clicks counts. A disabled Qt button ignores click(), and the box for
        // the referenced accounts is locked until freight is ticked, so clicking it first would do
        // nothing. The same holds below for import and the special regime.
        l.d.Caixa("FRETE")->click();
        EXPECT_TRUE(habilitado(l.d.EmpenhoFrete.Codigo));
        EXPECT_TRUE(habilitado(l.d.ObjCustoFrete.Busca));
        l.d.Caixa("OBTER_CONTA_DOC_REFERENCIADO")->click();
        EXPECT_FALSE(habilitado(l.d.EmpenhoFrete.Codigo));
        EXPECT_FALSE(habilitado(l.d.ObjCustoFrete.Nome));
        // "Importação" opens the two ordinance switches; "Imprime Notas" the reversal movement type
        l.d.Caixa("IMPORTACAO")->click();
        EXPECT_TRUE(habilitado(l.d.Caixa("PORTARIA_CAT108_2013")));
        EXPECT_TRUE(habilitado(l.d.Caixa("POSSUI_REGIME_ESPECIAL")));
        EXPECT_FALSE(habilitado(l.d.DBEdit_RegimeEspecial));
        l.d.Caixa("POSSUI_REGIME_ESPECIAL")->click();
        EXPECT_TRUE(habilitado(l.d.DBEdit_RegimeEspecial));
        EXPECT_TRUE(habilitado(l.d.DBLookupComboBox_Motivo));
        l.d.Caixa("IMPRIME_NOTA_DEVOLUCAO")->click();
        EXPECT_TRUE(habilitado(l.d.TipoMovEstorno.Codigo));
        return ui::mrCancel;
    });
    l.d.NovoRegistro(l.q);
    EXPECT_TRUE(visto);
}

TEST_F(InboundCategoryDetailTest, ThePrintLayoutGroupShowsOnlyForCompaniesOfCountryCode5860)
{
    // Gives the change case a saved row to open; the new-category cases do not depend on its
    // contents.
    CategoriaNotaEntrada cat;
    // Each case pairs a country code with a new or a saved category. With 5860 the group shows and
    // the behaviour box is 465 high; with 55 it is hidden and the height is 430. Showing and
    // editing are separate rules: the saved category of country 5860 shows the layout, but its
    // code and search stay locked.
    const struct {
        int pais;
        bool novo;
        bool mostra, livre;
        int altura;
    } casos[] = {{5860, true, true, true, 465}, {5860, false, true, false, 465}, {55, true, false, false, 430}};
    for (const auto &c : casos) {
        TestDatabase::instance().exec(
            QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = %1").arg(c.pais));
        // Built inside the loop, after the country was updated, so that each case opens a list and
        // a detail that start out under its own setting.
        Lista l;
        ASSERT_TRUE(l.vaPara(cat.sequencial()));
        l.ui.onModal([&](QDialog &) {
            // The two values streamed here run together in a failure message: 58600 means country
            // 5860 with a saved category, and 58601 the same country with a new one.
            EXPECT_EQ(mostrado(l.d.GroupBox_Faturamento), c.mostra) << c.pais << c.novo;
            if (c.mostra) {
                EXPECT_EQ(habilitado(l.d.Layout.Codigo), c.livre) << c.pais << c.novo;
                EXPECT_EQ(habilitado(l.d.Layout.Busca), c.livre) << c.pais << c.novo;
            }
            EXPECT_EQ(l.d.GroupBox_Comportamento->height(), c.altura) << c.pais << c.novo;
            return ui::mrCancel;
        });
        if (c.novo)
            l.d.NovoRegistro(l.q);
        else
            l.d.AlteraRegistro(l.q);
    }
}

TEST_F(InboundCategoryDetailTest, RulesSetTheSwitchesTheyGovernAsTheyAreClicked)
{
    // Replaces the METODO_A of SetUp for all cases of this test, and has to come before the first
    // Lista is built.
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set calculo_faturamento = 'METODO_M'"));
    const struct {
        const char *nome;
        // Clicks are applied to a new category and toggle, so a box named twice is ticked and then
        // unticked. In the case of the referenced documents the last two clicks untick and tick
        // the main switch again: the stub check, ticked in between, ends at 0, while the packing
        // list and manual entry switches end at 1.
        QStringList cliques;                   // boxes clicked in order
        // Values are compared as text in the form in which the column stores them, which is not
        // the same for all columns. Most of the switches listed use 0 and 1, but
        // ATUALIZA_ESTOQUE_ENTRADA is expected as S, and the kind of service order as M or empty.
        QList<QPair<QString, QString>> depois; // column, stored value
        QStringList escondidos;                // boxes hidden afterwards
    } casos[] = {
        {"unticking the expense contract requires the purchase order",
         {"CONTRATO_DESPESA", "CONTRATO_DESPESA"},
         {{"CONTRATO_DESPESA", "0"}, {"OBRIGATORIO_ORDEM_COMPRA", "1"}},
         {}},
        {"the purchase order unticks the expense contract",
         {"CONTRATO_DESPESA", "OBRIGATORIO_ORDEM_COMPRA"},
         {{"CONTRATO_DESPESA", "0"}, {"OBRIGATORIO_ORDEM_COMPRA", "1"}},
         {}},
        {"a reversal NF-e ticks its companions",
         {"NFE_ESTORNO"},
         {{"DEVOLUCAO", "1"}, {"SOLICITAR_BOLETIM_OCORRENCIA", "1"}},
         {}},
        {"and unticking it clears them",
         {"NFE_ESTORNO", "NFE_ESTORNO"},
         {{"DEVOLUCAO", "0"}, {"SOLICITAR_BOLETIM_OCORRENCIA", "0"}},
         {"INFORMAR_QTDE_AUX_MOV_ESTOQUE"}},
        {"referenced documents tick two and untick the stub check",
         {"RELACIONAR_DOCUMENTOS", "VALIDA_CANHOTO_APROVACAO_PAGAR", "PERMITE_RELACIONAR_ROMANEIO",
          "RELACIONAR_DOCUMENTOS", "RELACIONAR_DOCUMENTOS"},
         {{"PERMITE_RELACIONAR_ROMANEIO", "1"},
          {"PERMITIR_DIGITACAO_MANUAL", "1"},
          {"VALIDA_CANHOTO_APROVACAO_PAGAR", "0"}},
         {}},
        {"unticking referenced documents hides and unticks the three",
         {"RELACIONAR_DOCUMENTOS", "RELACIONAR_DOCUMENTOS"},
         {{"PERMITE_RELACIONAR_ROMANEIO", "0"},
          {"PERMITIR_DIGITACAO_MANUAL", "0"},
          {"VALIDA_CANHOTO_APROVACAO_PAGAR", "0"}},
         {"PERMITE_RELACIONAR_ROMANEIO", "PERMITIR_DIGITACAO_MANUAL", "VALIDA_CANHOTO_APROVACAO_PAGAR"}},
        {"service invoices off store 0 in the closing checks",
         {"SERVICOS", "VALIDA_COMISSAO", "SERVICOS"},
         {{"VALIDA_COMISSAO", "0"}, {"VALIDA_COMISSAO_COMPRA", "0"}, {"VALIDA_FECHAMENTO_FRETE_COMPRA", "0"}},
         {"VALIDA_COMISSAO", "VALIDA_COMISSAO_COMPRA", "VALIDA_FECHAMENTO_FRETE_COMPRA"}},
        {"the closing checks are exclusive",
         {"SERVICOS", "VALIDA_COMISSAO", "VALIDA_FECHAMENTO_FRETE_COMPRA"},
         {{"VALIDA_COMISSAO", "0"}, {"VALIDA_FECHAMENTO_FRETE_COMPRA", "1"}},
         {}},
        {"the two physical receptions are exclusive",
         {"POSSUI_RECEPCAO_FISICA", "POSSUI_RECEPCAO_MATERIAL"},
         {{"POSSUI_RECEPCAO_FISICA", "0"}, {"POSSUI_RECEPCAO_MATERIAL", "1"}},
         {}},
        {"no stock update clears both receptions",
         {"POSSUI_RECEPCAO_FISICA", "ATUALIZA_ESTOQUE_ENTRADA"},
         {{"ATUALIZA_ESTOQUE_ENTRADA", "S"}, {"POSSUI_RECEPCAO_FISICA", "0"}},
         {}},
        {"the item cost object off unticks the equipment",
         {"OBJETO_CUSTO_ITEM_NOTA_ENTRADA", "INFORMAR_EQUIPAMENTO_ITEM", "OBJETO_CUSTO_ITEM_NOTA_ENTRADA"},
         {{"INFORMAR_EQUIPAMENTO_ITEM", "0"}},
         {"INFORMAR_EQUIPAMENTO_ITEM"}},
        {"the service order picks its first kind",
         {"EXIGE_OS_MNT_APLICACAO_DIRETA"},
         {{"TIPO_OS_APLICACAO_DIRETA", "M"}},
         {}},
        {"and off clears it",
         {"EXIGE_OS_MNT_APLICACAO_DIRETA", "EXIGE_OS_MNT_APLICACAO_DIRETA"},
         {{"TIPO_OS_APLICACAO_DIRETA", ""}},
         {"RG_TipoOS"}},
        {"the return record follows outside processing",
         {"BENEFICIAMENTO_EXTERNO", "REALIZAR_APONTAMENTO_RET_REM", "BENEFICIAMENTO_EXTERNO"},
         {{"REALIZAR_APONTAMENTO_RET_REM", "0"}},
         {}},
        {"freight off unticks the referenced accounts",
         {"FRETE", "OBTER_CONTA_DOC_REFERENCIADO", "FRETE"},
         {{"OBTER_CONTA_DOC_REFERENCIADO", "0"}},
         {}},
    };
    for (const auto &c : casos) {
        Lista l;
        l.ui.onModal([&](QDialog &) {
            for (const QString &cb : c.cliques) {
                DBCheckBox *caixa = l.d.Caixa(cb);
                // Each box must be within reach at the moment of its click, which also tests the
                // steps in between: INFORMAR_EQUIPAMENTO_ITEM, for instance, has to be open after
                // the item cost object was ticked. Without this check a click on a locked box
                // would be ignored and only show up later as a puzzling wrong value.
                EXPECT_TRUE(habilitado(caixa) && mostrado(caixa)) << c.nome << ": " << cb.toStdString();
                caixa->click();
            }
            // Reads the dataset and not the check boxes, so a rule passes only if it changed the
            // value that would be saved, not just the picture on the form.
            for (const auto &[coluna, valor] : c.depois)
                EXPECT_EQ(l.f(coluna.toLatin1().constData()).asString(), valor)
                    << c.nome << ": " << coluna.toStdString();
            for (const QString &nome : c.escondidos) {
                // A hidden name is tried as the column of a check box first and then as an object
                // name. RG_TipoOS takes the second way, as it is a radio group and has no check
                // box. A misspelt name would give a null widget, so names must match one of the
                // two.
                QWidget *w = l.d.Caixa(nome) ? static_cast<QWidget *>(l.d.Caixa(nome)) : l.d.findChild<QWidget *>(nome);
                EXPECT_FALSE(mostrado(w)) << c.nome << ": " << nome.toStdString();
            }
            return ui::mrCancel;
        });
        l.d.NovoRegistro(l.q);
    }
}

TEST_F(InboundCategoryDetailTest, TheFreightAccountOfAUnifiedChartGovernsTheFreightCostObject)
{
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    Lista l;
    l.ui.onModal([&](QDialog &) {
        EXPECT_EQ(l.d.EmpenhoFrete.Label->text(), "Conta Contábil");
        l.d.Caixa("FRETE")->click();
        // Stored before the account is checked, so that the steps below can show what happens to
        // it: kept by the first account, replaced by 20 through the search, and cleared by the
        // second account.
        l.f("OBJETO_CUSTO_FRETE").setValue(10);
        // an account split among cost objects: the cost object stays free
        l.f("EMPENHO_FRETE").setValue(4210101);
        // Setting a field from code moves no focus and so triggers no exit check; the handler is
        // called by hand after each change of the account.
        l.d.dbEmpenhoFreteExit(nullptr);
        EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
        EXPECT_EQ(l.f("DESCRICAO_EMPENHO_FRETE").asString(), "Fretes sobre compras");
        // The exit check leaves the account's key in the IN-clause list that narrows the cost
        // object search. After the second account the list is expected to be "7" and not "6,7", so
        // each check has to replace the previous entry rather than add to it.
        EXPECT_EQ(contasNaClausula(), "6");
        EXPECT_TRUE(l.d.ObjCustoFrete.Busca->isEnabled());
        // the search offers only the cost objects of the account
        l.ui.onModal([&](QDialog &) {
            EXPECT_EQ(F_PesquisaGlobal2->Query->recordCount(), 2);
            // Moves to the second of the two cost objects offered. Taking the last one makes the
            // result, 20, differ from the 10 already in the field, so a search that wrote nothing
            // back would be noticed.
            F_PesquisaGlobal2->Query->last();
            F_PesquisaGlobal2->B_OK->performClick();
            return ui::mrOk;
        });
        // The handler for the search has to be registered before this click, because the click
        // returns only once the nested dialog has been closed. The checks after it therefore see
        // the chosen row.
        l.d.ObjCustoFrete.Busca->performClick();
        EXPECT_EQ(l.f("OBJETO_CUSTO_FRETE").asString(), "20");
        EXPECT_EQ(l.f("DESCRICAO_OBJ_CUSTO_FRETE").asString(), "Expedição");
        // an account without cost centre: cleared and locked
        l.f("EMPENHO_FRETE").setValue(4310101);
        l.d.dbEmpenhoFreteExit(nullptr);
        EXPECT_TRUE(l.f("OBJETO_CUSTO_FRETE").isNull());
        EXPECT_TRUE(l.f("DESCRICAO_OBJ_CUSTO_FRETE").isNull());
        EXPECT_FALSE(l.d.ObjCustoFrete.Busca->isEnabled());
        EXPECT_TRUE(l.d.ObjCustoFrete.Codigo->isReadOnly());
        EXPECT_EQ(contasNaClausula(), "7");
        return ui::mrCancel;
    });
    l.d.NovoRegistro(l.q);
}

TEST_F(InboundCategoryDetailTest, ExitChecksWarnKeepTheCodeAndLeaveTheRefusalToTheSave)
{
    Lista l;
    // Tells whether a handler let the user leave the field. A refusal arrives as platform::Abort
    // and becomes false; other exceptions are not caught and fail the test.
    auto sai = [](std::function<void()> exit) {
        try {
            exit();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    };
    const struct {
        const char *nome;
        const char *coluna;
        QVariant valor;
        void (TF_Categoria_Nota_Entrada_Detalhe::*exit)(QObject *);
        // An empty text stands for two expectations, no message and no Abort, since a warning and
        // a refusal to leave go together in this table. An empty caption next to a text means only
        // that the caption is not compared.
        QString aviso, caption; // empty: no message
        // The column that the check fills in from the code: a description in some cases, the key
        // of the found row in others. Model "01", for example, must yield key 2. An empty expected
        // value stands for a column that was cleared or never filled.
        const char *descricao;
        QString descrito;
    } casos[] = {
        {"commitment of another group", "EMPENHO_FRETE", 4410101,
         &TF_Categoria_Nota_Entrada_Detalhe::dbEmpenhoFreteExit,
         "Empenho deve pertencer a um grupo \"Despesas\" ou \"Não Operacionais\"!", ".:: Advertência ::.",
         "DESCRICAO_EMPENHO_FRETE", ""},
        {"unknown commitment", "EMPENHO_FRETE", 999, &TF_Categoria_Nota_Entrada_Detalhe::dbEmpenhoFreteExit,
         "Empenho não encontrado!", ".:: Advertência ::.", "DESCRICAO_EMPENHO_FRETE", ""},
        {"non-operating commitment", "EMPENHO_FRETE", 4310101, &TF_Categoria_Nota_Entrada_Detalhe::dbEmpenhoFreteExit,
         "", "", "DESCRICAO_EMPENHO_FRETE", "Despesas não operacionais"},
        {"inactive freight cost object", "OBJETO_CUSTO_FRETE", 40,
         &TF_Categoria_Nota_Entrada_Detalhe::dbObjCustoFreteExit, "\"Objeto de Custo\" não ativado!",
         ".:: Advertência ::.", "DESCRICAO_OBJ_CUSTO_FRETE", ""},
        {"unknown freight cost object", "OBJETO_CUSTO_FRETE", 41,
         &TF_Categoria_Nota_Entrada_Detalhe::dbObjCustoFreteExit, "\"Objeto de Custo\" não encontrado!",
         ".:: Advertência ::.", "DESCRICAO_OBJ_CUSTO_FRETE", ""},
        {"unknown account: no message", "NUMERO_CONTA_CONTABIL", 123, &TF_Categoria_Nota_Entrada_Detalhe::DBEdit4Exit,
         "", "", "DESCRICAO_CONTA_CONTABIL", ""},
        {"exit movement as entry type", "CODIGO_TIPO_MOVIMENTACAO", 7, &TF_Categoria_Nota_Entrada_Detalhe::DBEdit3Exit,
         "Tipo de Movimentação não cadastrada ou não é do tipo Entrada!", "", "DESCRICAO_MOVIMENTACAO", ""},
        {"entry movement as reversal type", "TIPO_MOVIMENTACAO_CANCELAMENTO", 5,
         &TF_Categoria_Nota_Entrada_Detalhe::DBEditTipoMovimentacaoEstornoExit,
         "Tipo de Movimentação não cadastrado ou a operação não está configurada como Saída", "Atenção",
         "DESCRICAO_TP_MOV_CANCELAMENTO", ""},
        {"unknown layout", "ID_LAYOUT_NOTA_FISCAL", 77, &TF_Categoria_Nota_Entrada_Detalhe::DBEditLayoutExit,
         "Layout não Encontrado!", "Atenção", "DESC_LAYOUT_NOTA_FISCAL", ""},
        {"unknown model: no message", "CODIGO_MODELO_DOCUMENTO", "ZZ", &TF_Categoria_Nota_Entrada_Detalhe::DBEdit9Exit,
         "", "", "ID_MODELO_DOCUMENTO_EFD", ""},
        {"model", "CODIGO_MODELO_DOCUMENTO", "01", &TF_Categoria_Nota_Entrada_Detalhe::DBEdit9Exit, "", "",
         "ID_MODELO_DOCUMENTO_EFD", "2"},
        {"species", "CODIGO_ESPECIE", "RC", &TF_Categoria_Nota_Entrada_Detalhe::edtEspecieTituloExit, "", "",
         "SEQUENCIAL_ESPECIE_TITULO", "2"},
        {"unknown species clears its key", "CODIGO_ESPECIE", "ZZ",
         &TF_Categoria_Nota_Entrada_Detalhe::edtEspecieTituloExit,
         "Espécie Título Inválida ou não Cadastrada no Sistema!", "", "SEQUENCIAL_ESPECIE_TITULO", ""},
        {"transport modality", "CODIGO_MODALIDADE_TRANSPORTE", "02",
         &TF_Categoria_Nota_Entrada_Detalhe::DBEdtModalidadeTranspPadraoExit, "", "", "ID_MODALIDADE_TRANSPORTE", "2"},
    };
    l.novaValida();
    // Gives the species key a value that the cases must change. It goes from 1 to 2 with the known
    // species RC and then to empty with ZZ, so the last case proves that an old key is removed.
    // The cases share one row, which makes their order part of the test.
    l.f("SEQUENCIAL_ESPECIE_TITULO").setValue(1);
    for (const auto &c : casos) {
        // Drops the messages of the previous case. Without it a silent case would still find the
        // last warning and fail.
        l.ui.clear();
        l.f(c.coluna).setValue(c.valor);
        const bool saiu = sai([&] { (l.d.*c.exit)(nullptr); });
        EXPECT_EQ(saiu, c.aviso.isEmpty()) << c.nome;
        EXPECT_EQ(l.ui.lastMessage(), c.aviso) << c.nome;
        // The checks above do not stop the test, so a missing message can still get here, and
        // last() must not be called on an empty list.
        if (!c.caption.isEmpty() && !l.ui.messages.isEmpty()) {
            EXPECT_EQ(l.ui.messages.last().caption, c.caption) << c.nome;
        }
        EXPECT_EQ(l.f(c.coluna).asString(), c.valor.toString()) << c.nome; // the code stays
        EXPECT_EQ(l.f(c.descricao).asString(), c.descrito) << c.nome;
    }
    // The row was only inserted and never posted; cancelling discards it, so there is nothing to
    // delete from the database.
    l.q.cancel();
}

TEST_F(InboundCategoryDetailTest, ACommitmentOfAnotherGroupAndAnUnknownAccountAreWarnedOrSilentAndSaved)
{
    Lista l;
    // a commitment of another group kind and an unknown account: warned or silent, and saved
    l.ui.onModal([&](QDialog &) {
        l.f("DESCRICAO").setValue(QStringLiteral("FRETE DE OUTRO GRUPO"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.d.Caixa("FRETE")->click();
        l.f("NUMERO_CONTA_CONTABIL").setValue(123);
        l.d.DBEdit4Exit(nullptr);
        // Qt gives keyboard focus only within the active window, and under test no window manager
        // activates the dialog. The commitment field needs the focus because the save runs the
        // exit check of the field that holds it.
        QApplication::setActiveWindow(&l.d);
        l.d.EmpenhoFrete.Codigo->setFocus();
        l.f("EMPENHO_FRETE").setValue(4410101);
        l.d.B_Grava->click();
        EXPECT_EQ(l.ui.lastMessage(), "Empenho deve pertencer a um grupo \"Despesas\" ou \"Não Operacionais\"!");
        // Answers OK, where most handlers here cancel, as the row was really saved and is read
        // back below.
        return ui::mrOk;
    });
    l.d.NovoRegistro(l.q);
    const QString chave = l.f("SEQUENCIAL_CATEGORIA_ENTRADA").asString();
    const QString onde = " from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave;
    // concat_ws skips nulls, so without the coalesce an empty account would vanish from the text
    // instead of showing as "nulo". The expected value says that the commitment was saved despite
    // its warning, and that the unknown account 123 left no account code in the row.
    EXPECT_EQ(
        sql("select concat_ws(',', descricao, empenho_frete, coalesce(codigo_conta_contabil::text, 'nulo'))" + onde),
        "FRETE DE OUTRO GRUPO,4410101,nulo");
    // The category was written for good and SetUp does not touch this table, so the test removes
    // it by its own key.
    TestDatabase::instance().exec("delete" + onde);
}

TEST_F(InboundCategoryDetailTest, AnUnknownSpeciesIsReportedWhenLeftAndRefusedSilentlyAtTheSave)
{
    Lista m;
    m.ui.onModal([&](QDialog &) {
        m.f("DESCRICAO").setValue(QStringLiteral("ESPECIE ERRADA"));
        m.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        QApplication::setActiveWindow(&m.d);
        m.d.EspecieTitulo.Codigo->setFocus();
        QTest::keyClicks(m.d.EspecieTitulo.Codigo, QStringLiteral("zz"));
        // Moving the focus away is what runs the exit check, as it would for a user. The refusal
        // must then bring the focus back to the species field.
        m.d.DBEdit_Descricao->setFocus();
        EXPECT_EQ(m.ui.lastMessage(), "Espécie Título Inválida ou não Cadastrada no Sistema!");
        EXPECT_EQ(QApplication::focusWidget(), m.d.EspecieTitulo.Codigo);
        m.ui.clear();
        // Turns to another page before saving, so the check after the save shows that the focus
        // ends up on the species field whatever page was in front.
        m.d.PageControl1->setCurrentIndex(2);
        m.d.B_Grava->click();
        EXPECT_EQ(m.ui.messages.size(), 1); // the exit check of the focused field, once
        // A dataset returns to Browse once its row is posted. Any other state shows that the save
        // stopped and that the new category is still being edited.
        EXPECT_NE(m.q.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(QApplication::focusWidget(), m.d.EspecieTitulo.Codigo);
        return ui::mrCancel;
    });
    m.d.NovoRegistro(m.q);
}

TEST_F(InboundCategoryDetailTest, AnUnknownTransportModalityKeepsTheFocusUntilCorrectedOrEmptied)
{
    Lista l;
    l.ui.onModal([&](QDialog &) {
        QApplication::setActiveWindow(&l.d);
        // Both levels of tabs must show the field first, because Qt does not give the focus to a
        // widget on a hidden page.
        l.d.PageControl1->setCurrentWidget(l.d.TabSheet2);
        l.d.PageControl_Opcoes->setCurrentIndex(1);
        DBEdit *modalidade = l.d.ModalidadeTransporte.Codigo;
        modalidade->setFocus();
        QTest::keyClicks(modalidade, QStringLiteral("99"));
        l.d.DBEdit_Descricao->setFocus();
        EXPECT_EQ(l.ui.lastMessage(), "Modalidade de Transporte não encontrada!");
        EXPECT_EQ(QApplication::focusWidget(), modalidade);
        // a save does not pass it either
        l.ui.clear();
        l.d.B_Grava->click();
        EXPECT_EQ(l.ui.lastMessage(), "Modalidade de Transporte não encontrada!");
        EXPECT_NE(l.q.state(), platform::db::DatasetState::Browse);
        // corrected: the key and the name follow
        modalidade->selectAll();
        // Typing replaces the selected 99. The check then accepts 03 and stores its key 3 beside
        // the name.
        QTest::keyClicks(modalidade, QStringLiteral("03"));
        l.d.DBEdit_Descricao->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), l.d.DBEdit_Descricao);
        EXPECT_EQ(l.f("ID_MODALIDADE_TRANSPORTE").asString(), "3");
        EXPECT_EQ(l.f("DESCRICAO_MODALIDADE_TRANSP").asString(), "Ferroviário");
        // emptied: both cleared
        modalidade->setFocus();
        modalidade->selectAll();
        // An empty code is valid, unlike an unknown one: the focus may leave, and the key and name
        // found for 03 must go with it rather than stay behind.
        QTest::keyClick(modalidade, Qt::Key_Delete);
        l.d.DBEdit_Descricao->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), l.d.DBEdit_Descricao);
        EXPECT_TRUE(l.f("ID_MODALIDADE_TRANSPORTE").isNull());
        EXPECT_TRUE(l.f("DESCRICAO_MODALIDADE_TRANSP").isNull());
        return ui::mrCancel;
    });
    l.d.NovoRegistro(l.q);
}

TEST_F(InboundCategoryDetailTest, ListsOfTheOptionsPagesFollowTheCompanyAndThePaymentMeans)
{
    const struct {
        const char *versao; // of company 1
    } casos[] = {{"4.00"}, {nullptr}};
    // Adds a code that only newer versions list. Codes 0 to 4 and 9 make six rows in both cases,
    // and code 5 makes seven when the version is 4.00. The conflict clause lets the test run when
    // the row is already there.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva_fis.modalidade_frete_nfe (codigo, descricao) values (5, 'Frete de layout novo') "
        "on conflict do nothing"));
    for (const auto &c : casos) {
        // The quotes belong to the value, so the statement gets '4.00' in the first case and a
        // bare null in the second; quoting both would store the word null as a version.
        TestDatabase::instance().exec(QStringLiteral("update zorva_ven.parametros set versao_xml_nfe = %1 "
                                                     "where codigo_empresa = 1")
                                          .arg(c.versao ? QStringLiteral("'%1'").arg(c.versao) : "null"));
        Lista l;
        l.ui.onModal([&](QDialog &) {
            // codes 0 and 1 are stored as "C" and "F"; a version above 3 lists the newer codes too
            EXPECT_EQ(l.d.Q_ModalidadeFrete->recordCount(), c.versao ? 7 : 6) << (c.versao ? c.versao : "null");
            l.d.Q_ModalidadeFrete->first();
            EXPECT_EQ(l.d.Q_ModalidadeFrete->fieldByName("CHAVE").asString(), "C");
            EXPECT_TRUE(l.d.Q_ModalidadeFrete->fieldByName("DESCRICAO").asString().startsWith("0 - "));
            // the REINF list starts empty
            l.d.Q_Previdencia->first();
            EXPECT_TRUE(l.d.Q_Previdencia->fieldByName("CODIGO").isNull());
            // the payment description is editable only with means 99
            EXPECT_FALSE(l.d.DBEdit_DescMeioPagamento->isReadOnly());
            l.f("FORMA_PGTO_SEFAZ").setValue("01");
            // Changing the field from code does not count as a click on the list, so the handler
            // that locks the description is called directly.
            l.d.MeioPagamentoClick();
            EXPECT_TRUE(l.d.DBEdit_DescMeioPagamento->isReadOnly());
            return ui::mrCancel;
        });
        l.d.NovoRegistro(l.q);
    }
    // Takes the extra modality out again, since other tests count the rows of this table.
    TestDatabase::instance().exec(QStringLiteral("delete from zorva_fis.modalidade_frete_nfe where codigo = 5"));
}

} // namespace
