// The money of a title's document: the net amount due today as a table of dated cases, the exit
// rules that keep fine, interests and discounts consistent, a new title's values in its currency,
// and the quotation of the currency read from the database.
#include "PayablesFixture.h"
#include "ValoresTituloPagar.h"

using namespace payables_tests;
using namespace valores_titulo_pagar;
using platform::Currency;

namespace {

// 12/12/2026 is a Saturday.
const QDate kSabado(2026, 12, 12), kDomingo(2026, 12, 13), kSegunda(2026, 12, 14), kTerca(2026, 12, 15);

// Sets the value and leaves the other fields at their defaults, so each case below states just
// what matters to it.
Titulo titulo(const char *valor)
{
    Titulo t;
    t.valor = dinheiro(valor);
    return t;
}

// The expected amount is compared as text with toString, which drops trailing zeros: 1003.50 is
// written "1003.5".
struct CasoLiquido {
    const char *nome;
    Titulo titulo;
    QDate hoje;
    const char *esperado;
};

} // namespace

TEST(PayableNetAmount, FollowsTheStepsOfTheDay)
{
    // A due date on a weekend isn't overdue until after the Monday. Once it is, the days count
    // from the original date: from Saturday the 12th to Tuesday the 15th is 3 days, so 1000 + 20 +
    // 3 * 1 = 1023.
    Titulo sabadoComMulta = titulo("1000.00");
    sabadoComMulta.vencimentoOriginal = kSabado;
    sabadoComMulta.multa = dinheiro("20.00");
    sabadoComMulta.moraDiaria = dinheiro("1.00");
    Titulo domingoComMulta = sabadoComMulta;
    domingoComMulta.vencimentoOriginal = kDomingo;

    // Fixed interest is added whatever the day: seen on the 15th, before the due date of the 20th,
    // the title already costs 1000 + 5 = 1005.
    Titulo jurosFixos = titulo("1000.00");
    jurosFixos.vencimentoOriginal = QDate(2026, 12, 20);
    jurosFixos.valorJuros = dinheiro("5.00");

    // The discount is a percentage unless the flag is cleared, as the next title does. 10 % of 500
    // leaves 450 through the 15th, and from the 16th the full 500 is due.
    Titulo descontoPercentual = titulo("500.00");
    descontoPercentual.vencimentoOriginal = QDate(2026, 12, 30);
    descontoPercentual.desconto = dinheiro("10");
    descontoPercentual.dataDesconto = kTerca;
    Titulo descontoValor = descontoPercentual;
    descontoValor.descontoPercentual = false;
    descontoValor.desconto = dinheiro("30.00");

    // From the 15th to the 20th is 5 days, and 5 * 2.00 = 10 comes off, leaving 490.
    Titulo diario = titulo("500.00");
    diario.vencimentoOriginal = QDate(2026, 12, 20);
    diario.descontoDiario = dinheiro("2.00");

    // The percentage is taken from the full value and not from the abated one: 500 - 50 - 50 =
    // 400, where 10 % of 450 would give 405. The daily discount would take off another 10 and is
    // left out while a discount applies.
    Titulo abatidoComOsDois = descontoPercentual;
    abatidoComOsDois.vencimentoOriginal = QDate(2026, 12, 20);
    abatidoComOsDois.abatimento = dinheiro("50.00");
    abatidoComOsDois.descontoDiario = dinheiro("2.00");
    // Without the discount the daily one counts again: 500 - 50 - 5 * 2 = 440.
    Titulo abatidoSoDiario = abatidoComOsDois;
    abatidoSoDiario.desconto = Currency();

    // Fine, daily interest and slip fee are all set, to show that a settlement date overrides them
    // and the result is 0.
    Titulo liquidado = sabadoComMulta;
    liquidado.baixa = kSegunda;
    liquidado.taxaBoleto = dinheiro("3.50");

    Titulo taxa = jurosFixos;
    taxa.valorJuros = Currency();
    taxa.taxaBoleto = dinheiro("3.50");

    // The original due date stays unset. The interest is 46371 * 0.01 = 463.71, and with the fine
    // that makes 1000 + 20 + 463.71 = 1483.71. The 9.00 of daily discount must have no effect.
    Titulo semVencimento = titulo("1000.00");
    semVencimento.multa = dinheiro("20.00");
    semVencimento.moraDiaria = dinheiro("0.01");
    semVencimento.descontoDiario = dinheiro("9.00");

    const CasoLiquido casos[] = {
        {"due on a Saturday, seen on the Monday: not overdue", sabadoComMulta, kSegunda, "1000"},
        {"due on a Sunday, seen on the Monday: not overdue", domingoComMulta, kSegunda, "1000"},
        {"due on a Saturday, seen on the Tuesday: fine and 3 days", sabadoComMulta, kTerca, "1023"},
        {"fixed interest before the due date", jurosFixos, kTerca, "1005"},
        {"10 % discount up to and including its date", descontoPercentual, kTerca, "450"},
        {"10 % discount the day after its date", descontoPercentual, kTerca.addDays(1), "500"},
        {"a discount of an amount", descontoValor, kTerca, "470"},
        {"daily discount for 5 days before the original due date", diario, kTerca, "490"},
        {"abatement with both discounts: only the discount", abatidoComOsDois, kTerca, "400"},
        {"abatement with the daily discount only", abatidoSoDiario, kTerca, "440"},
        {"settled: nothing due", liquidado, kTerca, "0"},
        {"slip fee added", taxa, kTerca, "1003.5"},
        // The zero date: overdue since 30/12/1899, 46371 days of daily interest, no daily discount.
        {"no original due date", semVencimento, kTerca, "1483.71"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorLiquidoHoje(c.titulo, c.hoje).toString(), QString::fromLatin1(c.esperado)) << c.nome;
}

TEST(PayableDocumentRules, KeepInterestsAndDiscountsApart)
{
    // regra is the rule run when the user leaves a field. Each case gives the document before it
    // and the whole state expected after it.
    struct Caso {
        const char *nome;
        void (*regra)(Documento &);
        Documento antes;
        Documento depois;
    };
    // Each document starts with a value of 201.00 and the adjustment sets the rest. An empty
    // adjustment therefore means that the other fields must end up at their defaults.
    const auto doc = [](auto ajuste) {
        Documento d;
        d.valor = dinheiro("201.00");
        ajuste(d);
        return d;
    };
    const Caso casos[] = {
        // 0,5 % of 201,00 is 1,005: stored as 1,01, as the server rounds a numeric (a double would
        // hold 1.00499... and give 1,00).
        {"fine rate gives the fine in cents", SaiTaxaMulta, doc([](Documento &d) { d.jurosMulta = dinheiro("0.5"); }),
         doc([](Documento &d) {
             d.jurosMulta = dinheiro("0.5");
             d.multa = dinheiro("1.01");
         })},
        {"no fine rate keeps the fine", SaiTaxaMulta, doc([](Documento &d) { d.multa = dinheiro("7"); }),
         doc([](Documento &d) { d.multa = dinheiro("7"); })},
        {"daily-interest rate clears the fixed interest", SaiTaxaMora, doc([](Documento &d) {
             d.jurosMora = dinheiro("1");
             d.valorJuros = dinheiro("5");
         }),
         doc([](Documento &d) {
             // 1 % of 201.00 is 2.01 a day. The fixed interest of 5 is missing from this state
             // because the rule clears it.
             d.jurosMora = dinheiro("1");
             d.moraDiaria = dinheiro("2.01");
         })},
        {"fixed interest clears the daily interest and its rate", SaiValorJuros, doc([](Documento &d) {
             // The opposite of the case before: here the fixed interest was entered last, so it
             // stays, and both the daily amount and its rate go.
             d.jurosMora = dinheiro("1");
             d.moraDiaria = dinheiro("2.01");
             d.valorJuros = dinheiro("5");
         }),
         doc([](Documento &d) { d.valorJuros = dinheiro("5"); })},
        {"a discount clears the daily discount", SaiDesconto, doc([](Documento &d) {
             d.desconto = dinheiro("10");
             d.dataDesconto = kTerca;
             d.descontoDiario = dinheiro("2");
         }),
         doc([](Documento &d) {
             d.desconto = dinheiro("10");
             d.dataDesconto = kTerca;
         })},
        {"no discount clears its date", SaiDesconto, doc([](Documento &d) { d.dataDesconto = kTerca; }),
         doc([](Documento &) {})},
        {"a daily discount clears the discount and its date", SaiDescontoDiario, doc([](Documento &d) {
             // Both kinds of discount are filled in, as in the case of SaiDesconto above. The rule
             // of the field just left decides which one survives.
             d.desconto = dinheiro("10");
             d.dataDesconto = kTerca;
             d.descontoDiario = dinheiro("2");
         }),
         doc([](Documento &d) { d.descontoDiario = dinheiro("2"); })},
    };
    for (const auto &c : casos) {
        // The rule changes its argument, so it runs on a copy. Fields that a rule should leave
        // alone are compared too, so a side effect on them fails the case.
        Documento d = c.antes;
        c.regra(d);
        EXPECT_EQ(d.multa, c.depois.multa) << c.nome;
        EXPECT_EQ(d.moraDiaria, c.depois.moraDiaria) << c.nome;
        EXPECT_EQ(d.jurosMora, c.depois.jurosMora) << c.nome;
        EXPECT_EQ(d.valorJuros, c.depois.valorJuros) << c.nome;
        EXPECT_EQ(d.desconto, c.depois.desconto) << c.nome;
        EXPECT_EQ(d.descontoDiario, c.depois.descontoDiario) << c.nome;
        EXPECT_EQ(d.dataDesconto, c.depois.dataDesconto) << c.nome;
    }

    // The comparison is strict: a discount date on the 15th is after the due date of the 14th,
    // while one on the due date itself is accepted.
    Documento datas;
    datas.vencimento = kSegunda;
    datas.dataDesconto = kTerca;
    EXPECT_TRUE(DescontoAposVencimento(datas));
    datas.dataDesconto = kSegunda;
    EXPECT_FALSE(DescontoAposVencimento(datas));
}

TEST(PayableDocumentRules, ANewTitlesValuesFollowItsCurrency)
{
    // With a quotation of 1 the value in the currency and the converted value are the same.
    const auto real = ValoresDoNovoTitulo(dinheiro("100.00"), QStringLiteral("1"), dinheiro("1"));
    EXPECT_EQ(real.valorTitulo, dinheiro("100"));
    EXPECT_EQ(real.valorTotal, dinheiro("100"));
    // The total and the open amount stay in the title's own currency at 100, while the title's
    // value and the updated value are converted: 100 * 5.3812 = 538.12.
    const auto dolar = ValoresDoNovoTitulo(dinheiro("100.00"), 2, dinheiro("5.3812"));
    EXPECT_EQ(dolar.valorTotal, dinheiro("100"));
    EXPECT_EQ(dolar.valorTitulo, dinheiro("538.12"));
    EXPECT_EQ(dolar.valorAtualizado, dinheiro("538.12"));
    EXPECT_EQ(dolar.valorAberto, dinheiro("100"));
}

class PayableQuotation : public PayablesTest {};

TEST_F(PayableQuotation, ReadsTheCurrencyOfTheDay)
{
    // Neither quotation is from today, so the lookup has to fall back on the most recent one, 3
    // days old, and not on the older 6.0. Currency 9002 has no quotation at all.
    exec(QStringLiteral(
        "insert into zorva_fin.indice (codigo_indice, descricao, cifra) values (9001, 'Moeda de Teste', 'MT$'),"
        " (9002, 'Sem Cotação', 'SC$');"
        "insert into zorva_fin.cotacao_indice (codigo_indice, data, valor) values "
        " (9001, current_date - 3, 6.1234), (9001, current_date - 10, 6.0)"));
    EXPECT_EQ(CotacaoIndiceHoje(BaseDados(), 9001), dinheiro("6.1234"));
    EXPECT_EQ(CotacaoIndiceHoje(BaseDados(), 9002), dinheiro("1")) << "no quotation counts 1";
    EXPECT_EQ(CifraMoeda(BaseDados(), 9001), QStringLiteral("MT$"));
    EXPECT_TRUE(DescricaoIndice(BaseDados(), QStringLiteral("77777")).isNull()) << "Moeda Inválida";

    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The text shows today's date although the quotation is 3 days old, and rounds it to three
    // decimals: 6.1234 becomes 6,123.
    EXPECT_EQ(CotacaoDia(BaseDados(), 9001).value_or(QString()), hoje + QStringLiteral(" - 6,123"));
    // Both codes are read from the configuration, so the checks hold whichever currencies are set
    // there.
    const QString nacional = sql(QStringLiteral("select moeda_nacional from zorva.config_zorva"));
    const QString dolar = sql(QStringLiteral("select moeda_estrangeira1 from zorva.config_zorva"));
    EXPECT_FALSE(CotacaoDia(BaseDados(), nacional)) << "national currency";
    EXPECT_FALSE(CotacaoDia(BaseDados(), dolar)) << "first foreign currency";
    EXPECT_FALSE(CotacaoDia(BaseDados(), QString())) << "no currency";

    // The foreign currency shows the exchange closing and the national one doesn't, although
    // CotacaoDia gives no text for either.
    EXPECT_TRUE(MostraFechamentoCambio(BaseDados(), dolar));
    EXPECT_FALSE(MostraFechamentoCambio(BaseDados(), nacional));
    // The quotations carry the currency's code, so they are deleted before the currencies
    // themselves.
    exec(QStringLiteral("delete from zorva_fin.cotacao_indice where codigo_indice in (9001, 9002);"
                        "delete from zorva_fin.indice where codigo_indice in (9001, 9002)"));
}
