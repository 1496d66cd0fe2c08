#pragma once
// A column of a dataset: typed reads and writes of the active record, its old value, and the
// display settings the windows give it (label, width, format, visibility).
#include "core/Decimal.h"
#include "core/Id.h"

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
    // Declared decimals of a NUMERIC column, -1 when it declares none.
    int scale() const { return m_scale; }

    // Current value of the active record.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // Null, or a text of blanks only: a field the clerk left empty.
    bool isBlank() const { return isNull() || asString().trimmed().isEmpty(); }
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const { return int(asLargeInt()); }
    // A key (sequence numbers, codes): the whole number the column holds; a value with decimals
    // other than zeros raises. Null gives 0.
    Id asId() const;
    // For float columns (real, double precision); exact values are read with asDecimal.
    double asFloat() const;
    // The exact value of a NUMERIC column at its scale (read from the server's text, never
    // through double); whole-number columns at scale 0; a float column by its text. Null gives 0.
    Decimal asDecimal() const;
    // The four-decimal view of asDecimal: decimals past the fourth round half to even; out of
    // range raises.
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
    void setAsDecimal(const Decimal &v) { setValue(toVariant(v)); }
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
    // Calculated fields hold amounts at four decimals unless declared otherwise.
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
// A value as an exact decimal: exact for Decimal, whole numbers and texts (C form "1234.56" or
// the plant's "1.234,56"); a double by its shortest text (what it says, not its binary
// fraction); Null gives 0. Raises for a text that is not a number.
Decimal variantToDecimal(const QVariant &v);
// The same rounded to four decimals (half to even); raises for values out of range.
Currency variantToCurrency(const QVariant &v);
// Two numeric values compared: exactly when both are exact (Decimal or whole numbers), else as
// doubles.
bool numericEqual(const QVariant &a, const QVariant &b);

// The value of a NUMERIC column from the server's text, by the column's declared decimals
// (`scale`, -1 for none): a whole number (qint64) for a column of no decimals and for an
// undeclared value written without a point, when it fits 64 bits; otherwise a Decimal at the
// column's scale (the text's own scale when undeclared).
QVariant numericValue(const char *text, int length, int scale);

} // namespace platform::db
