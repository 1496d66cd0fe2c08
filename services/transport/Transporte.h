#pragma once
// The SOAP contracts that every library registers when it loads and that nothing in the system
// calls: the transport-management service's cargo, NF-e, CT-e and MDF-e interfaces (units
// WSCargas, WSNFe, WSCTe, WSMDFe) with every message type, enumeration and array they carry, then
// the NF-e data service (InvoiceCareServices1), the remote data-module server of an NF-e service
// (WS_MDE, rpc style) and the routing service (U_RoterizacaoVisilogWS). The classes are generated
// from the catalogues of this folder (docs/architecture.md, "Generated SOAP units"). Each unit
// keeps its own copy of a type another unit also declares.
#include "soap/Message.h"

#include <QList>

// Runs the initializations of the units in their order, each once per load (a second call
// registers nothing). Every plug-in's entry unit calls it from its load constructor.
void RegistraServicosTransporte();

// The generated units, in registration order.
QList<const platform::soap::XsUnit *> UnidadesTransporte();
