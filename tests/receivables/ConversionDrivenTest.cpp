// A conversion of "Liquidação de Títulos" as the receivables menu opens it, through the stand-in
// entry in the library the host loads: the demo's two open titles of the butcher's shop Boa Vista
// (1.640,25 and 1.315,50) found by key, marked and converted with the conversion type into two
// promissory notes of 1.500,00 and 1.455,75, the conversion stored once "OK" is pressed.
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

// Drives the host from a text script and then checks two things: the texts the script read from
// the windows, and the rows the conversion left in the database. The script inserts titles 7720
// and 7730 by key, picks type 6, opens the conversion window and adds the two new titles one at a
// time before pressing OK. The numbers given to result() count the script's commands from one, so
// "text Label_Cliente" is 15. A command added or removed in the middle shifts the later numbers,
// and the checks must move with them.
TEST(ConversionDrivenTest, TheMenuConvertsTwoTitlesIntoPromissoryNotes)
{
    auto &db = TestDatabase::instance();
    // Both window pictures are written here, and the directory goes when the test ends, so they
    // are read back before that.
    QTemporaryDir dir;
    const QString vence1 = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    const QString vence2 = QDate::currentDate().addDays(60).toString(QStringLiteral("dd/MM/yyyy"));
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_liquidacao_titulos",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Liquidação de Títulos"
focus Edit1
type 7720
key Insert
type 7730
key Insert
focus Edit3
type 6
focus DBGrid3
shows Label4 Conversão
key Ctrl+Home
key Shift+Down
click b_baixar
window F_Recebimento_Titulo_Conversao
text Label_Cliente
text Label_Total
cells DBGrid1
click b_adiciona
window F_Recebimento_Titulo_Conversao_Detalhe
text DBEdit_Valor
text DBEdit_Especie
focus DBDate_VencimentoOriginal
type %2
focus DBEdit_Moeda
focus DBEdit_Valor
key Ctrl+A
type 1500,00
focus DBEdit_Despesas
grab F_Recebimento_Titulo_Conversao_Detalhe %1/detalhe.png
click B_Grava
closed F_Recebimento_Titulo_Conversao_Detalhe
window F_Recebimento_Titulo_Conversao
click b_adiciona
window F_Recebimento_Titulo_Conversao_Detalhe
text DBEdit_Valor
focus DBDate_VencimentoOriginal
type %3
focus DBEdit_Moeda
click B_Grava
closed F_Recebimento_Titulo_Conversao_Detalhe
window F_Recebimento_Titulo_Conversao
cells DBGrid2
text lbTotalTitulo
grab F_Recebimento_Titulo_Conversao %1/conversao.png
click B_OK
closed F_Recebimento_Titulo_Conversao
window "Liquidação de Títulos"
close
)")
                                  .arg(dir.path(), vence1, vence2));
    // A script that stopped early would leave the later results without meaning, so the test ends
    // here and prints the log.
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(15).toString().contains(QStringLiteral("Açougue e Mercearia Boa Vista"))) << r.log();
    EXPECT_EQ(r.result(16).toString(), QStringLiteral("2.955,75")) << r.log();
    EXPECT_EQ(rowsOf(r.result(17)).size(), 2) << r.log();
    // With no new title added yet, the first detail window proposes the whole total, 1.640,25 +
    // 1.315,50 = 2.955,75.
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("2.955,75")) << r.log();
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("NPR")) << r.log();
    // After the first note is lowered to 1.500,00, the second is offered the rest: 2.955,75 -
    // 1.500,00 = 1.455,75. The script accepts it unchanged.
    EXPECT_EQ(r.result(35).toString(), QStringLiteral("1.455,75")) << r.log();
    EXPECT_EQ(rowsOf(r.result(42)).size(), 2) << r.log();
    EXPECT_EQ(r.result(43).toString(), QStringLiteral("2.955,75")) << r.log();
    // One conversion of the two titles into two notes, the titles settled by it.
    EXPECT_EQ(
        db.scalar(QStringLiteral(
            "select concat_ws('|', count(distinct i.sequencial_conversao), "
            "string_agg(i.origem || coalesce(o.numero_titulo, '') || coalesce(d.valor::text, ''), ',' "
            "order by i.origem desc, o.sequencial_titulo_receber, d.valor desc)) from zorva_fin.item_conversao_receber i "
            "left join zorva_fin.titulo_receber o on o.sequencial_titulo_receber = i.sequencial_titulo_origem "
            "left join zorva_fin.titulo_receber d on d.sequencial_titulo_receber = i.sequencial_titulo_destino "
            "where i.sequencial_conversao = (select max(sequencial_conversao) from "
            "zorva_fin.item_conversao_receber where sequencial_titulo_origem = 7720)")),
        QStringLiteral("1|O61212/1,OD-0421,D1500.00,D1455.75"))
        << r.log();
    // Both titles must be settled with the type typed in Edit3, hence a count of 2.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_fin.titulo_receber where data_baixa is not null and "
                                       "sequencial_titulo_receber in (7720, 7730) and codigo_tipo_baixa = 6")),
              QStringLiteral("2"));
    // A null image means the file is absent or can't be decoded; what the picture shows is not
    // compared.
    for (const char *png : {"detalhe.png", "conversao.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

} // namespace
