/*
 * Widens a list of slaughter lots to the lots settled together with them. The work is one SQL
 * statement: LotesDoAcerto passes it the ids as an array and copies the rows out in the order the
 * server gives them, while SqlLotesDoAcerto hands out the same text.
 */
#include "Acertos.h"

#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace lotes_relatorio_acerto {
namespace {

// The lots considered, each with the lots of its live settlements (by lot number) or alone, in
// the order given; a lot found twice stays where it came first.
constexpr platform::TextConstant kLotesDoAcerto = uR"SQL(SELECT /*PRG# 3362*/ x.id_lote_abate
  FROM (SELECT coalesce(irm.id_lote_abate, c.id_lote_abate) AS id_lote_abate,
               min(c.ordem * 100000 + coalesce(irm.posicao, 0)) AS ordem
          FROM unnest(CAST(:LOTES AS numeric[])) WITH ORDINALITY AS c(id_lote_abate, ordem)
          LEFT JOIN LATERAL (
            SELECT s.id_lote_abate, row_number() OVER (ORDER BY s.numero_lote, s.id_lote_abate) AS posicao
              FROM (SELECT DISTINCT l.id_lote_abate, l.numero_lote
                      FROM zorva_pec.acerto_lote al
                      JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto AND a.cancelado = 0
                      JOIN zorva_pec.acerto_lote al2 ON al2.id_acerto = a.id_acerto
                      JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al2.id_lote_abate
                     WHERE al.id_lote_abate = c.id_lote_abate) s) irm ON true
         GROUP BY 1) x
 ORDER BY x.ordem)SQL";

} // namespace

QString SqlLotesDoAcerto()
{
    return kLotesDoAcerto;
}

QList<platform::Id> LotesDoAcerto(platform::db::Database &db, const QList<platform::Id> &considerados)
{
    QList<platform::Id> lotes;
    // An empty list has nothing to widen, so it returns empty without a query.
    if (considerados.isEmpty())
        return lotes;
    QList<qint64> ids;
    for (platform::Id id : considerados)
        ids.append(id);
    // Sort key: position in the list times 100000, plus the rank among the lots settled together.
    // A second lot without live settlement gets 200000; with two settled lots they get 200001 and
    // 200002. min() keeps the earliest key of a repeated lot.
    auto q = platform::db::selectRows(db, kLotesDoAcerto, {{"LOTES", platform::db::arrayValue(ids)}});
    for (; !q->eof(); q->next())
        lotes.append(q->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId());
    return lotes;
}

} // namespace lotes_relatorio_acerto

ZORVA_SQL_UNIT({"kLotesDoAcerto", lotes_relatorio_acerto::kLotesDoAcerto});
