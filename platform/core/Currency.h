#pragma once
// Money as the ERP computes it: a fixed-point amount with four decimals, held as a signed 64-bit
// count of ten-thousandths (-922337203685477.5808 .. 922337203685477.5807). Amounts never pass
// through double unless a caller asks for one; every result that leaves the range raises
// `platform::Exception` instead of wrapping.
//
// How each conversion rounds:
//   whole numbers (int, qint64 ...)  exact (implicit: `Currency c = 5;`, `c > 0`)
//   fromDouble(d)                    the double's exact binary value times 10000, rounded to the
//                                    nearest unit (ties to even, the processor's default
//                                    rounding, as the ERP's currency conversions do; a double
//                                    never holds an exact half of a unit, so what it really holds
//                                    decides: 1.00005 is 1.0000500000000001... and gives 1.0001);
//                                    NaN, infinities and out-of-range values raise. 0.1 gives
//                                    0.1000 exactly.
//   parse / fromText (C text "-12.3456", the server's NUMERIC form)
//                                    exact up to four decimals; further decimals round to the
//                                    nearest unit with ties to even; parseExact refuses them
//   toDouble()                       the nearest double (one correctly rounded division for
//                                    amounts below 2^53 units)
//   toString()                       exact C text, trailing decimal zeros dropped ("12.5", "-3")
//   toInteger(mode)                  by the given mode
//   a * b, a / b (both Currency)     exact product or quotient, rounded to the nearest unit with
//                                    ties to even; a division by zero raises
//   a * n (integer)                  exact
//   rounded(decimals, mode)          explicit: ties to even, ties away from zero, or truncation
// Display texts go through the one format routine (`formatCurrency`, core/Format.h), which writes
// the exact digits and rounds ties away from zero to the format's decimals, as every number shown.
// Currency is the four-decimal view of `Decimal` (core/Decimal.h), the exact type of every
// NUMERIC value; inside a QVariant an amount travels as that Decimal.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <limits>
#include <type_traits>

namespace platform {

enum class Rounding {
    HalfEven,         // to the nearest; an exact half goes to the even neighbour
    HalfAwayFromZero, // to the nearest; an exact half goes away from zero
    TowardZero,       // drops the digits (truncation)
};

class Currency {
public:
    static constexpr int kDecimals = 4;
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;

    // A whole amount. Raises when it lies outside the range.
    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Currency(I whole)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64))
            if (whole > I(std::numeric_limits<qint64>::max()))
                overflow();
        m_units = wholeUnits(qint64(whole));
    }
    // A double becomes an amount only through fromDouble, which states how it rounds.
    template <typename F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
    Currency(F) = delete;

    static constexpr Currency fromUnits(qint64 units)
    {
        Currency c;
        c.m_units = units;
        return c;
    }
    static constexpr Currency maximum() { return fromUnits(std::numeric_limits<qint64>::max()); }
    static constexpr Currency minimum() { return fromUnits(std::numeric_limits<qint64>::min()); }

    static Currency fromDouble(double value);

    // Reads C text: optional blanks, sign, digits, optional point and decimals, blanks. False
    // (out untouched) for anything else or out of range. parseExact also refuses a text that
    // needs rounding (more than four decimals other than trailing zeros).
    static bool parse(const char *text, qsizetype length, Currency &out);
    static bool parseExact(const char *text, qsizetype length, Currency &out);
    static bool parse(QStringView text, Currency &out);
    // The same; raises "'text' não é um valor monetário válido" where parse gives false.
    static Currency fromText(QStringView text);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(kScale); }
    QString toString() const;
    QByteArray toUtf8() const;
    qint64 toInteger(Rounding mode) const { return rounded(0, mode).m_units / kScale; }

    // Rounded to 0..4 decimals by the given mode.
    Currency rounded(int decimals, Rounding mode) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr int sign() const { return m_units > 0 ? 1 : (m_units < 0 ? -1 : 0); }
    Currency abs() const { return m_units < 0 ? -*this : *this; }

    Currency operator-() const;
    Currency &operator+=(Currency o);
    Currency &operator-=(Currency o);
    Currency &operator*=(qint64 n);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, qint64 n) { return a *= n; }
    friend Currency operator*(qint64 n, Currency a) { return a *= n; }
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);

    friend constexpr bool operator==(const Currency &a, const Currency &b) = default;
    friend constexpr std::strong_ordering operator<=>(const Currency &a, const Currency &b) = default;

private:
    [[noreturn]] static void overflow();
    static qint64 wholeUnits(qint64 whole);
    qint64 m_units = 0;
};

} // namespace platform
