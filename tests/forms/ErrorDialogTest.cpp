// The error dialog: the message road with the database's user-facing text and the copy of the
// technical information, and the road of the online-accounting failures.
#include "FormFixtures.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "core/Errors.h"
#include "U_ZORVA.h"
#include "core/Format.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "U_DataModule_Library.h"
#include "db/Database.h"

#include <libpq-fe.h>

#include <QTest>
#include <gtest/gtest.h>

using namespace forms_test;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

class ErrorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        preparaBanco();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use F_Erro
        // without checking it.
        ASSERT_NE(F_Erro, nullptr);
        // The true argument picks the library's own session. The list is private to a connection,
        // so clearing it through another would leave these rows in place.
        TestDatabase::instance().exec(QStringLiteral("delete from zorva_fis.inconsistencia_contabilizacao"), true);
    }
    // An inconsistency of the library's own session (the list is private to a connection).
    static void inconsistencia(const QString &chave, const QString &descricao)
    {
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                           "values (1, date '2024-03-05', '%1', 'NFE', '123', '%2')")
                .arg(chave, descricao),
            true);
    }
    static QString inconsistenciasRestantes()
    {
        // Has to ask the same session that inserted the rows; another one would count its own
        // list. The count comes back as text, hence the comparisons with "0" and "1".
        return TestDatabase::instance().scalar(
            QStringLiteral("select count(*) from zorva_fis.inconsistencia_contabilizacao"), true);
    }
};

TEST_F(ErrorDialogTest, OnlineAccountingFailureListsTheInconsistenciesAndClearsThem)
{
    // Longer than the 250 characters the list shows, so the cut can be seen in the first row.
    inconsistencia(QStringLiteral("A1"), QString(300, u'x'));
    inconsistencia(QStringLiteral("A2"), QStringLiteral("conta sem contrapartida"));
    ui::ScriptedUi scripted;
    // Starts at -1 so that a callback that never ran cannot be taken for an empty list.
    int linhas = -1;
    QString rodape, descricao;
    // The values are copied out while the window is open, because the inconsistencies are cleared
    // by the time handleException returns.
    scripted.onModal([&](QDialog &) {
        auto *j = F_ProcessarContabilizacaoInconsistencia;
        linhas = j->cxGrid1->gridModel()->rowCount();
        rodape = j->cxGrid1->footerText(QStringLiteral("CODIGO_EMPRESA"));
        descricao = j->cxGrid1->gridModel()->index(0, 5).data().toString();
        return int(ui::mrOk);
    });
    // The capital CTB_ONLINE inside the text is what selects this road; the words around it do not
    // matter.
    ui::handleException(platform::DatabaseError(QStringLiteral("ORA-20001: falha CTB_ONLINE na contabilização")));
    EXPECT_EQ(scripted.modalWindows, QStringList{"F_ProcessarContabilizacaoInconsistencia"}); // not the dialog
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(rodape, "Total:2");
    EXPECT_EQ(descricao.size(), 250); // cut in the list
    EXPECT_EQ(inconsistenciasRestantes(), "0");

    // The same word in lower case is an ordinary failure: the dialog shows it, nothing is cleared.
    inconsistencia(QStringLiteral("A3"), QStringLiteral("x"));
    // Forgets the windows recorded so far, so the next check sees just the second failure.
    scripted.clear();
    ui::handleException(platform::Exception(QStringLiteral("erro ctb_online")));
    EXPECT_EQ(scripted.modalWindows, QStringList{"F_Erro"});
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), "erro ctb_online");
    EXPECT_EQ(inconsistenciasRestantes(), "1");
}

// SetUp left the list empty, so there is nothing to show. The failure still takes the accounting
// road and does not fall back to F_Erro.
TEST_F(ErrorDialogTest, OnlineAccountingFailureWithoutInconsistenciesShowsNothing)
{
    ui::ScriptedUi scripted;
    ui::handleException(platform::Exception(QStringLiteral("CTB_ONLINE")));
    EXPECT_TRUE(scripted.modalWindows.isEmpty());
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(ErrorDialogTest, CopyPutsTheShownAndTheTechnicalMessagesOnTheClipboard)
{
    // The failure text matches the pattern between the percent signs, so the user sees the
    // two-line message instead. The E prefix makes PostgreSQL read \n as a line break, and the
    // conflict clause lets the row remain from an earlier run.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva.mensagem_erro (tipo, chave, mensagem) values "
        "('T', '%teste de duas linhas%', E'Primeira linha\\nSegunda linha') on conflict do nothing"));
    ui::ScriptedUi scripted;
    scripted.onModal([&](QDialog &) {
        // Copied while the dialog is open, since both texts belong to the failure being shown.
        F_Erro->Copiarinformaestcnicas1->trigger();
        ativa(*F_Erro);
        QTest::keyClick(F_Erro->Memo1, Qt::Key_Return); // "Fechar" on Enter
        EXPECT_FALSE(F_Erro->isVisible());
        // Passes on the result the dialog set when Enter closed it, rather than one made up by the
        // test.
        return F_Erro->modalResult();
    });
    ui::handleException(platform::DatabaseError(QStringLiteral("falha: teste de duas linhas"), QStringLiteral("P0001"),
                                                QStringLiteral("na linha 3")));
    const QStringList linhas = scripted.clipboard.split(u'\n');
    // The shown part has the replacement text, the technical part the original message and its
    // detail. The last empty entry comes from the line break that ends the copied text.
    EXPECT_EQ(linhas, (QStringList{"****** Mensagem Exibida ******", "Primeira linha", "Segunda linha", "",
                                   "****** Mensagem Técnica ******", "falha: teste de duas linhas",
                                   "DETAIL: na linha 3", ""}));
    EXPECT_EQ(scripted.modalWindows, QStringList{"F_Erro"});
}

TEST_F(ErrorDialogTest, SilentAbortShowsNothing)
{
    ui::ScriptedUi scripted;
    // guarded returns false because the body did not finish, but the abort is swallowed without a
    // dialog.
    EXPECT_FALSE(ui::guarded([] { platform::abortSilently(); }));
    // The dialog's own entry point must ignore an abort too, for callers that reach it without
    // guarded.
    F_Erro->Translate(nullptr, platform::Abort());
    EXPECT_TRUE(scripted.modalWindows.isEmpty());
}

TEST_F(ErrorDialogTest, InconsistencyListPrintsWithCompanyAndPeriodInTheHeader)
{
    inconsistencia(QStringLiteral("A1"), QStringLiteral("sem contrapartida"));
    ui::ScriptedUi scripted;
    auto j_ = platform::ui::make<TF_ProcessarContabilizacaoInconsistencia>();
    auto &j = *j_;
    // Today by the server's clock, not the workstation's, in the same format as the window uses.
    const QString hoje = platform::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
    EXPECT_EQ(j.sEmpresaContabil, TestDatabase::instance().scalar(
                                      QStringLiteral("select upper(razao_social) from zorva_fis.empresa where codigo_empresa = 1")));
    // The row inserted above is dated 2024-03-05, yet the period runs from today to today: it is
    // not taken from the listed rows.
    EXPECT_EQ(j.sPeriodoContabil, hoje + QStringLiteral(" a ") + hoje);
    QString empresa, periodo;
    scripted.onModal([&](QDialog &) {
        // The labels are read while the print dialog is open, when the header has been filled. The
        // cast is unchecked, so both items must really be labels.
        empresa = static_cast<platform::report::Label *>(j.Relatorio->item(QStringLiteral("L_Empresa")))->text;
        periodo = static_cast<platform::report::Label *>(j.Relatorio->item(QStringLiteral("L_Periodo")))->text;
        // Cancelling keeps the test from printing, and must not raise a message.
        return int(ui::mrCancel);
    });
    j.B_Imprime->click();
    EXPECT_EQ(scripted.modalWindows, QStringList{"PrintDialog"}); // straight to the printer, no preview
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_EQ(empresa, j.sEmpresaContabil);
    EXPECT_EQ(periodo, j.sPeriodoContabil);
}

} // namespace

namespace {

// The library's session ends under it (the server restarted, the backend was killed): the
// failure still reaches the user, as the raw message when the database cannot explain it, and a
// failure of the handler itself is shown too.
TEST_F(ErrorDialogTest, ALostConnectionStillShowsTheMessage)
{
    auto &tdb = TestDatabase::instance();
    platform::db::Database &db = *DataModule_Library->Database1;
    // A session of its own, so that killing it leaves the shared one usable for the other tests.
    PGconn *propria = tdb.openHostSession();
    db.detach();
    db.attach(propria);
    // Sent through the test database's own session. PQbackendPID reads a number kept by the
    // client, so it can still be asked for once the backend has ended.
    tdb.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(PQbackendPID(propria)));
    // The termination is only requested, so wait for the backend to leave pg_stat_activity: at
    // most 100 rounds of 20 ms, about two seconds.
    for (int i = 0; i < 100 && tdb.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1")
                                              .arg(PQbackendPID(propria))) != "0";
         ++i)
        QTest::qWait(20);

    ui::ScriptedUi scripted;
    // The first statement on the dead session. It fails, and the handler's own look-up of a
    // friendlier text has no database to ask either, so the raw libpq message must come through.
    ui::guarded([] {
        platform::db::Query q(nullptr, QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("update zorva.teste_registro set nome = nome"));
        q.execSQL();
    });
    EXPECT_EQ(scripted.modalWindows, QStringList{"F_Erro"});
    EXPECT_TRUE(F_Erro->Memo1->toPlainText().contains(QStringLiteral("server closed the connection")))
        << qPrintable(F_Erro->Memo1->toPlainText());

    // A handler that fails in its turn: both messages are shown.
    const ui::ExceptionHandler instalado = ui::exceptionHandler();
    // Replaces the installed handler with one that throws, which forces the last resort: a plain
    // message instead of F_Erro.
    ui::setExceptionHandler([](const std::exception &) { throw platform::Exception(QStringLiteral("tradutor caiu")); });
    scripted.clear();
    ui::guarded([] { throw platform::Exception(QStringLiteral("gravação falhou")); });
    // Put back before the checks, as the handler is shared by the program and a failed check could
    // end the test early.
    ui::setExceptionHandler(instalado);
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_TRUE(scripted.lastMessage().contains(QStringLiteral("gravação falhou")));
    // One message carries both texts: the first failure and the one that hid it.
    EXPECT_TRUE(scripted.lastMessage().contains(QStringLiteral("tradutor caiu")));

    // The dead session is detached and the shared one attached before PQfinish frees it, so
    // Database1 never holds a freed connection.
    db.detach();
    db.attach(tdb.hostSession());
    PQfinish(propria);
}

} // namespace
