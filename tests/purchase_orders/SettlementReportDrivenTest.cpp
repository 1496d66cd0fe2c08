// "Relatório de Acerto" as a clerk meets it in the library the host loads: from the billing list,
// the order detail's "Lotes Abate" and "Imprimir Acerto" of a demo order with settled lots; the
// preview of each layout the demo companies print (A for Frigocapim's order 3, B for Serra Azul's
// order 21, C for Vereda do Pardo's order 300), and "&Envia" answered "Sim", whose notification
// and attachments the database holds.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

const QString kDetalhe = QStringLiteral("\"Detalhe das Ordens de Compra de Matéria Prima\"");

// The billing list of a company (the first when empty), `abaixo` rows below its first, the
// order's detail and its lot page; `passos` there; then everything closed.
QString roteiro(const QString &empresa, int abaixo, const QString &passos)
{
    QString s = QStringLiteral("window \"Faturamento de Entrada\"\n");
    if (!empresa.isEmpty())
        s += QStringLiteral("select DBLookupComboBox1 \"%1\"\n").arg(empresa);
    s += QStringLiteral("focus DBGrid1\nkey Ctrl+Home\n");
    for (int i = 0; i < abaixo; ++i)
        s += QStringLiteral("key Down\n");
    s += QStringLiteral("click B_Altera\nwindow \"Detalhes do Faturamento de Entrada\"\nclick B_Grava\nwindow %1\n"
                        "text DBText_Numero\nselect PageControl1 \"Lotes Abate\"\n")
             .arg(kDetalhe);
    return s + QString(passos).replace(QStringLiteral("%DETALHE"), kDetalhe) +
           QStringLiteral("window %1\nclick B_Sair\nclosed F_OrdemCompraDetalhe\n"
                          "window \"Detalhes do Faturamento de Entrada\"\nclose\nwindow \"Faturamento de Entrada\"\n")
               .arg(kDetalhe);
}

} // namespace

TEST(SettlementReportDrivenTest, TheLotPagePreviewsTheSettlementOfEachLayoutAndQueuesItsEmail)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    QTemporaryDir dir;
    // Vereda do Pardo's lots take their keys from the sequence.
    const QString anexosC =
        QStringLiteral("ACERTO_OC300.PDF,") +
        db.scalar(QStringLiteral("select string_agg('ROMANEIO_DE_ABATE_ACERTO_OC300LOTE_' || id_lote_abate || '.txt', "
                                 "',' order by id_lote_abate) from zorva_pec.lote_abate "
                                 "where id_ordem_compra_gado = 300"));
    const struct {
        const char *empresa;
        int abaixo;
        const char *ordem, *layout;
        QString anexos;
    } casos[] = {{"", 2, "3", "A",
                  "ACERTO_OC3.PDF,ROMANEIO_DE_ABATE_ACERTO_OC3LOTE_3.txt,ROMANEIO_DE_ABATE_ACERTO_OC3LOTE_4.txt"},
                 {"( 02) Carnes Serra Azul S.A.", 1, "21", "B",
                  "ACERTO_OC21.PDF,ROMANEIO_DE_ABATE_ACERTO_OC21LOTE_19.txt,ROMANEIO_DE_ABATE_ACERTO_OC21LOTE_20.txt"},
                 {"( 05) Frigorífico Vereda do Pardo Ltda", 0, "300", "C", anexosC}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.layout);
        const QString janela = dir.filePath(QStringLiteral("janela_%1.png").arg(QLatin1String(c.layout)));
        const QString previa = dir.filePath(QStringLiteral("previa_%1.png").arg(QLatin1String(c.layout)));
        const HostRun r = driveBillingList(roteiro(QString::fromUtf8(c.empresa), c.abaixo,
                                                   QStringLiteral(R"(
click btnImprimeAcerto
window F_OrdemCompraDetalheRelAdiantamento
text F_OrdemCompraDetalheRelAdiantamento
buttons ToolBar1
text edtValorAdiantamento
grab F_OrdemCompraDetalheRelAdiantamento %1
click B_Visualiza
window F_Preview
grab F_Preview %2
close
window F_OrdemCompraDetalheRelAdiantamento
click chkRomaneioDoAbate
click B_Envia
message
answer Sim
window F_OrdemCompraDetalheRelAdiantamento
click B_Sair
closed F_OrdemCompraDetalheRelAdiantamento
)")
                                                       .arg(janela, previa)));
        ASSERT_TRUE(r.ok()) << r.log();
        const int base = (QString::fromUtf8(c.empresa).isEmpty() ? 0 : 1) + c.abaixo;
        EXPECT_EQ(r.result(base + 8).toString(), QLatin1String(c.ordem));
        EXPECT_EQ(r.result(base + 12).toString(), QStringLiteral("Relatório de Acerto"));
        EXPECT_FALSE(QImage(janela).isNull());
        EXPECT_FALSE(QImage(previa).isNull());
        EXPECT_EQ(r.result(base + 23)[QStringLiteral("text")].toString(),
                  QStringLiteral("Deseja enviar o acerto para o email do Pecuarista?"));
        // One notification with the settlement PDF and the slips of the lots of its settlement.
        EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(a.nome_arquivo, ',' order by a.id_notificacao_anexo) "
                                           "from zorva.notificacao_anexo a where a.id_notificacao = "
                                           "(select max(id_notificacao) from zorva.notificacao "
                                           " where tabela = 'ZORVA_PEC.LOTE_ABATE')")),
                  c.anexos);
    }
    db.exec(QStringLiteral("delete from zorva.notificacao where tabela = 'ZORVA_PEC.LOTE_ABATE'"));
}
