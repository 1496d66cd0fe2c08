// How windows run their handlers: a base wires its components once to virtual handlers, each
// level of a window overrides what it needs and runs the inherited handler itself; FormCreate
// runs once when the whole window exists and FormDestroy once while all of it is still alive.
#include "C_EntryGrid5.h"
#include "C_Form5.h"
#include "FormFixtures.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace forms_test;
namespace ui = platform::ui;

namespace {

// Every handler run, as "level:handler", in the order they ran.
QStringList g_runs;

// A browse window three levels deep above the browse base; each level logs its handlers after
// running the inherited one, so a run that repeats or skips a level shows in the log.
class Nivel1 : public TF_EntryGrid5 {
public:
    void FormCreate(QObject *Sender) override
    {
        TF_EntryGrid5::FormCreate(Sender);
        // The whole window exists already: the deepest level's members are there.
        g_runs << QStringLiteral("1:FormCreate:%1").arg(property("nivel3").toString());
    }
    void FormShow(QObject *Sender) override
    {
        TF_EntryGrid5::FormShow(Sender);
        g_runs << QStringLiteral("1:FormShow");
    }
    void FormDestroy(QObject *Sender) override
    {
        TF_EntryGrid5::FormDestroy(Sender);
        g_runs << QStringLiteral("1:FormDestroy");
    }
    void B_AlteraClick(QObject *Sender) override
    {
        TF_EntryGrid5::B_AlteraClick(Sender);
        g_runs << QStringLiteral("1:B_AlteraClick");
    }
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override
    {
        TF_EntryGrid5::MainTableAfterOpen(DataSet);
        g_runs << QStringLiteral("1:MainTableAfterOpen");
    }

protected:
    explicit Nivel1(QWidget *owner) : TF_EntryGrid5(owner) { MainTable->setSql(QStringLiteral("select 1 as um")); }
};

class Nivel2 : public Nivel1 {
public:
    using Nivel1::Nivel1;
    void FormCreate(QObject *Sender) override
    {
        Nivel1::FormCreate(Sender);
        g_runs << QStringLiteral("2:FormCreate");
    }
    void FormShow(QObject *Sender) override
    {
        Nivel1::FormShow(Sender);
        g_runs << QStringLiteral("2:FormShow");
    }
    void B_AlteraClick(QObject *Sender) override
    {
        Nivel1::B_AlteraClick(Sender);
        g_runs << QStringLiteral("2:B_AlteraClick");
    }
};

class Nivel3 : public Nivel2 {
public:
    // Members of the deepest level, alive until its FormDestroy has run.
    QPointer<QObject> Componente;
    QStringList Itens{QStringLiteral("a"), QStringLiteral("b")};
    bool falhaAoCriar = false;

    void FormCreate(QObject *Sender) override
    {
        Nivel2::FormCreate(Sender);
        g_runs << QStringLiteral("3:FormCreate");
        if (falhaAoCriar)
            throw platform::Exception(QStringLiteral("falhou ao criar"));
    }
    void FormDestroy(QObject *Sender) override
    {
        Nivel2::FormDestroy(Sender);
        g_runs << QStringLiteral("3:FormDestroy:%1:%2")
                      .arg(Componente ? Componente->objectName() : QString(), Itens.join(u','));
    }
    void B_AlteraClick(QObject *Sender) override
    {
        Nivel2::B_AlteraClick(Sender);
        g_runs << QStringLiteral("3:B_AlteraClick");
    }
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override
    {
        Nivel2::MainTableAfterOpen(DataSet);
        g_runs << QStringLiteral("3:MainTableAfterOpen");
    }

protected:
    explicit Nivel3(QWidget *owner = nullptr, bool falha = false) : Nivel2(owner), falhaAoCriar(falha)
    {
        setProperty("nivel3", QStringLiteral("pronto"));
        Componente = new QObject(this);
        Componente->setObjectName(QStringLiteral("Componente"));
    }
};

class HandlerModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        preparaBanco();
        g_runs.clear();
    }
};

TEST_F(HandlerModelTest, EachLevelRunsEachHandlerOnceInInheritanceOrder)
{
    ui::ScriptedUi scripted;
    auto w = ui::make<Nivel3>();
    EXPECT_EQ(g_runs, QStringList({"1:FormCreate:pronto", "2:FormCreate", "3:FormCreate"}));

    g_runs.clear();
    w->show();
    // Showing opens the list: its after-open handler, then the show handler, each level once.
    EXPECT_EQ(g_runs, QStringList({"1:MainTableAfterOpen", "3:MainTableAfterOpen", "1:FormShow", "2:FormShow"}));

    g_runs.clear();
    w->B_Altera->performClick();
    w->Altera1->trigger(); // the menu item clicks the same button
    EXPECT_EQ(g_runs, QStringList({"1:B_AlteraClick", "2:B_AlteraClick", "3:B_AlteraClick", "1:B_AlteraClick",
                                   "2:B_AlteraClick", "3:B_AlteraClick"}));

    g_runs.clear();
    w.reset();
    EXPECT_EQ(g_runs, QStringList({"1:FormDestroy", "3:FormDestroy:Componente:a,b"}));
}

TEST_F(HandlerModelTest, AWindowFreedByItsOwnerRunsFormDestroyOnce)
{
    auto dono = ui::make<TF_Single_Form5>();
    QPointer<Nivel3> w = ui::create<Nivel3>(dono.get());
    g_runs.clear();
    dono.reset();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(g_runs, QStringList({"1:FormDestroy", "3:FormDestroy:Componente:a,b"}));
}

TEST_F(HandlerModelTest, AFailedCreationTakesTheWindowDownThroughFormDestroy)
{
    auto dono = ui::make<TF_Single_Form5>();
    EXPECT_THROW(ui::create<Nivel3>(dono.get(), true), platform::Exception);
    EXPECT_EQ(g_runs, QStringList({"1:FormCreate:pronto", "2:FormCreate", "3:FormCreate", "1:FormDestroy",
                                   "3:FormDestroy:Componente:a,b"}));
    // Nothing of the failed window is left with its owner.
    EXPECT_TRUE(dono->findChildren<Nivel3 *>().isEmpty());
}

} // namespace
