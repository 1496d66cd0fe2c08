// The body of an entry invoice in the library as the host loads it: a typed item entered in its
// dialog from the entry-invoice menu, with the list, totals and taxes the detail then shows; and
// the advance titles the invoice's due dates take from the supplier (their stand-in entry).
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

// Drives the real windows in a host process by a script of steps, then compares what the windows
// showed with what the database holds. Each test hands runHost its arguments and script, and stops
// with the log if the run failed. Afterwards r.result(n) gives the outcome of step n, counted from
// 1 at the first line of the script. A step added or removed therefore shifts the numbers used in
// the checks below it.
TEST(EntryInvoiceBodyDrivenTest, ATypedItemIsEnteredInItsDialogAndTheDetailShowsItWithItsTotalsAndTaxes)
{
    auto &db = TestDatabase::instance();
    // Receives the screenshots through the %1 of the script, and is deleted with its contents when
    // the test ends.
    QTemporaryDir dir;
    // The focus steps are part of what is tested: moving from DBEdit3 to DBEdit9 is what makes the
    // dialog work out the total read from DBText1. Ctrl+A comes before typing where a value may
    // already stand in the edit, so that the new text replaces it.
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_nota_entrada",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Nota Fiscal de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes da Nota Fiscal de Entrada"
text DBEdit25
select PageControl1 Itens
click B_AdicionaItem
window "Detalhe dos Itens  da Nota de Entrada"
focus DBMemo1
type "Sal mineral proteinado"
focus DBEdit5
key Ctrl+A
type "UN"
focus DBEdit2
type "4"
focus DBEdit3
type "12,5"
focus DBEdit9
text DBText1
select PageControl_Tributacao IPI
focus DBEdit10
key Ctrl+A
type "03"
focus DBEdit8
select PageControl_Tributacao PIS/COFINS
focus DBEdit51
key Ctrl+A
type "70"
focus DBEdit52
grab F_NotaEntradaDetalheItem %1/item.png
click B_Grava
closed F_NotaEntradaDetalheItem
window "Detalhes da Nota Fiscal de Entrada"
shows DBGrid_Itens "Sal mineral proteinado"
cells DBGrid_Itens
grab F_NotaEntradaDetalhe %1/detalhe.png
select PageControl1 "Tributação ICMS/IPI"
cells DBGrid_Tributacao
close
window "Nota Fiscal de Entrada"
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    // Step 6 reads DBEdit25, the number of the invoice in the first row of the list. The queries
    // below find the invoice by it, so the test does not depend on a fixed number.
    const QString nota = r.result(6).toString();
    // 4 × 12,5 = 50,00, read before the item is saved.
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("50,00")) << "unit value × quantity on leaving the unit value";
    const QList<QStringList> itens = rowsOf(r.result(36));
    ASSERT_FALSE(itens.isEmpty()) << r.log();
    // The new item is expected at the end of the list, after those the invoice already had.
    EXPECT_EQ(itens.last().mid(0, 2), (QStringList{QStringLiteral("Sal mineral proteinado"), QStringLiteral("UN")}));
    EXPECT_EQ(itens.last().value(5), QStringLiteral("50,00"));
    // Looks past the screen at the stored row: the total with its two decimals, and the 70 typed
    // in the PIS/COFINS tab.
    EXPECT_EQ(db.scalar(QStringLiteral("select i.valor_total_item || ' ' || i.situacao_tributaria_pis from "
                                       "zorva_pec.item_descricao_nota i join zorva_mat.nota_entrada n on "
                                       "n.sequencial_nota_entrada = i.sequencial_nota_entrada where n.codigo_empresa = "
                                       "1 and n.nota_entrada = %1 and i.descricao = 'Sal mineral proteinado'")
                            .arg(nota)),
              QStringLiteral("50.00 70"));
    // the ICMS rows generated again take the new item into their bases
    const QString itensNota = db.scalar(QStringLiteral("select sum(i.valor_total) from zorva_pec.item_descricao_nota i "
                                                       "join zorva_mat.nota_entrada n on n.sequencial_nota_entrada = "
                                                       "i.sequencial_nota_entrada where n.codigo_empresa = 1 and "
                                                       "n.nota_entrada = %1")
                                            .arg(nota));
    const QList<QStringList> tributos = rowsOf(r.result(39));
    ASSERT_FALSE(tributos.isEmpty()) << r.log();
    // Both sides are compared as whole cents, which avoids rounding. The grid's "1.250,00" and the
    // database's "1250.00" both become 125000 once the separators are gone; this holds only while
    // both carry two decimals.
    qint64 centavos = 0;
    for (const QStringList &linha : tributos)
        centavos += QString(linha.value(2)).remove(u'.').remove(u',').toLongLong();
    EXPECT_EQ(centavos, QString(itensNota).remove(u'.').toLongLong());
    // QImage is null when the file is missing or unreadable, so this proves only that a picture
    // was taken, not what it shows.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("item.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
}

TEST(EntryInvoiceBodyDrivenTest, TheDueDatesTakeTheChosenAdvanceTitleOfTheSupplier)
{
    auto &db = TestDatabase::instance();
    // the demo's typed invoice 2002 of supplier 5102, whose family has open advance titles
    const QString antes = db.scalar(QStringLiteral(
        "select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = 2002 and origem in ('A', 'T')"));
    QTemporaryDir dir;
    // The first click on SpeedButton1 comes with nothing selected and must bring the message. The
    // click at 40 8 then has to land on the first row, because the checks take the first title of
    // step 2 to be the linked one.
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_adiantamento_nota",
                                                         {QStringLiteral("--company"), QStringLiteral("1"),
                                                          QStringLiteral("--invoice"), QStringLiteral("2002")}),
                              QStringLiteral(R"(
window "Título Adiantamento"
cells DBGrid1
click SpeedButton1
message
answer OK
window "Título Adiantamento"
click DBGrid1 40 8
click SpeedButton1
cells DBGrid1
grab F_NotaEntradaDetalheTituloAdiantamento %1/titulos.png
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    // Step 2 lists the titles before the link and step 9 after it.
    const QList<QStringList> antesDoVinculo = rowsOf(r.result(2)), depois = rowsOf(r.result(9));
    ASSERT_FALSE(antesDoVinculo.isEmpty()) << r.log();
    EXPECT_EQ(r.result(4)[QStringLiteral("text")].toString(),
              QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
    EXPECT_EQ(depois.size(), antesDoVinculo.size() - 1) << "the linked title leaves the list";
    // Column 2 holds the title number, taken from the list as it was before the link, since the
    // title is gone from the later one.
    const QString numero = antesDoVinculo.first().value(2);
    EXPECT_EQ(db.scalar(QStringLiteral("select sequencial_nota_entrada from zorva_fin.titulo_pagar where "
                                       "numero_titulo = '%1' and codigo_empresa = 1")
                            .arg(numero)),
              QStringLiteral("2002"));
    // Compared with the count taken before the run, so titles the invoice already had do not
    // matter: exactly one more is linked.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = "
                                       "2002 and origem in ('A', 'T')")),
              QString::number(antes.toInt() + 1));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("titulos.png"))).isNull());
}

} // namespace
