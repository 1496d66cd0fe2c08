// The exact decimal of every NUMERIC value: its arithmetic and rounding rules, and values of each
// column kind (amounts, six-place unit prices, rates, weights) read through the data layer,
// computed here and compared with the server's own arithmetic on the same values.
#include "core/Decimal.h"
#include "TestDatabase.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using platform::Decimal;
using platform::Rounding;
using platform::db::Query;

namespace {

Decimal d(const char *text)
{
    return Decimal::fromText(QString::fromLatin1(text));
}

TEST(DecimalTest, KeepsTheDigitsOfItsTextAndComparesByValue)
{
    EXPECT_EQ(d("310.123456").toString(), "310.123456");
    EXPECT_EQ(d("-0.50").toString(), "-0.50");
    EXPECT_EQ(d("-0.50").scale(), 2);
    EXPECT_EQ(d("1.5e-05").toString(), "0.000015");
    EXPECT_EQ(d("1e+20").toString(), "100000000000000000000");
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_LT(d("-2.5"), d("-2.49"));
    EXPECT_GT(d("0.0000001"), Decimal(0));
    EXPECT_EQ(d("12.3400").toShortString(), "12.34");
    EXPECT_EQ(Decimal(platform::Currency::fromText(u"1.5")).toString(), "1.5000");
    // 38 digits fit; a longer fraction keeps what fits, rounded half away from zero as the server
    EXPECT_EQ(d("99999999999999999999999999999999999999").toString(), "99999999999999999999999999999999999999");
    EXPECT_EQ(d("0.333333333333333333333333333333333333335").toString(), "0.33333333333333333333333333333333333334");
    Decimal out;
    for (const char *bad : {"", "abc", "1.2.3", "NaN", "1e", "--1", "1e99999"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad), out)) << bad;
}

TEST(DecimalTest, RoundsOnlyWhereItIsAskedAndByTheNamedRule)
{
    struct Case {
        const char *value;
        int scale;
        const char *halfEven, *halfAway, *towardZero;
    };
    const Case cases[] = {
        {"2.125", 2, "2.12", "2.13", "2.12"},     {"2.135", 2, "2.14", "2.14", "2.13"},
        {"-2.125", 2, "-2.12", "-2.13", "-2.12"}, {"372148.1472", 2, "372148.15", "372148.15", "372148.14"},
        {"0.022625", 2, "0.02", "0.02", "0.02"},  {"0.005", 2, "0.00", "0.01", "0.00"},
        {"-0.005", 2, "0.00", "-0.01", "0.00"},   {"7", 3, "7.000", "7.000", "7.000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(d(c.value).rounded(c.scale, Rounding::HalfEven).toString(), c.halfEven) << c.value;
        EXPECT_EQ(d(c.value).rounded(c.scale, Rounding::HalfAwayFromZero).toString(), c.halfAway) << c.value;
        EXPECT_EQ(d(c.value).rounded(c.scale, Rounding::TowardZero).toString(), c.towardZero) << c.value;
    }
    // sums and products are exact at their scale; a quotient rounds once, as it is told
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_EQ((d("18000.000") * d("310.123456")).toString(), "5582222.208000000");
    EXPECT_EQ(divide(d("5582222.208000000"), Decimal(15), 2, Rounding::HalfEven).toString(), "372148.15");
    EXPECT_EQ(divide(Decimal(2), Decimal(3), 6, Rounding::HalfAwayFromZero).toString(), "0.666667");
    EXPECT_EQ(divide(Decimal(-2), Decimal(3), 6, Rounding::TowardZero).toString(), "-0.666666");
    EXPECT_EQ(d("1.00005").toCurrency(Rounding::HalfEven), platform::Currency(1));
    EXPECT_EQ(d("1.00005").toCurrency(Rounding::HalfAwayFromZero), platform::Currency::fromText(u"1.0001"));
    EXPECT_EQ(d("-7.5").toInteger(Rounding::HalfAwayFromZero), -8);
    EXPECT_THROW(divide(Decimal(1), Decimal(0), 2, Rounding::HalfEven), platform::Exception);
    EXPECT_THROW(d("99999999999999999999999999999999999999") * Decimal(10), platform::Exception);
    EXPECT_THROW(d("99999999999999999999999999999999999999") + d("99999999999999999999999999999999999999"),
                 platform::Exception);
    EXPECT_THROW(d("1e30").toCurrency(), platform::Exception);
}

TEST(DecimalTest, FormatsItsExactDigits)
{
    EXPECT_EQ(platform::formatDecimal(QStringLiteral("##,########,##0.00######"), d("310.123456")), "310,123456");
    EXPECT_EQ(platform::formatDecimal(QStringLiteral("#,##0.00"), d("-1234567.125")), "-1.234.567,13");
    EXPECT_EQ(platform::formatDecimal(QStringLiteral("#,##0.00"), d("12345678901234567.885")),
              "12.345.678.901.234.567,89"); // a double would lose the last digits
    EXPECT_EQ(platform::decimalToText(d("0.000015")), "0,000015");
    Decimal typed;
    ASSERT_TRUE(platform::textToDecimal(QStringLiteral("1.234,567891"), typed));
    EXPECT_EQ(typed.toString(), "1234.567891");
}

// Values of each column kind, as they come from the server; the client's products, sums and
// quotients of them against the server's own.
class DecimalColumnTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

struct ColumnCase {
    const char *kind;
    const char *typeA, *a; // the first value and its column type
    const char *typeB, *b;
    int divisor; // the product is divided by it (1: none)
    int scale;   // and rounded to these decimals, half away from zero (the server's round)
};

TEST_F(DecimalColumnTest, ProductsAndQuotientsOfEveryColumnKindMatchTheServer)
{
    const ColumnCase cases[] = {
        // weights (numeric(12,3)) by unit prices (numeric(15,6)) per arroba or per kilogram
        {"weight x price / arroba", "numeric(12,3)", "18000", "numeric(15,6)", "310.123456", 15, 2},
        {"weight x price / kg", "numeric(12,3)", "18000", "numeric(15,6)", "20.123456", 1, 2},
        {"tiny price", "numeric(12,3)", "452.5", "numeric(15,6)", "0.00005", 1, 2},
        {"largest weight and price", "numeric(12,3)", "999999999.999", "numeric(15,6)", "999999999.999999", 15, 2},
        {"negative weight", "numeric(12,3)", "-452.5", "numeric(15,6)", "0.333333", 1, 2},
        {"tie of a half cent", "numeric(12,3)", "1", "numeric(15,6)", "2.125", 1, 2},
        {"negative tie", "numeric(12,3)", "-1", "numeric(15,6)", "2.125", 1, 2},
        // amounts (numeric(15,2)) by rates in percent (numeric(7,4))
        {"amount x rate", "numeric(15,2)", "372148.15", "numeric(7,4)", "2.2500", 100, 2},
        {"amount x rate tie", "numeric(15,2)", "10.50", "numeric(7,4)", "5", 100, 2},
        {"largest amount x largest rate", "numeric(15,2)", "9999999999999.99", "numeric(7,4)", "999.9999", 100, 2},
        {"negative amount x rate", "numeric(15,2)", "-9999999999999.99", "numeric(7,4)", "1.5", 100, 2},
        // four-place amounts (numeric(15,4)) by weights, kept at six decimals
        {"amount4 x weight", "numeric(15,4)", "99999999999.9999", "numeric(12,3)", "0.001", 7, 6},
        // unit prices averaged by a quantity (numeric(12,3)) to six decimals
        {"price / quantity", "numeric(15,6)", "100", "numeric(12,3)", "3", 1, 6},
    };
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.kind);
        Query q;
        q.setSql(QStringLiteral("select cast(:A as %1) a, cast(:B as %2) b,\n"
                                "       round(cast(:A as %1) * cast(:B as %2) / :D, %3)::text produto,\n"
                                "       round(cast(:A as %1) / nullif(cast(:B as %2), 0), 6)::text quociente,\n"
                                "       (cast(:A as %1) + cast(:B as %2))::text soma")
                     .arg(QString::fromLatin1(c.typeA), QString::fromLatin1(c.typeB))
                     .arg(c.scale));
        q.paramByName(QStringLiteral("A")).setAsString(QString::fromLatin1(c.a));
        q.paramByName(QStringLiteral("B")).setAsString(QString::fromLatin1(c.b));
        q.paramByName(QStringLiteral("D")).setAsInteger(c.divisor);
        q.open();
        const Decimal a = q.fieldByName(QStringLiteral("A")).asDecimal();
        const Decimal b = q.fieldByName(QStringLiteral("B")).asDecimal();
        const Decimal produto = divide(a * b, Decimal(c.divisor), c.scale, Rounding::HalfAwayFromZero);
        EXPECT_EQ(produto.toString(), q.fieldByName(QStringLiteral("PRODUTO")).asString());
        EXPECT_EQ((a + b).toString(), q.fieldByName(QStringLiteral("SOMA")).asString());
        if (!b.isZero()) {
            EXPECT_EQ(divide(a, b, 6, Rounding::HalfAwayFromZero).toString(),
                      q.fieldByName(QStringLiteral("QUOCIENTE")).asString());
        }

        // the client's result bound back as a parameter is the server's value to the last digit
        Query back;
        back.setSql(QStringLiteral("select (:R = round(cast(:A as %1) * cast(:B as %2) / :D, %3))::int igual, "
                                   ":R::text texto")
                        .arg(QString::fromLatin1(c.typeA), QString::fromLatin1(c.typeB))
                        .arg(c.scale));
        back.paramByName(QStringLiteral("R")).setAsDecimal(produto);
        back.paramByName(QStringLiteral("A")).setAsDecimal(a);
        back.paramByName(QStringLiteral("B")).setAsDecimal(b);
        back.paramByName(QStringLiteral("D")).setAsInteger(c.divisor);
        back.open();
        EXPECT_EQ(back.fieldByName(QStringLiteral("IGUAL")).asInteger(), 1);
        EXPECT_EQ(back.fieldByName(QStringLiteral("TEXTO")).asString(), produto.toString());
    }
}

TEST_F(DecimalColumnTest, ColumnsKeepTheirScaleThroughEditPostAndTheirLargestValues)
{
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("create table if not exists public.decimal_teste (id integer primary key, peso numeric(12,3), "
                       "preco numeric(15,6), taxa numeric(7,4), valor numeric(15,2), codigo numeric(20));"
                       "grant all on public.decimal_teste to zorva_user;"
                       "delete from public.decimal_teste;"
                       "insert into public.decimal_teste values "
                       "(1, 999999999.999, 999999999.999999, 999.9999, 9999999999999.99, 99999999999999999999),"
                       "(2, -999999999.999, -999999999.999999, -999.9999, -9999999999999.99, 1)"));
    Query q;
    q.setSql(QStringLiteral("select id, peso, preco, taxa, valor, codigo from public.decimal_teste order by id"));
    platform::db::UpdateSQL u;
    u.modifySql << QStringLiteral("update public.decimal_teste set peso = :PESO, preco = :PRECO, taxa = :TAXA, "
                                  "valor = :VALOR, codigo = :CODIGO where id = :OLD_ID");
    q.setUpdateObject(&u);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("PRECO")).asDecimal().toString(), "999999999.999999");
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO")).asDecimal().toString(), "99999999999999999999");
    EXPECT_EQ(q.fieldByName(QStringLiteral("TAXA")).displayText(), "999,9999");
    // a value set with more decimals than the column holds is kept as set and rounded by the
    // server as it stores it
    q.edit();
    q.fieldByName(QStringLiteral("PRECO")).setAsDecimal(d("20.1234565"));
    q.fieldByName(QStringLiteral("PESO")).setAsString(QStringLiteral("452,5"));
    q.fieldByName(QStringLiteral("TAXA")).setAsDecimal(d("2.25"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("PRECO")).asDecimal().toString(), "20.1234565");
    q.post();
    for (q.first(); !q.eof(); q.next()) { // the others edited and posted as they were read
        q.edit();
        q.post();
    }
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select string_agg(concat_ws(' ', peso, preco, taxa, valor, codigo), ' | ' order by id) "
                  "from public.decimal_teste")),
              "452.500 20.123457 2.2500 9999999999999.99 99999999999999999999 | "
              "-999999999.999 -999999999.999999 -999.9999 -9999999999999.99 1");
}

} // namespace
