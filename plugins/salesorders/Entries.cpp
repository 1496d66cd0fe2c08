// Entry points of the sales-order library.
#include "../Exports.h"

#include "U_Categoria_Pedido.h"
#include "U_Frame.h"

ZORVA_FRAME_EXPORTS

ZORVA_EXPORT void executa_categoria_pedido(void *, long modal)
{
    F_Categoria_Pedido = platform::ui::create<TF_Categoria_Pedido>();
    TF_Categoria_Pedido *form = F_Categoria_Pedido;
    QObject::connect(form, &QObject::destroyed, [] { F_Categoria_Pedido = nullptr; });
    ExibeFormulario(form, zorvaModal(modal));
}
