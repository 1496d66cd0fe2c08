// The instruction amount of an agent's discount in a return, cut to cents with the third decimal
// deciding the last cent, in exact decimals (no binary fraction moves a cent).
#include "InstrucaoTitulo.h"

#include <gtest/gtest.h>

TEST(InstructionAmountTest, TruncarCutsToCentsWithTheThirdDecimalDeciding)
{
    const struct {
        const char *valor, *esperado;
    } casos[] = {
        {"12.345", "12.35"},
        {"12.344", "12.34"},
        {"7.9999", "8.00"},
        {"0.005", "0.01"},
        {"0.0049", "0.00"},
        {"100", "100.00"},
        {"1234.56", "1234.56"},
        // 0.1 + 0.2 in binary is 0.30000000000000004: exact decimals keep 0.30
        {"0.3", "0.30"},
        {"-12.345", "-12.34"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(instrucao_titulo::Truncar(platform::Decimal::fromText(QString::fromLatin1(c.valor))).toString(),
                  QString::fromLatin1(c.esperado));
    }
}
