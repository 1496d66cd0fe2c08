// The base windows: Enter and Esc, the title-click sort of a grid's query, and the provider
// flags of the generation-7 root.
#include "C_Consult_Form5.h"
#include "C_DetailGrid5.h"
#include "C_DetailGrid7.h"
#include "C_Form.h"
#include "C_Form5.h"
#include "C_Pesquisa5.h"
#include "FormFixtures.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"

#include "controls/DesignScale.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace forms_test;
using namespace platform::controls;
namespace ui = platform::ui;

namespace {

class BaseFormsTest : public testing::Test {
protected:
    void SetUp() override { preparaBanco(); }
};

// A memo between two edit boxes in the window's client area.
template <typename Janela>
struct ComMemo {
    std::unique_ptr<Janela> janela = platform::ui::make<Janela>();
    Janela &w = *janela;
    QLineEdit *antes, *depois;
    DBMemo *memo;
    ComMemo()
    {
        auto *v = new QVBoxLayout(w.ClientArea);
        antes = new QLineEdit(w.ClientArea);
        memo = new DBMemo(w.ClientArea, QStringLiteral("Memo"));
        depois = new QLineEdit(w.ClientArea);
        v->addWidget(antes);
        v->addWidget(memo);
        v->addWidget(depois);
    }
};

TEST_F(BaseFormsTest, EnterInAMemoAddsALineInTheNewerSingleWindowAndMovesOnInTheOlderOne)
{
    {
        ComMemo<TF_Single_Form5> j;
        ativa(j.w);
        j.memo->setFocus();
        QTest::keyClicks(j.memo, QStringLiteral("um"));
        QTest::keyClick(j.memo, Qt::Key_Return);
        EXPECT_EQ(j.memo->toPlainText(), "um\n");
        EXPECT_EQ(QApplication::focusWidget(), j.memo);
        j.antes->setFocus();
        QTest::keyClick(j.antes, Qt::Key_Return); // any other control: on to the next
        EXPECT_EQ(QApplication::focusWidget(), j.memo);
    }
    {
        ComMemo<TF_Single_Form> j;
        ativa(j.w);
        j.memo->setFocus();
        QTest::keyClicks(j.memo, QStringLiteral("um"));
        QTest::keyClick(j.memo, Qt::Key_Return);
        EXPECT_EQ(j.memo->toPlainText(), "um");
        EXPECT_EQ(QApplication::focusWidget(), j.depois);
    }
}

TEST_F(BaseFormsTest, EnterInAGridMovesItsColumnAndWrapsToTheFirst)
{
    insereLinha(1, QStringLiteral("A"));
    Registro r;
    auto w_ = platform::ui::make<TF_Single_Form5>();
    auto &w = *w_;
    auto *grid = new DBGrid(w.ClientArea, QStringLiteral("Grade"));
    (new QVBoxLayout(w.ClientArea))->addWidget(grid);
    grid->addColumn(QStringLiteral("id"));
    grid->addColumn(QStringLiteral("nome"));
    grid->addColumn(QStringLiteral("valor"));
    grid->setDataSource(&r.ds);
    ativa(w);
    grid->setFocus();
    grid->setSelectedIndex(1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(BaseFormsTest, EscClosesASingleWindowThroughItsExitItemOnly)
{
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_Single_Form5>();
    auto &w = *w_;
    QSignalSpy sair1(w.Sair1, &QAction::triggered);
    scripted.onModal([&](QDialog &) {
        ativa(w);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    w.showModal();
    EXPECT_EQ(sair1.count(), 1);

    // A generation-7 record window has no item on Esc, and its exit item (Ctrl+F4), which has no
    // action, is not usable.
    auto w7_ = platform::ui::make<TCF_DetailGrid7>();
    auto &w7 = *w7_;
    QSignalSpy sair7(w7.Sair1, &QAction::triggered);
    ativa(w7);
    QTest::keyClick(&w7, Qt::Key_Escape);
    EXPECT_TRUE(w7.isVisible());
    EXPECT_FALSE(w7.Sair1->isEnabled());
    QTest::keyClick(&w7, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(sair7.count(), 0);
    EXPECT_TRUE(w7.isVisible());
}

TEST_F(BaseFormsTest, MenuShortcutsOfTheRecordWindowClickItsButtons)
{
    Registro r;
    auto w_ = platform::ui::make<TF_DetailGrid5>();
    auto &w = *w_;
    int novos = 0, gravados = 0;
    w.B_Novo->onClick = [&](QObject *) { ++novos; };
    w.B_Grava->onClick = [&](QObject *) { ++gravados; };
    auto *v = new QVBoxLayout(w.ClientArea);
    auto *edit = new QLineEdit(w.ClientArea);
    auto *grid = new DBGrid(w.ClientArea, QStringLiteral("Grade"));
    v->addWidget(edit);
    v->addWidget(grid);
    grid->setDataSource(&r.ds);
    // The sub-grid's menu also answers Insert: inside the grid it wins over the window's.
    int adicionados = 0;
    w.PopupMenu2->attachTo(grid);
    w.Adiciona1->onClick = [&](QObject *) { ++adicionados; };
    ativa(w);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(novos, 1);
    EXPECT_EQ(gravados, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(adicionados, 1);
    EXPECT_EQ(novos, 1);
}

struct CasoOrdem {
    QStringList sql;
    QStringList cliques; // columns clicked in turn
    QStringList esperado;
    const char *primeiro; // the name on the first row afterwards
    bool janelaRegistro;  // clicked in a record window (else a consult window)
};

TEST_F(BaseFormsTest, TitleClickRewritesTheOrderByPartOfTheQuery)
{
    insereLinha(1, QStringLiteral("C"), QStringLiteral("5"));
    insereLinha(2, QStringLiteral("A"), QStringLiteral("0"));
    insereLinha(3, QStringLiteral("B"), QStringLiteral("9"));
    const QString base = QStringLiteral("select id, nome, valor, nome as \"no\"\"me\" from zorva.teste_registro");
    const QString where = QStringLiteral("/* Clausula WHERE */"), order = QStringLiteral("/* Clausula ORDER BY */");
    const CasoOrdem casos[] = {
        // no marker: the WHERE marker, the ORDER BY marker and the line are appended
        {{base}, {"nome"}, {base, where, order, "ORDER BY \"nome\""}, "A", false},
        // a marker after filter lines: only the ORDER BY part is replaced, click after click
        {{base, where, "WHERE valor > 0", order, "ORDER BY id"},
         {"valor", "nome"},
         {base, where, "WHERE valor > 0", order, "ORDER BY \"nome\""},
         "B",
         true},
        // a double quote inside the name is doubled
        {{base}, {"no\"me"}, {base, where, order, "ORDER BY \"no\"\"me\""}, "A", false},
    };
    for (const CasoOrdem &c : casos) {
        platform::db::Query q;
        q.setSql(c.sql);
        q.open();
        platform::db::DataSource ds;
        ds.setDataSet(&q);
        auto consulta_ = platform::ui::make<TF_Consult_Form5>();
        auto &consulta = *consulta_;
        auto registro_ = platform::ui::make<TF_DetailGrid5>();
        auto &registro = *registro_;
        auto *grid = new DBGrid(c.janelaRegistro ? registro.ClientArea : consulta.ClientArea, QStringLiteral("Grade"));
        grid->setDataSource(&ds);
        grid->onTitleClick = [&](DBGridColumn *col) {
            if (c.janelaRegistro)
                registro.CliqueTitulo(col);
            else
                consulta.CliqueTitulo(col);
        };
        for (const QString &campo : c.cliques) {
            const auto cols = grid->visibleColumns();
            const int i =
                int(std::find_if(cols.begin(), cols.end(), [&](DBGridColumn *k) { return k->fieldName == campo; }) -
                    cols.begin());
            ASSERT_LT(i, cols.size()) << campo.toStdString();
            emit grid->horizontalHeader()->sectionClicked(i);
        }
        EXPECT_EQ(q.sql(), c.esperado);
        ASSERT_TRUE(q.active());
        q.first();
        EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), c.primeiro);
    }
}

TEST_F(BaseFormsTest, SetFlagKeyAndSetFlagField)
{
    platform::db::Query q;
    q.setSql(QStringLiteral("select 1 id_a, 2 id_b, 'x'::text nome, 3 outro"));
    q.open();
    q.fieldByName(QStringLiteral("outro"))
        .setProviderFlags(platform::db::pfInUpdate | platform::db::pfInWhere | platform::db::pfHidden);
    auto w_ = platform::ui::make<TCF_Global_Form7>();
    auto &w = *w_;
    w.SetFlagKey(q, {QStringLiteral("ID_A"), QStringLiteral("id_b")});
    const int chave = platform::db::pfInUpdate | platform::db::pfInWhere | platform::db::pfInKey;
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_a")).providerFlags(), chave);
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_b")).providerFlags(), chave);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).providerFlags(), platform::db::pfInUpdate);
    EXPECT_EQ(q.fieldByName(QStringLiteral("outro")).providerFlags(),
              platform::db::pfInUpdate | platform::db::pfHidden);

    q.fieldByName(QStringLiteral("nome")).setRequired(true);
    w.SetFlagField(q, {QStringLiteral("nome")}, platform::db::pfHidden);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).providerFlags(), platform::db::pfHidden);
    EXPECT_FALSE(q.fieldByName(QStringLiteral("nome")).required());
}

TEST_F(BaseFormsTest, BaseWindowsCarryTheirNamedComponents)
{
    auto c_ = platform::ui::make<TF_Consult_Form5>();
    auto &c = *c_;
    EXPECT_EQ(c.caption(), "F_Consult_Form5");
    EXPECT_FALSE(c.b_grafico->isVisibleTo(&c));
    EXPECT_EQ(c.ToolBar1->indexOf(c.B_Sair) + 1, c.ToolBar1->indexOf(c.ToolButton1));
    auto p_ = platform::ui::make<TF_Pesquisa5>();
    auto &p = *p_;
    EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(p.Localizar1->shortcut(), QKeySequence(Qt::Key_F9));
    auto d_ = platform::ui::make<TF_DetailGrid5>();
    auto &d = *d_;
    // the designed size, grown with the desktop's font
    EXPECT_EQ(d.size(), QSize(platform::controls::scaled(&d, 525), platform::controls::scaled(&d, 347)));
    for (const char *nome : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "B_Novo", "B_Grava",
                             "B_Sair", "Novo1", "Grava1", "Sair1", "PopupMenu2", "Adiciona1", "Modifica1", "Exclui1"})
        EXPECT_NE(d.findChild<QObject *>(QString::fromLatin1(nome)), nullptr) << nome;
}

} // namespace
