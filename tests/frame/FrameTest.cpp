// The library frame: session hand-over, language, the clock check of modal windows, the data
// module's own connection, and the host loading the built library.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_Frame.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"
#include "ui/TraducaoQt.h"

#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace platform;

namespace {

// Tests here share one attached library and its data module, so a test that changes the company,
// the translator or the environment has to put it back. Only the session rows are cleared before
// each test.
class FrameTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    // The host writes the session rows through its own session, which the library shares.
    void SetUp() override { TestDatabase::instance().exec(QStringLiteral("delete from zorva.zorva_session"), true); }
    // The order argument lands in n_value, which decides the place of the row in the hand-over,
    // whatever the order of insertion.
    static void session(const QString &name, const QString &value, int order)
    {
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva.zorva_session (name, c_value, n_value) values ('%1', '%2', %3)")
                .arg(name, value)
                .arg(order),
            true);
    }
    static db::Database &db() { return *DataModule_Library->Database1; }
    // Runs the hand-over as the host would: it reads the rows written by session() and changes the
    // parameters of db() and the active language.
    static void sync() { DBSyncImpl(TestDatabase::instance().hostSession()); }
};

TEST_F(FrameTest, DBSyncConsumesOnlyTheHandOverRowsInOrder)
{
    // The rows are inserted out of order on purpose: USER NAME comes first with order 2 and
    // LANGUAGE second with order 1, so the expected list proves sorting by n_value. The *BDE*
    // prefix selects a row and is cut from its name.
    session(QStringLiteral("*BDE*USER NAME"), QStringLiteral("faturista"), 2);
    session(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    session(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("7"), 3);
    session(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("9"), 4);
    // This row has the lowest order but no prefix, so it must neither enter the list nor be
    // deleted with the others.
    session(QStringLiteral("OUTRO PARAMETRO"), QStringLiteral("x"), 0);
    sync();
    // A repeated name is kept as two lines; it is the lookup by name that settles on 7 rather than
    // 9.
    EXPECT_EQ(db().params().join(u'|'),
              "LANGUAGE=3|USER NAME=faturista|DEFAULT COMPANY=7|DEFAULT COMPANY=9");
    EXPECT_EQ(db().paramValue(QStringLiteral("DEFAULT COMPANY")), "7"); // the first line wins
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 3);
    EXPECT_TRUE(db().isAttached());
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select string_agg(name, ',') from zorva.zorva_session"), true),
              "OUTRO PARAMETRO");

    // the rows were consumed: a second hand-over finds none and empties the list
    sync();
    EXPECT_TRUE(db().params().isEmpty());
    // Without a LANGUAGE line the language goes back to 1 rather than staying at the 3 of the
    // first hand-over.
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(db().paramValue(QStringLiteral("USER NAME")), "");
}

TEST_F(FrameTest, LanguageParameterSelectsTheDispatcherLanguage)
{
    // Texts that are not whole numbers, such as "abc" and "2.5", select language 1, as does a
    // missing row, which nullptr stands for.
    const std::pair<const char *, int> cases[] = {{"2", 2}, {"3", 3}, {"1", 1}, {"abc", 1}, {"2.5", 1}, {nullptr, 1}};
    for (const auto &[value, expected] : cases) {
        // No case expects 5, so a hand-over that left the language alone would fail every case.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(5);
        if (value)
            session(QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(value), 1);
        // The hand-over also deletes the row just written, so the next case starts with no
        // LANGUAGE row left behind.
        sync();
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), expected) << (value ? value : "none");
    }
}

// Shows a window modally with the local clock `offsetSeconds` away from the server's.
// Returns whether the window was shown; retries when the server's second changed meanwhile.
bool showWithClockOffset(ui::ScriptedUi &ui, qint64 offsetSeconds, bool &freed)
{
    // The offset is exact only if the server's second stays the same from the first reading to the
    // last. At the limit one tick flips the result: a local clock 10801 seconds ahead, which must
    // be refused, is only 10800 ahead a second later and would be accepted. Such an attempt is
    // thrown away, up to five times.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Drops the messages and windows of an earlier attempt, so the caller counts only those of
        // the last one.
        ui.clear();
        const QDateTime server = DataHoraServidor();
        ui.clock = server.addSecs(offsetSeconds);
        auto *form = platform::ui::create<ui::Form>(nullptr, QStringLiteral("F_Teste"));
        // ExibeFormulario frees a modal form, so the raw pointer must not be used after the call;
        // the QPointer turns null and shows that it happened.
        QPointer<ui::Form> watch(form);
        ExibeFormulario(form, true);
        freed = watch.isNull();
        if (DataHoraServidor() == server)
            return ui.modalWindows.contains(QStringLiteral("F_Teste"));
    }
    // Records the failure without stopping the test, so a value still has to be returned.
    ADD_FAILURE() << "server clock kept moving";
    return false;
}

// The system's dialogs the library opens (the print dialog, a file dialog's buttons) speak the
// clerks' Portuguese while the library is loaded, and Qt's own English once it is unloaded.
TEST_F(FrameTest, QtsOwnTextsArePortugueseWhileTheLibraryIsLoaded)
{
    // Looks the text up anew on each call, so the same check follows the translator being removed
    // and installed again.
    auto texto = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(texto(), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
    // Stands in for unloading the library; the install calls below also restore Portuguese for the
    // tests that follow.
    platform::ui::removeTraducaoDoQt();
    EXPECT_EQ(texto(), QStringLiteral("Cancel"));
    platform::ui::instalaTraducaoDoQt();
    platform::ui::instalaTraducaoDoQt(); // once only
    EXPECT_EQ(texto(), QStringLiteral("Cancelar"));
}

TEST_F(FrameTest, ModalWindowNeedsClocksWithinThreeHours)
{
    ui::ScriptedUi ui;
    const qint64 h3 = 3 * 3600;
    struct Case {
        qint64 offset;
        // The limit itself is allowed in both directions: 10800 seconds either way shows the
        // window, and 10801 refuses it.
        bool shown;
    } cases[] = {{0, true}, {h3, true}, {-h3, true}, {h3 + 1, false}, {-h3 - 1, false}};
    for (const auto &c : cases) {
        bool freed = false;
        EXPECT_EQ(showWithClockOffset(ui, c.offset, freed), c.shown) << c.offset;
        EXPECT_TRUE(freed) << "the window is freed either way";
        if (!c.shown) {
            // Has to be an ASSERT, because messages[0] is read below and would be out of range on
            // an empty list.
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.lastMessage(), "Data/hora do servidor é muito diferente do computador local.");
            EXPECT_EQ(ui.messages[0].flags, ui::MB_ICONWARNING);
        } else
            EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST_F(FrameTest, ModelessWindowSkipsTheClockAndStays)
{
    ui::ScriptedUi ui;
    // A clock in 2001 is far beyond the three-hour limit, so a check would have left a message;
    // the empty list proves that none was made.
    ui.clock = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    auto *form = platform::ui::create<ui::Form>(nullptr, QStringLiteral("F_Livre"));
    QPointer<ui::Form> watch(form);
    ExibeFormulario(form, false);
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty());
    // A modeless form is not freed by ExibeFormulario and was created without an owner, so the
    // test deletes it.
    delete form;
}

TEST_F(FrameTest, OwnConnectionRunsAfterConnectStepsWithTheDefaultCompany)
{
    const QString server = TestDatabase::instance().conninfo();
    struct Case {
        const char *company;
        // The company the new session must report: a number is taken as it is, while a text that
        // is no number, or no parameter at all, gives 1.
        const char *expected;
    } cases[] = {{"7", "7"}, {"abc", "1"}, {nullptr, "1"}};
    for (const auto &c : cases) {
        db::Database own(QStringLiteral("Conexao_Propria"));
        QStringList params{QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=faturista")};
        if (c.company)
            params << QStringLiteral("DEFAULT COMPANY=") + QString::fromLatin1(c.company);
        own.setParams(params);
        // Must be set before open(), which runs it on the new connection; the data module's own
        // handler is used, but on d rather than on Database1.
        own.afterConnect = [](db::Database &d) { DataModule_Library->Database1AfterConnect(d); };
        own.open();
        // The query finds the connection by name, and the different capitals show that case does
        // not matter.
        db::Query q(nullptr, QStringLiteral("conexao_propria"));
        q.setSql(QStringLiteral("select zorva.pkg_zorva__get_empresa() e, current_user u"));
        q.open();
        EXPECT_EQ(q.fieldByName("e").asString(), c.expected);
        // The login is faturista, so a current_user of zorva_user shows that the after-connect
        // steps switched the role.
        EXPECT_EQ(q.fieldByName("u").asString(), "zorva_user");
    }
}

TEST_F(FrameTest, SetEmpresaChangesTheSessionCompany)
{
    DataModule_Library->SetEmpresa(2);
    EXPECT_EQ(EmpresaAtual().toInt(), 2);
    DataModule_Library->SetEmpresa(1);
    EXPECT_EQ(EmpresaAtual().toInt(), 1);

    // a rollback undoes the transaction's rows, not the session's company
    db::Database &d = *DataModule_Library->Database1;
    // The company is set inside the transaction and must still be 7 after the rollback; the
    // second, empty transaction checks that a later rollback does not bring the old company back
    // either.
    d.startTransaction();
    DataModule_Library->SetEmpresa(7);
    d.rollback();
    EXPECT_EQ(EmpresaAtual().toInt(), 7);
    d.startTransaction();
    d.rollback();
    EXPECT_EQ(EmpresaAtual().toInt(), 7);
    // Puts company 1 back, since later tests use the same data module.
    DataModule_Library->SetEmpresa(1);
}

TEST_F(FrameTest, WrongRolePasswordStopsTheOwnConnection)
{
    // The environment belongs to the whole process, so the password is saved here and restored at
    // the end; otherwise later connections would fail too.
    const QByteArray saved = qgetenv("ZORVA_ROLE_PASSWORD");
    qputenv("ZORVA_ROLE_PASSWORD", "senha-errada");
    db::Database own(QStringLiteral("Conexao_Errada"));
    own.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(), QStringLiteral("USER NAME=faturista")});
    own.afterConnect = [](db::Database &d) { preparaSessao(d, 1); };
    // The login itself can succeed; the error comes from the after-connect step, passes out
    // through open() and must leave the connection closed.
    EXPECT_THROW(own.open(), platform::DatabaseError);
    EXPECT_FALSE(own.connected());
    qputenv("ZORVA_ROLE_PASSWORD", saved);
}

// The host program loads the built library, hands over its session and opens the billing
// window; the window is closed by the host's timer.
TEST(HostEndToEnd, HostOpensTheBillingWindowFromTheLibrary)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The host runs as a process of its own, so it learns the test database and the login through
    // the PostgreSQL client variables; the offscreen platform lets it open windows without a
    // display.
    env.insert(QStringLiteral("PGDATABASE"), TestDatabase::instance().name());
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("faturista"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(ZORVA_HOST_PATH),
               {QStringLiteral("--library"), QStringLiteral(ZORVA_CATTLEBILLING_PATH), QStringLiteral("--entry"),
                QStringLiteral("Ex_F_Faturamento"), QStringLiteral("--close-after"), QStringLiteral("1500"),
                QStringLiteral("--report")});
    // False means that the host did not start or did not end within 60 seconds; the ASSERT stops
    // the test before an exit code without meaning is read.
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("window F_FaturamentoEntrada \"Faturamento de Entrada\""))) << out.toStdString();
}

TEST(HostEndToEnd, HostFailsClearlyOnBadLibraryOrEntry)
{
    // One case fails before the library can be loaded, as the path does not exist; the other names
    // a real library that lacks the entry.
    struct Case {
        QString library, entry, expected;
    } cases[] = {
        {QStringLiteral("/nao/existe.so"), QStringLiteral("Ex_F_Faturamento"),
         QStringLiteral("--library must name a regular file")},
        {QStringLiteral(ZORVA_SALESORDERS_PATH), QStringLiteral("Ex_F_Faturamento"),
         QStringLiteral("does not export Ex_F_Faturamento")},
    };
    for (const auto &c : cases) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGDATABASE"), TestDatabase::instance().name());
        env.insert(QStringLiteral("PGUSER"), QStringLiteral("faturista"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        // No --close-after is passed, because the host must end by itself with an error instead of
        // showing a window.
        host.start(QStringLiteral(ZORVA_HOST_PATH), {QStringLiteral("--library"), c.library, QStringLiteral("--entry"), c.entry});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_NE(host.exitCode(), 0);
        const QString err = QString::fromUtf8(host.readAllStandardError());
        EXPECT_TRUE(err.contains(c.expected)) << err.toStdString();
        // Counting the program's prefix proves that one failure is reported once, not again at
        // each level it passes through.
        EXPECT_EQ(err.count(QStringLiteral("zorvahost:")), 1) << "one line";
    }
    // Here the library and the entry are good and only the database is missing, so the connection
    // is what has to fail.
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), QStringLiteral("banco_que_nao_existe"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(ZORVA_HOST_PATH), {QStringLiteral("--library"), QStringLiteral(ZORVA_CATTLEBILLING_PATH),
                                                 QStringLiteral("--entry"), QStringLiteral("Ex_F_Faturamento")});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_NE(host.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(QStringLiteral("cannot connect to the database")));
}

} // namespace
