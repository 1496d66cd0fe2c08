// The payment-line dialog of the items window reads what it needs of the billing list and the
// settlement form as they stand on an order: company, dates, cattle parameters, transfer flag
// and the settlement's base.
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_DataModule_Library.h"
#include "U_DetalheAcertoFormaPagamento.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace settlement_test;
using namespace testing_support;
using platform::Currency;
namespace ui = platform::ui;

namespace {

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

class PaymentLineContextTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

TEST_F(PaymentLineContextTest, TheItemsWindowsDialogReadsTheBillingListAndTheSettlementForm)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista, OrdemCompraDados{.dataAbate = QDate(2026, 3, 2)});
    notaProdutor(ordem);
    Acerto acerto(ordem);
    exec(QStringLiteral("update zorva_pec.acerto set data = date '2026-03-10', valor_liquido = 12345.67, "
                        "  acerto_pessoa_juridica = 1 where id_acerto = %1;"
                        "update zorva_pec.ordem_compra_gado set compra_transferencia = 1 where id_ordem_compra_gado = %2;"
                        "update zorva_pec.parametros set forma_calculo_vencimento = 'A', ativa_alcada_compra = 1, "
                        "  empenho_transferencia = 1003 where codigo_empresa = %3")
             .arg(acerto.id())
             .arg(ordem.id())
             .arg(empresa.codigo()));
    DataModule_Library->SetEmpresa(empresa.codigo());
    auto volta = qScopeGuard([] { DataModule_Library->SetEmpresa(1); });
    Detalhe d(empresa.codigo(), ordem.id());
    ASSERT_TRUE(d.w->Q_Acerto->locate(QStringLiteral("ID_ACERTO"), acerto.id()));

    auto dialogo = ui::make<TF_DetalheAcertoFormaPagamento>();
    const TContextoFormaPagamento &k = dialogo->Contexto;
    EXPECT_EQ(k.codigoEmpresa, empresa.codigo());
    EXPECT_EQ(k.dataAcerto, QDate(2026, 3, 10));
    EXPECT_EQ(k.dataAbate, QDate(2026, 3, 2));
    EXPECT_EQ(k.formaCalculoVencimento, QStringLiteral("A"));
    EXPECT_EQ(k.ativaAlcadaCompra, 1);
    EXPECT_EQ(k.compraTransferencia, 1);
    EXPECT_EQ(k.empenhoTransferencia.toInt(), 1003);
    EXPECT_EQ(k.acertoPessoaJuridica, 1);
    EXPECT_EQ(k.valorLiquido, Currency::fromText(u"12345.67"));
}

} // namespace
