#pragma once
// The slip laid out on one A4 page of the report engine's page model: the payer's receipt at the
// top, the delivery stub when asked, and the compensation form at the bottom with the barcode.
// Each field is a framed box named "Recibo.<field>", "Comprovante.<field>" or "Ficha.<field>"
// holding its caption ("<name>.Rotulo") and its value (a text item of the same name); texts
// longer than their box are cut to it.
#include "report/Document.h"
#include "slip/BankRules.h"

#include <QImage>
#include <QStringList>

namespace platform::slip {

class Titulo;

struct SlipPage {
    report::Document documento;
    QStringList instrucoes; // the instruction lines as laid out in their box
};

// What a caller may change of the standard layout: a receipt of its own (plain text lines in
// place of the standard payer's receipt) and a banner drawn above the slip.
struct OpcoesLayout {
    QStringList reciboPersonalizado;
    QImage logotipo;
    double margemSuperior = 0; // mm added above everything
};

SlipPage layoutBoleto(const Titulo &titulo, const BoletoComposto &boleto, const OpcoesLayout &opcoes = {});

// The instruction texts of a title before they are wrapped: its instruction list followed by
// the lines for interest, discount and abatement when they are set.
QStringList textosInstrucao(const Titulo &titulo);

} // namespace platform::slip
