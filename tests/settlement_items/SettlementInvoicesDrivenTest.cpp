// The invoices of a legal entity's settlement and its occurrences as a clerk meets them in the
// library the host loads: from the billing list, order 9's settlement form, "Altera Acerto" on the
// settlement of "Fazenda Três Veredas": "Inclui NF PJ / NFe" takes a producer invoice of the order
// with F3 into "Detalhes do Acerto - Notas Fiscais", and the list shows it being typed; then, on
// the settlement's own invoice, "Inclui Ocorrência" types a debit into the tab "Ocorrências" and
// the payment lines show their share of it.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;

TEST(SettlementInvoicesDrivenTest, ARancherInvoiceIsTakenWithF3AndADebitIsSpreadOverThePaymentLines)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    // Order 9 slaughtered on the day the list opens on.
    db.exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set data_abate = (select data_abate from "
                       "zorva_pec.ordem_compra_gado where id_ordem_compra_gado = 1) where id_ordem_compra_gado = 9"));
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+End
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton5
window "Detalhe do Acerto"
cells cxGrid1
click SpeedButton17
window "Detalhes do Acerto - Notas Fiscais"
focus DBEditNotaFiscal
key F3
window F_PesquisaGlobal5
cells DBGrid1
type 3191
key Return
closed F_PesquisaGlobal5
window "Detalhes do Acerto - Notas Fiscais"
text DBEditNotaFiscal
text DBEditEspecie
text DBEditValor
grab F_ItemFaturamentoDetalheNotasFiscais %1/dialogo.png
click B_Grava
closed F_ItemFaturamentoDetalheNotasFiscais
window "Detalhe do Acerto"
cells cxGrid1
grab F_ItemFaturamentoDetalhe %1/notas.png
focus cxGrid1
key Ctrl+Home
select PageControl1 Ocorrências
click SpeedButton7
key F2
type %2
key Tab
type 804
key Tab
type "Frete extra"
key Tab
type 100
key Return
focus cxGrid1
cells DBGrid4
select PageControl1 Pagamento
cells DBGrid2
grab F_ItemFaturamentoDetalhe %1/ocorrencia.png
focus cxGrid1
key Ctrl+End
click SpeedButton19
message
answer OK
window "Detalhe do Acerto"
cells cxGrid1
close
closed F_ItemFaturamentoDetalhe
)")
                               .arg(dir.path(), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    ASSERT_EQ(r.result(6).toString(), QStringLiteral("9")) << r.log();
    EXPECT_EQ(rowsOf(r.result(9)).size(), 3) << r.log();
    // The lookup offers the order's producer invoices no settlement invoice uses yet.
    const QList<QStringList> produtor = rowsOf(r.result(15));
    ASSERT_EQ(produtor.size(), 2) << r.log();
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("3191"));
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("NFP"));
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("9.250,00"));
    // Stored: the list shows it being typed, with an entry invoice of its own.
    const QList<QStringList> notas = rowsOf(r.result(27));
    ASSERT_EQ(notas.size(), 4) << r.log();
    EXPECT_EQ(notas.last().mid(0, 5), (QStringList{"Terceiro", "3191", "NFP", "1", "Digitação"}))
        << notas.last().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from zorva_pec.acerto_nota_fiscal anf join zorva_mat.nota_entrada ne "
                                 "on ne.sequencial_nota_entrada = anf.sequencial_nota_entrada where anf.id_acerto = 7 "
                                 "and anf.numero_nota = 3191 and ne.nota_entrada = 3191")),
        QStringLiteral("1"));
    // The debit of 100,00 on the rancher's invoice, stored and shown in red; its two payment lines
    // of 50 % carry half of its occurrences each: credits of 180,00 less debits of 420,00, 37,50
    // and 100,00 (the statement line of 95,00 counts in neither).
    const QJsonValue ocorrencias = r.result(43);
    const QList<QStringList> linhas = rowsOf(ocorrencias);
    ASSERT_FALSE(linhas.isEmpty()) << r.log();
    EXPECT_EQ(linhas.last()[1], QStringLiteral("804")) << r.log();
    EXPECT_EQ(linhas.last()[3], QStringLiteral("Débito"));
    EXPECT_EQ(ocorrencias[QStringLiteral("foreground")].toArray().last().toArray().at(1).toString(),
              QStringLiteral("#ff0000"));
    EXPECT_EQ(db.scalar(QStringLiteral("select valor || '/' || origem || '/' || observacao from "
                                       "zorva_pec.ocorrencia_acerto where id_acerto = 7 and codigo_ocorrencia = 804 "
                                       "and valor = 100")),
              QStringLiteral("100.00/M/Frete extra"));
    EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(valor_ocorrencia::text, ',' order by "
                                       "id_acerto_forma_pagamento) from zorva_pec.acerto_forma_pagamento "
                                       "where id_acerto = 7")),
              QStringLiteral("-188.75,-188.75"));
    EXPECT_EQ(rowsOf(r.result(45)).size(), 2) << r.log();
    // A rancher invoice is not deleted while the settlement's complement and own NF-e are live.
    EXPECT_EQ(r.result(50)[QStringLiteral("text")].toString(),
              QStringLiteral("Atenção! Operação não permitida, primeiro exclua as Notas Terceiro Complemento ou "
                             "Própria!"));
    EXPECT_EQ(rowsOf(r.result(53)).size(), 4) << r.log();
    for (const char *png : {"dialogo.png", "notas.png", "ocorrencia.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
}
