/*
 * Runs SQL with named values on the library's connection, either through a new query or by
 * rebinding one the caller already holds.
 */
#include "ConsultaComValores.h"

#include "U_ZORVA.h"
#include "db/Statements.h"

std::unique_ptr<platform::db::Query> AbreComValores(const QString &Sql, ValoresSql Valores)
{
    return platform::db::selectRows(BaseDados(), Sql, Valores);
}

void ExecutaComValores(const QString &Sql, ValoresSql Valores)
{
    platform::db::executeSql(BaseDados(), Sql, Valores);
}

void ReabreComValores(platform::db::Query *Consulta, ValoresSql Valores)
{
    Consulta->close();
    // Bound between close and open, so the reopened query runs with the new values.
    platform::db::bindValues(*Consulta, Valores);
    Consulta->open();
}
