// A receivable title as the clerk meets it in the library the host loads: the list filtered by the
// boxes of its columns, a title with receipts opened in the editor, its receipts' tab, a change
// saved, and the list showing what was stored.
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
focus DBEdit_Numero
key End
type "A"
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
    // Stored, and the list shows what was stored.
    EXPECT_EQ(db.scalar(QStringLiteral("select numero_titulo from zorva_fin.titulo_receber "
                                       "where sequencial_titulo_receber = %1")
                            .arg(chave)),
              QStringLiteral("61213/2A"));
    EXPECT_TRUE(algumaLinhaTem(rowsOf(r.result(27)), QStringLiteral("61213/2A"))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("filtro.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("recebimentos.png"))).isNull());
}

} // namespace
