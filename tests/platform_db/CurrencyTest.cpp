// Exact money: the values a double gets wrong, the rounding rules of every conversion, the
// range limits, and NUMERIC columns travelling through datasets and parameters unchanged.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "controls/DBGrid.h"
#include "db/Query.h"
#include "report/Report.h"
#include "report/ValueText.h"

#include <gtest/gtest.h>

using platform::Currency;
using platform::Rounding;
using namespace platform::db;

namespace {

Currency c(const char *text)
{
    return Currency::fromText(QString::fromLatin1(text));
}

TEST(CurrencyTest, SumsThatADoubleGetsWrongAreExact)
{
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(c("0.1") + c("0.2"), c("0.3"));
    EXPECT_EQ(Currency::fromDouble(0.1) + Currency::fromDouble(0.2), c("0.3"));

    // 10,000 instalments of one cent, and of 12.3456
    double cents = 0;
    Currency exact;
    Currency instalments;
    for (int i = 0; i < 10000; ++i) {
        cents += 0.01;
        exact += c("0.01");
        instalments += c("12.3456");
    }
    EXPECT_NE(cents, 100.0);
    EXPECT_EQ(exact, Currency(100));
    EXPECT_EQ(instalments, Currency(123456));
    EXPECT_EQ(c("12.3456") * 10000, Currency(123456));

    // a total split in three and put back together loses exactly the rounded remainder
    const Currency third = Currency(1000) / Currency(3);
    EXPECT_EQ(third, c("333.3333"));
    EXPECT_EQ(Currency(1000) - third * 3, c("0.0001"));
}

struct RoundCase {
    const char *value;
    int decimals;
    const char *halfEven, *halfAway, *towardZero;
};

TEST(CurrencyTest, RoundsByTheNamedRule)
{
    const RoundCase cases[] = {
        {"1.005", 2, "1", "1.01", "1"},            // a double holds 1.00499999999999989...
        {"1.015", 2, "1.02", "1.02", "1.01"},
        {"2.345", 2, "2.34", "2.35", "2.34"},
        {"-2.345", 2, "-2.34", "-2.35", "-2.34"},  // negative halves
        {"-0.125", 2, "-0.12", "-0.13", "-0.12"},
        {"-2.5", 0, "-2", "-3", "-2"},
        {"-3.5", 0, "-4", "-4", "-3"},
        {"0.0049", 2, "0", "0", "0"},
        {"1234.5678", 4, "1234.5678", "1234.5678", "1234.5678"},
    };
    for (const RoundCase &r : cases) {
        const Currency v = c(r.value);
        EXPECT_EQ(v.rounded(r.decimals, Rounding::HalfEven), c(r.halfEven)) << r.value;
        EXPECT_EQ(v.rounded(r.decimals, Rounding::HalfAwayFromZero), c(r.halfAway)) << r.value;
        EXPECT_EQ(v.rounded(r.decimals, Rounding::TowardZero), c(r.towardZero)) << r.value;
    }
    EXPECT_EQ(c("-2.5").toInteger(Rounding::HalfEven), -2);
    EXPECT_EQ(c("-2.5").toInteger(Rounding::HalfAwayFromZero), -3);
    EXPECT_THROW(c("1").rounded(5, Rounding::HalfEven), platform::Exception);
}

TEST(CurrencyTest, ConversionsRoundAsTheyState)
{
    // text: exact to four decimals, then ties to even (negative halves too)
    const std::pair<const char *, const char *> texts[] = {
        {"0.00005", "0"},     {"0.00015", "0.0002"},   {"-0.00005", "0"},   {"-0.00015", "-0.0002"},
        {"1.000051", "1.0001"}, {" +12.5 ", "12.5"},   {".5", "0.5"},       {"7.", "7"},
        {"-0", "0"},          {"00012.3400", "12.34"},
    };
    for (const auto &[in, out] : texts)
        EXPECT_EQ(c(in).toString(), QString::fromLatin1(out)) << in;
    Currency v;
    for (const char *bad : {"", "-", ".", "1,5", "1e3", "NaN", "Infinity", "12a", "1.2.3"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(bad), v)) << bad;
    EXPECT_FALSE(Currency::parseExact("1.00001", 7, v));
    EXPECT_TRUE(Currency::parseExact("1.23450000", 10, v));
    EXPECT_EQ(v, c("1.2345"));

    // double: its exact binary value times 10000 to the nearest unit; the value the double
    // really holds decides what looks like a half
    EXPECT_EQ(Currency::fromDouble(2.345), c("2.345"));
    EXPECT_EQ(Currency::fromDouble(-0.1), c("-0.1"));
    EXPECT_EQ(Currency::fromDouble(1.00005), c("1.0001"));  // holds 1.00005000000000010...
    EXPECT_EQ(Currency::fromDouble(2.00005), c("2"));       // holds 2.00004999999999988...
    EXPECT_EQ(Currency::fromDouble(-0.00015), c("-0.0001")); // holds -0.000149999999999999986...
    EXPECT_EQ(Currency::fromDouble(1e-30), Currency());
    EXPECT_DOUBLE_EQ(c("1234.5678").toDouble(), 1234.5678);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), platform::Exception);
    EXPECT_THROW(Currency::fromDouble(1e300), platform::Exception);

    // products and quotients: exact, then ties to even
    EXPECT_EQ(c("1.5") * c("1.5"), c("2.25"));
    EXPECT_EQ(c("0.0001") * c("0.5"), Currency());
    EXPECT_EQ(c("0.0003") * c("0.5"), c("0.0002"));
    EXPECT_EQ(c("-0.0003") * c("0.5"), c("-0.0002"));
    EXPECT_EQ(Currency(2) / Currency(3), c("0.6667"));
    EXPECT_EQ(c("-0.0001") / Currency(2), Currency());
    EXPECT_EQ(c("-0.0003") / Currency(2), c("-0.0002"));
    EXPECT_THROW(Currency(1) / Currency(), platform::Exception);
}

TEST(CurrencyTest, RaisesInsteadOfWrappingAtTheLimits)
{
    const Currency max = Currency::maximum(), min = Currency::minimum();
    EXPECT_EQ(max.toString(), "922337203685477.5807");
    EXPECT_EQ(min.toString(), "-922337203685477.5808");
    EXPECT_EQ(c("922337203685477.5807"), max);
    EXPECT_EQ(c("-922337203685477.5808"), min);
    Currency v;
    for (const char *out : {"922337203685477.5808", "-922337203685477.5809", "922337203685477.58075",
                            "99999999999999999999", "100000000000000000000000000000"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(out), v)) << out;
    EXPECT_EQ(max * Currency(1), max);
    EXPECT_EQ(max / Currency(1), max);
    EXPECT_EQ(max - max, Currency());
    EXPECT_EQ(min + max, c("-0.0001"));
    const auto raises = [](auto f) { EXPECT_THROW(f(), platform::Exception); };
    raises([&] { return max + c("0.0001"); });
    raises([&] { return min - c("0.0001"); });
    raises([&] { return -min; });
    raises([&] { return min.abs(); });
    raises([&] { return max * 2; });
    raises([&] { return max * c("1.0001"); });
    raises([&] { return max / c("0.5"); });
    raises([&] { return max.rounded(0, Rounding::HalfAwayFromZero); });
    raises([&] { return Currency(922337203685478LL); });
    raises([&] { return Currency(std::numeric_limits<quint64>::max()); });
    raises([&] { return Currency::fromDouble(922337203685477.6); });
    EXPECT_EQ(Currency(922337203685477LL), c("922337203685477"));
    EXPECT_EQ(c("1234.5") * c("-1000"), c("-1234500"));
}

TEST(CurrencyTest, FormatsItsExactDigitsThroughTheFormatRoutine)
{
    using platform::formatCurrency;
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"#,##0.00", "1234567.895", "1.234.567,90"},
        {"#,##0.00", "-1234567.885", "-1.234.567,89"}, // ties away from zero, as every number shown
        {"0.0000", "99999999999999.9999", "99999999999999,9999"}, // 18 digits: beyond a double
        {",#0.00##", "1.5", "1,50"},
        {",#0.00##", "-0.0001", "-0,0001"},
        {"0.00######", "12.3456", "12,3456"},
        {"#,0.00;(#,0.00)", "-1234.5", "(1.234,50)"},
        {"#,0.00;(#,0.00);'zero'", "-0.004", "zero"},
        {"R$ #,0.00", "922337203685477.5807", "R$ 922.337.203.685.477,58"},
        {"", "-1234.5", "-1234,5"},
        {"0", "2.5", "3"},
    };
    for (const auto &[format, value, expected] : cases)
        EXPECT_EQ(formatCurrency(QString::fromLatin1(format), c(value)), QString::fromUtf8(expected))
            << format << " of " << value;

    Currency typed;
    EXPECT_TRUE(platform::textToCurrency(QStringLiteral(" 1.234.567,8912 "), typed));
    EXPECT_EQ(typed, c("1234567.8912"));
    EXPECT_TRUE(platform::textToCurrency(QStringLiteral("-0,00005"), typed));
    EXPECT_EQ(typed, Currency());
    for (const char *bad : {"", "abc", "1,2,3", "99.999.999.999.999.999"})
        EXPECT_FALSE(platform::textToCurrency(QString::fromLatin1(bad), typed)) << bad;
}

TEST(CurrencyTest, TravelsInsideVariants)
{
    const QVariant v = platform::toVariant(c("-1234.5678"));
    EXPECT_TRUE(platform::isDecimal(v)); // an amount travels as the exact decimal of its four places
    EXPECT_FALSE(platform::isDecimal(QVariant(1.5)));
    EXPECT_DOUBLE_EQ(v.toDouble(), -1234.5678);
    EXPECT_EQ(v.toString(), "-1234.5678");
    EXPECT_EQ(v.toLongLong(), -1235);
    EXPECT_EQ(v, platform::toVariant(c("-1234.5678")));
    EXPECT_EQ(variantToCurrency(QVariant(QStringLiteral("1.234,5"))), c("1234.5"));
    EXPECT_EQ(variantToCurrency(QVariant(0.1)), c("0.1"));
    EXPECT_EQ(variantToCurrency(QVariant(qint64(42))), Currency(42));
    EXPECT_THROW(variantToCurrency(QVariant(QStringLiteral("abc"))), platform::Exception);
}

class CurrencyColumnTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        testing_support::TestDatabase::instance().exec(QStringLiteral(
            "create table if not exists public.valor_teste (id integer primary key, valor numeric(15,4), "
            "preco numeric(15,6), codigo numeric(10), taxa double precision);"
            "grant all on public.valor_teste to zorva_user;"));
    }
    void SetUp() override
    {
        testing_support::TestDatabase::instance().exec(QStringLiteral(
            "delete from public.valor_teste;"
            "insert into public.valor_teste values "
            "(1, 99999999999.9999, 1.123456, 4000000001, 0.1),"
            "(2, -12345678901.2345, 2.5, 7, 0.2),"
            "(3, 0.0001, null, null, null)"));
    }
    static QString stored(int id)
    {
        return testing_support::TestDatabase::instance().scalar(
            QStringLiteral("select valor::text from public.valor_teste where id = %1").arg(id));
    }
};

TEST_F(CurrencyColumnTest, NumericColumnsReadExactlyAndRoundTripThroughEditAndPost)
{
    Query q;
    q.setSql(QStringLiteral("select id, valor, preco, codigo, taxa from public.valor_teste order by id"));
    UpdateSQL u;
    u.modifySql << QStringLiteral(
        "update public.valor_teste set valor = :VALOR, preco = :PRECO, codigo = :CODIGO, taxa = :TAXA where id = :OLD_ID");
    q.setUpdateObject(&u);
    q.open();
    EXPECT_EQ(q.fieldByName("VALOR").asCurrency(), c("99999999999.9999"));
    EXPECT_TRUE(platform::isDecimal(q.fieldByName("VALOR").value()));
    EXPECT_EQ(q.fieldByName("VALOR").displayText(), "99999999999,9999");
    q.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(q.fieldByName("VALOR").displayText(), "100.000.000.000,00");
    // whole-number columns (ids, codes) are integers; columns with more decimals than an amount
    // keep them, and the amount's view rounds them
    EXPECT_EQ(q.fieldByName("CODIGO").value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(q.fieldByName("CODIGO").asLargeInt(), 4000000001LL);
    EXPECT_EQ(q.fieldByName("CODIGO").asId(), 4000000001LL);
    EXPECT_TRUE(platform::isDecimal(q.fieldByName("PRECO").value()));
    EXPECT_EQ(q.fieldByName("PRECO").asDecimal().toString(), "1.123456");
    EXPECT_EQ(q.fieldByName("PRECO").asCurrency(), c("1.1235"));
    EXPECT_EQ(q.fieldByName("TAXA").asCurrency(), c("0.1"));

    // every row edited and posted leaves the stored amounts as they were
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("TAXA").setAsFloat(q.fieldByName("TAXA").asFloat());
        q.post();
    }
    EXPECT_EQ(stored(1), "99999999999.9999");
    EXPECT_EQ(stored(2), "-12345678901.2345");
    EXPECT_EQ(stored(3), "0.0001");
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(
                  QStringLiteral("select preco::text || ' ' || codigo::text from public.valor_teste where id = 1")),
              "1.123456 4000000001");

    // an amount set on the field is written exactly; one typed the plant's way too
    q.first();
    q.edit();
    q.fieldByName("VALOR").setAsCurrency(c("0.1") + c("0.2"));
    q.post();
    EXPECT_EQ(stored(1), "0.3000");
    q.edit();
    q.fieldByName("VALOR").setAsString(QStringLiteral("1.234,5678"));
    EXPECT_EQ(q.fieldByName("VALOR").asCurrency(), c("1234.5678"));
    q.fieldByName("VALOR").setAsFloat(0.1 + 0.2); // a double into a money column rounds to four decimals
    EXPECT_EQ(q.fieldByName("VALOR").asCurrency(), c("0.3"));
    q.cancel();
    EXPECT_TRUE(q.locate(QStringLiteral("VALOR"), platform::toVariant(c("-12345678901.2345"))));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
}

TEST_F(CurrencyColumnTest, ComputedNumericsAndParametersStayExact)
{
    Query q;
    q.setSql(QStringLiteral("select sum(valor) total, avg(valor) media, 1.00005::numeric meio, 1.00015::numeric "
                            "meio_impar, :V::text texto, :V + 0 soma from public.valor_teste"));
    q.paramByName(QStringLiteral("V")).setAsCurrency(Currency::maximum() - c("1000000000000"));
    q.open();
    EXPECT_EQ(q.fieldByName("TOTAL").asCurrency(), c("87654321098.7655"));
    EXPECT_TRUE(platform::isDecimal(q.fieldByName("TOTAL").value()));
    // more decimals than an amount holds: every one the server wrote
    EXPECT_EQ(q.fieldByName("MEDIA").asDecimal().toString(),
              testing_support::TestDatabase::instance().scalar(
                  QStringLiteral("select avg(valor)::text from public.valor_teste")));
    EXPECT_EQ(q.fieldByName("MEIO").asCurrency(), c("1"));         // ties to even
    EXPECT_EQ(q.fieldByName("MEIO_IMPAR").asCurrency(), c("1.0002"));
    EXPECT_EQ(q.fieldByName("TEXTO").asString(), "921337203685477.5807"); // a double would say ...477.6
    EXPECT_EQ(q.fieldByName("SOMA").asCurrency(), c("921337203685477.5807"));

    Query big;
    big.setSql(QStringLiteral("select 1e30::numeric enorme"));
    big.open();
    EXPECT_THROW(big.fieldByName("ENORME").asCurrency(), platform::Exception);
}

TEST_F(CurrencyColumnTest, TotalsOfGridsAndReportsAddAmountsExactly)
{
    // 900 billion and a few ten-thousandths: beyond the 15 digits a double keeps
    Query q;
    q.setSql(QStringLiteral("select n, 900000000000.0001::numeric(16,4) * (n % 2) + 0.0001 valor "
                            "from generate_series(1, 3) n order by n"));
    q.open();
    DataSource source;
    source.setDataSet(&q);
    platform::controls::DBGrid grid;
    grid.addColumn(QStringLiteral("valor"));
    grid.addSummary(QStringLiteral("valor"), platform::controls::SummaryKind::Sum, QStringLiteral("#,##0.0000"));
    grid.addSummary(QStringLiteral("n"), platform::controls::SummaryKind::Average, QStringLiteral("0.0000"));
    grid.setDataSource(&source);
    EXPECT_EQ(grid.footerText(QStringLiteral("valor")), "1.800.000.000.000,0005");
    EXPECT_EQ(grid.footerText(QStringLiteral("n")), "2,0000");

    platform::report::Report report;
    report.dataset = &q;
    platform::report::Band *detail = report.addBand(platform::report::BandType::Detail, QStringLiteral("Detalhe"), 5);
    detail->add<platform::report::DBText>(QStringLiteral("Valor"), QStringLiteral("valor"))->displayFormat =
        QStringLiteral("#,##0.0000");
    auto *total = report.addBand(platform::report::BandType::Summary, QStringLiteral("Resumo"), 5)
                      ->add<platform::report::DBCalc>(QStringLiteral("Total"), QStringLiteral("valor"),
                                                      platform::report::DBCalc::Sum);
    total->displayFormat = QStringLiteral("#,##0.0000");
    const platform::report::Document &doc = report.generate();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].findName(QStringLiteral("Total"))->text(), "1.800.000.000.000,0005");
    EXPECT_TRUE(doc.pages[0].findText(QStringLiteral("900.000.000.000,0002")));
    EXPECT_EQ(platform::report::fieldText(q.fieldByName(QStringLiteral("valor")), QString()), "900000000000,0002");
}

} // namespace
