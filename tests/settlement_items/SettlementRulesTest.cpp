// The rules of a settlement: rounding, Funrural rate and display mode, occurrence balance, payable
// titles against the net value, the transfer commitment, the closed slaughter day, the checks
// before a settlement is saved, the transfer and registry checks of an action, and the close check
// of the settlement form.
#include "FakeHttpServer.h"
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_RegrasAcerto.h"
#include "core/Errors.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::AcertoDados;
using testing_support::Empresa;
using testing_support::NotaEntradaAvulsa;
using testing_support::NotaEntradaAvulsaDados;
using testing_support::FormaPagamentoAcerto;
using testing_support::OcorrenciaAcerto;
using testing_support::OcorrenciaAcertoDados;
using testing_support::OrdemCompra;
using testing_support::OrdemCompraDados;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;

namespace {

// Amounts are built from decimal text, so an expected value such as 2.675 keeps its exact digits
// and is not first bent by a binary double.
Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// googletest builds a new fixture object for each test, so notasAcerto and the scripted dialogs
// start fresh every time. The object outlives the test body, so both members are destroyed after
// the local builders of a test.
class SettlementRules : public testing::Test {
protected:
    // Runs once, before the first test of the suite, and not once per test.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    // Stands in for the user: answer() gives the reply to a coming question, and the shown texts,
    // captions and flags are collected in messages. clear() is called between cases so that one
    // case does not see the messages of another.
    platform::ui::ScriptedUi ui;
};

} // namespace

TEST_F(SettlementRules, RedondaRoundsCentsHalvesToEven)
{
    // A double is rounded from the value it really holds. 0.125 and 0.375 are exact in binary, so
    // they are true halves and go to the even cent: 0.12 and 0.38. 2.675 and 1.005 are stored
    // slightly below what is written, so they go down to 2.67 and 1.00 without being halves at
    // all.
    const struct {
        double valor;
        const char *esperado;
    } duplos[] = {{0.125, "0.12"},   {0.375, "0.38"},  {2.675, "2.67"}, {-0.125, "-0.12"},
                  {-0.375, "-0.38"}, {1.005, "1"},     {0.135, "0.14"}, {1234567.891, "1234567.89"},
                  {0.0, "0"},        {-2.675, "-2.67"}};
    for (const auto &d : duplos)
        EXPECT_EQ(Redonda(d.valor, 2), c(d.esperado)) << d.valor;
    // An amount is taken at its exact value: its exact halves go to the even cent.
    EXPECT_EQ(Redonda(c("2.675")), c("2.68"));
    // Same value as in the table of doubles and same result, since 0.125 is exact in both types;
    // 2.675 is the value where the two overloads differ, 2.67 against 2.68.
    EXPECT_EQ(Redonda(c("0.125")), c("0.12"));
    EXPECT_EQ(Redonda(c("-0.125")), c("-0.12"));
    // Just over the half, so it goes up to 10.01 although 10.00 would be the even cent: the even
    // rule applies to exact halves alone.
    EXPECT_EQ(Redonda(c("10.0051")), c("10.01"));
}

TEST_F(SettlementRules, FunruralRateAndDisplayModeOfTheRancher)
{
    Empresa empresa;
    Pecuarista pessoa;
    Pecuarista juridica(PecuaristaDados{.nome = QStringLiteral("Agro Teste Ltda"),
                                        .tipoEntidade = QStringLiteral("J"),
                                        .cpfCnpj = QStringLiteral("11.222.333/0001-81"),
                                        .uf = QStringLiteral("MS"),
                                        .cep = {}});
    // `sets` is pasted into the statement as SQL, so text values must bring their own quotes. Both
    // placeholders are filled by one arg() call, which leaves a percent sign inside `sets` alone.
    const auto pec = [&](const Pecuarista &p, const QString &sets) {
        sql(QStringLiteral("update zorva_pec.pecuarista set %1 where id_entidade = %2").arg(sets, n(p.idEntidade())));
    };
    // The rules take company and entity codes as double, hence this copy and the casts of
    // idEntidade() below.
    const double e = empresa.codigo();
    const struct {
        const char *nome;
        // Runs inside the loop, not while the table is built, so each case changes the rancher's
        // row just before the rate is read. The cases share two ranchers, and a case that needs a
        // particular rate sets both columns, not trusting what the case before it left.
        std::function<void()> prepara;
        // A reference, so the table does not copy the builder; both ranchers are declared before
        // the table and outlive it.
        const Pecuarista &quem;
        const char *aliquota;
    } casos[] = {
        {"natural person, incidence R", [&] { pec(pessoa, QStringLiteral("incidencia_funrural = 'R'")); }, pessoa,
         "1.5"},
        {"legal entity, incidence null", [&] { pec(juridica, QStringLiteral("incidencia_funrural = null")); }, juridica,
         "2.05"},
        {"own rate", [&] { pec(pessoa, QStringLiteral("incidencia_funrural = 'P', aliquota_funrural = 0.2")); }, pessoa,
         "0.2"},
        {"own rate null", [&] { pec(pessoa, QStringLiteral("incidencia_funrural = 'P', aliquota_funrural = null")); },
         pessoa, "0"},
    };
    for (const auto &caso : casos) {
        caso.prepara();
        // Incidence 'R' and a null incidence take the rate of the kind of person, 1.5 or 2.05.
        // Incidence 'P' takes the rancher's own aliquota_funrural, and a null there gives 0 and
        // does not fall back to 1.5.
        EXPECT_EQ(BuscaAliquotaFunrural(e, double(caso.quem.idEntidade())), c(caso.aliquota)) << caso.nome;
    }
    // An entity id that no builder made gives a zero rate, not an error.
    EXPECT_EQ(BuscaAliquotaFunrural(e, 987654321), Currency());

    // Display mode: the company's value when it is 1 or more, else the rancher's.
    pec(pessoa, QStringLiteral("destaca_funrural = 1"));
    // A null on the rancher's side must read as mode 0, which the third check below relies on.
    pec(juridica, QStringLiteral("destaca_funrural = null"));
    // Writes the company's mode and then reads the combined result, so every check states both
    // inputs in one line. The rancher's side was fixed by the two updates above.
    const auto modo = [&](int empresaModo, double entidade) {
        sql(QStringLiteral("update zorva_pec.parametros set destaca_funrural_nota = %1 where codigo_empresa = %2")
                .arg(empresaModo)
                .arg(empresa.codigo()));
        return VerificaDestacaFunrural(e, entidade);
    };
    // The rancher has 1, yet the company's 2 wins. With the company at 0 the same rancher gives 1
    // in the next check.
    EXPECT_EQ(modo(2, double(pessoa.idEntidade())), 2);
    EXPECT_EQ(modo(0, double(pessoa.idEntidade())), 1);
    EXPECT_EQ(modo(0, double(juridica.idEntidade())), 0);
    // With the company at 0 and no such rancher there is nothing to fall back on, and the mode is
    // 0.
    EXPECT_EQ(modo(0, 987654321), 0);
}

TEST_F(SettlementRules, OccurrenceBalanceAndPayableTitles)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    const QString id = n(acerto.id());
    // The four kinds differ in type and in the complement flag, which is what the balance looks
    // at. Codes already in the table are kept as they are, so a second run does not fail on the
    // key.
    sql(QStringLiteral(
        "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo, gera_nota_complemento) values "
        "(9901, 'Credito', 'C', 0), (9902, 'Debito', 'D', 0), (9903, 'Credito complemento', 'C', 1),"
        "(9904, 'Demonstrativo', 'M', 0) on conflict do nothing"));
    // No occurrences must give zero, not a null or an error.
    EXPECT_EQ(ValorOcorrencia(acerto.id()), Currency());
    // Held by pointer so that the vector can grow without moving the builders, and so that all
    // five occurrences exist until the test ends.
    std::vector<std::unique_ptr<OcorrenciaAcerto>> ocorrencias;
    for (const auto &[codigo, valor] :
         {std::pair{9901, "100.10"}, {9901, "50"}, {9902, "30.05"}, {9903, "999"}, {9904, "77"}})
        ocorrencias.push_back(std::make_unique<OcorrenciaAcerto>(
            acerto, codigo, OcorrenciaAcertoDados{.valor = QString::fromLatin1(valor), .origem = QString()}));
    // Credits less debits: 100.10 + 50 - 30.05 = 120.05. The 999 is a credit whose kind generates
    // a complement invoice and the 77 is of type 'M'; neither enters the balance.
    EXPECT_EQ(ValorOcorrencia(acerto.id()), c("120.05"));

    // Titles + debits (30.05) + returns against the net value; the category decides.
    sql(QStringLiteral(
            "update zorva_pec.acerto set valor_liquido = 1000 where id_acerto = %1;"
            "insert into zorva_pec.parametros_natureza_operacao (codigo_empresa, sequencial_categoria_entrada,"
            "  gera_financeiro) values (%2, 77, 0)")
            .arg(id, n(empresa.codigo())));
    // The limit comes from the debit above: 1000 - 30.05 = 969.95. Titles of 969.95 cover the net
    // value exactly and pass in silence, while 969.94 leaves one cent open. Situation 'C' and
    // category 77, whose row has gera_financeiro 0, pass even with titles of 0.
    const struct {
        const char *nome;
        const char *titulos;
        QString situacao;
        double categoria;
        // When the titles fall short, true leads to a question whose answer decides the result;
        // false leads to a plain warning and a refusal.
        bool alertar;
        // A value above 0 is given to the dialogs as the answer. -1 marks a warning that needs no
        // answer; in the loop it acts like 0, and `mensagem` tells whether a text is expected.
        int resposta; // 0: no question or warning expected
        bool esperado;
        const char *mensagem;
    } casos[] = {
        {"covered", "969.95", "F", 0, true, 0, true, ""},
        {"one cent short, yes", "969.94", "F", 0, true, platform::ui::mrYes, true, "Deseja continuar?"},
        {"one cent short, no", "969.94", "F", 0, true, platform::ui::mrNo, false, "Deseja continuar?"},
        {"short, warning only", "100", "F", 0, false, -1, false, "menor que o Valor Total da Nota!"},
        {"closed", "0", "C", 0, true, 0, true, ""},
        {"no financial titles", "0", "F", 77, true, 0, true, ""},
    };
    for (const auto &k : casos) {
        // Both titles live for one turn of the loop, because the totals of one case must not add
        // to those of the next.
        const FormaPagamentoAcerto aPagar(acerto, {.valor = QString::fromLatin1(k.titulos)});
        // A title in situation 'R' must not count as payable. Were its 5000 added, the cases that
        // are short would pass and their expected messages would not appear.
        const FormaPagamentoAcerto pago(acerto, {.valor = QStringLiteral("5000"), .situacao = QStringLiteral("R")});
        ui.clear();
        // An answer is prepared just for the cases that ask, so none is left over for a later
        // question.
        if (k.resposta > 0)
            ui.answer(k.resposta);
        EXPECT_EQ(ValidaValorTitulosPagar(acerto.id(), k.alertar, k.situacao, empresa.codigo(), k.categoria, c("1000")),
                  k.esperado)
            << k.nome;
        if (*k.mensagem)
            EXPECT_TRUE(ui.lastMessage().contains(QString::fromUtf8(k.mensagem)))
                << k.nome << ui.lastMessage().toStdString();
        else
            EXPECT_TRUE(ui.messages.isEmpty()) << k.nome;
    }
    // A settlement without lots passes without looking at titles.
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(id));
    ui.clear();
    // No titles are open now, and with situation 'F', category 0 and no alert this call would warn
    // and refuse if the settlement still had a lot. True therefore shows that the missing lots
    // decide first.
    EXPECT_TRUE(ValidaValorTitulosPagar(acerto.id(), false, QStringLiteral("F"), empresa.codigo(), 0, c("1000")));
    EXPECT_TRUE(ui.messages.isEmpty());
    // This row came from plain SQL and not from a builder, so the test takes it away itself while
    // the company still exists.
    sql(QStringLiteral("delete from zorva_pec.parametros_natureza_operacao where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
}

TEST_F(SettlementRules, TransferCommitmentMustBeOfAnExpenseGroup)
{
    // Groups go in before the commitments that point to them. The transfer order test inserts the
    // same codes with the same values, so it does not matter which of the two runs first.
    sql(QStringLiteral("insert into zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) values "
                       "(9901, 'Despesas', 'D'), (9902, 'Receitas', 'R') on conflict do nothing;"
                       "insert into zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho) values "
                       "(99001, 'Transferencia', 9901), (99002, 'Receita', 9902), (99003, 'Sem grupo', null) "
                       "on conflict do nothing"));
    // One case for each way out: group of type 'D', group of type 'R', a commitment with no group,
    // and code 0. The missing group is reported as not configured, like code 0, and not as a group
    // of the wrong type.
    const struct {
        double codigo;
        bool esperado;
        const char *mensagem;
    } casos[] = {{99001, true, ""},
                 {99002, false, "não pertence a um Grupo do Tipo 'D'espesa.\rVerique"},
                 {99003, false, "Empenho Transferência não Configurado.\rVerique"},
                 {0, false, "não Configurado"}};
    for (const auto &k : casos) {
        ui.clear();
        EXPECT_EQ(ValidaEmpenhoTransferencia(k.codigo), k.esperado) << k.codigo;
        if (*k.mensagem) {
            // ASSERT and not EXPECT, since messages[0] is read next and an empty list must end the
            // test here.
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_TRUE(ui.messages[0].text.contains(QString::fromUtf8(k.mensagem)))
                << ui.messages[0].text.toStdString();
            EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Atenção"));
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
    }
}

TEST_F(SettlementRules, SlaughterDayClosedInTheReckoning)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    const QString lote = n(ordem.lotes().first());
    // `fechamento` and `situacao` are SQL fragments, so a text brings its quotes and null is
    // written as a word. Each call deletes and rebuilds reckoning 99001, with the slaughter date
    // copied from the lot, then returns the rule's result for the settlement.
    const auto apuracao = [&](const QString &fechamento, const QString &situacao, bool comLote) {
        sql(QStringLiteral("delete from zorva_pcp.sigsif_apuracao_abate where id_sigsif_apuracao_abate = 99001;"
                           "insert into zorva_pcp.sigsif_apuracao_abate (id_sigsif_apuracao_abate, codigo_empresa, "
                           "  data_abate, fechamento_data, situacao) "
                           "select 99001, %1, l.data, %2, %3 from zorva_pec.lote_abate l where l.id_lote_abate = %4")
                .arg(n(empresa.codigo()), fechamento, situacao, lote));
        // Without this link the reckoning still has the same company and the same day as the lot.
        // The last check uses that to show that a matching date is not enough.
        if (comLote)
            sql(QStringLiteral("insert into zorva_pcp.sigsif_apuracao_abate_lote values (99001, %1)").arg(lote));
        return DataAbateFechadaSigsif(acerto.id());
    };
    // Before any reckoning is made for the lot, the day counts as open.
    EXPECT_FALSE(DataAbateFechadaSigsif(acerto.id()));
    // The one combination that closes the day: a closing date, situation 'F' and the lot linked.
    // Each of the next three checks changes one of these and expects false.
    EXPECT_TRUE(apuracao(QStringLiteral("current_date"), QStringLiteral("'F'"), true));
    EXPECT_FALSE(apuracao(QStringLiteral("current_date"), QStringLiteral("'A'"), true)) << "reopened";
    EXPECT_FALSE(apuracao(QStringLiteral("null"), QStringLiteral("'F'"), true)) << "not closed";
    EXPECT_FALSE(apuracao(QStringLiteral("current_date"), QStringLiteral("'F'"), false)) << "lot not in the reckoning";
    sql(QStringLiteral("delete from zorva_pcp.sigsif_apuracao_abate where id_sigsif_apuracao_abate = 99001"));
}

namespace {

// A settlement record being saved, with the checks' context.
struct Gravacao {
    // Members are initialised in the order they are declared, and each builder uses the ones above
    // it: the order needs company and rancher, the settlement needs the order, and the query needs
    // the order's id. Keep this order when adding members.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista,
                      OrdemCompraDados{.lotes = {testing_support::LoteDados{}, testing_support::LoteDados{},
                                                 testing_support::LoteDados{}}}};
    Acerto acerto{ordem};
    std::unique_ptr<platform::db::Query> q = registroAcerto(ordem.id());
    // `g` holds pointers to this variable and to `nota`, both inside the same object. A Gravacao
    // must therefore stay where it was built; a moved one would still point into the old object.
    platform::Id notaEntrada = 0;
    TNotaPessoaJuridica nota;
    TGravacaoAcerto g;
    Gravacao()
    {
        // The builder's settlement covers every lot: leave the second and third free.
        sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_lote_abate in (%1, %2)")
                .arg(n(ordem.lotes()[1]), n(ordem.lotes()[2])));
        // Opened again so that the record is read after the two lots were freed.
        q->close();
        q->open();
        // These defaults describe a save that goes through: situation 'A', billing today, no
        // settled title. A case changes just what it is about.
        g.codigoEmpresa = empresa.codigo();
        g.idOrdemCompra = ordem.id();
        g.situacao_acerto = QStringLiteral("A");
        g.nota_entrada = &notaEntrada;
        g.dataEmissao = QDate::currentDate();
        // The date travels twice, as a date and as text, and nothing keeps the two in step. A case
        // that moves dataEmissao and expects the date message sets both.
        g.textoDataEmissao = g.dataEmissao.toString(QStringLiteral("dd/MM/yyyy"));
        g.devolucaoFinanceiraDefault = QStringLiteral("OC");
        g.notaPessoaJuridica = &nota;
        // The checks write into the record, so it must be in edit state before they run. The tests
        // call cancel() at the end to drop those changes.
        q->edit();
    }
    platform::db::Field &f(const char *nome) { return q->fieldByName(QString::fromLatin1(nome)); }
    // An invoice of the company issued yesterday, in `situacao`.
    void notaAnterior(const QString &situacao)
    {
        // Yesterday lies between the two billing dates used with it: it is later than a settlement
        // dated two days ago and earlier than one dated today.
        notas.push_back(std::make_unique<NotaEntradaAvulsa>(
            empresa, pecuarista,
            NotaEntradaAvulsaDados{.situacao = situacao,
                                   .emissao = QDate::currentDate().addDays(-1),
                                   .comTributacao = false}));
    }
    // Declared last, so these invoices are destroyed first, before the rancher and the company
    // they were built from.
    std::vector<std::unique_ptr<NotaEntradaAvulsa>> notas;
    // True when the save went on.
    bool verifica()
    {
        // Just platform::Abort, the way a check stops the save, becomes false. Another exception
        // passes through and fails the test, so an SQL error is not taken for a refusal.
        try {
            VerificaGravacaoAcerto(*q, g);
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }
};

} // namespace

TEST_F(SettlementRules, ChecksBeforeASaveStopInTheirOrder)
{
    const struct {
        const char *nome;
        std::function<void(Gravacao &)> prepara;
        // "-" means that the save must stop but its message is not compared.
        const char *mensagem; // "": the save goes on without a message
    } casos[] = {
        {"commitment a vista",
         [](Gravacao &) { sql(QStringLiteral("update zorva.config_zorva set empenho_a_vista = null")); },
         "Por favor parametrize no zorva.config_zorva o campo EMPENHO_A_VISTA! Processo interrompido."},
        {"commitment a prazo",
         [](Gravacao &) { sql(QStringLiteral("update zorva.config_zorva set empenho_a_prazo = null")); },
         "Por favor parametrize no zorva.config_zorva o campo EMPENHO_A_PRAZO! Processo interrompido."},
        {"settled title", [](Gravacao &g) { g.g.tituloBaixadoAcerto = [] { return true; }; }, "-"},
        {"billing date today", [](Gravacao &) {}, ""},
        {"billing date past, later invoice",
         [&](Gravacao &g) {
             g.g.dataEmissao = QDate::currentDate().addDays(-2);
             g.g.textoDataEmissao = g.g.dataEmissao.toString(QStringLiteral("dd/MM/yyyy"));
             // Situation 'F' counts as an issued invoice: billing two days ago with an invoice of
             // yesterday is refused.
             g.notaAnterior(QStringLiteral("F"));
         },
         "Data de Faturamento não permitida!  Já existem notas emitidas com data superior a "},
        {"billing date future, no later invoice",
         [](Gravacao &g) { g.g.dataEmissao = QDate::currentDate().addDays(3); }, ""},
        {"billing date past, later invoice cancelled",
         [&](Gravacao &g) {
             g.g.dataEmissao = QDate::currentDate().addDays(-2);
             // Same dates as the refused case, but the later invoice has situation 'C' and is not
             // counted.
             g.notaAnterior(QStringLiteral("C"));
         },
         ""},
        {"billing date past, legal entity",
         [&](Gravacao &g) {
             g.g.dataEmissao = QDate::currentDate().addDays(-2);
             // Dates and invoice are those of the refused case; this flag alone lets the save go
             // on.
             g.f("ACERTO_PESSOA_JURIDICA").setValue(1);
             g.notaAnterior(QStringLiteral("F"));
         },
         ""},
        {"advance, two open lots, no expenses",
         [](Gravacao &g) {
             // The advance check needs a net value of zero or below. Here 12,345.60 is above the
             // gross 1,000.00, and with expenses of 0 the message names the advance alone. The two
             // lots freed by the constructor are still open, hence the advice to deduct it with
             // the next lots.
             g.f("VALOR_LIQUIDO").setValue(0);
             g.f("VALOR_ADIANTAMENTO").setValue(QStringLiteral("12345.6"));
             g.f("VALOR_BRUTO").setValue(QStringLiteral("1000"));
             g.f("VALOR_DESPESAS").setValue(0);
         },
         "Operação não permitida! O Valor do Adiantamento (12.345,60) é maior que o Valor Bruto do Acerto (1.000,00)! "
         "Tente deduzir o Adiantamento somente na inclusão dos próximos lotes desta Ordem de Compra! "},
        {"advance, one open lot, expenses",
         [](Gravacao &g) {
             // Puts the second lot into the settlement, which leaves the third as the one open
             // lot.
             sql(QStringLiteral("insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) values "
                                "(nextval('zorva_pec.sq_acerto_lote'), %1, %2)")
                     .arg(n(g.acerto.id()), n(g.ordem.lotes()[1])));
             g.f("VALOR_LIQUIDO").setValue(QStringLiteral("-1"));
             g.f("VALOR_ADIANTAMENTO").setValue(QStringLiteral("900"));
             g.f("VALOR_BRUTO").setValue(QStringLiteral("1000"));
             // Neither amount alone exceeds the gross value, but 900.00 + 100.01 = 1,000.01 does,
             // by one cent. With expenses above 0 the message lists both amounts.
             g.f("VALOR_DESPESAS").setValue(QStringLiteral("100.01"));
         },
         "Operação não permitida! O Valor do Adiantamento (900,00) mais o Valor das Despesas (100,01) é maior que o "
         "Valor Bruto do Acerto (1.000,00)!"},
        {"advance, no open lot",
         [](Gravacao &g) {
             // All three lots are now settled. No later settlement of this order could take the
             // rest of the advance, and even 5,000 against 1,000 is let through.
             sql(QStringLiteral(
                     "insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) values "
                     "(nextval('zorva_pec.sq_acerto_lote'), %1, %2), (nextval('zorva_pec.sq_acerto_lote'), %1, %3)")
                     .arg(n(g.acerto.id()), n(g.ordem.lotes()[1]), n(g.ordem.lotes()[2])));
             g.f("VALOR_LIQUIDO").setValue(0);
             g.f("VALOR_ADIANTAMENTO").setValue(QStringLiteral("5000"));
             g.f("VALOR_BRUTO").setValue(QStringLiteral("1000"));
         },
         ""},
        {"advance equal to gross",
         [](Gravacao &g) {
             // The limit itself passes: 1,000 is not greater than 1,000, although the net value is
             // 0 and two lots are open.
             g.f("VALOR_LIQUIDO").setValue(0);
             g.f("VALOR_ADIANTAMENTO").setValue(QStringLiteral("1000"));
             g.f("VALOR_BRUTO").setValue(QStringLiteral("1000"));
         },
         ""},
    };
    for (const auto &k : casos) {
        // A new company, order and settlement for each case, so invoices and lots added by one
        // case cannot reach the next.
        Gravacao g;
        ui.clear();
        k.prepara(g);
        // The whole row as text, so a change in any column shows. It is read after prepara(),
        // whose own statements must not count as writes of the checks.
        const QString antes = scalar(
            QStringLiteral("select row(a.*)::text from zorva_pec.acerto a where id_acerto = %1").arg(n(g.acerto.id())));
        const bool seguiu = g.verifica();
        // Puts back the two parameters that the first cases set to null. It stands before the
        // expectations because a failed ASSERT leaves the test at once, and the parameters would
        // stay null.
        sql(QStringLiteral("update zorva.config_zorva set empenho_a_vista = 1, empenho_a_prazo = 2"));
        // `!*k.mensagem` is true for the empty text alone, so "-" also expects a stop.
        EXPECT_EQ(seguiu, !*k.mensagem) << k.nome;
        if (*k.mensagem && std::string(k.mensagem) != "-") {
            ASSERT_FALSE(ui.messages.isEmpty()) << k.nome;
            // Compared by its beginning, since the date message goes on after the expected text.
            EXPECT_TRUE(ui.lastMessage().startsWith(QString::fromUtf8(k.mensagem)))
                << k.nome << ": " << ui.lastMessage().toStdString();
        } else if (!*k.mensagem) {
            EXPECT_TRUE(ui.messages.isEmpty()) << k.nome << ": " << ui.lastMessage().toStdString();
        }
        // Nothing is written by the checks.
        EXPECT_EQ(scalar(QStringLiteral("select row(a.*)::text from zorva_pec.acerto a where id_acerto = %1")
                             .arg(n(g.acerto.id()))),
                  antes)
            << k.nome;
        g.q->cancel();
    }
}

TEST_F(SettlementRules, ChecksBeforeASaveFillTheRecord)
{
    // Either parameter being null stops the save, so this test sets both and does not depend on
    // what ran before it.
    sql(QStringLiteral("update zorva.config_zorva set empenho_a_vista = 1, empenho_a_prazo = 2"));
    {
        // A legal entity's typed invoice: only boxes that are not blank; complement only when ticked.
        Gravacao g;
        g.f("ACERTO_PESSOA_JURIDICA").setValue(1);
        // Series and complement number get values first, so the test can tell a field left alone
        // from one overwritten with a blank.
        g.f("SERIE_NOTA_ENTRADA").setValue(QStringLiteral("7"));
        g.f("NOTA_ENTRADA_COMPLEMENTO").setValue(QStringLiteral("55"));
        // Filled by position. The number has spaces around it and must be stored trimmed, the
        // series is blank and must leave the 7, and the total is in Brazilian format, 1.234,56,
        // stored as 1234.56. The complement is filled in but its flag is false, so 55 must
        // survive.
        g.nota = TNotaPessoaJuridica{QStringLiteral(" 1234 "),
                                     QStringLiteral("NFe"),
                                     QStringLiteral("  "),
                                     QStringLiteral("1.234,56"),
                                     QString(),
                                     false,
                                     QStringLiteral("999"),
                                     QStringLiteral("NF"),
                                     QStringLiteral("2")};
        // Empty on purpose: the check then writes devolucaoFinanceiraDefault, which is "OC" here.
        g.f("DEVOLUCAO_FINANCEIRA").clear();
        ASSERT_TRUE(g.verifica());
        EXPECT_EQ(g.f("NOTA_ENTRADA").asString(), QStringLiteral("1234"));
        EXPECT_EQ(g.f("ESPECIE_NOTA_ENTRADA").asString(), QStringLiteral("NFe"));
        EXPECT_EQ(g.f("SERIE_NOTA_ENTRADA").asString(), QStringLiteral("7"));
        EXPECT_EQ(g.f("VALOR_TOTAL_NOTA_ENTRADA").asCurrency(), c("1234.56"));
        EXPECT_EQ(g.f("NOTA_ENTRADA_COMPLEMENTO").asString(), QStringLiteral("55"));
        EXPECT_EQ(g.f("DEVOLUCAO_FINANCEIRA").asString(), QStringLiteral("OC"));
        // Same record and same typed values; with the flag set, 999 now replaces 55.
        g.nota.complemento = true;
        ASSERT_TRUE(g.verifica());
        EXPECT_EQ(g.f("NOTA_ENTRADA_COMPLEMENTO").asString(), QStringLiteral("999"));
        EXPECT_EQ(g.f("ESPECIE_NOTA_COMPLEMENTO").asString(), QStringLiteral("NF"));
        g.q->cancel();
    }
    {
        // A natural person's settlement without returns in the invoice: "SD"; the invoice of a change.
        Gravacao g;
        g.f("DEVOLUCAO_FINANCEIRA").setValue(QStringLiteral("AB"));
        g.f("SEQUENCIAL_NOTA_ENTRADA").setValue(4321);
        ASSERT_TRUE(g.verifica());
        EXPECT_EQ(g.f("DEVOLUCAO_FINANCEIRA").asString(), QStringLiteral("SD"));
        // The number reaches the caller through the pointer g.nota_entrada, not through the
        // record.
        EXPECT_EQ(g.notaEntrada, 4321);
        g.g.somaDevolucaoNotaEntrada = 1;
        // Set again because the first call replaced "AB" with "SD". With a sum of returns of 1 the
        // value must now stay.
        g.f("DEVOLUCAO_FINANCEIRA").setValue(QStringLiteral("AB"));
        ASSERT_TRUE(g.verifica());
        EXPECT_EQ(g.f("DEVOLUCAO_FINANCEIRA").asString(), QStringLiteral("AB"));
        g.q->cancel();
    }
    {
        // The supplier of a new settlement's rancher, 0 when he is none.
        Gravacao g;
        // The supplier is looked up for a record being inserted, so the edit begun by the
        // constructor is dropped first.
        g.q->cancel();
        g.q->insert();
        g.f("CODIGO_ENTIDADE").setValue(g.pecuarista.idEntidade());
        ASSERT_TRUE(g.verifica());
        EXPECT_EQ(g.f("CODIGO_FORNECEDOR").asLargeInt(), g.pecuarista.codigoFornecedor());
        g.f("CODIGO_ENTIDADE").setValue(987654321);
        ASSERT_TRUE(g.verifica());
        // The supplier found by the call before is replaced by 0, not left in the record.
        EXPECT_EQ(g.f("CODIGO_FORNECEDOR").asLargeInt(), 0);
        g.q->cancel();
    }
}

TEST_F(SettlementRules, TransferOrderNeedsConfirmationAndParameters)
{
    Empresa empresa;
    sql(QStringLiteral("insert into zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) values "
                       "(9901, 'Despesas', 'D'), (9902, 'Receitas', 'R') on conflict do nothing;"
                       "insert into zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho) values "
                       "(99001, 'Transferencia', 9901), (99002, 'Receita', 9902) on conflict do nothing"));
    // The texts go into the statement without quotes, so "null" becomes an SQL null and "1" a
    // number.
    const auto parametros = [&](const char *especie, const char *empenho) {
        sql(QStringLiteral("update zorva_pec.parametros set especie_transferencia = %1, empenho_transferencia = %2 "
                           "where codigo_empresa = %3")
                .arg(QString::fromLatin1(especie), QString::fromLatin1(empenho), n(empresa.codigo())));
    };
    const struct {
        const char *nome;
        int resposta;
        const char *especie, *empenho;
        bool esperado;
        // Part of the last message shown. For "no" and "all set" it is the question itself, which
        // shows that nothing was said after it.
        const char *ultima;
    } casos[] = {
        {"no", platform::ui::mrNo, "1", "99001", false, "Confirma esta Operação?"},
        {"no species", platform::ui::mrYes, "null", "99001", false, "Informar a Espécie Transferência"},
        {"species 0", platform::ui::mrYes, "0", "99001", false, "Informar a Espécie Transferência"},
        {"revenue commitment", platform::ui::mrYes, "1", "99002", false, "não pertence a um Grupo"},
        {"no commitment", platform::ui::mrYes, "1", "null", false, "não Configurado"},
        {"all set", platform::ui::mrYes, "1", "99001", true, "Confirma esta Operação?"},
    };
    for (const auto &k : casos) {
        // The parameters must be in place before the call. In the "no" case both are valid, so the
        // refusal can come from the answer alone.
        parametros(k.especie, k.empenho);
        ui.clear();
        ui.answer(k.resposta);
        EXPECT_EQ(VerificaTransferencia(empresa.codigo()), k.esperado) << k.nome;
        ASSERT_FALSE(ui.messages.isEmpty());
        // The question comes first in each case, even where a parameter is missing: the parameters
        // are looked at after a yes.
        EXPECT_EQ(ui.messages.first().text,
                  QStringLiteral("Esta Ordem de Compra está marcada como Transferência. Confirma esta Operação?"));
        EXPECT_TRUE(ui.messages.first().flags & platform::ui::MB_DEFBUTTON2) << "no preselected";
        EXPECT_TRUE(ui.lastMessage().contains(QString::fromUtf8(k.ultima))) << k.nome << ui.lastMessage().toStdString();
    }
}

TEST_F(SettlementRules, ProducerInvoicesThatDisagreeWithTheirItems)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    EXPECT_FALSE(NotasProdutorDivergentes(ordem.id()));
    // The last argument makes this second invoice disagree with its items. The first one still
    // agrees, so a single divergent invoice is enough for the order.
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural(), true);
    EXPECT_TRUE(NotasProdutorDivergentes(ordem.id()));
}

TEST_F(SettlementRules, RegistryCheckOfALegalEntityAsksTheEdocumentManager)
{
    FakeHttpServer manager;
    Empresa empresa;
    Pecuarista juridica(PecuaristaDados{.nome = QStringLiteral("Agro Teste Ltda"),
                                        .tipoEntidade = QStringLiteral("J"),
                                        .cpfCnpj = QStringLiteral("11222333000181"),
                                        .uf = QStringLiteral("MS"),
                                        .cep = {}});
    Pecuarista pessoa;
    // The manager's address is a parameter of the session's company.
    sql(QStringLiteral("delete from zorva.cache_cadastro; delete from zorva_nfe.parametros where codigo_empresa = 1;"
                       "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo,"
                       "  edoc_usuario, edoc_senha) values (1, '127.0.0.1', '%1', 'Grupo', 'usuario', 'Senha#1')")
            .arg(QString::number(manager.port())));
    // Builds the manager's answer for the legal entity above, with the same CNPJ and state; `cSit`
    // is the one part that varies.
    const auto resposta = [](const char *cSit) {
        return QStringLiteral("<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Uma</xMotivo>"
                              "<infCad><IE>283330001</IE><CNPJ>11222333000181</CNPJ><UF>MS</UF><cSit>%1</cSit>"
                              "<xNome>Agro Teste Ltda</xNome></infCad></infCons></retConsCad>")
            .arg(QString::fromLatin1(cSit))
            .toUtf8();
    };
    // The digit in the case name runs against cSit: cSit 1 is the active case (0) and cSit 0 the
    // inactive one (1). An HTTP 500 must give the third outcome with its own warning, not be read
    // as inactive.
    const struct {
        const char *nome;
        int status;
        QByteArray corpo;
        bool esperado;
        const char *aviso;
    } casos[] = {
        {"active (0)", 200, resposta("1"), true, ""},
        {"not active (1)", 200, resposta("0"), false,
         "ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente."},
        {"not verified (-1)", 500, QByteArray("erro"), false,
         "ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. Por favor, tente "
         "novamente mais tarde."},
    };
    for (const auto &k : casos) {
        // An answer kept from the case before could be used without a new request, so the cache is
        // emptied on each turn. The count of three requests after the loop confirms that each case
        // did ask.
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.reply(k.status, k.corpo);
        ui.clear();
        EXPECT_EQ(VerificaCNPJAtivo(juridica.idPropriedadeRural(), juridica.idEntidade(), empresa.codigo()), k.esperado)
            << k.nome;
        if (*k.aviso) {
            ASSERT_FALSE(ui.messages.isEmpty()) << k.nome;
            EXPECT_EQ(ui.lastMessage(), QString::fromUtf8(k.aviso));
            EXPECT_EQ(ui.messages.last().caption, QStringLiteral("Atenção"));
        }
    }
    const qsizetype pedidos = manager.requests.size();
    EXPECT_EQ(pedidos, 3);
    // A natural person is not asked about.
    EXPECT_TRUE(VerificaCNPJAtivo(pessoa.idPropriedadeRural(), pessoa.idEntidade(), empresa.codigo()));
    // The count has not moved, so the true result for the natural person came without a request.
    EXPECT_EQ(manager.requests.size(), pedidos);
    // Both tables were filled for company 1, which no builder owns, so they are emptied by hand.
    sql(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = 1; delete from zorva.cache_cadastro"));
}

TEST_F(SettlementRules, AdvanceDeductionCheckWhenTheFormCloses)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    const QString o = n(ordem.id());
    // Each callback raises its own counter, so the checks below can tell which of the two the rule
    // called and how often.
    int exclusoes = 0, atualizacoes = 0;
    const auto verifica = [&](const char *bruto) {
        return VerificaDescontoAdiantamento(
            ordem.id(), empresa.codigo(), c(bruto), [&] { ++exclusoes; }, [&] { ++atualizacoes; });
    };
    // Makes the deduction mandatory first, so the early passes below come from the missing
    // advance, the zero gross value and the deduction on an invoice, not from this parameter.
    sql(QStringLiteral("update zorva_pec.parametros set obrigatorio_desc_adiantamento = 1 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    EXPECT_TRUE(verifica("1000")) << "no advance";
    sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                       "  id_ordem_compra_gado, valor) values (99001, %1, 500)")
            .arg(o));
    EXPECT_TRUE(verifica("0")) << "no gross value";
    qint64 seq = 0;
    // Gives `seq` the number of the new invoice, to which the deduction below is tied.
    notasAcerto.nova(acerto.id(), QStringLiteral("100"), QStringLiteral("A"), &seq);
    sql(QStringLiteral("insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                       "  sequencial_nota_entrada, valor) values (99001, %1, 500)")
            .arg(n(seq)));
    EXPECT_TRUE(verifica("1000")) << "deducted on an invoice";
    // The advance of 500 is open again. Otherwise the next pass could be due to the deduction and
    // not to the parameter.
    sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where id_adiantamento_nota_entrada = 99001"));
    sql(QStringLiteral("update zorva_pec.parametros set obrigatorio_desc_adiantamento = 0 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    EXPECT_TRUE(verifica("1000")) << "deduction not mandatory";
    // Covers all four passes so far: none of them may show a message.
    EXPECT_TRUE(ui.messages.isEmpty());
    sql(QStringLiteral("update zorva_pec.parametros set obrigatorio_desc_adiantamento = 1 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    ui.answer(platform::ui::mrNo);
    // Answering no removes nothing but still runs the update callback, and the result is false.
    EXPECT_FALSE(verifica("1000"));
    EXPECT_EQ(exclusoes, 0);
    EXPECT_EQ(atualizacoes, 1);
    ui.answer(platform::ui::mrYes);
    // Yes also returns false; the difference is that the removal callback runs too. Both counters
    // are running totals, so the updates stand at 2 after the two questions.
    EXPECT_FALSE(verifica("1000"));
    EXPECT_EQ(exclusoes, 1);
    EXPECT_EQ(atualizacoes, 2);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("ATENÇÃO: Esta Ordem de Compra possui Adiantamento e o(s) Acerto(s) "
                                               "não possui(em). Deseja Cancelar?"));
    sql(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_adiantamento_compra_gado = 99001"));
}

TEST_F(SettlementRules, ReturnInvoicesAreRemovedWhenTheSettlementHasNoReturns)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    // Counts the calls to the removal callback across the three runs of GeraDevolucao.
    int remocoes = 0;
    GeraDevolucao(acerto.id(), empresa.codigo(), [&] { ++remocoes; });
    EXPECT_EQ(remocoes, 1) << "no returns";
    // A row exists but is worth 0, so the total decides and not the presence of a row. The id is
    // the highest one plus 1.
    sql(QStringLiteral("insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, valor_total) "
                       "select coalesce(max(id_acerto_devolucao), 0) + 1, %1, 'V', 0 from zorva_pec.acerto_devolucao")
            .arg(acerto.id()));
    GeraDevolucao(acerto.id(), empresa.codigo(), [&] { ++remocoes; });
    EXPECT_EQ(remocoes, 2) << "returns of no value";
    sql(QStringLiteral("update zorva_pec.acerto_devolucao set valor_total = 10 where id_acerto = %1").arg(acerto.id()));
    GeraDevolucao(acerto.id(), empresa.codigo(), [&] { ++remocoes; });
    // Still 2: with returns worth 10 the callback is not called.
    EXPECT_EQ(remocoes, 2);
    // coalesce turns a null into 0, so an empty field fails this check like a zero one does.
    EXPECT_NE(scalar(QStringLiteral("select coalesce(seq_nota_saida_devolucao, 0) from zorva_pec.acerto "
                                    "where id_acerto = %1")
                         .arg(acerto.id())),
              QStringLiteral("0"))
        << "with returns of value the invoices are generated";
}
