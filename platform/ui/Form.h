#pragma once
// A window of the system: caption, modal result, the show/close/key events the windows hang
// their handlers on, and modal showing through the UI seam.
#include <QDialog>
#include <functional>

namespace platform::ui {

enum class CloseAction { None, Hide, Free, Minimize };

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *owner = nullptr, const QString &name = {});
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &c) { setWindowTitle(c); }

    // Shows the window modally (through the seam) and returns its modal result.
    int showModal();
    bool isModal() const { return m_inModal; }
    int modalResult() const { return m_modalResult; }
    // Setting a result other than mrNone closes a modal window with it.
    void setModalResult(int r);

    // Asks the window to close: onCloseQuery may refuse, onClose decides what happens to it.
    bool closeForm();
    // Frees the window once the current handler has returned.
    void release();

    bool keyPreview = false;

    std::function<void()> onShow;
    std::function<void()> onActivate;
    std::function<void(bool &canClose)> onCloseQuery;
    std::function<void(CloseAction &action)> onClose;
    // Key handler of the whole window (with keyPreview), before the focused control; set key to
    // 0 to swallow it.
    std::function<void(int &key, Qt::KeyboardModifiers mods)> onKeyDown;
    std::function<void(QChar &key)> onKeyPress;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void reject() override;
    void done(int r) override;

private:
    bool m_inModal = false;
    bool m_closing = false;
    bool m_filtering = false;
    int m_modalResult = 0;
};

} // namespace platform::ui
