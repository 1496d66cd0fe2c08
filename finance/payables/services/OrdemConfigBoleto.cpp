/*
 * Hands the numbering routine the greatest order stored for any bank, or -1 when the table is
 * empty so that the first row gets 0, and returns its answer.
 */
#include "OrdemConfigBoleto.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace {
constexpr platform::TextConstant kProximaOrdem =
    uR"SQL(SELECT /*PRG #6019 */ zorva.proximo_numero('ORDEM_CONFIG_BOLETO',
       CAST(coalesce((SELECT max(c.ordem) FROM zorva_fin.config_boleto c), -1) AS bigint), 1, 'TODOS'))SQL";
} // namespace

ZORVA_SQL_UNIT({"kProximaOrdem", kProximaOrdem});

namespace ordem_config_boleto {

qint64 ProximaOrdem(platform::db::Database &db)
{
    return platform::db::selectValue(db, kProximaOrdem).toLongLong();
}

} // namespace ordem_config_boleto
