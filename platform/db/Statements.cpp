#include "db/Statements.h"

#include "core/Errors.h"

namespace platform::db {

namespace {

std::unique_ptr<Query> prepared(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    auto q = std::make_unique<Query>(nullptr, db);
    q->setSql(sql);
    q->setPlan(plan);
    bindValues(*q, values);
    return q;
}

} // namespace

void bindValues(Query &query, NamedValues values)
{
    for (const auto &[name, value] : values)
        query.paramByName(QString::fromLatin1(name)).setValue(value);
}

QVariant selectValue(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    const std::unique_ptr<Query> q = prepared(db, sql, values, plan);
    q->open();
    if (q->isEmpty() || q->fieldCount() == 0)
        return {};
    return q->fields().at(0)->value();
}

Row::Row(std::unique_ptr<Query> query) : m_query(std::move(query)) {}
Row::Row(Row &&) noexcept = default;
Row &Row::operator=(Row &&) noexcept = default;
Row::~Row() = default;

Row::operator bool() const
{
    return m_query && m_query->active() && !m_query->isEmpty();
}

const Field &Row::operator[](const QString &column) const
{
    if (!*this)
        throw Exception(QStringLiteral("Nenhuma linha para ler a coluna '%1'").arg(column));
    return m_query->fieldByName(column);
}

Row selectRow(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    std::unique_ptr<Query> q = prepared(db, sql, values, plan);
    q->open();
    return Row(std::move(q));
}

bool rowExists(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    const std::unique_ptr<Query> q = prepared(db, sql, values, plan);
    q->open();
    return !q->isEmpty();
}

std::unique_ptr<Query> selectRows(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    std::unique_ptr<Query> q = prepared(db, sql, values, plan);
    q->open();
    return q;
}

int executeSql(Database &db, const QString &sql, NamedValues values, Plan plan)
{
    const std::unique_ptr<Query> q = prepared(db, sql, values, plan);
    return q->execSQL();
}

} // namespace platform::db
