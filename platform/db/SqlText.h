#pragma once
// Named parameters in SQL text: ":NAME" (letters, digits, '_', '$', '#') outside quoted text.
// "::" is never a parameter: it stays as written (a cast, or a doubled colon inside a comment).
#include <QString>
#include <QStringList>

namespace platform::db {

struct ParsedSql {
    QString sql;          // the text with each parameter replaced by $n
    QStringList names;    // the distinct parameter names, n-1 indexed, in order of first use
};

ParsedSql parseParameters(const QString &sql);

// Distinct parameter names of a text, in order of first use (as parseParameters().names).
QStringList parameterNames(const QString &sql);

} // namespace platform::db
