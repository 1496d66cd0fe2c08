#pragma once
// The style's standard icons, each made once per style: making one reads and decodes its image
// files (milliseconds), and buttons set theirs again whenever the record under them changes.
#include <QIcon>
#include <QStyle>

namespace platform::controls {

const QIcon &styleIcon(QStyle::StandardPixmap pixmap);

} // namespace platform::controls
