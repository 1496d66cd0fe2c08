// The entry-invoice category list as the fiscal staff meet it in the library the host loads.
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;

namespace {

// Starts the host program with the inbound invoices library and opens the category list as a user
// would find it, then judges the run by what the host reports. Most tests send a script of window
// commands, and result(n) answers the n-th command counted from one, so adding or removing a
// command shifts the numbers used in the checks after it. The arguments common to all runs come
// first and a test's own are appended.
QStringList argumentos(const QStringList &mais = {})
{
    return QStringList{QStringLiteral("--library"), QStringLiteral(ZORVA_INBOUNDINVOICES_PATH),
                       QStringLiteral("--entry"), QStringLiteral("ex_categoria_nota_entrada"),
                       QStringLiteral("--modal")} +
           mais;
}

TEST(InboundCategoryDrivenTest, TheListShowsTheDemoCategoriesAndChangeOpensTheDetailOnTheChosenOne)
{
    QTemporaryDir dir;
    // One arg() call fills in both %1 marks, so the two pictures land in the temporary directory
    // and are deleted with it when the test ends.
    const HostRun r = runHost(argumentos(), QStringLiteral(R"(
window "Categoria Nota Entrada"
cells DBGrid1
grab F_Categoria_Nota_Entrada %1/lista.png
click DBGrid1 40 30
click B_Altera
window "Detalhes Categoria Nota Entrada"
text DBEdit_Descricao
text DBText_Codigo
grab F_Categoria_Nota_Entrada_Detalhe %1/detalhe.png
close
closed "Detalhes Categoria Nota Entrada"
)")
                                                .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> rows = rowsOf(r.result(2));
    // Stops the test when the list is too short, because the checks below index rows directly, up
    // to row 4.
    ASSERT_GE(rows.size(), 12) << r.log();
    EXPECT_EQ(r.result(2)[QStringLiteral("columns")].toArray().size(), 12);
    EXPECT_EQ(rows[0], (QStringList{"1", "NOTA FISCAL DE SERVIÇOS", "Sim", "Sim", "Não", "Não", "Não", "Não", "Sim",
                                    "Não", "Não", "Não"}));
    // the loan category shows its own switch
    EXPECT_EQ(rows[4][1], QStringLiteral("EMPRÉSTIMO DE MATERIAL"));
    EXPECT_EQ(rows[4][11], QStringLiteral("Sim"));
    // the second row was chosen and the detail opened on it
    EXPECT_EQ(r.result(7).toString(), rows[1][1]);
    EXPECT_EQ(r.result(8).toString(), rows[1][0]);
}

TEST(InboundCategoryDrivenTest, TheReportShowsTheDemoCategories)
{
    // Sends no script, so there are no numbered results; the checks look for category names in the
    // text that the host prints with --report.
    const HostRun r =
        runHost(argumentos({QStringLiteral("--close-after"), QStringLiteral("1500"), QStringLiteral("--report")}));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Categoria Nota Entrada"))) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("CONHECIMENTO DE TRANSPORTE"))) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("IMPORTAÇÃO COM REGIME ESPECIAL"))) << r.log();
}

TEST(InboundCategoryDrivenTest, TheDetailSearchesWithF3AndChecksItsCodeFields)
{
    // The unknown 99 is deleted before the window is closed, because the field does not let go of
    // the focus while it holds that code. Answering Não to the question at the end drops the new
    // category, so the run leaves no row behind.
    const HostRun r = runHost(argumentos(), QStringLiteral(R"(
window "Categoria Nota Entrada"
click B_Novo
window "Detalhes Categoria Nota Entrada"
focus DBEdit_EspecieTitulo
key F3
window F_PesquisaGlobal2
cells DBGrid1
close
window "Detalhes Categoria Nota Entrada"
select PageControl1 Opções
items PageControl_Opcoes
select PageControl_Opcoes Frete
items DBLookupComboBox_TipoFrete
focus DBEdit_ModalidadeTransporte
type 99
key Tab
message
answer OK
window "Detalhes Categoria Nota Entrada"
enabled DBEdit_EmpenhoFrete
focus DBEdit_ModalidadeTransporte
key Ctrl+A Delete Tab
close
message
answer Não
closed "Detalhes Categoria Nota Entrada"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    // F3 in the species opens its search over the title species
    const QList<QStringList> especies = rowsOf(r.result(7));
    // Guards the access to the first row below; the lower bound lets the table hold further
    // species.
    ASSERT_GE(especies.size(), 3) << r.log();
    EXPECT_EQ(especies[0], (QStringList{"DM", "Duplicata mercantil"}));
    EXPECT_EQ(r.result(11).toArray().size(), 3);
    // codes 0 to 4 and 9 of the freight modalities, as code and description
    const QJsonArray modalidades = r.result(13).toArray();
    EXPECT_EQ(modalidades.size(), 6);
    EXPECT_TRUE(modalidades.first().toString().startsWith(QStringLiteral("0 - "))) << r.log();
    // an unknown transport modality is refused when left
    EXPECT_EQ(r.result(17)[QStringLiteral("text")].toString(),
              QStringLiteral("Modalidade de Transporte não encontrada!"));
    // a new category is no freight bill: its freight account is closed
    EXPECT_FALSE(r.result(20).toBool());
    // Closing with unsaved changes must ask first. The changes are the species and modality edits
    // of a category that was never saved.
    EXPECT_EQ(r.result(24)[QStringLiteral("text")].toString(),
              QStringLiteral("Dados alterados. Deseja gravar o registro?"));
}

TEST(InboundCategoryDrivenTest, TheCfopListOfADemoCategoryShowsItsPairsWithBothDescriptions)
{
    QTemporaryDir dir;
    // The click at height 10 lands on the first row and the two Down keys move to the third, so
    // the test depends on the order of the demo categories. The name read as result 6 confirms
    // that the right one was opened.
    const HostRun r = runHost(argumentos(), QStringLiteral(R"(
window "Categoria Nota Entrada"
click DBGrid1 40 10
key Down Down
click B_Altera
window "Detalhes Categoria Nota Entrada"
text DBEdit_Descricao
select PageControl1 "Importação XML"
cells DBGrid_DeParaCFOP
grab F_Categoria_Nota_Entrada_Detalhe %1/importacao.png
close
closed "Detalhes Categoria Nota Entrada"
)")
                                                .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(6).toString(), QStringLiteral("COMPRA PARA ESTOQUE"));
    EXPECT_EQ(r.result(8)[QStringLiteral("columns")].toArray().size(), 4);
    // the pair whose TO code is no nature of operation is not listed
    EXPECT_EQ(rowsOf(r.result(8)),
              (QList<QStringList>{
                  {"5101", "Venda de produção do estabelecimento", "1101", "Compra para industrialização"},
                  {"5910", "Remessa em bonificação", "1401",
                   "Compra para industrialização em operação com substituição tributária"}}))
        << r.log();
}

} // namespace
