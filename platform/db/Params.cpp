#include "db/Params.h"

#include "core/DateTime.h"
#include "core/Errors.h"

#include <charconv>
#include <cmath>

namespace platform::db {

namespace {
// Type codes of the server for the values we send; text goes untyped so the server reads it
// as whatever the statement compares it with.
constexpr unsigned int kBool = 16, kInt8 = 20, kNumeric = 1700, kTimestamp = 1114, kBytea = 17;
constexpr unsigned int kInt8Array = 1016, kNumericArray = 1231;

QByteArray doubleText(double d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, int(r.ptr - buf));
}
} // namespace

QVariant arrayValue(const QList<Decimal> &values)
{
    ArrayValue a{kNumericArray, QByteArray("{")};
    for (qsizetype i = 0; i < values.size(); ++i)
        a.text += (i ? "," : "") + values[i].toUtf8();
    a.text += '}';
    return QVariant::fromValue(a);
}

QVariant arrayValue(const QList<qint64> &values)
{
    ArrayValue a{kInt8Array, QByteArray("{")};
    for (qsizetype i = 0; i < values.size(); ++i)
        a.text += (i ? "," : "") + QByteArray::number(values[i]);
    a.text += '}';
    return QVariant::fromValue(a);
}

void Param::setValue(const QVariant &v)
{
    // An amount put in a variant by hand travels as the exact decimal it is.
    m_value = v.metaType() == QMetaType::fromType<Currency>() ? toVariant(v.value<Currency>()) : v;
    if (m_type != FieldType::Unknown)
        return;
    if (isDecimal(m_value)) {
        m_type = FieldType::BCD;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar: m_type = FieldType::Integer; break;
    case QMetaType::Double:
    case QMetaType::Float: m_type = FieldType::Float; break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: m_type = FieldType::DateTime; break;
    case QMetaType::Bool: m_type = FieldType::Boolean; break;
    case QMetaType::QByteArray: m_type = FieldType::Blob; break;
    case QMetaType::QString: m_type = FieldType::String; break;
    default: break;
    }
}

BoundValue Param::bound() const
{
    BoundValue b;
    if (m_value.isNull() || !m_value.isValid())
        return b;
    b.isNull = false;
    if (m_value.metaType() == QMetaType::fromType<ArrayValue>()) {
        const auto &a = *static_cast<const ArrayValue *>(m_value.constData());
        b.typeOid = a.typeOid;
        b.text = a.text;
        return b;
    }
    if (isDecimal(m_value) && m_type != FieldType::String && m_type != FieldType::Memo) {
        b.typeOid = kNumeric; // exact: never through double
        b.text = m_value.value<Decimal>().toUtf8();
        return b;
    }
    switch (m_type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
        if (m_value.typeId() == QMetaType::Double) {
            b.typeOid = kNumeric;
            b.text = doubleText(m_value.toDouble());
        } else if (m_value.typeId() == QMetaType::QString) {
            b.text = m_value.toString().trimmed().toUtf8();
        } else {
            b.typeOid = kInt8;
            b.text = QByteArray::number(m_value.toLongLong());
        }
        break;
    case FieldType::BCD:
        if (m_value.typeId() == QMetaType::QString) {
            b.text = m_value.toString().trimmed().toUtf8();
            break;
        }
        if (m_value.typeId() != QMetaType::Double && m_value.typeId() != QMetaType::Float &&
            m_value.typeId() != QMetaType::QDateTime) {
            b.typeOid = kNumeric;
            b.text = variantToDecimal(m_value).toUtf8();
            break;
        }
        [[fallthrough]];
    case FieldType::Float: {
        if (m_value.typeId() == QMetaType::QString) {
            b.text = m_value.toString().trimmed().toUtf8();
            break;
        }
        const double d = m_value.toDouble();
        if (!std::isfinite(d))
            throw Exception(QStringLiteral("Valor numérico inválido para o parâmetro %1").arg(m_name));
        b.typeOid = kNumeric;
        b.text = doubleText(d);
        break;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        QDateTime dt;
        if (m_value.typeId() == QMetaType::QDate)
            dt = makeDateTime(m_value.toDate());
        else if (m_value.typeId() == QMetaType::Double)
            dt = fromDayCount(m_value.toDouble());
        else if (m_value.typeId() == QMetaType::QString) {
            b.text = m_value.toString().toUtf8();
            break;
        } else
            dt = m_value.toDateTime();
        if (!dt.isValid()) {
            b.isNull = true;
            return b;
        }
        b.typeOid = kTimestamp;
        b.text = toSqlTimestamp(dt).toUtf8();
        break;
    }
    case FieldType::Boolean:
        b.typeOid = kBool;
        b.text = m_value.toBool() ? "true" : "false";
        break;
    case FieldType::Blob:
        b.typeOid = kBytea;
        b.text = "\\x" + m_value.toByteArray().toHex();
        break;
    default:
        b.text = variantToText(m_value).toUtf8();
        if (m_value.typeId() == QMetaType::QDateTime)
            b.text = toSqlTimestamp(m_value.toDateTime()).toUtf8();
        break;
    }
    if (b.text.isEmpty() && b.typeOid != kBytea)
        b.isNull = true; // an empty text is Null for the ERP's database
    return b;
}

Param *Params::findParam(const QString &name) const
{
    for (Param *p : m_items)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

Param &Params::paramByName(const QString &name) const
{
    if (Param *p = findParam(name))
        return *p;
    throw Exception(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Params::rebuild(const QStringList &names)
{
    QList<Param *> next;
    for (const QString &n : names) {
        Param *keep = findParam(n);
        if (keep) {
            m_items.removeOne(keep);
            next << keep;
        } else
            next << new Param(n);
    }
    qDeleteAll(m_items);
    m_items = next;
}

QList<BoundValue> Params::boundValues() const
{
    QList<BoundValue> out;
    out.reserve(m_items.size());
    for (Param *p : m_items)
        out << p->bound();
    return out;
}

} // namespace platform::db
