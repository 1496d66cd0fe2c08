#include "controls/StyleIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace platform::controls {

const QIcon &styleIcon(QStyle::StandardPixmap pixmap)
{
    // Kept to the end of the process: icons must not outlive the application at exit.
    static auto *icons = new QHash<int, QIcon>;
    static QPointer<QStyle> of;
    QStyle *style = QApplication::style();
    if (of != style) {
        icons->clear();
        of = style;
    }
    auto it = icons->find(pixmap);
    if (it == icons->end())
        it = icons->insert(pixmap, style->standardIcon(pixmap));
    return *it;
}

} // namespace platform::controls
