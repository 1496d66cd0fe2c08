// Fixed-width text, accent removal, parsing and rounding of the printouts and fiscal texts.
#include "QStringPrinter.h"
#include "U_FuncoesTexto.h"

#include <gtest/gtest.h>

namespace {

// One row of the alignment table. The functions under test share the signature of fn, so a single
// loop can run them; name is printed only when a row fails and tells which one it was.
struct AlignCase {
    const char *name;
    QString (*fn)(const QString &, int);
    QString text;
    int width;
    QString expected;
};

TEST(TextRoutines, FixedWidthAlignmentAndPadding)
{
    // The width is compared with the length before trimming, while the trimmed text is what gets
    // padded, so a result may be shorter than the width: " abc" at 5 counts 4 characters, gets one
    // blank and comes back as 4 characters. Centring pads on the left only, with half the rest
    // rounded down: 3 characters in 8 leave 5, which gives 2 blanks.
    const AlignCase cases[] = {
        {"right pads to the width", AlinhaDireita, "abc", 5, "  abc"},
        {"right never cuts", AlinhaDireita, "abcdefg", 5, "abcdefg"},
        {"right counts the untrimmed length", AlinhaDireita, " abc", 5, " abc"},
        {"right fixed cuts a long text", AlinhaDireitaFixo, "abcdefg", 5, "abcde"},
        {"right fixed cuts the trimmed text", AlinhaDireitaFixo, "  abcdefg  ", 5, "abcde"},
        {"right fixed pads a short text", AlinhaDireitaFixo, "ab", 5, "   ab"},
        {"left pads after the text", AlinhaEsquerda, "abc", 5, "abc  "},
        {"left never cuts", AlinhaEsquerda, "abcdefg", 5, "abcdefg"},
        {"left counts the untrimmed length", AlinhaEsquerda, "abc ", 6, "abc  "},
        {"left fixed cuts", AlinhaEsquerdaFixo, "abcdefg", 3, "abc"},
        {"left fixed pads", AlinhaEsquerdaFixo, "ab", 4, "ab  "},
        {"centre", Centraliza, "abc", 8, "  abc"},
        {"centre with an odd rest", Centraliza, "abc", 6, " abc"},
        {"centre of a longer text", Centraliza, "abcdefgh", 5, "abcdefgh"},
        {"zeros", ZerosEsquerda, "123", 6, "000123"},
        {"zeros of a longer text", ZerosEsquerda, "1234567", 6, "1234567"},
        {"zeros count surrounding blanks", ZerosEsquerda, " 12 ", 6, "0012"},
    };
    for (const AlignCase &c : cases)
        EXPECT_EQ(c.fn(c.text, c.width), c.expected) << c.name;

    EXPECT_EQ(ReplicaCaractere(u'-', 4), "----");
    // A count of zero or below gives an empty text, so callers may pass a computed difference
    // without checking its sign.
    EXPECT_EQ(ReplicaCaractere(u'-', 0), "");
    EXPECT_EQ(ReplicaCaractere(u'-', -2), "");
    EXPECT_EQ(ReplicaTexto("ab", 3), "ababab");
    EXPECT_EQ(ReplicaTexto("ab", 0), "");
}

TEST(TextRoutines, TrimmingRemovesOnlyBlanks)
{
    EXPECT_EQ(TrimEsquerdaBrancos("   x"), "x");
    EXPECT_EQ(TrimDireitaBrancos("x  "), "x");
    EXPECT_EQ(TrimBrancos("  a b  "), "a b");
    // Only the space character counts as a blank. The outer tab and line feed stop the trimming,
    // so the spaces next to them stay too.
    EXPECT_EQ(TrimBrancos("\t a \n"), "\t a \n");
    EXPECT_EQ(TrimBrancos("    "), "");
}

TEST(TextRoutines, FilteringAndReplacing)
{
    EXPECT_EQ(SomenteNumeros("47.381.592/0001-00"), "47381592000100");
    EXPECT_EQ(SomenteNumeros("abc"), "");
    // The cedilla letters go together with the punctuation, while á and ã stay. The last blank
    // remains because nothing trims after the removal.
    EXPECT_EQ(RemoveCaracteres("Olá! Ação: <a>? Ç"), "Olá Aão a ");
    EXPECT_EQ(NomeArquivoValido("a\"b*c/d:e<f>g?h\\i|j.pdf"), "a-b-c-d-e-f-g-h-i-j.pdf");
    // Positions count from 1: start 2 with length 3 takes out "bcd". A length past the end is cut
    // to what is left, and a start outside 1 to 6 leaves the text as it was.
    EXPECT_EQ(RemoveTrecho("abcdef", 2, 3), "aef");
    EXPECT_EQ(RemoveTrecho("abcdef", 5, 10), "abcd");
    EXPECT_EQ(RemoveTrecho("abcdef", 0, 2), "abcdef");
    EXPECT_EQ(RemoveTrecho("abcdef", 7, 1), "abcdef");
    // left to right, the inserted text is not searched again, exact case
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("<NOME> e <nome>", "<NOME>", "Ana"), "Ana e <nome>");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    // CR LF counts as one line break and a lone CR or LF as another; each line is trimmed before
    // one blank joins it to the next.
    EXPECT_EQ(JuntaLinhas("  primeira \r\n\tsegunda\rterceira\n quarta  "), "primeira segunda terceira quarta");
    EXPECT_EQ(JuntaLinhas(""), "");
    // Every character of the second argument separates on its own. CR and LF are dropped rather
    // than treated as separators, so "c" and "d" end up in one field.
    EXPECT_EQ(SeparaTexto("a;b,c\r\nd", ";,"), (QStringList{"a", "b", "cd"}));
    EXPECT_EQ(SeparaTexto("a;;b", ";"), (QStringList{"a", "", "b"}));
}

TEST(TextRoutines, RemoveAcentosFollowsItsTable)
{
    EXPECT_EQ(RemoveAcentos("São João da Conceição"), "Sao Joao da Conceicao");
    // Each character is replaced by exactly one, even Æ, so the length holds and columns laid out
    // by width do not shift.
    EXPECT_EQ(RemoveAcentos("ÀÁÂÃÄÅÆ àáâãäåæª¦"), "AAAAAAA aaaaaaaaa");
    EXPECT_EQ(RemoveAcentos("ÈÉÊË èéêë ÌÍÎÏ¡ ìíîï"), "EEEE eeee IIIII iiii");
    EXPECT_EQ(RemoveAcentos("ÒÓÔÕÖØ òóôõöøº°§ ÙÚÛ ùúûµ"), "OOOOOO ooooooooo UUU uuuu");
    EXPECT_EQ(RemoveAcentos("Ç ç¢ Ñ ñ ÝŸ ýÿ¥ Ð ß Œ œŠ Ž ž ƒ ² ³"), "C cc N n YY yyy D b R SS Z z f 2 3");
    // the quote, then the apostrophe and the 16 symbols after the x, each become one blank
    EXPECT_EQ(RemoveAcentos("\"x'£¤©¬±¶¼½¾¿Þ÷þ\u201D\u2020\u2021"), QStringLiteral(" x") + QString(17, u' '));
    EXPECT_EQ(RemoveAcentos("Müller ü Ü"), "Müller ü Ü");
    EXPECT_EQ(RemoveAcentos(""), "");
}

TEST(TextRoutines, NumbersAndValues)
{
    // The 14 digits left after filtering get one leading zero to reach 15.
    EXPECT_EQ(NumeroZeros15("47.381.592/0001-00"), "047381592000100");
    EXPECT_EQ(NumeroZeros15("sem dígitos"), "000000000000000");
    EXPECT_EQ(NumeroZeros15("0042"), "000000000000042");

    // The fallback is -1.0, so a row expecting it means the text was refused. Points group
    // thousands and the comma marks decimals, which is why "1.000" is a thousand; outer blanks are
    // accepted, inner ones are not.
    struct {
        const char *text;
        double expected;
    } valores[] = {
        {"1.234,56", 1234.56}, {" 12,5 ", 12.5}, {"-3", -3.0}, {"1.000", 1000.0},
        {"abc", -1.0},         {"", -1.0},       {"1,2,3", -1.0}, {"12 5", -1.0},
    };
    for (const auto &v : valores)
        EXPECT_DOUBLE_EQ(TextoParaValor(v.text, -1.0), v.expected) << v.text;
}

TEST(TextRoutines, ArredondaRoundsHalvesToEvenOnTheBinaryValue)
{
    // The 2.675 row guards against plain scaling: in doubles 2.675 * 100 comes out as exactly
    // 267.5, a false tie that would round to 2.68.
    struct {
        int decimais;
        double valor, esperado;
    } casos[] = {
        // exact binary ties go to the even neighbour
        {0, 2.5, 2.0}, {0, 3.5, 4.0}, {2, 0.125, 0.12}, {2, 0.375, 0.38}, {2, -0.125, -0.12}, {0, -2.5, -2.0},
        {1, 0.25, 0.2},
        // decimal ties the binary value does not hold: 1.005 and 2.675 lie below, 2.345 above
        {2, 1.005, 1.0}, {2, 2.675, 2.67}, {2, 2.345, 2.35},
        {3, 10.0, 10.0}, {2, 1234.5678, 1234.57},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(Arredonda(c.decimais, c.valor), c.esperado) << c.decimais << " " << c.valor;
}

TEST(TextRoutines, MonthsDatesAndVariants)
{
    EXPECT_EQ(MesExtenso(1), "Janeiro");
    EXPECT_EQ(MesExtenso(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    EXPECT_EQ(MesExtenso(0), "");
    EXPECT_EQ(NomeMes(13), "");

    // All seven parts differ, so two swapped fields cannot go unnoticed.
    const TDataHoraDecodificada d = DecodificaDataHora(QDateTime(QDate(2024, 2, 29), QTime(13, 4, 5, 678)));
    EXPECT_EQ(d.ano, 2024);
    EXPECT_EQ(d.mes, 2);
    EXPECT_EQ(d.dia, 29);
    EXPECT_EQ(d.hora, 13);
    EXPECT_EQ(d.minuto, 4);
    EXPECT_EQ(d.segundo, 5);
    EXPECT_EQ(d.milissegundo, 678);

    EXPECT_EQ(NVL(QVariant(), 5).toInt(), 5);
    // Zero is a value, not a null, so the default must not replace it.
    EXPECT_EQ(NVL(0, 5).toInt(), 0);
    EXPECT_EQ(IIF(true, "a", "b").toString(), "a");
    EXPECT_EQ(IIF(false, "a", "b").toString(), "b");
}

} // namespace
