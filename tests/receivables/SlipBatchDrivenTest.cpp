// "&Boleto" of "Títulos a Receber" as the clerk meets it in the library the host loads: the demo's
// week of titles numbered 634.., all marked, their slips made or shown again in one run with one
// "Impressão Boleto", the divergence report of the title whose account is not homologated, and the
// list read again with what each title got.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(SlipBatchDrivenTest, TheMarkedTitlesOfTheWeekGetTheirSlipsInOneRun)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(
        entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber", {QStringLiteral("--company"), QStringLiteral("1")}),
        QStringLiteral(R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 "Numero Titulo"
select ComboBox2 Iniciado
focus Word_Search
type "634"
click B_Pesquisa
cells grd_TituloReceber
click b_SelecionarTodos
click b_Boleto
message
answer Sim
window "Impressão Boleto"
focus mmJustificativa
type "Boletos da semana"
grab F_Titulo_Receber_Novo_Detalhe_Boleto %1/dialogo.png
click B_Visualiza
timeout 120000
window F_Preview
grab F_Preview %1/divergencias.png
close
window "Títulos a Receber"
shows grd_TituloReceber "63430/1"
cells grd_TituloReceber
grab F_Titulo_Receber_Novo %1/lista.png
)")
            .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(9).toObject().value(QStringLiteral("rowCount")).toInt(), 30) << r.log();
    EXPECT_EQ(r.result(12).toObject().value(QStringLiteral("text")).toString(),
              QString::fromUtf8("Confirma a geração dos boletos dos Títulos selecionados?"));
    // every new slip of the two homologated accounts made with the dialog's justification
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto "
                                       "where sequencial_titulo_receber between 8401 and 8430 "
                                       "and justificativa = 'Boletos da semana'")),
              QStringLiteral("19"));
    // the reasons of the three titles the run could not serve, shown by their "Gerado" cell
    EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(sequencial_titulo_receber || ':' || left(mensagem, 30), ',' "
                                       "order by sequencial_titulo_receber) from zorva_fin.titulo_receb_inconsistencia "
                                       "where sequencial_titulo_receber between 8401 and 8430"))
                  .toStdString(),
              std::string("8425:Não é permitido gerar boleto d,8426:Somente é permitido gerar bole,"
                          "8430:ATENÇÃO: Não está homologada a"));
    const QJsonObject celulas = r.result(25).toObject();
    const int gerado = celulas[QStringLiteral("columns")].toArray().toVariantList().indexOf(QStringLiteral("Gerado"));
    ASSERT_GE(gerado, 0) << r.log();
    int sim = 0;
    for (const QStringList &linha : rowsOf(celulas))
        sim += linha.value(gerado) == QStringLiteral("Sim");
    EXPECT_GT(sim, 0) << r.log();
    for (const char *png : {"dialogo.png", "divergencias.png", "lista.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
}

} // namespace
