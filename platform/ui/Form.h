#pragma once
// A window of the system: caption, modal result, the show/close/key events the windows hang
// their handlers on, and modal showing through the UI seam.
//
// A window is made in two phases: create<T>() (or make<T>()) constructs the whole object, then
// runs its created() hook once; destroying it runs its destroying() hook once, while every part
// of it is still alive. Window classes keep their constructors protected, so no window is built
// any other way.
#include "ui/Guard.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace platform::ui {

enum class CloseAction { None, Hide, Free, Minimize };

template <class T>
class Made;

class Form : public QDialog {
    Q_OBJECT
public:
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
    // Places the window in the middle of the screen of the window the clerk works in (of the
    // primary screen when there is none), each time it is about to show.
    void centreOnScreen();

    // The size the window was drawn with, in design pixels (DesignScale.h), and whether the clerk
    // may resize it. Each time it is about to show, the window takes the minimum size of its
    // layout, at least its design size grown with the screen font where that fits, and never
    // more than usableArea(); a content that cannot fit there scrolls (scrollableContent()).
    void setDesignSize(QSize designPixels, bool resizable);
    QSize designSize() const { return m_designSize; }
    // The part of a window's screen that it may take: the available area (without the desktop's
    // panels) less the window manager's frame and title bar.
    static QRect usableArea(const QWidget *window);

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
    explicit Form(QWidget *owner = nullptr, const QString &name = {});

    // Run once after the whole window is constructed, and once before any part of it is
    // destroyed (by create<T>() / make<T>()).
    virtual void created() {}
    virtual void destroying() {}
    // Run each time the window is about to show, before it is sized and laid out: a window may
    // send the reads of its opening ahead here without waiting (Database::readAheadWithoutWaiting),
    // and the server reads them while the window is laid out.
    virtual void aboutToShow() {}

    // The part of the window that scrolls when its content cannot fit the screen; none (the
    // default): the window is only held to the screen.
    virtual QWidget *scrollableContent() { return nullptr; }

    void setVisible(bool visible) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void reject() override;
    void done(int r) override;

private:
    template <class T>
    friend class Made;
    // Whether the window was made by create<T>(); a window built otherwise runs no hooks.
    bool m_made = false;
    bool m_inModal = false;
    bool m_closing = false;
    bool m_filtering = false;
    int m_modalResult = 0;
    QSize m_designSize;
    bool m_resizable = false;
    bool m_sized = false;
    bool m_scrolls = false;

    // The size rule of setDesignSize, applied before the window shows.
    void fitToScreen();
    bool scrollContent();
};

// The most derived class of every window: runs the hooks once the whole object exists and
// before any part of it dies. Not named by windows; create<T>() and make<T>() build it.
template <class T>
class Made final : public T {
public:
    template <class... A>
    explicit Made(A &&...args) : T(std::forward<A>(args)...)
    {
        this->m_made = true;
        try {
            this->created();
        } catch (...) {
            // A window whose creation failed is taken down as a whole.
            destroyingGuarded();
            throw;
        }
    }
    ~Made() override { destroyingGuarded(); }

private:
    // A failure while the window goes is reported; it cannot stop the destruction.
    void destroyingGuarded()
    {
        guarded([this] { this->destroying(); });
    }
};

// Makes a window: its owner (a Qt parent) or the caller frees it.
template <class T, class... A>
T *create(A &&...args)
{
    return new Made<T>(std::forward<A>(args)...);
}

// Makes a window owned by the returned pointer.
template <class T, class... A>
std::unique_ptr<T> make(A &&...args)
{
    return std::unique_ptr<T>(create<T>(std::forward<A>(args)...));
}

} // namespace platform::ui
