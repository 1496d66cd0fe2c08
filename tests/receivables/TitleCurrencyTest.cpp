// The currency of a receivable title: the conversion of a new title's value at the day's quotation
// (1 without one, yesterday's when the emission day's is 0), the interest and fine a collection
// kind's rates give by the installation's methods, what was received in each currency and which
// foreign rows the summary beneath the receipts shows, a settled foreign title's quotation, the
// profit and loss at a chosen index, and the receipts history of each kind with its sort by a
// column title.
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "MoedaTituloReceber.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
namespace moeda = moeda_titulo_receber;
using platform::Decimal;

namespace {

// One call may carry several statements separated by semicolons, as the clean-ups below do.
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}
// Reads the number from its text, so a case such as 5.381234 is exact and never passes through a
// binary floating point value.
Decimal d(const char16_t *t)
{
    return Decimal::fromText(t);
}
// An absent amount prints as "-", which keeps it apart from a zero in the expected strings.
QString texto(const std::optional<Decimal> &v)
{
    return v ? v->toString() : QStringLiteral("-");
}

// The library is attached once, before the first test of the suite; the tests then build their own
// titles and open the editor on them.
class ReceivableTitleCurrency : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// An index of the test with its quotations (days from today: value).
class Indice {
public:
    // The code is fixed and the destructor deletes by it, so two objects of this class must not
    // live at the same time. The days count from the database's current_date: -1 is yesterday, 60
    // is two months ahead. The value goes into the statement unquoted and must therefore be a
    // plain number with a decimal point.
    explicit Indice(std::initializer_list<std::pair<int, const char *>> cotacoes)
    {
        exec(QStringLiteral("insert into zorva_fin.indice (codigo_indice, descricao, sigla, cifra) "
                            "values (8591, 'MOEDA DE TESTE', 'MT$', 'MT$')"));
        for (const auto &[dia, valor] : cotacoes)
            exec(QStringLiteral("insert into zorva_fin.cotacao_indice (codigo_indice, data, valor) "
                                "values (8591, current_date + %1, %2)")
                     .arg(dia)
                     .arg(QLatin1String(valor)));
    }
    // The quotations go before the index whose code they carry. A test may already have deleted
    // them itself; deleting no rows is no error.
    ~Indice()
    {
        exec(QStringLiteral("delete from zorva_fin.cotacao_indice where codigo_indice = 8591;"
                            "delete from zorva_fin.indice where codigo_indice = 8591"));
    }
    // The statements above repeat this number as text, so a change here must be made there too.
    static constexpr qint64 codigo = 8591;
};

// Checks the two calculations alone, without an editor or a stored title. The results are compared
// as text, so the number of decimals counts as well: "10.00" and "10" would differ.
TEST_F(ReceivableTitleCurrency, AValueConvertsAtTheQuotationAndTheRatesGiveInterestAndFineByMethod)
{
    struct Conversao {
        const char16_t *valor;
        qint64 indice;
        const char16_t *cotacao;
        QString esperado; // open, total, converted, updated
    };
    // Index 1 gives no open value and no converted total, hence the two dashes. Any other index
    // here fills all four: 500.00 x 5.381234 = 2690.617, rounded to 2690.62, while the total stays
    // the 500.00 of the title's own currency.
    const Conversao conversoes[] = {
        {u"1000", 1, u"1", QStringLiteral("- - 1000.00 1000.00")},
        {u"500.00", 2, u"5.381234", QStringLiteral("2690.62 500.00 2690.62 2690.62")},
        {u"0.01", 2, u"5.5", QStringLiteral("0.06 0.01 0.06 0.06")}, // 0.055 half away from zero
    };
    for (const Conversao &c : conversoes) {
        const moeda::Conversao r = moeda::ConverteValor(d(c.valor), c.indice, d(c.cotacao));
        EXPECT_EQ(QStringList({texto(r.valorAberto), texto(r.valorTotalConvertido), r.valorConvertido.toString(),
                               r.valorAtualizado.toString()})
                      .join(u' '),
                  c.esperado)
            << c.indice;
    }
    struct Taxas {
        const char *mora, *multa, *metodoMora, *metodoMulta;
        QString esperado; // daily interest, fine
    };
    // All on a value of 500. For the interest, METODO_C passes the rate on as the daily amount
    // (2), while METODO_A and METODO_B take it as a percentage: 2% gives 10.0000 and 0.033% gives
    // 0.1650. For the fine it is METODO_C that takes the percentage (2% is 10.00), and an empty
    // method leaves the rate as the amount (2.00). A rate of 0 gives no amount at all, not a zero.
    const Taxas taxas[] = {
        {"2", "2", "METODO_C", "METODO_C", QStringLiteral("2 10.00")},
        {"2", "2", "METODO_A", "", QStringLiteral("10.0000 2.00")},
        {"0.033", "0", "METODO_B", "METODO_C", QStringLiteral("0.1650 -")},
        {"0", "0", "METODO_C", "METODO_C", QStringLiteral("- -")},
    };
    for (const Taxas &t : taxas) {
        const moeda::JurosMulta j = moeda::CalculaJurosMulta(
            d(u"500"), Decimal::fromText(QString::fromLatin1(t.mora)), Decimal::fromText(QString::fromLatin1(t.multa)),
            QString::fromLatin1(t.metodoMora), QString::fromLatin1(t.metodoMulta));
        EXPECT_EQ(texto(j.moraDiaria) + u' ' + texto(j.multa), t.esperado) << t.metodoMora;
    }
}

// Checks the choice of rows from a hand-filled configuration, without a database. The next test
// but one meets the same choice in the editor.
TEST_F(ReceivableTitleCurrency, TheSummaryShowsTheForeignRowsByConfigurationAndReceipts)
{
    using moeda::ConfiguracaoResumo;
    struct Caso {
        const char *nome;
        ConfiguracaoResumo c;
        QString esperado; // the labels of the rows shown
    };
    // The two configured symbols are filled in every case, even when the flag for the first
    // currency is off, so a row must be hidden by the flags and not for want of a symbol. The
    // receipt symbols are empty unless their flag is set.
    const auto config = [](bool existe, bool e1, int conta, bool i1, bool i2) {
        ConfiguracaoResumo c;
        c.existe = existe;
        c.temEstrangeira1 = e1;
        c.contaMoedaInternacional = conta;
        c.cifraEstrangeira1 = QStringLiteral("US$");
        c.cifraEstrangeira2 = QStringLiteral("G$");
        c.temInternacional1 = i1;
        c.temInternacional2 = i2;
        c.cifraInternacional1 = i1 ? QStringLiteral("€") : QString();
        c.cifraInternacional2 = i2 ? QStringLiteral("MT$") : QString();
        return c;
    };
    // Without a configuration nothing shows, even with foreign receipts. With one, the currencies
    // of the receipts take precedence over the configured ones: US$ and G$ appear only when there
    // is no foreign receipt and the account setting is 0. With the setting at 1 only receipt
    // currencies can appear. Each label ends in a space, which is part of the expected text.
    const Caso casos[] = {
        {"no configuration", config(false, true, 0, true, true), QString()},
        {"no foreign currency and no foreign receipt", config(true, false, 0, false, false), QString()},
        {"the configured currencies", config(true, true, 0, false, false),
         QStringLiteral("Liquidado (US$) |Liquidado (G$) ")},
        {"by account, without foreign receipts", config(true, true, 1, false, false), QString()},
        {"the receipt currencies", config(true, true, 0, true, false), QStringLiteral("Liquidado (€) ")},
        {"both receipt currencies by account", config(true, false, 1, true, true),
         QStringLiteral("Liquidado (€) |Liquidado (MT$) ")},
    };
    for (const Caso &k : casos) {
        const moeda::LinhasResumo l = moeda::Linhas(k.c);
        QStringList rotulos;
        // Only a shown row's label is collected; whatever text a hidden row holds is not checked.
        if (l.linha1)
            rotulos << l.rotulo1;
        if (l.linha2)
            rotulos << l.rotulo2;
        EXPECT_EQ(rotulos.join(u'|'), k.esperado) << k.nome;
    }
}

// A title of a new company in a currency, received or not.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Importadora De Teste LLC"), QStringLiteral("IMPORTADORA"),
                               QStringLiteral("12.345.678/0001-95"), QString(), true}};
    EspecieTitulo especie{{0, QStringLiteral("TMO")}};
    Empenho receita{{0, QStringLiteral("RECEITA DE TESTE"), 20}};
    // Held by pointer because its data needs the codes of the members above and is put together in
    // the constructor's body. As the last member it is also destroyed first, before the company,
    // customer, kind and revenue it refers to.
    std::unique_ptr<TituloReceber> titulo;
    // By default a title of 1000.00 in index 1 with nothing received. It is issued five days ago
    // and due in thirty; the profit and loss test depends on that due day.
    explicit Cenario(int indice = 1, const QString &valor = QStringLiteral("1000.00"),
                     const QString &recebido = QStringLiteral("0"))
    {
        TituloReceberDados t;
        t.numero = QStringLiteral("M-1");
        t.cliente = cliente.codigo();
        t.especieTitulo = especie.sequencial();
        t.empenho = receita.codigo();
        t.indice = indice;
        t.valor = valor;
        t.valorRecebido = recebido;
        t.emissao = QDate::currentDate().addDays(-5);
        t.vencimento = QDate::currentDate().addDays(30);
        titulo = std::make_unique<TituloReceber>(empresa, t);
    }
    qint64 chave() const { return titulo->sequencial(); }
};

// Opens the editor's fixture on the scenario's own company and title, so the scenario has to be
// built first and, declared earlier, outlives it.
struct Lista : EditorNoTitulo {
    explicit Lista(const Cenario &c) : EditorNoTitulo(c.empresa.codigo(), c.chave()) {}
};

TEST_F(ReceivableTitleCurrency, LeavingANewTitlesValueConvertsItAndGivesInterestAndFineOfTheCollectionKind)
{
    // The test's currency is quoted 0 on the emission day (today) and 4.5 the day before: the
    // conversion query takes yesterday's as today's quotation.
    Indice indice({{-1, "4.5"}, {0, "0"}});
    // Declared after the index and before the editor: on leaving the test the editor goes first,
    // then the title, and the currency last.
    Cenario c;
    Lista l(c);
    l.mostra(true, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // The national currency: only the converted and updated values.
        l.campo("CODIGO_INDICE", 1);
        l.campo("VALOR", QStringLiteral("1000"));
        // The handler is called directly, since setting a field from the test moves no focus.
        // Index and value must both be set before it, because it calculates from them.
        e.DBEdit_ValorExit();
        // Both stay empty, as the direct calculation gives no amount for index 1.
        EXPECT_EQ(l.valor("VALOR_ABERTO") + u'|' + l.valor("VALOR_TOTAL_CONVERTIDO"), QStringLiteral("|"));
        // A field's text drops the trailing zeros, so it reads 1000 where the direct calculation
        // printed 1000.00.
        EXPECT_EQ(l.valor("VALOR_CONVERTIDO") + u' ' + l.valor("VALOR_ATUALIZADO"), QStringLiteral("1000 1000"));
        // The panel must be hidden here. isHidden looks at the widget's own state and does not
        // depend on whether its parents are on screen, as isVisible would.
        EXPECT_FALSE(e.Panel_MoedaEstrangeira->isHidden() == false);
        // A foreign currency whose emission day's quotation is 0: the conversion query takes
        // yesterday's for today's; the value converts at the day's quotation (0).
        l.campo("CODIGO_INDICE", Indice::codigo);
        l.campo("VALOR", QStringLiteral("200"));
        e.DBEdit_ValorExit();
        EXPECT_EQ(l.valor("COTACAO_HOJE"), QStringLiteral("4.5"));
        // The total is the value in the title's own currency, so it stays 200 whatever the
        // quotation.
        EXPECT_EQ(l.valor("VALOR_TOTAL_CONVERTIDO"), QStringLiteral("200"));
        EXPECT_TRUE(e.CotacaoIndice(Indice::codigo).isZero());
        EXPECT_TRUE(e.Panel_MoedaEstrangeira->isHidden() == false);
        EXPECT_EQ(e.Label_CifraTitulo->text(), QStringLiteral("MT$"));
        // No quotation at all: 1.
        exec(QStringLiteral("delete from zorva_fin.cotacao_indice where codigo_indice = 8591"));
        // A missing quotation counts as 1, unlike a stored 0, which was returned as 0 just above.
        EXPECT_EQ(e.CotacaoIndice(Indice::codigo).toString(), QStringLiteral("1"));
        // The value is the same as before; the second call recalculates it with the new quotation,
        // 200 x 1 = 200.
        e.DBEdit_ValorExit();
        EXPECT_EQ(l.valor("VALOR_CONVERTIDO"), QStringLiteral("200"));

        // "Diversos" with a collection kind of rates 2 and 2 on 500, by each method.
        l.campo("CODIGO_INDICE", 1);
        l.campo("VALOR", QStringLiteral("500"));
        // The rates are put straight into the editor, in place of choosing a collection kind that
        // carries them.
        e.mora = d(u"2");
        e.multa = d(u"2");
        struct Metodo {
            const char *mora, *multa;
            QString esperado;
        };
        // The same 2 and 2 on 500 as in the direct calculation: METODO_C gives interest 2 and fine
        // 10, METODO_A the reverse.
        for (const Metodo &m : {Metodo{"METODO_C", "METODO_C", QStringLiteral("2 10")},
                                Metodo{"METODO_A", "METODO_A", QStringLiteral("10 2")}}) {
            // Both settings live for one round of the loop and must be in place before the handler
            // runs.
            Configuracao calculoMora("calculo_mora", QString::fromLatin1(m.mora));
            Configuracao calculoMulta("calculo_multa", QString::fromLatin1(m.multa));
            e.DBEdit_ValorExit();
            EXPECT_EQ(l.valor("MORA_DIARIA") + u' ' + l.valor("MULTA"), m.esperado) << m.mora;
            // Amounts that come from the collection kind's rates may not be typed over, so both
            // fields are locked.
            EXPECT_FALSE(e.DBEdit_Mora->isEnabled());
            EXPECT_FALSE(e.DBEdit_Multa->isEnabled());
        }
        // With the rates emptied the handler has to unlock both fields. Without another call they
        // would keep the locked state of the last round.
        e.mora = Decimal();
        e.multa = Decimal();
        e.DBEdit_ValorExit();
        EXPECT_TRUE(e.DBEdit_Mora->isEnabled());
        EXPECT_TRUE(e.DBEdit_Multa->isEnabled());
    });
}

// The receipts are stored straight in their tables, one of each path that feeds the summary, and
// the editor is then opened once for each value of the account setting.
TEST_F(ReceivableTitleCurrency, TheReceivedAmountsAreSummedByCurrencyBeneathTheReceipts)
{
    // A dollar title (the first configured foreign currency) received through the bank in reais
    // and in euros, by cheque, and on two invoices, one settled by an exchange movement.
    Cenario c(2, QStringLiteral("500.00"));
    const qint64 t = c.chave();
    // One arg call is enough, since it replaces every %1 in the text. Only the bank receipts take
    // their number from the sequence; the cheque and invoice receipts have fixed ones because the
    // link and the exchange movement refer to them.
    exec(QStringLiteral(
             "insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
             "  data_recebimento, valor, valor_liquido, moeda_recebimento, id_movimento_bancario) values "
             "  (nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date - 4, 100, 100, 1, 8591101),"
             "  (nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date - 3, 40, 40, 4, 8591102);"
             "insert into zorva_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, "
             "  sequencial_titulo_receber, data_recebimento, valor, valor_liquido, moeda_recebimento) values "
             "  (8591201, %1, current_date - 2, 30, 30, 1);"
             "insert into zorva_fin.cheque_pre (sequencial_cheque_pre, numero_cheque) values (8591211, '000777');"
             "insert into zorva_fin.link_recebimento_cheque values (8591201, 8591211);"
             "insert into zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, "
             "  data_recebimento, valor, valor_liquido, valor_cotacao) values "
             "  (8591301, %1, current_date - 1, 50, 50, 5), (8591302, %1, current_date, 20, 20, 4);"
             "insert into zorva_fin.movimento_contrato_cambio (id_movimento_contrato_cambio, "
             "  id_recebimento_fatura, valor, taxa_conversao) values (8591311, 8591301, 10, 5.0049)")
             .arg(t));
    // Declared after the scenario, so it runs before the title is destroyed, and it runs however
    // the test ends.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.movimento_contrato_cambio where id_movimento_contrato_cambio = "
                            "8591311; delete from zorva_fin.cheque_pre where sequencial_cheque_pre = 8591211"));
    });
    struct Caso {
        const char *conta; // CONTA_MOEDA_INTERNACIONAL
        QString esperado;  // N E1 E2 dollar, and the labels of the foreign rows shown
    };
    // In figures, 10 x 5.0049 = 50.049 rounds to 50.05, so N is 100 + 30 + 50.05 = 180.05, and the
    // dollar column is 100 + 30 + 5 = 135. The euro receipt of 40 enters neither. With the setting
    // at 1 it becomes E1 in place of the invoices' 70, while the label reads € in both cases.
    const Caso casos[] = {
        // N: 100 + 30 + round(10 x 5.0049, 2); E1: the dollar invoices 50 + 20; the dollar column:
        // the national bank and cheque receipts and 20 / 4 of the invoice without a movement.
        {"0", QStringLiteral("180.05 70 0 135 | Liquidado (€) ")},
        // By account: the first foreign receipt currency (euro).
        {"1", QStringLiteral("180.05 40 0 135 | Liquidado (€) ")},
    };
    for (const Caso &k : casos) {
        // Set before the editor is built and, declared earlier, still in place until the editor is
        // gone.
        Configuracao conta("conta_moeda_internacional", QString::fromLatin1(k.conta));
        Lista l(c);
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            platform::db::Query &r = *e.Q_Resumo;
            // Reads a column of the summary's current row; the query is already open when the
            // editor is shown.
            const auto v = [&r](const char *n) { return r.fieldByName(QString::fromLatin1(n)).asString(); };
            QStringList linhas;
            if (e.Linha_LiquidadoE1->isHidden() == false)
                linhas << e.Label_LiquidadoE1->text();
            if (e.Linha_LiquidadoE2->isHidden() == false)
                linhas << e.Label_LiquidadoE2->text();
            EXPECT_EQ(QStringList({v("VALOR_LIQUIDO_N"), v("VALOR_LIQUIDO_E1"), v("VALOR_LIQUIDO_E2"),
                                   v("VALOR_LIQUIDO_DOLAR"), QStringLiteral("|"), linhas.join(u'|')})
                          .join(u' '),
                      k.esperado)
                << "conta " << k.conta;
            EXPECT_EQ(e.Label_MoedaNacional->text(), QStringLiteral("Moeda Nacional (R$) "));
            EXPECT_TRUE(e.Panel_MoedaEstrangeira->isHidden() == false) << "a dollar title";
            EXPECT_EQ(e.Label_CifraTitulo->text(), QStringLiteral("US$"));
            // Once something has been received the title's currency can no longer be changed.
            EXPECT_FALSE(e.DBEdit_Moeda->isEnabled()) << "received";
        });
    }

    // Without foreign receipts, the configured currencies' rows.
    Cenario semEstrangeiro(2);
    // The first title and its euro receipt are still stored at this point. If the summary did not
    // keep to its own title, the € row would appear here instead of the configured ones.
    Configuracao conta("conta_moeda_internacional", QStringLiteral("0"));
    Lista l(semEstrangeiro);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_TRUE(e.Linha_LiquidadoE1->isHidden() == false);
        EXPECT_TRUE(e.Linha_LiquidadoE2->isHidden() == false);
        EXPECT_EQ(e.Label_LiquidadoE1->text() + u'|' + e.Label_LiquidadoE2->text(),
                  QStringLiteral("Liquidado (US$) |Liquidado (G$) "));
    });
}

// Received equals value, 500 of 500, which makes the title settled.
TEST_F(ReceivableTitleCurrency, ASettledForeignTitleShowsNoQuotationForTodayAfterATabChange)
{
    Cenario c(2, QStringLiteral("500.00"), QStringLiteral("500.00"));
    // The receipt itself is in index 1, the national currency, though the title is in dollars.
    exec(QStringLiteral("insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
                        "data_recebimento, valor, valor_liquido, moeda_recebimento) values "
                        "(nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date, 2700, 2700, 1)")
             .arg(c.chave()));
    Lista l(c);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // Shows that a quotation was there on opening, so the 0 below comes from the tab change
        // and not from an empty start.
        EXPECT_NE(l.valor("COTACAO_HOJE"), QStringLiteral("0"));
        // Qt reports the change of tab during this call, so the result can be checked on the next
        // line.
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        EXPECT_EQ(l.valor("COTACAO_HOJE"), QStringLiteral("0"));
    });
}

// The value is taken at the due day, not today, and from the latest quotation up to that day.
TEST_F(ReceivableTitleCurrency, TheProfitAndLossIsTheOpenValueAtTheChosenIndexOnTheDueDate)
{
    // The due day, thirty days ahead, lies between the two. The 9 of day 60 is later than it and
    // must not be used: 1000 x 3.25 = 3250, where the wrong one would give 9000.
    Indice indice({{-10, "3.25"}, {60, "9"}});
    Cenario c;
    Lista l(c);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.campo("CODIGO_INDICE_LUCRO_PERDA", Indice::codigo);
        // As with the value field, the exit handler is called by hand once the index is set.
        e.DBLookupComboBox_IndiceLucroPerdaExit();
        // 1000 open at the quotation of the due day (in 30 days: the one of 10 days ago).
        EXPECT_EQ(l.valor("VALOR_LUCRO_PERDA"), QStringLiteral("3250"));
    });
}

// Each kind of receipt gets its own day, from five days ago to yesterday, and its own amount, so
// every row can be recognised and the order is certain.
TEST_F(ReceivableTitleCurrency, TheReceiptsHistoryListsEachKindOfReceiptAndSortsByAColumnTitle)
{
    Cenario c(1, QStringLiteral("1000.00"), QStringLiteral("0"));
    const qint64 t = c.chave();
    ContaCorrente conta{{341, QStringLiteral("77123"), QStringLiteral("4"), QStringLiteral("CONTA DE TESTE")}};
    // The text mentions %2 before %1; arg fills the lowest number first, not the first in the
    // text, so the title must be passed before the account. The two pending-table rows differ in
    // situation: the 'P' one of 40 must be listed, the 'A' one of 99 must not.
    exec(QStringLiteral(
             "insert into zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, "
             "  tipo_movimento, documento, data_movimento, valor) values (8591401, %2, 'TED', 'DOC-1', "
             "  current_date - 4, 300);"
             "insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
             "  id_movimento_bancario, data_recebimento, valor, valor_liquido) values "
             "  (nextval('zorva_fin.sq_recebimento_titulo'), %1, 8591401, current_date - 5, 300, 300),"
             "  (nextval('zorva_fin.sq_recebimento_titulo'), %1, NULL, current_date - 4, 120, 120);"
             "insert into zorva_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, "
             "  sequencial_titulo_receber, data_recebimento, valor, valor_liquido) values "
             "  (8591501, %1, current_date - 3, 80, 80);"
             "insert into zorva_fin.cheque_pre (sequencial_cheque_pre, numero_cheque, codigo_banco, codigo_agencia, "
             "  numero_conta, id_transacao_liquidacao) values (8591511, '000815', 237, '1207', '40331-2', 'CHQ-9');"
             "insert into zorva_fin.link_recebimento_cheque values (8591501, 8591511);"
             "insert into zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, "
             "  data_recebimento, valor, valor_liquido, numero_fatura) values (8591601, %1, current_date - 2, 60, "
             "  60, 'FT-1');"
             "insert into zorva_ger.recebimento_fatura_wf (id_recebimento_fatura_wf, sequencial_titulo_receber, "
             "  data_recebimento, valor, valor_liquido, situacao) values "
             "  (8591701, %1, current_date - 1, 40, 40, 'P'), (8591702, %1, current_date - 1, 99, 99, 'A')")
             .arg(t)
             .arg(conta.sequencial()));
    // Declared after the account, so the bank movement is deleted before the account it refers to
    // is destroyed.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.movimento_bancario where id_movimento_bancario = 8591401;"
                            "delete from zorva_fin.cheque_pre where sequencial_cheque_pre = 8591511;"
                            "delete from zorva_ger.recebimento_fatura_wf where id_recebimento_fatura_wf = 8591702"));
    });
    Lista l(c);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        platform::db::Query &b = *e.Q_Baixa;
        // Walks the whole query and leaves it on its last row. The settlement date is reduced to
        // "d" or "-", since the date itself changes with the day of the run. The inner l is the
        // row's text, not the editor's fixture.
        const auto linhas = [&b] {
            QStringList out;
            for (b.first(); !b.eof(); b.next()) {
                QStringList l;
                for (const char *c : {"ESPECIE", "DOCUMENTO", "BANCO", "CONTA", "SITUACAO", "VALOR_LIQUIDO"})
                    l << b.fieldByName(QString::fromLatin1(c)).asString();
                l << (b.fieldByName(QStringLiteral("DATA_LIQUIDACAO")).isNull() ? QStringLiteral("-")
                                                                                : QStringLiteral("d"));
                out << l.join(u' ');
            }
            return out;
        };
        // The rows come by receipt day, oldest first. A receipt without a bank movement has an
        // empty kind and zeros for document, bank and account. An invoice receipt shows the
        // title's number M-1, not its own FT-1, and only the one from the pending table reads as
        // waiting for approval.
        EXPECT_EQ(linhas(), QStringList({QStringLiteral("TED DOC-1 341 77123 Aprovação 300 d"),
                                         QStringLiteral(" 0 0 0 Aprovação 120 d"),
                                         QStringLiteral("PRE 000815 237 40331-2 Aprovação 80 -"),
                                         QStringLiteral("FAT M-1 0 0 Aprovação 60 -"),
                                         QStringLiteral("FAT M-1 0 0 Aguardando Aprovação 40 -")}));
        // Depends on the walk just done: the query still stands on the last row, the receipt of
        // 40. The display text carries the two decimals and the comma that the plain field text
        // lacks.
        EXPECT_EQ(b.fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("40,00"));
        // A click on "Valor Líquido" sorts by it.
        e.grd_Baixa->onTitleClick(e.grd_Baixa->columnByField(QStringLiteral("valor_liquido")));
        // The rows stood at 300, 120, 80, 60, 40, so the click has to turn the whole list round.
        // The order must also be numeric: sorted as text, 120 and 300 would come before 40.
        QStringList valores;
        for (b.first(); !b.eof(); b.next())
            valores << b.fieldByName(QStringLiteral("VALOR_LIQUIDO")).asString();
        EXPECT_EQ(valores.join(u' '), QStringLiteral("40 60 80 120 300"));
    });
}

} // namespace
