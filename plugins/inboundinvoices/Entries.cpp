// Entry points of this library; its windows' entries join them as they are built.
#include "../Exports.h"

#include "Transporte.h"
#include "U_Categoria_Nota_Entrada.h"
#include "U_Frame.h"

ZORVA_FRAME_EXPORTS

// The SOAP interfaces of the library's clients, registered when it loads.
__attribute__((constructor)) static void zorvaRegistraSoap()
{
    RegistraServicosTransporte();
}

ZORVA_EXPORT void ex_categoria_nota_entrada(void *, long modal)
{
    F_Categoria_Nota_Entrada = platform::ui::create<TF_Categoria_Nota_Entrada>();
    TF_Categoria_Nota_Entrada *form = F_Categoria_Nota_Entrada;
    QObject::connect(form, &QObject::destroyed, [] { F_Categoria_Nota_Entrada = nullptr; });
    ExibeFormulario(form, zorvaModal(modal));
}
