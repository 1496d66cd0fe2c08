// The bank-slip engine as the loaded library runs it for the windows that hand it titles
// (stand-in ex_boletos_titulos): a stored slip reused, a new one drawn from an account whose range
// is ending, with the warning shown while the clerk works, the new slip stored and mailed.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The demo's title 7701 has a stored slip; title 8302 of bank 104 draws from an account two
// numbers away from the warning of the end of its range.
TEST(SlipEngineDrivenTest, TheTitlesSlipsAreReusedOrDrawnStoredAndMailed)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_boletos_titulos",
                                        {QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--titles"),
                                         QStringLiteral("7701,8302")}),
                              QStringLiteral(R"(
window "Limite da Faixa de Nosso Número atingido ..."
text lblMensagem
grab F_MensagemNossoNumero %1/faixa.png
click B_Sair
closed F_MensagemNossoNumero
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(2).toString().startsWith(
        QStringLiteral("A faixa de nosso-número atual da conta corrente 8842-1(Cobrança Poupança) está acabando!!")))
        << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("faixa.png"))).isNull());
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select count(*) from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = 7701")),
              QStringLiteral("1"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select concat_ws('|', t.numero_titulo_banco, length(t.linha_digitavel_boleto), b.origem, "
                  "substr(encode(b.boleto_impresso, 'escape'), 1, 4)) from zorva_fin.titulo_receber t "
                  "join zorva_fin.titulo_receber_boleto b on b.sequencial_titulo_receber = t.sequencial_titulo_receber "
                  "where t.sequencial_titulo_receber = 8302")),
              QStringLiteral("995|54|M|%PDF"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select concat_ws('|', n.destinatario, count(a.id_notificacao_anexo)) from zorva.notificacao n "
                  "left join zorva.notificacao_anexo a on a.id_notificacao = n.id_notificacao "
                  "where n.tabela = 'ZORVA_FIN.TITULO_RECEBER' and n.chave = '8302' group by n.destinatario")),
              QStringLiteral("financeiro@tresveredas.example;contas.receber@tresveredas.example|1"));
}

} // namespace
