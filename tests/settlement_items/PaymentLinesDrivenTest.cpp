// The payment lines of a settlement as a clerk meets them in the library the host loads: from the
// billing list, order 2's settlement form, "Altera Acerto", the tab "Pagamento": one of its two
// lines of 50 % is deleted, a new line beyond 100 % is refused and one of the remaining 50 % is
// added through "Detalhes da Forma de Pagamento".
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

TEST(PaymentLinesDrivenTest, ALineIsAddedThroughTheDialogUnderTheHundredPercentLimit)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Pagamento
cells DBGrid2
click SpeedButton2
message
answer Sim
window "Detalhe do Acerto"
cells DBGrid2
click SpeedButton1
window "Detalhes da Forma de Pagamento"
focus DBEdit1
type 3
key Tab
text DBText1
text DBText2
focus DBEdit3
type 60
key Tab
text DBEdit4
click B_Grava
message
answer OK
window "Detalhes da Forma de Pagamento"
focus DBEdit3
key Ctrl+A
type 50
key Tab
grab F_DetalheAcertoFormaPagamento %1/dialogo.png
click B_Grava
closed F_DetalheAcertoFormaPagamento
window "Detalhe do Acerto"
cells DBGrid2
grab F_ItemFaturamentoDetalhe %1/pagamento.png
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    ASSERT_EQ(r.result(6).toString(), QStringLiteral("2")) << r.log();
    EXPECT_EQ(testing_support::rowsOf(r.result(10)).size(), 2) << r.log();
    EXPECT_EQ(testing_support::rowsOf(r.result(15)).size(), 1) << "one line deleted" << r.log();
    // The payment form's exit: its description and the default item of a form of 30 days.
    EXPECT_EQ(r.result(21).toString(), QStringLiteral("30 DIAS")) << r.log();
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("COMPRA DE GADO A PRAZO")) << r.log();
    EXPECT_EQ(r.result(28)[QStringLiteral("text")].toString(),
              QStringLiteral("Porcentagem não deve ultrapassar a 100% !"))
        << r.log();
    // The new line: half of the settlement's net value of 133,393.07, the half cent to the even cent.
    const QList<QStringList> linhas = testing_support::rowsOf(r.result(39));
    ASSERT_EQ(linhas.size(), 2) << r.log();
    EXPECT_EQ(linhas[1][2], QStringLiteral("50,00"));
    EXPECT_EQ(linhas[1][4], QStringLiteral("66.696,54"));
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(
                  QStringLiteral("select sum(percentagem) from zorva_pec.acerto_forma_pagamento where id_acerto = 1 "
                                 "   and situacao_pagamento = 'C'")),
              QStringLiteral("100.00"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("dialogo.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("pagamento.png"))).isNull());
}

// "Novo Acerto" on an order of one owner, one property and one lot: the lot is added by itself,
// the settlement posted with its line of 100 %, and the tab "Pagamento" shows that line.
TEST(PaymentLinesDrivenTest, TheLineOfTheOnlyLotAddedByItselfIsShown)
{
    demoWeekToToday();
    demoOrder1WithoutSettlements();
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton4
window "Detalhe do Acerto"
select PageControl1 Pagamento
cells DBGrid2
close
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)"));
    const QString guardadas = testing_support::TestDatabase::instance().scalar(QStringLiteral(
        "select count(*) || '/' || coalesce(sum(f.percentagem), 0) from zorva_pec.acerto_forma_pagamento f "
        "  join zorva_pec.acerto a on a.id_acerto = f.id_acerto where a.id_ordem_compra_gado = 1"));
    demoOrder1WithoutSettlements();
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(guardadas, QStringLiteral("1/100.00"));
    const QList<QStringList> linhas = testing_support::rowsOf(r.result(9));
    ASSERT_EQ(linhas.size(), 1) << r.log();
    EXPECT_EQ(linhas[0][2], QStringLiteral("100,00"));
}

// "Inclui Pagamento" stored with every box empty: refused with the field it lacks, nothing stored.
TEST(PaymentLinesDrivenTest, ALineWithoutItsPaymentFormIsRefused)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    const QString linhas = QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = 1");
    const QString antes = db.scalar(linhas);
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Pagamento
click SpeedButton1
window "Detalhes da Forma de Pagamento"
click B_Grava
message
answer OK
window "Detalhes da Forma de Pagamento"
click B_Sair
message
answer Não
closed F_DetalheAcertoFormaPagamento
window "Detalhe do Acerto"
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(12)[QStringLiteral("text")].toString(),
              QStringLiteral("Atenção, Forma Pagamento é um campo necessário"))
        << r.log();
    EXPECT_EQ(db.scalar(linhas), antes);
}

// "Altera Pagamento" and "Sair" without typing: nothing was changed, so nothing is asked and the
// line keeps its due date and accounting item.
TEST(PaymentLinesDrivenTest, LookingAtALineChangesNothing)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    const QString linha = QStringLiteral("select string_agg(data::date || ' ' || codigo_empenho, ',') "
                                         "from zorva_pec.acerto_forma_pagamento where id_acerto = 1");
    const QString antes = db.scalar(linha);
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
click SpeedButton5
window "Detalhe do Acerto"
select PageControl1 Pagamento
click SpeedButton5
window "Detalhes da Forma de Pagamento"
click B_Sair
closed F_DetalheAcertoFormaPagamento
window "Detalhe do Acerto"
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    // Only the question of closing with the rancher's pending advance.
    ASSERT_EQ(r.shown.size(), 1) << r.log();
    EXPECT_TRUE(r.shown.first()[QStringLiteral("text")].toString().contains(QLatin1String("adiantamentos pendentes")))
        << r.log();
    EXPECT_EQ(db.scalar(linha), antes);
}
