#pragma once
// What the statement check and the plan check share: the statements a window or data module
// holds, the texts each one runs, and their preparation on the server.
#include "Janelas.h"

#include <QList>
#include <QPair>
#include <QString>

typedef struct pg_conn PGconn;

namespace statements_test {

// Every statement of a window or data module: its queries, the three statements of each update
// object and what the window runs outside its components.
QList<Declaracao> declaracoesDe(QObject &objeto, const QList<Declaracao> &outras = {});

// The texts a query runs: as written, and with each of its optional blocks switched (the name
// of the variant, "" for the text as written, and the text).
QList<QPair<QString, QString>> variantes(const QString &sql);

// Prepares one text under `nome` ("" for the unnamed statement); "" when the server accepts
// it, else the server's message. A parameter whose type only its value would tell is taken as
// text, as a bound text value would be. `parametros` receives the number of parameters.
QString prepara(PGconn *conn, const QString &sql, const char *nome = "", int *parametros = nullptr);

} // namespace statements_test
