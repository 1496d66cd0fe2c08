// What the platform says to a clerk is Portuguese: a date that does not exist typed into the
// billing search, as the library the host loads shows it.
#include "HostDriver.h"

#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

TEST(MessagesDrivenTest, ADateThatDoesNotExistIsRefusedInPortuguese)
{
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
click B_Pesquisa_Principal
window "Pesquisa Ordens de Compra"
focus DateEdit1
key Ctrl+A
type 31/02/2026
click SpeedButton1
window F_Erro
text Memo1
click SpeedButton1
closed F_Erro
window "Pesquisa Ordens de Compra"
close
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("'31/02/2026' não é uma data válida"));
    ASSERT_EQ(r.shown.size(), 1) << r.log();
    EXPECT_EQ(r.shown[0][QStringLiteral("title")].toString(), QStringLiteral("Mensagem"));
}

// The language check itself: the platform's English phrases and the host's name are found, the
// system's Portuguese and a database server's own message are not.
TEST(MessagesDrivenTest, TheLanguageCheckFindsThePlatformsEnglish)
{
    using testing_support::englishIn;
    for (const char *ingles : {"'31/02/2026' is not a valid date", "Currency value out of range",
                               "Field 'DATA' must have a value", "zorvahost | Função ainda não disponível."})
        EXPECT_FALSE(englishIn(QString::fromUtf8(ingles)).isEmpty()) << ingles;
    for (const char *portugues :
         {"'31/02/2026' não é uma data válida", "Valor monetário fora do intervalo permitido",
          "Informação | Função ainda não disponível.", "Mensagem | invalid input syntax for type numeric: \"abc\""})
        EXPECT_TRUE(englishIn(QString::fromUtf8(portugues)).isEmpty()) << portugues;
}

} // namespace
