// The amounts and choices of collection instructions in a return, in exact decimals: an agent's
// discount cut to cents with the third decimal deciding the last cent, the instruction a return's
// kind and collection type choose, and the amount its rules give a title.
#include "InstrucaoTitulo.h"

#include <gtest/gtest.h>
#include <optional>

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

namespace it = instrucao_titulo;

// The instruction of a return: preset by the wizard by kind and extent, chosen again by whether
// the collection type's bank takes instructions electronically; other kinds keep theirs.
TEST(InstructionAmountTest, TheReturnsInstructionFollowsItsKindExtentAndElectronicCollection)
{
    it::CodigosDevolucao c;
    c.parcial = 1, c.integral = 2, c.parcialDeposito = 3, c.integralDeposito = 4, c.classificacaoSemEnvio = 5;
    c.classificacaoComEnvio = 6, c.outraVendaComEnvio = 7, c.outraVendaSemEnvio = 8, c.bonificacao = 9;
    const struct {
        int tipo, extensao;
        bool quebra;
        int preset, segunda;
        std::optional<int> eletronica, deposito;
    } casos[] = {
        {it::DevolucaoProdutos, it::Parcial, true, 5, 1, 6, 5},
        {it::Classificacao, it::Integral, false, 5, 0, 6, 5},
        {it::DevolucaoProdutos, it::Parcial, false, 1, 1, 1, 3},
        {it::Refaturamento, it::Integral, false, 2, 2, 2, 4},
        {it::Bonificacao, it::Parcial, false, 9, 0, std::nullopt, std::nullopt},
        {it::RetornoBonificacao, it::Parcial, false, 9, 0, std::nullopt, std::nullopt},
        {it::AbatimentoOutraVenda, it::Parcial, false, 8, 0, 7, 8},
        {it::DevolucaoRejeitada, it::Integral, false, 0, 0, std::nullopt, std::nullopt},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tipo);
        EXPECT_EQ(it::InstrucaoDaDevolucao(k.tipo, k.extensao, k.quebra, c, true), k.preset);
        EXPECT_EQ(it::InstrucaoDaDevolucao(k.tipo, k.extensao, k.quebra, c, false), k.segunda);
        EXPECT_EQ(it::InstrucaoPelaCobranca(k.tipo, k.extensao, k.quebra, true, c), k.eletronica);
        EXPECT_EQ(it::InstrucaoPelaCobranca(k.tipo, k.extensao, k.quebra, false, c), k.deposito);
    }
}

// The amount a return's title is instructed with, by the agent's composition, the grouping of the
// order, the kind and extent, capped by what the title has open or is worth; written as a plain
// number.
TEST(InstructionAmountTest, TheReturnsAmountFollowsTheCompositionGroupingKindAndTheTitle)
{
    const auto d = [](const char *v) { return platform::Decimal::fromText(QString::fromLatin1(v)); };
    it::TotaisDevolucao t{d("5000.00"), d("900.00"), d("1200.00"), d("34.56"), d("12.345")};
    const struct {
        const char *composicao;
        bool agrupado;
        int tipo, extensao;
        const char *valor, *abatimento, *aberto, *esperado;
    } casos[] = {
        {"O", false, it::DevolucaoProdutos, it::Integral, "3000", "0", "3000", "12.35"},
        {"N", false, it::DevolucaoProdutos, it::Integral, "3000", "0", "3000", "1234.56"},
        {"N", false, it::DevolucaoProdutos, it::Integral, "3000", "0", "1000", "1000.00"},
        {"N", false, it::Bonificacao, it::Parcial, "3000", "0", "3000", "1234.56"},
        {"N", false, it::Classificacao, it::Parcial, "3000", "0", "3000", "1234.56"},
        {"N", false, it::DevolucaoProdutos, it::Parcial, "3000", "0", "3000", "5000.00"},
        {"N", true, it::DevolucaoProdutos, it::Integral, "3000", "100", "3000", "900.00"},
        {"N", true, it::DevolucaoProdutos, it::Integral, "950", "100", "950", "850.00"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.composicao) + (k.agrupado ? " grouped " : " ") + k.valor + "/" + k.aberto);
        EXPECT_EQ(it::TextoComplemento(it::ValorInstrucaoDevolucao(QString::fromLatin1(k.composicao), k.agrupado,
                                                                   k.tipo, k.extensao, t,
                                                                   {d(k.valor), d(k.abatimento), d(k.aberto)})),
                  QString::fromLatin1(k.esperado));
    }
}
