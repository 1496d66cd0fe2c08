#pragma once
// TF_RAdiantamentoRecibo: the receipt of an advance paid on a cattle purchase order ("adiantamento
// para compras futuras"), in the two-copy layout of TCF_RFaturamentoEntradaReciboRelatorio: the
// company as its register has it, the value in figures and in words (upper case, in parentheses),
// the rancher, his state registration and property, the city and the date written out. The
// company's logo is loaded once per receipt, whichever band asks for it first.
#include "Acertos.h"
#include "C_RFaturamentoEntradaReciboRelatorio.h"

#include <QImage>
#include <functional>

class TF_RAdiantamentoRecibo : public TCF_RFaturamentoEntradaReciboRelatorio {
public:
    explicit TF_RAdiantamentoRecibo(const acertos::ReciboAdiantamento &recibo);

    // The amount in words as the receipt prints it: "(UM MIL ... E CINQUENTA E SEIS CENTAVOS)".
    static QString ValorPorExtensoRecibo(platform::Currency valor);
    // "16 de Dezembro de 2026".
    static QString DataPorExtenso(const QDate &data);

    // Loads the logo into both images the first time (a failure leaves them empty).
    void CarregaLogotipo();
    // Where the logo comes from (the company's by default), and how often it was loaded.
    std::function<QImage()> FonteLogotipo;
    int carregamentosLogotipo = 0;

private:
    bool m_logotipoCarregado = false;
};
