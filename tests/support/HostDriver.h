#pragma once
// Runs the host program on the built libraries and the test database, as a clerk would start
// it, with a script of steps for its driver (docs/end-to-end-driver.md).
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace testing_support {

struct HostRun {
    bool finished = false; // false: still running after the time limit (then killed)
    bool crashed = false;
    int exitCode = -1;
    QString out, err;
    QList<QJsonObject> steps; // one per step run, in order
    QList<QJsonObject> shown; // every message box and error dialog shown: title, text

    // The result of step n (1-based); undefined when the step did not run.
    QJsonValue result(int n) const;
    bool ok() const { return finished && !crashed && exitCode == 0; }
    // What to print when a check fails.
    std::string log() const;
};

// zorvahost with these arguments, the clerk's login on the test database; the script goes
// through standard input (--script -) when given. A message shown with an English word of the
// platform (or titled with the host's name) fails the test.
HostRun runHost(const QStringList &args, const QString &script = {}, int timeoutMs = 90000);

// The host's arguments that open entry `entry` of the library at `library`, then `more`.
QStringList entryArgs(const char *library, const char *entry, const QStringList &more = {});

// The billing list of the cattle billing library driven by a script.
HostRun driveBillingList(const QString &script);

// The first English phrase of the platform's messages in a text, or an empty text.
QString englishIn(const QString &text);

// The cells of a "cells" result as rows of texts.
QList<QStringList> rowsOf(const QJsonValue &cells);

} // namespace testing_support
