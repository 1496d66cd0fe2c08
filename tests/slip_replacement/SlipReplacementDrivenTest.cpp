// The complementary slip title window as the loaded library shows it for the title editor's
// "Boleto" tab (stand-in ex_boleto_complementar): the demo's 61210/1 has receipts and proposes
// 61210-3, since 61210-2 exists; the new title is saved, shown in its detail and undone again.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(SlipReplacementDriven, AClerkSavesLooksAtAndUndoesTheComplementaryTitleOfADemoTitle)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_boleto_complementar",
                                        {QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--titles"),
                                         QStringLiteral("7717")}),
                              QStringLiteral(R"(
window "Título a Receber Detalhe - Boleto Complementar"
text edtTitulo
text lblValor
grab F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar %1/janela.png
enabled b_imprime
click B_Gravar
message
answer OK
text B_Gravar
click b_detalhe
window "Detalhes Título Receber"
text DBText_NUMERO_TITULO
grab F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza %1/detalhe.png
close
closed "Detalhes Título Receber"
click B_Gravar
message
answer Sim
message
answer OK
text B_Gravar
enabled b_imprime
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("61210-3")) << r.log();
    EXPECT_FALSE(r.result(3).toString().isEmpty());
    EXPECT_FALSE(r.result(5).toBool());
    EXPECT_EQ(r.result(9).toString().remove(u'&'), QStringLiteral("Desfazer")) << r.log();
    EXPECT_EQ(r.result(12).toString(), QStringLiteral("61210-3")) << r.log();
    EXPECT_EQ(r.result(21).toString().remove(u'&'), QStringLiteral("Gravar")) << r.log();
    EXPECT_FALSE(r.result(22).toBool());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("janela.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
    QStringList textos;
    for (const QJsonObject &m : r.shown)
        textos << m.value(QStringLiteral("text")).toString();
    ASSERT_EQ(textos.size(), 3) << r.log();
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave ")));
    EXPECT_EQ(textos[1], QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
    EXPECT_EQ(textos[2], QStringLiteral("Conversão desfeita com sucesso!"));
    // undone: nothing of the conversion is left, the source as it was
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select count(*) from zorva_fin.titulo_receber where sequencial_titulo_anterior = 7717")),
              QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select valor_recebido from zorva_fin.titulo_receber where sequencial_titulo_receber = 7717")),
              QStringLiteral("3000.00"));
}

} // namespace
