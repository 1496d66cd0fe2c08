// The child rows of a category in its detail: the ICMS adjustments per purpose and UF with their
// checks, the allowed companies, each written at once, and the save of the category that adding
// a row may need first.
#include "Builders.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBCheckBox.h"
#include "controls/DBGrid.h"

#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace categorias_test;
using testing_support::CategoriaPedido;
using testing_support::CategoriaPedidoDados;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Each test queues a handler with onModal before the click that opens the detail, so the checks
// inside it run while that dialog is open. A search opened from there takes a handler of its own,
// queued just before its click. The settings are put back before every test, whatever the one
// before it changed.
class CategoryChildRowsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override { configuracaoInicial(); }
};

// The stored adjustments as one text, purpose/UF/document code/history, such as "ED/PA/PA01/4". It
// asks the table and not the grid's dataset, so it shows what was really written. The inner
// coalesce calls matter: a null joined with || would make the whole row null and string_agg would
// drop it.
QString ajustes(qint64 categoria)
{
    return sql(QStringLiteral("select coalesce(string_agg(finalidade || '/' || uf || '/' || "
                              "coalesce(codigo_ajuste_doc_fiscal, '') || '/' || coalesce(id_historico_icms::text, ''), "
                              "' ' order by uf, finalidade), '') from zorva_ven.categoria_ajustes_efd "
                              "where sequencial_categoria_pedido = %1")
                   .arg(categoria));
}

// The stored companies as one text such as "1 3", in code order, or an empty text when there are
// none.
QString empresas(qint64 categoria)
{
    return sql(QStringLiteral("select coalesce(string_agg(codigo_empresa::text, ' ' order by codigo_empresa), '') "
                              "from zorva_ven.categoria_pedido_empresa where sequencial_categoria_pedido = %1")
                   .arg(categoria));
}

// Adds an adjustment row for a state (by its name) through the add button and its state search.
void incluiAjuste(Lista &l, const char *estado)
{
    // Queued before the click, because the click opens the search. The row is found by the state's
    // full name, accents included, hence fromUtf8; the UF field then receives its abbreviation.
    escolhe(l.ui, QStringLiteral("Estado"), QString::fromUtf8(estado));
    l.d.B_IncluiAjuste->click();
}

// One unposted row for São Paulo is carried through all the refusals and is stored only at the
// end, so each step builds on the fields the previous ones left in it.
TEST_F(CategoryChildRowsTest, AnAdjustmentIsCheckedBeforeItIsWrittenAndEachRefusalShowsItsColumn)
{
    CategoriaPedido cat;
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    // Only queued here; it runs at the click on B_Altera at the end. Inside it EXPECT is used and
    // not ASSERT, since ASSERT needs a function returning void and this one returns the dialog's
    // result.
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        platform::db::Query &a = *d.Qr_Categoria_Ajustes_efd;
        EXPECT_FALSE(d.B_ExcluiAjuste->isEnabled()); // no rows yet
        incluiAjuste(l, "São Paulo");
        EXPECT_EQ(a.state(), platform::db::DatasetState::Insert);
        // Set by the click itself: the default purpose, the UF from the search, the category's key
        // and the row's own id. The grid then waits in the code column, which SP requires next.
        EXPECT_EQ(a.fieldByName("FINALIDADE").asString(), "ED");
        EXPECT_EQ(a.fieldByName("UF").asString(), "SP");
        EXPECT_EQ(a.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt(), cat.sequencial());
        EXPECT_FALSE(a.fieldByName("ID_CATEGORIA_AJUSTES_EFD").isNull());
        EXPECT_EQ(d.cxGridAjustes->selectedColumn()->fieldName, "CODIGO_AJUSTE_DOC_FISCAL");

        // One refused post: what to change in the row first, the message expected, and the column
        // the grid must select afterwards.
        struct Recusa {
            std::function<void()> prepara;
            const char *mensagem;
            const char *coluna;
        };
        // The order matters, as the changes add up. The first case posts the row as it was
        // created, the second supplies a code and so reaches the history check, the third supplies
        // the history and blanks the purpose, and the last has a purpose that is filled but
        // unknown.
        const QList<Recusa> recusas{
            {[] {},
             "Atenção! Para a UF \"SP\".\rO campo \"Código Ajuste Doc. Fiscal\" ou \"Código Ajuste Apuração "
             "ICMS\" deve ser informado.",
             "CODIGO_AJUSTE_DOC_FISCAL"},
            {[&] { a.fieldByName("CODIGO_AJUSTE_APURACAO").setValue(QStringLiteral("SP020721")); },
             "O campo Histórico ICMS deve ser informado!", "ID_HISTORICO_ICMS"},
            {[&] {
                 a.fieldByName("ID_HISTORICO_ICMS").setValue(1);
                 // Two spaces rather than an empty text show that a blank purpose counts as
                 // missing.
                 a.fieldByName("FINALIDADE").setValue(QStringLiteral("  "));
             },
             "O campo Finalidade deve ser informado!", "FINALIDADE"},
            {[&] { a.fieldByName("FINALIDADE").setValue(QStringLiteral("XX")); }, "Finalidade não cadastrada.",
             "FINALIDADE"},
        };
        for (const Recusa &r : recusas) {
            // Every round starts from the first page and not from where the last refusal left the
            // pages.
            d.PageControl1->setCurrentIndex(0);
            r.prepara();
            // Without this a message from the round before could satisfy the check below.
            l.ui.clear();
            EXPECT_THROW(a.post(), platform::Abort); // refused silently after the message
            EXPECT_EQ(l.ui.lastMessage(), QString::fromUtf8(r.mensagem));
            // A refused row stays in insertion with its values, so the clerk can correct it and
            // post again.
            EXPECT_EQ(a.state(), platform::db::DatasetState::Insert);
            EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->currentIndex()), "Fiscal");
            EXPECT_EQ(d.PageControl_Fiscal->currentWidget()->objectName(), "TabSheet_Apuracao");
            EXPECT_EQ(d.cxGridAjustes->selectedColumn()->fieldName, QString::fromLatin1(r.coluna));
        }
        a.fieldByName("FINALIDADE").setValue(QStringLiteral("ED"));
        a.post();
        // The document code is empty because only the assessment code was given, which ajustes()
        // does not list; the 1 is the history.
        EXPECT_EQ(ajustes(cat.sequencial()), "ED/SP//1");
        EXPECT_TRUE(d.B_ExcluiAjuste->isEnabled());

        // another UF needs neither code nor history; the same purpose and UF again is refused
        incluiAjuste(l, "Mato Grosso do Sul");
        a.post();
        incluiAjuste(l, "Mato Grosso do Sul");
        l.ui.clear();
        // Both rows for this state start with the default purpose ED, so the second one collides
        // until its purpose becomes AP.
        EXPECT_THROW(a.post(), platform::Abort);
        EXPECT_EQ(l.ui.lastMessage(), u8"Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada.");
        a.fieldByName("FINALIDADE").setValue(QStringLiteral("AP"));
        a.post();
        // Sorted by UF and then by purpose, which puts AP/MS before ED/MS although it was added
        // later.
        EXPECT_EQ(ajustes(cat.sequencial()), "AP/MS// ED/MS// ED/SP//1");

        // PA asks for the codes as SP does
        incluiAjuste(l, "Pará");
        l.ui.clear();
        EXPECT_THROW(a.post(), platform::Abort);
        EXPECT_TRUE(l.ui.lastMessage().startsWith(u8"Atenção! Para a UF \"PA\".\r")) << qPrintable(l.ui.lastMessage());
        // Drops the unposted row for Pará, so that the count of 3 below is SP and the two rows for
        // MS.
        a.cancel();

        // a cancelled state search adds nothing
        l.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
        d.B_IncluiAjuste->click();
        EXPECT_EQ(a.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(a.recordCount(), 3);
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
}

// Here the duplicate cannot be seen by a check made before writing, so the refusal has to come
// from the write itself. It must still reach the clerk as the usual message and a silent Abort,
// not as a database error.
TEST_F(CategoryChildRowsTest, AnAdjustmentAnotherClerkStoresWhileThisOneSavesIsRefusedWithTheSameMessage)
{
    CategoriaPedido cat;
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        platform::db::Query &a = *l.d.Qr_Categoria_Ajustes_efd;
        incluiAjuste(l, "Mato Grosso do Sul");
        {
            // the other clerk's row is not committed yet when this one's is checked
            testing_support::TransacaoConcorrente outro(
                QStringLiteral("insert into zorva_ven.categoria_ajustes_efd (id_categoria_ajustes_efd, "
                               "sequencial_categoria_pedido, finalidade, uf) "
                               "values (nextval('zorva_ven.sq_categoria_ajustes_efd'), %1, 'ED', 'MS')")
                    .arg(cat.sequencial()));
            l.ui.clear();
            EXPECT_THROW(a.post(), platform::Abort);
        }
        EXPECT_EQ(l.ui.lastMessage(), u8"Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada.");
        // The refused row must not wait in the dataset for a later write, which would fail on it
        // again.
        EXPECT_FALSE(a.updatesPending());
        // Just one row is stored, the other clerk's, which has the same purpose and UF as the
        // refused one.
        EXPECT_EQ(ajustes(cat.sequencial()), "ED/MS//");
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
}

TEST_F(CategoryChildRowsTest, AnAdjustmentsHistoryIsTypedOrSearchedAndItsRowIsWrittenRefusedOrRemovedAtOnce)
{
    CategoriaPedido cat;
    // Stored before the detail opens, so that it is loaded with the history's description already
    // looked up.
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva_ven.categoria_ajustes_efd (id_categoria_ajustes_efd, "
                       "sequencial_categoria_pedido, finalidade, uf, codigo_ajuste_doc_fiscal, id_historico_icms) "
                       "values (nextval('zorva_ven.sq_categoria_ajustes_efd'), %1, 'ED', 'PA', 'PA01', 3)")
            .arg(cat.sequencial()));
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        platform::db::Query &a = *d.Qr_Categoria_Ajustes_efd;
        EXPECT_EQ(a.recordCount(), 1);
        EXPECT_EQ(a.fieldByName("DESCRICAO_ICMS").asString(),
                  u8"Diferimento do imposto na saída para industrialização");
        // Calls the grid's validation as if the text had been typed. It returns the value as it
        // stands after the call and the row's description, as in "2|Estorno...", or "recusado"
        // when the validation aborts.
        auto valida = [&](const char *texto) {
            QVariant v = QString::fromLatin1(texto);
            try {
                d.cxGridAjustesHistoricoValidate(v);
            } catch (const platform::Abort &) {
                return QStringLiteral("recusado");
            }
            return v.toString() + u'|' + a.fieldByName("DESCRICAO_ICMS").asString();
        };
        EXPECT_EQ(valida("3"), u8"3|Diferimento do imposto na saída para industrialização"); // the same: unchanged
        EXPECT_EQ(valida("2"), u8"2|Estorno de crédito de entradas isentas");
        EXPECT_EQ(valida("999"), "recusado");
        EXPECT_EQ(l.ui.lastMessage(), u8"Código Histórico ICMS 999 inválido ou não cadastrado.");
        EXPECT_EQ(d.cxGridAjustes->selectedColumn()->fieldName, "ID_HISTORICO_ICMS");
        // An emptied cell is accepted and takes the description with it, leaving just the
        // separator.
        EXPECT_EQ(valida(""), "|");
        // the search stores id and description
        escolhe(l.ui, QStringLiteral("Código Histórico"), 4);
        // Changes the row only; the table gets history 4 with the post below.
        d.cxGridAjustesHistoricoButtonClick();
        EXPECT_EQ(a.fieldByName("ID_HISTORICO_ICMS").asString(), "4");
        EXPECT_EQ(a.fieldByName("DESCRICAO_ICMS").asString(), u8"Ajuste extra-apuração de substituição tributária");
        a.post();
        EXPECT_EQ(ajustes(cat.sequencial()), "ED/PA/PA01/4");

        // a change the database refuses is not kept in the grid either
        TestDatabase::instance().exec(QStringLiteral("alter table zorva_ven.categoria_ajustes_efd add constraint "
                                                     "teste_recusa check (codigo_ajuste_doc_fiscal <> 'RECUSADO')"));
        a.edit();
        a.fieldByName("CODIGO_AJUSTE_DOC_FISCAL").setValue(QStringLiteral("RECUSADO"));
        // The row passes the program's own checks, so the error comes from the constraint and
        // arrives as a DatabaseError instead of an Abort.
        EXPECT_THROW(a.post(), platform::DatabaseError);
        // Removed right after the one post that needs it, as the table is shared with the other
        // tests. EXPECT_THROW does not leave the function, so this line is reached even when the
        // expectation fails.
        TestDatabase::instance().exec(
            QStringLiteral("alter table zorva_ven.categoria_ajustes_efd drop constraint teste_recusa"));
        // The field is back at its stored value and nothing is pending, so the grid shows what the
        // table holds.
        EXPECT_EQ(a.fieldByName("CODIGO_AJUSTE_DOC_FISCAL").asString(), "PA01");
        EXPECT_FALSE(a.updatesPending());
        EXPECT_EQ(ajustes(cat.sequencial()), "ED/PA/PA01/4");

        // removed after the question
        l.ui.answer(ui::mrNo);
        // The answer is queued before the click, since the question is asked during it. No keeps
        // the row; Yes deletes it from the table without any further save.
        d.B_ExcluiAjuste->click();
        EXPECT_EQ(a.recordCount(), 1);
        l.ui.answer(ui::mrYes);
        d.B_ExcluiAjuste->click();
        EXPECT_EQ(l.ui.lastMessage(), "Deseja excluir o registro?");
        EXPECT_EQ(ajustes(cat.sequencial()), "");
        EXPECT_FALSE(d.B_ExcluiAjuste->isEnabled());
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
}

// Three cases in turn: a new category, an existing one with a pending change, and one its checks
// refuse. The database is asked each time, because the dataset alone would show the change whether
// saved or not.
TEST_F(CategoryChildRowsTest, AddingARowSavesTheCategoryFirstWhenTheRulesSaySo)
{
    CategoriaPedido cat;
    Lista l;
    // a new category is saved before its first adjustment
    qint64 nova = 0;
    // The key is kept outside the handler, as it is needed after the dialog closes to find the
    // category and to delete it.
    l.ui.onModal([&](QDialog &) {
        nova = l.f("SEQUENCIAL_CATEGORIA_PEDIDO").asLargeInt();
        l.f("DESCRICAO").setValue(QStringLiteral("TESTE"));
        l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        l.ui.onModal([](QDialog &) { return int(ui::mrCancel); }); // the state search, cancelled
        l.d.B_IncluiAjuste->click();
        // Edit and no longer Insert: the click stored the category before the state search was
        // answered, so cancelling the search does not undo it.
        EXPECT_EQ(l.q.state(), platform::db::DatasetState::Edit);
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
    // The detail was left with Cancel, yet the category exists, which shows that the button alone
    // saved it.
    EXPECT_EQ(
        sql(QStringLiteral("select descricao from zorva_ven.categoria_pedido where sequencial_categoria_pedido = %1")
                .arg(nova)),
        "TESTE");

    // an existing one is saved with its pending change; a company added to it does not save it
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        l.f("DESCRICAO").setValue(QStringLiteral("Alterada com empresa"));
        escolhe(l.ui, QStringLiteral("Código"), 2);
        // The company commands work only while this permission is checked, so it is switched on
        // before the click.
        l.d.Caixa("PERMISSAO_EMPRESA")->click();
        l.d.B_IncluiEmpresa->click();
        // The company is in the table while the description there is still the old one, so its row
        // was written without saving the category.
        EXPECT_EQ(empresas(cat.sequencial()), "2");
        EXPECT_EQ(sql(QStringLiteral("select descricao from zorva_ven.categoria_pedido "
                                     "where sequencial_categoria_pedido = %1")
                          .arg(cat.sequencial())),
                  "Categoria de Teste");
        l.f("DESCRICAO").setValue(QStringLiteral("Alterada com ajuste"));
        incluiAjuste(l, "Rio Grande do Sul");
        // The adjustment, unlike the company, takes the pending description to the table with it.
        EXPECT_EQ(sql(QStringLiteral("select descricao from zorva_ven.categoria_pedido "
                                     "where sequencial_categoria_pedido = %1")
                          .arg(cat.sequencial())),
                  "Alterada com ajuste");
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();

    // a category the checks refuse adds nothing
    l.ui.clear();
    l.ui.onModal([&](QDialog &) {
        // Emptied on purpose so that the save before the adjustment is refused.
        l.f("DESCRICAO").clear();
        l.d.B_IncluiAjuste->click();
        return int(ui::mrCancel);
    });
    l.w.B_Novo->performClick();
    // Only the detail was opened, so the refusal came before the state search.
    EXPECT_EQ(l.ui.modalWindows, QStringList{"F_Categoria_Pedido_Detalhe"});
    EXPECT_EQ(l.ui.lastMessage(), u8"Atenção! Preenche o campo Descrição para prosseguir.");
    // This category was made through the dialog and not by a CategoriaPedido, so it is deleted by
    // hand, its adjustments first because they refer to it.
    TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_ven.categoria_ajustes_efd where "
                       "sequencial_categoria_pedido = %1; delete from zorva_ven.categoria_pedido "
                       "where sequencial_categoria_pedido = %1")
            .arg(nova));
}

// Company rows are written at once and on their own, while the category's own changes wait for its
// save. The test leaves the detail with Cancel and checks both sides of that.
TEST_F(CategoryChildRowsTest, AllowedCompaniesAreOfferedOnceAndStayWhenTheCategoryIsLeft)
{
    CategoriaPedidoDados dados;
    // The permission is on from the start, so the grid and its commands can be used without a
    // click on the check box.
    dados.colunas = {{QStringLiteral("permissao_empresa"), QStringLiteral("1")}};
    CategoriaPedido cat(dados);
    // Company 1 is allowed beforehand, to be missing from the search and refused when typed. No
    // columns are named, so the values rely on the table's order: id, category, company.
    TestDatabase::instance().exec(QStringLiteral("insert into zorva_ven.categoria_pedido_empresa values "
                                                 "(nextval('zorva_ven.sq_categoria_pedido_empresa'), %1, 1)")
                                      .arg(cat.sequencial()));
    Lista l;
    ASSERT_TRUE(l.vaPara(cat.sequencial()));
    l.ui.onModal([&](QDialog &) {
        auto &d = l.d;
        platform::db::Query &e = *d.Q_CategoriaPedidoEmpresa;
        EXPECT_EQ(e.fieldByName("RAZAO_SOCIAL").asString(), u8"Frigorífico Vale do Capim Ltda");
        // A change left pending on purpose; the last check of the test proves that no company
        // command saved it.
        l.f("DESCRICAO").setValue(QStringLiteral("Nunca gravada"));
        // the search offers only the companies not yet allowed; a cancelled one leaves the new row unposted
        QStringList oferecidas;
        // No company has the code -1, so the search is cancelled, but only after the second
        // handler has noted the codes it offered.
        escolhe(l.ui, QStringLiteral("Código"), -1, // none: cancelled
                [&](platform::db::Query &q) { oferecidas = colunaDe(q, QStringLiteral("Código")); });
        d.Adiciona1->performClick();
        EXPECT_FALSE(oferecidas.contains(QStringLiteral("1")));
        EXPECT_TRUE(oferecidas.contains(QStringLiteral("3")));
        EXPECT_EQ(e.state(), platform::db::DatasetState::Insert);
        escolhe(l.ui, QStringLiteral("Código"), 3);
        // The search button of the cell fills the row still in insertion from the cancelled
        // search, and this time posts it.
        d.cxGridEmpresasCodigoButtonClick();
        EXPECT_EQ(e.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(empresas(cat.sequencial()), "1 3");

        // a typed code: unknown or already allowed is refused; a valid one is posted with its name
        auto digita = [&](const char *texto) {
            d.B_IncluiEmpresa->click(); // its search cancelled
            QVariant v = QString::fromLatin1(texto);
            try {
                d.cxGridEmpresasCodigoValidate(v);
            } catch (const platform::Abort &) {
                e.cancel();
                return QStringLiteral("recusada: ") + l.ui.lastMessage();
            }
            return e.fieldByName("RAZAO_SOCIAL").asString();
        };
        EXPECT_EQ(digita("77"), u8"recusada: Empresa 77 não cadastrada.");
        EXPECT_EQ(digita("1"), u8"recusada: Empresa 1 já permitida para esta categoria.");
        // a valid one typed into the grid's cell is posted with its name and written at once
        d.B_IncluiEmpresa->click(); // its search cancelled
        // Key events need an active window and a focused grid; F2 then opens the editor of the
        // first column and Return takes the typed code over.
        QApplication::setActiveWindow(&d);
        d.cxGridEmpresas->setFocus();
        d.cxGridEmpresas->setSelectedIndex(0);
        QTest::keyClick(d.cxGridEmpresas, Qt::Key_F2);
        QWidget *editor = d.cxGridEmpresas->cellEditor();
        auto *linha = editor ? editor->findChild<QLineEdit *>() : nullptr;
        EXPECT_TRUE(linha);
        // EXPECT does not stop the handler, so a missing editor has to be skipped here.
        if (linha) {
            QTest::keyClicks(linha, QStringLiteral("2"));
            QTest::keyClick(linha, Qt::Key_Return);
        }
        EXPECT_EQ(e.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(e.fieldByName("RAZAO_SOCIAL").asString(), "Carnes Serra Azul S.A.");
        EXPECT_EQ(empresas(cat.sequencial()), "1 2 3");

        // removed after the question
        l.ui.answer(ui::mrYes);
        d.Exclui1->performClick();
        EXPECT_EQ(l.ui.lastMessage(), "Deseja excluir registro?");
        // Only the number is checked: three companies less the one removed.
        EXPECT_EQ(empresas(cat.sequencial()).split(u' ').size(), 2);

        // unchecking the permission turns the grid and its commands off and keeps the rows
        d.Caixa("PERMISSAO_EMPRESA")->click();
        EXPECT_FALSE(d.cxGridEmpresas->isEnabled());
        EXPECT_FALSE(d.B_IncluiEmpresa->isEnabled());
        EXPECT_FALSE(d.B_ExcluiEmpresa->isEnabled());
        EXPECT_FALSE(d.Adiciona1->isEnabled());
        EXPECT_FALSE(d.Exclui1->isEnabled());
        EXPECT_FALSE(d.Modifica1->isVisible());
        return int(ui::mrCancel);
    });
    l.w.B_Altera->performClick();
    // The rows written from the detail survive its Cancel, including the removal.
    EXPECT_EQ(empresas(cat.sequencial()).split(u' ').size(), 2);
    // The old description and the permission 1 show that neither the new text nor the unchecking
    // reached the table.
    EXPECT_EQ(sql(QStringLiteral("select descricao || '/' || permissao_empresa from zorva_ven.categoria_pedido "
                                 "where sequencial_categoria_pedido = %1")
                      .arg(cat.sequencial())),
              "Categoria de Teste/1");
}

} // namespace
