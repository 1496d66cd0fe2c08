#pragma once
// A seam for tests: answers come from a script, every message is recorded, modal windows are
// handed to a script step (or shown, given a turn of the event loop and cancelled), the clock is
// whatever the test sets and random draws are the test's values.
#include "ui/UiSeam.h"

#include <QList>
#include <QRandomGenerator>
#include <deque>

namespace platform::ui {

class ScriptedUi : public UiSeam {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    // Answers for the next message boxes, in order; without one a box answers its first
    // button of Yes, OK, No, Cancel that it has.
    void answer(int modalResult) { m_answers.push_back(modalResult); }
    // The next modal window goes to this step, which returns its modal result.
    void onModal(std::function<int(QDialog &)> step) { m_modalSteps.push_back(std::move(step)); }
    void answerFile(const QString &path) { m_files.push_back(path); }
    void answerInput(bool ok, const QString &value = {}) { m_inputs.push_back({ok, value}); }
    // Values of the next random draws, in order (each kept within the draw's bound); without
    // one a draw comes from a generator of fixed seed, the same in every run.
    void answerRandom(int value) { m_randoms.push_back(value); }

    QDateTime clock;
    QList<ShownMessage> messages;
    QStringList modalWindows; // object names of the windows shown modally
    QString clipboard;
    // Files handed to the desktop to open or to print: the path and the bytes the file had then
    // (nothing is launched). With `filesFail` the desktop has no program for them.
    struct HandedFile {
        QString path;
        QByteArray bytes;
    };
    QList<HandedFile> openedFiles;
    QList<HandedFile> printedFiles;
    bool filesFail = false;
    // What the progress display showed, call by call, and how often it was closed; `progressOpen`
    // while it shows.
    struct ProgressStep {
        int count = 0, total = 0;
        QString text;
    };
    QList<ProgressStep> progressSteps;
    int progressClosings = 0;
    bool progressOpen = false;

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear()
    {
        messages.clear();
        modalWindows.clear();
    }

    int messageDlg(const QString &text, MsgType type, MsgButtons buttons) override;
    int messageBox(const QString &text, const QString &caption, int flags) override;
    void showMessage(const QString &text) override;
    int execModal(QDialog &window) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QDateTime now() override;
    int random(int bound) override;
    void setClipboardText(const QString &text) override { clipboard = text; }
    bool openFile(const QString &absolutePath) override;
    bool printFile(const QString &absolutePath) override;
    void progress(int count, int total, const QString &text) override
    {
        progressSteps.append({count, total, text});
        progressOpen = true;
    }
    void endProgress() override
    {
        ++progressClosings;
        progressOpen = false;
    }

private:
    int nextAnswer(MsgButtons buttons);
    std::deque<int> m_answers;
    std::deque<std::function<int(QDialog &)>> m_modalSteps;
    std::deque<QString> m_files;
    std::deque<std::pair<bool, QString>> m_inputs;
    std::deque<int> m_randoms;
    QRandomGenerator m_generator{20260301};
    UiSeam *m_previous = nullptr;
};

} // namespace platform::ui
