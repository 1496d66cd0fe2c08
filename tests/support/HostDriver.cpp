#include "HostDriver.h"

#include "TestDatabase.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testing_support {

QJsonValue HostRun::result(int n) const
{
    return n >= 1 && n <= steps.size() ? steps[n - 1].value(QStringLiteral("result"))
                                       : QJsonValue(QJsonValue::Undefined);
}

std::string HostRun::log() const
{
    return QStringLiteral("exit %1%2\n--- stdout\n%3--- stderr\n%4")
        .arg(exitCode)
        .arg(!finished ? QStringLiteral(" (timed out)")
             : crashed ? QStringLiteral(" (crashed)")
                       : QString(),
             out, err)
        .toStdString();
}

QString englishIn(const QString &text)
{
    // The phrases of the platform's own messages as they were in English, and the host's name;
    // a message of the database server (the error dialog shows it as the server says it) is not
    // the platform's.
    static const QRegularExpression ingles(
        QStringLiteral("is not a valid|\\bout of range\\b|\\bcannot\\b|\\bnot found\\b|must have a value|"
                       "\\bdataset\\b|\\bread-only\\b|\\brecord\\b|\\bfield\\b|\\boperation aborted\\b|"
                       "division by zero|\\binvalid (numeric|currency|database)\\b|\\bis already active\\b|"
                       "\\bresult set\\b|\\bzorvahost\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = ingles.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

HostRun runHost(const QStringList &args, const QString &script, int timeoutMs)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), TestDatabase::instance().name());
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("faturista"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    QStringList all = args;
    if (!script.isNull())
        all << QStringLiteral("--script") << QStringLiteral("-");
    host.start(QStringLiteral(ZORVA_HOST_PATH), all);
    HostRun run;
    if (!host.waitForStarted(20000))
        return run;
    host.write(script.toUtf8());
    host.closeWriteChannel();
    run.finished = host.waitForFinished(timeoutMs);
    if (!run.finished) {
        host.kill();
        host.waitForFinished(5000);
    }
    run.crashed = host.exitStatus() == QProcess::CrashExit;
    run.exitCode = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    for (const QString &line : run.out.split(u'\n')) {
        if (!line.startsWith(QLatin1String("{\"")))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        if (o.contains(QStringLiteral("shown")))
            run.shown << o;
        else
            run.steps << o;
    }
    // Whatever the test checks, no message the clerk was shown speaks the platform's English.
    for (const QJsonObject &m : run.shown) {
        const QString texto =
            m[QStringLiteral("title")].toString() + QStringLiteral(" | ") + m[QStringLiteral("text")].toString();
        if (const QString ingles = englishIn(texto); !ingles.isEmpty())
            ADD_FAILURE() << "a message box shows \"" << ingles.toStdString()
                          << "\", not the system's words: " << texto.toStdString();
    }
    return run;
}

QStringList entryArgs(const char *library, const char *entry, const QStringList &more)
{
    return QStringList{QStringLiteral("--library"), QString::fromUtf8(library), QStringLiteral("--entry"),
                       QString::fromUtf8(entry)} +
           more;
}

HostRun driveBillingList(const QString &script)
{
    return runHost({QStringLiteral("--library"), QStringLiteral(ZORVA_CATTLEBILLING_PATH), QStringLiteral("--entry"),
                    QStringLiteral("Ex_F_Faturamento")},
                   script);
}

QList<QStringList> rowsOf(const QJsonValue &cells)
{
    QList<QStringList> rows;
    for (const QJsonValue &r : cells[QStringLiteral("rows")].toArray()) {
        QStringList texts;
        for (const QJsonValue &t : r.toArray())
            texts << t.toString();
        rows << texts;
    }
    return rows;
}

} // namespace testing_support
