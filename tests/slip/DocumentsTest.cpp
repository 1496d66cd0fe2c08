// Documents of the payer, the beneficiary and the guarantor, numeric and alphanumeric.
#include "QStringPrinter.h"
#include "U_FuncoesTexto.h"
#include "slip/Documento.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::slip;

TEST(SlipDocuments, KeepLettersAndPrintInTheirMask)
{
    // The alphanumeric CNPJ of the public rule's example: "12ABC34501DE" gives 3 and 5 (each
    // character's code minus 48, weights 2 to 9 from the right), worked by hand.
    const struct {
        const char *texto;
        bool fisica;
        const char *quinze;
        const char *impresso;
        bool valido;
    } casos[] = {
        {"111.444.777-35", true, "000011144477735", "111.444.777-35", true},
        {"11.222.333/0001-81", false, "011222333000181", "11.222.333/0001-81", true},
        {"12.ABC.345/01DE-35", false, "012ABC34501DE35", "12.ABC.345/01DE-35", true},
        {"12.abc.345/01de-35", false, "012ABC34501DE35", "12.ABC.345/01DE-35", true},
        {"12 ABC 345 01DE 36", false, "012ABC34501DE36", "12.ABC.345/01DE-36", false},
    };
    for (const auto &c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(DocumentoBoleto(t), QString::fromLatin1(c.quinze)) << c.texto;
        EXPECT_EQ(formataDocumento(DocumentoBoleto(t), c.fisica), QString::fromUtf8(c.impresso)) << c.texto;
        EXPECT_EQ(c.fisica ? cpfValido(t) : cnpjValido(t), c.valido) << c.texto;
    }
    // never the digits alone (the digits-only routine would make "012345010350000" of it)
    EXPECT_NE(DocumentoBoleto("12.ABC.345/01DE-35"), NumeroZeros15("12.ABC.345/01DE-35"));
}

TEST(SlipDocuments, NumericDocumentsGiveWhatTheDigitsOnlyRoutineGave)
{
    for (const char *t : {"11.222.333/0001-81", "111.444.777-35", "00.000.000/0001-91", "0", "", "123", "1-2.3/4"})
        EXPECT_EQ(DocumentoBoleto(QString::fromLatin1(t)), NumeroZeros15(QString::fromLatin1(t))) << t;
}

} // namespace
