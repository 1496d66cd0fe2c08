#pragma once
// The SOAP contracts that every library registers when it loads and that nothing in the system
// calls: the transport-management service's cargo interface (unit WSCargas) with every message
// type, enumeration and array it carries. The classes are generated from the catalogues of this
// folder (docs/architecture.md, "Generated SOAP units").
#include "soap/Message.h"

#include <QList>

// Runs the initializations of the units in their order, each once per load (a second call
// registers nothing). Every plug-in's entry unit calls it from its load constructor.
void RegistraServicosTransporte();

// The generated units, in registration order.
QList<const platform::soap::XsUnit *> UnidadesTransporte();
