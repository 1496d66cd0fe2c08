// The receivable titles as the ERP's receivables menu opens them, through the stand-in entry in
// the library the host loads: the list of a company, one title found by its key and opened in
// the editor, and the editor closed.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

TEST(ReceivableTitleDrivenTest, TheMenuOpensTheTitlesAndATitleInTheEditor)
{
    auto &db = TestDatabase::instance();
    // An open demo title of company 1 with a client.
    const QString chave = db.scalar(
        QStringLiteral("select min(sequencial_titulo_receber) from zorva_fin.titulo_receber where codigo_empresa = 1 "
                       "and data_baixa is null and codigo_cliente is not null and codigo_empenho is not null"));
    ASSERT_FALSE(chave.isEmpty());
    const QString numero = db.scalar(
        QStringLiteral("select numero_titulo from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
            .arg(chave));
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
cells grd_TituloReceber
grab F_Titulo_Receber_Novo %1/lista.png
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%2"
click B_Pesquisa
cells grd_TituloReceber
click B_Altera
window "Detalhes do Título a Receber"
text DBEdit_Numero
grab F_Titulo_Receber_Novo_Detalhe %1/detalhe.png
click B_Sair
closed F_Titulo_Receber_Novo_Detalhe
window "Títulos a Receber"
close
)")
                                  .arg(dir.path(), chave));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_FALSE(rowsOf(r.result(2)).isEmpty()) << r.log();
    const QList<QStringList> achado = rowsOf(r.result(10));
    ASSERT_EQ(achado.size(), 1) << r.log();
    EXPECT_TRUE(achado[0].contains(chave)) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("lista.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
    EXPECT_EQ(r.result(13).toString(), numero) << r.log();
}

} // namespace
