// The category list as a clerk meets it in the library the host loads.
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;

namespace {

// Builds the arguments the tests share. Whatever is passed in mais goes after the fixed part, so a
// test can add switches without repeating the library and its entry.
QStringList argumentos(const QStringList &mais = {})
{
    // ZORVA_SALESORDERS_PATH must expand to a string literal, since QStringLiteral accepts nothing
    // else.
    return QStringList{QStringLiteral("--library"), QStringLiteral(ZORVA_SALESORDERS_PATH), QStringLiteral("--entry"),
                       QStringLiteral("executa_categoria_pedido"), QStringLiteral("--modal")} +
           mais;
}

TEST(CategoryDrivenTest, TheListShowsTheDemoCategoriesAndChangeOpensTheDetailOnTheChosenOne)
{
    // QTemporaryDir deletes its directory when destroyed, so it has to live until the grabbed
    // images have been read back at the end of the test.
    QTemporaryDir dir;
    // Results are numbered from 1 in the order of the script's commands: cells is 2, the
    // description text 7, the code 8 and enabled 9. A command added or removed in the middle
    // shifts the indexes used below. arg() puts the directory in place of every %1.
    const HostRun r = runHost(argumentos(), QStringLiteral(R"(
window "Categorias Pedido"
cells DBGrid1
buttons ToolBar1
click DBGrid1 40 30
click B_Altera
window "Detalhes Categoria Pedido"
text DBEdit_Descricao
text DBText_Codigo
enabled RG_Operacao
grab F_Categoria_Pedido_Detalhe %1/detalhe.png
select PageControl1 Faturamento
grab F_Categoria_Pedido_Detalhe %1/faturamento.png
select PageControl1 Opções
grab F_Categoria_Pedido_Detalhe %1/opcoes.png
close
closed "Detalhes Categoria Pedido"
)")
                                                .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> rows = rowsOf(r.result(2));
    // Stops the test on a short list, because rows[0] and rows[1] are indexed further down.
    ASSERT_GE(rows.size(), 10) << r.log();
    QStringList chaves;
    for (const QStringList &row : rows)
        chaves << row[0];
    EXPECT_FALSE(chaves.contains(QStringLiteral("0")));
    EXPECT_EQ(rows[0], (QStringList{"1", "Venda mercado interno", "Não", "Sim"}));
    EXPECT_EQ(r.result(2)[QStringLiteral("columns")].toArray().size(), 4);
    // the second row was chosen and the detail opened on it, its locked settings disabled
    EXPECT_EQ(r.result(7).toString(), rows[1][1]);
    // Cell 0 of a row is the key and cell 1 the description; both are compared with the grid as
    // read before the click, not with fixed text.
    EXPECT_EQ(r.result(8).toString(), rows[1][0]);
    EXPECT_FALSE(r.result(9).toBool());
    // the window fits a screen of 1280 × 800, its widest page too
    const QImage detalhe(dir.filePath(QStringLiteral("detalhe.png")));
    EXPECT_LE(detalhe.width(), 1280);
    EXPECT_LE(detalhe.height(), 800);
    EXPECT_LE(QImage(dir.filePath(QStringLiteral("opcoes.png"))).width(), 1280);
}

TEST(CategoryDrivenTest, TheAdjustmentsOfACategoryAreListedAndAnEntryMovementTypeIsWarnedAbout)
{
    QTemporaryDir dir;
    // Again counted from 1: description 4, adjustment grid 7, delete button 8, warning 18,
    // movement type read again 21. Tab takes the focus out of the field and brings up the warning;
    // closing with the new category pending asks a question, answered Não.
    const HostRun r = runHost(argumentos(), QStringLiteral(R"(
window "Categorias Pedido"
click B_Altera
window "Detalhes Categoria Pedido"
text DBEdit_Descricao
select PageControl1 Fiscal
select PageControl_Fiscal "Apuração ICMS/IPI"
cells cxGridAjustes
enabled B_ExcluiAjuste
grab F_Categoria_Pedido_Detalhe %1/ajustes.png
close
closed "Detalhes Categoria Pedido"
window "Categorias Pedido"
click B_Novo
window "Detalhes Categoria Pedido"
focus DBEdit_TipoMovimentacao
type 4
key Tab
message
answer OK
window "Detalhes Categoria Pedido"
text DBEdit_TipoMovimentacao
close
message
answer Não
closed "Detalhes Categoria Pedido"
)")
                                                .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    // No row was clicked in this script, so B_Altera opened the first category of the list.
    EXPECT_EQ(r.result(4).toString(), "Venda mercado interno");
    const QJsonObject grade = r.result(7).toObject();
    QStringList titulos;
    for (const QJsonValue &t : grade[QStringLiteral("columns")].toArray())
        titulos << t.toString();
    EXPECT_EQ(titulos, (QStringList{"Finalidade", "UF", "Código Ajuste Doc. Fiscal", "Código Ajuste Apuração ICMS",
                                    "Código", "Histórico ICMS"}));
    const QList<QStringList> linhas = rowsOf(r.result(7));
    ASSERT_EQ(linhas.size(), 2) << r.log();
    // Only the first three of the six cells are compared here; the next row is compared whole.
    EXPECT_EQ(linhas[0].mid(0, 3), (QStringList{"Apuração do ICMS", "MS", ""}));
    EXPECT_EQ(linhas[1], (QStringList{"Emissão de Documento Fiscal", "SP", "SP10090721", "SP020721", "1",
                                      "Crédito presumido na saída de carne bovina"}));
    EXPECT_TRUE(r.result(8).toBool());
    // the entry movement type: warned about and kept
    const QJsonObject aviso = r.result(18).toObject();
    EXPECT_EQ(aviso[QStringLiteral("text")].toString(), "Tipo de Movimentação não cadastrada ou não é do tipo Saída!");
    EXPECT_EQ(r.result(21).toString(), "4");
}

TEST(CategoryDrivenTest, TheReportShowsTheSameRows)
{
    // No script is passed: the run is steered by its arguments alone and judged by the text it
    // prints.
    const HostRun r =
        runHost(argumentos({QStringLiteral("--close-after"), QStringLiteral("1500"), QStringLiteral("--report")}));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Categorias Pedido"))) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Venda exportação formação de lote"))) << r.log();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bonificação com conta corrente"))) << r.log();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Categoria padrão do sistema"))) << r.log();
}

} // namespace
