/*
 * Answers whether a title has any invoice link, and removes both kinds: the reference held in the
 * title's own row and the due-date rows that point to it.
 */
#include "NotasTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace notas_titulo_pagar {

namespace {

// Two EXISTS tests joined by OR give true or false, never null, so a title that is not stored
// reads as having no invoices.
constexpr platform::TextConstant kTemNotas = uR"SQL(SELECT /*PRG #4043*/
       EXISTS (SELECT 1 FROM zorva_fin.titulo_pagar t
                WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
                  AND t.sequencial_nota_entrada IS NOT NULL)
    OR EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota v
                WHERE v.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS tem_notas)SQL";
constexpr platform::TextConstant kDesvinculaTitulo = uR"SQL(UPDATE /*PRG #4043*/ zorva_fin.titulo_pagar
   SET sequencial_nota_entrada = NULL
 WHERE sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
constexpr platform::TextConstant kDesvinculaVencimentos = uR"SQL(DELETE /*PRG #4043*/ FROM zorva_mat.vencimentos_nota
 WHERE sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

ZORVA_SQL_UNIT({"kTemNotas", kTemNotas}, {"kDesvinculaTitulo", kDesvinculaTitulo},
               {"kDesvinculaVencimentos", kDesvinculaVencimentos});

} // namespace

bool TemNotas(Database &db, qint64 sequencial)
{
    return selectValue(db, kTemNotas, {{"SEQUENCIAL_TITULO_PAGAR", sequencial}}).toBool();
}

// For a title already unlinked the update writes null over null and the delete finds no row, so a
// second call changes nothing more.
void Desvincula(Database &db, qint64 sequencial)
{
    executeSql(db, kDesvinculaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", sequencial}});
    executeSql(db, kDesvinculaVencimentos, {{"SEQUENCIAL_TITULO_PAGAR", sequencial}});
}

} // namespace notas_titulo_pagar
