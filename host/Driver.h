#pragma once
// The host's script driver: runs a clerk's steps against the windows of the loaded library
// (find a window, click, type, press keys, wait, read what is shown, answer message boxes) and
// prints one result line per step. The steps run from the host's event loop, also inside the
// modal loops the library's windows start; actions are queued, so a step that opens a modal
// window does not block the steps after it. The script format is in docs/end-to-end-driver.md.
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace host {

struct Step {
    int line = 0;
    QString text;      // the line as written, for the report
    QStringList words; // command and arguments
};

// Splits a script into steps: one per line, words apart by blanks, "quoted words" with \" and
// \\ inside, # starts a comment. Fails with the line and the reason.
std::optional<QList<Step>> parseScript(const QString &script, QString &error);

class Driver : public QObject {
    Q_OBJECT
public:
    Driver(QList<Step> steps, QObject *parent = nullptr);

    void start();
    bool finished() const { return m_done; }
    bool failed() const { return m_failed; }
    // How long a wait step waits before it fails, in ms.
    int waitTimeout = 10000;

    // Called once when the last step passed or a step failed.
    std::function<void(bool ok)> onFinished;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    enum class Outcome { Done, Wait };
    void tick();
    Outcome run(const Step &s, QJsonValue &result, QString &error);
    void report(const Step &s, bool ok, const QJsonValue &result, const QString &error);
    void finish(bool ok);

    QWidget *window(const QString &key) const;
    QObject *component(const QString &name, QString &error) const;

    QList<Step> m_steps;
    int m_next = 0;
    qint64 m_waitStart = -1;
    bool m_inTick = false;
    bool m_done = false;
    bool m_failed = false;
    bool m_secret = false; // the step being reported typed into a password box
    QPointer<QWidget> m_current;
    QTimer m_timer;
};

// Closes every visible window of the application, message boxes included; true when none is
// left visible.
bool closeAllWindows();

} // namespace host
