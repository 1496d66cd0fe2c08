#pragma once
// Draws laid-out pages: on any painter (the viewer), into a PDF file, on a printer.
#include "report/Document.h"

class QPainter;
class QIODevice;
class QPrinter;
class QWidget;

namespace platform::report {

// Draws a page with its top-left corner at `origin` (device pixels), `pxPerMm` pixels to the
// millimetre. Fonts keep their size in points whatever the device's resolution.
void renderPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin = {});

// Writes every page into a PDF file; raises when the file cannot be written.
void writePdf(const Document &document, const QString &fileName);
// The same into an open device (a file the caller created as it must be, a buffer).
void writePdf(const Document &document, QIODevice &device);

// Prints the pages in the printer's page range (all when it has none) on the printer as set.
// Raises when the printer cannot be used.
void printDocument(const Document &document, QPrinter &printer);
// The same while a window is in use: a printer of the system gets the pages in its range as one
// PDF job (named `jobName`, the document's title when empty), spooled off the window's thread with
// "Aguarde" over the window; any other printer, or no window, prints here.
void printDocument(const Document &document, QPrinter &printer, QWidget *window, const QString &jobName = {});

} // namespace platform::report
