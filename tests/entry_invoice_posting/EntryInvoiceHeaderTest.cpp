// The header of a settlement's entry invoice (a new one and the update after a lot was added) and
// the removal of an invoice with what hangs on it.
#include "Builders.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_GeraNotaEntrada.h"
#include "core/Errors.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace gera_nota_entrada;
using platform::Currency;
using testing_support::TestDatabase;

namespace {

// Amounts in the tests are written as text and parsed by Currency, so no value passes through a
// floating-point literal.
Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// Text form of an amount for comparisons, so a failed expectation prints the two amounts in
// readable form.
QString t(Currency v)
{
    return v.toString();
}

// Feeds one fixed set of amounts through CalculaCabecalho and varies only the flags, the two
// bonuses and the new/update switch. It is a plain TEST because it works on values alone and needs
// neither the fixture nor a database row.
TEST(EntryInvoiceHeader, ValuesByFunruralModeAdvanceDeductionExpensesAndBonuses)
{
    // gross 1000, Funrural 15, net 900, ICMS at origin 40 + freight 10, D 100
    struct Caso {
        // These go in order to destacaFunrural, deduzAdiantamento, imprimeDespesas and ratearIcms.
        // The rows show the effect of m: 1 keeps the total at 1000 and lists the 15 as discount
        // with products of 1015, while 2 raises the total itself to 1015 and leaves no discount.
        int m, deduz, imprime, ratear;
        const char *fidelidade, *qualidade;
        bool atualizacao;
        // Expected results. In the update row with m 1 and printed expenses, the total is 1000 -
        // 100 = 900, the discount 15, and the products 900 + 15 - 50 = 865.
        const char *despesas, *total, *descontos, *produtos;
    } casos[] = {
        // new invoice
        {0, 0, 0, 0, "0", "0", false, "0", "1000", "0", "1000"},
        {1, 0, 0, 0, "0", "0", false, "0", "1000", "15", "1015"},
        {2, 0, 0, 0, "0", "0", false, "0", "1015", "0", "1015"},
        {1, 1, 0, 0, "0", "0", false, "0", "1000", "0", "900"},
        {0, 0, 1, 0, "0", "0", false, "50", "1000", "0", "950"},
        {0, 0, 1, 1, "0", "0", false, "0", "1000", "0", "1000"}, // ICMS spread over the items
        {0, 1, 1, 0, "0", "0", false, "50", "1000", "0", "900"}, // net value unchanged
        {0, 0, 0, 0, "0", "7", false, "0", "1007", "0", "1000"}, // one positive bonus adds both
        {0, 0, 0, 0, "5", "-2", false, "0", "1003", "0", "1000"},
        {0, 0, 0, 0, "0", "-2", false, "0", "1000", "0", "1000"}, // no positive bonus
        // update after a lot was added: D subtracted
        {0, 0, 0, 0, "0", "0", true, "0", "900", "0", "900"},
        {1, 0, 1, 0, "0", "0", true, "50", "900", "15", "865"},
        {2, 0, 0, 0, "0", "0", true, "0", "915", "0", "915"},
        {0, 1, 1, 0, "0", "0", true, "50", "900", "0", "750"}, // 900 - 100 - 50, deducted too
        {0, 1, 1, 1, "0", "0", true, "0", "900", "0", "800"},
    };
    for (const Caso &k : casos) {
        // All rows run through the same expectations, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "M " << k.m << " deduz " << k.deduz << " imprime " << k.imprime << " ratear "
                                        << k.ratear << " bonus " << k.fidelidade << "/" << k.qualidade
                                        << (k.atualizacao ? " update" : " new"));
        DadosCabecalho d;
        d.valorBruto = c("1000");
        d.valorFunrural = c("15");
        d.valorLiquido = c("900");
        d.icmsOrigem = c("40");
        d.icmsOrigemFrete = c("10");
        d.debitoComplemento = c("100");
        d.bonusFidelidade = c(k.fidelidade);
        d.bonusQualidade = c(k.qualidade);
        d.destacaFunrural = k.m;
        d.deduzAdiantamento = k.deduz;
        d.imprimeDespesas = k.imprime;
        d.ratearIcms = k.ratear;
        // The amounts are the same in every row, so a difference between a new row and its update
        // twin comes from this second argument alone: 1000 against 900 when all flags are 0.
        const Cabecalho h = CalculaCabecalho(d, k.atualizacao);
        // The expected text is parsed and printed again, so "50" in the table and the calculated
        // amount end up in the same format.
        EXPECT_EQ(t(h.despesasAcessorias), t(c(k.despesas)));
        EXPECT_EQ(t(h.valorTotal), t(c(k.total)));
        EXPECT_EQ(t(h.descontos), t(c(k.descontos)));
        EXPECT_EQ(t(h.totalProdutos), t(c(k.produtos)));
        // The same in every row: the ICMS at origin without the 10 of freight. Only the expenses
        // add the two up to 50.
        EXPECT_EQ(t(h.valorIcms), t(c("40")));
    }
}

// Shared access to the test database for the removal tests and, by inheritance, for the creation
// tests. It holds no state of its own; each test builds its company, supplier, order and
// settlement as locals.
class EntryInvoiceRemoval : public testing::Test {
protected:
    // googletest calls this once for each suite, before its first test, and the derived suite
    // inherits it. The tests reach the library's database through DataModule_Library.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    // Static, so that the destructor of a struct local to a test can call it without a fixture
    // object.
    static void sql(const QString &s) { TestDatabase::instance().exec(s); }
    static QString scalar(const QString &s) { return TestDatabase::instance().scalar(s); }
};

// Gives two invoices of the same order identical dependent rows, removes one of them and compares
// the counts of both. The second invoice shows that the removal is limited to the key it was
// given.
TEST_F(EntryInvoiceRemoval, RemovesTheInvoiceWithWhatHangsOnItAndKeepsTheAdvanceTitles)
{
    // The order of declaration matters: locals are destroyed in reverse, so an invoice goes before
    // its settlement, the settlement before the order, and the order before the company and
    // supplier.
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista;
    testing_support::OrdemCompra ordem{empresa, pecuarista};
    testing_support::Acerto acerto{ordem};
    testing_support::Acerto outro{ordem};
    testing_support::NotaEntrada nota{acerto};
    testing_support::NotaEntrada vizinha{outro};
    const QString i = QString::number(nota.sequencial()), v = QString::number(vizinha.sequencial()),
                  o = QString::number(ordem.id());
    // rows the builders do not know, removed before them
    struct Limpeza {
        // Comma-separated invoice keys, placed inside "in (...)". It must hold at least one key,
        // because PostgreSQL rejects an empty list.
        QString notas;
        ~Limpeza()
        {
            // The advance's title is also named by its own key: once the invoice is removed its
            // link is null, so the condition on the invoice would no longer find it. The advance
            // row goes before the title it refers to.
            sql(QStringLiteral(
                    "delete from zorva_pec.adiantamento_compra_gado where id_adiantamento_compra_gado = 990001;"
                    "delete from zorva_fin.titulo_pagar where sequencial_titulo_pagar = 990001 "
                    "   or sequencial_nota_entrada in (%1);"
                    "delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada in (%1);"
                    "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada in (%1)")
                    .arg(notas));
        }
    } limpeza{i + u',' + v};
    // Keeps the title builders alive until the test ends; as locals of the loop they would be
    // destroyed at the end of each pass, before the removal is tried.
    std::vector<std::unique_ptr<testing_support::TituloPagar>> titulos;
    for (const testing_support::NotaEntrada *de : {&nota, &vizinha}) {
        titulos.push_back(std::make_unique<testing_support::TituloPagar>(
            empresa,
            testing_support::TituloPagarDados{.notaEntrada = de->sequencial(), .valor = QStringLiteral("10")}));
        // One row in each dependent table for this invoice, all through the same %1. The last
        // table gets its key from the highest one plus 1, which gives 1 when the table is empty.
        sql(QStringLiteral(
                "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, "
                "  quantidade, valor_unitario, valor_total, codigo_unidade_medida) "
                "values (nextval('zorva_pec.sq_item_especie_nota'), %1, 1, 1, 1, 1, 'CB');"
                "insert into zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, "
                "  base_calculo, aliquota, imposto_creditado, codigo_natureza_operacao) values (%1, 9, 1, 1, 0, 0, 1101);"
                "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, "
                "  valor) values ((select coalesce(max(id_adiantamento_nota_entrada), 0) + 1 "
                "                  from zorva_pec.adiantamento_nota_entrada), %1, 5)")
                .arg(de->sequencial()));
    }
    // an advance of the order whose payable title was linked to the invoice
    const testing_support::TituloPagar doAdiantamento(
        empresa, {.sequencial = 990001, .notaEntrada = nota.sequencial(), .valor = QStringLiteral("300")});
    // This row is what ties title 990001 to the order as an advance. Without it the title would be
    // just another payable of the invoice, like the one of 10 built in the loop.
    sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                       "  id_ordem_compra_gado, sequencial_titulo_pagar, valor) values (990001, %1, 990001, 300)")
            .arg(o));

    // Six counts in one text: invoice, species items, taxes, titles, advance links, settlements.
    // They count rows that still point to the invoice, so a title or settlement that was only
    // unlinked counts 0 just like a deleted one. The arg call returns a new text, so the template
    // serves both invoices.
    const QString conta = QStringLiteral(
        "select (select count(*) from zorva_mat.nota_entrada where sequencial_nota_entrada = %1) || '/' || "
        "(select count(*) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1) || '/' || "
        "(select count(*) from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1) || '/' || "
        "(select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1) || '/' || "
        "(select count(*) from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1) || '/' || "
        "(select count(*) from zorva_pec.acerto where sequencial_nota_entrada = %1)");
    {
        // The block ends the transaction before the counts are read, and the commit is explicit:
        // without it the removal would be undone at the closing brace.
        platform::db::Transaction acao(*DataModule_Library->Database1);
        ExcluiNota(*DataModule_Library->Database1, nota.sequencial(), 0, ordem.id());
        acao.commit();
    }
    // Before the removal this invoice had two titles, 10 and 300. The zero does not tell which was
    // deleted and which unlinked, hence the separate look at title 990001 next.
    EXPECT_EQ(scalar(conta.arg(i)), QStringLiteral("0/0/0/0/0/0"));
    // the advance's title survives, unlinked; the other settlement's invoice is untouched
    EXPECT_EQ(
        scalar(QStringLiteral("select coalesce(sequencial_nota_entrada::text, 'null') from zorva_fin.titulo_pagar "
                              " where sequencial_titulo_pagar = 990001")),
        QStringLiteral("null"));
    EXPECT_EQ(scalar(conta.arg(v)), QStringLiteral("1/1/1/1/1/1"));
}

} // namespace

namespace {

// Adds nothing to the base. It only gives the creation tests a suite name of their own while they
// reuse the database helpers.
class EntryInvoiceCreation : public EntryInvoiceRemoval {};

// Tries the same input twice: first with a settlement that does not exist, which must leave no
// invoice behind, then with the real one, whose rows are read back after the commit.
TEST_F(EntryInvoiceCreation, CreatesNumberedInvoiceWithLinkItemsAndTaxesOrNothing)
{
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista;
    testing_support::OrdemCompra ordem{empresa, pecuarista};
    testing_support::Acerto acerto{ordem};
    const QString e = QString::number(empresa.codigo());
    // Sets the series that the new invoice must carry; the 7 comes back in both expected texts
    // below.
    sql(QStringLiteral("update zorva_pec.parametros set serie = '7' where codigo_empresa = %1").arg(e));
    NovaNota n;
    // Company, then the NF-e switch and the environment type, both 0.
    n.ambiente = {empresa.codigo(), 0, 0};
    n.numeracao = LeParametrosNumeracao(*DataModule_Library->Database1, empresa.codigo(), 0);
    n.idAcerto = double(acerto.id());
    n.codigoFornecedor = double(pecuarista.codigoFornecedor());
    n.idPropriedadeRural = double(ordem.idPropriedadeRural());
    n.dataEmissao = n.dataEntrada = QDate(2026, 12, 17);
    n.cabecalho.valorTotal = c("1000");
    n.cabecalho.totalProdutos = c("1000");
    n.existeLote = true;
    // The items part carries its own settlement and company, so both have to be filled in besides
    // the outer fields.
    n.itens.idAcerto = n.idAcerto;
    n.itens.codigoEmpresa = n.ambiente.codigoEmpresa;
    n.itens.destacaFunrural = 1;
    n.itens.uf = QStringLiteral("MS");

    // a settlement that is not there: nothing is left and the number comes back
    {
        platform::db::Transaction acao(*DataModule_Library->Database1);
        NovaNota errada = n;
        // Only the outer key changes; itens still names the real settlement. The error expected
        // below is the one for the settlement step.
        errada.idAcerto = 999999;
        try {
            CriaNotaEntrada(*DataModule_Library->Database1, errada);
            // Reached only if no exception came, which would otherwise let the test pass
            // unnoticed.
            ADD_FAILURE() << "created";
        } catch (const platform::DatabaseError &erro) {
            // Only the fixed beginning is compared; the text that follows it is left open.
            EXPECT_TRUE(
                erro.message().startsWith(QStringLiteral("Problemas ao Incluir a Nota de Entrada (Acerto): \r")))
                << erro.what();
        }
    }
    // The count covers the whole company, which works because this test has created no other
    // invoice for it so far.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_mat.nota_entrada where codigo_empresa = %1").arg(e)),
              QStringLiteral("0"));

    // Declared outside the block because the key is needed after the transaction has ended.
    double seq = 0;
    {
        platform::db::Transaction acao(*DataModule_Library->Database1);
        seq = CriaNotaEntrada(*DataModule_Library->Database1, n).sequencial;
        acao.commit();
    }
    // The key arrives as a double. Printed directly, QString::number would keep six significant
    // digits and turn 1234567 into 1.23457e+06, which is useless as a key in SQL.
    const QString s = QString::number(qint64(seq));
    // rule 3 (no own numbering): the invoice's key, cattle series, species NF
    EXPECT_EQ(scalar(QStringLiteral(
                         "select (nota_entrada = sequencial_nota_entrada) || ' ' || serie || ' ' || especie || ' ' "
                         "  || origem || situacao || conferida || ' ' || valor_total || ' ' || (senha is not null) "
                         "  from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                         .arg(s)),
              QStringLiteral("true 7 NF FFN 1000.00 true"));
    // Checks the link from both ends: the settlement names the invoice, and the link row carries
    // type, series and value. The inner selects must yield a single row; a second link row would
    // raise an error instead of passing.
    EXPECT_EQ(
        scalar(QStringLiteral(
                   "select (select sequencial_nota_entrada from zorva_pec.acerto where id_acerto = %1) || ' ' || "
                   "(select tipo_nota || ' ' || serie || ' ' || valor from zorva_pec.acerto_nota_fiscal "
                   "  where id_acerto = %1 and sequencial_nota_entrada = %2) || ' ' || "
                   "(select count(*) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %2) || ' ' || "
                   "(select count(*) from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %2)")
                   .arg(QString::number(acerto.id()), s)),
        s + QStringLiteral(" F 7 1000.00 1 2")); // taxes: ICMS and the settlement's Funrural
    // No builder made these rows, so the test deletes them itself. A failed EXPECT does not end
    // the test, so the deletion still runs after one.
    sql(QStringLiteral("delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1;"
                       "delete from zorva_pec.acerto_nota_fiscal where sequencial_nota_entrada = %1")
            .arg(s));
}

// The state of the property's postal code goes into the invoice only under METODO_C and METODO_F.
TEST_F(EntryInvoiceCreation, TheStateIsWrittenOnlyUnderMethodsCAndF)
{
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista{testing_support::PecuaristaDados{.cep = QStringLiteral("79108-600")}};
    testing_support::OrdemCompra ordem{empresa, pecuarista};
    // The expected state is looked up from the postal code's city, so the test does not repeat it
    // as a constant.
    const QString uf = scalar(QStringLiteral("select ci.uf from zorva_fin.cep ce join zorva_fin.cidade ci "
                                             "  on ci.id_cidade = ce.codigo_cidade where ce.cep = '79108-600'"));
    // The setting is not kept per company, so its value is saved and put back at the end. Null is
    // read as an empty text here, and nullif turns it into null again.
    const QString antes =
        scalar(QStringLiteral("select coalesce(calculo_faturamento, '') from zorva.config_zorva limit 1"));
    for (const char *metodo : {"METODO_C", "METODO_F", "OUTRO"}) {
        SCOPED_TRACE(metodo);
        // A new settlement for each method, so that no pass meets one that an earlier pass has
        // already used.
        testing_support::Acerto acerto{ordem};
        sql(QStringLiteral("update zorva.config_zorva set calculo_faturamento = '%1'").arg(QLatin1String(metodo)));
        NovaNota n;
        n.ambiente = {empresa.codigo(), 0, 0};
        // Read again in each pass, after the method was changed, so no parameters of the previous
        // method are carried over.
        n.numeracao = LeParametrosNumeracao(*DataModule_Library->Database1, empresa.codigo(), 0);
        n.idAcerto = double(acerto.id());
        n.idPropriedadeRural = double(pecuarista.idPropriedadeRural());
        n.dataEmissao = n.dataEntrada = QDate(2026, 12, 17);
        // Never committed, so each pass is undone. Being declared after the settlement, it also
        // ends before the settlement's builder is destroyed.
        platform::db::Transaction acao(*DataModule_Library->Database1);
        const double seq = CriaNotaEntrada(*DataModule_Library->Database1, n).sequencial;
        // Reads while the transaction is still open, since the invoice is gone once it ends. The
        // fixture's scalar has no second parameter, hence the direct call.
        EXPECT_EQ(
            TestDatabase::instance().scalar(QStringLiteral("select coalesce(uf, 'none') from zorva_mat.nota_entrada "
                                                           " where sequencial_nota_entrada = %1")
                                                .arg(qint64(seq)),
                                            true),
            QLatin1String(metodo) == QLatin1String("OUTRO") ? QStringLiteral("none") : uf);
    }
    sql(QStringLiteral("update zorva.config_zorva set calculo_faturamento = nullif('%1', '')").arg(antes));
}

} // namespace

namespace {

// Starts from an invoice made by the builder and lets AtualizaNotaEntrada write the header values
// and produce items and taxes.
TEST_F(EntryInvoiceCreation, AnExistingInvoiceIsBroughtUpToDate)
{
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista;
    testing_support::OrdemCompra ordem{empresa, pecuarista};
    testing_support::Acerto acerto{ordem};
    testing_support::NotaEntrada nota{acerto};
    const QString s = QString::number(nota.sequencial());
    Cabecalho h;
    // Filled in by hand instead of by CalculaCabecalho. The four amounts all differ, so two
    // columns written in each other's place would show.
    h.valorTotal = c("900");
    h.totalProdutos = c("850");
    h.descontos = c("15");
    h.valorIcms = c("40");
    calculo_itens_nota::Entrada itens;
    itens.idAcerto = double(acerto.id());
    itens.codigoEmpresa = empresa.codigo();
    itens.destacaFunrural = 1;
    {
        platform::db::Transaction acao(*DataModule_Library->Database1);
        AtualizaNotaEntrada(*DataModule_Library->Database1, nota.sequencial(), pecuarista.codigoFornecedor(), h, 0,
                            itens);
        acao.commit();
    }
    // Besides the header this expects one item of species 1 without incentive and two tax rows, so
    // a second item row of that kind or a third tax row fails as well.
    EXPECT_EQ(
        scalar(
            QStringLiteral(
                "select valor_total || ' ' || total_produtos || ' ' || descontos || ' ' || valor_icms || ' ' || "
                "  (select count(*) from zorva_pec.item_especie_nota i where i.sequencial_nota_entrada = n.sequencial_nota_entrada "
                "     and i.id_especie_gado = 1 and i.incentivo_precoce = 0) || ' ' || "
                "  (select count(*) from zorva_mat.tributacao_entrada t where t.sequencial_nota_entrada = n.sequencial_nota_entrada) "
                "  from zorva_mat.nota_entrada n where sequencial_nota_entrada = %1")
                .arg(s)),
        QStringLiteral("900.00 850.00 15.00 40.00 1 2")); // taxes: ICMS and the settlement's Funrural
    // The tax rows came from the update, not from the builder, and go before the invoice's builder
    // is destroyed.
    sql(QStringLiteral("delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1").arg(s));
}

} // namespace
