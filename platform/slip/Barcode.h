#pragma once
// The slip's barcode: Interleaved 2 of 5 of the 44 digits (no check digit of its own), drawn as
// filled boxes on a page so that screen, printer and PDF draw the bars as vectors and tests
// read them back from the page model.
#include "report/Document.h"

#include <QList>
#include <QString>

namespace platform::slip {

// The sizes chosen, from the banks' slip standard (the central bank's model of the slip
// with the factor, Carta-Circular 2.926, and the banks' layout manuals after it: a barcode of
// about 103 mm by 13 mm, quiet zones of at least 5 mm, narrow element 0.25 mm, wide to narrow
// 1:2.25 up to 1:3): narrow element 0.254 mm, wide element three narrow ones (libzint's
// Interleaved 2 of 5), 13 mm high, 5 mm of quiet zone on each side.
constexpr double kLarguraEstreitaMm = 0.254;
constexpr double kAlturaBarrasMm = 13.0;
constexpr double kZonaSilencioMm = 5.0;

struct Barra {
    double x = 0;       // mm from the start of the first bar
    double largura = 0; // mm
};

// The bars of the Interleaved 2 of 5 symbol of an even number of digits, from libzint. Raises
// when libzint refuses the text.
QList<Barra> barrasItf(const QString &digitos);

// Puts the bars on the page as filled boxes named "CodigoBarras", the first bar at `x` mm
// (the quiet zone lies left of it), from `y` mm down for the standard height. Returns the width
// of the symbol in mm.
double desenhaCodigoBarras(report::Page &pagina, const QString &digitos, double x, double y);

} // namespace platform::slip
