#pragma once
// The library's application object: the owner of the windows and dialogs that live as long as
// the library is loaded. What it still owns is destroyed when the library unloads.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

class Application {
public:
    static Application &instance();
    // Takes ownership of a top-level window or object.
    void own(QObject *object);
    // Destroys everything still owned (at unload).
    void destroyAll();

private:
    QList<QPointer<QObject>> m_owned;
};

} // namespace platform::ui
