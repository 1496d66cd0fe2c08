// Entry points of the sales-order library.
#include "../Exports.h"

#include "Transporte.h"
#include "U_Categoria_Pedido.h"
#include "U_Frame.h"
#include "U_Impressao_Frete_CTRC.h"
#include "U_TipoCobranca.h"

ZORVA_FRAME_EXPORTS

// The SOAP interfaces of the library's clients, registered when it loads.
__attribute__((constructor)) static void zorvaRegistraSoap()
{
    RegistraServicosTransporte();
}

ZORVA_EXPORT void executa_categoria_pedido(void *, long modal)
{
    F_Categoria_Pedido = platform::ui::create<TF_Categoria_Pedido>();
    TF_Categoria_Pedido *form = F_Categoria_Pedido;
    QObject::connect(form, &QObject::destroyed, [] { F_Categoria_Pedido = nullptr; });
    ExibeFormulario(form, zorvaModal(modal));
}

ZORVA_EXPORT void ex_especie_cobranca(void *, long modal)
{
    F_Especie_Cobranca = platform::ui::create<TF_Especie_Cobranca>();
    TF_Especie_Cobranca *form = F_Especie_Cobranca;
    QObject::connect(form, &QObject::destroyed, [] { F_Especie_Cobranca = nullptr; });
    ExibeFormulario(form, zorvaModal(modal));
}

// Freight-bill printouts: the argument is the address of the caller's variable holding its
// freight-bill list.
ZORVA_EXPORT void ex_Impressao_Frete_CTRC_Quessa(zorva::FreightBillList **form)
{
    ImpressaoFreteCTRC_Quessa(form);
}

ZORVA_EXPORT void ex_impressao_frete_ctrc_velmaro(zorva::FreightBillList **form)
{
    ImpressaoFreteCTRC_Velmaro(form);
}
