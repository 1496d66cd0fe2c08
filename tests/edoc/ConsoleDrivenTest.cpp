// The e-document manager console as the ERP's windows open it, through the stand-in entry in the
// library the host loads (the load invoicing list on two load lists, a manual invoice on its
// note), against a fake manager on 127.0.0.1.
#include "FakeHttpServer.h"
#include "FakeManager.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// Builds the host's command line for company 1. The documents argument is a kind, a colon and the
// ids, and it decides what the console opens on: "load-lists:501,502", "note:95005" or "order:13"
// in the tests below.
QStringList gerenciador(const QString &documentos)
{
    return testing_support::entryArgs(
        ZORVA_CATTLEBILLING_PATH, "ex_gerenciador_edoc",
        {QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--documents"), documentos});
}

class ConsoleDriven : public testing::Test {
protected:
    void SetUp() override
    {
        // The default manager: a far-off expiry date for the certificate question and a plain "ok"
        // for the rest. A test that needs more replaces the whole responder, so it has to answer
        // the certificate question again itself.
        manager.setResponder([](const RecordedRequest &r) {
            ScriptedReply resposta;
            resposta.body = r.path.contains("GETVENCIMENTOCERTIFICADO") ? "31/12/2099" : "ok";
            return resposta;
        });
        // The console finds its manager through this row, so it must hold the fake server's port
        // before a test starts the host.
        TestDatabase::instance().exec(QStringLiteral("update zorva_nfe.parametros set edoc_host = '127.0.0.1', "
                                                     "edoc_porta = '%1' where codigo_empresa = 1")
                                          .arg(QUrl(manager.baseUrl()).port()));
    }
    void TearDown() override
    {
        // The row outlives the test while the server does not, so the port goes back to 1 and
        // nothing later is sent to a port that has been given up.
        TestDatabase::instance().exec(
            QStringLiteral("update zorva_nfe.parametros set edoc_porta = '1' where codigo_empresa = 1"));
    }
    // GoogleTest builds a new fixture for each test, so the recorded requests start empty and a
    // replaced responder does not carry over.
    ThreadedFakeHttpServer manager;
};

// The demo's load lists 501 and 502: their five notes (the re-delivered order's note counts, its
// re-delivery there finished), those in typing or processing marked, the selection inverted.
TEST_F(ConsoleDriven, TheLoadInvoicingListOpensTheConsoleOnItsLoadLists)
{
    QTemporaryDir dir;
    // The numbers given to result() follow the script's commands counted from 1: PageControl1 is
    // 2, the first cells 3, the certificate label 4, the click 5 and the second cells 6. Adding or
    // removing a command shifts the ones after it.
    const HostRun r = runHost(gerenciador(QStringLiteral("load-lists:501,502")), QStringLiteral(R"(
window "Gerenciador e-Doc"
text PageControl1
cells DBTVRomaneio
text lblInfoDataCertificado
click b_InverterSelecao
cells DBTVRomaneio
grab F_eDoc %1/romaneios.png
close
)")
                                                                                     .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("Romaneio"));
    // The numbers of the rows whose check box is ticked.
    auto marcadas = [](const QJsonValue &celulas) {
        // Each "checked" entry is a row and column pair. Only column 0 counts as the selection,
        // and the note number is read from column 1 of the same row. Sorting makes the comparison
        // independent of the grid's order.
        const QList<QStringList> linhas = rowsOf(celulas);
        QStringList out;
        for (const QJsonValue &c : celulas.toObject().value(QStringLiteral("checked")).toArray())
            if (c.toArray().at(1).toInt() == 0)
                out << linhas.value(c.toArray().at(0).toInt()).value(1);
        out.sort();
        return out;
    };
    ASSERT_EQ(rowsOf(r.result(3)).size(), 5) << r.log();
    EXPECT_EQ(marcadas(r.result(3)), QStringList({"40101", "40102", "40104"})) << r.log();
    EXPECT_EQ(r.result(4).toString(), QStringLiteral("31/12/2099"));
    // The exact complement of the first selection: three ticked of five before the click, the
    // other two after it.
    EXPECT_EQ(marcadas(r.result(6)), QStringList({"40103", "40105"})) << r.log();
    // QImage is null when the file is missing or cannot be decoded, so this proves the grab wrote
    // a real picture.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("romaneios.png"))).isNull());
    // The certificate's question went with the company's cookie.
    const QList<RecordedRequest> pedidos = manager.requests();
    // Stops here on an empty list, since the next line indexes its first element.
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_TRUE(pedidos[0].headers.value("cookie").startsWith("ManagerAPIWeb=cnpj=")) << pedidos[0].path.data();
}

// A manual invoice's cancelled note: the note's tab with its cancellation.
TEST_F(ConsoleDriven, AManualInvoiceOpensTheConsoleOnItsNote)
{
    QTemporaryDir dir;
    const HostRun r = runHost(gerenciador(QStringLiteral("note:95005")), QStringLiteral(R"(
window "Gerenciador e-Doc"
text PageControl1
text DBTextNumero
text DBTextSituacao
visible GroupCancelamento
text DBTextProtocoloCancelamento
grab F_eDoc %1/nota.png
close
)")
                                                                             .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("NFe"));
    EXPECT_EQ(r.result(3).toString(), QStringLiteral("40105"));
    EXPECT_EQ(r.result(4).toString(), QStringLiteral("Cancelada"));
    EXPECT_TRUE(r.result(5).toBool());
    // Only the protocol number and its separator are compared; what follows them in the field is
    // left open.
    EXPECT_TRUE(r.result(6).toString().startsWith(QStringLiteral("150260000123499 - "))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("nota.png"))).isNull());
}

// The settlement form's "e&Doc" on the demo's order 13: its closed settlement's note in typing,
// marked, sent with "Envia" to the manager, which authorises it; the list and the log show it.
TEST_F(ConsoleDriven, TheSettlementFormSendsAnOrdersNoteThroughTheConsole)
{
    TestDatabase &db = TestDatabase::instance();
    // The note has to start in typing ("D"), otherwise the sending below would prove nothing. The
    // update at the end of the test brings it back to this state.
    ASSERT_EQ(db.scalar(QStringLiteral("select situacao from zorva_nfe.nota_fiscal where id_nota_fiscal = 1010")), "D");
    // The manager: the batch's keys kept, its result authorising each.
    auto lotes = std::make_shared<QMap<QString, QStringList>>();
    // The sending and the later query are separate calls, so the batches live in a map behind a
    // shared pointer: it lets the lambda, whose captures are const, add to the map, and copies of
    // the lambda see the same one.
    manager.setResponder([lotes](const RecordedRequest &r) {
        ScriptedReply resposta;
        if (r.path.contains("GETVENCIMENTOCERTIFICADO"))
            resposta.body = "31/12/2099";
        else if (r.path.contains("GetConfig=1"))
            resposta.body = "NumeroAutomatico=0\r\n";
        else if (r.path.endsWith("/nfe/envia")) {
            // The text starts after the first eight bytes of the form body. Plus signs become
            // spaces before the percent decoding; done afterwards, a real plus sent as %2B would
            // be lost too.
            QByteArray corpo = r.body.mid(8);
            corpo.replace('+', ' ');
            QString lote;
            for (const QString &l : QUrl::fromPercentEncoding(corpo).split(QStringLiteral("\r\n"))) {
                if (l.startsWith(u"NumLote="))
                    lote = l.mid(8);
                // Cutting ten characters, "ID_A03=NFe", leaves the bare access key. It is filed
                // under the batch number read so far, so the NumLote line must come before the
                // notes; several notes add up in one batch.
                if (l.startsWith(u"ID_A03=NFe"))
                    (*lotes)[lote] << l.mid(10);
            }
            resposta.body = "OK";
        } else if (r.path.contains("Filtro=lote=")) {
            // The batch number is everything after the twelve characters of "Filtro=lote=", so the
            // filter has to end the path.
            const QString lote = QString::fromUtf8(r.path.mid(r.path.indexOf("Filtro=lote=") + 12));
            // One authorised line per key kept, and an empty body for an unknown batch. The note's
            // number is the nine digits at offset 25 of the key, and the integer conversion drops
            // their leading zeros: 000004521 becomes 4521.
            for (const QString &chave : lotes->value(lote))
                resposta.body += edoc_test::FakeManager::linha(chave, edoc_test::Resposta::Autorizada,
                                                               QString::number(chave.mid(25, 9).toLongLong())) +
                                 "\r\n";
        } else
            resposta.body = "ok";
        return resposta;
    });
    QTemporaryDir dir;
    // The progress text is checked for the authorisation before the list is read again, as result
    // 5 must show the new status. The log is result 6.
    const HostRun r = runHost(gerenciador(QStringLiteral("order:13")), QStringLiteral(R"(
window "Gerenciador e-Doc"
cells DBTVOrdemCompra
click btnEnvia
shows RichProgresso "Autorizado o uso"
cells DBTVOrdemCompra
text RichProgresso
grab F_eDoc %1/envio.png
close
)")
                                                                           .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(rowsOf(r.result(2)).value(0).value(2), QStringLiteral("4521")) << r.log();
    // On a string list, contains matches a whole cell, so a longer text that merely includes the
    // word would not pass.
    EXPECT_TRUE(rowsOf(r.result(5)).value(0).contains(QStringLiteral("Autorizada"))) << r.log();
    const QString texto = r.result(6).toString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Montando lote de envio NFe..."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NFe 4521 adicionado ao lote."))) << texto.toStdString();
    // Status and protocol are joined by a space so that one comparison covers both columns.
    EXPECT_EQ(db.scalar(QStringLiteral("select situacao || ' ' || numero_protocolo from zorva_nfe.nota_fiscal "
                                       "where id_nota_fiscal = 1010")),
              QStringLiteral("A 135260000000777"));
    EXPECT_TRUE(db.scalar(QStringLiteral("select arquivo_tx2 from zorva_nfe.nota_fiscal where id_nota_fiscal = 1010"))
                    .startsWith(QStringLiteral("INCLUIR\r\nVERSAO_A02=4.00\r\nID_A03=NFe")));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("envio.png"))).isNull());
    // Clears what the sending left on the note, since the demo data is shared and this test itself
    // requires the note in typing when it starts.
    db.exec(QStringLiteral(
        "update zorva_nfe.nota_fiscal set situacao = 'D', numero_protocolo = null, arquivo_nfe = null,"
        " arquivo_tx2 = null, chave_acesso = null, data_autorizacao = null where id_nota_fiscal = 1010"));
}

} // namespace
