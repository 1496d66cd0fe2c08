/*
 * Runs a dialog's life on screen: sizing, modal running, key preview and closing. Esc, the title
 * bar, done() and a modal result lead to closeForm, which asks the handlers and only then hides
 * the window or ends the modal run. m_closing marks that last step, so that the overridden Qt
 * entry points pass through instead of asking again. m_modalResult carries the result back to
 * showModal.
 */
#include "ui/Form.h"

#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include "controls/DesignScale.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>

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
    // A handler may destroy the window while it runs modally, so after the run no member is
    // touched unless this pointer still holds.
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
    // Stored before closing, because closeForm hands it to QDialog::done and the handlers can read
    // it; a refused close puts it back to mrNone and the window stays open.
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
    // Hide is what a window without onClose gets; a handler that sets None refuses the close just
    // as onCloseQuery does.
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

void Form::setDesignSize(QSize designPixels, bool resizable)
{
    m_designSize = designPixels;
    m_resizable = resizable;
    m_sized = false;
}

QRect Form::usableArea(const QWidget *window)
{
    // With a parent, the parent's window decides the screen, so that a dialog is measured for the
    // screen its owner is on.
    const QWidget *dono = window && window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen *screen = dono && dono->screen() ? dono->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1280, 800);
    // The window manager's frame as the windows already shown have it, at least a title bar and
    // thin borders of the usual desktops.
    QMargins moldura(4, 32, 4, 4);
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == window)
            continue;
        const QRect f = w->frameGeometry(), g = w->geometry();
        // Each side keeps the widest frame found: a window whose frame starts at y = 100 and its
        // contents at y = 138 raises the top margin from 32 to 38.
        moldura =
            QMargins(qMax(moldura.left(), g.left() - f.left()), qMax(moldura.top(), g.top() - f.top()),
                     qMax(moldura.right(), f.right() - g.right()), qMax(moldura.bottom(), f.bottom() - g.bottom()));
    }
    return screen->availableGeometry().marginsRemoved(moldura);
}

bool Form::scrollContent()
{
    QWidget *conteudo = scrollableContent();
    auto *caixa = qobject_cast<QBoxLayout *>(layout());
    const int i = caixa && conteudo ? caixa->indexOf(conteudo) : -1;
    if (i < 0)
        return false;
    // Read before removeWidget takes the content out, since the scroll area must take over both
    // its place and its stretch.
    const int estica = caixa->stretch(i);
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(conteudo->objectName() + QStringLiteral("_Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->viewport()->setAutoFillBackground(false);
    caixa->removeWidget(conteudo);
    caixa->insertWidget(i, rolagem, estica);
    rolagem->setWidget(conteudo);
    // QScrollArea::setWidget turns the background fill on, so it is turned off again after that
    // call.
    conteudo->setAutoFillBackground(false);
    m_scrolls = true;
    return true;
}

void Form::fitToScreen()
{
    const QRect area = usableArea(this);
    // A maximised window takes the whole area, also where no window manager maximises it.
    if (windowState() & Qt::WindowMaximized) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(area);
        m_sized = true;
        return;
    }
    ensurePolished();
    if (layout())
        layout()->activate();
    QSize minimo = layout() ? layout()->totalMinimumSize() : minimumSizeHint().expandedTo(QSize(0, 0));
    if (!m_designSize.isValid()) {
        // A window sized by its own code is only held to the screen.
        if (width() > area.width() || height() > area.height()) {
            const QSize s = size().boundedTo(area.size());
            // A fixed size must be set anew, because a plain resize is held to the old minimum and
            // maximum.
            if (minimumSize() == maximumSize())
                setFixedSize(s);
            else
                resize(s);
        }
        return;
    }
    // The content is wrapped once at most; the layout's minimum must then be measured again, as a
    // scroll area can be smaller than what it holds.
    if ((minimo.width() > area.width() || minimo.height() > area.height()) && !m_scrolls && scrollContent()) {
        layout()->activate();
        minimo = layout()->totalMinimumSize();
    }
    const QSize projeto(controls::scaled(this, m_designSize.width()), controls::scaled(this, m_designSize.height()));
    // The minimum wins over the design size, and the screen over both: a scaled design of 1200x600
    // with a minimum of 500x650 on an area of 1000x700 becomes 1000x600, then 1000x650, and stays
    // so.
    const QSize alvo = projeto.boundedTo(area.size()).expandedTo(minimo).boundedTo(area.size());
    if (m_resizable) {
        setMinimumSize(minimo.boundedTo(area.size()));
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Later shows keep the size the clerk gave the window, until setDesignSize clears m_sized.
        if (!m_sized)
            resize(alvo);
    } else {
        setFixedSize(alvo);
    }
    m_sized = true;
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (m_made)
            guarded([this] { aboutToShow(); });
        guarded([this] { fitToScreen(); });
    }
    QDialog::setVisible(visible);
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
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and are no new opening.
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
    // Refused towards Qt first; closeForm then hides the window itself if the handlers agree.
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

// The filter sits on the whole application, so events of other windows are let through, as are
// keys sent to the window itself, which keyPressEvent handles.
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
            // Only a null character swallows the key; keys without text, such as Shift alone, skip
            // this handler.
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
