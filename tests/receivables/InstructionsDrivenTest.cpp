// "Instruções" as the receivables menu opens it, through the stand-in entry in the library the
// host loads: the demo title 12345/1 found by its number, given a change of the payer's data with
// its complement and observation, confirmed, and the pending list empty again.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// Runs the host on a script of window steps and then checks three things: what the steps reported,
// the row left in the database and the screenshots. Instruction 11 and title 12345/1 have to exist
// in the demo data.
TEST(InstructionsDrivenTest, TheMenuGivesAnInstructionToAFoundTitle)
{
    auto &db = TestDatabase::instance();
    // Holds the screenshots, whose path replaces each %1 in the script. It is deleted with this
    // object, so it has to live until the images are read below.
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_instrucao_titulo",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Instruções"
focus Edit_Instrucao
type 11
focus ComboBox1
shows Lb_Instrucao "Alterar dados do sacado"
select ComboBox1 Numero
focus Edit_Palavra
type 12345
click B_Pesquisa
shows DBGrid1 12345/1
cells DBGrid1
grab F_Instrucao_Titulo %1/antes.png
click B_Adiciona
window "Detalhes Instrução"
focus DBEdit1
type "RUA DAS PALMEIRAS 120"
focus DBMemo1
type "Cliente mudou de rua"
grab F_Instrucao_Titulo_Detalhe %1/detalhe.png
click B_OK
closed F_Instrucao_Titulo_Detalhe
window "Instruções"
shows DBGrid2 "RUA DAS PALMEIRAS 120"
cells DBGrid2
text Lb_Total
grab F_Instrucao_Titulo %1/pendente.png
click B_Confirmar
message
answer OK
window "Instruções"
cells DBGrid2
grab F_Instrucao_Titulo %1/depois.png
close
)")
                                  .arg(dir.path()));
    // Stops here with the log, since the results read below need a complete run.
    ASSERT_TRUE(r.ok()) << r.log();
    // Results are numbered by the step's place in the script, counting from 1: the opening window
    // step is 1 and the first "cells DBGrid1" is 11. Adding or removing a step shifts every later
    // number used below.
    const QList<QStringList> achados = rowsOf(r.result(11));
    ASSERT_EQ(achados.size(), 1) << r.log();
    EXPECT_TRUE(achados[0].contains(QStringLiteral("12345/1"))) << r.log();
    const QList<QStringList> pendentes = rowsOf(r.result(24));
    ASSERT_EQ(pendentes.size(), 1) << r.log();
    EXPECT_TRUE(pendentes[0].contains(QStringLiteral("Cliente mudou de rua"))) << r.log();
    // The total equals the value of the one pending title.
    EXPECT_EQ(r.result(25).toString(), QStringLiteral("3250,00")) << r.log();
    EXPECT_EQ(r.result(28).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Operação confirmada !"))
        << r.log();
    // The second reading of DBGrid2, after confirming.
    EXPECT_TRUE(rowsOf(r.result(31)).isEmpty()) << r.log();
    // concat_ws prints booleans as "t", so the last two parts say that the row carries today's
    // date and a user.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select concat_ws('|', i.complemento, i.observacao, i.data::date = current_date, "
                                 "i.usuario is not null) from zorva_fin.instrucao_titulo i "
                                 "join zorva_fin.titulo_receber t using (sequencial_titulo_receber) "
                                 "where t.numero_titulo = '12345/1' and i.codigo_instrucao_cobranca = 11")),
        QStringLiteral("RUA DAS PALMEIRAS 120|Cliente mudou de rua|t|t"));
    // A QImage is null when its file is missing or cannot be read, so this covers all four grabs.
    for (const char *png : {"antes.png", "detalhe.png", "pendente.png", "depois.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

} // namespace
