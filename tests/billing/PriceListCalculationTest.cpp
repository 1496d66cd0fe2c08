// The recalculation of a settlement on the official price list (calculo_pauta): the price-list
// values by the plant's state, the region of the settlement's state and the Funrural on the
// invoice, the species without heads dropped, the lots' groups averaged, the day's surcharges,
// the spreading of a percentage, the rate, and the write-back in one transaction under the
// settlement's lock. Expected values are worked out by hand in the comments.
#include "Builders.h"
#include "CalculoPauta.h"
#include "OutraSessao.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace platform {
// Decimals print as their digits in the failures.
inline void PrintTo(const Decimal &d, std::ostream *os)
{
    *os << d.toString().toStdString();
}
} // namespace platform

using namespace testing_support;
using platform::Decimal;
namespace cp = calculo_pauta;

namespace {

// The query has to yield a single value; estado() packs a whole settlement into one string for
// this reason.
QString sql(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}
// Amounts are given as text so that a value such as 19999.06870239 is compared digit by digit,
// without passing through a binary floating-point number.
Decimal d(const char *t)
{
    return Decimal::fromText(QString::fromLatin1(t));
}

// The postal code and state match the rows that SetUpTestSuite inserts, and that runs before any
// fixture builds its rancher. The default type "F" is the one that takes the first company rate in
// Aliquota.
PecuaristaDados pecuaristaTO(const char *tipo = "F")
{
    PecuaristaDados p;
    p.tipoEntidade = QString::fromLatin1(tipo);
    p.cep = QStringLiteral("99999001");
    p.uf = QStringLiteral("TO");
    return p;
}

// Two lots are needed for the averaging test; the other tests leave the second one without heads,
// so it adds nothing to their results.
OrdemCompraDados duasLotes()
{
    OrdemCompraDados o;
    o.lotes = {LoteDados{}, LoteDados{}};
    return o;
}

// A plant buying from a rancher whose property lies in Tocantins, whose producer invoice gives ICMS 12 %;
// the price list of Tocantins: species 1 at 3,000.00 and species 2 at 2,500.00 per head.
class PriceListCalculationTest : public testing::Test {
protected:
    // These rows have fixed ids and stay after the suite. The derived write-back suite runs this
    // again, which is why existing rows are skipped. Skipping also means that a changed price is
    // not put back here: a test that alters one must restore it itself.
    static void SetUpTestSuite()
    {
        exec(QStringLiteral(
            "insert into zorva_fin.cidade (id_cidade, codigo, descricao, uf) values (99901, 99901, 'Cidade Teste', 'TO') "
            "  on conflict do nothing;"
            "insert into zorva_fin.cep (cep, logradouro, bairro, codigo_cidade) values ('99999001', 'Rua Teste', 'Centro', 99901) "
            "  on conflict do nothing;"
            "insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, valor) values "
            "  (990001, 1, 'TO', 3000.00), (990002, 2, 'TO', 2500.00) on conflict do nothing"));
    }

    // The order of declaration matters: the order is built from the plant and the rancher, and the
    // settlement from the order. Destruction runs the other way, after TearDown, so the rows still
    // exist while TearDown works.
    Empresa empresa;
    Pecuarista pecuarista{pecuaristaTO()};
    OrdemCompra ordem{empresa, pecuarista, duasLotes()};
    Acerto acerto{ordem};

    void SetUp() override
    {
        // Lot 1: 10 heads of species 1, all settled; lot 2 starts empty.
        precos(0, 1, 10, 10);
        // Lot 2 does get a price row, with zero heads, so even the plain cases run with an empty
        // group beside the full one.
        precos(1, 1, 0, 0);
        exec(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                            "id_propriedade_rural, id_entidade, numero_nota_fiscal_produtor) values (990001, %1, %2, %3, 1);"
                            "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, "
                            "id_nota_fiscal_produtor, id_especie_gado, quantidade, aliquota_icms) values (990001, 990001, 1, 10, 12)")
                 .arg(ordem.id())
                 .arg(pecuarista.idPropriedadeRural())
                 .arg(pecuarista.idEntidade()));
    }
    // The invoice item goes before the invoice it refers to. The state row belongs to no fixture,
    // so its region is set back to null here; otherwise a test that set "DE" would change the
    // results of later ones. Surcharges are found by date, so tests must date theirs from 2030 on.
    void TearDown() override
    {
        exec(QStringLiteral("delete from zorva_pec.item_nota_fiscal_produtor where id_nota_fiscal_produtor = 990001;"
                            "delete from zorva_pec.nota_fiscal_produtor where id_nota_fiscal_produtor = 990001;"
                            "delete from zorva_pec.acrescimo_pauta where data >= date '2030-01-01';"
                            "update zorva_mat.estado set codigo_regiao_uf = null where uf = 'TO'"));
    }

    // The price rows of a lot for a species: heads and heads already settled.
    void precos(int lote, int especie, int quantidade, int acertada, const char *pesoLiquido = "2700.000")
    {
        // Deleting first lets a test call this again for the same lot and species to replace the
        // row set by SetUp; a second row would add its heads to the first. The species fills both
        // the invoice species and the price-list species, so the two agree in every row made here.
        exec(QStringLiteral("delete from zorva_pec.lote_abate_preco where id_lote_abate = %1 and id_especie_gado_nota = %2;"
                            "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, "
                            "quantidade, quantidade_acerto, peso_liquido, valor_unitario, id_especie_gado_nota, especie_pauta) "
                            "values (nextval('zorva_pec.sq_lote_abate_preco'), %1, 'M', %3, %4, %5, 300, %2, %2)")
                 .arg(ordem.lotes().at(lote))
                 .arg(especie)
                 .arg(quantidade)
                 .arg(acertada)
                 .arg(QLatin1String(pesoLiquido)));
    }

    // The base input for the worked figures: order mode, 54,000.00 on the weighing slip and a rate
    // of 2.3 %. Tests change single fields of the returned copy. Rows used with situacao 1 have
    // equal head counts and settled counts, so 10 and 10 give 10 heads.
    cp::Entrada entrada(const char *aliquota = "2.3") const
    {
        cp::Entrada e;
        e.modo = cp::Modo::Ordem;
        e.idOrdemCompra = ordem.id();
        e.idEntidade = pecuarista.idEntidade();
        e.uf = QStringLiteral("TO");
        e.situacao = 1;
        e.aliquota = d(aliquota);
        e.valorRomaneio = d("54000.00");
        return e;
    }
    // Two different rows change here: the plant's own state, and the region of Tocantins, the
    // settlement's state. Leaving out the region writes an unquoted null, so each call also clears
    // the region set by an earlier one.
    void fabricaEm(const char *uf, const char *regiaoTO = nullptr)
    {
        exec(QStringLiteral("update zorva_fis.empresa set uf = '%1' where codigo_empresa = %2;"
                            "update zorva_mat.estado set codigo_regiao_uf = %3 where uf = 'TO'")
                 .arg(QLatin1String(uf))
                 .arg(empresa.codigo())
                 .arg(regiaoTO ? QStringLiteral("'%1'").arg(QLatin1String(regiaoTO)) : QStringLiteral("null")));
    }
};

// The unit price and total belong to the first row; the other figures belong to the whole
// calculation.
struct Esperado {
    const char *unitario, *total, *icms, *subtotal, *funrural, *liquido, *romaneio, *diferenca;
};
// Only the first row is compared, so this suits cases with one species.
void confere(const cp::ValoresPauta &v, const Esperado &e, const char *caso)
{
    SCOPED_TRACE(caso);
    // This guards the calls to first() below. A failed ASSERT leaves only this helper, not the
    // calling test, so a table of cases goes on with its next entry.
    ASSERT_FALSE(v.linhas.isEmpty());
    EXPECT_EQ(v.linhas.first().valorApurado, d(e.unitario));
    EXPECT_EQ(v.linhas.first().valorTotal, d(e.total));
    EXPECT_EQ(v.valorIcms, d(e.icms));
    EXPECT_EQ(v.subtotal, d(e.subtotal));
    EXPECT_EQ(v.valorFunrural, d(e.funrural));
    EXPECT_EQ(v.totalLiquido, d(e.liquido));
    EXPECT_EQ(v.totalRomaneio, d(e.romaneio));
    EXPECT_EQ(v.diferenca, d(e.diferenca));
}

// One species, Q 10, V 3,000.00, t 12 %: U = TRUNC(3000 - 360) = 2,640.00, T = 26,400.00,
// I = TRUNC(360 x 10) = 3,600.00; f 2.3 %, r 54,000.00.
TEST_F(PriceListCalculationTest, ThePriceListByThePlantsStateTheRegionAndTheFunruralOnTheInvoice)
{
    struct Caso {
        const char *nome, *uf, *regiao;
        int destaca, livre;
        const char *aliquota;
        Esperado e;
    };
    // The first two cases differ only in where the 690.00 is taken: with d 0 it is already out of
    // the row, so net and subtotal are both 29,310.00; with d 1 the subtotal stays 30,000.00 and
    // the net drops by 690.00. Both end at 53,310.00 - 29,310.00 = 24,000.00.
    const Caso casos[] = {
        // T' = 26400 - (26400 + 3600) x 2.3 % = 25,710.00; U' = 2,571.00; F = 690.00.
        {"another plant state, d 0", "MS", nullptr, 0, 0, "2.3",
         {"2571.00", "25710.00", "3600.00", "29310.00", "690.00", "29310.00", "53310.00", "24000.00"}},
        // Nothing moves; the invoice deducts TRUNC(30000 x 2.3 %) = 690.00.
        {"another plant state, d 1", "MS", nullptr, 1, 0, "2.3",
         {"2640.00", "26400.00", "3600.00", "30000.00", "690.00", "29310.00", "53310.00", "24000.00"}},
        // SP buying from outside DE: no change, but X = 690.00 counts in the difference.
        {"SP from another region", "SP", nullptr, 0, 0, "2.3",
         {"2640.00", "26400.00", "3600.00", "30000.00", "690.00", "30000.00", "53310.00", "24000.00"}},
        // Funrural-free order: the weighing-slip value is not reduced; r - ((T + I) - X - a).
        {"Funrural-free order", "MS", nullptr, 0, 1, "2.3",
         {"2571.00", "25710.00", "3600.00", "29310.00", "690.00", "29310.00", "54000.00", "24000.00"}},
        // A legal entity gets rate 0: no Funrural, "TOTAL ROMANEIO" = r.
        {"legal-entity rancher", "MS", nullptr, 0, 0, "0",
         {"2640.00", "26400.00", "3600.00", "30000.00", "0.00", "30000.00", "54000.00", "24000.00"}},
    };
    for (const Caso &c : casos) {
        // Plant state, region and the Funrural-free flag are all written again for each case, so
        // no case inherits a setting from the one before and their order is free.
        fabricaEm(c.uf, c.regiao);
        exec(QStringLiteral("update zorva_pec.ordem_compra_gado set funrural_livre = %1 where id_ordem_compra_gado = %2")
                 .arg(c.livre)
                 .arg(ordem.id()));
        cp::Entrada e = entrada(c.aliquota);
        e.destacaFunrural = c.destaca;
        confere(cp::Pauta(BaseDados(), e), c.e, c.nome);
    }
}

TEST_F(PriceListCalculationTest, InSaoPauloFromRegionDEEachRowTakesItsShareOfTheIcms)
{
    // Species 2: Q 4, V 2,500.00: U 2,200.00, T 8,800.00; I = TRUNC(3600 + 1200) = 4,800.00, N 2.
    precos(0, 2, 4, 4);
    // The region is what separates this from the "SP from another region" case, where the rows
    // stay unreduced.
    fabricaEm("SP", "DE");
    const cp::ValoresPauta v = cp::Pauta(BaseDados(), entrada());
    // The size must be settled before at(0) and at(1) are used below.
    ASSERT_EQ(v.linhas.size(), 2);
    // The rows are picked by species because the order in which they come back is not part of what
    // is tested.
    const cp::LinhaPauta &boi = v.linhas.at(0).especie == 1 ? v.linhas.at(0) : v.linhas.at(1);
    const cp::LinhaPauta &vaca = v.linhas.at(0).especie == 1 ? v.linhas.at(1) : v.linhas.at(0);
    // 26400 - (26400 + 4800 / 2) x 2.3 % = 25,737.60; 8800 - (8800 + 2400) x 2.3 % = 8,542.40.
    EXPECT_EQ(boi.valorTotal, d("25737.60"));
    EXPECT_EQ(boi.valorApurado, d("2573.76"));
    EXPECT_EQ(vaca.valorTotal, d("8542.40"));
    EXPECT_EQ(vaca.valorApurado, d("2135.60"));
    EXPECT_EQ(v.valorIcms, d("4800.00"));
    // 25,737.60 + 8,542.40 + 4,800.00 = 39,080.00. The slip gives 54,000.00 - 920.00 = 53,080.00,
    // which leaves the difference of 14,000.00.
    EXPECT_EQ(v.subtotal, d("39080.00"));
    EXPECT_EQ(v.valorFunrural, d("920.00")); // TRUNC(40000 x 2.3 %)
    EXPECT_EQ(v.totalRomaneio, d("53080.00"));
    EXPECT_EQ(v.diferenca, d("14000.00"));
}

TEST_F(PriceListCalculationTest, CutsTruncateWhereARoundingWouldGiveMore)
{
    // V 3,333.35, t 12: V - 400.002 = 2,933.348 -> U 2,933.34 (a rounding gives .35); T 20,533.38;
    // I = TRUNC(2,800.014) = 2,800.01; f 2.2899 (draw 399):
    // T' = 20533.38 - 23333.39 x 2.2899 % = 19,999.06870239 -> U' = TRUNC(2,857.0098...) = 2,857.00 (round .01);
    // F = TRUNC(534.31129761) = 534.31.
    exec(QStringLiteral("update zorva_pec.pauta_compra_gado set valor = 3333.35 where id_pauta_compra_gado = 990001"));
    // The price row is shared by all the tests and SetUpTestSuite skips existing rows, so the
    // 3,000.00 must come back even when an ASSERT below ends the test early.
    auto volta = qScopeGuard(
        [] { exec(QStringLiteral("update zorva_pec.pauta_compra_gado set valor = 3000 where id_pauta_compra_gado = 990001")); });
    // Seven heads make the division leave a remainder: 19,999.06870239 / 7 = 2,857.0098..., where
    // cutting and rounding give different cents.
    precos(0, 1, 7, 7);
    fabricaEm("MS");
    const cp::ValoresPauta v = cp::Pauta(BaseDados(), entrada("2.2899"));
    ASSERT_EQ(v.linhas.size(), 1);
    // The base is the row's total before the Funrural is taken out: 2,933.34 x 7 = 20,533.38.
    EXPECT_EQ(v.linhas.first().base, d("20533.38"));
    EXPECT_EQ(v.valorIcms, d("2800.01"));
    // Only the unit price is cut to cents. The row total keeps all eight decimals, and the
    // subtotal carries them on: 19,999.06870239 + 2,800.01 = 22,799.07870239.
    EXPECT_EQ(v.linhas.first().valorTotal, d("19999.06870239"));
    EXPECT_EQ(v.linhas.first().valorApurado, d("2857.00"));
    EXPECT_EQ(v.valorFunrural, d("534.31"));
    EXPECT_EQ(v.subtotal, d("22799.07870239"));
}

TEST_F(PriceListCalculationTest, HeadCountsByModeDropSpeciesWithoutHeadsAndAverageTheLotsGroups)
{
    fabricaEm("MS");
    // Species 2 fully settled: no head left to settle, so it drops out with situacao 0.
    precos(0, 1, 12, 2);
    precos(0, 2, 4, 4);
    cp::Entrada e = entrada();
    e.situacao = 0;
    cp::ValoresPauta v = cp::Pauta(BaseDados(), e);
    ASSERT_EQ(v.linhas.size(), 1);
    EXPECT_EQ(v.linhas.first().especie, 1);
    EXPECT_EQ(v.linhas.first().quantidade, d("10"));
    EXPECT_EQ(v.linhas.first().valorTotal, d("25710.00"));

    // Lot mode: the two lots of species 1 (5 and 5 heads) averaged into one row of 10 heads at
    // V 3,000.00; a third group without heads does not halve V.
    precos(0, 1, 5, 5);
    precos(0, 2, 0, 0);
    precos(1, 1, 5, 5);
    exec(QStringLiteral("insert into zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia) "
                        "values (990003, %1, 3, 3);"
                        "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, "
                        "quantidade_acerto, peso_liquido, valor_unitario, id_especie_gado_nota, especie_pauta) values "
                        "(nextval('zorva_pec.sq_lote_abate_preco'), 990003, 'M', 0, 0, 0, 300, 1, 1)")
             .arg(ordem.id()));
    auto remove = qScopeGuard([] { exec(QStringLiteral("delete from zorva_pec.lote_abate where id_lote_abate = 990003")); });
    // The lot mode takes its lots from the list stored under key 0. The list is emptied first,
    // since lots left by an earlier call would join the average.
    platform::db::executeSql(BaseDados(), QStringLiteral("DELETE FROM zorva.clausula_in WHERE chave = 0"));
    for (qint64 l : {ordem.lotes().at(0), ordem.lotes().at(1), qint64(990003)})
        GravaClausulaIn(0, l);
    // A fresh input brings situacao back to 1. With 0, lots of 5 heads with 5 settled would have
    // none left, and no row would come out.
    e = entrada();
    e.modo = cp::Modo::Lote;
    v = cp::Pauta(BaseDados(), e);
    ASSERT_EQ(v.linhas.size(), 1);
    EXPECT_EQ(v.linhas.first().valor, d("3000.00"));
    EXPECT_EQ(v.linhas.first().quantidade, d("10"));
    EXPECT_EQ(v.linhas.first().valorTotal, d("25710.00"));
}

// The position of the surcharge shows in the figures: added before the ICMS, the 35.00 would
// itself be taxed, giving 3,035.00 - 364.20 = 2,670.80 a head instead of 2,675.00.
TEST_F(PriceListCalculationTest, TheDaysSurchargeIsAddedAfterTheIcmsAndOnlyOnItsDay)
{
    fabricaEm("MS");
    exec(QStringLiteral("insert into zorva_pec.acrescimo_pauta (id_acrescimo_pauta, id_especie_gado, data, valor_acrescimo) "
                        "values (nextval('zorva_pec.sq_acrescimo_pauta'), 1, date '2030-05-04', 35.00)"));
    cp::Entrada e = entrada();
    e.acrescimo = QDate(2030, 5, 4);
    // U = TRUNC(3000 - 360 + 35) = 2,675.00, T 26,750.00, I still 3,600.00;
    // T' = 26750 - 30350 x 2.3 % = 26,051.95, U' = TRUNC(2,605.195) = 2,605.19, F = 698.05.
    confere(cp::Pauta(BaseDados(), e),
            {"2605.19", "26051.95", "3600.00", "29651.95", "698.05", "29651.95", "53301.95", "23650.00"}, "surcharge");
    // The surcharge row still exists; only the date asked for has moved, by one day, so the match
    // is on the exact date and not on the latest one before it.
    e.acrescimo = QDate(2030, 5, 5);
    EXPECT_EQ(cp::Pauta(BaseDados(), e).linhas.first().valorApurado, d("2571.00")) << "another day: no surcharge";
}

TEST_F(PriceListCalculationTest, TheSpreadingPutsAPercentageOfTheDifferenceOnEachHead)
{
    fabricaEm("MS");
    cp::Entrada e = entrada();
    // D 24,000.00 (the first case), e 50 %, H 10: 12,000.00 to spread, 1,200.00 a head; W 26,400.00,
    // E = 38,400.00; F = TRUNC((38400 + 3600) x 2.3 %) = 966.00; E' = 38400 - 42000 x 2.3 % = 37,434.00,
    // u 3,743.40; S 41,034.00; NP = (54000 - 966) - 41034 = 12,000.00.
    const auto r = cp::Calculo(BaseDados(), e, d("50"));
    // Calculo returns either the values or a refusal. Checking first gives a plain failure here
    // instead of the exception that std::get throws for the other alternative.
    ASSERT_TRUE(std::holds_alternative<cp::ValoresCalculo>(r));
    const cp::ValoresCalculo &c = std::get<cp::ValoresCalculo>(r);
    EXPECT_EQ(c.aEmbutir, d("12000.00"));
    EXPECT_EQ(c.embutirPorCabeca, d("1200.00"));
    EXPECT_EQ(c.valorProdutos, d("38400.00"));
    EXPECT_EQ(c.valorFunrural, d("966.00"));
    ASSERT_EQ(c.linhas.size(), 1);
    // Each row keeps both results side by side: the plain price-list total, unchanged by the
    // spreading, and the figures with the spread amount in them.
    EXPECT_EQ(c.linhas.first().valorTotal, d("25710.00"));
    EXPECT_EQ(c.linhas.first().valorUnitarioEmbutido, d("3743.40"));
    EXPECT_EQ(c.linhas.first().valorTotalEmbutido, d("37434.00"));
    EXPECT_EQ(c.subtotal, d("41034.00"));
    EXPECT_EQ(c.totalLiquido, d("41034.00"));
    EXPECT_EQ(c.np, d("12000.00"));

    // The same input has just succeeded with 50 %, so the zero percentage alone causes this
    // refusal.
    EXPECT_EQ(std::get<cp::RecusaCalculo>(cp::Calculo(BaseDados(), e, d("0"))), cp::RecusaCalculo::SemPercentual);
    // Ten heads with none settled: situacao 0 still counts 10 - 0 = 10 heads, so the price list
    // has a row, but the spreading is refused because no head has been settled.
    precos(0, 1, 10, 0);
    e.situacao = 0;
    EXPECT_EQ(std::get<cp::RecusaCalculo>(cp::Calculo(BaseDados(), e, d("50"))), cp::RecusaCalculo::SemCabecasAcertadas);
}

// With a first argument of 1 the company's rates apply, the first for "F" and the second for "J",
// and the draw of 123 has no effect. With 0 the rates give way to 2.25 plus the draw in
// ten-thousandths: 399 gives 2.25 + 0.0399 = 2.2899.
TEST(PriceListRate, TheCompanysRatesOrADrawAtEveryOpening)
{
    EXPECT_EQ(cp::Aliquota(1, d("2.3"), d("1.5"), QStringLiteral("F"), 123), d("2.3"));
    EXPECT_EQ(cp::Aliquota(1, d("2.3"), d("1.5"), QStringLiteral("J"), 123), d("1.5"));
    EXPECT_EQ(cp::Aliquota(0, d("2.3"), d("1.5"), QStringLiteral("F"), 0), d("2.25"));
    EXPECT_EQ(cp::Aliquota(0, d("2.3"), d("1.5"), QStringLiteral("F"), 399), d("2.2899"));
}

// The write-back: a settlement with its entry invoice, a species row, the Funrural advance line and
// a "C" payment line of the invoice.
class PriceListWriteBackTest : public PriceListCalculationTest {
protected:
    NotaEntrada nota{acerto};
    // Held by pointer because its data needs the invoice number, so it is built in SetUp, and
    // because TearDown has to release it at a set moment.
    std::unique_ptr<FormaPagamentoAcerto> linhaC;

    void SetUp() override
    {
        PriceListCalculationTest::SetUp();
        fabricaEm("MS");
        // The starting amounts are placeholders such as 1 and 10, and the lot starts with integral
        // 1, so each expected figure can only come from the write-back. The 99123 in the
        // parameters, the advance line and the input must agree.
        exec(QStringLiteral("update zorva_pec.parametros set empenho_funrural = 99123 where codigo_empresa = %1;"
                            "update zorva_pec.acerto set valor_despesas = 10.00, valor_adiantamento = 0, encerrado = 0 "
                            "where id_acerto = %2;"
                            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                            "id_especie_gado, quantidade, valor_unitario, valor_total) values "
                            "(nextval('zorva_pec.sq_item_especie_nota'), %3, 1, 10, 1, 10);"
                            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                            "sequencial_nota_entrada, valor, codigo_empenho, id_acerto) values "
                            "(nextval('zorva_pec.sq_adiantamento_nota_entrada'), %3, 1, 99123, %2);"
                            "update zorva_pec.lote_abate set integral = 1 where id_lote_abate = %4")
                 .arg(empresa.codigo())
                 .arg(acerto.id())
                 .arg(nota.sequencial())
                 .arg(ordem.lotes().at(0)));
        FormaPagamentoAcertoDados c;
        c.notaEntrada = nota.sequencial();
        c.percentagem = QStringLiteral("100");
        c.valor = QStringLiteral("1.00");
        linhaC = std::make_unique<FormaPagamentoAcerto>(acerto, c);
        // The lot mode's list: the settlement's first lot.
        platform::db::executeSql(BaseDados(), QStringLiteral("DELETE FROM zorva.clausula_in WHERE chave = 0"));
        // One lot is enough: lot 2 has no heads, so lot mode and order mode reach the same
        // figures.
        GravaClausulaIn(0, ordem.lotes().at(0));
    }
    void TearDown() override
    {
        // The rows that SetUp hung on the invoice go first, while the invoice still exists; then
        // the payment line, and last the rows of the base fixture.
        exec(QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
                            "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1")
                 .arg(nota.sequencial()));
        linhaC.reset();
        PriceListCalculationTest::TearDown();
    }
    // Both commands share this input. The percentage is also filled in for the price list, whose
    // expected figures show no spreading. The invoice number stands for what the window read at
    // opening and is compared with the settlement's current one.
    cp::Atualizacao atualizacao(cp::Origem origem) const
    {
        cp::Atualizacao a;
        a.origem = origem;
        a.calculo = entrada();
        a.calculo.modo = cp::Modo::Lote; // the price list's write-back is order-wide all the same
        a.percentual = d("50");
        a.idAcerto = acerto.id();
        a.notaEntrada = nota.sequencial();
        a.codigoEmpresa = empresa.codigo();
        a.empenhoFunrural = 99123;
        a.notaLinhas = nota.sequencial();
        a.lote = ordem.lotes().at(0);
        // This is the value the lot's integral returns to; SetUp stores 1, so the final 0 in the
        // expected strings proves the write.
        a.situacaoAtual = 0;
        return a;
    }
    // One string holds what the write-back touches, so a single comparison shows a change or the
    // lack of one. concat_ws leaves out nulls, so a missing value shortens the string instead of
    // leaving a gap. The subqueries without an aggregate fail if they find more than one row.
    QString estado() const
    {
        return sql(QStringLiteral(
                       "select concat_ws(' | ', a.valor_bruto, a.icms_origem, a.aliquota_funrural, a.valor_funrural, "
                       "a.valor_adiantamento, a.valor_liquido, n.valor_total, n.valor_icms, n.aliquota_icms, n.total_produtos, "
                       "(select string_agg(concat_ws('/', quantidade, valor_unitario, aliquota_icms, valor_total), ';') "
                       "   from zorva_pec.item_especie_nota where sequencial_nota_entrada = n.sequencial_nota_entrada), "
                       "(select valor from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = n.sequencial_nota_entrada), "
                       "(select valor from zorva_pec.acerto_forma_pagamento where id_acerto = a.id_acerto and situacao_pagamento = 'C'), "
                       "(select integral from zorva_pec.lote_abate where id_lote_abate = %2)) "
                       "from zorva_pec.acerto a join zorva_mat.nota_entrada n on n.sequencial_nota_entrada = a.sequencial_nota_entrada "
                       "where a.id_acerto = %1")
                       .arg(acerto.id())
                       .arg(ordem.lotes().at(0)));
    }
};

TEST_F(PriceListWriteBackTest, EachCommandWritesTheSettlementInvoiceItemsAndLinesInOneTransaction)
{
    struct Caso {
        const char *nome;
        cp::Origem origem;
        const char *esperado;
    };
    // Price list (first case): S 29,310.00, I 3,600.00, F 690.00, net 29,310.00; the "C" line
    // (29310 - 10) x 100 % = 29,300.00; the lot's INTEGRAL back to what was read at opening.
    // Spreading (50 %) on what the settlement holds: r = 54000 - 10.00 of expenses = 53,990.00, so
    // D = (53990 - 690) - 29310 = 23,990.00; 11,995.00 to spread, 1,199.50 a head; E 38,395.00;
    // F = TRUNC(41995 x 2.3 %) = 965.88; E' = 38395 - 965.885 = 37,429.115, u 3,742.91; S 41,029.10;
    // NP = (53990 - 965.88) - 41029.10 = 11,995.02.
    const Caso casos[] = {
        {"price list", cp::Origem::Pauta,
         "29310.00 | 3600.00 | 2.3000 | 690.00 | 0.00 | 29310.00 | 29310.00 | 3600.00 | 12.0000 | 29310.00 | "
         "10.000/2571.000000/12.0000/25710.00 | 690.00 | 29300.00 | 0"},
        {"spreading", cp::Origem::Calculo,
         "41029.10 | 3600.00 | 2.3000 | 965.88 | 0.00 | 41029.10 | 41029.10 | 3600.00 | 12.0000 | 41029.10 | "
         "10.000/3742.910000/12.0000/37429.10 | 965.88 | 41019.10 | 0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The transaction belongs to the caller: Atualiza runs inside it and the commit comes only
        // after the result has been checked, so a refusal ends the test with nothing committed.
        platform::db::Transaction t(BaseDados());
        const auto r = cp::Atualiza(BaseDados(), atualizacao(c.origem));
        // The streamed part runs only when the check fails, and then the variant does hold a
        // refusal, whose number is printed.
        ASSERT_TRUE(std::holds_alternative<cp::ResultadoAtualizacao>(r)) << int(std::get<cp::Recusa>(r));
        t.commit();
        EXPECT_EQ(estado(), QString::fromLatin1(c.esperado));
    }
    // The spreading is run a second time on its own result. It must not build on the 41,029.10 now
    // stored: starting from that, only 12,270.90 would be left to share out, not 23,990.00.
    EXPECT_EQ(std::get<cp::ResultadoAtualizacao>(cp::Atualiza(BaseDados(), atualizacao(cp::Origem::Calculo))).np,
              d("11995.02"));
}

TEST_F(PriceListWriteBackTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    const QString antes = estado();
    platform::db::Database &banco = BaseDados();
    // The hook sits on the database object that other tests use too, so it is taken off however
    // this test ends.
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
        // The match is case-sensitive. Should the write-back stop sending this statement, nothing
        // would throw and the EXPECT_THROW below would report it.
        if (texto.contains(QLatin1String("UPDATE zorva_pec.item_especie_nota")))
            throw platform::Exception(QStringLiteral("falha provocada"));
    };
    {
        // The block ends the transaction without a commit, and the rollback has to be over before
        // estado() reads the tables again.
        platform::db::Transaction t(BaseDados());
        EXPECT_THROW(cp::Atualiza(BaseDados(), atualizacao(cp::Origem::Pauta)), platform::Exception);
    }
    EXPECT_EQ(estado(), antes);
}

TEST_F(PriceListWriteBackTest, TheSettlementIsReadUnderItsLockNotAsTheWindowSawIt)
{
    // Another clerk closes the settlement, then this one writes back.
    {
        // The change is committed from a separate session before the write-back starts, while the
        // input built by atualizacao() knows nothing of it.
        OutraSessao outro;
        platform::db::Transaction t(outro.db());
        platform::db::executeSql(outro.db(), QStringLiteral("UPDATE zorva_pec.acerto SET encerrado = 1 WHERE id_acerto = %1")
                                                 .arg(acerto.id()));
        t.commit();
    }
    const QString antes = estado();
    {
        platform::db::Transaction t(BaseDados());
        EXPECT_EQ(std::get<cp::Recusa>(cp::Atualiza(BaseDados(), atualizacao(cp::Origem::Pauta))),
                  cp::Recusa::AcertoEncerrado);
    }
    // Reopened, but the window read another invoice than the settlement now has.
    exec(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1").arg(acerto.id()));
    cp::Atualizacao outraNota = atualizacao(cp::Origem::Pauta);
    // No invoice was known at opening, whereas the settlement has one now, so the two differ and
    // the write is refused.
    outraNota.notaEntrada = 0;
    {
        platform::db::Transaction t(BaseDados());
        EXPECT_EQ(std::get<cp::Recusa>(cp::Atualiza(BaseDados(), outraNota)), cp::Recusa::AcertoAlterado);
    }
    // One comparison covers both refusals: encerrado is not among the columns of estado(), so
    // closing and reopening the settlement leaves the string as it was.
    EXPECT_EQ(estado(), antes);
}

TEST_F(PriceListWriteBackTest, OneCalculationSendsAsManyStatementsForOneLotAsForTwenty)
{
    platform::db::Database &banco = BaseDados();
    // The counter only grows, so the cost of one calculation is the difference around the call.
    // The input is in order mode, so the new lots are found through the order, without the stored
    // list.
    const auto conta = [&] {
        const qint64 antes = banco.statementCount();
        cp::Pauta(banco, entrada());
        return banco.statementCount() - antes;
    };
    // Measured while lot 1 is the only one with heads; the 19 added below bring the lots with
    // heads to twenty.
    const qint64 umLote = conta();
    // 19 more lots of the order, each with its price row.
    exec(QStringLiteral("insert into zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia) "
                        "select 990100 + g, %1, 10 + g, 10 + g from generate_series(1, 19) g;"
                        "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, "
                        "quantidade_acerto, peso_liquido, valor_unitario, id_especie_gado_nota, especie_pauta) "
                        "select nextval('zorva_pec.sq_lote_abate_preco'), 990100 + g, 'M', 1, 1, 100, 300, 1, 1 "
                        "from generate_series(1, 19) g")
             .arg(ordem.id()));
    auto remove = qScopeGuard(
        [] { exec(QStringLiteral("delete from zorva_pec.lote_abate where id_lote_abate between 990101 and 990119")); });
    // A query per lot would raise this second count. The next check also fixes the number itself
    // at one, so a constant but larger count fails too.
    EXPECT_EQ(conta(), umLote);
    EXPECT_EQ(umLote, 1);
}

} // namespace
