// The receivable-title list in the library's own process: the states and the key a caller sets,
// the criteria and how their texts are read (hostile text included), the status boxes, ordering
// by a header click, the row colours, the slip marks that are never stored, the export's layout,
// the listing, and the editor on a title: changed and stored in one transaction, or only viewed.
#include "Builders.h"
#include "ContasReceber.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

// Returns the single value of a query as text, so the tests compare it with strings, a count of
// three rows with "3" for example.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class ReceivableTitleList : public testing::Test {
protected:
    // Runs once, before the first test of the suite, because each test then builds windows that
    // need the library attached.
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company, a client, a species and a ledger account, and titles open and not due, open and
// overdue, and settled.
struct Cenario {
    // The order of these members matters. The titles further down are built by dados(), which
    // reads cliente, especie, empenho and hoje, and C++ initialises members in the order they are
    // declared. On destruction the order is reversed, so the titles go before the company, client,
    // species and account they refer to.
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Açougue Teste, Filial Centro"), QStringLiteral("AÇOUGUE TESTE"),
                               QStringLiteral("45.210.338/0001-91"), QString()}};
    EspecieTitulo especie{{0, QStringLiteral("TRX")}};
    Empenho empenho;
    // Taken once per scenario, so that the due, issue and settlement dates of its titles, and the
    // dates the tests expect, are all counted from the same day.
    const QDate hoje = QDate::currentDate();
    TituloReceber aberto{empresa, dados("A-1", hoje.addDays(10), {}, "1500.50")};
    TituloReceber vencido{empresa, dados("V-1", hoje.addDays(-3), {}, "200.00")};
    // Issued 30 days ago, settled 21 days ago and due 20 days ago. It is past its due date as
    // well, yet the tests expect it among the settled titles and not among the overdue ones.
    TituloReceber liquidado{empresa, dados("L-1", hoje.addDays(-20), hoje.addDays(-21), "99.99")};
    // Fills one title from its number, due date, settlement date and value. A title with a
    // settlement date counts as received in full (L-1: 99.99 of 99.99); without one, the received
    // value is "0". It runs while the scenario is still being constructed, so it may only read
    // members declared above the titles.
    TituloReceberDados dados(const char *numero, QDate vencimento, std::optional<QDate> baixa, const char *valor) const
    {
        TituloReceberDados d;
        d.numero = QString::fromLatin1(numero);
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = hoje.addDays(-30);
        d.vencimento = vencimento;
        d.baixa = baixa;
        d.valor = QString::fromLatin1(valor);
        d.valorRecebido = baixa ? d.valor : QStringLiteral("0");
        return d;
    }
    // The order is that of creation. The expected lists of the tests are written the same way, {a,
    // v, s}, and are compared with sorted keys, so they rely on the keys growing from one created
    // title to the next.
    QList<qint64> meus() const { return {aberto.sequencial(), vencido.sequencial(), liquidado.sequencial()}; }
};

// The list shown, as the clerk sees it.
struct Lista {
    // Declared before the window, so the scripted answers exist when the window is built and are
    // still there while it is destroyed.
    ui::ScriptedUi roteiro;
    // Owns the window; w and q below are only references into it and must stay declared after it.
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &w = *w_;
    platform::db::Query &q = *w.Q_Titulo_Receber;
    // The window is really shown, since Qt reports a child as visible only when its window is, and
    // several tests check isVisible().
    Lista() { w.show(); }
    // Sets the boxes with setChecked(), which in Qt emits toggled() but not clicked(). That lets a
    // test ask for any combination, including all three off, which is expected to list every title
    // of the scenario.
    void estados(bool abertos, bool liquidados, bool vencidos)
    {
        w.CheckBox_Abertos->setChecked(abertos);
        w.CheckBox_Liquidados->setChecked(liquidados);
        w.CheckBox_Vencidos->setChecked(vencidos);
    }
    // Presses the search button under guarded(), so a test can go on after a search that fails and
    // look at whether the query is open.
    void pesquisa()
    {
        ui::guarded([this] { w.B_PesquisaClick(w.B_Pesquisa); });
    }
    // Enters one criterion and searches. The field must be chosen first, because the operators on
    // offer depend on it: field 21 leaves only "Entre" in the second box.
    void criterio(int campo, const QString &operador, const QString &texto)
    {
        w.ComboBox1->setCurrentIndex(campo);
        // findText() gives -1 for an operator the field does not offer, and the box is then left
        // with nothing selected.
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(operador));
        w.Word_Search->setText(texto);
        pesquisa();
    }
    // The keys shown among `deles`, in the order shown.
    QList<qint64> emOrdem(const QList<qint64> &deles) const
    {
        // Rows of other titles are passed over, so a test does not depend on what else the
        // database holds. A closed query gives an empty list, which looks the same as a search
        // without matches. A title on two rows appears twice.
        QList<qint64> out;
        if (!q.active())
            return out;
        const platform::db::Field &k = q.fieldByName(QStringLiteral("CHAVE"));
        for (int i = 0; i < q.recordCount(); ++i)
            if (deles.contains(q.valueAt(i, k).toLongLong()))
                out << q.valueAt(i, k).toLongLong();
        return out;
    }
    // Sorted by key, for the tests that ask which titles are shown and not in what order.
    // Duplicates are kept, so a title listed twice does not equal a list naming it once.
    QList<qint64> chaves(const QList<qint64> &deles) const
    {
        QList<qint64> out = emOrdem(deles);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Moves the list's cursor to the title and returns false when it is not among the loaded rows;
    // the tests assert on this before they read fields or open the editor.
    bool posiciona(qint64 chave) { return q.locate(QStringLiteral("CHAVE"), chave); }
};

TEST_F(ReceivableTitleList, StatesAndTheKeyACallerSetsChooseTheTitles)
{
    // Declared before the list, so the window is destroyed first and the stored rows after it.
    Cenario c;
    Lista l;
    const qint64 a = c.aberto.sequencial(), v = c.vencido.sequencial(), s = c.liquidado.sequencial();
    struct Caso {
        bool abertos, liquidados, vencidos;
        QList<qint64> esperado;
    };
    // An overdue title is not an open one here: "Abertos" alone gives only A-1, and V-1 needs
    // "Vencidos". With no box checked the state does not restrict the list, so the last case
    // expects the same three titles as all boxes checked.
    const Caso casos[] = {
        {true, false, false, {a}},     {true, true, false, {a, s}},      {true, false, true, {a, v}},
        {false, true, false, {s}},     {false, true, true, {v, s}},      {false, false, true, {v}},
        {true, true, true, {a, v, s}}, {false, false, false, {a, v, s}},
    };
    for (const auto &k : casos) {
        l.estados(k.abertos, k.liquidados, k.vencidos);
        l.pesquisa();
        EXPECT_EQ(l.chaves(c.meus()), k.esperado) << k.abertos << k.liquidados << k.vencidos;
    }

    // A caller's key: the one title whatever the flags, compared with "=".
    for (const char *flag : {"S", "N", "X"}) {
        // Works on the query directly, as a calling window would, without the search button. The
        // parameters are set while the query is closed and take effect when it opens. L-1 is
        // settled, so a state flag that still counted would drop it for at least one of the values
        // tried.
        l.q.close();
        l.q.paramByName(QStringLiteral("EMPRESA")).setValue(c.empresa.codigo());
        l.q.paramByName(QStringLiteral("CHAVE")).setValue(s);
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            l.q.paramByName(QString::fromLatin1(p)).setValue(QString::fromLatin1(flag));
        l.q.open();
        EXPECT_EQ(l.q.recordCount(), 1) << flag;
        EXPECT_EQ(l.chaves(c.meus()), QList<qint64>{s}) << flag;
        EXPECT_EQ(l.w.ComboBox2->currentText(), QStringLiteral("="));
    }
    // Key -1: an open, empty query on which a title can be inserted.
    l.q.close();
    l.q.paramByName(QStringLiteral("CHAVE")).setValue(-1);
    l.q.open();
    EXPECT_TRUE(l.q.active());
    EXPECT_TRUE(l.q.isEmpty());
    l.q.insert();
    EXPECT_EQ(l.q.state(), DatasetState::Insert);
    // Drops the pending row, so the search further down does not start from a query still in
    // insert state.
    l.q.cancel();

    // One company: another's titles are not shown.
    Empresa outra;
    // Shares the client, species and account of the other titles and is open and not due. Only the
    // company differs, so only the company can be the reason for it being shown alone.
    TituloReceber alheio(outra, c.dados("O-1", c.hoje.addDays(5), {}, "10.00"));
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(outra.codigo());
    l.pesquisa();
    EXPECT_EQ(l.chaves({a, v, s, alheio.sequencial()}), QList<qint64>{alheio.sequencial()});
}

TEST_F(ReceivableTitleList, CriteriaReadTheirTextAsTheirFieldTakesIt)
{
    Cenario c;
    const qint64 a = c.aberto.sequencial(), v = c.vencido.sequencial(), s = c.liquidado.sequencial();
    // Gives A-1 a slip row and the other two none. The cases on field 20 depend on it: "SIM" must
    // find A-1, and "nao" the other two. It has to be stored before the searches run.
    exec(QStringLiteral("insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                        "sequencial_titulo_receber) values (nextval('zorva_fin.sq_titulo_receber_boleto'), %1)")
             .arg(a));
    Lista l;
    l.estados(true, true, true);
    struct Caso {
        int campo;
        const char *operador;
        QString texto;
        QList<qint64> esperado;
        // Whether "Maiúsculas" is selected while the case runs. Only the case that gives the fifth
        // value runs under "Minúsculas".
        bool maiusculas = true;
    };
    // The amounts show both ways of writing a number: ">=" with "200" keeps 200.00 and 1500.50,
    // and "<" with "100,00", decimal comma, keeps only 99.99. For field 8 the text is today's
    // date, and the due dates 3 and 20 days back are the ones before it.
    const Caso casos[] = {
        {0, "Contendo", QStringLiteral("-1"), {a, v, s}},
        {0, "Iniciado", QStringLiteral("v-"), {v}}, // upper-cased: "V-%"
        {0, "Finalizado", QStringLiteral("-1"), {a, v, s}},
        {0, "=", QStringLiteral("l-1"), {s}},
        {0, "=", QStringLiteral("l-1"), {}, false}, // "Minúsculas": "l-1" matches nothing
        // Accented letters keep their case under "Maiúsculas": "Açougue" is not "AÇOUGUE".
        {4, "Iniciado", QStringLiteral("Açougue teste"), {}},
        {5, "=", QStringLiteral("açougue teste"), {}},
        {5, "Contendo", QStringLiteral("Ç"), {a, v, s}},
        {11, ">=", QStringLiteral("200"), {a, v}},
        {11, "<", QStringLiteral("100,00"), {s}},
        {1, "=", QString::number(v), {v}},
        {8, "<", c.hoje.toString(QStringLiteral("dd/MM/yyyy")), {v, s}},
        // "Borderô" with a text that is no number searches for bordereau 0.
        {14, "=", QStringLiteral("abc"), {}},
        // The slip state, typed in any case; "nao" becomes "Não".
        {20, "=", QStringLiteral("SIM"), {a}},
        {20, "=", QStringLiteral("nao"), {v, s}},
        {20, "Contendo", QStringLiteral("NÃO"), {v, s}},
        // Hostile text is only the criterion's value.
        {0, "=", QStringLiteral("A-1' OR '1'='1"), {}},
        {0, "Contendo", QStringLiteral("'; DELETE FROM zorva_fin.titulo_receber; --"), {}},
    };
    // One list window serves all the cases, so each must set its letter case, field, operator and
    // text again; whatever the case before left behind would otherwise still apply.
    for (const auto &k : casos) {
        (k.maiusculas ? l.w.RadioMaiuscula : l.w.RadioMinuscula)->setChecked(true);
        l.criterio(k.campo, QString::fromUtf8(k.operador), k.texto);
        // Checked apart from the keys because chaves() is also empty for a closed query. Without
        // this line, a search that failed would pass every case that expects no titles.
        EXPECT_TRUE(l.q.active()) << k.campo << " " << k.texto.toStdString();
        EXPECT_EQ(l.chaves(c.meus()), k.esperado) << k.campo << " " << k.operador << " " << k.texto.toStdString();
    }
    // All three titles must still be stored after the criterion whose text holds a DELETE
    // statement: the text was compared as a value and not run.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber in "
                                 "(%1, %2, %3)")
                      .arg(a)
                      .arg(v)
                      .arg(s)),
              QStringLiteral("3"));

    // The period: both dates included, whatever the text box and operator held.
    l.w.ComboBox1->setCurrentIndex(21);
    // Choosing field 21 changes the form of the criterion: a single operator is left, and the text
    // box gives way to the panel with two dates.
    EXPECT_EQ(l.w.ComboBox2->count(), 1);
    EXPECT_EQ(l.w.ComboBox2->currentText(), QStringLiteral("Entre"));
    EXPECT_FALSE(l.w.Word_Search->isVisible());
    EXPECT_TRUE(l.w.Panel_Periodo->isVisible());
    // The two dates fall exactly on due dates of the scenario, V-1 at three days back and A-1 at
    // ten days ahead, so either end being excluded would lose a title. L-1, due 20 days back, lies
    // outside.
    l.w.DataInicial->setDate(c.hoje.addDays(-3));
    l.w.DataFinal->setDate(c.hoje.addDays(10));
    l.pesquisa();
    EXPECT_EQ(l.chaves(c.meus()), (QList<qint64>{a, v}));

    // A number or a date that does not convert fails the search; the query stays closed.
    for (int campo : {6, 1, 11, 7}) {
        // These fields need a number or a date that converts. Field 14 above behaves differently:
        // there "abc" is searched as 0 and the query opens.
        l.w.ComboBox1->setCurrentIndex(campo);
        l.w.Word_Search->setText(QStringLiteral("dez"));
        l.roteiro.clear();
        l.pesquisa();
        EXPECT_FALSE(l.q.active()) << campo;
    }
}

// Three currencies of the test's own with their quotations (days from today), removed afterwards.
struct Moedas {
    // The dates are chosen around the titles, which are issued 30 days ago. Currency 92 is worth 5
    // on that day and 5.5 today, so a result tells which day's rate was used. Currency 93 has 0
    // today and 3.25 yesterday, and 91 has a rate for today only.
    Moedas()
    {
        exec(QStringLiteral(
            "insert into zorva_fin.indice (codigo_indice, descricao, sigla, cifra) values "
            "(91, 'Moeda Avulsa', 'MAV', 'M$'), (92, 'Moeda Um', 'MUM', 'U$'), (93, 'Moeda Zero', 'MZE', 'Z$');"
            "insert into zorva_fin.cotacao_indice (codigo_indice, data, valor) values "
            "(91, current_date, 2), (92, current_date - 30, 5), (92, current_date, 5.5), "
            "(93, current_date - 1, 3.25), (93, current_date, 0)"));
    }
    // Quotations go before the currencies they belong to. Titles in these currencies must be gone
    // by then, so a test declares them after this object.
    ~Moedas()
    {
        exec(QStringLiteral("delete from zorva_fin.cotacao_indice where codigo_indice in (91, 92, 93);"
                            "delete from zorva_fin.indice where codigo_indice in (91, 92, 93)"));
    }
};

TEST_F(ReceivableTitleList, MoneyColumnsFollowTheTitlesCurrency)
{
    Cenario c;
    Moedas moedas;
    // Makes 92 one of the two configured foreign currencies and 3 the other. With the national
    // currency, 1, these are the known three; 91 and 93 fall outside them and are converted in
    // another way.
    Configuracao primeira("moeda_estrangeira1", QStringLiteral("92"));
    Configuracao segunda("moeda_estrangeira2", QStringLiteral("3"));
    // Builds a title due in ten days and not settled, then replaces the received value that
    // dados() set to "0". This is how O-1 can be partly received, 100.00 of 300.00, while still
    // open.
    auto titulo = [&](const char *numero, int indice, const char *valor, const char *recebido) {
        TituloReceberDados d = c.dados(numero, c.hoje.addDays(10), {}, valor);
        d.indice = indice;
        d.valorRecebido = QString::fromLatin1(recebido);
        d.origem = QStringLiteral("F");
        return d;
    };
    TituloReceber nacional(c.empresa, titulo("N-1", 1, "1000.00", "0"));
    TituloReceber estrangeira(c.empresa, titulo("E-1", 92, "200.00", "0"));
    TituloReceber avulsa(c.empresa, titulo("O-1", 91, "300.00", "100.00"));
    TituloReceber reavaliada(c.empresa, titulo("R-1", 1, "500.00", "0"));
    TituloReceber semCotacao(c.empresa, titulo("Z-1", 93, "10.00", "0"));
    // Sets the billing rate of E-1 and the revaluation of R-1, 100 in currency 92. Both must be
    // stored before the search below loads the rows.
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor_cambio_faturamento = 5.2 "
                        " where sequencial_titulo_receber = %1;"
                        "update zorva_fin.titulo_receber set valor_lucro_perda = 100, codigo_indice_lucro_perda = 92 "
                        " where sequencial_titulo_receber = %2")
             .arg(estrangeira.sequencial())
             .arg(reavaliada.sequencial()));
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    // Moves to the title and gives the field as text without trailing zeros, so 1000.00 reads
    // "1000"; a null field reads "null" and not as a zero. A title that is not listed is reported,
    // but the reading goes on with whatever row is current.
    const auto valor = [&](qint64 chave, const char *campo) {
        EXPECT_TRUE(l.posiciona(chave)) << chave;
        const platform::db::Field &f = l.q.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QStringLiteral("null") : f.asDecimal().normalized().toString();
    };
    struct Caso {
        qint64 chave;
        const char *campo;
        const char *esperado;
    };
    // E-1 has three different rates: 5.2 as billed, 5 on the day of issue and 5.5 today. Its 200
    // converted at the billed rate is 1040; today's rate would give 1100 and the issue day's 1000,
    // so a column using the wrong one shows up.
    const Caso casos[] = {
        // The national currency: the value itself, at rate 1.
        {nacional.sequencial(), "VALOR_CAMBIO", "1"},
        {nacional.sequencial(), "VALOR_CONVERTIDO", "1000"},
        {nacional.sequencial(), "VALOR_TOTAL_CONVERTIDO", "1000"},
        {nacional.sequencial(), "VALOR_ATUALIZADO", "1000"},
        {nacional.sequencial(), "VALOR_ATUALIZADO_DOLAR", "1000"},
        // A configured foreign currency billed at 5.2: converted at that rate; in dollars the
        // package's value over the emission day's rate (5).
        {estrangeira.sequencial(), "VALOR_CAMBIO", "5.2"},
        {estrangeira.sequencial(), "VALOR_CONVERTIDO", "1040"},
        {estrangeira.sequencial(), "VALOR_TOTAL_CONVERTIDO", "200"},
        {estrangeira.sequencial(), "VALOR_ATUALIZADO", "200"},
        {estrangeira.sequencial(), "VALOR_ABERTO_DOLAR", "40"},
        {estrangeira.sequencial(), "COTACAO_HOJE", "5.5"},
        // A currency none of the three: what is open (300 - 100) at today's rate (2), and as is.
        {avulsa.sequencial(), "VALOR_ATUALIZADO", "400"},
        {avulsa.sequencial(), "VALOR_ABERTO", "400"},
        {avulsa.sequencial(), "VALOR_ATUALIZADO_DOLAR", "200"},
        {avulsa.sequencial(), "VALOR_RECEBIDO_GRID", "100"},
        {avulsa.sequencial(), "VALOR_LIQUIDO", "200"},
        // Revalued in another currency: 100 at today's 5.5 while open.
        {reavaliada.sequencial(), "VALOR_CONVERTIDO", "550"},
        {reavaliada.sequencial(), "VALOR_TOTAL_CONVERTIDO", "550"},
        // Today's quotation 0: the previous day's.
        {semCotacao.sequencial(), "COTACAO_HOJE", "3.25"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(valor(k.chave, k.campo), QString::fromLatin1(k.esperado)) << k.chave << " " << k.campo;
    // The cursor is still on Z-1, where the last case left it. The symbol is the national one
    // although that title's own currency has "Z$".
    EXPECT_EQ(l.q.fieldByName(QStringLiteral("CIFRA_MOEDA_NACIONAL")).asString(), QStringLiteral("R$"));
    ASSERT_TRUE(l.posiciona(estrangeira.sequencial()));
    // The field joins the day of issue and that day's rate, written with a decimal comma and five
    // places: 5 becomes "5,00000".
    EXPECT_EQ(l.q.fieldByName(QStringLiteral("COTACAO_EMISSAO")).asString(),
              c.hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - 5,00000"));

    // Settled 30 days ago: the revaluation at that day's rate (5).
    exec(QStringLiteral("update zorva_fin.titulo_receber set data_baixa = current_date - 30 "
                        " where sequencial_titulo_receber = %1")
             .arg(reavaliada.sequencial()));
    // The search is needed because the update went to the database past the open query, which
    // still holds the old row. The settled box is already on, so R-1 stays listed with its new
    // date, now at 100 × 5 = 500.
    l.pesquisa();
    EXPECT_EQ(valor(reavaliada.sequencial(), "VALOR_CONVERTIDO"), QStringLiteral("500"));
}

TEST_F(ReceivableTitleList, AClerkWhoMayNotSeeEveryTitleSeesOnlyTheOnesTheyCreated)
{
    Cenario c;
    TituloReceberDados d = c.dados("U-1", c.hoje.addDays(3), {}, "5.00");
    // The only title of the two created under another user name; it is the one that must disappear
    // when the right is missing.
    d.usuarioCriacao = QStringLiteral("OUTRO_USUARIO");
    TituloReceber deOutro(c.empresa, d);
    const QList<qint64> todos{c.aberto.sequencial(), deOutro.sequencial()};
    // Kept to put the employee's right back at the end. A null reads as 0, so the restoring update
    // gets a number to write whenever the row exists.
    const QString antes = sql(QStringLiteral(
        "select coalesce(visualizar_titulo_receber, 0) from zorva_rh.funcionario where username = 'FATURISTA'"));
    struct Caso {
        const char *ajuste;
        QList<qint64> esperado;
    };
    // The order counts. The third case renames the employee, after which a condition on
    // 'FATURISTA' finds no row, so the two cases that change the right must run before it. Without
    // an employee row the clerk sees as little as without the right.
    const Caso casos[] = {
        {"update zorva_rh.funcionario set visualizar_titulo_receber = 1 where username = 'FATURISTA'", todos},
        {"update zorva_rh.funcionario set visualizar_titulo_receber = 0 where username = 'FATURISTA'",
         {c.aberto.sequencial()}},
        {"update zorva_rh.funcionario set username = 'FATURISTA_FORA' where username = 'FATURISTA'",
         {c.aberto.sequencial()}},
    };
    Lista l;
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    for (const Caso &k : casos) {
        exec(QString::fromLatin1(k.ajuste));
        // The same window searches after each change, so the right has to be read again by each
        // search and not just once when the list opens.
        l.pesquisa();
        QList<qint64> esperado = k.esperado;
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(l.chaves(todos), esperado) << k.ajuste;
    }
    // Looks for both names, since the last case leaves the employee under the changed one; the
    // name and the right are restored together.
    exec(QStringLiteral("update zorva_rh.funcionario set username = 'FATURISTA', visualizar_titulo_receber = %1 "
                        " where username in ('FATURISTA', 'FATURISTA_FORA')")
             .arg(antes));
}

// Uses click(), which emits clicked() as a mouse would. The setChecked() calls of estados() do
// not, and can therefore leave all the boxes off.
TEST_F(ReceivableTitleList, TheStatusBoxesNeverAskForNoState)
{
    Lista l;
    l.estados(true, false, false);
    l.w.CheckBox_Abertos->click(); // the last one unchecked: "Liquidados" comes on
    EXPECT_TRUE(l.w.CheckBox_Liquidados->isChecked());
    EXPECT_FALSE(l.w.CheckBox_Abertos->isChecked());
    l.w.CheckBox_Liquidados->click(); // any other: "Abertos"
    EXPECT_TRUE(l.w.CheckBox_Abertos->isChecked());
    EXPECT_FALSE(l.w.CheckBox_Liquidados->isChecked());
}

TEST_F(ReceivableTitleList, AHeaderClickOrdersAscendingThenDescendingAndASearchDropsIt)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.pesquisa();
    const qint64 a = c.aberto.sequencial(), v = c.vencido.sequencial(), s = c.liquidado.sequencial();
    // By value: 99.99, 200.00, 1500.50.
    ui::guarded([&] { l.w.OrdenaPeloCabecalho(QStringLiteral("Valor")); });
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{s, v, a}));
    // The same column in small letters and with a blank after it. It must count as a second click
    // on "Valor" and turn the order round, not as a new column starting ascending.
    ui::guarded([&] { l.w.OrdenaPeloCabecalho(QStringLiteral("valor ")); });
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{a, v, s}));
    // Another column starts ascending again; "Check" does nothing.
    ui::guarded([&] { l.w.OrdenaPeloCabecalho(QStringLiteral("Numero")); });
    // By number the titles run A-1, L-1, V-1, which differs from both the order by value and the
    // order by due date.
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{a, s, v}));
    const QString antes = l.q.sqlText();
    ui::guarded([&] { l.w.OrdenaPeloCabecalho(QStringLiteral("Check")); });
    EXPECT_EQ(l.q.sqlText(), antes);
    // A search goes back to the designed order (by due date).
    l.pesquisa();
    // By due date the settled title comes first (20 days back), then the overdue one (3 back),
    // then the open one (10 ahead). Ascending value gives the same sequence, so the next check
    // also looks for the ordering mark in the SQL text.
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{s, v, a}));
    EXPECT_FALSE(l.q.sqlText().contains(QStringLiteral("/* ORDER ASC */")));

    // The grid's own sorting (Ctrl and a click on "Valor", twice: descending) orders every
    // following opening, a search too, until it is taken off.
    QHeaderView *h = l.w.grd_TituloReceber->horizontalHeader();
    // The position among the visible columns serves as the header's section number, from which the
    // click below gets its place.
    const int coluna = int(
        l.w.grd_TituloReceber->visibleColumns().indexOf(l.w.grd_TituloReceber->columnByField(QStringLiteral("VALOR"))));
    // The click goes to the header's viewport, the widget that receives mouse events in a Qt
    // scroll area, a few pixels inside the column's left edge.
    const auto clica = [&] {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(h->sectionViewportPosition(coluna) + 5, 5));
    };
    clica();
    clica();
    l.pesquisa();
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{a, v, s}));
    // Closing the company's drop-down must keep the grid's sorting too, not only a press of the
    // search button.
    ui::guarded([&] { l.w.DBLookupComboBox1CloseUp(l.w.DBLookupComboBox1); });
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{a, v, s}));
    // The third click on the same header ends the cycle of ascending, descending and none, so the
    // next search is back at the order by due date.
    clica();
    l.pesquisa();
    EXPECT_EQ(l.emOrdem(c.meus()), (QList<qint64>{s, v, a}));
}

TEST_F(ReceivableTitleList, RowsAreColouredByTheirDueState)
{
    Cenario c;
    // Due exactly today, the border between the two colours: it must still be blue, as red starts
    // the day after the due date.
    TituloReceber hoje(c.empresa, c.dados("H-1", c.hoje, {}, "1.00"));
    Lista l;
    l.estados(true, true, true);
    l.pesquisa();
    // Finds the row by its key and asks for the style of its first visible cell. A key that is not
    // listed leaves the style as constructed, so the colour checks also depend on the title being
    // shown.
    const auto estilo = [&](qint64 chave) {
        platform::controls::CellStyle st;
        const platform::db::Field &k = l.q.fieldByName(QStringLiteral("CHAVE"));
        for (int i = 0; i < l.q.recordCount(); ++i)
            if (l.q.valueAt(i, k).toLongLong() == chave)
                l.w.EstiloDaCelula(i, *l.w.grd_TituloReceber->visibleColumns().at(0), st);
        return st;
    };
    EXPECT_EQ(estilo(c.vencido.sequencial()).foreground, QColor(Qt::red)) << "due before today";
    EXPECT_EQ(estilo(hoje.sequencial()).foreground, QColor(Qt::blue)) << "due today";
    EXPECT_EQ(estilo(c.aberto.sequencial()).foreground, QColor(Qt::blue));
    EXPECT_EQ(estilo(c.liquidado.sequencial()).foreground, QColor(Qt::black)) << "settled";
    // Selection wins over the due state: white on dark blue whatever title is in row 0.
    platform::controls::CellStyle selecionada;
    selecionada.selected = true;
    l.w.EstiloDaCelula(0, *l.w.grd_TituloReceber->visibleColumns().at(0), selecionada);
    EXPECT_EQ(selecionada.foreground, QColor(Qt::white));
    EXPECT_EQ(selecionada.background, QColor(0, 0, 128));
    // The bands over the columns, the only editable one "Gerar".
    EXPECT_EQ(l.w.grd_TituloReceber->bandTitle(1), QStringLiteral("Boleto"));
    EXPECT_EQ(l.w.grd_TituloReceber->bandTitle(3), QStringLiteral("Ordem Venda"));
    // Holds in both directions: a column is read-only exactly when its title is not "Gerar".
    for (platform::controls::DBGridColumn *col : l.w.grd_TituloReceber->visibleColumns())
        EXPECT_EQ(col->readOnly, col->title != QStringLiteral("Gerar")) << col->title.toStdString();
}

TEST_F(ReceivableTitleList, SlipMarksAreCountedAndNeverStored)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    // The counts below are exact, so the list is narrowed to the scenario's own company and must
    // hold just its three titles.
    ASSERT_EQ(l.q.recordCount(), 3);
    const quint64 antes = l.q.database().statementCount();
    l.w.MarcaTodos(true);
    EXPECT_EQ(l.w.ContaSelecionados(), 3);
    // Moving to another title reads that title's commissions and cancelled settlements for the
    // editor; the marks themselves send nothing.
    const quint64 antesDeMover = l.q.database().statementCount();
    // Moving the cursor does send statements, so their number is measured here and allowed for in
    // the last check. Were the move to send two, the total would have to be exactly two above the
    // start.
    ASSERT_TRUE(l.posiciona(c.vencido.sequencial()));
    const quint64 aoMover = l.q.database().statementCount() - antesDeMover;
    // All three are marked at this point, so inverting leaves none, and inverting again marks all
    // three.
    l.w.InverteSelecao();
    EXPECT_EQ(l.w.ContaSelecionados(), 0);
    l.w.InverteSelecao();
    EXPECT_EQ(l.w.ContaSelecionados(), 3);
    l.w.MarcaTodos(false);
    EXPECT_EQ(l.w.ContaSelecionados(), 0);
    EXPECT_EQ(l.q.fieldByName(QStringLiteral("CHAVE")).asId(), c.vencido.sequencial()) << "the cursor stays";
    // Covers all the marking calls at once, before and after the move. It also shows that they do
    // not walk the cursor through the titles, which would send statements of its own.
    EXPECT_EQ(l.q.database().statementCount(), antes + aoMover) << "a mark sends nothing";
}

TEST_F(ReceivableTitleList, TheExportWritesTheHeaderAndOneLinePerRow)
{
    Cenario c;
    // The open title on two containers of its invoice's order: listed, and exported, twice.
    exec(QStringLiteral("insert into zorva_ven.container (id_container, sequencial_pedido) values (99001, 990), "
                        "(99002, 990);"
                        "insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                        "sequencial_nota_saida, sequencial_pedido) values (%1, 1, 990)")
             .arg(c.aberto.sequencial()));
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("titulos"));
    l.roteiro.clear();
    // The answer to the file dialog has to be waiting before the click that opens it. The name has
    // no extension; the export adds ".csv".
    l.roteiro.answerFile(base);
    ui::guarded([&] { l.w.b_exportarClick(l.w.b_exportar); });
    // Removed right after the export and before the first ASSERT, because a failing ASSERT leaves
    // the test at once and the containers would remain.
    exec(QStringLiteral("delete from zorva_ven.container where id_container in (99001, 99002)"));
    QFile f(base + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll()); // Windows-1252: Latin-1 for these letters
    const QStringList linhas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header, one line for each of the three titles, and a second line for A-1 because of its
    // two containers. The empty piece after the last line break is skipped by the split.
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QStringLiteral("Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,"
                                        "Vencimento ,Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, "
                                        "Espécie Cobrança "));
    const QString emissao = c.hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    const QString vencimento = c.hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy"));
    // The client's name holds a comma: quoted, so that it stays one field.
    const QString aberto =
        QStringLiteral("%1,%2,TRX,A-1,\"Açougue Teste, Filial Centro\",%3,%4,%5,%6,%6,1500.50,,0.00,, ")
            .arg(c.empresa.codigo())
            .arg(c.aberto.sequencial())
            .arg(c.cliente.codigo())
            .arg(c.empenho.codigo())
            .arg(emissao, vencimento);
    EXPECT_EQ(linhas.count(aberto), 2) << texto.toStdString();
    EXPECT_EQ(l.roteiro.messages.last().text, QStringLiteral("Arquivo gerado !"));

    // No name, or nothing to export: the messages, and no file.
    l.roteiro.clear();
    // A name made only of a blank counts as no name.
    l.roteiro.answerFile(QStringLiteral(" "));
    ui::guarded([&] { l.w.b_exportarClick(l.w.b_exportar); });
    ASSERT_FALSE(l.roteiro.messages.isEmpty());
    EXPECT_EQ(l.roteiro.messages.last().text, QStringLiteral("ATENÇÃO: Escolha um arquivo de saída válido !"));
    l.q.close();
    // Key -1 opens the query without rows. The file name given next is a valid one, so the message
    // can only be about the missing data.
    l.q.paramByName(QStringLiteral("CHAVE")).setValue(-1);
    l.q.open();
    l.roteiro.clear();
    l.roteiro.answerFile(pasta.filePath(QStringLiteral("vazio")));
    ui::guarded([&] { l.w.b_exportarClick(l.w.b_exportar); });
    EXPECT_EQ(l.roteiro.messages.last().text, QStringLiteral("Não há dados para serem gerados !"));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("vazio.csv"))));
}

TEST_F(ReceivableTitleList, TheListingTotalsTheThreeValues)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    std::unique_ptr<platform::report::Report> r = l.w.CriaListagem();
    EXPECT_EQ(r->title, QStringLiteral("Listagem de Títulos a Receber"));
    const platform::report::Document &doc = r->generate();
    // Stops the test if the count is wrong, since the first page is taken by index right after.
    ASSERT_EQ(doc.pageCount(), 1);
    const platform::report::Page &p = doc.pages[0];
    // 1.500,50 + 200,00 + 99,99 original; 99,99 received.
    const platform::report::PageItem *total = p.findName(QStringLiteral("ppDBCalc_valor"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->text(), QStringLiteral("1.800,49"));
    const platform::report::PageItem *recebido = p.findName(QStringLiteral("ppDBCalc_valor_recebido_grid"));
    ASSERT_TRUE(recebido);
    // Only L-1 was received, in full; the other two add 0.
    EXPECT_EQ(recebido->text(), QStringLiteral("99,99"));
    EXPECT_TRUE(p.findText(QStringLiteral("ZORVA - Sistemas Corporativos")));
    EXPECT_TRUE(p.findText(QStringLiteral("Vr. Recebido")));
}

TEST_F(ReceivableTitleList, TheFilteringToggleFiltersTheRowsByTheBoxesOfTheColumns)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    platform::controls::DBGrid &g = *l.w.grd_TituloReceber;
    l.pesquisa();
    EXPECT_FALSE(g.filterMode()) << "grid mode by default";
    // Outside the filter mode there is no box to ask for, and the grid answers with a null
    // pointer.
    EXPECT_EQ(g.filterEditor(QStringLiteral("NUMERO_TITULO")), nullptr);
    l.w.ToggleSwitchFiltros->click();
    l.pesquisa();
    ASSERT_TRUE(g.filterMode());
    ASSERT_EQ(l.q.recordCount(), 3);
    // The cast gives null for a missing box as well as for one of another kind, and the check
    // below stops the test before it is used.
    auto *numero = qobject_cast<QLineEdit *>(g.filterEditor(QStringLiteral("NUMERO_TITULO")));
    ASSERT_NE(numero, nullptr);
    EXPECT_TRUE(numero->isVisible());
    // Typed into the box of a column, without regard to case: only the matching rows show.
    QTest::keyClicks(numero, QStringLiteral("v-"));
    EXPECT_EQ(g.shownRowCount(), 1);
    // Filtering hides rows in the grid without taking them out of the query, so the title can be
    // located and its row number used to ask the grid.
    ASSERT_TRUE(l.posiciona(c.vencido.sequencial()));
    EXPECT_FALSE(g.isRowHidden(l.q.currentIndex()));
    // Two boxes at once; the filters stay over a new search.
    auto *favorecido = qobject_cast<QLineEdit *>(g.filterEditor(QStringLiteral("DESCRICAO_TITULO")));
    ASSERT_NE(favorecido, nullptr);
    QTest::keyClicks(favorecido, QStringLiteral("nada assim"));
    // The boxes are combined: a row must match all of them. V-1 passes the first and fails the
    // second, so nothing is left.
    EXPECT_EQ(g.shownRowCount(), 0);
    // Text changed from code makes Qt send textChanged but not textEdited, as typing would. The
    // column's filter is also reset directly, which leaves only the one on the number.
    favorecido->clear();
    g.setColumnFilter(QStringLiteral("DESCRICAO_TITULO"), QString());
    l.pesquisa();
    // Still "v-" from the first box, applied to the rows the new search loaded.
    EXPECT_EQ(g.shownRowCount(), 1);
    EXPECT_EQ(l.q.recordCount(), 3) << "every row stays loaded";
    // Switched off, the grid shows every row again and has no boxes.
    l.w.ToggleSwitchFiltros->click();
    EXPECT_FALSE(g.filterMode());
    EXPECT_EQ(g.shownRowCount(), 3);
    EXPECT_EQ(g.filterEditor(QStringLiteral("NUMERO_TITULO")), nullptr);
}

TEST_F(ReceivableTitleList, TheEditorStoresAChangedTitleAndAViewChangesNothing)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    // The editor opens on the list's current title, so the cursor must be on A-1 before the change
    // button is pressed.
    ASSERT_TRUE(l.posiciona(c.aberto.sequencial()));
    // Remembered to check later that the consultation leaves this pointer as it was.
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    ASSERT_NE(editor, nullptr);
    bool viu = false;
    // Queued before the click, because the click does not return until the dialog closes. The
    // function runs while the dialog is open, and its result becomes the dialog's. The flag it
    // sets proves that it ran; otherwise a dialog that never opened would go unnoticed.
    l.roteiro.onModal([&](QDialog &w) {
        EXPECT_EQ(&w, editor);
        viu = true;
        EXPECT_EQ(editor->DBEdit_Numero->text(), QStringLiteral("A-1"));
        // Qt counts hidden tabs as well, so the number holds although one of them is not shown.
        EXPECT_EQ(editor->PageControl1->count(), 12);
        EXPECT_EQ(editor->PageControl1->tabText(4), QStringLiteral("Histórico Recebimento"));
        EXPECT_FALSE(editor->PageControl1->isTabVisible(3)) << "no bordereau: no \"Negociação\"";
        EXPECT_EQ(editor->RevizuDBRadioGroup1->items().size(), 6);
        EXPECT_EQ(editor->Label_Cnpj->text(), QStringLiteral("45.210.338/0001-91"));
        editor->DBEdit_Numero->setFocus();
        // Puts the cursor after the last character with nothing selected, so the typed letter is
        // appended, "A-1" to "A-1B", and does not replace the number.
        editor->DBEdit_Numero->end(false);
        QTest::keyClicks(editor->DBEdit_Numero, QStringLiteral("B"));
        ui::guarded([&] { editor->B_GravaClick(editor->B_Grava); });
        return 1;
    });
    ui::guarded([&] { l.w.B_AlteraClick(l.w.B_Altera); });
    EXPECT_TRUE(viu);
    // Read back from the database and not from the list. The value and the due date are compared
    // too, to show that saving changed the number and nothing else among them.
    EXPECT_EQ(
        sql(QStringLiteral("select numero_titulo || '|' || valor || '|' || to_char(data_vencimento, 'YYYY-MM-DD') "
                           "from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                .arg(c.aberto.sequencial())),
        QStringLiteral("A-1B|1500.50|") + c.hoje.addDays(10).toString(Qt::ISODate));

    // The read-only consultation of another window: every field closed, nothing stored.
    viu = false;
    l.roteiro.onModal([&](QDialog &w) {
        // The consultation may show a different editor window from the list's, so the dialog is
        // identified by its type. If it is another kind of window, the flag stays false and the
        // function returns before using the pointer.
        auto *e = qobject_cast<TF_Titulo_Receber_Novo_Detalhe *>(&w);
        viu = e != nullptr;
        if (!e)
            return 2;
        EXPECT_EQ(e->DBEdit_Numero->text(), QStringLiteral("V-1"));
        EXPECT_TRUE(e->DBEdit_Numero->isReadOnly());
        EXPECT_FALSE(e->B_Grava->isEnabled());
        // Leaving must stay possible while everything that stores is closed.
        EXPECT_TRUE(e->B_Sair->isEnabled());
        EXPECT_FALSE(e->b_parcela->isVisible());
        return 2;
    });
    EXPECT_TRUE(contas_receber::ConsultaTituloReceber(nullptr, c.empresa.codigo(), c.vencido.sequencial()));
    EXPECT_TRUE(viu);
    EXPECT_EQ(F_Titulo_Receber_Novo, &l.w) << "the shown list is the list again";
    EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe, editor);
    // No title has this key. The function reports that with false, and no answer for a dialog is
    // queued here.
    EXPECT_FALSE(contas_receber::ConsultaTituloReceber(nullptr, c.empresa.codigo(), -5));
}

} // namespace
