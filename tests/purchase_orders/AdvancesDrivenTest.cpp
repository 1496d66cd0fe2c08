// The advances of an order as a buyer meets them in the library the host loads: the purchase
// menu's list, the order's detail, its page "Adiantamentos" with an advance whose title was
// settled, a new advance typed into its dialog (the account it is paid into not registered:
// asked, and left out), the list and totals read again, and the receipt previewed.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "Ordens.h"

#include <QImage>
#include <QTemporaryDir>

using testing_support::HostRun;
using testing_support::runHost;

namespace {

TEST(AdvancesDrivenTest, ABuyerEntersAnAdvanceAndPreviewsItsReceipt)
{
    purchase_test::Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 20);
    testing_support::TituloPagar titulo(c.empresa, {.baixa = QDate::currentDate()});
    purchase_test::sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                                      "id_ordem_compra_gado, data_pagamento, valor, tipo, favorecido, codigo_banco, "
                                      "agencia, conta_corrente, deduz_acerto_final, sequencial_especie_titulo, "
                                      "codigo_empresa_local, sequencial_titulo_pagar) values "
                                      "(nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, current_date, 1000, "
                                      "'COMPRA', 'PECUARISTA DE TESTE', 237, '1111', '2222', 1, 7, %2, %3)")
                           .arg(id)
                           .arg(c.empresa.codigo())
                           .arg(titulo.sequencial()));
    const QString dia = QDate::currentDate().addDays(20).toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra",
                                           {QStringLiteral("--company"), QString::number(c.empresa.codigo())}),
                QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
focus cxDatePeriodo
key Ctrl+A
type %1
click B_Localiza
click DBPlanner2 60 60
click B_Altera
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 Adiantamentos
cells DBGrid15
text DBText_TotalAdiantado
text DBText_TotalDeduzir
click SpeedButton18
window Adiantamentos
grab F_OrdemCompraAdiantamento %2/adiantamento.png
select DBComboBox1 FRETE
focus DBEdit1
type 150,00
focus DBEdit3
type 237
focus DBEdit4
type 4321
focus DBEdit5
type 0099887
click B_Grava
message
answer Não
closed F_OrdemCompraAdiantamento
window "Detalhe das Ordens de Compra de Matéria Prima"
shows DBGrid15 150,00
cells DBGrid15
text DBText_TotalAdiantado
text DBText_TotalDeduzir
click SpeedButton8
window F_Preview
grab F_Preview %2/recibo.png
close
window "Detalhe das Ordens de Compra de Matéria Prima"
grab F_OrdemCompraDetalhe %2/adiantamentos.png
click B_Sair
closed F_OrdemCompraDetalhe
window "Ordens de Compra de Matéria Prima"
close
)")
                    .arg(dia, dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> antes = testing_support::rowsOf(r.result(10));
    ASSERT_EQ(antes.size(), 1) << r.log();
    EXPECT_TRUE(antes[0].contains(QString::number(titulo.sequencial())));
    EXPECT_EQ(r.result(11).toString(), QStringLiteral("1.000,00"));
    EXPECT_EQ(r.result(26)[QStringLiteral("text")].toString(),
              QStringLiteral("Deseja incluir no cadastro de contas correntes?"));
    const QList<QStringList> depois = testing_support::rowsOf(r.result(31));
    ASSERT_EQ(depois.size(), 2) << r.log();
    EXPECT_EQ(r.result(32).toString(), QStringLiteral("1.150,00"));
    EXPECT_EQ(r.result(33).toString(), QStringLiteral("1.150,00"));
    EXPECT_EQ(purchase_test::scalar(QStringLiteral("select tipo || '|' || valor || '|' || agencia || '|' || "
                                                   "conta_corrente || '|' || favorecido from "
                                                   "zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = "
                                                   "%1 and sequencial_titulo_pagar is null")
                                        .arg(id)),
              QStringLiteral("FRETE|150.00|4321|0099887|Pecuarista de Teste"));
    for (const char *png : {"adiantamento.png", "recibo.png", "adiantamentos.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
    purchase_test::sql(
        QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1").arg(id));
}

} // namespace
