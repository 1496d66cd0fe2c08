#pragma once
// Runs handlers of windows so that no failure escapes into the event loop: the silent abort is
// ignored and every other failure goes to the installed exception handler.
#include <QObject>
#include <exception>
#include <functional>

namespace platform::ui {

using ExceptionHandler = std::function<void(const std::exception &)>;

// The handler of this library (the error dialog once the host synchronised it). Without one
// the failure is shown in a plain message.
void setExceptionHandler(ExceptionHandler handler);
const ExceptionHandler &exceptionHandler();
void handleException(const std::exception &e);

// Runs fn; returns false when it failed or was aborted.
bool guarded(const std::function<void()> &fn);

// Connects a signal to a handler that runs guarded.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection on(Sender *sender, Signal signal, QObject *context, Fn fn)
{
    return QObject::connect(sender, signal, context, [fn = std::move(fn)](auto &&...) { guarded(fn); });
}

} // namespace platform::ui
