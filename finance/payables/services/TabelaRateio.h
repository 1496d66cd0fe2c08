#pragma once
// The apportionment tables of the cost distribution: a table's description, and the shares of a
// stored title's value the table gives it (the database package adds them).
#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace tabela_rateio {

// Null when the table does not exist.
QVariant Descricao(platform::db::Database &db, const QVariant &tabela);

// Adds the table's shares to the title, in the caller's transaction.
void Aplica(platform::db::Database &db, qint64 tabela, qint64 sequencialTitulo);

// The lookup of the tables (table, description).
QString SqlPesquisa();

} // namespace tabela_rateio
