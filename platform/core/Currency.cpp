#include "core/Currency.h"

#include "core/Decimal.h"
#include "core/Errors.h"

#include <cmath>

namespace platform {

namespace {

using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 narrow(Wide v)
{
    if (v > Wide(kMax) || v < Wide(kMin))
        throw Exception(QStringLiteral("Valor monetário fora do intervalo permitido"));
    return qint64(v);
}

} // namespace

void Currency::overflow()
{
    throw Exception(QStringLiteral("Valor monetário fora do intervalo permitido"));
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
        throw Exception(QStringLiteral("Valor monetário inválido"));
    if (value == 0.0)
        return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    const Wide mantissa = Wide(std::ldexp(fraction, 53));            // exact: 53 bits
    const int shift = exponent - 53;                                 // |value| = mantissa * 2^shift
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

namespace {
// The text's value at four decimals as units, or false; `exact` refuses decimals that would need
// rounding. The text is read as the exact decimal it is (Decimal::parse).
bool parseUnits(const char *text, qsizetype length, bool exact, qint64 &units)
{
    // The C form only: no exponent.
    for (qsizetype i = 0; i < length; ++i)
        if (text[i] == 'e' || text[i] == 'E')
            return false;
    Decimal d;
    if (!Decimal::parse(text, length, d))
        return false;
    if (exact && d.normalized().scale() > Currency::kDecimals)
        return false;
    const Decimal at4 = d.scale() > Currency::kDecimals ? d.rounded(Currency::kDecimals, Rounding::HalfEven) : d;
    try {
        units = at4.toCurrency().units();
    } catch (const Exception &) {
        return false;
    }
    return true;
}
} // namespace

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
        throw Exception(QStringLiteral("'%1' não é um valor monetário válido").arg(text));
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
        throw Exception(QStringLiteral("Um valor monetário arredonda de 0 a 4 casas decimais, não %1").arg(decimals));
    return Decimal(*this).rounded(decimals, mode).toCurrency();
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

// The exact product or quotient (Decimal), rounded once to four places.
Currency operator*(Currency a, Currency b)
{
    return (Decimal(a) * Decimal(b)).toCurrency(Rounding::HalfEven);
}

Currency operator/(Currency a, Currency b)
{
    return divide(Decimal(a), Decimal(b), Currency::kDecimals, Rounding::HalfEven).toCurrency();
}

} // namespace platform
