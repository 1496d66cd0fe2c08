// A manual title of a company that demands approval, as the clerk meets it in the library the host
// loads: the demo's D-0430 in the editor with its approval strip and button, its "Instruções" tab
// with the updating instructions sent to the bank and answered by it, the observation of one, and
// "Enviar Aprovação" storing the title as waiting with its approval document.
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

TEST(TitleApprovalDrivenTest, AManualTitleShowsItsInstructionsAndIsSentForApproval)
{
    auto &db = TestDatabase::instance();
    const QString chave = db.scalar(QStringLiteral(
        "select sequencial_titulo_receber from zorva_fin.titulo_receber where numero_titulo = 'D-0430'"));
    ASSERT_NE(chave, QStringLiteral("<none>"));
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
select ComboBox1 Chave
focus Word_Search
type "%2"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
visible b_EnviarAprovacao
text DBText_Situacao
text b_EnviarAprovacao
grab F_Titulo_Receber_Novo_Detalhe %1/aprovacao.png
select PageControl1 "Instruções"
cells grd_Instrucao
enabled b_del_instrucao
grab F_Titulo_Receber_Novo_Detalhe %1/instrucoes.png
click b_EnviarAprovacao
message
answer Sim
text DBText_Situacao
text b_EnviarAprovacao
grab F_Titulo_Receber_Novo_Detalhe %1/enviado.png
)")
                                  .arg(dir.path(), chave));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(8).toBool()) << r.log();
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("Pendente")) << r.log();
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Enviar Aprovação")) << r.log();
    const QList<QStringList> instrucoes = rowsOf(r.result(13));
    ASSERT_EQ(instrucoes.size(), 4) << r.log();
    EXPECT_TRUE(instrucoes[0].contains(QStringLiteral("318"))) << "the remittance; " << r.log();
    EXPECT_TRUE(instrucoes[1].contains(QStringLiteral("GERENCIA"))) << "its approver; " << r.log();
    EXPECT_FALSE(r.result(14).toBool()) << "the first row went in a remittance; " << r.log();
    EXPECT_EQ(r.result(19).toString(), QStringLiteral("Aguardando Aprovação")) << r.log();
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("Retornar Edição")) << r.log();
    EXPECT_EQ(
        db.scalar(QStringLiteral("select t.situacao_aprovacao || ' ' || count(a.*) from zorva_fin.titulo_receber t "
                                 "left join zorva_fin.titulo_receber_anexo a "
                                 "on a.sequencial_titulo_receber = t.sequencial_titulo_receber "
                                 "where t.sequencial_titulo_receber = %1 group by t.situacao_aprovacao")
                      .arg(chave)),
        QStringLiteral("N 1"));
    for (const char *f : {"aprovacao.png", "instrucoes.png", "enviado.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(f))).isNull()) << f;
}

} // namespace
