#pragma once
// What a message shows of a text that comes from outside the system (another program's error
// output, a peer's reply): a readable excerpt, never the whole of an arbitrarily long text.
#include <QString>

namespace platform {

// The first `maxLines` lines and `maxChars` characters of `text`, trimmed, its control
// characters (line breaks and tabs excepted) dropped; when something was left out, " (...)"
// and the size of the whole follow, so the clerk knows the text goes on.
QString excerptForMessage(const QString &text, int maxChars = 600, int maxLines = 8);

} // namespace platform
