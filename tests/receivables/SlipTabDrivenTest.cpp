// The "Boleto" tab of a receivable title and its slip print dialog as the clerk meets them in the
// library the host loads: a title without slips gets one through "Impressão Boleto" and the tab
// lists it; a title whose invoice is not authorised is refused, and one with receipts is pointed
// to "Complementar".
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const char *kAbreTitulo = R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%2"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
select PageControl1 Boleto
)";

// The demo's title 61325/1 (8325) has two slips; company 1 prints its slips at their original value
// (its sales parameters ask for the abatement on the slip), the base date not typed.
TEST(SlipTabDrivenTest, ANewSlipIsMadeThroughTheDialogAndListedInTheTab)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(
        entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber", {QStringLiteral("--company"), QStringLiteral("1")}),
        (QString::fromUtf8(kAbreTitulo) + QStringLiteral(R"(
cells grdBoleto
click btnNovoBoleto
window "Impressão Boleto"
text edtDataBase
visible B_Envia
focus mmJustificativa
type "Boleto pedido pelo cliente"
grab F_Titulo_Receber_Novo_Detalhe_Boleto %1/dialogo.png
click B_Visualiza
enabled rdgValorDocumento
click B_Sair
closed F_Titulo_Receber_Novo_Detalhe_Boleto
window "Detalhes do Título a Receber"
shows grdBoleto "Boleto pedido pelo cliente"
cells grdBoleto
grab F_Titulo_Receber_Novo_Detalhe %1/aba.png
)"))
            .arg(dir.path(), QStringLiteral("8325")));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(rowsOf(r.result(11)).size(), 2) << r.log();
    // Shown with the server's date, but not typed into: company 1 prints at the original value.
    EXPECT_EQ(r.result(14).toString(), db.scalar(QStringLiteral("select to_char(current_date, 'DD/MM/YYYY')")));
    EXPECT_TRUE(r.result(15).toBool()) << "company 1 mails its slips";
    EXPECT_FALSE(r.result(20).toBool()) << "the value option is fixed after a view";
    // The new slip comes first.
    const QList<QStringList> linhas = rowsOf(r.result(25));
    ASSERT_EQ(linhas.size(), 3) << r.log();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Manual"))) << r.log();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("12.460,75"))) << r.log();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Boleto pedido pelo cliente"))) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select origem || '|' || valor_boleto from zorva_fin.titulo_receber_boleto "
                                       "where sequencial_titulo_receber = 8325 and justificativa = "
                                       "'Boleto pedido pelo cliente'")),
              QStringLiteral("M|12460.75"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("dialogo.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("aba.png"))).isNull());
}

TEST(SlipTabDrivenTest, TheTabRefusesWhatTheTitleDoesNotAllow)
{
    // 61301/1 (8301): its invoice is not authorised; 61214/1 (7723): received, two slips.
    const struct {
        const char *titulo, *botao, *texto;
        int linhas;
    } casos[] = {
        {"8301", "btnVisualizaBoleto",
         "Só é possível visualizar o boleto se a Nota Fiscal 61301 estiver Autorizada! Por favor, verifique!", 1},
        {"7723", "btnNovoBoleto",
         "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
         "Complementar!",
         2},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.titulo);
        QTemporaryDir dir;
        const HostRun r = runHost(entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                            {QStringLiteral("--company"), QStringLiteral("1")}),
                                  (QString::fromUtf8(kAbreTitulo) + QStringLiteral(R"(
cells grdBoleto
click %3
message
grab F_Titulo_Receber_Novo_Detalhe %1/recusa.png
answer OK
)"))
                                      .arg(dir.path(), QString::fromLatin1(k.titulo), QString::fromLatin1(k.botao)));
        ASSERT_TRUE(r.ok()) << r.log();
        EXPECT_EQ(rowsOf(r.result(11)).size(), k.linhas) << r.log();
        EXPECT_EQ(r.result(13).toObject().value(QStringLiteral("text")).toString(), QString::fromUtf8(k.texto))
            << r.log();
        EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("recusa.png"))).isNull());
    }
}

} // namespace
