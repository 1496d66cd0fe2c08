#pragma once
// Texts of the values a report prints: a field or a computed value in a display format.
#include <QString>
#include <QVariant>

namespace platform::db {
class Field;
}

namespace platform::report {

// The field's value in `format` (empty: the field's own display format, else its display text).
QString fieldText(const db::Field &field, const QString &format);
// A computed value (totals) in `format`; numbers without one as the data layer writes them.
QString valueText(const QVariant &value, const QString &format);

} // namespace platform::report
