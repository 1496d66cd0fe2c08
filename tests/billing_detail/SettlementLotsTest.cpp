// Lots added in "Detalhe do Acerto" as the settlement form opens it: the Funrural rate comes from
// the form's draw or from the shortcuts box, and the early-slaughter item goes to the entry invoice
// of the settlement being worked on.
#include "C_PesquisaGlobal5.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBNumericEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <gtest/gtest.h>

using namespace settlement_test;
using namespace testing_support;
using platform::Currency;
namespace ui = platform::ui;

namespace {

class SettlementLotsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// What a new settlement of the order needs: the rancher as supplier, the lots received from the
// property with carcass weighings (removed with the list returned), a producer invoice of the
// property; the company draws the rate.
[[nodiscard]] std::vector<std::unique_ptr<CarcacaPesagem>>
preparaOrdem(const Empresa &empresa, const Pecuarista &pecuarista, const OrdemCompra &ordem)
{
    exec(QStringLiteral("update zorva_pec.parametros set utiliza_aliquota_desconto = 0 where codigo_empresa = %1;"
                        "insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                        "  id_tipo_entidade) values (nextval('zorva_ven.sq_relacionamento_entidade'), %2, 3)")
             .arg(empresa.codigo())
             .arg(pecuarista.idEntidade()));
    const QString recebimento = sql(
        QStringLiteral(
            "insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural) "
            "values (nextval('zorva_pec.sq_recebimento_gado'), %1, %2) returning id_recebimento_gado")
            .arg(ordem.id())
            .arg(ordem.idPropriedadeRural()));
    std::vector<std::unique_ptr<CarcacaPesagem>> carcacas;
    for (qint64 lote : ordem.lotes()) {
        exec(
            QStringLiteral(
                "with i as (insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, "
                "  id_recebimento_gado, id_especie_gado, quantidade) "
                "  values (nextval('zorva_pec.sq_item_recebimento_gado'), %1, 1, 20) returning id_item_recebimento_gado) "
                "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, "
                "  id_item_recebimento_gado, numero_curral, quantidade) "
                "select nextval('zorva_pec.sq_lote_abate_curral'), %2, id_item_recebimento_gado, '1', 20 from i")
                .arg(recebimento)
                .arg(lote));
        carcacas.push_back(std::make_unique<CarcacaPesagem>(lote));
    }
    exec(QStringLiteral("update zorva_pec.nota_fiscal_produtor set id_entidade = %1 where id_nota_fiscal_produtor = %2")
             .arg(pecuarista.idEntidade())
             .arg(notaProdutor(ordem)));
    return carcacas;
}

// The category the form's checks ask for before an action.
void escolheCategoria(TF_FaturamentoDetalhe &w)
{
    w.edtCategoriaEntrada->setValue(9101);
    w.edtCategoriaEntrada->onExit(w.edtCategoriaEntrada);
}

Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

} // namespace

TEST_F(SettlementLotsTest, TheOnlyLotOfANewSettlementTakesTheRateOfTheFormsDrawOrOfTheShortcutsBox)
{
    struct Caso {
        int sorteio;
        bool caixa23;
        const char *aliquota;
    } casos[] = {{137, false, "2.2637"}, {399, false, "2.2899"}, {5, true, "2.3000"}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.aliquota);
        Empresa empresa;
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        const auto carcacas = preparaOrdem(empresa, pecuarista, ordem);
        Detalhe d(empresa.codigo(), ordem.id(), k.sorteio);
        ASSERT_NE(F_FaturamentoEntradaAtalhos, nullptr);
        F_FaturamentoEntradaAtalhos->CheckBox1->setChecked(k.caixa23);
        escolheCategoria(*d.w);
        int lotes = -1;
        d.ui.onModal([&](QDialog &) {
            lotes = F_ItemFaturamentoDetalhe->Q_LotesAbatidos->recordCount();
            EXPECT_EQ(F_ItemFaturamentoDetalhe->aliquota_funrural, c(k.aliquota));
            return int(ui::mrCancel);
        });
        d.w->SpeedButton4->performClick();
        EXPECT_EQ(lotes, 1) << d.ui.lastMessage().toStdString();
        // The rate the posting reads is the one the lot was computed with.
        EXPECT_EQ(F_ItemFaturamentoDetalhe->ValorCalculado, c(k.aliquota));
        EXPECT_EQ(
            sql(QStringLiteral(
                    "select aliquota_funrural::numeric(9,4) from zorva_pec.acerto where id_ordem_compra_gado = %1")
                    .arg(ordem.id())),
            QLatin1String(k.aliquota));
        F_FaturamentoEntradaAtalhos->CheckBox1->setChecked(false);
    }
}

TEST_F(SettlementLotsTest, TheEarlySlaughterItemGoesToTheInvoiceOfTheSettlementWorkedOn)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista, {.lotes = {LoteDados{}, LoteDados{}, LoteDados{}}});
    const auto carcacas = preparaOrdem(empresa, pecuarista, ordem);
    const QList<qint64> &lotes = ordem.lotes();
    // A settlement of the first lot with its entry invoice; the other two lots are of young
    // animals with an incentive.
    Acerto acerto(ordem);
    exec(
        QStringLiteral("delete from zorva_pec.acerto_lote where id_lote_abate in (%1, %2);"
                       "update zorva_pec.lote_abate set id_acerto = null, eh_novilho_precoce = 1, valor_incentivo = 50 "
                       " where id_lote_abate in (%1, %2);"
                       "update zorva_pec.parametros set utiliza_novilho_precoce = 1, id_especie_gado_novilho = 4 "
                       " where codigo_empresa = %3;"
                       "update zorva_pec.nota_fiscal_produtor set id_acerto = %4 where id_ordem_compra_gado = %5")
            .arg(lotes[1])
            .arg(lotes[2])
            .arg(empresa.codigo())
            .arg(acerto.id())
            .arg(ordem.id()));
    const auto notaAcerto = notaEntrada(acerto.id());
    const qint64 nota = notaAcerto->sequencial();
    const auto itensIncentivo = [&] {
        return sql(QStringLiteral("select count(*) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1 "
                                  "and incentivo_precoce = 1")
                       .arg(nota));
    };
    Detalhe d(empresa.codigo(), ordem.id());
    escolheCategoria(*d.w);

    // Changing it: the second lot, chosen in the lookup, brings its item to the settlement's invoice.
    double notaDoFormulario = -1;
    d.ui.onModal([&](QDialog &) {
        notaDoFormulario = d.w->nota_entrada;
        d.ui.onModal([&](QDialog &pesquisa) {
            EXPECT_TRUE(static_cast<TF_PesquisaGlobal5 &>(pesquisa).Query->locate(QStringLiteral("Lote"), lotes[1]));
            return int(ui::mrOk);
        });
        TF_ItemFaturamentoDetalhe &j = *F_ItemFaturamentoDetalhe;
        j.SpeedButton4Click(j.SpeedButton4);
        EXPECT_EQ(j.Q_LotesAbatidos->recordCount(), 2);
        return int(ui::mrCancel);
    });
    d.w->SpeedButton5->performClick();
    EXPECT_EQ(notaDoFormulario, double(nota));
    EXPECT_EQ(itensIncentivo(), QStringLiteral("1")) << d.ui.lastMessage().toStdString();

    // A new settlement of the same property gets the last lot by itself; the invoice of the
    // settlement changed before is not its invoice and gets nothing.
    int lotesNovo = -1;
    d.ui.onModal([&](QDialog &) {
        notaDoFormulario = d.w->nota_entrada;
        lotesNovo = F_ItemFaturamentoDetalhe->Q_LotesAbatidos->recordCount();
        return int(ui::mrCancel);
    });
    d.w->SpeedButton4->performClick();
    EXPECT_EQ(lotesNovo, 1) << d.ui.lastMessage().toStdString();
    EXPECT_NE(notaDoFormulario, double(nota));
    EXPECT_EQ(itensIncentivo(), QStringLiteral("1"));
    exec(QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1").arg(nota));
}
