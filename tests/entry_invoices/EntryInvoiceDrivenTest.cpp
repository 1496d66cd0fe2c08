// The entry invoices of a company as the ERP's entry-invoice menu opens them, through the
// stand-in entry in the library the host loads: the list, an invoice's detail, and its save.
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

TEST(EntryInvoiceDrivenTest, TheMenuOpensTheCompanysInvoicesAndAChangedInvoiceIsSaved)
{
    auto &db = TestDatabase::instance();
    // The typed invoices of the demo's first company, as the list's first mode shows them. The
    // list imposes no order, so the invoice that is opened is the one the grid shows first.
    const QString notas = db.scalar(QStringLiteral(
        "select string_agg(nota_entrada::text, ',' order by nota_entrada) from zorva_mat.nota_entrada where "
        "codigo_empresa = 1 and origem = 'F' and situacao not in ('C', 'R') and not exists (select 1 from "
        "zorva_pec.item_especie_nota i where i.sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada)"));
    ASSERT_FALSE(notas.isEmpty());
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_nota_entrada",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Nota Fiscal de Entrada"
text DBLookupComboBox1
cells DBGrid1
grab F_NotaEntrada %1/lista.png
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes da Nota Fiscal de Entrada"
text DBEdit25
grab F_NotaEntradaDetalhe %1/detalhe.png
focus DBMemo1
key Ctrl+End
type " Conferida pelo driver."
click B_Grava
closed F_NotaEntradaDetalhe
window "Nota Fiscal de Entrada"
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("(01) Frigorífico Vale do Capim Ltda"));
    const QJsonValue celulas = r.result(3);
    const int coluna =
        celulas[QStringLiteral("columns")].toVariant().toStringList().indexOf(QStringLiteral("Nota Entrada"));
    ASSERT_GE(coluna, 0) << r.log();
    const QList<QStringList> linhas = rowsOf(celulas);
    ASSERT_FALSE(linhas.isEmpty()) << r.log();
    const QString primeira = linhas.first().value(coluna);
    EXPECT_TRUE(notas.split(u',').contains(primeira)) << primeira.toStdString() << " of " << notas.toStdString();
    EXPECT_EQ(r.result(9).toString(), primeira);
    EXPECT_TRUE(db.scalar(QStringLiteral("select observacoes from zorva_mat.nota_entrada where codigo_empresa = 1 "
                                         "and nota_entrada = %1")
                              .arg(primeira))
                    .endsWith(QStringLiteral(" Conferida pelo driver.")));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
}

} // namespace
