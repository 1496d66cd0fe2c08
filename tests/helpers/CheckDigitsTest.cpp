// Check digits of bank slips and access keys, digests and encodings of the fiscal documents, and
// the reversible scrambler of the slip homologation key.
#include "QStringPrinter.h"
#include "U_Codificacao.h"
#include "core/Errors.h"
#include "ui/ScriptedUi.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A published bank-slip example: its barcode and typed line.
const QString kBarcode = QStringLiteral("00193373700000001000500940144816060680935031");
const QString kLinha = QStringLiteral("00190500954014481606906809350314337370000000100");

TEST(CheckDigits, BankSlipBarcode)
{
    struct {
        const char *name;
        QString barcode;
        bool valid;
    } casos[] = {
        {"published example", kBarcode, true},
        {"wrong general digit", QStringLiteral("00194373700000001000500940144816060680935031"), false},
        {"changed digit elsewhere", QStringLiteral("00193373700000001000500940144816060680935032"), false},
        // sums leaving remainders 10, 0 and 1 all expect the digit 1
        {"remainder 10", QStringLiteral("00191373700000001000500940144816060680935001"), true},
        {"remainder 0", QStringLiteral("00191373700000001000500940144816060680935041"), true},
        {"remainder 1", QStringLiteral("00191373700000001000500940144816060680935131"), true},
        {"43 digits", kBarcode.left(43), false},
        {"not a digit", QStringLiteral("0019337370000000100050094014481606068093503X"), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaCodigoBarras(c.barcode), c.valid) << c.name;
}

TEST(CheckDigits, TypedLineChecksOnlyTheThreeFieldDigits)
{
    EXPECT_TRUE(ValidaLinhaDigitavel(kLinha));
    QString l = kLinha;
    for (int pos : {9, 20, 31}) { // each field's own check digit
        QString wrong = kLinha;
        wrong[pos] = QChar(u'0' + (wrong[pos].unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(ValidaLinhaDigitavel(wrong)) << pos;
    }
    l[32] = u'0'; // the general digit and the rest are not checked
    l[46] = u'9';
    EXPECT_TRUE(ValidaLinhaDigitavel(l));
    EXPECT_FALSE(ValidaLinhaDigitavel(kLinha.left(46)));
}

TEST(CheckDigits, ModuloDigits)
{
    // modulo 10: the fields of the typed line above; dots are skipped; a sum of 30 gives 0
    EXPECT_EQ(DigitoModulo("001905009", 10), 5);
    EXPECT_EQ(DigitoModulo("00190.5009", 10), 5);
    EXPECT_EQ(DigitoModulo("4014481606", 10), 9);
    EXPECT_EQ(DigitoModulo("8888", 10), 0);
    EXPECT_EQ(DigitoModulo("", 10), 0);
    // modulo 11: an NF-e access key's digit; remainder 1 gives 0, remainder 10 gives 1
    EXPECT_EQ(DigitoModulo("5206043300991100250655012000000780026730161", 11), 5);
    EXPECT_EQ(DigitoModulo("5206-0433.0099", 11), DigitoModulo("520604330099", 11));
    EXPECT_EQ(DigitoModulo("6", 11), 0);
    EXPECT_EQ(DigitoModulo("5", 11), 1);
    EXPECT_EQ(DigitoModulo("1234", 7), 0);

    EXPECT_EQ(DigitoModulo11Base("5206043300991100250655012000000780026730161", 9, false), "5");
    EXPECT_EQ(DigitoModulo11Base("3508059999909091027055001000000001518005127", 9, false), "3");
    EXPECT_EQ(DigitoModulo11Base("5206043300991100250655012000000780026730161", 9, true), "6");
    EXPECT_EQ(DigitoModulo11Base("6", 9, false), "0");
    EXPECT_THROW(DigitoModulo11Base("12a", 9, false), platform::Exception);

    EXPECT_EQ(DigitoModulo11Sete("1234567"), "4");
    EXPECT_EQ(DigitoModulo11Sete("1"), "9");
    EXPECT_EQ(DigitoModulo11Sete("6"), "0"); // remainder 1
    EXPECT_EQ(DigitoModulo11Sete("0"), "0");
    EXPECT_THROW(DigitoModulo11Sete("12345678"), platform::Exception);
}

TEST(CheckDigits, DigestsAndEncodings)
{
    EXPECT_EQ(DigestHexa(SHA1Texto("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(DigestHexa(SHA1Texto("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(SHA1Texto("abc").size(), 20);

    EXPECT_EQ(Codifica6Bits("A"), "GG"); // 8 bits: one group and two bits filled with zeros
    EXPECT_EQ(Codifica6Bits("abc"), "OM9Z");
    EXPECT_EQ(Codifica6Bits("ab"), "OM8");
    EXPECT_EQ(Codifica6Bits(""), "");
    EXPECT_EQ(Codifica6Bits(QString(3, QChar(0xFF))), "////");

    EXPECT_EQ(CodificaURL("a b"), "a+b");
    EXPECT_EQ(CodificaURL("ção"), "%C3%A7%C3%A3o");
    EXPECT_EQ(CodificaURL("!$'()*-.@_Az09"), "!$'()*-.@_Az09");
    EXPECT_EQ(CodificaURL("/?&=%~+"), "%2F%3F%26%3D%25%7E%2B");
    EXPECT_EQ(CodificaURL(QString::fromUtf8("\xF0\x9F\x98\x80 a")), "%F0%9F%98%80+a"); // outside the basic plane
}

TEST(CheckDigits, ScramblerRestoresWhatItScrambled)
{
    static const QRegularExpression hexa(QStringLiteral("^[0-9A-F]+$"));
    const QString textos[] = {QStringLiteral("CHAVE-123"), QStringLiteral("Conceição ÿ"), QStringLiteral("a"),
                              QString(QChar(0)) + QStringLiteral("x")};
    platform::ui::ScriptedUi ui;
    for (const QString &t : textos) {
        for (int inicio = 0; inicio < 256; ++inicio) { // every start value the draw can give
            ui.answerRandom(inicio);
            const QString e = CodificaTexto("E", t, "");
            EXPECT_EQ(e.left(2).toInt(nullptr, 16), inicio);
            EXPECT_EQ(e.size(), 2 + 2 * t.size());
            EXPECT_TRUE(hexa.match(e).hasMatch()) << qPrintable(e);
            EXPECT_EQ(CodificaTexto("D", e, ""), t);
            EXPECT_EQ(CodificaTexto("D", e.toLower(), ""), t);
        }
    }
    // a caller's key changes the working key: another key does not restore the text
    const QString comChave = CodificaTexto("E", "SEGREDO", "abc");
    EXPECT_EQ(CodificaTexto("D", comChave, "abc"), "SEGREDO");
    EXPECT_NE(CodificaTexto("D", comChave, "abd"), "SEGREDO");

    EXPECT_EQ(CodificaTexto("e", "x", ""), "");
    EXPECT_EQ(CodificaTexto("X", "x", ""), "");
    EXPECT_EQ(CodificaTexto("E", "", "").size(), 2);
    EXPECT_EQ(CodificaTexto("D", "7F", ""), ""); // the scrambled empty text
    EXPECT_THROW(CodificaTexto("D", "7FZZ", ""), platform::Exception);
}

} // namespace
