#pragma once
// One-off statements on the library's database, with their values bound by name.
#include "db/Query.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

using ValoresSql = std::initializer_list<std::pair<const char *, QVariant>>;

// Opens a query of its own.
std::unique_ptr<platform::db::Query> AbreComValores(const QString &Sql, ValoresSql Valores);
// Runs a statement that returns no rows.
void ExecutaComValores(const QString &Sql, ValoresSql Valores);
// Closes a window's query, binds the values and opens it again.
void ReabreComValores(platform::db::Query *Consulta, ValoresSql Valores);
