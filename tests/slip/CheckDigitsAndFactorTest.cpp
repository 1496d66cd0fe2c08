// The standard's arithmetic: due-date factor, general digit, value field, typed line and barcode
// each way, against published values.
#include "QStringPrinter.h"
#include "core/Errors.h"
#include "slip/CheckDigits.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::slip;

// The FEBRABAN example slip (a real slip of bank 001, due 31/12/2007, R$ 1,00) as the standard's
// documentation prints it, and as the check-digit tests of the framework use it.
const QString kBarcode = QStringLiteral("00193373700000001000500940144816060680935031");
const QString kLinha = QStringLiteral("00190500954014481606906809350314337370000000100");
const QString kLinhaImpressa = QStringLiteral("00190.50095 40144.816069 06809.350314 3 37370000000100");

TEST(SlipArithmetic, DueDateFactorFollowsThePublishedTableAcrossTheTurnOf2025)
{
    // FEBRABAN, "Manual Operacional do Fator de Vencimento da Cobrança Bancária" (1000, 1001,
    // 9998, 9999) and the table; the new cycle as the banks' manuals print it (the
    // bank 104 layout manual, 67.119: 1000 on 22/02/2025, 1002 on 24/02/2025, 1667 on
    // 21/12/2026, 9999 on 13/10/2049).
    const struct {
        QDate data;
        int fator;
    } casos[] = {
        {QDate(2000, 7, 3), 1000},   {QDate(2000, 7, 4), 1001},  {QDate(2000, 7, 5), 1002},
        {QDate(2002, 5, 1), 1667},   {QDate(2010, 11, 17), 4789}, {QDate(2025, 2, 20), 9998},
        {QDate(2025, 2, 21), 9999},  {QDate(2025, 2, 22), 1000}, {QDate(2025, 2, 23), 1001},
        {QDate(2025, 2, 24), 1002},  {QDate(2026, 12, 17), 1663}, {QDate(2026, 12, 21), 1667},
        {QDate(2049, 10, 13), 9999}, {QDate(2049, 10, 14), 1000},
    };
    for (const auto &c : casos)
        EXPECT_EQ(dueDateFactor(c.data), c.fator) << qPrintable(c.data.toString());
    // no due date ever gives "0000" or a fifth digit
    for (QDate d(2000, 7, 3); d < QDate(2080, 1, 1); d = d.addDays(1)) {
        const int f = dueDateFactor(d);
        ASSERT_TRUE(f >= 1000 && f <= 9999) << qPrintable(d.toString());
    }
    EXPECT_THROW(dueDateFactor(QDate(2000, 7, 2)), platform::Exception);
    EXPECT_THROW(dueDateFactor(QDate()), platform::Exception);
}

TEST(SlipArithmetic, GeneralDigitWritesItsSpecialResultsAsOne)
{
    // the 43 digits of the example, and variants whose sums leave remainders 10, 0 and 1 (the
    // framework's check-digit tests show them valid with digit 1)
    EXPECT_EQ(barcodeCheckDigit(QString(kBarcode.left(4) + kBarcode.mid(5))), 3);
    for (const QString &b : {QStringLiteral("00191373700000001000500940144816060680935001"),
                            QStringLiteral("00191373700000001000500940144816060680935041"),
                            QStringLiteral("00191373700000001000500940144816060680935131")}) {
        EXPECT_EQ(barcodeCheckDigit(QString(b.left(4) + b.mid(5))), 1) << qPrintable(b);
        EXPECT_TRUE(isValidBarcode(b));
    }
}

TEST(SlipArithmetic, ValueFieldHoldsOneCentUpToTheLastTenDigitAmount)
{
    EXPECT_EQ(valueField(1), "0000000001");
    EXPECT_EQ(valueField(9999999999LL), "9999999999");
    EXPECT_THROW(valueField(9999999999LL + 1), platform::Exception);
    EXPECT_THROW(valueField(0), platform::Exception);
    EXPECT_THROW(valueField(-1), platform::Exception);
}

TEST(SlipArithmetic, TypedLineAndBarcodeConvertEachWay)
{
    EXPECT_EQ(typedLineFromBarcode(kBarcode), kLinha);
    EXPECT_EQ(barcodeFromTypedLine(kLinha), kBarcode);
    EXPECT_EQ(barcodeFromTypedLine(kLinhaImpressa), kBarcode);
    EXPECT_EQ(formatTypedLine(kLinha), kLinhaImpressa);
    EXPECT_TRUE(isValidTypedLineWithGeneralDigit(kLinha));
    EXPECT_THROW(typedLineFromBarcode(kBarcode.left(43)), platform::Exception);
    EXPECT_THROW(barcodeFromTypedLine(QStringLiteral("00190-50095 40144.816069 06809.350314 3 37370000000100")),
                 platform::Exception);
    EXPECT_FALSE(isValidBarcode(kBarcode.left(43)));
    EXPECT_FALSE(isValidTypedLine(QString(kLinha.left(46) + u'x')));
}

TEST(SlipArithmetic, AWrongDigitInEachOfTheFiveFieldsIsDetected)
{
    // positions (0-based) inside field 1, 2, 3, the general digit and field 5
    for (int pos : {2, 14, 25, 32, 40}) {
        QString errada = kLinha;
        errada[pos] = QChar(u'0' + (errada[pos].unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(isValidTypedLineWithGeneralDigit(errada)) << pos;
    }
}

} // namespace
