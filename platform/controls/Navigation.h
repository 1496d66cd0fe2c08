#pragma once
// Keyboard navigation inside a window: the active control, moving to the next control in tab
// order, and the Enter key that moves on like Tab does.
#include <QChar>

class QWidget;

namespace platform::controls {

// The control of the window that has (or, with the window inactive, will get) the focus.
QWidget *activeControl(QWidget *window);

// Moves the focus to the next (or previous) control of the window in tab order that can take
// it. False when there is none.
bool selectNext(QWidget *window, bool forward = true);

// Sets the window's active control to none: a focused data control writes its value and runs
// its exit handler first (raising what they raise, the focus then stays); the focus leaves it.
void clearActiveControl(QWidget *window);

// What the Enter key does in a window whose key preview sees it first.
struct EnterKeyRules {
    bool memoKeepsEnter = true;    // a memo takes the line break
    bool gridMovesColumn = true;   // in a grid the selected column moves right, wrapping
    bool ignoreMoveErrors = false; // a failing move is ignored
};

// For the Enter key (other keys are left alone): in a grid moves its selected column and
// leaves the key to it; in a memo (when the rules say so) leaves the key alone; otherwise
// swallows the key (sets it to null) and moves to the next control.
void enterKeyNavigation(QWidget *window, QChar &key, const EnterKeyRules &rules);

} // namespace platform::controls
