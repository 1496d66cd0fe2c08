// Number and date texts in the ERP's format notation, written the plant's way.
#include "TestDatabase.h"
#include "U_Frame.h"
#include "core/Format.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The texts are UTF-8, since one format and its result contain 'º'; the test decodes both sides
// with fromUtf8.
struct NumberCase {
    const char *format;
    double value;
    const char *expected;
};

class FormatFloatCases : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatFloatCases, WritesTheValueAsTheFormatSays)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
        << c.format << " of " << c.value;
}

// Rounding comes before the other choices: 999.999 becomes 1000.00 and then gains its separator,
// -0.004 becomes zero and loses its sign, and 0.001 takes the third section and prints "Zero".
// Ties go away from zero: 0.125 gives 0,13 and 1234.5 gives 1.235, where rounding to even would
// give 0,12 and 1.234. An empty second section falls back to the first with a minus sign, so -2
// gives -2,00. Digits fill a pattern from the right around its literals, so 123456789 in
// 00000000-0 gives 12345678-9.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatFloatCases,
    testing::Values(
        // grouping and decimals
        NumberCase{"##,###,##0.00", 1234567.891, "1.234.567,89"}, NumberCase{"##,###,##0.00", 0, "0,00"},
        NumberCase{"##,###,##0.00", -1234.5, "-1.234,50"}, NumberCase{",0.00", 1234567.891, "1.234.567,89"},
        NumberCase{",0.00", 999.999, "1.000,00"}, NumberCase{"#,##0.00", 12.3, "12,30"},
        NumberCase{"########0.00", 1234567.8, "1234567,80"}, NumberCase{"0.00", 2.345, "2,35"},
        NumberCase{"0.00", 0.125, "0,13"}, NumberCase{"0.00", -0.004, "0,00"},
        NumberCase{"##,###,##0", 1234.5, "1.235"},
        // optional decimals and integer digits
        NumberCase{",#0.00##", 1.5, "1,50"}, NumberCase{",#0.00##", 1.23456, "1,2346"}, NumberCase{"0.##", 1, "1"},
        NumberCase{"#.00", 0.5, ",50"}, NumberCase{"0000", 42, "0042"}, NumberCase{"000000", 1234567, "1234567"},
        // sections
        NumberCase{"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"}, NumberCase{"#,0.00;(#,0.00)", 1234.5, "1.234,50"},
        NumberCase{"#,0.00;-#,0.00", -3, "-3,00"}, NumberCase{",0.00;-,0.00", -0.001, "0,00"},
        NumberCase{"0.00;(0.00);Zero", 0.001, "Zero"}, NumberCase{"0.00;;Zero", -2, "-2,00"},
        // literals
        NumberCase{"Total:,0", 1234, "Total:1.234"}, NumberCase{"Total:,0", 0, "Total:0"},
        NumberCase{"##,###,##0.00%", 12.5, "12,50%"}, NumberCase{"0 %", 5, "5 %"},
        NumberCase{"R$ #,0.00;-#,0.00", 3, "R$ 3,00"}, NumberCase{"00000000-0", 123456789, "12345678-9"},
        NumberCase{"'Nº' 000", 7, "Nº 007"},
        // the general form
        NumberCase{"", 1234.5, "1234,5"}, NumberCase{"", 0.1 + 0.2, "0,3"}, NumberCase{"", -7, "-7"}));

TEST(FormatDateTime, WritesDatesAndTimesAsTheFormatSays)
{
    // A one-digit day and month and an afternoon hour make padding and the 24-hour clock visible:
    // dd gives 05 while d gives 5. The text mm means the month after dd/ but the minutes after
    // hh:, so "dd/mm/yyyy hh:mm" gives 03 first and 07 last.
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},      {"d/m/yy", "5/3/24"},
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"}, {"dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
        {"dd/mm/yyyy h:nn", "05/03/2024 14:07"}, {"mmm/yyyy", "mar/2024"},
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"}, {"", "05/03/2024 14:07:09"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), dt), QString::fromUtf8(c.expected)) << c.format;
    // With an empty format the time is left out at exactly midnight, while 14:07:09 above is
    // written in full.
    EXPECT_EQ(formatDateTime(QString(), QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    // An invalid date-time gives an empty text, whatever the format.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime()), "");
}

TEST(TextToFloat, ReadsNumbersTypedThePlantsWay)
{
    double v = -1;
    // Blanks around the number are accepted, the points are dropped as grouping and the comma
    // starts the decimals.
    EXPECT_TRUE(textToFloat(QStringLiteral(" 1.234,56 "), v));
    EXPECT_DOUBLE_EQ(v, 1234.56);
    EXPECT_TRUE(textToFloat(QStringLiteral("-12,5"), v));
    EXPECT_DOUBLE_EQ(v, -12.5);
    for (const char *bad : {"", "abc", "1,2,3", "12a"}) {
        // The value is set again before each bad text, so the check after the call proves that a
        // failed conversion leaves the caller's variable untouched.
        v = 99;
        EXPECT_FALSE(textToFloat(QString::fromLatin1(bad), v)) << bad;
        EXPECT_EQ(v, 99);
    }
}

// A grid shows a field's value through its display format; without one, numbers keep the
// decimal comma and dates the short date.
TEST(FieldDisplayText, FollowsTheFieldsDisplayFormat)
{
    testing_support::attachLibrary();
    db::Query q;
    // The casts fix each column's type, since the default text depends on it: valor is 1234.50 in
    // the database, yet without a display format it shows as 1234,5.
    q.setSql(QStringLiteral("select 1234.5::numeric(12,2) valor, 7::integer qtd, 0.25::float8 taxa, "
                            "timestamp '2024-03-05 14:07:09' momento, null::numeric vazio"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).displayText(), "1234,5");
    EXPECT_EQ(q.fieldByName(QStringLiteral("taxa")).displayText(), "0,25");
    EXPECT_EQ(q.fieldByName(QStringLiteral("momento")).displayText(), "05/03/2024 14:07:09");
    // The formats are set while the query is open and apply to the current row at once, with no
    // reopening.
    q.fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    q.fieldByName(QStringLiteral("qtd")).setDisplayFormat(QStringLiteral("000"));
    q.fieldByName(QStringLiteral("momento")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    q.fieldByName(QStringLiteral("vazio")).setDisplayFormat(QStringLiteral("0.00"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).displayText(), "1.234,50");
    EXPECT_EQ(q.fieldByName(QStringLiteral("qtd")).displayText(), "007");
    EXPECT_EQ(q.fieldByName(QStringLiteral("momento")).displayText(), "05/03/2024");
    EXPECT_EQ(q.fieldByName(QStringLiteral("vazio")).displayText(), ""); // Null stays empty
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).asString(), "1234.5"); // the data text is unchanged
}

} // namespace
