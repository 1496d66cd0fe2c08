#pragma once
// Text in the Windows-1252 code page, as the plant's other programs read their text files.
#include <QByteArray>
#include <QString>

namespace platform {

// One byte per character: the character's Windows-1252 code, '?' for one that has none.
char toWindows1252(char16_t c);
QByteArray toWindows1252(const QString &text);

} // namespace platform
