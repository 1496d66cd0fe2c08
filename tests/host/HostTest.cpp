// The host stand-in itself: bad arguments end with a one-line error (or a sound value) instead
// of a crash or a hang, and the script driver reports each step and fails on the first step that
// does not pass.
#include "../../plugins/HostContexts.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSet>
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

QStringList standIn(const char *entrada, const QStringList &more)
{
    return testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, entrada, more);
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
        // the stand-in entries and the context they take from the arguments
        {standIn("ex_ordem_compra", {"--close-after", "0"}), true, ""},
        {standIn("ex_nota_entrada", {"--company", "2", "--close-after", "0"}), true, ""},
        {standIn("ex_titulo_pagar", {"--company", "1", "--close-after", "0"}), true, ""},
        {standIn("ex_consultas", {"--query", "postal-code", "--close-after", "0"}), true, ""},
        {standIn("ex_consultas", {"--query", "registry", "--document", "11222333000181", "--close-after", "0"}), true,
         ""},
        {standIn("ex_consultas", {"--query", "registry", "--document", "12345678901", "--close-after", "0"}), true, ""},
        {standIn("ex_consultas", {}), false, "--query must be registry or postal-code"},
        {standIn("ex_consultas", {"--query", "cep"}), false, "--query must be registry or postal-code"},
        {standIn("ex_consultas", {"--query", "registry"}), false, "--document must be a CNPJ of 14 digits"},
        {standIn("ex_consultas", {"--query", "registry", "--document", "1122233300018"}), false, "--document must be"},
        {standIn("ex_consultas", {"--query", "registry", "--document", "11.222.333/0001-81"}), false,
         "--document must be"},
        {standIn("ex_consultas", {"--query", "postal-code", "--document", "11222333000181"}), false,
         "--document is for --query registry only"},
        {standIn("ex_ordem_compra", {"--query", "registry"}), false, "arguments of the stand-in entry ex_consultas"},
        {billing({"--document", "11222333000181"}), false, "arguments of the stand-in entry ex_consultas"},
        {standIn("ex_nota_entrada", {"--freight-bills", "1"}), false, "--freight-bills is for a freight-bill print"},
        {standIn("ex_ordem_compra", {"--company", "77"}), false, "there is no company 77"},
        {standIn("ex_gerenciador_edoc", {"--documents", "note:95003", "--close-after", "0"}), true, ""},
        {standIn("ex_gerenciador_edoc", {}), false, "--documents is the argument of the stand-in entry"},
        {standIn("ex_boletos_nota_faturada", {}), false, "--documents is the argument of the stand-in entry"},
        {billing({"--documents", "note:1"}), false, "--documents is the argument of the stand-in entry"},
        {standIn("ex_gerenciador_edoc", {"--documents", "nota:1"}), false, "--documents must be"},
        {standIn("ex_gerenciador_edoc", {"--documents", "order:1,2"}), false, "--documents must be"},
        {standIn("ex_gerenciador_edoc", {"--documents", "load-lists:5,-1"}), false, "--documents must be"},
        {standIn("ex_gerenciador_edoc", {"--documents", "note:"}), false, "--documents must be"},
        {standIn("ex_boletos_titulos", {}), false, "--titles (receivable titles) is the argument"},
        {billing({"--titles", "7701"}), false, "--titles (receivable titles) is the argument"},
        {standIn("ex_boletos_titulos", {"--titles", "7701,x"}), false, "--titles must be"},
        {standIn("ex_boletos_titulos", {"--titles", "-3"}), false, "--titles must be"},
        {standIn("ex_duplicatas_notas", {}), false, "--outgoing-invoices (outgoing invoices) is the argument"},
        {standIn("ex_duplicatas_notas", {"--outgoing-invoices", "8601,a"}), false, "--outgoing-invoices must be"},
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

// A question left open by the script ("Dados alterados. Deseja gravar o registro?" on closing a
// changed record) is answered "Não" when the host closes the windows after the last step, or
// after a failing one, and the host ends with its code: nothing was saved.
TEST(HostTest, AQuestionLeftOpenAtTheEndIsAnsweredNoAndTheHostEnds)
{
    auto &db = testing_support::TestDatabase::instance();
    const QString descricoes =
        QStringLiteral("select string_agg(descricao, ',' order by descricao) from zorva_fin.especie_cobranca");
    const QString antes = db.scalar(descricoes);
    const QString altera = QStringLiteral(R"(
window "Espécie Cobrança"
click B_Altera
window "Espécie Cobrança Detalhe"
focus DBEdit2
key End
type " nunca gravada"
)");
    struct Caso {
        const char *nome;
        QString fim;
        int codigo;
    } casos[] = {{"after the last step", QString(), 0},
                 {"after a failing step", QStringLiteral("click B_Nenhum\n"), 3},
                 {"with the question shown", QStringLiteral("close\nmessage\n"), 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const HostRun r =
            runHost(testing_support::entryArgs(ZORVA_SALESORDERS_PATH, "ex_especie_cobranca"), altera + c.fim, 60000);
        ASSERT_TRUE(r.finished) << r.log();
        EXPECT_EQ(r.exitCode, c.codigo) << r.log();
        EXPECT_FALSE(r.err.contains(QStringLiteral("did not close"))) << r.log();
        EXPECT_EQ(db.scalar(descricoes), antes);
    }
}

// A password typed into a password box is never repeated on the driver's output.
TEST(HostTest, APasswordTypedIsNeverEchoed)
{
    const HostRun r = runHost(billing({}), QStringLiteral(R"(
window "Faturamento de Entrada"
key Ctrl+Shift+F1
window F_LoginFaturamento
focus Edit2
type segredo-do-clerk
close
)"));
    ASSERT_TRUE(r.finished) << r.log();
    EXPECT_FALSE(r.out.contains(QStringLiteral("segredo-do-clerk")) ||
                 r.err.contains(QStringLiteral("segredo-do-clerk")))
        << r.log();
    ASSERT_GE(r.steps.size(), 5) << r.log();
    EXPECT_EQ(r.steps[4][QStringLiteral("command")].toString(), QStringLiteral("type ******"));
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

// Each library exports its form and print entries, the frame's exports and its stand-in entries
// (HostContexts.h), and no other function of its own.
TEST(HostTest, EachLibraryExportsItsEntriesTheFramesAndItsStandInEntriesOnly)
{
    const QStringList frame = {QStringLiteral("DBSync"), QStringLiteral("LibExit")};
    struct Biblioteca {
        const char *nome, *caminho;
        QStringList entradas;
    } bibliotecas[] = {
        {"cattlebilling", ZORVA_CATTLEBILLING_PATH, {QStringLiteral("Ex_F_Faturamento")}},
        {"salesorders",
         ZORVA_SALESORDERS_PATH,
         {QStringLiteral("executa_categoria_pedido"), QStringLiteral("ex_especie_cobranca"),
          QStringLiteral("ex_Impressao_Frete_CTRC_Quessa"), QStringLiteral("ex_impressao_frete_ctrc_velmaro")}},
        {"inboundinvoices", ZORVA_INBOUNDINVOICES_PATH, {QStringLiteral("ex_categoria_nota_entrada")}},
    };
    for (const Biblioteca &b : bibliotecas) {
        SCOPED_TRACE(b.nome);
        QSet<QString> esperadas(frame.begin(), frame.end());
        for (const QString &e : b.entradas)
            esperadas.insert(e);
        for (const zorva::EntradaSubstituta &e : zorva::kEntradasSubstitutas)
            if (QLatin1String(e.biblioteca) == QLatin1String(b.nome))
                esperadas.insert(QString::fromLatin1(e.entrada));
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromUtf8(b.caminho)});
        ASSERT_TRUE(nm.waitForFinished(60000));
        ASSERT_EQ(nm.exitCode(), 0);
        // Functions of its own: strong text symbols (the weak ones are inline code of Qt's headers).
        QSet<QString> exportadas;
        for (const QString &linha : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n')) {
            const QStringList partes = linha.split(u' ', Qt::SkipEmptyParts);
            if (partes.size() == 3 && partes[1] == QLatin1String("T") && !partes[2].startsWith(u'_'))
                exportadas.insert(partes[2]);
        }
        QStringList a(exportadas.begin(), exportadas.end()), e(esperadas.begin(), esperadas.end());
        a.sort();
        e.sort();
        EXPECT_EQ(a.join(u' ').toStdString(), e.join(u' ').toStdString());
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
