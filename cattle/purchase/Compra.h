#pragma once
// The cattle purchase orders as the other subsystems see them: the windows they may open, and
// the billing's windows the purchase orders open themselves. Every other header of this folder
// is private to it. The check of an accounting item as a ledger account of the company, which
// the billing's payment lines and the order's advances share, is its ContaContabil.h.
#include "ContaContabil.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

// The detail of a received order through the order list's hand-over (a hidden list filtered on
// that order, its change button pressed), shown modally over `dono`; the list is released
// afterwards, also after an error.
void AbreOrdemCompraRecebida(QWidget *dono, platform::Id idOrdemCompra);

// The purchase's login dialog ("Login"), shown modally over `dono`: whether the typed user and
// password opened a database connection, and that user.
struct LoginOrdemCompra {
    bool conectou = false;
    QString usuario;
};
LoginOrdemCompra PedeLoginOrdemCompra(QWidget *dono);

// "Detalhes Disponibilidade Caixa para os próximos 7 dias úteis": the daily purchase cash of
// company `codigoEmpresa` from `dataBase` (the server's date when none is given), searched and
// shown modally over `dono`.
void MostraDisponibilidadeCaixa(QWidget *dono, platform::Id codigoEmpresa, std::optional<QDate> dataBase);

// Windows of the billing, which the purchase orders open and the billing (above them) defines:
// the settlements of order `idOrdemCompra` ("Acerto"), shown modally over `dono`;
void AbreAcertosDaOrdem(QWidget *dono, platform::Id idOrdemCompra);
// the billing's permission dialog, asked on behalf of `dono`: true when it is granted.
bool PermissaoFaturamento(QWidget *dono);
