/*
 * Decides whether the forecast of a line and day may be closed or reopened, and when it may,
 * leaves the change itself to the database package. Fecha and Reabre both start at OrdensDoDia,
 * which locks the orders and then counts them; those counts, and for a reopening the closed lots
 * as well, choose a Recusa or let the package routine run. The row locks last until the caller's
 * transaction ends, so the counted orders cannot change situation before the package runs.
 */
#include "PrevisaoEscala.h"

#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace previsao_escala {

namespace {

// The orders of the line and day, locked until the action ends; what is checked is read by the
// statements after it, which see what a buyer the lock waited for wrote.
constexpr platform::TextConstant kBloqueiaOrdens = uR"SQL(SELECT /*PRG# 3356*/ o.id_ordem_compra_gado
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_linha_producao = :ID_LINHA_PRODUCAO
   AND o.data_abate >= :DATA_ABATE AND o.data_abate < :DATA_ABATE + interval '1 day'
   FOR UPDATE OF o)SQL";

// Kept apart from the lock because PostgreSQL does not accept FOR UPDATE together with an
// aggregate such as count(*).
constexpr platform::TextConstant kSituacoes = uR"SQL(SELECT /*PRG# 3356*/ count(*) AS ordens,
       count(*) FILTER (WHERE o.situacao NOT IN ('AP', 'FE', 'RE', 'CA')) AS em_aberto
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_linha_producao = :ID_LINHA_PRODUCAO
   AND o.data_abate >= :DATA_ABATE AND o.data_abate < :DATA_ABATE + interval '1 day')SQL";

constexpr platform::TextConstant kBloqueiaLotes = uR"SQL(SELECT /*PRG# 3356*/ l.id_lote_abate
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE o.id_linha_producao = :ID_LINHA_PRODUCAO
   AND o.data_abate >= :DATA_ABATE AND o.data_abate < :DATA_ABATE + interval '1 day'
   FOR UPDATE OF l)SQL";

constexpr platform::TextConstant kLotesFechados = uR"SQL(SELECT /*PRG# 3356*/ count(*) AS lotes
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE o.id_linha_producao = :ID_LINHA_PRODUCAO
   AND o.data_abate >= :DATA_ABATE AND o.data_abate < :DATA_ABATE + interval '1 day'
   AND l.data_fechamento IS NOT NULL)SQL";

constexpr platform::TextConstant kFecharPrevisao =
    uR"SQL(SELECT /*PRG# 3356*/ zorva_pec.pkg_escala_ordem_compra__fechar_previsao_escala(:ID_LINHA_PRODUCAO, :DATA_ABATE))SQL";

constexpr platform::TextConstant kReabrirPrevisao =
    uR"SQL(SELECT /*PRG# 3356*/ zorva_pec.pkg_escala_ordem_compra__reabrir_previsao_escala(:ID_LINHA_PRODUCAO, :DATA_ABATE))SQL";

// With five orders, four in 'FE' and one outside the four listed situations, ordens is 5 and
// emAberto is 1, and Fecha refuses with OrdemEmAberto.
struct Contagem {
    qint64 ordens = 0, emAberto = 0;
};

Contagem OrdensDoDia(Database &db, const Dia &dia)
{
    const QDateTime data = platform::makeDateTime(dia.data);
    // The rows returned are not used: the statement runs for its locks, and must come before the
    // count.
    platform::db::selectRows(db, kBloqueiaOrdens, {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", data}});
    const platform::db::Row r =
        platform::db::selectRow(db, kSituacoes, {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", data}});
    return {r["ORDENS"].asLargeInt(), r["EM_ABERTO"].asLargeInt()};
}

} // namespace

ZORVA_SQL_UNIT({"kBloqueiaOrdens", kBloqueiaOrdens}, {"kSituacoes", kSituacoes}, {"kBloqueiaLotes", kBloqueiaLotes},
               {"kLotesFechados", kLotesFechados}, {"kFecharPrevisao", kFecharPrevisao},
               {"kReabrirPrevisao", kReabrirPrevisao});

std::optional<Recusa> Fecha(Database &db, const Dia &dia)
{
    const Contagem c = OrdensDoDia(db, dia);
    // Tested on its own because a day without orders also has emAberto at 0 and would pass the
    // next test.
    if (c.ordens == 0)
        return Recusa::SemOrdens;
    if (c.emAberto > 0)
        return Recusa::OrdemEmAberto;
    platform::db::selectValue(db, kFecharPrevisao,
                              {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", platform::makeDateTime(dia.data)}});
    return std::nullopt;
}

std::optional<Recusa> Reabre(Database &db, const Dia &dia)
{
    // A reopening uses just ordens from the count; orders in an open situation do not stop it.
    const Contagem c = OrdensDoDia(db, dia);
    const QDateTime data = platform::makeDateTime(dia.data);
    // Lots are locked after their orders, and before the count of closed ones, so that a lot being
    // closed meanwhile is waited for.
    platform::db::selectRows(db, kBloqueiaLotes, {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", data}});
    if (platform::db::selectValue(db, kLotesFechados, {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", data}})
            .toLongLong() > 0)
        return Recusa::EscalaFechada;
    if (c.ordens == 0)
        return Recusa::SemOrdens;
    platform::db::selectValue(db, kReabrirPrevisao, {{"ID_LINHA_PRODUCAO", dia.linha}, {"DATA_ABATE", data}});
    return std::nullopt;
}

} // namespace previsao_escala
