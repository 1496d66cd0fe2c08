#pragma once
// The arithmetic of the Brazilian banks' slip standard: modulo-10 and modulo-11 check digits, the
// 44-digit barcode with its general check digit, the 47-digit typed line with its field digits,
// and the due-date factor. One implementation serves the slips the system writes and the codes
// the payable side reads.
#include <QDate>
#include <QString>

namespace platform::slip {

// The ASCII digits of a text, in order.
QString onlyDigits(QStringView text);

// Modulo 10 with weights 2, 1, 2, ... from the rightmost digit, a two-digit product counted as
// the sum of its digits; 10 minus the remainder, 0 when the remainder is 0. Characters that are
// not digits are skipped.
int mod10Digit(QStringView digits);

// Modulo 11 with weights 2 up to `maxWeight` from the rightmost digit, starting again at 2;
// the raw result 11 minus the remainder (11 for a remainder of 0, 10 for a remainder of 1).
// Characters that are not digits are skipped. `sum` receives the weighted sum when given.
int mod11Value(QStringView digits, int maxWeight, int *sum = nullptr);

// The general check digit of a barcode given without it (43 digits): modulo 11, weights 2 to 9,
// the results 0, 1, 10 and 11 written as 1.
int barcodeCheckDigit(QStringView barcodeWithoutDigit);

// 44 digits whose general check digit (position 5) is right; any other length or a character
// that is not a digit gives false.
bool isValidBarcode(QStringView barcode);
// 47 digits whose three field digits (positions 10, 21 and 32) are right; any other length or a
// character that is not a digit gives false.
bool isValidTypedLine(QStringView line);
// The typed line's 47 digits also carry the barcode's general digit (position 33): true when
// the three field digits and the general digit are right.
bool isValidTypedLineWithGeneralDigit(QStringView line);

// The typed line (47 digits, no separators) of a 44-digit barcode, and back; the dots and blanks
// of a printed line are ignored. Both raise when the input is not 44 (47) digits.
QString typedLineFromBarcode(QStringView barcode);
QString barcodeFromTypedLine(QStringView line);
// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE" of 47 digits (raises otherwise).
QString formatTypedLine(QStringView line);

// The due-date factor: days since 07/10/1997, four digits. On 21/02/2025 it reached 9999 and
// from 22/02/2025 it counts again from 1000, in cycles of 9000 days (the banks' published rule:
// FEBRABAN, "Manual Operacional do Fator de Vencimento da Cobrança Bancária", and the banks'
// layout manuals after it, where 22/02/2025 is 1000 and 21/12/2026 is 1667). The older rule, a
// plain count of days, would write five digits for every due date since then. Raises for a
// date before 03/07/2000 (factor 1000 of the first cycle) or an invalid one.
int dueDateFactor(const QDate &dueDate);

// Value field of the barcode: the amount in cents, 10 digits. Raises below 1 cent or above
// 9999999999 cents (99.999.999,99).
QString valueField(qint64 cents);

} // namespace platform::slip
