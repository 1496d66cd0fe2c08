// Entry points of the cattle billing library.
#include "../Exports.h"

#include "U_FaturamentoEntrada.h"
#include "U_Frame.h"
#include "WS_CEP.h"

ZORVA_FRAME_EXPORTS

// The SOAP interfaces of the library's clients, registered when it loads.
__attribute__((constructor)) static void zorvaRegistraSoap()
{
    RegistraWS_CEP();
}

ZORVA_EXPORT void Ex_F_Faturamento(void *, long modal)
{
    F_FaturamentoEntrada = platform::ui::create<TF_FaturamentoEntrada>();
    TF_FaturamentoEntrada *form = F_FaturamentoEntrada;
    QObject::connect(form, &QObject::destroyed, [] { F_FaturamentoEntrada = nullptr; });
    ExibeFormulario(form, zorvaModal(modal));
}
