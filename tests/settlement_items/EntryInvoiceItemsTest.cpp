// The items of a settlement's entry invoice: species rows from the lots' prices, the complement
// debit spread with the first row taking the remainder, the lot not yet linked, dead and
// emergency animals, and the writing of a new and of an existing invoice's items.
#include "CalculoItensNota.h"
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/Transaction.h"

using namespace settlement_test;
using namespace calculo_itens_nota;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::LoteDados;
using testing_support::NotaEntrada;
using testing_support::OrdemCompra;
using testing_support::OrdemCompraDados;
using testing_support::Pecuarista;

namespace {

// One row of the result as text: species, unit, quantity, subtotal, unit value.
QStringList linhas(const QList<Item> &itens)
{
    QStringList out;
    // units() counts ten-thousandths, so dividing by 100 gives cents and cuts anything finer
    // toward zero. The sign is written on its own because the whole part can be zero: -50 cents
    // would otherwise print as 0.50.
    auto dinheiro = [](Currency c) {
        const qint64 centavos = c.units() / 100;
        return QStringLiteral("%1%2.%3")
            .arg(centavos < 0 ? QStringLiteral("-") : QString())
            .arg(qAbs(centavos) / 100)
            .arg(qAbs(centavos) % 100, 2, 10, QLatin1Char('0'));
    };
    // Quantity and unit value are copied as the text the service returns, so the expected strings
    // also pin their decimals, such as 3000.000000 against 2998.300.
    for (const Item &i : itens)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QString::number(qint64(i.especie)), i.unidade, i.quantidade, dinheiro(i.subtotal),
                        i.valorUnitario);
    return out;
}

// Starts each test with a dead-weight order of two lots, priced alike, and a settlement that links
// both. The expected values follow from this setup, so a change to the heads, weight or price here
// means working them out again.
class EntryInvoiceItems : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        // dead weight, prices per arroba: 10 heads of 1500 kg at 300/@ are 30000.00 per species
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set peso_morto = 1, funrural_livre = 0 "
                           " where id_ordem_compra_gado = %1")
                .arg(n(ordem.id())));
        // The lots' price rows are replaced so that just three rows of 10 heads count for each
        // lot. Two lots then make 20 heads and 2 x 30000.00 = 60000.00 per species.
        for (qint64 lote : ordem.lotes()) {
            sql(QStringLiteral("delete from zorva_pec.lote_abate_preco where id_lote_abate = %1").arg(n(lote)));
            for (int especie : {1, 2, 3})
                preco(lote, especie, 10);
        }
    }
    // Adds a price row at 150 kg a head: 10 heads weigh 1500 kg, which is 100 arrobas of 15 kg, or
    // 30000.00 at 300. Both quantity columns get the same number, and so do both weight columns.
    void preco(qint64 lote, int especie, int cabecas, const char *tipo = "M")
    {
        sql(QStringLiteral("insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, "
                           "  quantidade, quantidade_acerto, peso, peso_liquido, valor_unitario, id_especie_gado_nota) "
                           "values (nextval('zorva_pec.sq_lote_abate_preco'), %1, '%2', %3, %3, %4, %4, 300, %5)")
                .arg(n(lote), QLatin1String(tipo), n(cabecas), n(cabecas * 150), n(especie)));
    }
    // The plainest input: no debit, expense or ICMS advance, which the tests add where they need
    // them. A lot of 0 means none is being added. destacaFunrural is 1, so the Funrural stays out
    // of the subtotals unless a test sets it to 0.
    Entrada entrada(qint64 lote = 0) const
    {
        Entrada e;
        e.idAcerto = double(acerto.id());
        e.idLoteAbate = double(lote);
        e.codigoEmpresa = empresa.codigo();
        e.destacaFunrural = 1;
        e.uf = QStringLiteral("MS");
        return e;
    }

    // Declaration order matters: the order is built from the company and the owner, and the
    // settlement from the order. Destruction runs the other way, so the settlement goes before the
    // order it rests on.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista, OrdemCompraDados{.lotes = {LoteDados{}, LoteDados{}}}};
    Acerto acerto{ordem};
};

TEST_F(EntryInvoiceItems, TheComplementDebitIsSpreadByQuantityAndTheFirstRowTakesTheRemainder)
{
    // two lots of 10 heads per species: 20 heads and 60000.00 each
    EXPECT_EQ(
        linhas(CalculaItensNota(db(), entrada())),
        (QStringList{"1 CB 20 60000.00 3000.000000", "2 CB 20 60000.00 3000.000000", "3 CB 20 60000.00 3000.000000"}));
    // 100.00 over the shares 0.33, 0.33, 0.33: 34.00, 33.00, 33.00
    Entrada e = entrada();
    // A share is 20 / 60 cut to 0.33, so three shares of 100.00 give 99.00 and the 1.00 left falls
    // to the first row. Its subtotal is 60000.00 - 34.00 = 59966.00, and over 20 heads that is
    // 2998.300.
    e.valorOcorrencia = Currency::fromText(u"100");
    EXPECT_EQ(linhas(CalculaItensNota(db(), e)),
              (QStringList{"1 CB 20 59966.00 2998.300", "2 CB 20 59967.00 2998.350", "3 CB 20 59967.00 2998.350"}));
}

TEST_F(EntryInvoiceItems, ExpensesFunruralAndIcmsShareGoIntoTheSubtotals)
{
    // 300.00 of expenses (100.00 per species), Funrural 1.5 % on (S' + ICMS share), ICMS at origin
    // 90.00 (30.00 per species when the order shows accessory expenses)
    struct Caso {
        // imprime and ratear are company parameters, while destaca goes into the input. In MS the
        // ICMS share joins the Funrural base when imprime is 1, but is added to the subtotal only
        // when ratear is 1 too. In the second row 59930 * 1.5 % = 898.95, and 59900 - 898.95 =
        // 59001.05.
        int imprime, ratear, destaca;
        const char *uf, *subtotal;
    } casos[] = {
        {0, 1, 0, "MS", "59001.50"}, // 59900 - 59900 * 1.5 %
        {1, 0, 0, "MS", "59001.05"}, // 59900 - 59930 * 1.5 %
        {1, 1, 0, "MS", "59031.05"}, // ... + 30.00 spread on the items
        {1, 1, 1, "MS", "59930.00"}, // Funrural shown apart: nothing subtracted
        {1, 1, 0, "XD", "59001.50"}, // a state of region DE gets no ICMS share
    };
    sql(QStringLiteral(
        "insert into zorva_mat.estado (uf, codigo_regiao_uf) values ('XD', 'DE') on conflict do nothing"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4")
                         .arg(c.imprime)
                         .arg(c.ratear)
                         .arg(c.destaca)
                         .arg(QLatin1String(c.uf))
                         .toStdString());
        // The arguments follow the SQL text, ratear first, and not the order of the struct. The
        // update must come before CalculaItensNota, which gets these two settings from the table
        // and not from the input.
        sql(QStringLiteral(
                "update zorva_pec.parametros set ratear_icms_itens = %1, imprime_despesas_acessorias_oc = %2 "
                " where codigo_empresa = %3")
                .arg(n(c.ratear), n(c.imprime), n(empresa.codigo())));
        Entrada e = entrada();
        e.despesa = Currency::fromText(u"300");
        e.aliquotaFunrural = Currency::fromText(u"1.5");
        e.destacaFunrural = c.destaca;
        e.adiantamentoIcms = Currency::fromText(u"90");
        e.uf = QLatin1String(c.uf);
        // The spaces around quantity and subtotal make the match cover both fields whole, so a
        // longer number that merely contains the expected one does not pass.
        for (const QString &l : linhas(CalculaItensNota(db(), e)))
            EXPECT_TRUE(l.contains(QStringLiteral(" 20 ") + QLatin1String(c.subtotal) + u' ')) << l.toStdString();
    }
}

TEST_F(EntryInvoiceItems, ALotNotYetLinkedCountsOnlyThroughTheLotBeingAdded)
{
    const qint64 segundo = ordem.lotes().at(1);
    // Only the link to the settlement goes; the lot and its prices stay in the order. Without the
    // lot in the input just the first lot's 10 heads are left, and naming it brings in the other
    // 10.
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_lote_abate = %1").arg(n(segundo)));
    EXPECT_EQ(CalculaItensNota(db(), entrada()).first().quantidade, QStringLiteral("10"));
    EXPECT_EQ(CalculaItensNota(db(), entrada(segundo)).first().quantidade, QStringLiteral("20"));
    // once linked, passing it again does not count it twice
    sql(QStringLiteral("insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) "
                       "values (nextval('zorva_pec.sq_acerto_lote'), %1, %2)")
            .arg(n(acerto.id()), n(segundo)));
    EXPECT_EQ(CalculaItensNota(db(), entrada(segundo)).first().quantidade, QStringLiteral("20"));
}

TEST_F(EntryInvoiceItems, DeadAndEmergencyAnimalsAddHeadsWithoutValue)
{
    // The dead and emergency counts sit on the pen rows made here, one for each lot and of species
    // 1. They add 2 x (2 + 1) = 6 heads, so the unit value becomes 60000.00 / 26 = 2307.692308.
    recebeLotes(ordem, pecuarista.idPropriedadeRural());
    sql(QStringLiteral("update zorva_pec.lote_abate_curral set quantidade_morto = 2, quantidade_emergencia = 1 "
                       " where id_lote_abate in (select id_lote_abate from zorva_pec.lote_abate "
                       "                          where id_ordem_compra_gado = %1)")
            .arg(n(ordem.id())));
    // heads: species 1 gets 4 dead and 2 emergency animals at no value, its unit value drops
    EXPECT_EQ(linhas(CalculaItensNota(db(), entrada())).first(), QStringLiteral("1 CB 26 60000.00 2307.692308"));
    // by kilogram the invoice rows and the heads are rows of their own
    sql(QStringLiteral("update zorva_pec.parametros set unidade_medida_nota_entrada = 'KG' where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    // Heads cannot be added to a weight, so the 6 animals form a CB row without value. The priced
    // rows hold 2 x 1500 = 3000 kg, and 60000.00 / 3000 = 20 a kilogram.
    EXPECT_EQ(linhas(CalculaItensNota(db(), entrada())),
              (QStringList{"1 CB 6 0.00 0.000000", "1 KG 3000.000 60000.00 20.000000",
                           "2 KG 3000.000 60000.00 20.000000", "3 KG 3000.000 60000.00 20.000000"}));
}

TEST_F(EntryInvoiceItems, ItemsOfAnExistingInvoiceAreUpdatedExceptIncentiveItemsAndMissingOnesInserted)
{
    NotaEntrada nota{acerto};
    const double seq = double(nota.sequencial());
    // The invoice starts with an ordinary item of species 1, to be overwritten, and an incentive
    // item of species 2, which must keep its 5 heads and 50.00. No ordinary row is expected beside
    // the incentive one. Species 3 has no row yet and is inserted.
    sql(QStringLiteral(
            "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
            "  id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida, incentivo_precoce) "
            "values (nextval('zorva_pec.sq_item_especie_nota'), %1, 1, 1, 1, 1, 'CB', 0),"
            "       (nextval('zorva_pec.sq_item_especie_nota'), %1, 2, 5, 10, 50, 'CB', 1)")
            .arg(n(nota.sequencial())));
    {
        platform::db::Transaction t(db());
        GravaItensNotaExistente(db(), seq, 0, entrada());
        t.commit();
    }
    // These items sum to 60000.00 + 50.00 + 60000.00 = 120050.00, the tax base checked next, so
    // the untouched incentive item counts in it too.
    EXPECT_EQ(scalar(QStringLiteral(
                         "select string_agg(id_especie_gado || ':' || quantidade::numeric(12,0) || ':' || valor_total "
                         "  || ':' || incentivo_precoce, ' ' order by id_especie_gado, incentivo_precoce) "
                         "  from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                         .arg(n(nota.sequencial()))),
              QStringLiteral("1:20:60000.00:0 2:5:50.00:1 3:20:60000.00:0"));
    // the taxes were generated again after the insert
    EXPECT_EQ(scalar(QStringLiteral("select base_calculo from zorva_mat.tributacao_entrada "
                                    " where sequencial_nota_entrada = %1 and tipo_imposto = 1")
                         .arg(n(nota.sequencial()))),
              QStringLiteral("120050.00"));
}

TEST_F(EntryInvoiceItems, GroupedItemsAreDeletedAndInsertedAgainByUnitPrice)
{
    NotaEntrada nota{acerto};
    // The unit is given in lower case although the rows come out as KG. The extra item of species
    // 4 carries the incentive mark and still has to vanish, because the grouped path does not
    // spare such items as the updating path does.
    sql(QStringLiteral(
            "update zorva_pec.parametros set unidade_medida_nota_entrada = 'kg', agrupar_itens_valor_unitario = 1 "
            " where codigo_empresa = %1;"
            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
            "  id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida, incentivo_precoce) "
            "values (nextval('zorva_pec.sq_item_especie_nota'), %2, 4, 1, 1, 1, 'CB', 1)")
            .arg(n(empresa.codigo()), n(nota.sequencial())));
    {
        platform::db::Transaction t(db());
        GravaItensNotaExistente(db(), double(nota.sequencial()), 1, entrada());
        t.commit();
    }
    // per species and unit price: the kilograms, the value per kilogram times the weight, the heads
    EXPECT_EQ(
        scalar(QStringLiteral("select string_agg(id_especie_gado || ':' || quantidade || ':' || valor_total || ':' "
                              "  || quantidade_cabecas || ':' || codigo_unidade_medida, ' ' order by id_especie_gado) "
                              "  from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                   .arg(n(nota.sequencial()))),
        QStringLiteral("1:3000.000:900000.00:20:KG 2:3000.000:900000.00:20:KG 3:3000.000:900000.00:20:KG"));
}

TEST_F(EntryInvoiceItems, AFailingItemInsertCarriesTheItemMessage)
{
    NotaEntrada nota{acerto};
    Item i;
    i.especie = 999999; // no such species
    i.unidade = QStringLiteral("CB");
    i.quantidade = QStringLiteral("1");
    i.valorUnitario = QStringLiteral("1");
    platform::db::Transaction t(db());
    try {
        InsereItensNota(db(), double(nota.sequencial()), i);
        FAIL() << "inserted";
    } catch (const platform::DatabaseError &e) {
        // The item text is put in front of the database's message, and its carriage return is part
        // of what is expected. 23503 is PostgreSQL's foreign key violation, so the SQL state has
        // to survive the rewording.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao gerar o Item da Nota de Entrada: \r"))) << e.what();
        EXPECT_EQ(e.sqlState(), QStringLiteral("23503"));
    }
}

} // namespace
