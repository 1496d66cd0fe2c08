// The payee bank accounts of an order as a clerk meets them in the library the host loads: the
// billing list of a company that works with payee accounts, "Detalhe", the settlement form's
// "Detalhes" on its first order (received, opened in billing mode), the page "Contas
// Bancárias", a link to the rancher's active account typed into the dialog and read in the grid.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

TEST(PayeeAccountsDrivenTest, AReceivedOrderOfTheBillingLinksTheRanchersActiveAccount)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // Order 20 of Serra Azul (company 2): Genésio Pimentel Arruda, whose purchase account at Banco
    // Cerrado is active.
    const QString script = QStringLiteral(R"(window "Faturamento de Entrada"
select DBLookupComboBox1 "( 02) Carnes Serra Azul S.A."
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
items PageControl1
select PageControl1 "Contas Bancárias"
click btn_NovoContaBancaria
window "Contas Bancárias do Favorecido"
buttons ToolBar1
focus DBEdit3
type 237
focus DBEdit4
type 2210
focus DBEdit5
type 0031587
text DBText_Banco
grab F_OrdemCompraContaFavorecido %1/conta.png
click B_Grava
closed F_OrdemCompraContaFavorecido
window "Detalhe das Ordens de Compra de Matéria Prima"
shows DBGrid_ContasBancarias 0031587
cells DBGrid_ContasBancarias
grab F_OrdemCompraDetalhe %1/contas.png
click B_Sair
closed F_OrdemCompraDetalhe
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    QStringList paginas;
    for (const QJsonValue &p : r.result(9).toArray())
        paginas << p.toString();
    EXPECT_TRUE(paginas.contains(QStringLiteral("Contas Bancárias")));
    EXPECT_FALSE(paginas.contains(QStringLiteral("Adiantamentos"))) << "the billing's mode hides the advances";
    QStringList botoes;
    for (const QJsonValue &b : r.result(13).toArray())
        botoes << b.toString();
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Grava"), QStringLiteral("Sair")}));
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("Banco Cerrado S.A."));
    const QList<QStringList> linhas = testing_support::rowsOf(r.result(26));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Genésio Pimentel Arruda"))) << linhas[0].join(u'|').toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("2210")));
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select string_agg(id_conta_corrente_entidade::text, ',') from zorva_pec.acerto_conta_bancaria "
                  "where id_ordem_compra_gado = 20")),
              QStringLiteral("711"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("conta.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("contas.png"))).isNull());
}

} // namespace
