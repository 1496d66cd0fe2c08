#pragma once
// A log the clerk reads while an operation runs (the e-document console's progress text): lines
// appended with a colour and a weight, and the focus taken to show them. Operations that report
// per item write here when they are given one; tests pass a log that records the lines.
#include <QColor>
#include <QString>

namespace platform::ui {

class Log {
public:
    virtual ~Log() = default;
    virtual void append(const QString &text, const QColor &color, bool bold) = 0;
    // Brings the log to the front when it can be focused.
    virtual void takeFocus() = 0;
};

} // namespace platform::ui
