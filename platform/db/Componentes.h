#pragma once
// The named data components a window, a report or a data module makes for itself: a query with
// its statement and a data source over a dataset, owned by `dono` and named as the window's code
// and its tests call them.
#include "db/Query.h"

namespace platform::db {

// A query on the library's connection (or the one named), with its statement (none: set later).
inline Query *novaConsulta(QObject *dono, const QString &nome, const QString &sql = {},
                           const QString &conexao = kBaseDaBiblioteca)
{
    auto *q = new Query(dono, conexao);
    q->setObjectName(nome);
    if (!sql.isEmpty())
        q->setSql(sql);
    return q;
}

// The same on that connection itself.
inline Query *novaConsulta(QObject *dono, Database &db, const QString &nome, const QString &sql = {})
{
    auto *q = new Query(dono, db);
    q->setObjectName(nome);
    if (!sql.isEmpty())
        q->setSql(sql);
    return q;
}

inline DataSource *novaFonte(QObject *dono, const QString &nome, Dataset *dados)
{
    auto *ds = new DataSource(dono);
    ds->setObjectName(nome);
    ds->setDataSet(dados);
    return ds;
}

} // namespace platform::db
