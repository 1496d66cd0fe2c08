#pragma once
// The common shapes of a statement run once on a connection: one value, one row, whether a row
// exists, the rows of a query, and a statement that returns none, with its parameters given by
// name. Each runs on the connection it is given (the window's or the service's) through a query
// of its own, so values are bound and read exactly as the queries of the windows bind and read
// them (NUMERIC as exact decimals, dates in the plant's clock, an empty text as NULL).
//
//   const QVariant nome = selectValue(db, kNomeEmpresa, {{"CODIGO_EMPRESA", empresa}});
//   if (const Row r = selectRow(db, kAcerto, {{"ID_ACERTO", id}}))
//       valor = r["VALOR_LIQUIDO"].asCurrency();
//   executeSql(db, kEncerraAcerto, {{"ID_ACERTO", id}});
//   executeSql(db, kInsereTodas, {{"PESOS", arrayValue(pesos)}});   // many rows, one statement
#include "db/Query.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

namespace platform::db {

// The values of a statement's parameters, by name: {{"ID_ACERTO", id}, {"DATA", data}}. A name
// the statement does not have raises (a misspelt name is found at once); a parameter given no
// value is NULL.
using NamedValues = std::initializer_list<std::pair<const char *, QVariant>>;

// Each shape below plans its text for the values of each run unless given Database::Plan::Kept:
// one plan for the connection, for a text whose values pick its rows by their keys and that runs
// once per item of a long run (see Database::Plan).
using Plan = Database::Plan;

// Binds the values to the query's parameters by name.
void bindValues(Query &query, NamedValues values);

// The first column of the first row; a null value when the statement returns no row.
QVariant selectValue(Database &db, const QString &sql, NamedValues values = {}, Plan plan = Plan::ForValues);

// The first row of a statement, or none: `if (const Row r = selectRow(...)) r["COLUNA"]...`.
class Row {
public:
    Row() = default;
    explicit Row(std::unique_ptr<Query> query);
    Row(Row &&) noexcept;
    Row &operator=(Row &&) noexcept;
    ~Row();

    explicit operator bool() const;
    // A column of the row by name; raises when there is no row or no such column.
    const Field &operator[](const QString &column) const;

private:
    std::unique_ptr<Query> m_query;
};
Row selectRow(Database &db, const QString &sql, NamedValues values = {}, Plan plan = Plan::ForValues);

// Whether the statement returns at least one row.
bool rowExists(Database &db, const QString &sql, NamedValues values = {}, Plan plan = Plan::ForValues);

// The rows of a statement, in a query of the caller's, open on its first row.
std::unique_ptr<Query> selectRows(Database &db, const QString &sql, NamedValues values = {},
                                  Plan plan = Plan::ForValues);

// Runs a statement that returns no rows; the number of rows it touched.
int executeSql(Database &db, const QString &sql, NamedValues values = {}, Plan plan = Plan::ForValues);

} // namespace platform::db
