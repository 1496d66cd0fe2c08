#pragma once
// A column of a dataset: typed reads and writes of the active record, its old value, and the
// display settings the windows give it (label, width, format, visibility).
#include "core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {

class Dataset;

enum class FieldType {
    Unknown,
    String,
    Memo,
    Smallint,
    Integer,
    Largeint,
    Float,
    BCD, // exact decimal (the ERP's NUMBER columns)
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

enum class FieldKind { Data, Calculated };

// How a dataset provider uses a field when it writes updates itself.
enum ProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
using ProviderFlags = int;

class Field {
public:
    Field(Dataset *owner, QString name, FieldType type, FieldKind kind);

    Dataset *dataset() const { return m_owner; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    FieldKind fieldKind() const { return m_kind; }
    bool isCalculated() const { return m_kind == FieldKind::Calculated; }
    bool isBlob() const { return m_type == FieldType::Memo || m_type == FieldType::Blob; }
    bool isNumeric() const;
    int index() const { return m_index; }
    int size() const { return m_size; }

    // Current value of the active record.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // Null, or a text of blanks only: a field the clerk left empty.
    bool isBlank() const { return isNull() || asString().trimmed().isEmpty(); }
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const { return int(asLargeInt()); }
    double asFloat() const;
    // Exact for NUMERIC columns (read from the server's text); decimals past the fourth round
    // half to even, a float column converts as Currency::fromDouble; out of range raises.
    Currency asCurrency() const;
    // A text in the plant's date form ("dd/mm/yyyy") reads as that date.
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // Value when the record was read (edit state) or Null (insert state).
    QVariant oldValue() const;

    void setValue(const QVariant &v);
    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(QVariant::fromValue(v)); }
    void setAsFloat(double v) { setValue(v); }
    void setAsCurrency(Currency v) { setValue(toVariant(v)); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void clear() { setValue(QVariant()); }

    // Large objects (memo, picture) changed in the current record.
    bool isModified() const;

    // Display settings, kept from one opening of the dataset to the next.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &s) { m_label = s; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int w) { m_displayWidth = w; }
    QString displayFormat() const { return m_displayFormat; }
    // Controls showing the field repaint with the new format.
    void setDisplayFormat(const QString &f);
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &m) { m_editMask = m; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }
    bool required() const { return m_required; }
    void setRequired(bool v) { m_required = v; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a) { m_alignment = a; m_alignmentSet = true; }
    ProviderFlags providerFlags() const { return m_providerFlags; }
    void setProviderFlags(ProviderFlags f) { m_providerFlags = f; }

    // The value as a grid shows it (display format applied).
    QString displayText() const;

    // Converts a value to this field's type; text that is not a valid value raises.
    QVariant coerce(const QVariant &v) const;

private:
    friend class Dataset;
    Dataset *m_owner;
    QString m_name;
    FieldType m_type;
    FieldKind m_kind;
    int m_index = -1;      // column in the result, or slot among the calculated fields
    int m_size = 0;
    // Declared decimals of a NUMERIC column; -1 when the column declares none (computed values).
    // Fields declared here (calculated) hold currency amounts.
    int m_scale = Currency::kDecimals;
    bool m_active = false; // part of the dataset's current field list
    QString m_label, m_displayFormat, m_editMask;
    int m_displayWidth = 0;
    bool m_visible = true, m_readOnly = false, m_required = false;
    Qt::Alignment m_alignment;
    bool m_alignmentSet = false;
    ProviderFlags m_providerFlags = pfInUpdate | pfInWhere;
};

// The variant type and text conversions the whole data layer uses.
QString variantToText(const QVariant &v);
// A value as an amount: exact for amounts, whole numbers and texts (C form "1234.56" or the
// plant's "1.234,56"), Currency::fromDouble for doubles; Null gives 0. Raises for a text that is
// not a number and for values out of range.
Currency variantToCurrency(const QVariant &v);
// Two numeric values compared: exactly when both are amounts, else as doubles.
bool numericEqual(const QVariant &a, const QVariant &b);

// The value of a NUMERIC column from the server's text, by the column's declared decimals
// (`scale`, -1 for none): an amount (Currency) for 1 to 4 decimals, and for undeclared ones
// when the text has a point and at most four decimals; a double for whole-number columns (ids,
// codes, flags) and for values with more decimals than an amount holds.
QVariant numericValue(const char *text, int length, int scale);

} // namespace platform::db
