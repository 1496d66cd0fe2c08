#include "core/Currency.h"

#include "core/Errors.h"

#include <QMetaType>
#include <QVariant>

#include <cmath>

namespace platform {

namespace {

using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 narrow(Wide v)
{
    if (v > Wide(kMax) || v < Wide(kMin))
        throw Exception(QStringLiteral("Currency value out of range"));
    return qint64(v);
}

// n / d rounded to a whole number by `mode`.
Wide divide(Wide n, Wide d, Rounding mode)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Wide q = n / d; // toward zero
    const Wide r = n % d;
    if (r == 0 || mode == Rounding::TowardZero)
        return q;
    const Wide twice = (r < 0 ? -r : r) * 2;
    const bool away = twice > d || (twice == d && (mode == Rounding::HalfAwayFromZero || q % 2 != 0));
    if (away)
        q += n < 0 ? -1 : 1;
    return q;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text as units; `exact` refuses digits that would need rounding.
bool parseUnits(const char *s, qsizetype n, bool exact, qint64 &out)
{
    qsizetype i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    while (n > i && isBlank(s[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    Wide units = 0;
    int digits = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        units = units * 10 + (s[i] - '0');
        if (units > Wide(kMax)) // more than the range can hold, even before the decimals
            return false;
    }
    units *= Currency::kScale;
    int decimals = 0;
    int next = 0;        // the first digit past the fourth decimal
    bool sticky = false; // any non-zero digit after it
    if (i < n && s[i] == '.') {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits, ++decimals) {
            const int d = s[i] - '0';
            if (decimals < Currency::kDecimals) {
                static constexpr int kWeight[] = {1000, 100, 10, 1};
                units += d * kWeight[decimals];
            } else if (decimals == Currency::kDecimals) {
                next = d;
            } else if (d != 0) {
                sticky = true;
            }
        }
    }
    if (i != n || digits == 0)
        return false;
    if (next != 0 || sticky) {
        if (exact)
            return false;
        if (next > 5 || (next == 5 && (sticky || units % 2 != 0)))
            ++units;
    }
    if (negative)
        units = -units;
    if (units > Wide(kMax) || units < Wide(kMin))
        return false;
    out = qint64(units);
    return true;
}

} // namespace

void Currency::overflow()
{
    throw Exception(QStringLiteral("Currency value out of range"));
}

qint64 Currency::wholeUnits(qint64 whole)
{
    qint64 units = 0;
    if (__builtin_mul_overflow(whole, kScale, &units))
        overflow();
    return units;
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw Exception(QStringLiteral("Invalid currency value"));
    if (value == 0.0)
        return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    const Wide mantissa = Wide(std::ldexp(fraction, 53));               // exact: 53 bits
    const int shift = exponent - 53;                                   // |value| = mantissa * 2^shift
    const Wide scaled = mantissa * kScale;
    Wide units = 0;
    if (shift >= 0) {
        overflow(); // 2^52 or more: far beyond the range once scaled
    } else if (-shift < 100) {
        const int s = -shift;
        units = scaled >> s;
        const Wide rest = scaled - (units << s);
        const Wide half = Wide(1) << (s - 1);
        if (rest > half || (rest == half && units % 2 != 0))
            ++units;
    }
    return fromUnits(narrow(value < 0 ? -units : units));
}

bool Currency::parse(const char *text, qsizetype length, Currency &out)
{
    return parseUnits(text, length, false, out.m_units);
}

bool Currency::parseExact(const char *text, qsizetype length, Currency &out)
{
    return parseUnits(text, length, true, out.m_units);
}

bool Currency::parse(QStringView text, Currency &out)
{
    const QByteArray latin = text.toLatin1();
    return parse(latin.constData(), latin.size(), out);
}

Currency Currency::fromText(QStringView text)
{
    Currency c;
    if (!parse(text, c))
        throw Exception(QStringLiteral("'%1' is not a valid currency value").arg(text));
    return c;
}

QByteArray Currency::toUtf8() const
{
    const bool negative = m_units < 0;
    // The magnitude as unsigned, so that the most negative amount has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    QByteArray out;
    if (negative)
        out += '-';
    out += QByteArray::number(magnitude / quint64(kScale));
    quint64 fraction = magnitude % quint64(kScale);
    if (fraction != 0) {
        int width = kDecimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += '.';
        out += QByteArray::number(fraction).rightJustified(width, '0');
    }
    return out;
}

QString Currency::toString() const
{
    return QString::fromLatin1(toUtf8());
}

Currency Currency::rounded(int decimals, Rounding mode) const
{
    if (decimals < 0 || decimals > kDecimals)
        throw Exception(QStringLiteral("A currency value rounds to 0 to 4 decimals, not %1").arg(decimals));
    static constexpr qint64 kStep[] = {10000, 1000, 100, 10, 1};
    const qint64 step = kStep[decimals];
    return fromUnits(narrow(divide(m_units, step, mode) * step));
}

Currency Currency::operator-() const
{
    if (m_units == kMin)
        overflow();
    return fromUnits(-m_units);
}

Currency &Currency::operator+=(Currency o)
{
    if (__builtin_add_overflow(m_units, o.m_units, &m_units))
        overflow();
    return *this;
}

Currency &Currency::operator-=(Currency o)
{
    if (__builtin_sub_overflow(m_units, o.m_units, &m_units))
        overflow();
    return *this;
}

Currency &Currency::operator*=(qint64 n)
{
    if (__builtin_mul_overflow(m_units, n, &m_units))
        overflow();
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    return Currency::fromUnits(narrow(divide(Wide(a.m_units) * b.m_units, Currency::kScale, Rounding::HalfEven)));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_units == 0)
        throw Exception(QStringLiteral("Division by zero"));
    return Currency::fromUnits(narrow(divide(Wide(a.m_units) * Currency::kScale, b.m_units, Rounding::HalfEven)));
}

// ---- amounts inside QVariant ----------------------------------------------------------------

namespace {

// Conversions of Qt's variants from Currency (toDouble, toString, toLongLong, toInt), registered
// by each library's copy of this code and removed when the library is unloaded, so that no
// registry entry points into code that is gone.
class VariantConversions {
public:
    VariantConversions() { ensure(); }
    ~VariantConversions()
    {
        const QMetaType ours = QMetaType::fromType<Currency>();
        for (const QMetaType &to : m_registered)
            QMetaType::unregisterConverterFunction(ours, to);
        QMetaType registered(ours.id());
        if (registered.iface() == ours.iface())
            QMetaType::unregisterMetaType(ours);
    }
    void ensure()
    {
        add<double>([](const Currency &c) { return c.toDouble(); });
        add<QString>([](const Currency &c) { return c.toString(); });
        add<qlonglong>([](const Currency &c) { return qlonglong(c.toInteger(Rounding::HalfAwayFromZero)); });
        add<int>([](const Currency &c) { return int(c.toInteger(Rounding::HalfAwayFromZero)); });
    }

private:
    template <typename To, typename F>
    void add(F f)
    {
        if (QMetaType::hasRegisteredConverterFunction<Currency, To>())
            return;
        if (QMetaType::registerConverter<Currency, To>(f))
            m_registered.append(QMetaType::fromType<To>());
    }
    QList<QMetaType> m_registered;
};

// Built when the first amount goes into a variant; destroyed (removing what it registered) when
// the library is unloaded or the program ends.
VariantConversions &variantConversions()
{
    static VariantConversions conversions;
    return conversions;
}

} // namespace

QVariant toVariant(Currency c)
{
    variantConversions();
    return QVariant::fromValue(c);
}

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

void ensureCurrencyConversions()
{
    variantConversions().ensure();
}

} // namespace platform
