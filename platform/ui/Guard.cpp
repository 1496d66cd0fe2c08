/*
 * Runs callbacks and turns a standard exception into a false result and a report, made by the one
 * installed handler or, without one, by a message box through the seam; Abort gives the false
 * result alone.
 */
#include "ui/Guard.h"

#include "core/Errors.h"
#include "ui/UiSeam.h"

namespace platform::ui {

namespace {
ExceptionHandler &handlerSlot()
{
    // A local static exists from its first use, whatever the order in which global objects start.
    static ExceptionHandler h;
    return h;
}
}

void setExceptionHandler(ExceptionHandler handler)
{
    handlerSlot() = std::move(handler);
}

const ExceptionHandler &exceptionHandler()
{
    return handlerSlot();
}

void handleException(const std::exception &e)
{
    if (dynamic_cast<const Abort *>(&e))
        return;
    if (handlerSlot()) {
        handlerSlot()(e);
        return;
    }
    const auto *pe = dynamic_cast<const Exception *>(&e);
    seam().messageBox(pe ? pe->message() : QString::fromUtf8(e.what()), QStringLiteral("Erro"), MB_ICONERROR);
}

bool guarded(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const Abort &) {
        return false;
    } catch (const std::exception &e) {
        try {
            handleException(e);
        } catch (const std::exception &second) {
            // The handler failed too: both messages still reach the user.
            try {
                const auto message = [](const std::exception &x) {
                    const auto *pe = dynamic_cast<const Exception *>(&x);
                    return pe ? pe->message() : QString::fromUtf8(x.what());
                };
                // Reporting can throw too, from the installed handler or the seam; "Disk full"
                // followed by "No window" then gives one box with both texts, a blank line
                // between.
                seam().messageBox(message(e) + QStringLiteral("\n\n") + message(second), QStringLiteral("Erro"),
                                  MB_ICONERROR);
            } catch (...) {
            }
        } catch (...) {
        }
        return false;
    }
}

} // namespace platform::ui
