// The documents of a demo settlement as a clerk reaches them in the library the host loads: the
// settlement form's "Documentos Financeiros" previews a receipt and a rural promissory note of the
// demo's settlement 1, "Enviar Acerto Pecuarista por e-mail" opens the settlement report only to
// e-mail it, and "e&Doc" closes the order's open settlement and opens the e-document manager on the
// order, the manager a fake peer of our own.
#include "../billing_list/DemoWeek.h"
#include "FakeHttpServer.h"
#include "HostDriver.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

TEST(SettlementDocumentsDrivenTest, FinancialDocumentsEmailAndEDocOfTheDemoSettlement)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    ThreadedFakeHttpServer manager;
    manager.setResponder([](const RecordedRequest &r) {
        if (r.path.contains("GETVENCIMENTOCERTIFICADO"))
            return ScriptedReply{200, "31/12/2027", 0, {}, 0};
        return ScriptedReply{200, "ok", 0, {}, 0};
    });
    db.exec(QStringLiteral("update zorva_nfe.parametros set edoc_porta = '%1' where codigo_empresa = 1")
                .arg(QUrl(manager.baseUrl()).port()));
    QTemporaryDir dir;
    // Order 2 (second row) has settlement 1, posted and still open, with two instalments.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton8
window "Imprime Documentos Financeiros"
grab F_RFaturamentoEntrada %1/documentos.png
click RadioButton3 8 8
click B_Visualiza
window F_Preview
grab F_Preview %1/recibo.png
close
window "Imprime Documentos Financeiros"
visible GroupBox1
click RadioButton2 8 8
click B_Visualiza
window F_Preview
close
window "Imprime Documentos Financeiros"
visible CheckBoxContrato
click CheckBoxContrato 8 8
click B_Visualiza
window F_Preview
grab F_Preview %1/npr.png
close
window "Imprime Documentos Financeiros"
close
closed F_RFaturamentoEntrada
window "Detalhes do Faturamento de Entrada"
click btnEnviaEmailPecuarista
window F_OrdemCompraDetalheRelAdiantamento
text F_OrdemCompraDetalheRelAdiantamento
visible B_Imprime
visible edtValorAdiantamento
geometry chkRomaneioDoAbate
grab F_OrdemCompraDetalheRelAdiantamento %1/email.png
close
closed F_OrdemCompraDetalheRelAdiantamento
window "Detalhes do Faturamento de Entrada"
click SpeedButton15
window F_eDoc
text F_eDoc
cells DBTVOrdemCompra
grab F_eDoc %1/edoc.png
close
closed F_eDoc
window "Detalhes do Faturamento de Entrada"
text B_Encerrar
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    db.exec(QStringLiteral("update zorva_nfe.parametros set edoc_porta = '1' where codigo_empresa = 1"));
    const QString encerrado = db.scalar(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = 1"));
    db.exec(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = 1"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(6).toString(), QStringLiteral("2")) << r.log();
    // The receipt hides the issuer; the rural note of company 1 (model 2) offers the contract.
    EXPECT_FALSE(r.result(16).toBool());
    EXPECT_TRUE(r.result(22).toBool());
    for (const char *png : {"documentos.png", "recibo.png", "npr.png", "email.png", "edoc.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
    // The e-mail mode of the settlement report.
    EXPECT_EQ(r.result(34).toString(), QStringLiteral("Relatório de Acerto")) << r.log();
    EXPECT_FALSE(r.result(35).toBool());
    EXPECT_FALSE(r.result(36).toBool());
    EXPECT_EQ(r.result(37).toArray().at(0).toInt(), 94) << r.log();
    // "e&Doc" closed the settlement and the manager listed the order's invoice.
    EXPECT_EQ(r.result(44).toString(), QStringLiteral("Gerenciador e-Doc")) << r.log();
    EXPECT_FALSE(testing_support::rowsOf(r.result(45)).isEmpty()) << r.log();
    EXPECT_EQ(r.result(50).toString(), QStringLiteral("Liberar")) << r.log();
    EXPECT_EQ(encerrado, QStringLiteral("1"));
}

} // namespace
