#pragma once
// The scan of the sources for SQL that no unit registers: every string literal (adjacent
// literals joined, as the compiler joins them) whose text begins as a statement does must stand
// in a text that the unit of its file registers (a "%1" of a template stands for what the unit
// puts in its place). It also finds the library's connection named by its alias ("Data_Base")
// where code should use the connection it is given.
#include "db/SqlRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace statements_test {

// A literal of a source file: its first line and its text with the escapes read.
struct Literal {
    int linha = 0;
    QString texto;
};

// The string literals of a C++ source, in order; comments and character literals are passed over.
QList<Literal> literaisDe(const QString &fonte);

// Whether a literal's text begins as an SQL statement does (after blanks and comments): a
// statement's first word followed by more (a procedure call with its argument list).
bool pareceSql(const QString &texto);

// Whether `texto` stands in `registrado`, each "%N" of it, and each marker comment in capitals
// ("/*FILTRO*/") that the unit replaces, standing for any text.
bool estaEm(const QString &texto, const QString &registrado);

// What the scan finds in the .cpp and .h files under `pastas` (relative to `raiz`), one line
// each: "folder/file.cpp:line: text..." for SQL that the unit of its file does not register, and
// "folder/file.cpp:line: the connection by its alias" for a literal "Data_Base".
QStringList varreFontes(const QString &raiz, const QStringList &pastas,
                        const QList<platform::db::RegisteredSql> &registro);

} // namespace statements_test
