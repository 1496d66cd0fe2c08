// The totals of an entry invoice: the rule as a table of cases through its service, and the detail
// window once where the clerk meets it (the items, the withheld taxes and the switches read from
// the database, the record's columns written, nothing changed in a mode whose totals are fixed).
#include "EntryInvoiceFixture.h"
#include "QStringPrinter.h"
#include "TotaisNotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "controls/DBEdit.h"

#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
using platform::Currency;
using platform::Decimal;
namespace ui = platform::ui;
namespace tn = totais_nota_entrada;

namespace {

class InvoiceTotals : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

Currency c(const char *t)
{
    return Currency::fromText(QString::fromLatin1(t));
}

QString texto(const std::optional<Currency> &v)
{
    return v ? v->toString() : QStringLiteral("-");
}

// "-" for a column left as it is.
QString texto(const char *esperado)
{
    return QLatin1String(esperado) == QLatin1String("-") ? QStringLiteral("-") : c(esperado).toString();
}

} // namespace

TEST_F(InvoiceTotals, TotalsFollowTheItemsTheSettlementAndTheTaxesInEitherMode)
{
    const tn::Cabecalho cabecalho{c("100"), c("10"), c("5"), c("2"), c("3")};
    const struct {
        const char *nome;
        bool digitada, acerto, liquido, inac;
        QList<Currency> itens;
        Currency retidos, outras;
        const char *produtos, *valor, *despesas;
    } casos[] = {
        {"gross, billed, settlement list open",
         false,
         true,
         false,
         false,
         {c("100"), c("50")},
         {},
         {},
         "150.0000",
         "160.2500",
         "7.1000"},
        {"gross, billed, settlement list not opened",
         false,
         false,
         false,
         false,
         {c("100"), c("50")},
         {},
         {},
         "150.0000",
         "150.0000",
         "0.0000"},
        {"gross, typed, IRRF and CSLL withheld",
         true,
         false,
         false,
         false,
         {c("100"), c("50")},
         c("2.50"),
         {},
         "147.5000",
         "150.0000",
         "0.0000"},
        {"gross, INAC takes the other taxes off",
         true,
         false,
         false,
         true,
         {c("100")},
         {},
         c("4"),
         "100.0000",
         "96.0000",
         "0.0000"},
        {"net", true, false, true, false, {c("60"), c("40")}, c("1.50"), c("4"), "100.0000", "98.5000", "-"},
        {"net with INAC", true, false, true, true, {c("100")}, c("1.50"), c("4"), "100.0000", "94.5000", "-"},
        {"net without items", true, false, true, false, {}, c("1.50"), {}, "-", "-", "-"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        tn::Entrada e;
        e.digitada = caso.digitada;
        e.valoresItens = caso.itens;
        if (caso.acerto) {
            e.acertoBruto = c("160.25");
            e.acertoIcmsOrigem = c("7.10");
        }
        e.impostosRetidos = caso.retidos;
        e.outrasTributacoes = caso.outras;
        e.cabecalho = cabecalho;
        e.modo = {caso.liquido, caso.inac};
        const tn::Totais t = tn::Calcula(e);
        EXPECT_EQ(texto(t.totalProdutos), texto(caso.produtos));
        EXPECT_EQ(texto(t.valorTotal), texto(caso.valor));
        EXPECT_EQ(texto(t.despesasAcessorias), texto(caso.despesas));
        EXPECT_EQ(t.peso, Decimal());
    }

    // the weights of a typed invoice; a billed one has none
    tn::Entrada e;
    e.digitada = true;
    e.pesosItens = {Decimal::fromText(u"300.000"), Decimal::fromText(u"450.000")};
    EXPECT_EQ(tn::Calcula(e).peso, Decimal(750));
    e.digitada = false;
    EXPECT_EQ(tn::Calcula(e).peso, Decimal());

    // the invoice value after an amount of the header changed
    EXPECT_EQ(texto(tn::ValorTotal(cabecalho, c("1.50"), c("4"), {true, false})), texto("98.50"));
    EXPECT_EQ(texto(tn::ValorTotal(cabecalho, c("1.50"), c("4"), {true, true})), texto("94.50"));
    EXPECT_EQ(texto(tn::ValorTotal({c("0"), c("10"), c("5"), {}, {}}, c("1.50"), {}, {true, false})), texto("0"));
    EXPECT_EQ(texto(tn::ValorTotal(cabecalho, c("1.50"), {}, {false, false})), QStringLiteral("-"));

    // the modes whose totals may change
    EXPECT_TRUE(tn::PodeRecalcular(true, false, std::nullopt));
    EXPECT_TRUE(tn::PodeRecalcular(false, true, std::nullopt));
    EXPECT_TRUE(tn::PodeRecalcular(false, true, 0));
    EXPECT_FALSE(tn::PodeRecalcular(false, true, 1));
    EXPECT_FALSE(tn::PodeRecalcular(false, false, std::nullopt)); // "Canceladas", "Denegadas"
}

TEST_F(InvoiceTotals, TheDetailWritesTheTotalsOfItsItemsAndWithheldTaxesIntoTheRecord)
{
    Cenario cen;
    NotaEntradaAvulsaDados d = cen.nota(500);
    d.comTributacao = false;
    NotaEntradaAvulsa nota(cen.empresa, cen.fornecedor, d);
    // 300 kg at 2.00 by weight, 450 kg of 3 boxes at 10.005 by quantity; IRRF withheld 1.50 and a
    // tax row added by hand, which does not count
    exec(QStringLiteral(
             "delete from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1;"
             "insert into zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, descricao, "
             "  codigo_unidade_medida, peso, quantidade, valor_unitario) values "
             "  (nextval('zorva_pec.sq_item_descricao_nota'), %1, 'Sal mineral', 'KG', 300, 1, 2),"
             "  (nextval('zorva_pec.sq_item_descricao_nota'), %1, 'Ração', 'CX', 450, 3, 10.005);"
             "insert into zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, "
             "  base_calculo, aliquota, imposto_creditado, imposto_calculado) values "
             "  (%1, 5, 1, 100, 1.5, 1.50, 1), (%1, 11, 1, 100, 1, 1.00, 0)")
             .arg(nota.sequencial()));
    Lista l(cen);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 500));
    auto campo = [](TF_NotaEntradaDetalhe &det, const char *nome) {
        return det.MainTable->fieldByName(QString::fromLatin1(nome)).asDecimal();
    };
    bool visto = false;
    l.ui.onModal([&](QDialog &dlg) {
        auto &det = static_cast<TF_NotaEntradaDetalhe &>(dlg);
        visto = true;
        det.CalculaValores();
        // 600.00 + 30.02 (30.015 rounded as the item's total is stored)
        EXPECT_EQ(campo(det, "TOTAL_PRODUTOS"), Decimal::fromText(u"628.52"));
        EXPECT_EQ(campo(det, "VALOR_TOTAL"), Decimal::fromText(u"630.02"));
        EXPECT_EQ(campo(det, "DESPESAS_ACESSORIAS"), Decimal::fromText(u"0.00"));
        EXPECT_EQ(campo(det, "PESO_BRUTO"), Decimal::fromText(u"750.000"));
        EXPECT_EQ(campo(det, "PESO_LIQUIDO"), Decimal::fromText(u"750.000"));
        {
            // net: the value follows an amount the clerk changes
            Configuracao liquido("valor_liquido_total_nota", QStringLiteral("1"));
            det.MainTable->fieldByName(QStringLiteral("DESCONTOS")).setValue(QStringLiteral("30.02"));
            det.DBEdit6->onExit(det.DBEdit6);
            EXPECT_EQ(campo(det, "VALOR_TOTAL"), Decimal::fromText(u"597.00"));
        }
        return ui::mrCancel;
    });
    Lista::clica(l.w.B_Altera);
    EXPECT_TRUE(visto);

    // in "Canceladas" the totals stay as stored
    exec(QStringLiteral("update zorva_mat.nota_entrada set situacao = 'C' where sequencial_nota_entrada = %1")
             .arg(nota.sequencial()));
    l.modo(l.w.RadioButton3);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 500));
    l.ui.onModal([&](QDialog &dlg) {
        auto &det = static_cast<TF_NotaEntradaDetalhe &>(dlg);
        det.CalculaValores();
        EXPECT_EQ(campo(det, "VALOR_TOTAL"), Decimal::fromText(u"100.00"));
        EXPECT_EQ(campo(det, "PESO_BRUTO"), Decimal());
        return ui::mrCancel;
    });
    Lista::clica(l.w.B_Altera);
}
