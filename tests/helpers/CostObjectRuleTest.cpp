// The cost-object rule of an accounting item's account, as the windows that take an item apply it.
#include "ObjetoCustoConta.h"
#include "QStringPrinter.h"
#include "db/MemoryDataset.h"

#include <gtest/gtest.h>

using namespace objeto_custo_conta;

namespace {

TEST(CostObjectRule, TheAccountsCostCentresAndObjectsSayWhatTheFieldAndTheRowGet)
{
    Politica categoriaDeFrete;
    categoriaDeFrete.atribuiObjetoUnico = false;
    Politica categoriaDePedido;
    categoriaDePedido.livreSemConta = true;
    const struct {
        const char *nome;
        Conta conta;
        Politica politica;
        bool livre;
        ObjetoDaLinha objeto;
    } casos[] = {
        {"one object", {true, 1, 1, 7, "SEDE"}, {}, false, ObjetoDaLinha::Atribui},
        {"several objects", {true, 1, 3, {}, {}}, {}, true, ObjetoDaLinha::Mantem},
        {"cost centres summed over accounts", {true, 2, 1, 7, "SEDE"}, {}, true, ObjetoDaLinha::Mantem},
        {"no cost centre", {true, 0, 1, 7, "SEDE"}, {}, false, ObjetoDaLinha::Limpa},
        {"no account", {false, 0, 0, {}, {}}, {}, false, ObjetoDaLinha::Limpa},
        {"no account, left open", {false, 0, 0, {}, {}}, categoriaDePedido, true, ObjetoDaLinha::Mantem},
        {"one object, not taken", {true, 1, 1, 7, "SEDE"}, categoriaDeFrete, true, ObjetoDaLinha::Mantem},
        {"no cost centre, not taken", {true, 0, 0, {}, {}}, categoriaDeFrete, false, ObjetoDaLinha::Limpa},
    };
    for (const auto &c : casos) {
        const Resultado r = Aplica(c.conta, c.politica);
        EXPECT_EQ(r.campoLivre, c.livre) << c.nome;
        EXPECT_EQ(r.objeto, c.objeto) << c.nome;
        if (c.objeto == ObjetoDaLinha::Atribui) {
            EXPECT_EQ(r.codigo.toInt(), 7) << c.nome;
            EXPECT_EQ(r.descricao.toString(), "SEDE") << c.nome;
        }
    }
}

TEST(CostObjectRule, TheRowTakesClearsOrKeepsItsObject)
{
    platform::db::MemoryDataset linha;
    linha.addFieldDef(QStringLiteral("CODIGO_OBJETO_CUSTO"), 10);
    linha.addFieldDef(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), 60);
    linha.createDataSet();
    linha.append();
    linha.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(3);
    linha.fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).setValue(QStringLiteral("FILIAL"));
    const auto objeto = [&] {
        return linha.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asString() + u'/' +
               linha.fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).asString();
    };
    const auto aplica = [&](const Conta &conta) {
        AplicaNaLinha(linha, Aplica(conta), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                      QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    };
    aplica({true, 1, 2, {}, {}});
    EXPECT_EQ(objeto(), "3/FILIAL");
    aplica({true, 1, 1, 7, QStringLiteral("SEDE")});
    EXPECT_EQ(objeto(), "7/SEDE");
    aplica({true, 0, 0, {}, {}});
    EXPECT_EQ(objeto(), "/");
}

} // namespace
