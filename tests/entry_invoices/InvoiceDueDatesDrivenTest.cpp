// The due dates and the settlement of an entry invoice in the library as the host loads it, from
// the entry-invoice menu: the demo's typed invoice 4530 lists its three due dates and proposes a
// new title for what its advance leaves open (closed without saving: nothing stored), and the
// demo's billed invoice 4525 opens its settlement in "Detalhes do Acerto".
#include "HostDriver.h"
#include "TestDatabase.h"
#include "core/Currency.h"
#include "core/Format.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

QStringList args()
{
    return testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_nota_entrada",
                                      {QStringLiteral("--company"), QStringLiteral("1")});
}

// The list has no order of its own: while the case runs, the company's other invoices are shown
// as denied (a mode of their own), so the invoice is the only row of its mode.
class SoAsNotas {
public:
    explicit SoAsNotas(const QString &sequenciais)
    {
        TestDatabase::instance().exec(
            QStringLiteral("create temp table situacoes_guardadas as select sequencial_nota_entrada, situacao from "
                           "zorva_mat.nota_entrada where codigo_empresa = 1 and sequencial_nota_entrada not in (%1);"
                           "update zorva_mat.nota_entrada n set situacao = 'R' from situacoes_guardadas g "
                           "where g.sequencial_nota_entrada = n.sequencial_nota_entrada")
                .arg(sequenciais));
    }
    ~SoAsNotas()
    {
        TestDatabase::instance().exec(
            QStringLiteral("update zorva_mat.nota_entrada n set situacao = g.situacao from situacoes_guardadas g "
                           "where g.sequencial_nota_entrada = n.sequencial_nota_entrada;"
                           "drop table situacoes_guardadas"));
    }
    SoAsNotas(const SoAsNotas &) = delete;
    SoAsNotas &operator=(const SoAsNotas &) = delete;
};

TEST(InvoiceDueDatesDrivenTest, TheDueDatesOfATypedInvoiceProposeTheOpenValueInThePayablesDetail)
{
    auto &db = TestDatabase::instance();
    SoAsNotas so(QStringLiteral("2001"));
    QTemporaryDir dir;
    const HostRun r = runHost(args(), QStringLiteral(R"(
window "Nota Fiscal de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes da Nota Fiscal de Entrada"
cells DBGrid_Vencimentos
enabled DBDateEdit_Entrada
enabled B_NotaPromissoria
grab F_NotaEntradaDetalhe %1/vencimentos.png
click SpeedButton10
window "Título Adiantamento"
close
window "Título Pagar Detalhe"
text DBEdit7
grab F_Titulo_Pagar_Detalhe %1/titulo.png
close
message
answer Não
window "Detalhes da Nota Fiscal de Entrada"
cells DBGrid_Vencimentos
close
window "Nota Fiscal de Entrada"
close
)")
                                          .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> vencimentos = rowsOf(r.result(6));
    ASSERT_EQ(vencimentos.size(), 3) << r.log();
    QStringList valores;
    for (const QStringList &v : vencimentos)
        valores << v.value(2);
    valores.sort();
    EXPECT_EQ(valores, (QStringList{QStringLiteral("1.250,00"), QStringLiteral("27,75"), QStringLiteral("600,00")}))
        << "the advance's part that pays the invoice, the tax title and the invoice's own title";
    EXPECT_FALSE(r.result(7).toBool()) << "the entry date is locked";
    EXPECT_TRUE(r.result(8).toBool());
    // the invoice's value (1.850,00 in the demo, more when another test of the program added an item)
    // less the advance's 600,00
    const platform::Currency aberto = platform::Currency::fromText(db.scalar(
        QStringLiteral("select valor_total - 600 from zorva_mat.nota_entrada where sequencial_nota_entrada = 2001")));
    EXPECT_EQ(r.result(14).toString(), platform::formatCurrency(QStringLiteral("#,##0.00"), aberto));
    EXPECT_EQ(rowsOf(r.result(20)).size(), 3) << "closed without saving: no due date";
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = "
                                       "2001")),
              QStringLiteral("2"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("vencimentos.png"))).isNull());
}

TEST(InvoiceDueDatesDrivenTest, TheSettlementOfABilledInvoiceOpensInItsView)
{
    SoAsNotas so(QStringLiteral("1001"));
    QTemporaryDir dir;
    const HostRun r = runHost(args(), QStringLiteral(R"(
window "Nota Fiscal de Entrada"
click RadioButton2
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes da Nota Fiscal de Entrada"
select PageControl1 Acerto
cells DBGrid_Acerto
click SpeedButton26
window "Detalhes do Acerto"
enabled DBEdit_Adiantamento
text DBEdit_NotaProdutor
text Label_Aliquota
grab F_NotaEntradaAcerto %1/acerto.png
select PageControl1 Lotes
cells DBGrid_Lotes
close
window "Detalhes da Nota Fiscal de Entrada"
close
window "Nota Fiscal de Entrada"
close
)")
                                          .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> acertos = rowsOf(r.result(8));
    ASSERT_EQ(acertos.size(), 1) << r.log();
    EXPECT_EQ(acertos.first().value(4), QStringLiteral("4525"));
    EXPECT_FALSE(r.result(11).toBool()) << "an existing settlement keeps its advance";
    EXPECT_EQ(r.result(12).toString(), QStringLiteral("1008"));
    EXPECT_EQ(r.result(13).toString(), QStringLiteral("Alíquota Funrural"));
    EXPECT_FALSE(rowsOf(r.result(16)).isEmpty());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("acerto.png"))).isNull());
}

} // namespace
