#pragma once
// Named statement parameters ("Params" of a query).
#include "db/Database.h"
#include "core/DateTime.h"
#include "db/Field.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {

// A list of values bound as one array parameter, so that a statement takes many rows at once
// ("INSERT ... SELECT ... FROM unnest(:PESOS1::numeric[], :PESOS2::numeric[]) WITH ORDINALITY"):
// decimals travel as numeric[] in their exact digits, whole numbers and keys as bigint[]. An
// empty list is an empty array, not NULL.
struct ArrayValue {
    unsigned int typeOid = 0; // the array type
    QByteArray text;          // the array in the server's text form: "{1.5,80}"
};
QVariant arrayValue(const QList<Decimal> &values);
QVariant arrayValue(const QList<qint64> &values);

class Param {
public:
    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }

    FieldType dataType() const { return m_type; }
    void setDataType(FieldType t) { m_type = t; }

    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &v);
    bool isNull() const { return m_value.isNull(); }
    void clear() { m_value = QVariant(); }

    void setAsString(const QString &v) { m_type = FieldType::String; m_value = v; }
    void setAsInteger(qint64 v) { m_type = FieldType::Integer; m_value = QVariant::fromValue(v); }
    // For float columns; exact values are bound with setAsDecimal or setAsCurrency.
    void setAsFloat(double v) { m_type = FieldType::Float; m_value = v; }
    // Bound as its exact decimal text, typed numeric.
    void setAsDecimal(const Decimal &v)
    {
        m_type = FieldType::BCD;
        m_value = toVariant(v);
    }
    void setAsCurrency(Currency v) { m_type = FieldType::BCD; m_value = toVariant(v); }
    void setAsDateTime(const QDateTime &v) { m_type = FieldType::DateTime; m_value = wallClock(v); }
    void setAsDate(const QDate &v) { m_type = FieldType::Date; m_value = makeDateTime(v); }
    void setAsBoolean(bool v) { m_type = FieldType::Boolean; m_value = v; }
    void setAsBytes(const QByteArray &v) { m_type = FieldType::Blob; m_value = v; }

    QString asString() const { return variantToText(m_value); }
    qint64 asInteger() const { return m_value.toLongLong(); }
    double asFloat() const { return m_value.toDouble(); }
    Decimal asDecimal() const { return variantToDecimal(m_value); }

    // The value in the server's text form. An empty text is sent as NULL.
    BoundValue bound() const;

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

class Params {
public:
    Params() = default;
    Params(const Params &) = delete;
    Params &operator=(const Params &) = delete;
    ~Params() { qDeleteAll(m_items); }

    int count() const { return int(m_items.size()); }
    Param *at(int i) const { return m_items.at(i); }
    Param *findParam(const QString &name) const;
    Param &paramByName(const QString &name) const; // raises when there is no such parameter
    Param &operator[](const QString &name) const { return paramByName(name); }

    // Rebuilds the list for the given names, keeping the values of names that stay.
    void rebuild(const QStringList &names);
    QList<BoundValue> boundValues() const;

private:
    QList<Param *> m_items;
};

} // namespace platform::db
