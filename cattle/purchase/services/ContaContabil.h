#pragma once
// The accounting item of a payment line as a ledger account. With the unified chart of accounts
// (configuration "plano_contas_unificado" = 1) an accounting item is the account number of a
// ledger account, and a payable title may be booked only on an item that is active, enabled for
// the financial module, the account of a ledger account of the company or of its head office
// (the company is a branch of it), and an account without child accounts.
//
// One check for every window that stores payment lines; the window shows its own text when the
// check refuses the item.
#include "core/Id.h"
#include "core/TextConstant.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

// The refusal texts of the settlement's payment lines and of an order's settlement list.
inline constexpr platform::TextConstant kContaContabilInvalida =
    u"Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
    u"Contas! ";
inline constexpr platform::TextConstant kContaContabilInvalidaEmpresa =
    u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
    u"configurá-la no cadastro de Plano de Contas! ";

namespace conta_contabil {

// What a payment line books: the company it belongs to and its accounting item.
struct Lancamento {
    platform::Id codigoEmpresa = 0;
    QVariant codigoEmpenho; // null or blank: no item
};

// The configuration "plano_contas_unificado" (0 when unset).
int PlanoContasUnificado(platform::db::Database &db);

// True when the item may be booked: the unified chart is off, the line has no item, or the item
// passes the rules above.
bool Aceita(platform::db::Database &db, const Lancamento &lancamento);

// The condition an accounting item (the column or expression `item`) meets when it is the
// account of a ledger account without children of the company :CODIGO_EMPRESA or of a company
// of which it is a branch. Shared by the check and the item lookups.
QString Condicao(const QString &item);

// The statement of the check (for the statement check).
QString SqlVerifica();

} // namespace conta_contabil
