#pragma once
// The files the system writes into folders others may write too (a shared export folder, the
// working folder, a folder the clerk chose): made without ever following a link at their name.
#include <QByteArray>
#include <QString>

namespace platform {

// Whether anything stands at `path` (a link too, a dangling one included), without following it.
bool pathTaken(const QString &path);

// Writes `bytes` as the file `path`: into a new file of the same folder, created exclusively
// under a name of its own, then renamed onto `path`. A link standing at `path` is replaced,
// never followed or written through; an entry the user may not replace (another user's file in
// a shared folder) raises, and is left as it was. The file gets `permissions` (as chmod's, less
// the umask).
void writeFileReplacing(const QString &path, const QByteArray &bytes, unsigned permissions = 0666);

} // namespace platform
