/*
 * Stores and clears the inconsistency messages of a receivable title, one row per message, through
 * two registered statements.
 */
#include "InconsistenciaTitulo.h"

#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace {

// The key comes from the sequence, so inserting the same text twice for a title asks for two
// separate rows.
constexpr platform::TextConstant kInsere = uR"SQL(INSERT /*PRG #4049*/ INTO ZORVA_FIN.TITULO_RECEB_INCONSISTENCIA
       (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, MENSAGEM)
VALUES (nextval('zorva_fin.sq_titulo_receb_inconsistencia'), :SEQUENCIAL_TITULO_RECEBER, :MSG))SQL";
// Filters by title alone, so one call removes every message the title has.
constexpr platform::TextConstant kApaga = uR"SQL(DELETE /*PRG #4049*/
  FROM zorva_fin.titulo_receb_inconsistencia
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

} // namespace

ZORVA_SQL_UNIT({"kInsere", kInsere}, {"kApaga", kApaga});

namespace inconsistencia_titulo {

void Insere(platform::db::Database &db, qint64 sequencialTituloReceber, const QString &mensagem)
{
    platform::db::executeSql(db, kInsere, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTituloReceber}, {"MSG", mensagem}});
}

void Apaga(platform::db::Database &db, qint64 sequencialTituloReceber)
{
    platform::db::executeSql(db, kApaga, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTituloReceber}});
}

QString SqlInsere()
{
    return kInsere;
}

} // namespace inconsistencia_titulo
