// The README's commands that open a window or print through the host run as written: each
// `scripts/run.sh -- ARGUMENTS` block is run in a shell with the host of this build in place of
// run.sh's (its default library and entry first, the arguments after them), on the test database,
// its windows closed at once.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The shell blocks of the README that call the host through run.sh, each joined into one text
// (with the lines before the call that set its variables).
QStringList blocosDoHost()
{
    QFile f(QStringLiteral(ZORVA_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList blocos;
    QString bloco;
    bool dentro = false;
    for (const QString &linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linha.startsWith(QLatin1String("```"))) {
            if (dentro && bloco.contains(QLatin1String("scripts/run.sh -- ")))
                blocos << bloco;
            dentro = !dentro && linha == QLatin1String("```sh");
            bloco.clear();
            continue;
        }
        if (dentro)
            bloco += linha + u'\n';
    }
    return blocos;
}

TEST(ReadmeTest, TheHostCommandsOfTheReadmeRunAsWritten)
{
    const QStringList blocos = blocosDoHost();
    ASSERT_GE(blocos.size(), 4);
    const QString plugins =
        QFileInfo(QStringLiteral(ZORVA_CATTLEBILLING_PATH)).dir().absolutePath() + QStringLiteral("/..");
    const QString host = QStringLiteral("\"%1\" --library \"%2\" --entry Ex_F_Faturamento --modal")
                             .arg(QStringLiteral(ZORVA_HOST_PATH), QStringLiteral(ZORVA_CATTLEBILLING_PATH));
    for (QString bloco : blocos) {
        SCOPED_TRACE(bloco.toStdString());
        bloco.replace(QStringLiteral("build/plugins/"), plugins + u'/');
        const bool impressao = bloco.contains(QLatin1String("--freight-bills"));
        // Each call of run.sh, its continuation lines joined, ends with the windows closed at once.
        QStringList linhas;
        for (const QString &l : bloco.replace(QStringLiteral("\\\n"), QString()).split(u'\n')) {
            QString x = l;
            x.remove(QRegularExpression(QStringLiteral("\\s+#.*$")));
            if (x.startsWith(QLatin1String("scripts/run.sh -- "))) {
                x.replace(0, int(strlen("scripts/run.sh --")), host);
                if (!impressao)
                    x += QStringLiteral(" --close-after 0");
            }
            linhas << x;
        }
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGDATABASE"), testing_support::TestDatabase::instance().name());
        env.insert(QStringLiteral("PGUSER"), QStringLiteral("faturista"));
        shell.setProcessEnvironment(env);
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-euo"), QStringLiteral("pipefail"), QStringLiteral("-c"), linhas.join(u'\n')});
        ASSERT_TRUE(shell.waitForFinished(120000));
        const QString saida = QString::fromUtf8(shell.readAllStandardOutput());
        const QString erros = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_EQ(shell.exitCode(), 0) << (saida + erros).toStdString();
        EXPECT_FALSE(erros.contains(QLatin1String("zorvahost:"))) << erros.toStdString();
        if (impressao) {
            EXPECT_TRUE(saida.contains(QLatin1String("page 1 of"))) << saida.toStdString();
        }
    }
}

} // namespace
