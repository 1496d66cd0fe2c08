#pragma once
// TCF_RFaturamentoEntradaReciboRelatorio: the layout of a receipt the rancher signs, two copies on
// one A4 page (10 mm margins): per copy, the company block with its logo beside a framed
// "Recibo" and "Valor Recebido", the declaration with the amount in figures and in words, what
// it pays for and the rancher's data, the signature line, and "1ª Via" or, over the second copy's
// text, a large "Cópia" with "2ª Via". The texts a receipt fills are named items of the layout;
// a receipt class fills them.
#include "report/Report.h"

#include <array>
#include <memory>

class TCF_RFaturamentoEntradaReciboRelatorio {
public:
    TCF_RFaturamentoEntradaReciboRelatorio();
    virtual ~TCF_RFaturamentoEntradaReciboRelatorio();
    TCF_RFaturamentoEntradaReciboRelatorio(const TCF_RFaturamentoEntradaReciboRelatorio &) = delete;
    TCF_RFaturamentoEntradaReciboRelatorio &operator=(const TCF_RFaturamentoEntradaReciboRelatorio &) = delete;

    platform::report::Report &Relatorio() { return *m_relatorio; }

    // The items of one copy (0: the first, 1: the second).
    struct Via {
        platform::report::Band *banda = nullptr;
        platform::report::Image *Logotipo = nullptr;
        platform::report::Label *RazaoSocial = nullptr, *Filial = nullptr, *Endereco = nullptr,
                                *InscricaoEstadual = nullptr, *Fax = nullptr, *Cgc = nullptr, *Valor = nullptr,
                                *Firma = nullptr, *ValorTexto = nullptr, *Extenso = nullptr, *Referente = nullptr,
                                *Pecuarista = nullptr, *Inscricao = nullptr, *Uf = nullptr, *Local = nullptr,
                                *Emissao = nullptr, *Nome = nullptr, *EnderecoPecuarista = nullptr, *Cidade = nullptr,
                                *CpfCnpj = nullptr, *NumeroVia = nullptr, *Copia = nullptr;
    };
    std::array<Via, 2> Vias;

private:
    std::unique_ptr<platform::report::Report> m_relatorio;
};
