#include "HostDriver.h"

#include "TestDatabase.h"

#include <QJsonDocument>
#include <QProcess>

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
    for (const QString &line : run.out.split(u'\n'))
        if (line.startsWith(QLatin1String("{\"")))
            run.steps << QJsonDocument::fromJson(line.toUtf8()).object();
    return run;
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
