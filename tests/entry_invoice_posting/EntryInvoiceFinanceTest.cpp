// The money side of a posted settlement: the advances attached to its entry invoice, the payment
// lines from the order's payment forms, the rounding difference of the titles and the ICMS
// collected at origin.
#include "Builders.h"
#include "ErrosPostagem.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_GeraNotaEntradaFinanceiro.h"
#include "VencimentoAcerto.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace gera_nota_entrada_financeiro;
using testing_support::TestDatabase;

namespace {

using testing_support::FormaPagamento;
using testing_support::Ocorrencia;

// Registry rows of these tests: payment forms (0 days, 15 days, no days) and occurrence kinds
// (credit, debit, credit that becomes a complement invoice).
struct Registro {
    // The tests name these forms by their literal codes 99101, 99102 and 99103, so a code changed
    // here has to change in their calls and expected strings too.
    FormaPagamento vista{{.codigo = 99101, .descricao = QStringLiteral("VISTA TESTE"), .dias = 0, .tipo = {}}};
    FormaPagamento quinzeDias{{.codigo = 99102, .descricao = QStringLiteral("15 DIAS TESTE"), .dias = 15, .tipo = {}}};
    // No number of days is a case of its own, apart from 0 days. The payment-line test expects it
    // to fall due on the billing date itself, 10/12/2026, like a form with 0 days.
    FormaPagamento semDias{
        {.codigo = 99103, .descricao = QStringLiteral("SEM DIAS TESTE"), .dias = std::nullopt, .tipo = {}}};
    Ocorrencia credito{{.codigo = 99201, .descricao = QStringLiteral("CREDITO TESTE"), .tipo = QStringLiteral("C")}};
    Ocorrencia debito{{.codigo = 99202, .descricao = QStringLiteral("DEBITO TESTE"), .tipo = QStringLiteral("D")}};
    // The type is "C" like the plain credit, and only geraNotaComplemento sets it apart. That flag
    // keeps its 50.00 out of the occurrence balance in the payment-line test.
    Ocorrencia complemento{{.codigo = 99203,
                            .descricao = QStringLiteral("COMPLEMENTO TESTE"),
                            .tipo = QStringLiteral("C"),
                            .geraNotaComplemento = true}};
};

// Each test builds its own company, order, settlement and entry invoice, and works over two
// connections. sql() and scalar() use the test's connection and see what the posting has
// committed. sqlSessao() and scalarSessao() use the library's connection, and so see its working
// set and its uncommitted changes.
class EntryInvoiceFinance : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The library has to be attached before a test calls db(), which dereferences
        // DataModule_Library.
        testing_support::attachLibrary();
        registro = std::make_unique<Registro>();
    }
    // The registry is static, so without this reset its builders would live on until the program's
    // static objects are destroyed.
    static void TearDownTestSuite() { registro.reset(); }
    static inline std::unique_ptr<Registro> registro;
    static void sql(const QString &s) { TestDatabase::instance().exec(s); }
    static QString scalar(const QString &s) { return TestDatabase::instance().scalar(s); }
    // On the library's own connection (its working set, its transaction).
    static void sqlSessao(const QString &s) { TestDatabase::instance().exec(s, true); }
    static QString scalarSessao(const QString &s) { return TestDatabase::instance().scalar(s, true); }

    // Sets the figures that the expected values rest on: net value 1000.00, advance 90.00,
    // slaughter on 20/11/2026, shipment on 18/11/2026 and due-date rule 'F'. A change here shifts
    // the expected amounts and dates of several tests.
    void SetUp() override
    {
        e = QString::number(empresa.codigo());
        o = QString::number(ordem.id());
        a = QString::number(acerto.id());
        n = QString::number(nota.sequencial());
        sql(QStringLiteral(
                "update zorva_pec.acerto set valor_liquido = 1000.00, valor_adiantamento = 90.00 "
                " where id_acerto = %1;"
                "update zorva_pec.ordem_compra_gado set data_abate = '2026-11-20', data_embarque = '2026-11-18' "
                " where id_ordem_compra_gado = %2;"
                "update zorva_pec.parametros set forma_calculo_vencimento = 'F' where codigo_empresa = %3")
                .arg(a, o, e));
        // The cleanup gets its ids only once the updates have gone through. If SetUp throws
        // earlier, its id stays empty and its destructor does nothing.
        limpeza.a = a;
        limpeza.n = n;
    }

    // The order's payment forms: percentage, payment form, cash ("VI") or term, title species.
    void formas(std::initializer_list<std::tuple<const char *, int, const char *, int>> linhas)
    {
        // The builders are kept in the fixture, not in this function, so the forms outlive the
        // call and are still there when the posting reads the order.
        for (const auto &[porcentagem, forma, tipo, especie] : linhas)
            formasDaOrdem.push_back(std::make_unique<testing_support::FormaPagamentoOrdem>(
                ordem, forma,
                testing_support::FormaPagamentoOrdemDados{.porcentagem = QString::fromLatin1(porcentagem),
                                                          .formaPagamento = QString::fromLatin1(tipo),
                                                          .especieTitulo = especie}));
    }

    // An occurrence of the settlement, as the clerk types it.
    std::unique_ptr<testing_support::OcorrenciaAcerto> ocorrencia(int codigo, const char *valor) const
    {
        // The caller has to hold the returned pointer in a named variable for as long as the
        // occurrence is to count. A discarded result would destroy the builder at once.
        return std::make_unique<testing_support::OcorrenciaAcerto>(
            acerto, codigo, testing_support::OcorrenciaAcertoDados{.valor = QString::fromLatin1(valor)});
    }

    // The posting of the settlement as the posting reads it, its window's emission date 10/12/2026.
    Postagem postagem(bool gerando, int g = 1) const
    {
        // Reads the settlement from the database at the moment of the call, so it has to be called
        // after the updates a case depends on. That is why the loops call it again for each case
        // instead of reusing one Postagem. The tests use gerando = true to create payment lines,
        // and false to correct an invoice that already has them and to work out the ICMS. With g =
        // 0 the invoice generates no finance.
        return LePostagem(db(), acerto.id(), nota.sequencial(), gerando, g, QDate(2026, 12, 10));
    }
    static platform::db::Database &db() { return *DataModule_Library->Database1; }

    // Runs the money steps as one action.
    static double posta(const Postagem &p)
    {
        // The commit makes the result visible to scalar(), which reads on another connection. When
        // PostaFinanceiro throws, the commit is skipped and the transaction is rolled back as it
        // goes out of scope.
        platform::db::Transaction acao(db());
        const double ultima = double(PostaFinanceiro(db(), p));
        acao.commit();
        return ultima;
    }

    // The settlement's payment lines, in order of their keys.
    QString linhas() const
    {
        // format() prints a null as an empty string, so a line without species, date or commitment
        // shows as adjacent bars. The title is shown as '-' when absent and the complement invoice
        // as 0. The invoice column holds the result of comparing it with this test's invoice, so
        // the expected text needs no generated key.
        return scalar(
            QStringLiteral(
                "select string_agg(format('%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s', codigo_forma_pagamento, "
                "  sequencial_especie_titulo, to_char(data, 'DD/MM/YYYY'), percentagem, valor, valor_adiantamento, "
                "  valor_ocorrencia, codigo_empenho, situacao_pagamento, (sequencial_nota_entrada = %2)::text, "
                "  coalesce(sequencial_titulo_pagar::text, '-'), coalesce(nota_ocorrencia_complemento, 0)), "
                "  '; ' order by id_acerto_forma_pagamento) "
                "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                .arg(a, n));
    }

    static QString empenho(const char *coluna)
    {
        // Expected commitments are read from the configuration row and not written into the tests,
        // so these hold for whatever values the database carries.
        return scalar(QStringLiteral("select %1 from zorva.config_zorva limit 1").arg(QString::fromLatin1(coluna)));
    }

    // The order of these members matters. Each builder takes the ones before it, and destruction
    // runs backwards: first the extra rows of limpeza, then the order's forms, then invoice,
    // settlement, order, producer and company.
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista{testing_support::PecuaristaDados{.cep = QStringLiteral("79108-600")}};
    testing_support::OrdemCompra ordem{empresa, pecuarista};
    testing_support::Acerto acerto{ordem};
    testing_support::NotaEntrada nota{acerto};
    std::vector<std::unique_ptr<testing_support::FormaPagamentoOrdem>> formasDaOrdem;
    // rows the builders do not know, removed before them
    struct Limpeza {
        // Own copies of the ids are needed here: the fixture's strings are declared after limpeza
        // and are already destroyed when its destructor runs.
        QString a, n;
        ~Limpeza()
        {
            if (a.isEmpty())
                return;
            // The key ranges cover the fixed numbers the tests use: titles 990101, 990102 and
            // 990201 to 990203, and price-list rows 990001 to 990003. A new test row of these
            // tables has to take a number inside them to be removed.
            sql(QStringLiteral(
                    "delete from zorva_pec.ocorrencia_acerto where id_acerto = %1;"
                    "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %2;"
                    "delete from zorva_fin.titulo_pagar where sequencial_titulo_pagar between 990101 and 990299;"
                    "delete from zorva_pec.pauta_compra_gado where id_pauta_compra_gado between 990001 and 990009;"
                    "delete from zorva_pec.temp_adiantamento_nota_entrada_dados")
                    .arg(a, n));
        }
    } limpeza;
    platform::ui::ScriptedUi ui;
    QString e, o, a, n;
};

TEST_F(EntryInvoiceFinance, PaymentLinesSplitNetValueAdvanceAndOccurrenceBalanceByTheOrdersPaymentForms)
{
    // The percentages add up to 100, with the odd hundredth on the last form, so that the three
    // values add up to 1000.00 without a rounding remainder.
    formas({{"33.33", 99101, "VI", 11}, {"33.33", 99102, "PR", 12}, {"33.34", 99103, "PR", 13}});
    // occurrence balance 30 - 10 = 20: the credit of a complement kind counts 0
    const auto credito = ocorrencia(99201, "30.00"), debito = ocorrencia(99202, "10.00"),
               complemento = ocorrencia(99203, "50.00");
    // an earlier line, and the line of a complementary occurrence's invoice
    using testing_support::FormaPagamentoAcerto;
    // The posting replaces the settlement's own lines, so this 999.00 must be missing from the
    // result. The next line stays because it carries the number of a complement invoice, 777.
    const FormaPagamentoAcerto anterior(acerto, {.codigoFormaPagamento = 99101, .valor = QStringLiteral("999.00")});
    const FormaPagamentoAcerto daNotaComplementar(
        acerto, {.codigoFormaPagamento = 99101, .valor = QStringLiteral("50.00"), .notaOcorrenciaComplemento = 777});

    const double ultima = posta(postagem(true));

    const QString vista = empenho("empenho_a_vista"), prazo = empenho("empenho_a_prazo");
    // Each amount is split by percentage and rounded by itself. For 33.33: 1000.00 gives 333.30,
    // 90.00 gives 29.997 and so 30.00, and 20.00 gives 6.666 and so 6.67. For 33.34 the advance is
    // 30.006 and so 30.01. The advance shares therefore add up to 90.01 and the occurrence shares
    // to 20.01. The "VI" form takes the cash commitment, the "PR" forms the term one.
    EXPECT_EQ(linhas(), QStringLiteral("99101||||50.00||||C||-|777; "
                                       "99101|11|10/12/2026|33.33|333.30|30.00|6.67|%1|C|true|-|0; "
                                       "99102|12|25/12/2026|33.33|333.30|30.00|6.67|%2|C|true|-|0; "
                                       "99103|13|10/12/2026|33.34|333.40|30.01|6.67|%2|C|true|-|0")
                            .arg(vista, prazo));
    // The posting returns the key of the last payment line it stored, which is the highest one of
    // the settlement.
    EXPECT_EQ(QString::number(qint64(ultima)),
              scalar(QStringLiteral("select max(id_acerto_forma_pagamento) from zorva_pec.acerto_forma_pagamento "
                                    " where id_acerto = %1")
                         .arg(a)));
}

TEST_F(EntryInvoiceFinance, DueDatesStartFromTheBillingDateOfTheCompanysRule)
{
    formas({{"100", 99102, "PR", 12}});
    // The three base dates differ, so a wrong choice of date cannot pass by chance: 20/11 gives
    // 05/12, 10/12 gives 25/12 and 18/11 gives 03/12, each with 15 days added.
    const struct {
        const char *regra, *vencimento;
    } casos[] = {
        {"A", "05/12/2026"}, // slaughter date + 15
        {"F", "25/12/2026"}, // the window's emission date + 15
        {"E", "03/12/2026"}, // any other rule: the shipment date + 15
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.regra);
        sql(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = '%1' where codigo_empresa = %2")
                .arg(QString::fromLatin1(k.regra), e));
        // The loop does not delete the line of the previous case. The posting has to replace it,
        // as a line left behind would put a second date into the joined text compared below.
        posta(postagem(true));
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(to_char(data, 'DD/MM/YYYY'), ',') "
                                        "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                             .arg(a)),
                  QString::fromLatin1(k.vencimento));
    }
}

// The due dates follow the payment lines' rule that the payment-line dialog applies when a line is
// stored: with the company's purchase-cash control on, a Sunday or a holiday of the company moves
// to the next business day, so the dialog finds nothing to move in what the posting stored.
TEST_F(EntryInvoiceFinance, DueDatesOnASundayOrAHolidayFallOnTheBusinessDayWithTheCashControlOn)
{
    // A form with 0 days makes the due date equal to the billing date, so the only shift left to
    // see is the one to a business day.
    formas({{"100", 99101, "VI", 11}});
    // from the slaughter date, Sunday 22/11/2026, with no days
    sql(QStringLiteral(
            "update zorva_pec.parametros set forma_calculo_vencimento = 'A' where codigo_empresa = %1;"
            "update zorva_pec.ordem_compra_gado set data_abate = '2026-11-22' where id_ordem_compra_gado = %2")
            .arg(e, o));
    // The guard also runs when the ASSERT below leaves the test early. It goes before the
    // fixture's members are destroyed, so the holiday is deleted while the company still exists.
    auto tira = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva.feriado where codigo_empresa = %1;"
                           "update zorva_pec.parametros set ativa_alcada_compra = 0 where codigo_empresa = %1")
                .arg(e));
    });
    // With the control off, Sunday 22/11 stays, holiday or not. With it on, the date moves to
    // Monday 23/11, and when that Monday is a holiday it moves once more, to Tuesday 24/11.
    const struct {
        int controle;
        bool feriado; // the company's holiday on Monday 23/11
        const char *vencimento;
    } casos[] = {{0, false, "22/11/2026"}, {1, false, "23/11/2026"}, {1, true, "24/11/2026"}, {0, true, "22/11/2026"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(std::to_string(k.controle) + (k.feriado ? " with the holiday" : ""));
        // The holiday is deleted in every case and inserted again only where the case asks for it,
        // so no case inherits the holiday of the one before.
        sql(QStringLiteral("delete from zorva.feriado where codigo_empresa = %1;"
                           "update zorva_pec.parametros set ativa_alcada_compra = %2 where codigo_empresa = %1")
                .arg(e)
                .arg(k.controle));
        if (k.feriado)
            sql(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) values "
                               "(nextval('zorva.sq_feriado'), %1, date '2026-11-23', 'Feriado de teste')")
                    .arg(e));
        posta(postagem(true));
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(to_char(data, 'DD/MM/YYYY'), ',') "
                                        "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                             .arg(a)),
                  QString::fromLatin1(k.vencimento));
        // what the dialog's rule makes of the stored date: the same date
        const QDateTime armazenada = QDateTime::fromString(
            scalar(QStringLiteral(
                       "select to_char(data, 'YYYY-MM-DD\"T\"HH24:MI:SS') from zorva_pec.acerto_forma_pagamento "
                       "where id_acerto = %1")
                       .arg(a)),
            Qt::ISODate);
        // Without this check, a text that failed to parse would go into the comparison below as an
        // invalid date, and two invalid dates could pass for equal.
        ASSERT_TRUE(armazenada.isValid());
        // Applying the rule to its own result must change nothing. For example, 24/11 from the
        // holiday case has to come back as 24/11.
        EXPECT_EQ(vencimento_acerto::Vencimento(db(), empresa.codigo(), armazenada, k.controle == 1), armazenada);
    }
}

TEST_F(EntryInvoiceFinance, AdvancesOfTheWorkingSetGoToTheInvoiceOnlyWhenItGeneratesFinance)
{
    formas({{"100", 99101, "VI", 11}});
    // a financial title, an order advance with its title, an order advance without one
    using testing_support::TituloPagar;
    // The numbers tell the three advances apart: 990101 is a title with no order advance, 990102
    // is both an order advance and its title, and 990103 is an order advance with no title.
    const TituloPagar financeiro(empresa, {.sequencial = 990101, .valor = QStringLiteral("100")});
    const TituloPagar doAdiantamento(empresa, {.sequencial = 990102, .valor = QStringLiteral("200")});
    sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                       "  id_ordem_compra_gado, sequencial_titulo_pagar, valor) "
                       "values (990102, %1, 990102, 200), (990103, %1, null, 50)")
            .arg(o));
    // G = 1 goes first on purpose: the pass with G = 0 then starts with a payment line already
    // stored and has to end with none.
    for (const int g : {1, 0}) {
        SCOPED_TRACE(g);
        // Takes back what the first pass attached. Otherwise its rows and title links would still
        // be there when the second pass expects none.
        sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                           "update zorva_fin.titulo_pagar set sequencial_nota_entrada = null "
                           " where sequencial_titulo_pagar in (990101, 990102)")
                .arg(n));
        // The working set belongs to the library's connection, so it has to be filled there for
        // the posting to find it. The fourth row names another order (this one's id + 1): it must
        // not reach the invoice, but it has to be gone from the working set afterwards.
        sqlSessao(
            QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (codigo_empenho, valor, tipo, "
                           "  id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar) "
                           "values (1001, 100, 'FINANCEIRO', %1, 990101, 1), (null, 200, 'COMPRA', %1, 990102, 1), "
                           "       (null, 50, 'ICMS COMPRA', %1, 990103, 0), (null, 70, 'COMPRA', %1 + 1, 990102, 1)")
                .arg(o));

        posta(postagem(true, g));

        // Rows marked titulo_pagar = 1 are stored by title, with the advance column left null, and
        // the row marked 0 is stored by its order advance. The commitment is null for the 200.00
        // row, 1001 for the 100.00 row and 0 for the 50.00 row. The 70.00 of the other order does
        // not appear.
        EXPECT_EQ(
            scalar(
                QStringLiteral(
                    "select coalesce(string_agg(concat_ws('|', coalesce(codigo_empenho::text, '-'), valor, "
                    "  coalesce(sequencial_titulo_pagar::text, '-'), coalesce(id_adiantamento_compra_gado::text, '-')), "
                    "  '; ' order by valor desc), '') "
                    "from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1")
                    .arg(n)),
            g == 1 ? QStringLiteral("-|200.00|990102|-; 1001|100.00|990101|-; 0|50.00|-|990103") : QString());
        // The titles 990101 and 990102 now point to the invoice. The third advance has no title to
        // link.
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1")
                       .arg(n)),
            g == 1 ? QStringLiteral("2") : QStringLiteral("0"));
        // the working set is emptied, the payment lines exist only under G = 1
        EXPECT_EQ(scalarSessao(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada")),
                  QStringLiteral("0"));
        // Nothing in the loop deletes payment lines, so the 0 under G = 0 also shows that the
        // posting removes the line stored by the first pass.
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1").arg(a)),
            g == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(EntryInvoiceFinance, TransferPurchaseTakesTheCompanysTransferSpeciesAndCommitmentOrStops)
{
    formas({{"50", 99101, "VI", 11}, {"50", 99102, "PR", 12}});
    sql(QStringLiteral(
            "update zorva_pec.ordem_compra_gado set compra_transferencia = 1 where id_ordem_compra_gado = %1")
            .arg(o));
    // The messages are compared whole, so their trailing space is part of the expected text.
    const QString especie =
        QStringLiteral("ATENÇÃO: Informar a Espécie Transferência no cadastro de Parâmetro Compra de "
                       "Gado, na aba geral ");
    const QString empenhoFaltando = QStringLiteral("ATENÇÃO: Informar o Empenho Transferência no cadastro de Parâmetro "
                                                   "Compra de Gado, na aba geral ");
    // Null and 0 both count as not informed, for the species and for the commitment. The case that
    // posts has to stay last: its committed lines would survive the rollback of a later refusal
    // and break the count of 0.
    const struct {
        const char *especie, *empenho;
        QString mensagem;
    } casos[] = {{"null", "5", especie},
                 {"0", "5", especie},
                 {"7", "null", empenhoFaltando},
                 {"7", "0", empenhoFaltando},
                 {"7", "5", QString()}};
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << k.especie << " " << k.empenho);
        sql(QStringLiteral("update zorva_pec.parametros set especie_transferencia = %1, empenho_transferencia = %2 "
                           " where codigo_empresa = %3")
                .arg(QString::fromLatin1(k.especie), QString::fromLatin1(k.empenho), e));
        ui.clear();
        if (k.mensagem.isEmpty()) {
            posta(postagem(true));
            EXPECT_TRUE(ui.messages.isEmpty());
            // Both lines take species 7 and commitment 5, in place of the forms' own species 11
            // and 12 and of the cash and term commitments. As the two entries are equal, the
            // aggregate needs no order.
            EXPECT_EQ(
                scalar(QStringLiteral("select string_agg(sequencial_especie_titulo || '/' || codigo_empenho, ',') "
                                      "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                           .arg(a)),
                QStringLiteral("7/5,7/5"));
            continue;
        }
        // The refusal leaves posta() before its commit, so the count below finds no payment line.
        // An exception of another type is not caught here and fails the test.
        try {
            posta(postagem(true));
            ADD_FAILURE() << "posted";
        } catch (const erros_postagem::RecusaPostagem &recusa) {
            EXPECT_EQ(recusa.message(), k.mensagem);
        }
        EXPECT_TRUE(ui.messages.isEmpty()) << "the refusal is the window's to show";
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1").arg(a)),
            QStringLiteral("0"));
    }
}

TEST_F(EntryInvoiceFinance, RoundingDifferenceAndOccurrenceBalanceGoIntoTheLineOfTheLowestTitle)
{
    formas({{"33.33", 99101, "VI", 11}, {"33.33", 99102, "PR", 12}, {"33.34", 99103, "PR", 13}});
    // The balance of 20.00 does not go into the lines' value when they are created. It is added
    // later, by the correcting run.
    const auto credito = ocorrencia(99201, "20.00");
    // This run creates the lines that get titles below. The correction works on lines that already
    // have one.
    posta(postagem(true));
    // the titles of the lines, the lowest one on the last line
    using testing_support::TituloPagar;
    std::vector<std::unique_ptr<TituloPagar>> titulos;
    const QStringList linhasDoAcerto =
        scalar(QStringLiteral("select string_agg(id_acerto_forma_pagamento || '=' || valor, ' ' "
                              "  order by id_acerto_forma_pagamento) "
                              "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                   .arg(a))
            .split(u' ');
    for (const QString &linha : linhasDoAcerto) {
        const QStringList idValor = linha.split(u'=');
        // The title numbers run downwards as the vector grows: 990203, 990202, 990201. The lowest
        // title thus sits on the last line, so a correction that chose the first line instead of
        // the lowest title would show.
        titulos.push_back(std::make_unique<TituloPagar>(
            empresa, testing_support::TituloPagarDados{.sequencial = 990203 - qint64(titulos.size()),
                                                       .notaEntrada = nota.sequencial(),
                                                       .valor = idValor.value(1)}));
        sql(QStringLiteral("update zorva_pec.acerto_forma_pagamento set sequencial_titulo_pagar = %1 "
                           " where id_acerto_forma_pagamento = %2")
                .arg(titulos.back()->sequencial())
                .arg(idValor.value(0)));
    }
    // This holds the query and not its result, so each scalar(valores) below reads the lines
    // afresh.
    const QString valores = QStringLiteral("select string_agg(sequencial_titulo_pagar || '=' || valor, ',' "
                                           "  order by id_acerto_forma_pagamento) "
                                           "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                                .arg(a);
    ASSERT_EQ(scalar(valores), QStringLiteral("990203=333.30,990202=333.30,990201=333.40"));

    posta(postagem(false, 0)); // no finance: nothing corrected
    EXPECT_EQ(scalar(valores), QStringLiteral("990203=333.30,990202=333.30,990201=333.40"));
    // The lines add up to 333.30 + 333.30 + 333.40 = 1000.00, equal to the net value, so the
    // difference is just the balance of 20.00. It goes whole into title 990201: 333.40 + 20.00 =
    // 353.40.
    posta(postagem(false)); // 1000.00 - 1000.00 + 20.00
    EXPECT_EQ(scalar(valores), QStringLiteral("990203=333.30,990202=333.30,990201=353.40"));
    // The lines now add up to 1020.00, so 1000.00 - 1020.00 + 20.00 = 0. Repeating the posting
    // must not add the balance a second time.
    posta(postagem(false)); // balanced now
    EXPECT_EQ(scalar(valores), QStringLiteral("990203=333.30,990202=333.30,990201=353.40"));
}

TEST_F(EntryInvoiceFinance, IcmsCollectedAtOriginPerItemSpeciesProducerInvoicesAndPriceList)
{
    const QString p = QString::number(pecuarista.idPropriedadeRural());
    // the invoice: two items of species 1 (grouped by unit price), one of species 2
    sql(QStringLiteral(
            "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, "
            "  quantidade, valor_unitario, valor_total, codigo_unidade_medida) "
            "select nextval('zorva_pec.sq_item_especie_nota'), %1, s, 1, 1, 1, 'CB' from unnest(array[1, 1, 2]) s;"
            // producer invoice 100 of this settlement, 200 of none; species 2 has two price-list rows in MS
            "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
            "  id_propriedade_rural, id_acerto, numero_nota_fiscal_produtor, valor_icms_frete_rec_origem) "
            "values (990001, %2, %3, %4, 100, 3.00), (990002, %2, %3, null, 200, 4.00);"
            "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, id_nota_fiscal_produtor, "
            "  id_especie_gado, valor_icms) values (990001, 990001, 1, 10.00), (990002, 990001, 2, 5.00), "
            "  (990003, 990002, 1, 7.00);"
            "insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, sexo) "
            "values (990001, 2, 'MS', 'F'), (990002, 2, 'MS', 'M'), (990003, 2, 'SP', 'F')")
            .arg(n, o, p, a));
    // a trigger that records the replication mode the update runs in
    sql(QStringLiteral(
        "create table if not exists public.modo_visto (modo boolean);"
        "grant insert on public.modo_visto to public;"
        "create or replace function public.anota_modo() returns trigger language plpgsql as $$ "
        "begin insert into public.modo_visto values (zorva.pkg_rpl__replication_mode()); return new; end $$;"
        "create trigger anota_modo after update of icms_rec_origem on zorva_mat.nota_entrada "
        "  for each row execute function public.anota_modo()"));
    // Removes the trigger and its table when the test ends, also after an exception. The trigger
    // sits on the shared invoice table and would go on firing for other tests. It is dropped
    // before the table its function writes to.
    struct Gatilho {
        ~Gatilho()
        {
            sql(QStringLiteral("drop trigger anota_modo on zorva_mat.nota_entrada; drop table public.modo_visto"));
        }
    } gatilho;

    // The first case in full: species 1 gives (10.00 + 7.00) x 2 = 34.00, species 2 gives 5.00 x 2
    // = 10.00, and freight adds 3.00, so 47.00. The 'SP' price-list row does not count, or species
    // 2 would give 15.00. The freight is 3.00 in all five cases, even for "200", whose own freight
    // is 4.00: it follows the invoice tied to the settlement and not the list of numbers.
    const struct {
        int geraIcmsNfp;
        const char *notasProdutor, *icms;
    } casos[] = {
        {0, "", "47.00"},           // (10 + 7) x 2 items + 5 x 2 price-list rows + freight 3
        {1, "", "33.00"},           // this settlement's producer invoices: 10 x 2 + 5 x 2 + 3
        {0, "200", "17.00"},        // invoice 200 only: 7 x 2 + 3
        {0, " 100 , abc", "33.00"}, // numbers only, as values
        {0, "abc", "3.00"},         // no number: no producer invoice
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << k.geraIcmsNfp << " '" << k.notasProdutor << "'");
        // nullif stores an empty list as null, so the first two cases run with no list at all.
        // Emptying modo_visto leaves only the updates of the current case to be checked.
        sql(QStringLiteral("update zorva_pec.parametros set gera_icms_nfp = %1 where codigo_empresa = %2;"
                           "update zorva_pec.acerto set nota_fiscal_produtor = nullif('%3', '') where id_acerto = %4;"
                           "delete from public.modo_visto")
                .arg(QString::number(k.geraIcmsNfp), e, QString::fromLatin1(k.notasProdutor), a));
        posta(postagem(false));
        EXPECT_EQ(scalar(QStringLiteral(
                             "select icms_rec_origem from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                             .arg(n)),
                  QString::fromLatin1(k.icms));
        // A single 'true' means that the column was updated once and that replication mode was on
        // at that moment. A second update would show as "true,true".
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(modo::text, ',') from public.modo_visto")),
                  QStringLiteral("true"));
        // The mode is asked on the connection that ran the update, where it has to be off again
        // after the posting. A boolean read without the cast to text comes back as "f".
        EXPECT_EQ(scalarSessao(QStringLiteral("select zorva.pkg_rpl__replication_mode()")), QStringLiteral("f"));
    }
}

TEST_F(EntryInvoiceFinance, ReplicationModeIsSwitchedOffWhenTheIcmsUpdateFails)
{
    sql(QStringLiteral("create or replace function public.recusa_icms() returns trigger language plpgsql as $$ "
                       "begin raise exception 'icms recusado'; end $$;"
                       "create trigger recusa_icms before update of icms_rec_origem on zorva_mat.nota_entrada "
                       "  for each row execute function public.recusa_icms()"));
    // The guard is declared before the transaction, so it is destroyed after it. The order
    // matters: dropping the trigger needs an exclusive lock on the table, and from this other
    // connection it would wait on the locks of the library's transaction if that were still open.
    struct Gatilho {
        ~Gatilho() { sql(QStringLiteral("drop trigger recusa_icms on zorva_mat.nota_entrada")); }
    } gatilho;
    // The transaction is opened here and not through posta(), so that the mode can be read after
    // the failure but before the rollback.
    platform::db::Transaction acao(*DataModule_Library->Database1);
    try {
        PostaFinanceiro(db(), postagem(false));
        ADD_FAILURE() << "no failure";
    } catch (const platform::DatabaseError &erro) {
        EXPECT_TRUE(erro.message().contains(QStringLiteral("icms recusado"))) << erro.what();
    }
    // This query runs inside the transaction in which the update failed, so the connection must
    // still accept statements after the error as well as have the mode off.
    EXPECT_EQ(scalarSessao(QStringLiteral("select zorva.pkg_rpl__replication_mode()")), QStringLiteral("f"));
}

TEST_F(EntryInvoiceFinance, FailuresCarryTheirMessageAndAFailedPaymentLineRemovesTheInvoice)
{
    formas({{"100", 99101, "VI", 11}});
    // Each case makes one step of the posting fail. Only the failed payment line is expected to
    // take the invoice with it; the other two leave it in place.
    const struct {
        const char *tabela, *evento, *mensagem;
        bool removeNota;
    } casos[] = {
        {"zorva_pec.adiantamento_nota_entrada", "insert", "Erro ao incluir Adiantamento Nota Entrada: \r", false},
        {"zorva_pec.temp_adiantamento_nota_entrada_dados", "delete",
         "Erro ao excluir ao Excluir o registro temporário Adiantamento Nota Entrada: \r", false},
        {"zorva_pec.acerto_forma_pagamento", "insert", "Erro ao Incluir A forma de pagamento do acerto: \r", true},
    };
    sql(QStringLiteral("create or replace function public.recusa() returns trigger language plpgsql as $$ "
                       "begin raise exception 'recusado pelo teste'; end $$"));
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tabela);
        const QString tabela = QString::fromLatin1(k.tabela);
        // The working set needs a row for the posting to have an advance to insert. It is filled
        // before the trigger is created, since the second case refuses deletions and could stop
        // this one too. The old row is deleted first because the rollback of the previous case can
        // bring it back.
        sqlSessao(
            QStringLiteral("delete from zorva_pec.temp_adiantamento_nota_entrada;"
                           "insert into zorva_pec.temp_adiantamento_nota_entrada (valor, tipo, id_ordem_compra_gado, "
                           "  id_adiantamento_compra_gado, titulo_pagar) values (10, 'FINANCEIRO', %1, 990101, 1)")
                .arg(o));
        // A statement trigger fires even when the statement touches no rows, so the refusal does
        // not depend on how many rows the step finds.
        sql(QStringLiteral("create trigger recusa before %1 on %2 for each statement execute function public.recusa()")
                .arg(QString::fromLatin1(k.evento), tabela));
        // It lives outside the block of the transaction, so the trigger is dropped after the
        // rollback has released the table's locks.
        struct Gatilho {
            QString tabela;
            ~Gatilho() { sql(QStringLiteral("drop trigger recusa on %1").arg(tabela)); }
        } gatilho{tabela};
        {
            platform::db::Transaction acao(*DataModule_Library->Database1);
            try {
                PostaFinanceiro(db(), postagem(true));
                ADD_FAILURE() << "no failure";
            } catch (const platform::DatabaseError &erro) {
                // The message has to begin with the step's own text and carry the database's error
                // after it. It is read as UTF-8 because one of the texts has an accent, which
                // fromLatin1 would garble.
                EXPECT_TRUE(erro.message().startsWith(QString::fromUtf8(k.mensagem))) << erro.what();
                EXPECT_TRUE(erro.message().contains(QStringLiteral("recusado pelo teste"))) << erro.what();
            }
            // Read on the library's connection before the rollback, since the deletion of the
            // invoice is not committed and the test's connection would still see the row.
            EXPECT_EQ(scalarSessao(QStringLiteral("select count(*) from zorva_mat.nota_entrada "
                                                  " where sequencial_nota_entrada = %1")
                                       .arg(n)),
                      k.removeNota ? QStringLiteral("0") : QStringLiteral("1"));
        } // rolled back
        // The rollback brings the invoice back, also in the case that deleted it, so the next case
        // starts with it in place.
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                       .arg(n)),
            QStringLiteral("1"));
    }
}

} // namespace
