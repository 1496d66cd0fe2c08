#pragma once
// The stand-in of the purchase-order detail's "Solicitar Monitoramento" (the host's entry
// ex_monitoramento_propriedade): the order's property and receiving property go under key 26, the
// priority dialog asks with the order's priority, and a confirmed choice is asked of the
// monitoring service for the chosen property's CAR with the company's unit code; the clerk waits
// with "Aguarde" and reads the outcome in its message box. It stores nothing of the result: the
// order detail does.
#include "core/Id.h"

void SolicitaMonitoramentoDaOrdem(platform::Id idOrdemCompraGado);
