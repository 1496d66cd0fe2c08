#pragma once
// The default weighing slip of a lot, written on a document the caller has opened (and will
// print and close), in the company variant of the configuration `layout_pesagem_carcaca`:
// "LAYOUT_A" (company name, two carcasses a line), "LAYOUT_B", "LAYOUT_C", "LAYOUT_D" (80-dash
// rules and one table by species, classification, typification and quality) or any other value.
#include <QString>

class TDadosRomaneioPesagem;

namespace platform::textprint {
class TextPrinter;
}

// `dados` holds the lot's header and carcass list (AbreLote). `ultimaCabeca` 0 takes the last
// carcass of the list; `primeiraCabeca` receives the first. Only the carcasses between the two
// are totalled.
void ImprimeRomaneioPesagem(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            double &ultimaCabeca, double &primeiraCabeca);
