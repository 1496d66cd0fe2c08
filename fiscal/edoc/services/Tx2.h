#pragma once
// TX2 text, the form in which the e-document manager takes a document: lines "field=value"
// grouped by block markers ("INCLUIR" ... "SALVAR", "INCLUIRITEM", "INCLUIRPARTE=" + part,
// "INCLUIRCOBRANCA"). A document is never composed by hand: each of its parts is a query whose
// column names are the field ids of the published layout (tag, underscore, the field's id in the
// layout's table: "VERSAO_A02", "CNF_B03") and whose last column is the row's key, which gives no
// line. The queries format every value; the writer only joins a value's lines into one, so a
// stored text with line breaks can never add a line (a marker) to the document.
#include <QString>
#include <QStringList>

namespace platform::db {
class Dataset;
}

namespace tx2 {

// One line per column of the current row, from the first to the one before the last: the column's
// name in capitals, "=", the value's lines trimmed and joined with one blank, trimmed. A null
// value gives no line; a query of fewer than two columns gives none.
void writeTx2Fields(QStringList &lista, const platform::db::Dataset &q);

// The lines of a document or batch, joined with CR LF as the manager reads them.
QString Texto(const QStringList &linhas);

} // namespace tx2
