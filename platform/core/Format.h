#pragma once
// Number and date texts in the ERP's format notation, written with the plant's conventions
// (Brazilian Portuguese: decimal comma, dot for thousands, "dd/mm/yyyy"). Every window, grid,
// report and export formats through these routines; no process-wide locale is ever changed.
//
// Number formats ("##,###,##0.00", ",0.00", "#,0.00;(#,0.00)", "0000", "Total:,0"):
//   0      a digit, shown also when it is a leading or trailing zero
//   #      a digit, left out when it is a leading or trailing zero
//   .      the decimal point (the first one of a section); written as the decimal comma
//   ,      anywhere in a section: group the integer digits by thousands (written as dots)
//   'x' "x" quoted literal text; any other character is written as it stands
//   ;      separates the sections for positive, negative and zero values. A negative value
//          written with the first section gets a leading "-"; the negative section writes the
//          absolute value as its literals say. The zero section is used when the value rounds
//          to zero with the first section's decimals. An empty section falls back to the first.
// Doubles are taken to 15 significant digits and rounded half away from zero, so 2.345 with
// "0.00" gives "2,35" as the user reads it; currency amounts are written from their exact
// digits and rounded the same way. An empty format gives the general form (up to 15
// significant digits, or every digit of an amount, no grouping).
//
// Date formats ("dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss"): d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes when right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, "/" and ":",
// quoted literals. An empty format gives "c": the date, and the time when it is not midnight.
#include "core/Decimal.h"

#include <QDateTime>
#include <QString>

namespace platform {

QString formatFloat(const QString &format, double value);
QString formatCurrency(const QString &format, Currency value);
QString formatDecimal(const QString &format, const Decimal &value);
// A number held in a variant: exact values (Decimal) and whole numbers from their exact digits,
// anything else as a double; an empty format gives the general form of either.
QString formatNumber(const QString &format, const QVariant &number);
QString formatDateTime(const QString &format, const QDateTime &value);

// The general form of a number: up to 15 significant digits with the decimal comma.
QString floatToText(double value);
// The general form of an amount: its exact digits with the decimal comma, no trailing zeros.
QString currencyToText(Currency value);
QString decimalToText(const Decimal &value);

// Reads a number typed the plant's way ("1.234,56", "-12,5", "7"). Dots are thousands
// separators and are dropped; blanks around are ignored. False (value untouched) for anything
// else, an empty text included.
bool textToFloat(const QString &text, double &value);
// The same for an amount, read exactly (decimals past the fourth round half to even, as
// Currency::parse). False also when the amount is out of range.
bool textToCurrency(const QString &text, Currency &value);
// The same for an exact decimal, every typed decimal kept (Decimal::parse).
bool textToDecimal(const QString &text, Decimal &value);

// Reads a date typed as "dd/mm/yyyy" (two-digit years count from 2000 below 50, else 1900),
// optionally followed by "hh:nn" or "hh:nn:ss". False for anything else.
bool textToDateTime(const QString &text, QDateTime &value);

constexpr QChar kDecimalSeparator = u',';
constexpr QChar kThousandSeparator = u'.';
inline QString shortDateFormat() { return QStringLiteral("dd/mm/yyyy"); }

} // namespace platform
