// The host stand-in itself: bad arguments end with a one-line error (or a sound value) instead
// of a crash or a hang, and the script driver reports each step and fails on the first step that
// does not pass.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::HostRun;
using testing_support::runHost;

namespace {

QStringList billing(const QStringList &more)
{
    return QStringList{QStringLiteral("--library"), QStringLiteral(ZORVA_CATTLEBILLING_PATH), QStringLiteral("--entry"),
                       QStringLiteral("Ex_F_Faturamento")} +
           more;
}

TEST(HostTest, BadArgumentsEndWithOneLineErrorOrASoundValue)
{
    struct Caso {
        QStringList args;
        bool aceito;          // false: refused with one line on stderr and a non-zero exit
        const char *mensagem; // part of the error line, or of what the window shows
    } casos[] = {
        {{"--library", ZORVA_CATTLEBILLING_PATH, "--entry", "DBSync"}, false, "DBSync is not a window entry"},
        {{"--library", ZORVA_CATTLEBILLING_PATH, "--entry", "LibExit"}, false, "LibExit is not a window entry"},
        {{"--library", ZORVA_CATTLEBILLING_PATH, "--entry", "abort"}, false, "abort is not a window entry"},
        {{"--library", ZORVA_CATTLEBILLING_PATH, "--entry", "Ex_Nenhuma"}, false, "does not export Ex_Nenhuma"},
        {{"--library", "/nao/existe.so", "--entry", "Ex_F_Faturamento"}, false, "--library must name a regular file"},
        {billing({"--close-after", "0"}), true, ""},
        {billing({"--close-after", "1"}), true, ""},
        {billing({"--close-after", "10"}), true, ""},
        {billing({"--close-after", "-5"}), false, "--close-after must be"},
        {billing({"--close-after", "abc"}), false, "--close-after must be"},
        {billing({"--close-after", ""}), false, "--close-after must be"},
        {billing({"--company", "1e400"}), false, "--company must be"},
        {billing({"--company", "-1"}), false, "--company must be"},
        {billing({"--company", "2.5"}), false, "--company must be"},
        {billing({"--company", "99999"}), false, "--company must be"},
        {billing({"--company", "77"}), false, "there is no company 77"},
        {billing({"--language", "9"}), false, "--language must be"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const HostRun r = runHost(c.args, {}, 60000);
        ASSERT_TRUE(r.finished) << r.log();
        EXPECT_FALSE(r.crashed) << r.log();
        if (c.aceito) {
            EXPECT_EQ(r.exitCode, 0) << r.log();
            continue;
        }
        EXPECT_NE(r.exitCode, 0) << r.log();
        const QStringList linhas = r.err.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("zorvahost:"));
        ASSERT_EQ(linhas.size(), 1) << r.log();
        EXPECT_TRUE(linhas[0].contains(QString::fromUtf8(c.mensagem))) << r.log();
    }
}

// A pipe would keep the loader waiting for bytes forever, a folder cannot be loaded: both are
// refused before the loader sees them.
TEST(HostTest, ALibraryThatIsNoRegularFileIsRefusedBeforeLoading)
{
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("biblioteca.so"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &caminho : {fifo, pasta.path()}) {
        SCOPED_TRACE(caminho.toStdString());
        const HostRun r = runHost(
            {QStringLiteral("--library"), caminho, QStringLiteral("--entry"), QStringLiteral("Ex_F_Faturamento")}, {},
            20000);
        ASSERT_TRUE(r.finished) << r.log();
        EXPECT_NE(r.exitCode, 0) << r.log();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--library must name a regular file"))) << r.log();
    }
}

// The host's company must be one the clerk may use: the database would show none of its rows.
TEST(HostTest, ACompanyTheUserMayNotUseIsRefused)
{
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('faturista', 1)"));
    const HostRun r = runHost(billing({"--company", "2"}), {}, 60000);
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("delete from zorva.empresa_usuario where usuario = 'faturista'"));
    ASSERT_TRUE(r.finished) << r.log();
    EXPECT_NE(r.exitCode, 0) << r.log();
    EXPECT_TRUE(r.err.contains(QStringLiteral("the user faturista may not use company 2"))) << r.log();
}

TEST(HostTest, CompanyOfTheArgumentIsTheOneTheWindowShows)
{
    const HostRun r = runHost(billing({"--company", "2"}), QStringLiteral("window \"Faturamento de Entrada\"\n"
                                                                          "text DBLookupComboBox1\n"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString().toStdString(), "( 02) Carnes Serra Azul S.A.");
}

TEST(HostTest, DriverReportsEachStepAndStopsAtTheFirstThatFails)
{
    struct Caso {
        const char *nome;
        QString script;
        int passos;       // steps reported
        const char *erro; // error of the last one ("" when all pass)
    } casos[] = {
        {"all pass", QStringLiteral("window F_FaturamentoEntrada\n# a comment\n\nenabled B_Pesquisa_Principal\n"), 2,
         ""},
        {"a wait times out", QStringLiteral("timeout 300\nwindow \"Não existe\"\ntext B_Sair\n"), 2,
         "timed out after 300 ms"},
        {"no such component", QStringLiteral("window F_FaturamentoEntrada\nclick B_Nenhum\n"), 2,
         "no component B_Nenhum in the windows shown"},
        {"unknown step", QStringLiteral("window F_FaturamentoEntrada\npula\n"), 2, "unknown step pula"},
        {"a disabled button", QStringLiteral("window F_FaturamentoEntrada\nclick B_Fechar\n"), 2,
         "B_Fechar is disabled"},
        {"unknown key", QStringLiteral("window F_FaturamentoEntrada\nkey Fxx\n"), 2, "unknown key Fxx"},
        {"no message box", QStringLiteral("window F_FaturamentoEntrada\nanswer OK\n"), 2, "no message box is shown"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const HostRun r = runHost(billing({}), c.script);
        ASSERT_TRUE(r.finished) << r.log();
        ASSERT_EQ(r.steps.size(), c.passos) << r.log();
        for (int i = 0; i + 1 < c.passos; ++i)
            EXPECT_TRUE(r.steps[i][QStringLiteral("ok")].toBool()) << r.log();
        const QJsonObject ultimo = r.steps.last();
        if (*c.erro == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.log();
            EXPECT_TRUE(ultimo[QStringLiteral("ok")].toBool()) << r.log();
            continue;
        }
        EXPECT_EQ(r.exitCode, 3) << r.log();
        EXPECT_FALSE(ultimo[QStringLiteral("ok")].toBool());
        EXPECT_EQ(ultimo[QStringLiteral("error")].toString().toStdString(), c.erro) << r.log();
        // The failing step is named on stderr with its line.
        EXPECT_TRUE(r.err.contains(QStringLiteral("step %1 (line ").arg(c.passos))) << r.log();
    }
}

TEST(HostTest, ScriptThatCannotBeReadIsRefused)
{
    const HostRun r = runHost(billing({}), QStringLiteral("window \"sem fim\n"));
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 1: unterminated quote"))) << r.log();
    EXPECT_TRUE(r.steps.isEmpty());
}

// The load block of a library runs when the library is loaded, among the initialisations of its
// units in link order: it may only find what is constant-initialised. A unit with a namespace-level
// object built by code (a QString, a QStringList) shows up as a dynamic initialiser of its own.
TEST(HostTest, LibrariesRunNoUnitCodeAtLoadBeforeTheirLoadBlock)
{
    for (const char *lib : {ZORVA_CATTLEBILLING_PATH, ZORVA_SALESORDERS_PATH, ZORVA_INBOUNDINVOICES_PATH}) {
        SCOPED_TRACE(lib);
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QString::fromUtf8(lib)});
        ASSERT_TRUE(nm.waitForFinished(60000));
        ASSERT_EQ(nm.exitCode(), 0);
        const QStringList inicializadores =
            QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n').filter(QStringLiteral("_GLOBAL__sub_I_"));
        EXPECT_TRUE(inicializadores.isEmpty()) << inicializadores.join(u'\n').toStdString();
    }
}

// A library holding a symbol the loader makes unique (an inline variable of the standard library
// that a QMap or std::map construction pulls in, such as std::piecewise_construct) is never
// unloaded by dlclose: its unload then runs at process exit, after its own statics are gone.
TEST(HostTest, LibrariesHoldNoSymbolThatKeepsThemLoaded)
{
    for (const char *lib : {ZORVA_CATTLEBILLING_PATH, ZORVA_SALESORDERS_PATH, ZORVA_INBOUNDINVOICES_PATH}) {
        SCOPED_TRACE(lib);
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QString::fromUtf8(lib)});
        ASSERT_TRUE(nm.waitForFinished(60000));
        ASSERT_EQ(nm.exitCode(), 0);
        const QStringList unicos =
            QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n').filter(QStringLiteral(" u "));
        EXPECT_TRUE(unicos.isEmpty()) << unicos.join(u'\n').toStdString();
    }
}

} // namespace
