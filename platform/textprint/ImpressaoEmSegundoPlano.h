#pragma once
// A raw job spooled off the window's thread: the printer command runs on a thread of its own
// while "Aguarde" with "Cancelar" shows over the window, which stays usable. A failure of the
// spooler is shown when it comes; "Cancelar" stops the command (a job the spooler already took
// stays with it).
#include <QByteArray>
#include <QString>

class QWidget;

namespace platform::textprint {

void sendRawInBackground(QWidget *window, const QString &printerName, const QByteArray &data,
                         const QString &jobTitle = {});
// A PDF document spooled the same way, to a queue whose driver converts it (a laid-out report).
void sendDocumentInBackground(QWidget *window, const QString &printerName, const QByteArray &pdf,
                              const QString &jobTitle = {}, int copies = 1);

// Jobs of this library being spooled.
int rawJobsInProgress();
// Runs the caller's event loop until the jobs under way ended and said so, or `ms` passed (false
// then). The library waits for them before it is unloaded.
bool waitForRawJobs(int ms);

} // namespace platform::textprint
