// "Liquidação de Títulos" as the receivables menu opens it, through the stand-in entry in the
// library the host loads: the demo customer's open titles listed by client, three of them marked
// and settled through the bank window, and the list showing them no more.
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

TEST(ReceivableSettlementDrivenTest, TheMenuSettlesMarkedTitlesThroughTheBank)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_liquidacao_titulos",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Liquidação de Títulos"
select ComboBox1 Cliente
focus Edit2
type 5021
focus Edit_Mes
shows Label2 Primavera
focus DBGrid3
shows DBGrid3 62290/1
cells DBGrid3
grab F_Recebimento_Titulo %1/antes.png
focus Edit3
type 1
focus DBGrid3
shows Label4 Banco
key Ctrl+Home Shift+Down Shift+Down
click b_baixar
window "Recebimento Título"
text Label9
text Edit7
cells DBGrid1
grab F_Recebimento_Titulo_Banco %1/banco.png
click B_OK
closed F_Recebimento_Titulo_Banco
window "Liquidação de Títulos"
shows DBGrid3 62318/1
cells DBGrid3
grab F_Recebimento_Titulo %1/depois.png
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> antes = rowsOf(r.result(9));
    ASSERT_GE(antes.size(), 4) << r.log();
    EXPECT_TRUE(antes[0].contains(QStringLiteral("62290/1"))) << r.log();
    EXPECT_EQ(r.result(19).toString(), QStringLiteral("DIVERSOS")) << r.log();
    EXPECT_EQ(rowsOf(r.result(20)).size(), 3) << r.log();
    const QList<QStringList> depois = rowsOf(r.result(26));
    EXPECT_EQ(depois.size(), antes.size() - 3) << r.log();
    for (const QStringList &linha : depois)
        for (const char *liquidado : {"62290/1", "62301/1", "62301/2"})
            EXPECT_FALSE(linha.contains(QLatin1String(liquidado))) << r.log();
    // one movement of the total shown, a receipt for each of the three titles
    const QString total = r.result(18).toString();
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) || '|' || sum(r.valor_liquido) from zorva_fin.recebimento_titulo r "
                                 "join zorva_fin.titulo_receber t using (sequencial_titulo_receber) "
                                 "where t.numero_titulo in ('62290/1', '62301/1', '62301/2')")),
        QStringLiteral("3|") + QString(total).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
        << r.log();
    for (const char *png : {"antes.png", "banco.png", "depois.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

} // namespace
