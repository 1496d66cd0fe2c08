/*
 * Stands in for the desktop so interface code can run with nobody at the screen. Constructing the
 * object installs it as the seam; queued answers are then taken front first, and boxes, modal
 * windows and files handed over are recorded for the test to inspect. An empty queue gives a
 * default instead of waiting.
 */
#include "ui/ScriptedUi.h"

#include "core/DateTime.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>

namespace platform::ui {

ScriptedUi::ScriptedUi() : clock(wallClock(QDateTime::currentDateTime()))
{
    setSeam(this);
}

ScriptedUi::~ScriptedUi()
{
    setSeam(nullptr);
}

int ScriptedUi::nextAnswer(MsgButtons buttons)
{
    // A scripted answer is returned as given, even when the box has no such button.
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbCancel)
        return mrCancel;
    return mrOk;
}

int ScriptedUi::messageDlg(const QString &text, MsgType type, MsgButtons buttons)
{
    ShownMessage m;
    m.kind = ShownMessage::Dialog;
    m.text = text;
    m.type = type;
    m.buttons = buttons;
    m.answer = nextAnswer(buttons);
    messages << m;
    return m.answer;
}

int ScriptedUi::messageBox(const QString &text, const QString &caption, int flags)
{
    static const MsgButtons sets[] = {mbOK,          mbOKCancel, mbAbort | mbRetry | mbIgnore,
                                      mbYesNoCancel, mbYesNo,    mbRetry | mbCancel};
    // The low four bits choose the button set: flags 0x24 gives 4, so Yes and No, and an
    // unscripted answer is mrYes. Values above 5 get a lone OK.
    const int set = flags & 0xF;
    ShownMessage m;
    m.kind = ShownMessage::Box;
    m.text = text;
    m.caption = caption;
    m.flags = flags;
    m.buttons = set < 6 ? sets[set] : mbOK;
    m.answer = nextAnswer(m.buttons);
    messages << m;
    return m.answer;
}

void ScriptedUi::showMessage(const QString &text)
{
    ShownMessage m;
    m.kind = ShownMessage::Plain;
    m.text = text;
    m.answer = mrOk;
    messages << m;
}

int ScriptedUi::execModal(QDialog &window)
{
    modalWindows << window.objectName();
    if (!m_modalSteps.empty()) {
        // The step leaves the queue before it runs, so a window it opens in turn takes the next
        // step, not this one again.
        auto step = std::move(m_modalSteps.front());
        m_modalSteps.pop_front();
        window.setResult(0);
        window.show();
        QCoreApplication::processEvents();
        const int r = step(window);
        window.hide();
        return r;
    }
    window.show();
    QCoreApplication::processEvents();
    window.hide();
    return window.result() ? window.result() : mrCancel;
}

QString ScriptedUi::openFileName(const QString &, const QString &, const QString &)
{
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QString ScriptedUi::saveFileName(const QString &c, const QString &d, const QString &f)
{
    // Open, save and directory requests share one queue, so paths must be queued in the order the
    // code asks for them.
    return openFileName(c, d, f);
}

QString ScriptedUi::directory(const QString &c, const QString &d)
{
    return openFileName(c, d, {});
}

bool ScriptedUi::inputQuery(const QString &, const QString &, QString &value)
{
    if (m_inputs.empty())
        return false;
    const auto [ok, v] = m_inputs.front();
    m_inputs.pop_front();
    // A refusal uses up its entry but leaves the caller's value untouched.
    if (ok)
        value = v;
    return ok;
}

QDateTime ScriptedUi::now()
{
    return wallClock(clock);
}

int ScriptedUi::random(int bound)
{
    if (bound <= 0)
        return 0;
    if (m_randoms.empty())
        return int(m_generator.bounded(bound));
    const int v = m_randoms.front();
    m_randoms.pop_front();
    // With a bound of 5, a scripted 9 becomes 4 and a -1 becomes 0.
    return qBound(0, v, bound - 1);
}

namespace {
// Reads the bytes at once, so later changes to the file don't alter the record; a file that can't
// be opened is recorded with empty bytes.
ScriptedUi::HandedFile handed(const QString &path)
{
    QFile f(path);
    return {path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()};
}
} // namespace

bool ScriptedUi::openFile(const QString &absolutePath)
{
    if (filesFail)
        return false;
    openedFiles.append(handed(absolutePath));
    return true;
}

bool ScriptedUi::printFile(const QString &absolutePath)
{
    if (filesFail)
        return false;
    printedFiles.append(handed(absolutePath));
    return true;
}

} // namespace platform::ui
