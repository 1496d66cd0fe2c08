// A cheque settlement of "Liquidação de Títulos" as the receivables menu opens it, through the
// stand-in entry in the library the host loads: the demo customer's last open title settled
// with the cheque type, its cheque's CMC-7 line typed into the barcode field opened by its button (the
// demo workstation has no reader), and the receipt and link stored once "OK" is pressed.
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

// An amount as shown, without its thousands' points.
QString semPontos(QString s)
{
    return s.remove(QLatin1Char('.'));
}

TEST(ChequeSettlementDrivenTest, TheMenuSettlesATitleByAChequeReadFromItsLine)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_liquidacao_titulos",
                                           {QStringLiteral("--company"), QStringLiteral("1")}),
                QStringLiteral(R"(
window "Liquidação de Títulos"
select ComboBox1 Cliente
focus Edit2
type 5021
focus Edit_Mes
shows Label2 Primavera
focus Edit3
type 2
focus DBGrid3
shows Label4 Cheque
key Ctrl+End
click b_baixar
window "Detalhes Recebimento"
cells DBGrid1
text Label_Total
text Label12
click b_adiciona
window "Detalhe Recebimento Cheque"
focused
click b_codigo_barra
type <23700011<0186543215>300009876547:
focus DBDate_Vencimento
type %2
focus DBEdit_Portador
type "Ademir Souza"
text DBEdit_Banco
text DBEdit_Agencia
text DBEdit_Cheque
text DBEdit_Conta
text DBEdit_Valor
grab F_Recebimento_Titulo_Cheque_Detalhe %1/detalhe.png
click B_Grava
closed F_Recebimento_Titulo_Cheque_Detalhe
window "Detalhes Recebimento"
cells DBGrid2
text lbTotalCheque
grab F_Recebimento_Titulo_Cheque %1/cheques.png
click B_OK
closed F_Recebimento_Titulo_Cheque
window "Liquidação de Títulos"
close
)")
                    .arg(dir.path(), QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"))));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> titulos = rowsOf(r.result(14));
    ASSERT_EQ(titulos.size(), 1) << r.log();
    const QString numero = titulos[0].value(1);
    const QString total = r.result(15).toString();
    EXPECT_FALSE(r.result(16).toString().isEmpty()) << r.log();
    EXPECT_EQ(r.result(19).toObject().value(QStringLiteral("widget")).toString(), QStringLiteral("DBEdit_CodigoBarra"))
        << r.log();
    EXPECT_EQ(r.result(26).toString(), QStringLiteral("237")) << r.log();
    EXPECT_EQ(r.result(27).toString(), QStringLiteral("0001")) << r.log();
    EXPECT_EQ(r.result(28).toString(), QStringLiteral("654321")) << r.log();
    EXPECT_EQ(r.result(29).toString(), QStringLiteral("987654")) << r.log();
    EXPECT_EQ(semPontos(r.result(30).toString()), semPontos(total)) << r.log();
    EXPECT_EQ(rowsOf(r.result(35)).size(), 1) << r.log();
    EXPECT_EQ(r.result(36).toString(), total) << r.log();
    // one receipt of the title and its link to the cheque read, with the line and the bearer
    EXPECT_EQ(
        db.scalar(QStringLiteral(
                      "select concat_ws('|', count(*), min(c.codigo_barra), min(c.portador), min(c.numero_cheque)) "
                      "from zorva_fin.recebimento_titulo_cheque r "
                      "join zorva_fin.titulo_receber t using (sequencial_titulo_receber) "
                      "join zorva_fin.link_recebimento_cheque l using (id_recebimento_titulo_cheque) "
                      "join zorva_fin.cheque_pre c using (sequencial_cheque_pre) where t.numero_titulo = '%1'")
                      .arg(numero)),
        QStringLiteral("1|237000110186543215300009876547|Ademir Souza|654321"))
        << r.log();
    for (const char *png : {"detalhe.png", "cheques.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

} // namespace
