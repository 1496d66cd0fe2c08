#pragma once
// What the cattle billing library's load constructor registers, in its order: the postal-code
// client, then the transport-management contracts. Every test of this program that needs the
// registries loads them so, whichever of its tests runs first.
#include "Transporte.h"
#include "WS_CEP.h"

inline void carregaBiblioteca()
{
    RegistraWS_CEP();
    RegistraServicosTransporte();
}
