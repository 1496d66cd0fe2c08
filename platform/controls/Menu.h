#pragma once
// Popup menus and their items. An item has one click handler that a window may replace, a
// caption with its accelerator and a shortcut. A popup menu attached to a widget opens on a
// right click there, and its shortcuts work while the focus is in that widget or inside it;
// when two attached menus offer the same shortcut, the one nearest to the focused control wins.
#include "controls/DataControl.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

class QKeyEvent;

namespace platform::controls {

class MenuItem : public QAction {
    Q_OBJECT
public:
    explicit MenuItem(const QString &caption, QObject *parent = nullptr, const QString &name = {});
    ~MenuItem() override;

    NotifyEvent onClick;
    // Runs the click handler as a click of the item would (failures reach the caller).
    void performClick();

protected:
    bool event(QEvent *e) override;
};

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr, const QString &name = {});

    MenuItem *addItem(const QString &caption, const QString &name, const QKeySequence &shortcut = {});
    MenuItem *addItem(const QString &caption, const QString &name, const QList<QKeySequence> &shortcuts);
    QAction *addSeparatorItem(const QString &name);
    QList<MenuItem *> items() const;

    // Makes this the popup menu of `owner`.
    void attachTo(QWidget *owner);
    QWidget *owner() const { return m_owner; }

private:
    QWidget *m_owner = nullptr;
};

// Whether an enabled item of a menu attached to `focus` or to one of its parents answers the
// key; controls that would take the key for themselves leave it to the menu then.
bool menuShortcutFor(QWidget *focus, const QKeyEvent *key);

// The usual shortcut texts of the ERP ("Enter" answers both Return and the keypad's Enter).
QList<QKeySequence> shortcutKeys(const QString &text);

// A shortcut written in a company setting (e.g. "Ctrl+Shift+F1"): an empty or unknown text gives none.
QKeySequence settingShortcut(const QString &text);

} // namespace platform::controls
