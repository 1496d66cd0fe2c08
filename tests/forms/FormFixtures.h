#pragma once
// The rows the form tests edit: a table of their own on the library's session, and a cached-update
// query over it as a browse window keeps one, with its data source and update statements.
#include "TestDatabase.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QWidget>
#include <memory>

namespace forms_test {

// Creates zorva.teste_registro (once per program) and empties it and the rights table.
void preparaBanco();
// Rights of the clerk's login (1 = denied).
void defineDireitos(int noInsert, int noUpdate, int noDelete);
// Rows of the table as "id:nome:valor" joined by '|', read on a connection of its own (so only
// what was committed shows).
QString linhasGravadas();
void insereLinha(int id, const QString &nome, const QString &valor = QStringLiteral("null"));

struct Registro {
    Registro();
    ~Registro();
    platform::db::Query q;
    platform::db::UpdateSQL upd;
    platform::db::DataSource ds;
};

// Shows a window as the active window of the application, for keyboard and focus tests.
void ativa(QWidget &w);

} // namespace forms_test
