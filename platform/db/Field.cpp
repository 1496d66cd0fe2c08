/*
 * Converts field values between the server's text, the variants a record holds and the typed
 * values callers ask for. A field stores no value itself: reads and writes go through the owning
 * dataset, which picks the record. Many typed reads first ask the dataset for the raw result text
 * and parse it directly; when there is none, as for an edited or calculated value, they convert
 * the variant from value(). Writes pass through coerce(), which brings a value to the field's type
 * or raises. The free functions at the top hold the conversions shared by both directions.
 */
#include "db/Field.h"

#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Dataset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::db {

// The decimal and currency types are registered at run time and have no constant to switch on, so
// they are tested before the switch.
QString variantToText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (isDecimal(v))
        return v.value<Decimal>().toShortString(); // as the value reads, without trailing zeros
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 shows as
        // 0.3.
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Float: return QString::number(v.toFloat(), 'g', 7);
    case QMetaType::QDateTime: {
        // A moment at exactly midnight shows as a plain date, since a date field holds its day as
        // a QDateTime at 00:00.
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

namespace {

// The shortest text that reads back as the double, as an exact decimal.
Decimal doubleAsDecimal(double d)
{
    // Infinity and NaN have no decimal form, so they raise here before any text is made.
    if (!std::isfinite(d))
        throw Exception(QStringLiteral("Valor numérico inválido"));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    Decimal out;
    if (!Decimal::parse(buf, r.ptr - buf, out))
        throw Exception(QStringLiteral("Valor numérico fora do intervalo permitido"));
    return out;
}

// ULongLong is left out because callers convert through toLongLong, which cannot hold its upper
// half. variantToDecimal has a separate case for it, and numericEqual compares it as a double.
bool isWholeNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

} // namespace

// Null gives a default Decimal, not an error. Text that cannot be read raises, so callers that
// accept blank text must test for it first, as coerce() does.
Decimal variantToDecimal(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (isDecimal(v))
        return v.value<Decimal>();
    if (v.metaType() == QMetaType::fromType<Currency>()) // QVariant::fromValue of an amount
        return Decimal(v.value<Currency>());
    if (isWholeNumber(v))
        return Decimal(v.toLongLong());
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return doubleAsDecimal(v.toDouble());
    case QMetaType::QDateTime: return doubleAsDecimal(toDayCount(v.toDateTime()));
    case QMetaType::QString: {
        const QString s = v.toString();
        Decimal d;
        // The order decides for a text both readings would take: Decimal::parse wins, and
        // textToDecimal is asked only after it refuses.
        if (Decimal::parse(s, d) || textToDecimal(s, d))
            return d;
        throw Exception(QStringLiteral("'%1' não é um número decimal válido").arg(s));
    }
    case QMetaType::ULongLong: return Decimal(v.toULongLong());
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    default: return Decimal(v.toLongLong());
    }
}

// Ties at the fourth decimal go to the even digit: 1.00005 becomes 1.0000 and 1.00015 becomes
// 1.0002.
Currency variantToCurrency(const QVariant &v)
{
    return variantToDecimal(v).toCurrency(Rounding::HalfEven);
}

// Two exact values are compared as decimals because doubles merge large keys: 9007199254740993 and
// 9007199254740992 are the same double. As soon as one side is neither a decimal nor a whole
// number, both are compared as doubles.
bool numericEqual(const QVariant &a, const QVariant &b)
{
    const bool exactA = isDecimal(a) || isWholeNumber(a), exactB = isDecimal(b) || isWholeNumber(b);
    if (exactA && exactB)
        return variantToDecimal(a) == variantToDecimal(b);
    return a.toDouble() == b.toDouble();
}

// A negative scale means the number of decimals is not known: the text then decides, and "12"
// becomes an integer while "12.50" becomes an exact decimal. With a known scale the decimal is
// rounded to it.
QVariant numericValue(const char *text, int length, int scale)
{
    // Whole numbers: keys, codes, flags, counts.
    if (scale == 0 || (scale < 0 && std::memchr(text, '.', size_t(length)) == nullptr &&
                       std::memchr(text, 'e', size_t(length)) == nullptr && length <= 18)) {
        qint64 whole = 0;
        const auto r = std::from_chars(text, text + length, whole);
        // The whole text must have been read. With scale 0, "1.5" stops at the point, falls
        // through and is rounded by the decimal parse to 2.
        if (r.ec == std::errc() && r.ptr == text + length)
            return QVariant::fromValue(whole);
    }
    Decimal d;
    const bool ok =
        scale >= 0 ? Decimal::parse(text, length, std::min(scale, Decimal::kMaxScale), Rounding::HalfAwayFromZero, d)
                   : Decimal::parse(text, length, d);
    // strtod takes no length, so the text has to end in a character it stops at, such as a
    // terminating zero.
    if (!ok) // "NaN", or more digits than 128 bits hold before the point
        return std::strtod(text, nullptr);
    return toVariant(d);
}

namespace {

// A number typed in C form or the plant's; raises for anything else.
double textToDouble(const QString &text)
{
    QString s = text.trimmed();
    bool ok = false;
    double r = s.toDouble(&ok);
    if (!ok)
        ok = textToFloat(s, r);
    if (!ok)
        throw Exception(QStringLiteral("'%1' não é um número válido").arg(text));
    return r;
}

} // namespace

// The owner is followed without a null check by every read and write, so a field needs a dataset
// that lives at least as long as it is used.
Field::Field(Dataset *owner, QString name, FieldType type, FieldKind kind)
    : m_owner(owner), m_name(std::move(name)), m_type(type), m_kind(kind)
{
}

bool Field::isNumeric() const
{
    switch (m_type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD: return true;
    default: return false;
    }
}

// An alignment set explicitly wins over the one derived from the type.
Qt::Alignment Field::alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    return isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant Field::value() const
{
    return m_owner->fieldValue(*this);
}

QVariant Field::oldValue() const
{
    return m_owner->fieldOldValue(*this);
}

bool Field::isModified() const
{
    return m_owner->fieldModified(*this);
}

QString Field::asString() const
{
    // Only text fields may take the server's text as it stands; numbers and dates go through
    // variantToText so that they get its formats.
    if (m_type == FieldType::String || m_type == FieldType::Memo)
        if (const auto r = m_owner->resultText(*this))
            return r->isNull ? QString() : QString::fromUtf8(r->text, r->length);
    return variantToText(value());
}

namespace {

// Numbers as the server writes them, read alike whatever the C locale of the process (under a
// locale whose decimal mark is a comma, strtod reads "1.5" as 1); a text they do not take
// whole ("NaN" aside, none the server writes) goes to the C library's reading.
qint64 serverInteger(const char *text, int length)
{
    qint64 v = 0;
    const auto r = std::from_chars(text, text + length, v);
    // Only an error sends the text on to strtoll, which clamps a number beyond 64 bits to the
    // nearest limit.
    return r.ec == std::errc() ? v : std::strtoll(text, nullptr, 10);
}

double serverReal(const char *text, int length)
{
    double v = 0;
    const auto r = std::from_chars(text, text + length, v);
    return r.ec == std::errc() && r.ptr == text + length ? v : std::strtod(text, nullptr);
}

} // namespace

// Null reads as 0. Fractions round half away from zero, 2.5 to 3 and -2.5 to -3, but a text value
// must be a whole number or it raises. Use asId() where rounding would pick the wrong record.
qint64 Field::asLargeInt() const
{
    if (m_type == FieldType::Smallint || m_type == FieldType::Integer || m_type == FieldType::Largeint)
        if (const auto r = m_owner->resultText(*this))
            return r->isNull ? 0 : serverInteger(r->text, r->length);
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 r = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' não é um número inteiro válido").arg(v.toString()));
        return r;
    }
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    if (isDecimal(v))
        return v.value<Decimal>().toInteger(Rounding::HalfAwayFromZero);
    return v.toLongLong();
}

// Unlike asLargeInt(), this never rounds: 12.00 gives 12, while 12.5 raises instead of naming
// record 13. Null gives 0.
Id Field::asId() const
{
    if (m_type == FieldType::Smallint || m_type == FieldType::Integer || m_type == FieldType::Largeint)
        return asLargeInt();
    if (isNull())
        return 0;
    const Decimal d = m_type == FieldType::String || m_type == FieldType::Memo
                          ? variantToDecimal(QVariant(asString().trimmed()))
                          : asDecimal();
    if (!d.isWhole())
        throw Exception(QStringLiteral("'%1' não é uma chave válida").arg(d.toString()));
    // The value is known to be whole here, so the rounding mode has no effect.
    return d.toInteger(Rounding::TowardZero);
}

// Null reads as 0 and a date as its day count. A text value must be in C form here, so "1,5"
// raises, although setValue() on a float field also tries textToFloat.
double Field::asFloat() const
{
    if (isNumeric())
        if (const auto r = m_owner->resultText(*this))
            return r->isNull ? 0.0 : serverReal(r->text, r->length);
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double r = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' não é um número válido").arg(v.toString()));
        return r;
    }
    if (v.typeId() == QMetaType::QDateTime)
        return toDayCount(v.toDateTime());
    return v.toDouble();
}

Decimal Field::asDecimal() const
{
    if (isNumeric())
        if (const auto r = m_owner->resultText(*this)) {
            if (r->isNull)
                return {};
            Decimal d;
            // A BCD column of known scale is rounded to it, half away from zero: "2.345" with
            // scale 2 gives 2.35. Other numeric fields keep each digit the server sent.
            const bool ok = m_type == FieldType::BCD && m_scale >= 0
                                ? Decimal::parse(r->text, r->length, std::min(m_scale, Decimal::kMaxScale),
                                                 Rounding::HalfAwayFromZero, d)
                                : Decimal::parse(r->text, r->length, d);
            if (!ok)
                throw Exception(
                    QStringLiteral("'%1' não é um número decimal válido").arg(QString::fromLatin1(r->text, r->length)));
            return d;
        }
    return variantToDecimal(value());
}

namespace {

// A plain number of the server ("-123.45") with at most `decimals` (and four) decimals and
// eighteen digits, as exact four-place units: what asDecimal and the four-place view give it,
// without their rounding, which such a text never needs. False for any other text.
bool plainUnits(const char *s, int n, int decimals, qint64 &units)
{
    // "-12.5" with two decimals allowed: the digits collect to 125 with fraction 1, three more
    // factors of ten make 125000, and the sign gives -125000 units, that is -12.5000.
    int i = 0;
    const bool negative = n > 0 && s[0] == '-';
    if (negative)
        ++i;
    qint64 v = 0;
    int digits = 0, fraction = -1;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            if (++digits > 18)
                return false;
            if (fraction >= 0)
                ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    // A fraction of -1 means no point was met, so "12" counts as zero decimals and gets all four
    // factors of ten. A text without digits, such as "-", is refused, and so is one with more
    // decimals than allowed, because it would need rounding.
    fraction = std::max(fraction, 0);
    if (digits == 0 || fraction > std::min(decimals, Currency::kDecimals))
        return false;
    for (int k = fraction; k < Currency::kDecimals; ++k)
        v *= 10;
    units = negative ? -v : v;
    return true;
}

} // namespace

// Two roundings can follow each other on the slow road: asDecimal() first rounds to the column's
// scale, half away from zero, then the result goes to four places, half to even. plainUnits()
// accepts only texts that neither step would change, so both roads agree.
Currency Field::asCurrency() const
{
    if (m_type == FieldType::BCD)
        if (const auto r = m_owner->resultText(*this)) {
            qint64 units = 0;
            if (r->isNull)
                return {};
            if (plainUnits(r->text, r->length, m_scale >= 0 ? m_scale : Currency::kDecimals, units))
                return Currency::fromUnits(units);
        }
    return asDecimal().toCurrency(Rounding::HalfEven);
}

// Null gives an invalid QDateTime. A double is read as a day count, and a text that textToDateTime
// refuses is left to QVariant's own conversion.
QDateTime Field::asDateTime() const
{
    if (m_type == FieldType::Date || m_type == FieldType::DateTime)
        if (const auto r = m_owner->resultText(*this))
            return r->isNull ? QDateTime() : fromSqlTimestamp(r->text, r->length);
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return fromDayCount(v.toDouble());
    // A date held as text ("dd/mm/yyyy", as lists show due dates) reads as that date.
    if (v.typeId() == QMetaType::QString) {
        QDateTime dt;
        if (textToDateTime(v.toString(), dt))
            return dt;
    }
    return v.toDateTime();
}

// Null and unrecognised texts read as false; nothing raises. A boolean column's result text is
// judged by its first letter alone.
bool Field::asBoolean() const
{
    if (m_type == FieldType::Boolean)
        if (const auto r = m_owner->resultText(*this))
            return !r->isNull && r->text[0] == 't';
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1") ||
               s == QLatin1String("S") || s == QLatin1String("Y");
    }
    return v.toBool();
}

// Text comes back as UTF-8, and Null as an empty array that cannot be told from empty contents.
QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

// Brings a value to the form the field's type keeps. An invalid QVariant stands for Null
// throughout, and blank text becomes Null for numbers, dates and booleans.
QVariant Field::coerce(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo: {
        // A number or date given to a text field is stored the way variantToText shows it, so the
        // double 1500.0 becomes "1500".
        const QString s = isText ? v.toString() : variantToText(v);
        if (s.isEmpty())
            return QVariant(); // an empty text is stored as Null, as the database does
        return s;
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: {
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const qint64 r = s.toLongLong(&ok);
            if (!ok)
                throw Exception(QStringLiteral("'%1' não é um número inteiro válido").arg(s));
            return m_type == FieldType::Largeint ? QVariant::fromValue(r) : QVariant(int(r));
        }
        // Numbers are treated more leniently than text: the double 2.5 is rounded to 3, while the
        // text "2.5" has raised above.
        const qint64 r = v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong();
        return m_type == FieldType::Largeint ? QVariant::fromValue(r) : QVariant(int(r));
    }
    case FieldType::BCD: {
        // Exact, as set: the server rounds it to the column's scale when it stores it (half away
        // from zero), and the value bound is the exact text. A whole number in a column of no
        // decimals stays an integer, as such columns read.
        if (isText && v.toString().trimmed().isEmpty())
            return QVariant();
        const Decimal d = isText ? variantToDecimal(QVariant(v.toString().trimmed())) : variantToDecimal(v);
        if (m_scale == 0 && d.isWhole()) {
            // Rounding to no decimals makes the mantissa the number itself: 7.00 may be held as
            // 700 with two decimals, and becomes 7. The mantissa can be wider than 64 bits, so its
            // range is tested before the cast; a larger value stays a decimal, as does 7.5.
            const Decimal whole = d.rounded(0, Rounding::TowardZero);
            if (whole.mantissa() <= std::numeric_limits<qint64>::max() &&
                whole.mantissa() >= std::numeric_limits<qint64>::min())
                return QVariant::fromValue(qint64(whole.mantissa()));
        }
        return toVariant(d);
    }
    case FieldType::Float: {
        if (isText && v.toString().trimmed().isEmpty())
            return QVariant();
        if (isText)
            return textToDouble(v.toString());
        if (v.typeId() == QMetaType::QDateTime)
            return toDayCount(v.toDateTime());
        return v.toDouble();
    }
    case FieldType::Boolean:
        if (isText) {
            const QString s = v.toString().trimmed().toUpper();
            if (s.isEmpty())
                return QVariant();
            // Text outside this list is stored as false and does not raise; only blank text gives
            // Null.
            return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1") ||
                   s == QLatin1String("S");
        }
        return v.toBool();
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        QDateTime dt;
        if (v.typeId() == QMetaType::Double)
            dt = fromDayCount(v.toDouble());
        else if (v.typeId() == QMetaType::QDate)
            dt = makeDateTime(v.toDate());
        else if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            if (!textToDateTime(s, dt)) { // "dd/mm/yyyy[ hh:nn[:ss]]", else ISO
                const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
                const QTime t = s.size() == 10     ? QTime(0, 0)
                                : s.at(10) == u' ' ? QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"))
                                                   : QTime();
                if (!d.isValid() || !t.isValid())
                    throw Exception(QStringLiteral("'%1' não é uma data válida").arg(s));
                dt = makeDateTime(d, t);
            }
        } else
            dt = wallClock(v.toDateTime());
        // A date field drops the time of day, so 05/03/2024 14:30 is kept as midnight of that day
        // and variantToText shows it without a time.
        if (m_type == FieldType::Date)
            dt.setTime(QTime(0, 0));
        return dt;
    }
    case FieldType::Blob:
        // Empty contents are stored as Null, like empty text. A string is kept as UTF-8, which
        // matches what asBytes() returns for text.
        if (v.typeId() == QMetaType::QByteArray)
            return v.toByteArray().isEmpty() ? QVariant() : v;
        return v.toString().isEmpty() ? QVariant() : QVariant(v.toString().toUtf8());
    case FieldType::Unknown: break;
    }
    return v;
}

// The conversion runs before the dataset is touched, so a value that raises leaves the record as
// it was.
void Field::setValue(const QVariant &v)
{
    m_owner->setFieldValue(*this, coerce(v));
}

void Field::setDisplayFormat(const QString &f)
{
    // Setting the same format again returns early and spares the attached controls a repaint.
    if (f == m_displayFormat)
        return;
    m_displayFormat = f;
    m_owner->fieldDisplayChanged();
}

QString Field::displayText() const
{
    // recordIndex() and not currentIndex(): during a RecordWalk the text must come from the record
    // being walked, as value() does.
    return m_owner->displayTextAt(m_owner->recordIndex(), *this);
}

} // namespace platform::db
