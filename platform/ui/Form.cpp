#include "ui/Form.h"

#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace platform::ui {

Form::Form(QWidget *owner, const QString &name) : QDialog(owner)
{
    if (!name.isEmpty())
        setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form() = default;

int Form::showModal()
{
    Q_ASSERT_X(m_made, "Form::showModal", "a window is made with platform::ui::create<T>()");
    m_modalResult = mrNone;
    m_inModal = true;
    QPointer<Form> self(this);
    int r = mrCancel;
    try {
        r = seam().execModal(*this);
    } catch (...) {
        if (self)
            m_inModal = false;
        throw;
    }
    if (!self)
        return r;
    m_inModal = false;
    if (m_modalResult == mrNone)
        m_modalResult = r;
    return m_modalResult;
}

void Form::setModalResult(int r)
{
    m_modalResult = r;
    if (r != mrNone && m_inModal && !m_closing) {
        // A modal window closes through its close handling, which may still refuse.
        if (!closeForm())
            m_modalResult = mrNone;
    }
}

bool Form::closeForm()
{
    bool canClose = true;
    if (onCloseQuery)
        onCloseQuery(canClose);
    if (!canClose)
        return false;
    CloseAction action = CloseAction::Hide;
    if (onClose)
        onClose(action);
    if (action == CloseAction::None)
        return false;
    m_closing = true;
    if (m_inModal) {
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        QDialog::done(m_modalResult);
    } else {
        hide();
    }
    m_closing = false;
    if (action == CloseAction::Free)
        release();
    return true;
}

void Form::centreOnScreen()
{
    QWidget *active = QApplication::activeWindow();
    QScreen *screen = active && active != this ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form::release()
{
    deleteLater();
}

void Form::showEvent(QShowEvent *e)
{
    Q_ASSERT_X(m_made, "Form::showEvent", "a window is made with platform::ui::create<T>()");
    QDialog::showEvent(e);
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    if (onShow && !e->spontaneous())
        guarded(onShow);
    if (onActivate && !e->spontaneous())
        guarded(onActivate);
}

void Form::closeEvent(QCloseEvent *e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    e->ignore();
    guarded([this] { closeForm(); });
}

void Form::reject()
{
    // Esc and the window's close button: the same road as closing by code.
    if (m_closing) {
        QDialog::reject();
        return;
    }
    guarded([this] { closeForm(); });
}

void Form::done(int r)
{
    if (m_closing) {
        QDialog::done(r);
        return;
    }
    m_modalResult = r;
    guarded([this] { closeForm(); });
}

bool Form::eventFilter(QObject *watched, QEvent *e)
{
    // With keyPreview the window sees every key of its controls first.
    if (e->type() == QEvent::KeyPress && keyPreview && watched != this && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (onKeyDown) {
            int key = ke->key();
            guarded([&] { onKeyDown(key, ke->modifiers()); });
            if (key == 0)
                return true;
        }
        if (onKeyPress && !ke->text().isEmpty()) {
            QChar c = ke->text().at(0);
            guarded([&] { onKeyPress(c); });
            if (c.isNull())
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Form::keyPressEvent(QKeyEvent *e)
{
    if (onKeyDown) {
        int key = e->key();
        guarded([&] { onKeyDown(key, e->modifiers()); });
        if (key == 0) {
            e->accept();
            return;
        }
    }
    if (onKeyPress && !e->text().isEmpty()) {
        QChar c = e->text().at(0);
        guarded([&] { onKeyPress(c); });
        if (c.isNull()) {
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace platform::ui
