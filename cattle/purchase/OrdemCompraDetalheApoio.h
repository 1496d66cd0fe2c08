#pragma once
// What the order detail's lot, price, negotiation and release units share: their queries on the
// library's connection, whether a query has a current record, and a package routine run in a
// transaction of its own.
#include "db/Query.h"

#include <functional>

namespace ordem_compra_detalhe {

// A query of the window on the library's connection, named as the window's component.
platform::db::Query *Consulta(QObject *dono, const char *nome, const QString &sql);
// The query is open and has a current record.
bool Ativo(const platform::db::Query *q);
// Runs a routine's statement with its parameters in a transaction of its own.
void ExecutaRotina(QObject *dono, const QString &sql, const std::function<void(platform::db::Query &)> &parametros);

// Every item of the order takes the situation ("A" waiting for a price release, "L" released).
void SituacaoItens(QObject *dono, const QVariant &ordem, const QString &situacao);

} // namespace ordem_compra_detalhe
