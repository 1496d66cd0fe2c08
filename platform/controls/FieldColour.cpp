/*
 * Recolours a widget's field by overriding the base colour in the widget's own copy of its
 * palette.
 */
#include "controls/FieldColour.h"

#include <QApplication>
#include <QWidget>

namespace platform::controls {

void paintField(QWidget *w, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(role));
    w->setPalette(p);
}

} // namespace platform::controls
