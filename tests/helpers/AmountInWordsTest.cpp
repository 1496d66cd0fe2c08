// Amounts in words and formatted CNPJ numbers, as the printouts read them from the database.
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_Extenso.h"
#include "U_ZORVA.h"
#include "db/Database.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

QString valor(const QString &expressao)
{
    return TestDatabase::instance().scalar(QStringLiteral("select ") + expressao);
}

struct CasoExtenso {
    const char *valor;
    int indice;
    const char *portugues;
    const char *espanhol;
};

const CasoExtenso kCasos[] = {
    {"0", 1, "zero reais", "cero reales"},
    {"1", 1, "um real", "un real"},
    {"1.01", 1, "um real e um centavo", "un real con un centavo"},
    {"0.50", 1, "cinquenta centavos", "cincuenta centavos"},
    {"21", 1, "vinte e um reais", "veintiún reales"},
    {"100", 1, "cem reais", "cien reales"},
    {"101", 1, "cento e um reais", "ciento un reales"},
    {"1000", 1, "mil reais", "mil reales"},
    {"1200", 1, "mil e duzentos reais", "mil doscientos reales"},
    {"1000000", 1, "um milhão de reais", "un millón de reales"},
    {"2000000.50", 1, "dois milhões de reais e cinquenta centavos", "dos millones de reales con cincuenta centavos"},
    {"2345678.90", 1,
     "dois milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito reais e noventa centavos",
     "dos millones trescientos cuarenta y cinco mil seiscientos setenta y ocho reales con noventa centavos"},
    // the largest amount of the money columns, numeric(15,2)
    {"9999999999999.99", 1,
     "nove trilhões novecentos e noventa e nove bilhões novecentos e noventa e nove milhões novecentos e noventa "
     "e nove mil novecentos e noventa e nove reais e noventa e nove centavos",
     "nueve billones novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y "
     "nueve mil novecientos noventa y nueve reales con noventa y nueve centavos"},
    {"1.005", 1, "um real e um centavo", "un real con un centavo"}, // rounded half away from zero
    {"-21", 1, "menos vinte e um reais", "menos veintiún reales"},
    // other currencies of the demo plant: dollars (2) and guaranis (3, no fraction)
    {"21001.01", 2, "vinte e um mil e um dólares e um centavo", "veintiún mil un dólares con un centavo"},
    {"1000000000", 2, "um bilhão de dólares", "mil millones de dólares"},
    {"1500.40", 3, "mil e quinhentos guaranis", "mil quinientos guaraníes"},
    {"1000000", 3, "um milhão de guaranis", "un millón de guaraníes"},
};

TEST(AmountInWords, PortugueseAndSpanishWordsOfTheCurrency)
{
    for (const auto &c : kCasos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(valor(QStringLiteral("zorva.extenso(%1, %2)").arg(QLatin1String(c.valor)).arg(c.indice)),
                  QString::fromUtf8(c.portugues));
        EXPECT_EQ(valor(QStringLiteral("zorva.extenso_espanhol(%1, %2)").arg(QLatin1String(c.valor)).arg(c.indice)),
                  QString::fromUtf8(c.espanhol));
    }
    // The index defaults to the national currency; no amount gives no text; an index without
    // words is an error, not the words of another currency.
    EXPECT_EQ(valor(QStringLiteral("zorva.extenso(2)")), "dois reais");
    EXPECT_EQ(valor(QStringLiteral("zorva.extenso(3, null)")), "três reais");
    EXPECT_EQ(valor(QStringLiteral("coalesce(zorva.extenso(null, 1), '-')")), "-");
    EXPECT_THROW(valor(QStringLiteral("zorva.extenso(1, 99)")), std::runtime_error);
}

// The client's component writes what the database writes: the real's words over every amount
// of the table, and plain numbers (the day and year of a date) as index 0 does.
TEST(AmountInWords, TheComponentWritesTheDatabasesWords)
{
    testing_support::attachLibrary();
    const TExtenso real = TExtenso::Real();
    for (const auto &c : kCasos) {
        if (c.indice != 1)
            continue;
        SCOPED_TRACE(c.valor);
        const auto v = platform::Decimal::fromText(QString::fromLatin1(c.valor));
        EXPECT_EQ(real.Extenso(v), valor(QStringLiteral("zorva.extenso(%1, 1)").arg(QLatin1String(c.valor))));
        EXPECT_EQ(real.Extenso(v), QString::fromUtf8(c.portugues));
    }
    const struct {
        int numero;
        const char *palavras;
    } numeros[] = {{1, "um"}, {5, "cinco"}, {21, "vinte e um"}, {2027, "dois mil e vinte e sete"}, {0, "zero"}};
    for (const auto &n : numeros) {
        SCOPED_TRACE(n.numero);
        EXPECT_EQ(TExtenso::Numero().Extenso(n.numero), QString::fromUtf8(n.palavras));
        EXPECT_EQ(valor(QStringLiteral("zorva.extenso(%1, 0)").arg(n.numero)), QString::fromUtf8(n.palavras));
    }
    // Other words, set on the component: a currency without fraction is written in whole units.
    TExtenso dolar;
    dolar.DefineMoeda(QStringLiteral("dólar"), QStringLiteral("dólares"), QStringLiteral("centavo"),
                      QStringLiteral("centavos"));
    EXPECT_EQ(dolar.Extenso(platform::Decimal::fromText(u"21001.01")),
              valor(QStringLiteral("zorva.extenso(21001.01, 2)")));
    TExtenso guarani;
    guarani.DefineMoeda(QStringLiteral("guarani"), QStringLiteral("guaranis"), {}, {});
    EXPECT_EQ(guarani.Extenso(platform::Decimal::fromText(u"1500.40")), "mil e quinhentos guaranis");
    EXPECT_EQ(TExtenso::Numero().Extenso(BaseDados(), platform::Decimal::fromText(u"20.6")), "vinte e um");
}

TEST(AmountInWords, CnpjWithItsSeparators)
{
    EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj('12345678000195')")), "12.345.678/0001-95");
    EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj(12345678000195::numeric)")), "12.345.678/0001-95");
    EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj('12.345.678/0001-95')")), "12.345.678/0001-95");
    EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj(2345678000195)")), "02.345.678/0001-95"); // leading zero
    EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj('123456789012345')")), "123456789012345");
    EXPECT_EQ(valor(QStringLiteral("coalesce(zorva.formata_cnpj(''), '-')")), "-");
}

// Alphanumeric CNPJs keep their letters (upper-cased); every other text keeps the digits-only rule.
TEST(AmountInWords, AlphanumericCnpjKeepsItsLetters)
{
    const struct {
        const char *argumento;
        const char *esperado;
    } casos[] = {
        {"'11222333000181'", "11.222.333/0001-81"},  {"'12.abc.345/01de-35'", "12.ABC.345/01DE-35"},
        {"'12ABC34501DE35'", "12.ABC.345/01DE-35"},  {"' 12 ABC 345 01DE 35 '", "12.ABC.345/01DE-35"},
        {"'123.456.789-09'", "00.012.345/6789-09"},  // a CPF: the digits-only rule as it was
        {"'12ABC34501DE3'", "00.000.012/3450-13"},   // 13 characters: not alphanumeric, digits only
        {"'12ABC34501DE35X'", "00.000.123/4501-35"}, // 15 characters: digits only
    };
    for (const auto &c : casos)
        EXPECT_EQ(valor(QStringLiteral("zorva.formata_cnpj(%1)").arg(QLatin1String(c.argumento))),
                  QString::fromUtf8(c.esperado))
            << c.argumento;
    EXPECT_EQ(valor(QStringLiteral("coalesce(zorva.formata_cnpj(''), '-')")), "-");
    EXPECT_EQ(valor(QStringLiteral("coalesce(zorva.formata_cnpj(NULL::text), '-')")), "-");
}

} // namespace
