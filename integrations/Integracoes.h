#pragma once
// The outside service integrations as the other subsystems see them: the taxpayer-registry query
// (a client object, and the rancher's active-CNPJ check that the saves of purchase orders and
// settlements make with it). Every other header of this folder and its subfolders is private to it.
#include "ConsultaCadastro.h"
#include "core/Id.h"

#include <QString>

// The taxpayer registry's word on the legal entity `cnpj` in state `uf`, asked through the
// e-document manager service of the session's company (`codigoEmpresa` is not used): 0 when its
// registration is active, 1 when it is registered and not active, -1 when the query could not be
// completed (no answer, an unexpected one, a connection failure). Never raises.
int ConsultaSituacaoCNPJ(platform::Id codigoEmpresa, const QString &cnpj, const QString &uf);
