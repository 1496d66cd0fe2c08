#include "db/GroupedQuery.h"

#include "core/Errors.h"

#include <libpq-fe.h>

namespace platform::db {

GroupedQuery::GroupedQuery(QObject *parent, QString groupField, const QString &databaseName)
    : Query(parent, databaseName), m_groupField(std::move(groupField))
{
}

void GroupedQuery::readGroups()
{
    close();
    m_all.reset();
    m_showing = false;
    m_all = Query::openResult();
    open();
}

void GroupedQuery::showGroup(const QVariant &value)
{
    if (!m_all)
        readGroups();
    close();
    m_group = value.isNull() ? QByteArray() : value.toString().toUtf8();
    m_showing = !value.isNull();
    open();
}

void GroupedQuery::forgetGroups()
{
    close();
    m_all.reset();
    m_showing = false;
}

ResultPtr GroupedQuery::openResult()
{
    if (!m_all)
        m_all = Query::openResult();
    ResultPtr rows(PQcopyResult(m_all.get(), PG_COPYRES_ATTRS));
    if (!rows)
        throw Exception(QStringLiteral("Sem memória para as linhas do grupo"));
    const int coluna = PQfnumber(m_all.get(), m_groupField.toLower().toUtf8().constData());
    if (coluna < 0)
        throw Exception(QStringLiteral("O comando não tem a coluna %1").arg(m_groupField));
    if (!m_showing)
        return rows;
    const int colunas = PQnfields(m_all.get());
    for (int i = 0, n = PQntuples(m_all.get()), linha = 0; i < n; ++i) {
        if (PQgetisnull(m_all.get(), i, coluna) || m_group != PQgetvalue(m_all.get(), i, coluna))
            continue;
        for (int c = 0; c < colunas; ++c) {
            const bool nulo = PQgetisnull(m_all.get(), i, c);
            if (PQsetvalue(rows.get(), linha, c, nulo ? nullptr : PQgetvalue(m_all.get(), i, c),
                           nulo ? -1 : PQgetlength(m_all.get(), i, c)) != 1)
                throw Exception(QStringLiteral("Sem memória para as linhas do grupo"));
        }
        ++linha;
    }
    return rows;
}

} // namespace platform::db
