/*
 * Re-sorts a query in place: it cuts the statement at the last ORDER BY marker line, appends a
 * fresh marker with the new clause, and reopens the query. Because the marker is written back, a
 * second sort replaces the first instead of piling up clauses.
 */
#include "U_OrdenacaoTitulo.h"

#include "db/SqlRegistry.h"

#include <QApplication>

namespace {
// The SQL-wait cursor while the statement runs; the default cursor comes back also on error.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};
} // namespace

ZORVA_SQL_UNIT({"kListaDeExemplo", kListaDeExemplo});

QString CampoEntreAspas(const QString &nomeCampo)
{
    QString n = nomeCampo;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

int UltimaLinhaCom(const QStringList &linhas, const QString &marcador)
{
    // Index 0 is not inspected, so a marker on the first line counts as not found.
    for (int i = int(linhas.size()) - 1; i > 0; --i)
        if (linhas[i].contains(marcador))
            return i;
    return 0;
}

void OrdenaPorCampo(platform::db::Query &query, const QString &nomeCampo, bool mantemWhere)
{
    CursorEspera cursor;
    QStringList sql = query.sql();
    const bool temWhere = query.sqlText().contains(kClausulaWhere);
    const int k = UltimaLinhaCom(sql, kClausulaOrderBy);
    if (k > 0)
        sql = sql.mid(0, k);
    if (mantemWhere ? !temWhere : k == 0)
        sql << kClausulaWhere;
    sql << kClausulaOrderBy << QStringLiteral("ORDER BY ") + CampoEntreAspas(nomeCampo);
    query.setSql(sql);
    query.open();
}
