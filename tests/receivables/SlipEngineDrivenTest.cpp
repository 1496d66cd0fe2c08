// The bank-slip engine as the loaded library runs it for the windows that hand it titles
// (stand-in ex_boletos_titulos): a stored slip reused, a new one drawn from an account whose range
// is ending, with the warning shown while the clerk works, the new slip stored and mailed; a title
// of an account that prints through the slip COM component printed straight to the printer.
#include "HostDriver.h"
#include "PrintQueue.h"
#include "TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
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

// The demo's title 8322 of bank 237 is collected through an account flagged for the slip COM
// component, whose bank has no receipt template: its number is drawn and kept, and its slip goes
// to the printer in the carnet layout without a preview, the company's banner on top; nothing is
// stored or mailed.
TEST(SlipEngineDrivenTest, TheComAccountsTitleIsPrintedStraightToThePrinter)
{
    PrintQueue fila;
    if (!fila.skipReason.isEmpty())
        GTEST_SKIP() << fila.skipReason.toStdString();
    const QByteArray antes = qgetenv("PRINTER");
    qputenv("PRINTER", PrintQueue::pagesName().toUtf8());
    auto restaura = qScopeGuard([&] {
        if (antes.isEmpty())
            qunsetenv("PRINTER");
        else
            qputenv("PRINTER", antes);
    });
    auto &db = TestDatabase::instance();
    const HostRun r = runHost(entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_boletos_titulos",
                                        {QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--titles"),
                                         QStringLiteral("8322")}),
                              QString());
    ASSERT_TRUE(r.ok()) << r.log();
    const QByteArray pdf = fila.printed();
    ASSERT_TRUE(pdf.startsWith("%PDF")) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select concat_ws('|', t.numero_titulo_banco, coalesce(t.linha_digitavel_boleto, '-'), "
                  "(select count(*) from zorva_fin.titulo_receber_boleto b "
                  "  where b.sequencial_titulo_receber = t.sequencial_titulo_receber), "
                  "(select count(*) from zorva.notificacao n where n.chave = '8322')) "
                  "from zorva_fin.titulo_receber t where t.sequencial_titulo_receber = 8322")),
              QStringLiteral("5211|-|0|0"));
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("boleto.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), f.fileName(), QStringLiteral("-")});
        texto.waitForFinished();
        const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
        EXPECT_TRUE(lido.contains(QStringLiteral("Recibo do Pagador"))) << qPrintable(lido);
        EXPECT_TRUE(lido.contains(QStringLiteral("09/00000005211-9"))) << qPrintable(lido);
        EXPECT_TRUE(lido.contains(QStringLiteral("Distribuidora de Carnes Pantanal Ltda"))) << qPrintable(lido);
    }
}

} // namespace
