#pragma once
// The order of a new slip-code layout row: one more than the greatest order of every bank's rows
// (0 for the first row ever), from the one numbering routine inside the caller's transaction, so
// two clerks adding rows at once never get the same one.
#include <QtGlobal>

namespace platform::db {
class Database;
}

namespace ordem_config_boleto {

qint64 ProximaOrdem(platform::db::Database &db);

} // namespace ordem_config_boleto
