/*
 * Holds the one list of generated SOAP units and runs through it to initialize them, so a unit
 * added to UnidadesTransporte() is registered without any other change here.
 */
#include "Transporte.h"

#include "InvoiceCareServices1.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_MDE.h"

void RegistraServicosTransporte()
{
    for (const platform::soap::XsUnit *unit : UnidadesTransporte())
        unit->initialization();
}

QList<const platform::soap::XsUnit *> UnidadesTransporte()
{
    return {&WSCargas::kUnit,
            &WSNFe::kUnit,
            &WSCTe::kUnit,
            &WSMDFe::kUnit,
            &InvoiceCareServices1::kUnit,
            &WS_MDE::kUnit,
            &U_RoterizacaoVisilogWS::kUnit};
}
