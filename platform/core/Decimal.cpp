#include "core/Decimal.h"

#include "core/Errors.h"

#include <QList>
#include <QMetaType>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

using M = Decimal::Mantissa;
using U = unsigned __int128;

constexpr M kMax = M(~U(0) >> 1);
constexpr M kMin = -kMax - 1;

[[noreturn]] void outOfRange()
{
    throw Exception(QStringLiteral("Valor decimal fora do intervalo permitido"));
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw Exception(
            QStringLiteral("A decimal value has 0 to %1 decimals, not %2").arg(Decimal::kMaxScale).arg(scale));
}

// 10^n for n in 0..38 (10^38 < 2^127).
M pow10(int n)
{
    static const auto table = [] {
        std::array<M, Decimal::kMaxScale + 1> t{};
        t[0] = 1;
        for (int i = 1; i <= Decimal::kMaxScale; ++i)
            t[size_t(i)] = t[size_t(i - 1)] * 10;
        return t;
    }();
    return table[size_t(n)];
}

// m * 10^n, or false when it leaves the range.
bool scaleUp(M m, int n, M &out)
{
    while (n > Decimal::kMaxScale) {
        if (__builtin_mul_overflow(m, pow10(Decimal::kMaxScale), &m))
            return false;
        n -= Decimal::kMaxScale;
    }
    return !__builtin_mul_overflow(m, pow10(n), &out);
}

// n / d rounded to a whole number by `mode` (d != 0).
M divideRounded(M n, M d, Rounding mode)
{
    if (d < 0) {
        if (n == kMin || d == kMin)
            outOfRange();
        n = -n;
        d = -d;
    }
    M q = n / d; // toward zero
    const M r = n % d;
    if (r == 0 || mode == Rounding::TowardZero)
        return q;
    const U twice = U(r < 0 ? -r : r) * 2; // |r| < d <= 2^127, so no wrap
    const bool away = twice > U(d) || (twice == U(d) && (mode == Rounding::HalfAwayFromZero || q % 2 != 0));
    if (away)
        q += n < 0 ? -1 : 1;
    return q;
}

// m / 10^n rounded by `mode` (n >= 0).
M scaleDown(M m, int n, Rounding mode)
{
    if (n <= 0)
        return m;
    if (n > Decimal::kMaxScale) // |m| < 2^127 < 10^39 / 5: less than half a unit
        return 0;
    return divideRounded(m, pow10(n), mode);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Digits as text of |m|.
QByteArray magnitudeDigits(M m)
{
    U u = m < 0 ? U(0) - U(m) : U(m);
    if (u == 0)
        return QByteArrayLiteral("0");
    char buf[48];
    int i = int(sizeof buf);
    while (u != 0) {
        buf[--i] = char('0' + int(u % 10));
        u /= 10;
    }
    return QByteArray(buf + i, int(sizeof buf) - i);
}

// The text's digits and exponent, before they become a mantissa: the digits stay in the text (a
// run before the point and one after it), read as one sequence without its leading zeros.
struct Parsed {
    bool negative = false;
    const char *whole = nullptr, *fraction = nullptr;
    int wholeLength = 0, fractionLength = 0;
    int scale = 0; // decimals the digits carry (negative: trailing zeros to add)
    int size() const { return wholeLength + fractionLength; }
    char operator[](int i) const { return i < wholeLength ? whole[i] : fraction[i - wholeLength]; }
};

bool scan(const char *s, qsizetype n, Parsed &p)
{
    qsizetype i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    while (n > i && isBlank(s[n - 1]))
        --n;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        p.negative = s[i++] == '-';
    p.whole = s + i;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
        ++p.wholeLength;
    p.fraction = s + i;
    if (i < n && s[i] == '.') {
        p.fraction = s + i + 1;
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++p.scale)
            ++p.fractionLength;
    }
    if (p.size() == 0)
        return false;
    while (p.wholeLength > 0 && *p.whole == '0') {
        ++p.whole;
        --p.wholeLength;
    }
    if (p.wholeLength == 0)
        while (p.fractionLength > 0 && *p.fraction == '0') {
            ++p.fraction;
            --p.fractionLength;
        }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            negativeExponent = s[i++] == '-';
        int exponent = 0;
        int expDigits = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 4000)
                return false;
        }
        if (expDigits == 0)
            return false;
        p.scale += negativeExponent ? exponent : -exponent;
    }
    return i == n;
}

// The parsed digits at `scale` decimals (rounding by `mode` when fewer), or false out of range.
bool build(const Parsed &p, int scale, Rounding mode, M &out)
{
    const int length = p.size();
    const int cut = p.scale - scale; // digits dropped from the right (negative: zeros added)
    const int kept = cut > 0 ? std::max(length - cut, 0) : length;
    if (kept > 39)
        return false;
    M m = 0;
    for (int i = 0; i < kept; ++i)
        if (__builtin_mul_overflow(m, M(10), &m) || __builtin_add_overflow(m, M(p[i] - '0'), &m))
            return false;
    if (cut < 0 && !scaleUp(m, -cut, m))
        return false;
    // The first dropped digit decides; below it, any digit other than 0 makes it more than half.
    if (cut > 0 && length - cut >= 0 && kept < length && mode != Rounding::TowardZero) {
        const char first = p[kept];
        bool sticky = false;
        for (int i = kept + 1; i < length && !sticky; ++i)
            sticky = p[i] != '0';
        const bool up = first > '5' || (first == '5' && (sticky || mode == Rounding::HalfAwayFromZero || m % 2 != 0));
        if (up && __builtin_add_overflow(m, M(1), &m))
            return false;
    }
    out = p.negative ? -m : m;
    return true;
}

} // namespace

Decimal Decimal::fromMantissa(Mantissa mantissa, int scale)
{
    checkScale(scale);
    Decimal d;
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

bool Decimal::parse(const char *text, qsizetype length, Decimal &out)
{
    Parsed p;
    if (!scan(text, length, p))
        return false;
    int scale = std::clamp(p.scale, 0, kMaxScale);
    // Too many digits for 128 bits: keep the decimals that fit.
    M m = 0;
    while (!build(p, scale, Rounding::HalfAwayFromZero, m)) {
        if (scale == 0)
            return false;
        --scale;
    }
    out.m_mantissa = m;
    out.m_scale = scale;
    return true;
}

bool Decimal::parse(QStringView text, Decimal &out)
{
    const QByteArray latin = text.toLatin1();
    return parse(latin.constData(), latin.size(), out);
}

bool Decimal::parse(const char *text, qsizetype length, int scale, Rounding mode, Decimal &out)
{
    checkScale(scale);
    Parsed p;
    M m = 0;
    if (!scan(text, length, p) || !build(p, scale, mode, m))
        return false;
    out.m_mantissa = m;
    out.m_scale = scale;
    return true;
}

Decimal Decimal::fromText(QStringView text)
{
    Decimal d;
    if (!parse(text, d))
        throw Exception(QStringLiteral("'%1' não é um número decimal válido").arg(text));
    return d;
}

QByteArray Decimal::toUtf8() const
{
    QByteArray digits = magnitudeDigits(m_mantissa);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits = QByteArray(m_scale - digits.size() + 1, '0') + digits;
        digits.insert(digits.size() - m_scale, '.');
    }
    if (m_mantissa < 0)
        digits.prepend('-');
    return digits;
}

QString Decimal::toString() const
{
    return QString::fromLatin1(toUtf8());
}

QString Decimal::toShortString() const
{
    return normalized().toString();
}

double Decimal::toDouble() const
{
    const QByteArray text = toUtf8();
    return std::strtod(text.constData(), nullptr); // correctly rounded
}

qint64 Decimal::toInteger(Rounding mode) const
{
    const M whole = scaleDown(m_mantissa, m_scale, mode);
    if (whole > M(std::numeric_limits<qint64>::max()) || whole < M(std::numeric_limits<qint64>::min()))
        throw Exception(QStringLiteral("Valor inteiro fora do intervalo permitido"));
    return qint64(whole);
}

Currency Decimal::toCurrency(Rounding mode) const
{
    const M units = m_scale <= Currency::kDecimals ? [&] {
        M u = 0;
        if (!scaleUp(m_mantissa, Currency::kDecimals - m_scale, u))
            throw Exception(QStringLiteral("Valor monetário fora do intervalo permitido"));
        return u;
    }()
                                                   : scaleDown(m_mantissa, m_scale - Currency::kDecimals, mode);
    if (units > M(std::numeric_limits<qint64>::max()) || units < M(std::numeric_limits<qint64>::min()))
        throw Exception(QStringLiteral("Valor monetário fora do intervalo permitido"));
    return Currency::fromUnits(qint64(units));
}

Decimal Decimal::rounded(int scale, Rounding mode) const
{
    checkScale(scale);
    Decimal d;
    d.m_scale = scale;
    if (scale >= m_scale) {
        if (!scaleUp(m_mantissa, scale - m_scale, d.m_mantissa))
            outOfRange();
    } else {
        d.m_mantissa = scaleDown(m_mantissa, m_scale - scale, mode);
    }
    return d;
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    while (d.m_scale > 0 && d.m_mantissa % 10 == 0) {
        d.m_mantissa /= 10;
        --d.m_scale;
    }
    return d;
}

bool Decimal::isWhole() const
{
    return m_scale == 0 || m_mantissa % pow10(m_scale) == 0;
}

Decimal Decimal::operator-() const
{
    if (m_mantissa == kMin)
        outOfRange();
    return fromMantissa(-m_mantissa, m_scale);
}

namespace {
// Both mantissas at the larger scale.
void align(const Decimal &a, const Decimal &b, M &ma, M &mb, int &scale)
{
    scale = std::max(a.scale(), b.scale());
    if (!scaleUp(a.mantissa(), scale - a.scale(), ma) || !scaleUp(b.mantissa(), scale - b.scale(), mb))
        outOfRange();
}
} // namespace

Decimal &Decimal::operator+=(const Decimal &o)
{
    M a = 0, b = 0;
    int scale = 0;
    align(*this, o, a, b, scale);
    if (__builtin_add_overflow(a, b, &m_mantissa))
        outOfRange();
    m_scale = scale;
    return *this;
}

Decimal &Decimal::operator-=(const Decimal &o)
{
    M a = 0, b = 0;
    int scale = 0;
    align(*this, o, a, b, scale);
    if (__builtin_sub_overflow(a, b, &m_mantissa))
        outOfRange();
    m_scale = scale;
    return *this;
}

Decimal &Decimal::operator*=(const Decimal &o)
{
    M a = m_mantissa, b = o.m_mantissa;
    int sa = m_scale, sb = o.m_scale;
    // Past 38 decimals, or past 128 bits, the factors lose their last decimals (half away from
    // zero) until the product fits: the product keeps the 38 digits it can hold.
    M product = 0;
    while (sa + sb > kMaxScale || __builtin_mul_overflow(a, b, &product)) {
        const bool dropA = sa > 0 && (sb == 0 || (a < 0 ? -a : a) >= (b < 0 ? -b : b));
        if (dropA) {
            a = divideRounded(a, 10, Rounding::HalfAwayFromZero);
            --sa;
        } else if (sb > 0) {
            b = divideRounded(b, 10, Rounding::HalfAwayFromZero);
            --sb;
        } else {
            outOfRange();
        }
    }
    m_mantissa = product;
    m_scale = sa + sb;
    return *this;
}

Decimal divide(const Decimal &a, const Decimal &b, int scale, Rounding mode)
{
    checkScale(scale);
    if (b.m_mantissa == 0)
        throw Exception(QStringLiteral("Divisão por zero"));
    // a / b = (ma / 10^sa) / (mb / 10^sb); at `scale` decimals the quotient's mantissa is
    // ma * 10^(scale + sb - sa) / mb.
    const int shift = scale + b.m_scale - a.m_scale;
    M n = a.m_mantissa, d = b.m_mantissa;
    if (shift >= 0) {
        if (!scaleUp(n, shift, n))
            outOfRange();
    } else if (!scaleUp(d, -shift, d)) {
        // The divisor is so large that the quotient is 0 at this scale, or rounds to one unit.
        return Decimal::fromMantissa(0, scale);
    }
    return Decimal::fromMantissa(divideRounded(n, d, mode), scale);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (a.scale() == b.scale())
        return a.mantissa() <=> b.mantissa();
    if (a.sign() != b.sign())
        return a.sign() <=> b.sign();
    M ma = 0, mb = 0;
    int scale = 0;
    try {
        align(a, b, ma, mb, scale);
    } catch (const Exception &) {
        // One side is too large to scale: compare the whole parts, then the rest.
        const Decimal wa = a.rounded(0, Rounding::TowardZero), wb = b.rounded(0, Rounding::TowardZero);
        if (wa.mantissa() != wb.mantissa())
            return wa.mantissa() <=> wb.mantissa();
        return (a - wa) <=> (b - wb);
    }
    return ma <=> mb;
}

// ---- exact values inside QVariant -------------------------------------------------------------

namespace {

// Conversions of Qt's variants from Decimal (toDouble, toString, toLongLong, toInt), registered
// by each library's copy of this code and removed when the library is unloaded, so that no
// registry entry points into code that is gone.
class VariantConversions {
public:
    VariantConversions() { ensure(); }
    ~VariantConversions()
    {
        const QMetaType ours = QMetaType::fromType<Decimal>();
        for (const QMetaType &to : m_registered)
            QMetaType::unregisterConverterFunction(ours, to);
        QMetaType registered(ours.id());
        if (registered.iface() == ours.iface())
            QMetaType::unregisterMetaType(ours);
    }
    void ensure()
    {
        add<double>([](const Decimal &d) { return d.toDouble(); });
        add<QString>([](const Decimal &d) { return d.toShortString(); });
        add<qlonglong>([](const Decimal &d) { return qlonglong(d.toInteger(Rounding::HalfAwayFromZero)); });
        add<int>([](const Decimal &d) { return int(d.toInteger(Rounding::HalfAwayFromZero)); });
    }

private:
    template <typename To, typename F>
    void add(F f)
    {
        if (QMetaType::hasRegisteredConverterFunction<Decimal, To>())
            return;
        if (QMetaType::registerConverter<Decimal, To>(f))
            m_registered.append(QMetaType::fromType<To>());
    }
    QList<QMetaType> m_registered;
};

// Built when the first exact value goes into a variant; destroyed (removing what it
// registered) when the library is unloaded or the program ends.
VariantConversions &variantConversions()
{
    static VariantConversions conversions;
    return conversions;
}

} // namespace

QVariant toVariant(const Decimal &d)
{
    variantConversions();
    return QVariant::fromValue(d);
}

QVariant toVariant(Currency c)
{
    return toVariant(Decimal(c));
}

bool isDecimal(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

void ensureDecimalConversions()
{
    variantConversions().ensure();
}

} // namespace platform
