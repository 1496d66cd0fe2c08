#pragma once
// Whether a shown window fits the clerk's screen: the window with a title bar inside the screen,
// every named control inside the area of the control that holds it, no text of a label, button
// or tab cut, on every page of its tab sets. Each problem is one line naming the control.
#include <QSize>
#include <QStringList>

class QWidget;

namespace testing_support {

// The title bar and borders that a window manager adds around a window.
inline constexpr int kTitleBar = 32;
inline constexpr int kBorder = 4;

// The problems of a window shown now (its pages are each made current once and then restored).
QStringList fitProblems(QWidget &window, QSize screen = QSize(1280, 800));

} // namespace testing_support
