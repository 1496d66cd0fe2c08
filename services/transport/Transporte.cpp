#include "Transporte.h"

#include "WSCargas.h"

void RegistraServicosTransporte()
{
    for (const platform::soap::XsUnit *unit : UnidadesTransporte())
        unit->initialization();
}

QList<const platform::soap::XsUnit *> UnidadesTransporte()
{
    return {&WSCargas::kUnit};
}
