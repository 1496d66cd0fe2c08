// The advances of a settlement as a clerk meets them in the library the host loads: closing the
// items window of order 2's settlement while the rancher's settled advance is still pending asks
// for a justification ("Não" and "&Cancelar" keep the window open, two characters are refused,
// three close both windows and leave the log row); on the legal entity's settlement of order 9,
// "Inclui Adiantamento" takes the order's settled advance chosen in "Parâmetros para o Acerto"
// into the rancher invoice, and "Exclui Adiantamentos" takes both out again, after which closing the
// window warns of the titles and asks for the justification of the advance pending again.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "LinhasPreservadas.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;

TEST(SettlementAdvancesDrivenTest, ClosingWithAPendingAdvanceAsksForAJustification)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    const QString logs = QStringLiteral("select count(*) from zorva_pec.log_adiantamento where id_acerto = 1");
    const QString antes = db.scalar(logs);
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Adiantamentos
cells DBGrid3
close
message
answer Não
window "Detalhe do Acerto"
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
click b_Cancelar
closed F_ItemFaturamentoDetalheJustificativaAdiantamento
window "Detalhe do Acerto"
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
buttons ToolBar1
focus edtJustificativa
type ab
click b_Confirmar
message
answer OK
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "c - adiantamento 8001 descontado no proximo acerto"
grab F_ItemFaturamentoDetalheJustificativaAdiantamento %1/justificativa.png
click b_Confirmar
closed F_ItemFaturamentoDetalheJustificativaAdiantamento
closed F_ItemFaturamentoDetalhe
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    const QString pergunta = QStringLiteral(
        "Atenção!\r\nExistem adiantamentos pendentes que não foram incluídos no acerto. Deseja continuar?");
    for (int passo : {11, 15, 22})
        EXPECT_EQ(r.result(passo)[QStringLiteral("text")].toString(), pergunta) << passo << r.log();
    EXPECT_EQ(r.result(11)[QStringLiteral("title")].toString(), QStringLiteral("Atenção!"));
    EXPECT_EQ(r.result(25).toArray().size(), 2) << r.log();
    EXPECT_EQ(r.result(29)[QStringLiteral("text")].toString(),
              QStringLiteral("É necessário informar uma justificativa contendo ao menos 3 caracteres."));
    EXPECT_EQ(db.scalar(logs).toInt(), antes.toInt() + 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select justificativa from zorva_pec.log_adiantamento where id_acerto = 1 "
                                       "order by id_log_adiantamento desc limit 1")),
              QStringLiteral("abc - adiantamento 8001 descontado no proximo acerto"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("justificativa.png"))).isNull());
}

TEST(SettlementAdvancesDrivenTest, ALegalEntitysAdvanceIsIncludedIntoItsInvoiceAndRemovedAgain)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    // What the inclusion and the removal change of settlement 7, put back for the other tests.
    testing_support::LinhasPreservadas preservadas;
    preservadas.guarda(QStringLiteral("zorva_pec.acerto"), QStringLiteral("id_acerto = 7"),
                       QStringLiteral("id_acerto"));
    // Its invoices brought up to the gross value its posting leaves (the demo keeps a producer
    // invoice still to take), so that the settlement form closes at the end.
    preservadas.guarda(QStringLiteral("zorva_pec.acerto_nota_fiscal"), QStringLiteral("id_acerto = 7"),
                       QStringLiteral("id_acerto_nota_fiscal"));
    db.exec(QStringLiteral("update zorva_pec.acerto_nota_fiscal set valor = valor + 4036.34 "
                           "where id_acerto = 7 and tipo_nota = 'J'"));
    preservadas.guarda(QStringLiteral("zorva_pec.adiantamento_nota_entrada"),
                       QStringLiteral("sequencial_nota_entrada in (select sequencial_nota_entrada from "
                                      "zorva_pec.acerto_nota_fiscal where id_acerto = 7)"),
                       QString());
    preservadas.guarda(QStringLiteral("zorva_fin.titulo_pagar"),
                       QStringLiteral("sequencial_titulo_pagar in (8006, 8007)"),
                       QStringLiteral("sequencial_titulo_pagar"));
    preservadas.guarda(QStringLiteral("zorva_pec.acerto_forma_pagamento"), QStringLiteral("id_acerto = 7"), QString());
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
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Adiantamentos
cells DBGrid3
click SpeedButton3
window "Parâmetros para o Acerto"
cells DBGrid1
focus DBGrid1
key Ctrl+Home
click B_Adiciona
cells DBGrid2
click B_Ok
closed F_FaturamentoDetalheDesconto
window "Detalhe do Acerto"
cells DBGrid3
text DBText_Adiantamento
grab F_ItemFaturamentoDetalhe %1/incluido.png
click SpeedButton8
message
answer Sim
window "Detalhe do Acerto"
cells DBGrid3
text DBText_Adiantamento
grab F_ItemFaturamentoDetalhe %1/excluido.png
close
message
answer Sim
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos retirados para conferencia"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    // The rancher invoice holds title 8007; the dialog offers title 8006.
    const QList<QStringList> antes = rowsOf(r.result(9));
    ASSERT_EQ(antes.size(), 1) << r.log();
    EXPECT_EQ(antes.first(), (QStringList{"COMPRA", "", "2.000,00"}));
    const QList<QStringList> oferta = rowsOf(r.result(12));
    ASSERT_EQ(oferta.size(), 1) << r.log();
    EXPECT_EQ(oferta.first().first(), QStringLiteral("8006"));
    EXPECT_EQ(rowsOf(r.result(16)).size(), 1) << r.log();
    // Included: both advances in the tab and the settlement's advance.
    const QList<QStringList> depois = rowsOf(r.result(20));
    ASSERT_EQ(depois.size(), 2) << r.log();
    QStringList valores{depois[0][2], depois[1][2]};
    valores.sort();
    EXPECT_EQ(valores, (QStringList{"1.500,00", "2.000,00"}));
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("R$ 3.500,00"));
    // Removed: the question, an empty tab, the advance gone from the settlement and the titles free.
    EXPECT_EQ(r.result(24)[QStringLiteral("text")].toString(),
              QStringLiteral("Confirma a Exclusão dos Adiantamentos deste Acerto?"));
    EXPECT_TRUE(rowsOf(r.result(27)).isEmpty()) << r.log();
    EXPECT_EQ(r.result(28).toString(), QStringLiteral("R$ 0,00"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada ane "
                                       "join zorva_pec.acerto_nota_fiscal anf using (sequencial_nota_entrada) "
                                       "where anf.id_acerto = 7")),
              QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar "
                                       "in (8006, 8007) and sequencial_nota_entrada is not null")),
              QStringLiteral("0"));
    // The rancher's titles were made from the net value with the advances: closing says so.
    EXPECT_EQ(r.result(31)[QStringLiteral("text")].toString(),
              QStringLiteral("O Valor dos Títulos a Pagar está menor que o Valor Total da Nota!\rDeseja continuar?"));
    // Title 8007 was paid before the entry date and is pending again: its justification closes.
    EXPECT_EQ(r.result(33)[QStringLiteral("text")].toString(),
              QStringLiteral("Atenção!\r\nExistem adiantamentos pendentes que não foram incluídos no acerto. "
                             "Deseja continuar?"));
    for (const char *png : {"incluido.png", "excluido.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
}
