#pragma once
// One-off statements on the library's database (BaseDados()), with their values bound by name:
// the typed calls of platform/db/Statements.h on the library's connection.
#include "db/Query.h"
#include "db/Statements.h"

#include <memory>

using ValoresSql = platform::db::NamedValues;

// Opens a query of its own.
std::unique_ptr<platform::db::Query> AbreComValores(const QString &Sql, ValoresSql Valores);
// Runs a statement that returns no rows.
void ExecutaComValores(const QString &Sql, ValoresSql Valores);
// Closes a window's query, binds the values and opens it again.
void ReabreComValores(platform::db::Query *Consulta, ValoresSql Valores);
