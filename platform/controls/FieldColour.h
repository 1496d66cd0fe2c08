#pragma once
// The colour of an edit's field: the application palette's base colour while it is typed into,
// another colour of the palette (a button's face) while it is shown read-only.
#include <QPalette>

class QWidget;

namespace platform::controls {

// Paints the field of `w` in the application palette's colour of `role`.
void paintField(QWidget *w, QPalette::ColorRole role);

// The base colour while `editable`, a button's face otherwise.
inline void paintEditable(QWidget *w, bool editable)
{
    paintField(w, editable ? QPalette::Base : QPalette::Button);
}

} // namespace platform::controls
