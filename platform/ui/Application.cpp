/*
 * Tracks owned objects through guarded pointers, and deletes the survivors newest first.
 */
#include "ui/Application.h"

namespace platform::ui {

Application &Application::instance()
{
    static Application app;
    return app;
}

void Application::own(QObject *object)
{
    m_owned.append(QPointer<QObject>(object));
}

void Application::destroyAll()
{
    // A copy, so a destructor calling own() cannot disturb the loop.
    const auto owned = m_owned;
    m_owned.clear();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        delete it->data();
}

} // namespace platform::ui
