// The record-edit base: saving and deleting inside a transaction, the close question, the
// read-only showing of a user without the update right, and the exit checks before a save.
#include "C_DetailGrid5.h"
#include "FormFixtures.h"
#include "U_DataModule_Library.h"
#include "U_Erro.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace forms_test;
using namespace platform::controls;
using platform::db::DatasetState;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// A grid class of a window's own: the read-only mode leaves it alone.
class GradeFilha : public DBGrid {
    Q_OBJECT
public:
    using DBGrid::DBGrid;
};

// Window under test, with fields bound to the dataset of a Registro it does not own. Each test
// declares the Registro before the window, so the window is destroyed first and its controls never
// point at a dataset that is gone.
class TF_TesteDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_TesteDetalhe(Registro &r) : TF_DetailGrid5(nullptr, QStringLiteral("F_TesteDetalhe"))
    {
        auto *v = new QVBoxLayout(ClientArea);
        E_Id = new DBEdit(ClientArea, QStringLiteral("E_Id"));
        E_Id->bind(&r.ds, QStringLiteral("id"));
        E_Nome = new DBEdit(ClientArea, QStringLiteral("E_Nome"));
        E_Nome->bind(&r.ds, QStringLiteral("nome"));
        // Typed letters reach the field as capitals: "boi gordo" is stored as BOI GORDO in the
        // exit-check test. Values set through fieldByName bypass this box.
        E_Nome->setCharCase(CharCase::UpperCase);
        E_Valor = new DBNumericEdit(ClientArea, QStringLiteral("E_Valor"));
        E_Valor->bind(&r.ds, QStringLiteral("valor"));
        M_Obs = new DBMemo(ClientArea, QStringLiteral("M_Obs"));
        M_Obs->bind(&r.ds, QStringLiteral("obs"));
        Grade = new DBGrid(ClientArea, QStringLiteral("Grade"));
        Filha = new GradeFilha(ClientArea, QStringLiteral("Filha"));
        // The casts give the braced list a single element type; with mixed pointer types the loop
        // would not compile.
        for (QWidget *w : {static_cast<QWidget *>(E_Id), static_cast<QWidget *>(E_Nome), static_cast<QWidget *>(E_Valor),
                           static_cast<QWidget *>(M_Obs), static_cast<QWidget *>(Grade), static_cast<QWidget *>(Filha)})
            v->addWidget(w);
        FirstTabField = E_Id;
    }
    // The senders the show handler ran with.
    QList<QObject *> showSenders;
    // Notes the sender before calling the base handler, so the run is recorded even if the base
    // throws. The tests expect the window itself as sender for a showing and B_Novo for a new
    // record begun inside it.
    void FormShow(QObject *Sender) override
    {
        showSenders << Sender;
        TF_DetailGrid5::FormShow(Sender);
    }
    DBEdit *E_Id, *E_Nome;
    DBNumericEdit *E_Valor;
    DBMemo *M_Obs;
    DBGrid *Grade;
    GradeFilha *Filha;
};

class DetailGridTest : public testing::Test {
protected:
    // The expectations compare the complete list of saved rows, so a row left by an earlier test
    // would break them.
    void SetUp() override { preparaBanco(); }
    // The connection on which the tests look for an open transaction. A transaction a test starts
    // here is the one the window's save has to join.
    static platform::db::Database &db() { return *DataModule_Library->Database1; }
};

// The modal callback runs inside NovoRegistro, while the window is showing. The error dialog opens
// from within that callback, which is why modalWindows lists the record window first and F_Erro
// second.
TEST_F(DetailGridTest, SaveThatFailsRollsBackAndStaysEditable)
{
    insereLinha(1, QStringLiteral("EXISTENTE"));
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    scripted.onModal([&](QDialog &) {
        r.q.fieldByName(QStringLiteral("id")).setValue(1); // taken: the insert fails in the database
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("NOVO"));
        w.B_Grava->click();
        EXPECT_TRUE(w.isVisible());
        // NovoRegistro began an insert, yet after the failed save the record is in Edit: the new
        // row keeps its typed values and can be corrected and saved again.
        EXPECT_EQ(r.q.state(), DatasetState::Edit);
        EXPECT_EQ(r.q.fieldByName(QStringLiteral("nome")).asString(), "NOVO");
        // The rollback must already be done when the click returns, or the second save would run
        // inside the failed transaction.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(F_Erro->Memo1->toPlainText(), "Registro já cadastrado.");

        // Correcting the key alone is enough; the name NOVO is still there from the first attempt.
        r.q.fieldByName(QStringLiteral("id")).setValue(2);
        w.B_Grava->click();
        EXPECT_FALSE(w.isVisible());
        return int(ui::mrOk);
    });
    w.NovoRegistro(r.q);
    EXPECT_EQ(scripted.modalWindows, QStringList({"F_TesteDetalhe", "F_Erro"}));
    // Rows read id:nome:valor, joined by a bar, with a dash for a null valor.
    EXPECT_EQ(linhasGravadas(), "1:EXISTENTE:-|2:NOVO:-");
    EXPECT_FALSE(r.q.updatesPending());
    EXPECT_EQ(r.q.state(), DatasetState::Browse);
}

TEST_F(DetailGridTest, SaveInsideTheCallersTransactionLeavesItToTheCallerWithTheHookInside)
{
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    QList<QPair<bool, bool>> hooks; // (Excluindo, inside a transaction)
    // The hook notes its argument and whether a transaction is open at that moment, which shows
    // that it runs before the commit.
    w.OnCommit = [&](bool excluindo) { hooks << qMakePair(excluindo, db().inTransaction()); };

    // The transaction is open before the window is shown, so the save finds it and must neither
    // commit it nor start one of its own.
    db().startTransaction();
    platform::db::Query ins;
    ins.setSql(QStringLiteral("insert into zorva.teste_registro (id, nome) values (10, 'DO CHAMADOR')"));
    ins.execSQL();
    scripted.onModal([&](QDialog &) {
        r.q.fieldByName(QStringLiteral("id")).setValue(11);
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("DA JANELA"));
        // Row 10 has been inserted by now but is not listed: linhasGravadas sees committed rows,
        // not the work pending in this transaction.
        EXPECT_EQ(linhasGravadas(), ""); // nothing committed yet
        w.B_Grava->click();
        return int(ui::mrOk);
    });
    w.NovoRegistro(r.q);
    EXPECT_TRUE(db().inTransaction()); // the caller's transaction is the caller's to end
    EXPECT_EQ(linhasGravadas(), "");
    // One commit publishes both rows, the caller's 10 and the window's 11, proving that they
    // shared the transaction.
    db().commit();
    EXPECT_EQ(linhasGravadas(), "10:DO CHAMADOR:-|11:DA JANELA:-");

    // A deletion runs the hook with true, inside its own transaction.
    ASSERT_TRUE(r.q.locate(QStringLiteral("id"), 11));
    // No transaction is open here, so the deletion has to start and commit its own; the row is
    // gone without a commit by the test.
    w.ExcluiRegistro(r.q, false, ui::mrYes);
    EXPECT_EQ(linhasGravadas(), "10:DO CHAMADOR:-");
    // The first pair comes from the save, the second from the deletion. Both have true as second
    // value, though the first transaction was the caller's and the second the window's.
    EXPECT_EQ(hooks, (QList<QPair<bool, bool>>{{false, true}, {true, true}}));
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(DetailGridTest, DeletionAsksOrTakesTheGivenAnswer)
{
    const struct {
        bool pergunta;
        // Taken as the answer when no question is asked; anything but mrYes in these cases, 0
        // included, keeps the record. When the question is asked it is ignored: in the last case
        // mrYes is given, the user answers No, and the row stays.
        int retorno;
        int resposta; // answer to the question, when asked
        bool excluido;
    } casos[] = {
        {false, ui::mrYes, 0, true}, {false, 0, 0, false}, {false, ui::mrNo, 0, false},
        {true, 0, ui::mrYes, true},  {true, ui::mrYes, ui::mrNo, false},
    };
    for (const auto &c : casos) {
        // SetUp runs once per test, not per case, and the first case deletes the row, so the table
        // is prepared again each time.
        preparaBanco();
        insereLinha(1, QStringLiteral("A"));
        Registro r;
        ui::ScriptedUi scripted;
        auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
        auto &w = *w_;
        // An answer is lined up just for the cases that ask; the message count below confirms that
        // the others stay silent.
        if (c.pergunta)
            scripted.answer(c.resposta);
        w.ExcluiRegistro(r.q, c.pergunta, c.retorno);
        EXPECT_EQ(linhasGravadas(), c.excluido ? "" : "1:A:-") << c.pergunta << " " << c.retorno;
        EXPECT_EQ(scripted.messages.size(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_EQ(scripted.lastMessage(), "Deseja excluir registro?");
        }
    }
}

// A trigger makes the database refuse the deletion, so the failure comes while the cached deletion
// is being applied, after the record has left the list.
TEST_F(DetailGridTest, FailedDeletionDiscardsTheCachedChanges)
{
    insereLinha(1, QStringLiteral("A"));
    TestDatabase::instance().exec(QStringLiteral(
        "create or replace function zorva.teste_bloqueia() returns trigger language plpgsql as "
        "$$begin raise exception 'exclusão bloqueada'; end$$"));
    TestDatabase::instance().exec(QStringLiteral(
        "create trigger teste_bloqueia before delete on zorva.teste_registro for each row execute function zorva.teste_bloqueia()"));
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    // Unlike a failed click on B_Grava, which ends in the error dialog, a failure here reaches the
    // caller as an exception.
    EXPECT_THROW(w.ExcluiRegistro(r.q, false, ui::mrYes), platform::DatabaseError);
    // Dropped before the checks, because the trigger would block later deletions from this table.
    // EXPECT_THROW lets the test go on to this line even when it fails.
    TestDatabase::instance().exec(QStringLiteral("drop trigger teste_bloqueia on zorva.teste_registro"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(r.q.updatesPending());
    EXPECT_EQ(r.q.recordCount(), 1); // the record is back in the list
    EXPECT_EQ(linhasGravadas(), "1:A:-");
}

TEST_F(DetailGridTest, UserWithoutUpdateRightSeesTheRecordReadOnly)
{
    // The middle 1 takes the update right away; the call with three zeros further down gives it
    // back.
    defineDireitos(0, 1, 0);
    insereLinha(1, QStringLiteral("A"));
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    scripted.onModal([&](QDialog &) {
        // Buttons and menu actions share no class with isEnabled below QObject, so the state is
        // read through the property both have.
        for (QObject *o : QList<QObject *>{w.B_Novo, w.B_Grava, w.Novo1, w.Grava1, w.Adiciona1, w.Modifica1, w.Exclui1})
            EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
        EXPECT_TRUE(w.B_Sair->isEnabled());
        EXPECT_TRUE(w.Sair1->isEnabled());
        EXPECT_TRUE(w.Grade->isReadOnly());
        EXPECT_FALSE(w.Filha->isReadOnly()); // not the exact grid class
        EXPECT_TRUE(w.E_Nome->canModify());  // typing is allowed, saving is not
        // The dataset accepts the change even in this mode. Leaving must then drop it without the
        // usual question, and the name must be A again afterwards.
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("MUDADO"));
        w.B_Sair->click();
        EXPECT_FALSE(w.isVisible());
        return int(ui::mrCancel);
    });
    w.AlteraRegistro(r.q);
    EXPECT_EQ(w.showSenders, QList<QObject *>{&w});
    EXPECT_TRUE(scripted.messages.isEmpty()); // closing asked nothing
    EXPECT_EQ(r.q.state(), DatasetState::Browse);
    EXPECT_EQ(r.q.fieldByName(QStringLiteral("nome")).asString(), "A");

    // A second read-only showing of the same window, then a new record with the right back:
    // every control is as designed again, and the show handler runs again.
    w.AlteraRegistro(r.q);
    // The window is not rebuilt, so the right has to be read at each showing and the controls
    // switched back from the read-only state.
    defineDireitos(0, 0, 0);
    // Emptied so that the check after NovoRegistro counts that showing alone.
    w.showSenders.clear();
    scripted.onModal([&](QDialog &) {
        for (QObject *o : QList<QObject *>{w.B_Novo, w.B_Grava, w.Novo1, w.Grava1, w.Adiciona1})
            EXPECT_TRUE(o->property("enabled").toBool()) << o->objectName().toStdString();
        EXPECT_FALSE(w.Grade->isReadOnly());
        r.q.fieldByName(QStringLiteral("id")).setValue(2);
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("B"));
        w.B_Grava->click();
        return int(ui::mrOk);
    });
    w.NovoRegistro(r.q);
    EXPECT_EQ(w.showSenders, QList<QObject *>{&w});
    EXPECT_EQ(linhasGravadas(), "1:A:-|2:B:-");
}

// The user has the update right here; it is the consult call itself that disables saving. The
// disabled states must last no longer than the showing, since the same window may be used for
// editing next.
TEST_F(DetailGridTest, ConsultShowsWithSavingDisabledAndGivesTheStatesBack)
{
    insereLinha(1, QStringLiteral("A"));
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    scripted.onModal([&](QDialog &) {
        EXPECT_FALSE(w.B_Grava->isEnabled());
        EXPECT_FALSE(w.Novo1->isEnabled());
        EXPECT_TRUE(w.B_Sair->isEnabled());
        // Consulting must not put the record into edit, so there is nothing to save or discard on
        // leaving.
        EXPECT_EQ(r.q.state(), DatasetState::Browse);
        return int(ui::mrCancel);
    });
    w.ConsultaRegistro(r.q);
    EXPECT_TRUE(w.B_Grava->isEnabled());
    EXPECT_TRUE(w.B_Novo->isEnabled());
    EXPECT_TRUE(w.Grava1->isEnabled());
    EXPECT_TRUE(w.Novo1->isEnabled());
}

TEST_F(DetailGridTest, ClosingAChangedRecordAsksAndFollowsTheAnswer)
{
    insereLinha(1, QStringLiteral("A"));
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    scripted.onModal([&](QDialog &) {
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("MUDADO"));
        // The question opens inside the click, so its answer has to be lined up beforehand.
        scripted.answer(ui::mrCancel);
        w.B_Sair->click();
        EXPECT_TRUE(w.isVisible()); // Cancel keeps the window
        EXPECT_EQ(scripted.lastMessage(), "Dados alterados. Deseja gravar o registro?");
        scripted.answer(ui::mrNo);
        // The menu item takes the same closing path as the button, question included.
        w.Sair1->trigger();
        EXPECT_FALSE(w.isVisible()); // No discards and closes
        return int(ui::mrCancel);
    });
    w.AlteraRegistro(r.q);
    EXPECT_EQ(r.q.fieldByName(QStringLiteral("nome")).asString(), "A");
    EXPECT_EQ(linhasGravadas(), "1:A:-");

    scripted.onModal([&](QDialog &) {
        r.q.fieldByName(QStringLiteral("valor")).setValue(12.5);
        // Yes saves before closing. The callback's mrCancel does not undo that: 12.5 is in the
        // table, listed as 12.50.
        scripted.answer(ui::mrYes);
        w.B_Sair->click();
        return int(ui::mrCancel);
    });
    w.AlteraRegistro(r.q);
    EXPECT_EQ(linhasGravadas(), "1:A:12.50");
}

// The focused box's typed value counts before a save, and its exit check can refuse the save.
TEST_F(DetailGridTest, SaveRunsTheFocusedFieldsExitCheckFirst)
{
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    int checks = 0;
    // Stands for a field check that refuses an empty name. The silent abort stops the save that
    // triggered it without opening a dialog.
    w.E_Nome->onExit = [&](QObject *) {
        ++checks;
        if (r.q.fieldByName(QStringLiteral("nome")).isNull())
            platform::abortSilently();
    };
    scripted.onModal([&](QDialog &) {
        // Qt reports a focus widget only in the active window, so the focus check needs this
        // first.
        ativa(w);
        r.q.fieldByName(QStringLiteral("id")).setValue(5);
        w.E_Nome->setFocus();
        // click() does not move the focus as a mouse press could, so the name box is left only if
        // the save itself runs the exit check. A refusal must keep the window open and the focus
        // in that box.
        w.B_Grava->click(); // empty name: refused without a message
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.E_Nome);
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(linhasGravadas(), "");

        QTest::keyClicks(w.E_Nome, QStringLiteral("boi gordo"));
        w.B_Grava->click(); // the typed text reaches the field before the save
        // Two saves, two checks: the exit check runs once per attempt, not again when the window
        // closes.
        EXPECT_EQ(checks, 2);
        EXPECT_FALSE(w.isVisible());
        return int(ui::mrOk);
    });
    w.NovoRegistro(r.q);
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_EQ(linhasGravadas(), "5:BOI GORDO:-");
    EXPECT_TRUE(static_cast<bool>(w.E_Nome->onExit)); // the check is attached again
}

TEST_F(DetailGridTest, NewButtonSavesInsertsAndRunsTheShowHandlerWithTheButton)
{
    Registro r;
    ui::ScriptedUi scripted;
    auto w_ = platform::ui::make<TF_TesteDetalhe>(r);
    auto &w = *w_;
    scripted.onModal([&](QDialog &) {
        r.q.fieldByName(QStringLiteral("id")).setValue(1);
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("A"));
        // Saves row 1 and starts the next insert without closing the window, so a series of
        // records can be entered in one showing.
        w.Novo1->trigger();
        EXPECT_EQ(r.q.state(), DatasetState::Insert);
        r.q.fieldByName(QStringLiteral("id")).setValue(2);
        r.q.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("B"));
        w.B_Grava->click();
        return int(ui::mrOk);
    });
    w.NovoRegistro(r.q);
    // The handler ran twice, first for the showing and then for the new record. The second sender
    // is B_Novo although the menu item was triggered, so a handler can test for the button alone.
    EXPECT_EQ(w.showSenders, (QList<QObject *>{&w, w.B_Novo}));
    EXPECT_EQ(linhasGravadas(), "1:A:-|2:B:-");
}

} // namespace

#include "DetailGridTest.moc"
