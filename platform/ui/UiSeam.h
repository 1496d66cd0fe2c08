#pragma once
// The one road of every message box, modal window, file dialog and reading of the local clock.
// The desktop implementation shows real dialogs; tests install a scripted one that answers and
// records what was shown, so nothing blocks.
#include "core/Errors.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace platform::ui {

// Results of message boxes and modal windows (the ERP's numbering).
enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message dialog, as a set.
enum MsgButton {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512
};
using MsgButtons = int;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;

// Flags of the plain system message box: buttons in the low bits, icon above.
enum MbFlag {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100
};

struct ShownMessage {
    enum Kind { Dialog, Box, Plain } kind = Dialog;
    QString text;
    QString caption;
    MsgType type = MsgType::Information; // dialogs
    MsgButtons buttons = mbOK;           // dialogs
    int flags = 0;                       // boxes
    int answer = 0;
};

class UiSeam {
public:
    virtual ~UiSeam() = default;
    // The platform's message dialog with a type and a set of buttons; returns a ModalResult.
    virtual int messageDlg(const QString &text, MsgType type, MsgButtons buttons) = 0;
    // The plain system message box (MB_ flags); returns a ModalResult.
    virtual int messageBox(const QString &text, const QString &caption, int flags) = 0;
    // A message with only an OK button.
    virtual void showMessage(const QString &text) = 0;
    // Shows a window modally and returns its modal result.
    virtual int execModal(QDialog &window) = 0;
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString directory(const QString &caption, const QString &dir) = 0;
    // A one-line text question; false when cancelled.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    virtual QDateTime now() = 0;
    // A whole number drawn uniformly from 0 to bound - 1 (0 when bound is not above 0).
    virtual int random(int bound) = 0;
    // Sends text to the clipboard.
    virtual void setClipboardText(const QString &text) = 0;
    // Hands an existing file to the desktop to open it in its program (a PDF in the viewer);
    // false when the desktop has none.
    virtual bool openFile(const QString &absolutePath) = 0;
    // Sends an existing file to the default printer queue; false when there is no spooler.
    virtual bool printFile(const QString &absolutePath) = 0;
    // The progress of a run the window's thread works through (the slips of many titles): `count`
    // of `total` done, `text` saying what is being served. The first call shows it, the next ones
    // bring it up to date; `endProgress` closes it (ProgressScope does, also on a failure).
    virtual void progress(int count, int total, const QString &text) = 0;
    virtual void endProgress() = 0;
};

UiSeam &seam();
// Installs a seam (tests); nullptr restores the desktop one. The caller keeps ownership.
void setSeam(UiSeam *seam);

// Short forms used everywhere.
inline int messageDlg(const QString &text, MsgType type, MsgButtons buttons)
{
    return seam().messageDlg(text, type, buttons);
}
inline int messageBox(const QString &text, const QString &caption, int flags)
{
    return seam().messageBox(text, caption, flags);
}
inline void showMessage(const QString &text)
{
    seam().showMessage(text);
}
// A refusal: the message with its OK, then the silent abort that stops the action (a check before
// a post or as a field is left), so nothing after it runs and the handler shows nothing more.
[[noreturn]] inline void refuse(const QString &text, MsgType type = MsgType::Warning)
{
    seam().messageDlg(text, type, mbOK);
    abortSilently();
}
inline QDateTime now()
{
    return seam().now();
}
inline int random(int bound)
{
    return seam().random(bound);
}

// The progress of one run, closed when the scope ends however it ends.
class ProgressScope {
public:
    ProgressScope() = default;
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    ~ProgressScope()
    {
        if (m_shown)
            seam().endProgress();
    }
    void show(int count, int total, const QString &text)
    {
        m_shown = true;
        seam().progress(count, total, text);
    }

private:
    bool m_shown = false;
};

// The desktop implementation.
class DesktopUi : public UiSeam {
public:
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
    void setClipboardText(const QString &text) override;
    bool openFile(const QString &absolutePath) override;
    bool printFile(const QString &absolutePath) override;
    void progress(int count, int total, const QString &text) override;
    void endProgress() override;
};

} // namespace platform::ui
