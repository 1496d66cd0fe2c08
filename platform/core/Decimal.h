#pragma once
// An exact decimal number: a signed 128-bit mantissa and a scale (the number of decimals, 0 to
// 38), so 310.123456 is 310123456 at scale 6. It holds the value of every NUMERIC(p,s) column at
// the column's scale, read from the server's text and bound back as text; nothing passes through
// double. `Currency` (four decimals, core/Currency.h) is the view of it that the ERP's amounts
// use: a Decimal at scale 4 converts to Currency and back exactly.
//
// How each operation rounds:
//   whole numbers, Currency          exact (implicit: `Decimal d = 5;`, `Decimal d = amount;`)
//   parse / fromText                 exact; a text with more digits than 38 keeps the decimals
//                                    that fit, rounded half away from zero as the server rounds
//   parse(text, scale, mode)         to the given scale by the given mode
//   a + b, a - b                     exact, at the larger scale
//   a * b                            exact, at the sum of the scales (past 38 decimals the last
//                                    ones are rounded half away from zero)
//   divide(a, b, scale, mode)        the exact quotient rounded once to `scale` by `mode`; there
//                                    is no operator /, so every quotient says how it rounds
//   rounded(scale, mode)             to exactly `scale` decimals (more decimals pad with zeros)
//   toCurrency(mode)                 rounded to four decimals by the mode
//   toDouble()                       the nearest double, for float columns and displays only
// Comparisons are by value whatever the scales (1.5 == 1.50). Every result that leaves the
// 128-bit range raises `platform::Exception` instead of wrapping.
#include "core/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <type_traits>

namespace platform {

class Decimal {
public:
    using Mantissa = __int128;
    static constexpr int kMaxScale = 38;

    constexpr Decimal() = default;

    // A whole number, at scale 0.
    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    constexpr Decimal(I whole) : m_mantissa(Mantissa(whole))
    {
    }
    // An amount, at scale 4.
    constexpr Decimal(Currency amount) : m_mantissa(amount.units()), m_scale(Currency::kDecimals) {}
    // A double becomes a decimal only through its text (parse), which states what it holds.
    template <typename F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
    Decimal(F) = delete;

    // The value mantissa / 10^scale. Raises for a scale outside 0..38.
    static Decimal fromMantissa(Mantissa mantissa, int scale);

    // Reads C text: optional blanks, sign, digits, optional point and decimals, optional
    // exponent ("1.5e-05", as the server writes some floats), blanks. The scale is the text's own
    // number of decimals (trailing zeros kept: "1.50" has scale 2). False (out untouched) for
    // anything else (an empty text, "NaN", digits the 128 bits cannot hold before the point).
    static bool parse(const char *text, qsizetype length, Decimal &out);
    static bool parse(QStringView text, Decimal &out);
    // The same, then rounded (or padded) to `scale` decimals by `mode`.
    static bool parse(const char *text, qsizetype length, int scale, Rounding mode, Decimal &out);
    // parse, raising "'text' não é um número decimal válido" where it gives false.
    static Decimal fromText(QStringView text);

    constexpr Mantissa mantissa() const { return m_mantissa; }
    constexpr int scale() const { return m_scale; }

    // Exact C text with `scale()` decimals ("310.123456", "-0.50", "7").
    QByteArray toUtf8() const;
    QString toString() const;
    // The same without trailing decimal zeros ("310.12", "-0.5", "7").
    QString toShortString() const;
    double toDouble() const;
    // Rounded to a whole number by `mode`; raises beyond 64 bits.
    qint64 toInteger(Rounding mode) const;
    // Rounded to four decimals by `mode`; raises beyond Currency's range.
    Currency toCurrency(Rounding mode = Rounding::HalfEven) const;

    // Rounded (or padded with zeros) to exactly `scale` decimals.
    Decimal rounded(int scale, Rounding mode) const;
    // The same value with no trailing decimal zeros.
    Decimal normalized() const;

    constexpr bool isZero() const { return m_mantissa == 0; }
    constexpr int sign() const { return m_mantissa > 0 ? 1 : (m_mantissa < 0 ? -1 : 0); }
    // Whether the value has no decimals other than zeros.
    bool isWhole() const;
    Decimal abs() const { return m_mantissa < 0 ? -*this : *this; }

    Decimal operator-() const;
    Decimal &operator+=(const Decimal &o);
    Decimal &operator-=(const Decimal &o);
    Decimal &operator*=(const Decimal &o);

    friend Decimal operator+(Decimal a, const Decimal &b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal &b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal &b) { return a *= b; }
    // The exact quotient a / b rounded once to `scale` decimals; a division by zero raises.
    friend Decimal divide(const Decimal &a, const Decimal &b, int scale, Rounding mode);

    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    Mantissa m_mantissa = 0;
    int m_scale = 0;
};

// Exact values travel inside QVariant (field values, parameters) as Decimal; QVariant's toDouble,
// toString, toLongLong and toInt convert them as toDouble, toShortString and
// toInteger(HalfAwayFromZero) do.
QVariant toVariant(const Decimal &d);
// An amount goes into a variant as the Decimal of its four decimals.
QVariant toVariant(Currency c);
bool isDecimal(const QVariant &v);
// Registers those conversions again when another library that had registered them went away.
void ensureDecimalConversions();

} // namespace platform
