// The money of a settlement computed from its lots: values worked out by hand on small lots.
#include "Fixtures.h"
#include "U_CalculoAcerto.h"

using namespace settlement_test;
using namespace calculo_acerto;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::EmpresaDados;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

// Amounts are written as decimal text, so an expected value such as 295.51 never passes through a
// binary fraction.
Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// One price row of a lot. The weight is the row's total in kilograms, not per head, and tipo tells
// dead weight (M) from live weight (V).
struct Preco {
    int especie;
    const char *tipo;
    // Heads in the row, then the heads already settled; a partial lot invoices the difference,
    // such as 20 - 15 = 5.
    int quantidade, quantidadeAcerto;
    // Kept as text because both are pasted into the SQL; the weight fills peso and peso_liquido
    // alike.
    const char *pesoLiquido, *valorUnitario;
};

// The tests write rows, set switches on the order or company, and call the calculation functions
// directly, without any window. Two companies stand ready, one buying by arroba of 15 kg and one
// by kilogram, each with an order of the same breeder.
class SettlementComputation : public testing::Test {
protected:
    // The order's single lot gets exactly these price rows.
    void precos(qint64 lote, std::initializer_list<Preco> linhas)
    {
        // The rows the lot came with are removed first, otherwise they would be added to the
        // worked values.
        sql(QStringLiteral("delete from zorva_pec.lote_abate_preco where id_lote_abate = %1").arg(lote));
        for (const Preco &p : linhas)
            sql(QStringLiteral(
                    "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, "
                    "  quantidade, quantidade_acerto, peso, peso_liquido, valor_unitario, id_especie_gado_nota) "
                    "values (nextval('zorva_pec.sq_lote_abate_preco'), %1, '%2', %3, %4, %5, %5, %6, %7)")
                    .arg(n(lote), QLatin1String(p.tipo), n(p.quantidade), n(p.quantidadeAcerto),
                         QLatin1String(p.pesoLiquido), QLatin1String(p.valorUnitario), n(p.especie)));
    }
    // The common input: the order's first lot, state MS, one item, and a rate in percent. The
    // remaining fields keep their defaults, and each test changes only what its case is about.
    Entrada entrada(const OrdemCompra &o, const char *aliquota = "1.5") const
    {
        Entrada e;
        e.idLoteAbate = o.lotes().first();
        e.codigoEmpresa = o.codigoEmpresa();
        e.aliquotaFunrural = c(aliquota);
        e.uf = QStringLiteral("MS");
        e.quantidadeItem = 1;
        return e;
    }
    // The assignments are pasted into the update, so several may be given, separated by commas.
    // They stay in force until another call overwrites them, also across the cases of a loop.
    void ordem(const OrdemCompra &o, const QString &atribuicoes)
    {
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set %1 where id_ordem_compra_gado = %2")
                .arg(atribuicoes, n(o.id())));
    }
    // Changes the arroba company only; the kilogram company keeps the parameters it was created
    // with.
    void parametros(const QString &atribuicoes)
    {
        sql(QStringLiteral("update zorva_pec.parametros set %1 where codigo_empresa = %2")
                .arg(atribuicoes, n(arroba.codigo())));
    }

    Empresa arroba;
    // The purchase unit K makes the price count per kilogram; no division by 15 takes place.
    Empresa quilo{EmpresaDados{.cgc = QStringLiteral("11.222.333/0002-62"), .unidadeCompra = QStringLiteral("K")}};
    Pecuarista pecuarista;
    OrdemCompra porArroba{arroba, pecuarista};
    OrdemCompra porQuilo{quilo, pecuarista};
};

} // namespace

// Each case differs from its neighbours in few inputs, so a failing name points to the rule
// concerned. The kilogram order at the end uses the rows it was created with, since precos only
// touches the other order's lot.
TEST_F(SettlementComputation, SubtotalsByPurchaseUnitWeightKindSpeciesExpensesAndIcmsShare)
{
    const qint64 lote = porArroba.lotes().first();
    // pesoMorto selects which kind of row counts. In the live weight case only the V row does: 300
    // x 3000 / 15 = 60000, while the M row would have given 108000.
    struct Caso {
        const char *nome;
        std::initializer_list<Preco> linhas;
        const char *aliquota;
        // despesa is deducted from the value in proportion to each species, while adiantamentoIcms
        // is added on top, and only under the conditions the last cases vary.
        const char *despesa, *adiantamentoIcms;
        int imprimeDespesas, pesoMorto, quantidadeItem;
        QString uf;
        // semAdianta leaves the ICMS share out: in the ICMS case 300 + 100 = 400 without it, and
        // 520 with the 120 added.
        const char *subtotal, *semAdianta, *funrural;
    } casos[] = {
        // 300 x 5400 kg / 15 = 108000; Funrural 1.5% = 1620
        {"by arroba",
         {{1, "M", 20, 20, "5400", "300"}},
         "1.5",
         "0",
         "0",
         0,
         1,
         1,
         QStringLiteral("MS"),
         "106380.00",
         "106380.00",
         "1620.00"},
        // live weight prices only count for an order on live weight
        {"live weight ignored on a dead-weight order",
         {{1, "V", 20, 20, "5400", "300"}},
         "1.5",
         "0",
         "0",
         0,
         1,
         1,
         QStringLiteral("MS"),
         "0.00",
         "0.00",
         "0.00"},
        {"live weight order",
         {{1, "V", 20, 20, "3000", "300"}, {1, "M", 20, 20, "5400", "300"}},
         "0",
         "0",
         "0",
         0,
         0,
         1,
         QStringLiteral("MS"),
         "60000.00",
         "60000.00",
         "0.00"},
        // expenses 100 over 300 and 100 leave 225 and 75; 1.5% of each rounds half away from
        // zero: 221.625 -> 221.63, 73.875 -> 73.88
        {"expenses over two species",
         {{1, "M", 1, 1, "15", "300"}, {2, "M", 1, 1, "5", "300"}},
         "1.5",
         "100",
         "0",
         0,
         1,
         2,
         QStringLiteral("MS"),
         "295.51",
         "295.51",
         "4.49"},
        // ICMS advance 120 shared by the two items when carried as accessory expense
        {"ICMS share",
         {{1, "M", 1, 1, "15", "300"}, {2, "M", 1, 1, "5", "300"}},
         "0",
         "0",
         "120",
         1,
         1,
         2,
         QStringLiteral("MS"),
         "520.00",
         "400.00",
         "0.00"},
        {"no ICMS share in region DE",
         {{1, "M", 1, 1, "15", "300"}, {2, "M", 1, 1, "5", "300"}},
         "0",
         "0",
         "120",
         1,
         1,
         2,
         QStringLiteral("ZD"),
         "400.00",
         "400.00",
         "0.00"},
        {"no ICMS share without accessory expenses",
         {{1, "M", 1, 1, "15", "300"}, {2, "M", 1, 1, "5", "300"}},
         "0",
         "0",
         "120",
         0,
         1,
         2,
         QStringLiteral("MS"),
         "400.00",
         "400.00",
         "0.00"},
        // a partial lot: 20 slaughtered, 15 settled before: the invoice takes the 5 other heads at
        // 4500 / 5 = 900 each
        {"partial lot",
         {{1, "M", 20, 15, "225", "300"}},
         "0",
         "0",
         "0",
         0,
         1,
         1,
         QStringLiteral("MS"),
         "4500.00",
         "4500.00",
         "0.00"},
    };
    // An invented state placed in region DE, so the case depends on the region looked up in the
    // table and not on a known state code. The conflict clause lets the test run again on the same
    // database.
    sql(QStringLiteral("insert into zorva_mat.estado (uf, codigo_regiao_uf) values ('ZD', 'DE') "
                       "on conflict (uf) do update set codigo_regiao_uf = 'DE'"));
    for (const Caso &k : casos) {
        // Rows, order and parameters are written anew for each case, so nothing carries over from
        // the one before.
        precos(lote, k.linhas);
        ordem(porArroba, QStringLiteral("peso_morto = %1").arg(k.pesoMorto));
        parametros(QStringLiteral("imprime_despesas_acessorias_oc = %1").arg(k.imprimeDespesas));
        Entrada e = entrada(porArroba, k.aliquota);
        e.despesa = c(k.despesa);
        e.adiantamentoIcms = c(k.adiantamentoIcms);
        // The advance is divided by this count and one part goes to each item: 120 / 2 = 60,
        // giving 360 and 160, together 520.
        e.quantidadeItem = k.quantidadeItem;
        e.uf = k.uf;
        // Only the partial lot is computed with situacao 0. The choice goes by the case's name, so
        // renaming the case would silently change its input.
        e.situacao = QLatin1String(k.nome) == QLatin1String("partial lot") ? 0 : 1;
        const SubTotal s = CalculaSubTotal(db(), e);
        EXPECT_EQ(s.subtotal, c(k.subtotal)) << k.nome;
        EXPECT_EQ(s.subtotalNota, c(k.subtotal)) << k.nome;
        EXPECT_EQ(s.subtotalSemAdianta, c(k.semAdianta)) << k.nome;
        // With expenses the fee is what the rounded net values leave: 225 - 221.63 = 3.37 and 75 -
        // 73.88 = 1.12, together 4.49. Taking 1.5% of the whole 300 would give 4.50.
        EXPECT_EQ(s.funrural, c(k.funrural)) << k.nome;
    }
    // By kilogram the price is per kg: 300 x 5400 = 1620000, less 1.5%.
    EXPECT_EQ(CalculaSubTotal(db(), entrada(porQuilo)).subtotal, c("1595700.00"));
}

// Here the fee is not deducted; the price is raised so that taking the rate off again would leave
// the agreed value. Whether the ICMS advance is raised along with it depends on the state.
TEST_F(SettlementComputation, OrderFreeOfFunruralIsGrossedUpBySate)
{
    const qint64 lote = porArroba.lotes().first();
    // A base of 300 x 15 / 15 = 300 keeps the gross-up easy to follow.
    precos(lote, {{1, "M", 1, 1, "15", "300"}});
    ordem(porArroba, QStringLiteral("funrural_livre = 1"));
    // In SP the price alone is raised, 306.12, and the 100 is added afterwards. In MS price and
    // advance are raised together, 408.16. With the switch off the advance plays no part and both
    // results are 306.12.
    struct Caso {
        QString uf;
        int imprime;
        const char *subtotal, *semAdianta;
    } casos[] = {
        // 300 x 100 / 98
        {QStringLiteral("SP"), 1, "406.12", "306.12"},
        // (300 + 100) x 100 / 98 - 100 = 308.16; the ICMS share of 100 on top
        {QStringLiteral("MS"), 1, "408.16", "308.16"},
        {QStringLiteral("MS"), 0, "306.12", "306.12"},
    };
    for (const Caso &k : casos) {
        parametros(QStringLiteral("imprime_despesas_acessorias_oc = %1").arg(k.imprime));
        // A rate of 2 gives the divisor 98 used in the cases.
        Entrada e = entrada(porArroba, "2");
        e.uf = k.uf;
        e.adiantamentoIcms = c("100");
        const SubTotal s = CalculaSubTotal(db(), e);
        EXPECT_EQ(s.subtotal, c(k.subtotal)) << k.uf.toStdString() << k.imprime;
        EXPECT_EQ(s.subtotalSemAdianta, c(k.semAdianta)) << k.uf.toStdString() << k.imprime;
        // A default Currency is zero.
        EXPECT_EQ(s.funrural, Currency()) << "no Funrural is deducted";
    }
}

// The same input is computed twice, first bare and then with returned animals and incentive, so
// the second result can be read as the first plus the additions.
TEST_F(SettlementComputation, GroupedItemsReturnedAnimalsAndIncentive)
{
    const qint64 lote = porArroba.lotes().first();
    // 300 and 301/15 = 20.0666 -> 20.07; Funrural 1.5% of 320.07 = 4.80
    precos(lote, {{1, "M", 1, 1, "15", "300"}, {1, "M", 1, 1, "1", "301"}});
    Entrada e = entrada(porArroba);
    // Groups the two rows, which have the same species but different prices, before the invoice
    // value is formed: 320.07 - 4.80 = 315.27.
    e.ratearItensValorUn = 1;
    SubTotal s = CalculaSubTotal(db(), e);
    EXPECT_EQ(s.subtotalNota, c("315.27"));
    EXPECT_EQ(s.subtotalSemAdianta, c("315.27"));
    EXPECT_EQ(s.funrural, c("4.80"));
    // Returned animals (2 x 50.50) and the incentive join the invoice's value.
    Acerto acerto(porArroba);
    sql(QStringLiteral(
            "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, quantidade, "
            "  valor_unitario) values (nextval('zorva_pec.sq_acerto_devolucao'), %1, 1, 2, 50.5)")
            .arg(acerto.id()));
    // Returned animals count towards the invoice only while the company has this switch on.
    parametros(QStringLiteral("soma_devolucao_nota_entrada = 1"));
    // The settlement's id leads to its returned animals; the input carries it as a double, hence
    // the conversion.
    e.idAcerto = double(acerto.id());
    e.valorIncentivo = c("10");
    s = CalculaSubTotal(db(), e);
    // 315.27 + 2 x 50.50 + 10 = 426.27.
    EXPECT_EQ(s.subtotalNota, c("426.27"));
    // The net value of the same state takes the incentive from here (its totals add none).
    EXPECT_EQ(s.subtotalSemAdianta, c("325.27")) << "returned animals stay out, the incentive joins";
}

// The stored rates are percentages of the base passed in. Fidelity comes from the order's row and
// gains the UE rate when the lot is enabled for it; quality is the sum of the three other lot
// rates.
TEST_F(SettlementComputation, BonusesFollowTheProgrammeAndUeAndAddTheStoredOnes)
{
    const qint64 lote = porArroba.lotes().first();
    // The lot's row below hangs on this one, so its key is fetched from the insert.
    const QString bonus =
        scalar(QStringLiteral("insert into zorva_pec.bonus_pecuarista (id_bonus_pecuarista, id_ordem_compra_gado, "
                              "  bonus_fidelidade) values (nextval('zorva_pec.sq_bonus_pecuarista'), %1, 2) "
                              "returning id_bonus_pecuarista")
                   .arg(porArroba.id()));
    // Weight, finish and age add up to 0.5 + 0.25 + 0.125 = 0.875, while the 1 for UE belongs to
    // fidelity.
    sql(QStringLiteral(
            "insert into zorva_pec.bonus_pecuarista_lote (id_bonus_pecuarista_lote, id_bonus_pecuarista, id_lote_abate, "
            "  bonus_ue, bonus_peso, bonus_acabamento, bonus_idade) "
            "values (nextval('zorva_pec.sq_bonus_pecuarista_lote'), %1, %2, 1, 0.5, 0.25, 0.125)")
            .arg(bonus, n(lote)));
    // On a base of 1000, fidelity is 2% = 20.00, or 3% = 30.00 with UE; quality is 0.875% = 8.75
    // either way. Outside the programme amounts and rates are all zero.
    struct Caso {
        int programa, ue;
        const char *fidelidade, *qualidade, *percFidelidade, *percQualidade;
    } casos[] = {
        {0, 1, "0", "0", "0", "0"},
        {1, 0, "20.00", "8.75", "2", "0.875"},
        {1, 1, "30.00", "8.75", "3", "0.875"},
    };
    for (const Caso &k : casos) {
        ordem(porArroba, QStringLiteral("participa_programa_bonus = %1").arg(k.programa));
        sql(QStringLiteral("update zorva_pec.lote_abate set habilitado_ue = %1 where id_lote_abate = %2")
                .arg(k.ue)
                .arg(lote));
        // Settlement 0 means none yet, so no stored bonuses are added.
        const Bonus b = CalculaBonus(db(), lote, 0, c("1000"));
        // Holds in the first case too: it reports that bonus rows exist, not that the order takes
        // part in the programme.
        EXPECT_TRUE(b.existe);
        EXPECT_EQ(b.fidelidade, c(k.fidelidade)) << k.programa << k.ue;
        EXPECT_EQ(b.qualidade, c(k.qualidade)) << k.programa << k.ue;
        EXPECT_EQ(b.percFidelidade, c(k.percFidelidade)) << k.programa << k.ue;
        EXPECT_EQ(b.percQualidade, c(k.percQualidade)) << k.programa << k.ue;
    }
    // A settlement that already holds another lot adds its stored bonuses.
    OrdemCompra outra{arroba, pecuarista};
    // The settlement belongs to a different order, so the lot being computed is not among its own.
    Acerto acerto(outra);
    sql(QStringLiteral(
            "update zorva_pec.acerto set valor_bonus_fidelidade = 7, valor_bonus_qualidade = 1.25 where id_acerto = %1")
            .arg(acerto.id()));
    // The switches are still those of the loop's last case, so 30.00 + 7 = 37.00 and 8.75 + 1.25 =
    // 10.00.
    const Bonus b = CalculaBonus(db(), lote, double(acerto.id()), c("1000"));
    EXPECT_EQ(b.fidelidade, c("37.00"));
    EXPECT_EQ(b.qualidade, c("10.00"));
    // The bonus base of a lot not yet in the settlement: 108000 less 1.5%.
    EXPECT_EQ(CalculaSubTotalBonus(db(), entrada(porArroba)), c("106380.00"));
}

// The same input goes through both branches, and each amount has to come out alike in and out of
// the state.
TEST_F(SettlementComputation, TotalsInAndOutOfTheState)
{
    const qint64 lote = porArroba.lotes().first();
    precos(lote, {{1, "M", 1, 1, "15", "300"}, {2, "M", 1, 1, "5", "300"}});
    notaProdutor(porArroba, pecuarista, pecuarista.idPropriedadeRural());
    EntradaTotais e;
    e.idLoteAbate = lote;
    e.codigoEmpresa = arroba.codigo();
    // Net value and fee are given, not computed here; together they make the gross value, 390 + 10
    // = 400, which the price rows also yield.
    e.subtotalNota = c("390");
    e.funrural = c("10");
    e.adiantamento = c("50");
    e.bonusFidelidade = c("5");
    e.bonusQualidade = c("6");
    for (bool fora : {false, true}) {
        const Totais t = CalculaTotais(db(), e, fora);
        EXPECT_EQ(t.valorBruto, c("400.00")) << fora;
        EXPECT_EQ(t.subtotalNota, c("390")) << fora;
        EXPECT_EQ(t.subtotal, c("390")) << fora;
        EXPECT_EQ(t.desconto, c("10")) << fora;
        EXPECT_EQ(t.adiantamentos, c("50")) << fora;
        // 390 + 5 + 6 = 401: the bonuses are added, while the advance of 50 is reported separately
        // and not taken off this total.
        EXPECT_EQ(t.totalLiquido, c("401")) << fora;
        EXPECT_EQ(t.icmsOrigem, Currency()) << fora;
    }
}
