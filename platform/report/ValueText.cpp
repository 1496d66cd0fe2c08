#include "report/ValueText.h"

#include "core/Format.h"
#include "db/Field.h"

namespace platform::report {

namespace {
bool isNumber(const QVariant &v)
{
    if (isDecimal(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}
} // namespace

QString valueText(const QVariant &value, const QString &format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumber(value))
        return formatNumber(format, value);
    if (isDate(value))
        return formatDateTime(format, value.toDateTime());
    return db::variantToText(value);
}

QString fieldText(const db::Field &field, const QString &format)
{
    if (field.isNull())
        return {};
    const QString fmt = format.isEmpty() ? field.displayFormat() : format;
    switch (field.dataType()) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
        return fmt.isEmpty() ? QString::number(field.asLargeInt()) : formatFloat(fmt, double(field.asLargeInt()));
    case db::FieldType::Float:
        return formatFloat(fmt, field.asFloat());
    case db::FieldType::BCD:
        return formatNumber(fmt, field.value()); // an amount exactly
    case db::FieldType::Date:
        return formatDateTime(fmt.isEmpty() ? shortDateFormat() : fmt, field.asDateTime());
    case db::FieldType::Time:
        return formatDateTime(fmt.isEmpty() ? QStringLiteral("hh:nn:ss") : fmt, field.asDateTime());
    case db::FieldType::DateTime:
        return formatDateTime(fmt, field.asDateTime());
    default:
        return field.displayText();
    }
}

} // namespace platform::report
