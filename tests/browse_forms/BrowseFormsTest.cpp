// The browse bases and the older record-edit base: commands enabled by rights and content, the
// criteria kept for a showing, the title-click sort, the listing, and the older free-form filter
// whose typed criterion can only ever be a condition on the list's own columns.
#include "C_DetailGrid2.h"
#include "C_EntryGrid2.h"
#include "C_EntryGrid5.h"
#include "C_FiltroGlobal2.h"
#include "TestDatabase.h"
#include "U_Listagem5.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "ui/ScriptedUi.h"
#include "ui/Translation.h"

#include <QScopeGuard>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

class BrowseFormsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        auto &db = TestDatabase::instance();
        db.exec(QStringLiteral("create table zorva.teste_lista (id integer primary key, nome varchar(30) not null, "
                               "valor numeric(12,2), data timestamp(0))"));
        db.exec(QStringLiteral("grant select, insert, update, delete on zorva.teste_lista to zorva_user"));
    }
    void SetUp() override
    {
        auto &db = TestDatabase::instance();
        db.exec(QStringLiteral("delete from zorva.teste_lista"));
        db.exec(QStringLiteral("delete from zorva.permissao_usuario"));
        db.exec(QStringLiteral("insert into zorva.teste_lista values (1, 'ALFA', 10, '2024-02-01'), (2, 'BETA', 25.5, "
                               "'2024-02-05'), (3, 'O''BRIEN', 7, '2024-02-10'), (4, 'GAMA', 40, null)"));
    }
    static void direitos(int noInsert, int noUpdate, int noDelete)
    {
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva.permissao_usuario (usuario, no_insert, no_update, no_delete) values "
                           "('faturista', %1, %2, %3)")
                .arg(noInsert)
                .arg(noUpdate)
                .arg(noDelete));
    }
};

const QString kSqlLista = QStringLiteral("select id, nome, valor, data from zorva.teste_lista");

// A column of a grid that shows every field of its dataset.
DBGridColumn *coluna(DBGrid *grade, const QString &campo)
{
    for (DBGridColumn *c : grade->visibleColumns())
        if (c->fieldName == campo)
            return c;
    return nullptr;
}

QList<int> ids(const Query &q)
{
    QList<int> r;
    for (int i = 0; i < q.recordCount(); ++i)
        r << q.valueAt(i, q.fieldByName(QStringLiteral("id"))).toInt();
    return r;
}

// A browse window of the newer generation with a grid on its list.
class Lista5 : public TF_EntryGrid5 {
public:
    explicit Lista5(const QString &where = {}) : TF_EntryGrid5(nullptr, QStringLiteral("F_Lista5"))
    {
        setCaption(QStringLiteral("Teste"));
        MainTable->setSql(QStringList{kSqlLista, QStringLiteral("/* Clausula WHERE */"), where,
                                      QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY id")});
        UPD_MainTable->insertSql = {QStringLiteral("insert into zorva.teste_lista (id, nome) values (:id, :nome)")};
        auto *v = new QVBoxLayout(ClientArea);
        Grade = new DBGrid(ClientArea, QStringLiteral("Grade"));
        Grade->setDataSource(DS_MainTable);
        v->addWidget(Grade);
    }
    DBGrid *Grade;
};

TEST_F(BrowseFormsTest, EntryGrid5EnablesCommandsByRightsAndRows)
{
    struct Caso {
        const char *nome;
        int noInsert, noDelete;
        QString where;
        bool excluiAntes; // the delete button's state before the showing
        bool novo, altera, exclui, imprime;
    } casos[] = {
        {"all rights", 0, 0, {}, true, true, true, true, true},
        {"no insert", 1, 0, {}, true, false, true, true, true},
        {"no delete keeps an enabled button", 0, 1, {}, true, true, true, true, true},
        {"no delete keeps a disabled button", 0, 1, {}, false, true, true, false, true},
        {"empty list", 0, 0, QStringLiteral("where 1 = 0"), true, true, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase::instance().exec(QStringLiteral("delete from zorva.permissao_usuario"));
        direitos(c.noInsert, 0, c.noDelete);
        ui::ScriptedUi scripted;
        auto w_ = platform::ui::make<Lista5>(c.where);
        auto &w = *w_;
        w.B_Exclui->setEnabled(c.excluiAntes);
        w.show();
        EXPECT_TRUE(scripted.messages.isEmpty()) << scripted.lastMessage().toStdString();
        EXPECT_EQ(w.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(w.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(w.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(w.B_Print->isEnabled(), c.imprime);
        EXPECT_EQ(w.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(w.Altera1->isEnabled(), c.altera);
        EXPECT_EQ(w.Exclui1->isEnabled(), c.exclui);
        EXPECT_EQ(w.Imprime1->isEnabled(), c.imprime);
    }
    EXPECT_TRUE(LogAuditoriaHabilitado);

    // The first row of an empty list enables the commands; a hidden button keeps its state
    // while its menu item follows it.
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<Lista5>(QStringLiteral("where 1 = 0"));
    auto &w = *w_;
    w.B_Print->setVisible(false);
    w.B_Print->setEnabled(false);
    w.show();
    w.MainTable->append();
    w.MainTable->fieldByName(QStringLiteral("id")).setValue(9);
    w.MainTable->fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("NOVO"));
    w.MainTable->post();
    EXPECT_TRUE(w.B_Altera->isEnabled());
    EXPECT_TRUE(w.Exclui1->isEnabled());
    EXPECT_FALSE(w.B_Print->isEnabled());
    EXPECT_FALSE(w.Imprime1->isEnabled());
}

TEST_F(BrowseFormsTest, EntryGrid5KeepsTheAcceptedCriteriaForTheShowing)
{
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<Lista5>();
    auto &w = *w_;
    w.show();
    scripted.onModal([](QDialog &d) {
        auto &f = static_cast<TF_FiltroGlobal2 &>(d);
        EXPECT_TRUE(f.Q_Criterio->isEmpty());
        f.Q_Criterio->append();
        f.Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("valor"));
        f.Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("MAIOR"));
        f.Q_Criterio->fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("9"));
        f.Q_Criterio->post();
        return int(ui::mrOk);
    });
    w.B_Filtro->performClick();
    EXPECT_EQ(ids(*w.MainTable), (QList<int>{1, 2, 4}));
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 1);

    // The next filter starts with them; cancelling changes nothing.
    scripted.onModal([](QDialog &d) {
        auto &f = static_cast<TF_FiltroGlobal2 &>(d);
        EXPECT_EQ(f.Q_Criterio->recordCount(), 1);
        EXPECT_EQ(f.Q_Criterio->fieldByName(QStringLiteral("VALOR1")).asString(), "9");
        f.Q_Criterio->deleteRecord();
        return int(ui::mrCancel);
    });
    w.Filtro1->performClick();
    EXPECT_EQ(w.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(ids(*w.MainTable), (QList<int>{1, 2, 4}));

    // A title click keeps the filter and replaces only the sort.
    w.CliqueTitulo(coluna(w.Grade, QStringLiteral("nome")));
    w.CliqueTitulo(coluna(w.Grade, QStringLiteral("valor")));
    const QString sql = w.MainTable->sqlText();
    EXPECT_EQ(sql.count(QStringLiteral("/* Clausula WHERE */")), 1);
    EXPECT_EQ(sql.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    EXPECT_EQ(sql.count(QStringLiteral("ORDER BY \"")), 1);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY \"valor\""))) << sql.toStdString();
    EXPECT_EQ(ids(*w.MainTable), (QList<int>{1, 2, 4}));

    // Closing forgets the criteria.
    w.closeForm();
    EXPECT_FALSE(w.Q_Criterio_Filtro2->active());
}

TEST_F(BrowseFormsTest, EntryGrid5ListsItsGridUnderTheTranslatedTitle)
{
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<Lista5>();
    auto &w = *w_;
    w.show();
    w.B_Print->performClick(); // no grid set: nothing
    EXPECT_TRUE(scripted.modalWindows.isEmpty());

    w.Grid = w.Grade;
    QStringList titulos;
    auto captura = [&](QDialog &) {
        titulos << F_Listagem5->QRLabel1->text;
        return int(ui::mrCancel);
    };
    scripted.onModal(captura);
    w.Imprime1->performClick();
    ui::langDispatcher()->setActiveLanguage(2);
    auto volta = qScopeGuard([] { ui::langDispatcher()->setActiveLanguage(1); });
    scripted.onModal(captura);
    w.B_Print->performClick();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Listagem Teste"), QStringLiteral("ListadoTeste")}));
    EXPECT_EQ(scripted.modalWindows, (QStringList{QStringLiteral("F_Preview"), QStringLiteral("F_Preview")}));
    EXPECT_EQ(F_Listagem5, nullptr);
}

// A browse window of the older generation.
class Lista2 : public TF_EntryGrid2 {
public:
    Lista2() : TF_EntryGrid2(nullptr, QStringLiteral("F_Lista2"))
    {
        Q = new Query(this, QStringLiteral("Data_Base"));
        Q->setSql(kSqlLista);
        Q->setCachedUpdates(true);
        MainTable = Q;
        auto *v = new QVBoxLayout(ClientArea);
        Grade = new DBGrid(ClientArea, QStringLiteral("Grade"));
        Fonte = new platform::db::DataSource(this);
        Fonte->setDataSet(Q);
        Grade->setDataSource(Fonte);
        v->addWidget(Grade);
    }
    Query *Q;
    DBGrid *Grade;
    platform::db::DataSource *Fonte;
};

// Runs the older filter dialog with a typed criterion and sort.
void filtra(ui::ScriptedUi &scripted, Lista2 &w, const QString &criterio, const QStringList &ordem = {})
{
    scripted.onModal([=](QDialog &d) {
        auto &f = static_cast<TF_FiltroGlobal &>(d);
        f.MemoWhere->setPlainText(criterio);
        f.DefineOrdenacao(ordem);
        f.B_OK->performClick();
        return f.modalResult();
    });
    w.B_Filtro->performClick();
}

TEST_F(BrowseFormsTest, OlderFilterBindsTypedValuesAndRefusesAnythingButAConditionOnTheColumns)
{
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<Lista2>();
    auto &w = *w_;
    w.show();
    const QString base = kSqlLista;

    filtra(scripted, w, QStringLiteral("nome = 'O''BRIEN' OU valor > 20"));
    EXPECT_EQ(scripted.lastMessage().left(15), "Erro no filtro!"); // "OU" is no operator of the statement
    EXPECT_EQ(w.Q->sqlText(), base);

    scripted.clear();
    filtra(scripted, w, QStringLiteral("nome = 'O''BRIEN' or (\"valor\" > 20 and data is not null)"),
           {QStringLiteral("nome"), QStringLiteral("valor desc")});
    EXPECT_TRUE(scripted.messages.isEmpty()) << scripted.lastMessage().toStdString();
    EXPECT_EQ(w.Q->sqlText(), QStringLiteral("SELECT * FROM ( ") + base +
                                  QStringLiteral(") X where (\"nome\" = :FILTRO_1 OR ( \"valor\" > :FILTRO_2 AND \"data\" IS "
                                                 "NOT NULL ))/* Clausula ORDER BY */ order by \"nome\", \"valor\" desc"));
    EXPECT_EQ(ids(*w.Q), (QList<int>{2, 3}));
    EXPECT_EQ(w.ULTIMO_ORDER_BY_Filtro, "nome,valor desc");

    const QString filtrada = w.Q->sqlText();
    for (const char *ataque : {"nome = 'x'; delete from zorva.teste_lista", "nome = 'x' -- comentário",
                               "id in (select id from zorva.teste_lista)", "pg_sleep(1) is null",
                               "nome = 'x' /* */", "\"id\" = 1) or (1 = 1"}) {
        SCOPED_TRACE(ataque);
        scripted.clear();
        filtra(scripted, w, QString::fromUtf8(ataque));
        ASSERT_FALSE(scripted.messages.isEmpty());
        EXPECT_TRUE(scripted.lastMessage().startsWith(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO")));
        EXPECT_EQ(w.Q->sqlText(), filtrada);
    }
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select count(*) from zorva.teste_lista")), "4");

    // The same text with another value filters again; an empty criterion and sort remove it all.
    scripted.clear();
    filtra(scripted, w, QStringLiteral("nome = 'ALFA' or (valor > 20 and data is not null)"), {QStringLiteral("nome")});
    EXPECT_EQ(ids(*w.Q), (QList<int>{1, 2}));
    filtra(scripted, w, QString());
    EXPECT_EQ(w.Q->sqlText(), QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X"));
    EXPECT_EQ(ids(*w.Q).size(), 4);
}

TEST_F(BrowseFormsTest, OlderBrowseSortsInTurnFiltersByProgramAndRefreshesARow)
{
    direitos(0, 1, 0);
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<Lista2>();
    auto &w = *w_;
    w.show();
    EXPECT_EQ(w.B_Altera->text(), "&Visualiza");
    EXPECT_EQ(w.GetSQLPrincipal(), kSqlLista);

    // A title click sorts ascending, the next one descending; the next filter starts with it.
    w.OnCliqueTitulo(coluna(w.Grade, QStringLiteral("valor")));
    EXPECT_EQ(ids(*w.Q), (QList<int>{3, 1, 2, 4}));
    w.OnCliqueTitulo(coluna(w.Grade, QStringLiteral("valor")));
    EXPECT_EQ(ids(*w.Q), (QList<int>{4, 2, 1, 3}));
    EXPECT_EQ(w.ULTIMO_ORDER_BY_Filtro, "\"valor\"");

    // The program's own condition, without the dialog.
    const quint64 antes = w.Q->database().statementCount();
    w.AplicaFiltro(QStringLiteral("valor < 30"));
    EXPECT_EQ(ids(*w.Q), (QList<int>{3, 1, 2})); // sorted as the last title click
    EXPECT_EQ(w.ULTIMA_CONDICAO_EXTRA, "valor < 30");
    const quint64 depois = w.Q->database().statementCount();
    w.AplicaFiltro(QStringLiteral("valor < 30")); // the same statement: not run again
    EXPECT_EQ(w.Q->database().statementCount() - depois, 1u); // only the dialog's trial
    EXPECT_GT(depois, antes);

    // The current row read again from the database; nothing is written.
    ASSERT_TRUE(w.Q->locate(QStringLiteral("id"), 2));
    TestDatabase::instance().exec(QStringLiteral("update zorva.teste_lista set nome = 'BETA NOVO' where id = 2"));
    w.AtualizaValueFields(QStringLiteral("ID"));
    EXPECT_EQ(w.Q->fieldByName(QStringLiteral("nome")).asString(), "BETA NOVO");
    EXPECT_FALSE(w.Q->updatesPending());
    EXPECT_EQ(w.Q->recordCount(), 3);
}

// A record-edit window of the older generation that counts its overrides.
class Detalhe2 : public TF_DetailGrid2 {
public:
    Detalhe2() : TF_DetailGrid2(nullptr, QStringLiteral("F_Detalhe2")) {}
    int novos = 0, gravados = 0;
    void Novo() override
    {
        ++novos;
        TF_DetailGrid2::Novo();
    }
    void Grava() override
    {
        ++gravados;
        TF_DetailGrid2::Grava();
    }
};

TEST_F(BrowseFormsTest, OlderDetailAsksBeforeDeletingAndRunsTheOverrides)
{
    ui::ScriptedUi scripted;
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select id, nome from zorva.teste_lista order by id"));
    q.setCachedUpdates(true);
    platform::db::UpdateSQL upd;
    upd.insertSql = {QStringLiteral("insert into zorva.teste_lista (id, nome) values (:id, :nome)")};
    upd.deleteSql = {QStringLiteral("delete from zorva.teste_lista where id = :old_id")};
    q.setUpdateObject(&upd);
    auto solta = qScopeGuard([&] { q.setUpdateObject(nullptr); });
    q.open();
    auto d_ = platform::ui::make<Detalhe2>();
    auto &d = *d_;

    scripted.answer(ui::mrNo);
    d.ExcluiRegistro(q);
    EXPECT_EQ(scripted.lastMessage(), "Deseja excluir registro?");
    EXPECT_EQ(q.recordCount(), 4);
    scripted.answer(ui::mrYes);
    d.ExcluiRegistro(q);
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select count(*) from zorva.teste_lista")), "3");

    // New and save go through the overrides.
    scripted.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("id")).setValue(10);
        q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("DEZ"));
        d.B_Novo->performClick(); // saves and starts the next record
        q.fieldByName(QStringLiteral("id")).setValue(11);
        q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("ONZE"));
        d.B_Grava->performClick();
        return int(ui::mrOk);
    });
    d.NovoRegistro(q);
    EXPECT_EQ(d.novos, 2);
    EXPECT_EQ(d.gravados, 2);
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select string_agg(nome, ',' order by id) from zorva.teste_lista "
                                                             "where id >= 10")),
              "DEZ,ONZE");

    // A consult leaves save and new enabled afterwards, whatever they were.
    d.B_Grava->setEnabled(false);
    scripted.onModal([&](QDialog &) {
        EXPECT_FALSE(d.B_Novo->isEnabled());
        EXPECT_FALSE(d.Grava1->isEnabled());
        return int(ui::mrCancel);
    });
    d.ConsultaRegistro(q);
    EXPECT_TRUE(d.B_Grava->isEnabled());
    EXPECT_TRUE(d.Novo1->isEnabled());
}

// A consult after a read-only showing starts from the window's own states: what the read-only
// showing disabled (a sub-grid's menu item here) is enabled again, save and new are not.
TEST_F(BrowseFormsTest, OlderDetailConsultGivesBackWhatAReadOnlyShowingDisabled)
{
    ui::ScriptedUi scripted;
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select id, nome from zorva.teste_lista order by id"));
    q.setCachedUpdates(true);
    q.open();
    auto d_ = platform::ui::make<Detalhe2>();
    auto &d = *d_;
    direitos(0, 1, 0);
    scripted.onModal([&](QDialog &) { return int(ui::mrCancel); });
    d.AlteraRegistro(q);
    EXPECT_FALSE(d.Adiciona1->isEnabled()); // kept by the read-only showing until the next one

    scripted.onModal([&](QDialog &) {
        EXPECT_TRUE(d.Adiciona1->isEnabled());
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.Novo1->isEnabled());
        return int(ui::mrCancel);
    });
    d.ConsultaRegistro(q);
    EXPECT_TRUE(d.B_Grava->isEnabled());
    EXPECT_TRUE(d.Adiciona1->isEnabled());
}

} // namespace
