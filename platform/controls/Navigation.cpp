#include "controls/Navigation.h"

#include "controls/DBGrid.h"
#include "controls/DataControl.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace platform::controls {

namespace {
bool canTakeFocus(QWidget *w, QWidget *window)
{
    return w && w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

// A grid's own viewport or editor counts as the grid.
DBGrid *gridOf(QWidget *w, QWidget *window)
{
    for (; w && w != window; w = w->parentWidget())
        if (auto *g = qobject_cast<DBGrid *>(w))
            return g;
    return nullptr;
}
} // namespace

QWidget *activeControl(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *w = window->focusWidget();
    return w && w != window && w->window() == window ? w : nullptr;
}

bool selectNext(QWidget *window, bool forward)
{
    QWidget *from = activeControl(window);
    QWidget *start = from ? from : window;
    QWidget *w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (canTakeFocus(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void clearActiveControl(QWidget *window)
{
    QWidget *c = activeControl(window);
    if (!c)
        return;
    if (DataControl *dc = dataControlOf(c)) {
        dc->exitControl();
        const bool saved = dc->suppressFocusHandling;
        dc->suppressFocusHandling = true;
        c->clearFocus();
        dc->suppressFocusHandling = saved;
    } else {
        c->clearFocus();
    }
}

void enterKeyNavigation(QWidget *window, QChar &key, const EnterKeyRules &rules)
{
    if (key != QChar(u'\r') && key != QChar(u'\n'))
        return;
    QWidget *c = activeControl(window);
    if (DBGrid *grid = gridOf(c, window)) {
        if (grid->cellNavigation != CellNavigation::Off)
            return; // the grid walks its cells itself
        if (rules.gridMovesColumn) {
            const int n = grid->visibleColumnCount();
            if (n > 0)
                grid->setSelectedIndex((grid->selectedIndex() + 1) % n);
            return; // the grid gets the key too
        }
    } else if (rules.memoKeepsEnter && (qobject_cast<QPlainTextEdit *>(c) || qobject_cast<QTextEdit *>(c))) {
        return;
    }
    if (rules.ignoreMoveErrors && !c)
        return;
    key = QChar();
    if (rules.ignoreMoveErrors) {
        try {
            selectNext(window, true);
        } catch (...) {
        }
    } else {
        selectNext(window, true);
    }
}

} // namespace platform::controls
