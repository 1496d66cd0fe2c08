/*
 * Menu items that run a handler and answer shortcuts in the widgets they are attached to. Each
 * item enters itself in a process-wide list when created and leaves it when destroyed. The list
 * serves to settle a key that several items answer, by the distance from the focus up to the
 * widget that holds the item, and to tell in advance whether a key belongs to a menu. A popup menu
 * attached to a widget adds its items to that widget, which is what makes their shortcuts work
 * while the menu is closed.
 */
#include "controls/Menu.h"

#include "ui/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform::controls {

namespace {

// A static inside a function, so it exists by the time the first item registers, even one created
// during static initialisation. It holds plain pointers and owns nothing.
std::vector<MenuItem *> &registry()
{
    static std::vector<MenuItem *> items;
    return items;
}

// How far above `focus` (0: itself) the nearest widget is that the item is attached to; -1 when
// the item is not attached along that chain.
int distance(const MenuItem *item, QWidget *focus)
{
    const QList<QObject *> owners = item->associatedObjects();
    int level = 0;
    for (QWidget *w = focus; w; w = w->parentWidget(), ++level) {
        if (owners.contains(w))
            return level;
        // The search ends at the window, so an item attached to a parent window does not answer in
        // a dialog above it.
        if (w->isWindow())
            break;
    }
    return -1;
}

bool matches(const MenuItem *item, const QKeySequence &key)
{
    for (const QKeySequence &s : item->shortcuts())
        if (s == key)
            return true;
    return false;
}

} // namespace

MenuItem::MenuItem(const QString &caption, QObject *parent, const QString &name) : QAction(caption, parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    // Limits the keys to the widget the item is added to and its children; attachTo and addItem
    // widen this for a window.
    setShortcutContext(Qt::WidgetWithChildrenShortcut);
    registry().push_back(this);
    connect(this, &QAction::triggered, this, [this] {
        if (onClick)
            ui::guarded([this] { onClick(this); });
    });
}

MenuItem::~MenuItem()
{
    auto &r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Calls the handler directly: unlike a triggered action it does not test whether the item is
// enabled, and exceptions reach the caller.
void MenuItem::performClick()
{
    if (onClick)
        onClick(this);
}

bool MenuItem::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        auto *se = static_cast<QShortcutEvent *>(e);
        // Qt reports an ambiguous key without triggering anything, so the choice is made here.
        // With items two levels and one level above the focus, the latter is triggered. At equal
        // distance the item created first wins, because only a smaller level replaces it.
        if (se->isAmbiguous()) {
            // Several attached menus answer the key: the one nearest to the focus wins.
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                focus = QApplication::activeWindow();
            MenuItem *best = nullptr;
            int bestLevel = 0;
            for (MenuItem *item : registry()) {
                if (!item->isEnabled() || !matches(item, se->key()))
                    continue;
                const int level = distance(item, focus);
                if (level >= 0 && (!best || level < bestLevel)) {
                    best = item;
                    bestLevel = level;
                }
            }
            if (best)
                best->trigger();
            return true;
        }
    }
    return QAction::event(e);
}

PopupMenu::PopupMenu(QWidget *parent, const QString &name) : QMenu(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
}

MenuItem *PopupMenu::addItem(const QString &caption, const QString &name, const QKeySequence &shortcut)
{
    return addItem(caption, name, shortcut.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{shortcut});
}

MenuItem *PopupMenu::addItem(const QString &caption, const QString &name, const QList<QKeySequence> &shortcuts)
{
    auto *item = new MenuItem(caption, this, name);
    item->setShortcuts(shortcuts);
    addAction(item);
    // The menu is already attached, so an item added late gets the same treatment that attachTo
    // gave the earlier ones.
    if (m_owner) {
        if (m_owner->isWindow())
            item->setShortcutContext(Qt::WindowShortcut);
        m_owner->addAction(item);
    }
    return item;
}

QAction *PopupMenu::addSeparatorItem(const QString &name)
{
    QAction *a = addSeparator();
    a->setObjectName(name);
    return a;
}

QList<MenuItem *> PopupMenu::items() const
{
    QList<MenuItem *> out;
    for (QAction *a : actions())
        if (auto *m = qobject_cast<MenuItem *>(a))
            out << m;
    return out;
}

void PopupMenu::attachTo(QWidget *owner)
{
    m_owner = owner;
    if (!owner)
        return;
    // The window's own menu answers wherever the focus is in it (also nowhere).
    for (MenuItem *item : items()) {
        if (owner->isWindow())
            item->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(item);
    }
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this,
            [this, owner](const QPoint &pos) { popup(owner->mapToGlobal(pos)); });
}

// Tells whether an enabled item attached to `focus` or above it, up to its window, answers the
// key. Nothing is triggered, and a null focus gives false.
bool menuShortcutFor(QWidget *focus, const QKeyEvent *key)
{
    const QKeySequence seq(key->keyCombination());
    for (MenuItem *item : registry())
        if (item->isEnabled() && matches(item, seq) && distance(item, focus) >= 0)
            return true;
    return false;
}

// Enter stands for two keys in Qt, the main one and the one on the number pad, so its names give
// two sequences. Other texts are read by QKeySequence.
QList<QKeySequence> shortcutKeys(const QString &text)
{
    if (text.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0)
        return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    if (text.compare(QLatin1String("Ctrl+Enter"), Qt::CaseInsensitive) == 0)
        return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    if (text.compare(QLatin1String("Alt+Enter"), Qt::CaseInsensitive) == 0)
        return {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)};
    if (text.compare(QLatin1String("Esc"), Qt::CaseInsensitive) == 0)
        return {QKeySequence(Qt::Key_Escape)};
    if (text.compare(QLatin1String("Ctrl+Del"), Qt::CaseInsensitive) == 0)
        return {QKeySequence(Qt::CTRL | Qt::Key_Delete)};
    return {QKeySequence::fromString(text)};
}

QKeySequence settingShortcut(const QString &text)
{
    const QKeySequence tecla = QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
    // An unreadable text can still give a sequence that is not empty but holds an unknown key, so
    // that is tested as well. The caller gets an empty sequence for each such text.
    if (tecla.isEmpty() || tecla[0].key() == Qt::Key_unknown || tecla.toString(QKeySequence::PortableText).isEmpty())
        return {};
    return tecla;
}

} // namespace platform::controls
