// A receivable title as the clerk meets it in the library the host loads: the list filtered by the
// boxes of its columns, a title with receipts opened in the editor, its receipts' tab, a change
// saved, and the list showing what was stored; a dollar title's quotation and what was received
// of it in each currency.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

bool algumaLinhaTem(const QList<QStringList> &linhas, const QString &texto)
{
    for (const QStringList &l : linhas)
        if (l.contains(texto))
            return true;
    return false;
}

TEST(ReceivableTitleEditorDrivenTest, TheFilteredListOpensATitleWithItsReceiptsAndShowsTheSavedChange)
{
    auto &db = TestDatabase::instance();
    // The demo's partly received invoice title 61213/2 (one bank receipt), and its instalment
    // 61213/1, overdue.
    const QString chave = db.scalar(QStringLiteral(
        "select sequencial_titulo_receber from zorva_fin.titulo_receber where numero_titulo = '61213/2'"));
    ASSERT_NE(chave, QStringLiteral("<none>"));
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
click ToggleSwitchFiltros
click B_Pesquisa
focus Filtro_NUMERO_TITULO
type "61213"
cells grd_TituloReceber
grab F_Titulo_Receber_Novo %1/filtro.png
click ToggleSwitchFiltros
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%2"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
select PageControl1 "Histórico Recebimento"
cells grd_Baixa
grab F_Titulo_Receber_Novo_Detalhe %1/recebimentos.png
select PageControl1 Documento
focus DBEdit_EspecieCobranca
key Ctrl+A
type "2"
click B_Grava
closed F_Titulo_Receber_Novo_Detalhe
window "Títulos a Receber"
cells grd_TituloReceber
close
)")
                                  .arg(dir.path(), chave));
    ASSERT_TRUE(r.ok()) << r.log();
    // Filtered by the number's box: the open title not yet due, not its overdue sibling.
    const QList<QStringList> filtradas = rowsOf(r.result(6));
    EXPECT_EQ(filtradas.size(), 1) << r.log();
    EXPECT_TRUE(algumaLinhaTem(filtradas, QStringLiteral("61213/2"))) << r.log();
    // The bank receipt of 10.000,00.
    const QList<QStringList> recebimentos = rowsOf(r.result(18));
    ASSERT_EQ(recebimentos.size(), 1) << r.log();
    EXPECT_TRUE(recebimentos[0].contains(QStringLiteral("10.000,00"))) << r.log();
    EXPECT_TRUE(recebimentos[0].contains(QStringLiteral("Aprovação"))) << r.log();
    // Stored (a billing title's number stays as billed; its collection kind may change), and the
    // list shows what was stored.
    EXPECT_EQ(db.scalar(QStringLiteral("select numero_titulo || ' ' || id_especie_cobranca "
                                       "from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                            .arg(chave)),
              QStringLiteral("61213/2 2"));
    EXPECT_TRUE(algumaLinhaTem(rowsOf(r.result(27)), QStringLiteral("CARTEIRA"))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("filtro.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("recebimentos.png"))).isNull());
}

TEST(ReceivableTitleEditorDrivenTest, ADollarTitleShowsItsQuotationAndWhatWasReceivedInEachCurrency)
{
    // The demo's dollar title EXP-2702, received in dollars and euros through the bank and on an
    // invoice closed by an exchange contract.
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "7790"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
visible Label_CotacaoDia
visible DBText_CifraNacional
enabled DBEdit_Moeda
grab F_Titulo_Receber_Novo_Detalhe %1/documento.png
select PageControl1 "Histórico Recebimento"
cells grd_Baixa
text Label_MoedaNacional
text Label_LiquidadoE1
visible Linha_LiquidadoE2
text DBText_LiquidadoN
text Label_CifraTitulo
grab F_Titulo_Receber_Novo_Detalhe %1/moedas.png
click B_Grava
closed F_Titulo_Receber_Novo_Detalhe
window "Títulos a Receber"
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(10).toBool()) << "the day's quotation of a foreign title; " << r.log();
    EXPECT_TRUE(r.result(11).toBool()) << r.log();
    EXPECT_FALSE(r.result(12).toBool()) << "a title with receipts keeps its currency; " << r.log();
    const QList<QStringList> recebimentos = rowsOf(r.result(15));
    EXPECT_EQ(recebimentos.size(), 3) << r.log();
    EXPECT_TRUE(algumaLinhaTem(recebimentos, QStringLiteral("FAT"))) << r.log();
    EXPECT_EQ(r.result(16).toString(), QStringLiteral("Moeda Nacional (R$) ")) << r.log();
    EXPECT_EQ(r.result(17).toString(), QStringLiteral("Liquidado (US$) ")) << r.log();
    EXPECT_TRUE(r.result(18).toBool()) << "the euro receipts' row; " << r.log();
    // The exchange movement of 10.000,00 dollars at 5,321 in reais.
    EXPECT_EQ(r.result(19).toString(), QStringLiteral("53.210,00")) << r.log();
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("US$")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("moedas.png"))).isNull());
}

} // namespace
