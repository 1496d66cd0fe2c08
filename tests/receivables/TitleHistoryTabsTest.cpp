// What happened around a receivable title, as the editor's read-only tabs show it: the bordereau
// that holds it and who received it, the conversions it took part in, the agents' commissions
// and the titles a conversion moved them to, and the cancelled settlements, which follow the
// list's current row.
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "controls/DBCheckBox.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"

#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::db::Query;

namespace {

void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class ReceivableTitleHistoryTabs : public testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the tests share one
    // attached library while each builds its own Cenario.
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company's titles in a registered portfolio (through their collection kind).
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Frigorífico Cliente Ltda"), QStringLiteral("CLIENTE"),
                               QStringLiteral("12.345.678/0001-95"), QString()}};
    EspecieTitulo especie{{0, QStringLiteral("TRE")}};
    Empenho empenho;
    Cenario()
    {
        // The portfolio goes in before the collection kind that names it by code 9901. The codes
        // are fixed and each test builds a Cenario, so a row left from an earlier one is kept as
        // it stands instead of failing the insert.
        exec(QStringLiteral("insert into zorva_fin.carteira (codigo_carteira, descricao) values (9901, 'Simples') "
                            "on conflict do nothing"));
        exec(QStringLiteral("insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, "
                            "codigo_carteira) values (9901, 'COBRANÇA TESTE', 'CO', 9901) on conflict do nothing"));
    }
    // Stores a title of this company and returns its key, which the tests put into their SQL. It
    // was issued five days ago and falls due in ten, so it is not overdue whatever day the test
    // runs. Collection kind 9901 is what ties it to portfolio 9901.
    qint64 titulo(const char *numero, const QString &valor = QStringLiteral("500.00"))
    {
        TituloReceberDados d;
        d.numero = QString::fromLatin1(numero);
        d.especieCobranca = 9901;
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = QDate::currentDate().addDays(-5);
        d.valor = valor;
        d.vencimento = QDate::currentDate().addDays(10);
        titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
        return titulos.back()->sequencial();
    }
    // Declared last so that the titles are destroyed first, while the company, client, kind and
    // commitment they were built from still exist. Holding them by pointer keeps each title at its
    // address when the vector grows.
    std::vector<std::unique_ptr<TituloReceber>> titulos;
};

// Looks the control up by object name at any depth below the given widget. A missing one yields
// "<sem NAME>", so the comparison fails showing which control was absent instead of dereferencing
// null.
QString texto(QWidget *w, const char *nome)
{
    auto *t = w->findChild<platform::controls::DBText *>(QString::fromLatin1(nome));
    return t ? t->text() : QStringLiteral("<sem %1>").arg(QLatin1String(nome));
}

} // namespace

// Four titles cover the three kinds of receiver and the hidden tab. The rows are seeded first,
// then a fresh editor is opened on each title and its negotiation tab is compared with the
// expected case.
TEST_F(ReceivableTitleHistoryTabs, TheBorderoShowsWhoReceivedItItsValuesAndTheReturnToCollection)
{
    Cenario c;
    const qint64 banco = c.titulo("B-1"), factoring = c.titulo("B-2"), coligada = c.titulo("B-3"),
                 fora = c.titulo("B-4");
    exec(QStringLiteral("insert into zorva_fin.factoring (codigo_factoring, razao_social) values (9901, "
                        "'Fomento Teste S.A.') on conflict do nothing"));
    // Bordereau 99001 has a bank, 99002 a factoring, and 99003 a bank, a factoring and an
    // affiliated company at once. The last expects neither radio button checked, so the affiliated
    // company prevails over the other two. The null amounts in 99002 and 99003 are expected on
    // screen as 0,00.
    exec(QStringLiteral(
             "insert into zorva_fin.bordero (sequencial_bordero, codigo_empresa, data_bordero, codigo_banco, "
             "codigo_factoring, codigo_empresa_coligada, taxa, valor_bruto, valor_juros, valor_liquido) values "
             "(99001, %1, current_date, 341, null, null, 1.5, 1000, 12.5, 987.5), "
             "(99002, %1, current_date, null, 9901, null, 2, 500, null, null), "
             "(99003, %1, current_date, 341, 9901, 2, null, null, null, null)")
             .arg(c.empresa.codigo()));
    // Two titles share 99001, which is why the bank case expects a quantity of 2 and the others 1.
    // The second one loses its collection kind below but still counts, as it stays in the
    // bordereau.
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_bordero = 99001, "
                        "retornado_carteira_cobranca = 1 where sequencial_titulo_receber in (%1, %2)")
             .arg(banco)
             .arg(fora));
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_bordero = 99002 "
                        "where sequencial_titulo_receber = %1")
             .arg(factoring));
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_bordero = 99003 "
                        "where sequencial_titulo_receber = %1")
             .arg(coligada));
    // A title whose collection kind has no registered portfolio shows no negotiation.
    exec(QStringLiteral("update zorva_fin.titulo_receber set id_especie_cobranca = null "
                        "where sequencial_titulo_receber = %1")
             .arg(fora));

    // When visivel is false the remaining fields are not compared, so the empty strings of the
    // last case are just fillers.
    struct Caso {
        qint64 titulo;
        bool visivel, banco, factoring, retornado;
        const char *bruto, *liquido, *quantidade;
    } casos[] = {
        {banco, true, true, false, true, "1.000,00", "987,50", "2"},
        {factoring, true, false, true, false, "500,00", "0,00", "1"},
        {coligada, true, false, false, false, "0,00", "0,00", "1"},
        {fora, false, false, false, false, "", "", ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.titulo);
        EditorNoTitulo l(c.empresa.codigo(), k.titulo);
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            const int aba = e.PageControl1->indexOf(e.TabSheet4);
            // A failed ASSERT returns from the lambda alone, so the loop still goes on to the next
            // title. The trace set above tells which key failed.
            ASSERT_EQ(e.PageControl1->isTabVisible(aba), k.visivel);
            if (!k.visivel)
                return;
            e.PageControl1->setCurrentWidget(e.TabSheet4);
            EXPECT_EQ(e.RadioButton_Banco->isChecked(), k.banco);
            EXPECT_EQ(e.RadioButton_Factoring->isChecked(), k.factoring);
            EXPECT_EQ(e.DBCheckBox_Retornado->isChecked(), k.retornado);
            EXPECT_FALSE(e.DBCheckBox_Retornado->isEnabled());
            EXPECT_EQ(texto(e.TabSheet4, "DBText_ValorBruto"), QString::fromLatin1(k.bruto));
            EXPECT_EQ(texto(e.TabSheet4, "DBText_ValorLiquido"), QString::fromLatin1(k.liquido));
            EXPECT_EQ(texto(e.TabSheet4, "DBText_QtdTitulos"), QString::fromLatin1(k.quantidade));
            // Reached from the title through its collection kind to the portfolio, then shown as
            // code and description together.
            EXPECT_EQ(texto(e.TabSheet4, "DBText_Carteira"), QStringLiteral("9901 Simples"));
        });
    }
}

// Follows a title that one conversion created and another consumed. Origins are gathered from both
// conversions, destinations from the later one, so the title appears among the origins but not
// among the destinations.
TEST_F(ReceivableTitleHistoryTabs, ATitleInTwoConversionsListsTheOriginsOfBothAndTheDestinationsOfTheLast)
{
    Cenario c;
    const qint64 antigo = c.titulo("C-0", QStringLiteral("300.00")), titulo = c.titulo("C-1"),
                 novo1 = c.titulo("C-2", QStringLiteral("250.00")), novo2 = c.titulo("C-3", QStringLiteral("250.00")),
                 alheio = c.titulo("C-9");
    // Each row carries either an origin or a destination, and the conversion number joins them:
    // 99801 turns C-0 into C-1, and 99802 turns C-1 into C-2 and C-3. 99803 is unrelated and its
    // C-9 must not appear. The marker %2 occurs twice because C-1 is on both sides; one arg() call
    // fills both places.
    exec(QStringLiteral("insert into zorva_fin.item_conversao_receber (id_item_conversao_receber, "
                        "sequencial_conversao, sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa) values "
                        "(99101, 99801, %1, null, 6), (99102, 99801, null, %2, 6), "
                        "(99103, 99802, %2, null, 6), (99104, 99802, null, %3, 6), (99105, 99802, null, %4, 6), "
                        "(99106, 99803, %5, null, 6)")
             .arg(antigo)
             .arg(titulo)
             .arg(novo1)
             .arg(novo2)
             .arg(alheio));
    EditorNoTitulo l(c.empresa.codigo(), titulo);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabConversao);
        QStringList origens;
        for (e.Q_Origem->first(); !e.Q_Origem->eof(); e.Q_Origem->next())
            origens << e.Q_Origem->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_ORIGEM")).asString();
        // Both lists are sorted as text before comparing, so the test fixes which titles appear
        // and not the order of the grid.
        origens.sort();
        QStringList esperadas{QString::number(antigo), QString::number(titulo)};
        esperadas.sort();
        EXPECT_EQ(origens, esperadas);
        QStringList destinos;
        for (e.Q_Destino->first(); !e.Q_Destino->eof(); e.Q_Destino->next())
            destinos << e.Q_Destino->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_DESTINO")).asString();
        destinos.sort();
        QStringList novos{QString::number(novo1), QString::number(novo2)};
        novos.sort();
        EXPECT_EQ(destinos, novos);
        // Origins add up to 300 for C-0 plus the default 500 for C-1, giving 800,00; destinations
        // are 250 twice, giving 500,00.
        EXPECT_EQ(e.grd_Origem->footerText(QStringLiteral("VALOR")), QStringLiteral("800,00"));
        EXPECT_EQ(e.grd_Destino->footerText(QStringLiteral("VALOR")), QStringLiteral("500,00"));
    });
    // A title in no conversion: both grids empty.
    EditorNoTitulo s(c.empresa.codigo(), novo1);
    // Row 99104 is the sole mention of C-2, so removing it leaves that title outside any
    // conversion. It has to go before the editor is shown below.
    exec(
        QStringLiteral("delete from zorva_fin.item_conversao_receber where sequencial_titulo_destino = %1").arg(novo1));
    s.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabConversao);
        EXPECT_TRUE(e.Q_Origem->isEmpty());
        EXPECT_TRUE(e.Q_Destino->isEmpty());
    });
}

TEST_F(ReceivableTitleHistoryTabs, ACommissionMovedToTwoTitlesListsBothAndNoneShowsTheCommissionsAlone)
{
    Cenario c;
    const qint64 origem = c.titulo("K-1"), d1 = c.titulo("K-2"), d2 = c.titulo("K-3"), sem = c.titulo("K-4"),
                 d3 = c.titulo("K-5");
    exec(QStringLiteral("insert into zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, gerar_estorno_comissao) "
                        "values (9901, 'Conversão com estorno', 'V', 2), (9902, 'Conversão simples', 'V', 0) "
                        "on conflict do nothing"));
    // Row 99204 makes K-1 a destination of its own conversion, and the expected list leaves it
    // out: a title is not reported as having moved its commission to itself. K-4 does have a
    // destination, K-5, but under settlement type 9902, whose gerar_estorno_comissao is 0, so its
    // panel is expected hidden.
    exec(QStringLiteral("insert into zorva_fin.item_conversao_receber (id_item_conversao_receber, "
                        "sequencial_conversao, sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa) values "
                        "(99201, 99901, %1, null, 9901), (99202, 99901, null, %2, 9901), "
                        "(99203, 99901, null, %3, 9901), (99204, 99901, null, %1, 9901), "
                        "(99205, 99902, %4, null, 9902), (99206, 99902, null, %5, 9902)")
             .arg(origem)
             .arg(d1)
             .arg(d2)
             .arg(sem)
             .arg(d3));
    // Commission for K-1 alone: 2 percent of 500 is 10. K-4 gets no commission row.
    exec(QStringLiteral("insert into zorva_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_empresa, "
                        "data_criacao, status, valor_base, aliquota, valor_comissao, tipo_comissao, operacao, "
                        "sequencial_titulo_receber) values (99301, %1, current_date, 'L', 500, 2, 10, 'F', 'C', %2)")
             .arg(c.empresa.codigo())
             .arg(origem));
    {
        EditorNoTitulo l(c.empresa.codigo(), origem);
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSheet8);
            // isHidden() tells whether the panel itself was hidden, regardless of whether its
            // parents are on screen.
            EXPECT_FALSE(e.Panel_ComissaoTransferida->isHidden());
            const QStringList linhas = e.Label_ComissaoTransferida->text().split(u'\n', Qt::SkipEmptyParts);
            // Order matters here, unlike in the conversion test: K-2 must come before K-3, one
            // title per line with its key.
            EXPECT_EQ(linhas,
                      (QStringList{QStringLiteral("K-2, chave %1").arg(d1), QStringLiteral("K-3, chave %1").arg(d2)}));
            // Hidden again at the next tab change.
            e.PageControl1->setCurrentWidget(e.TabSheet1);
            EXPECT_TRUE(e.Panel_ComissaoTransferida->isHidden());
        });
    }
    EditorNoTitulo l(c.empresa.codigo(), sem);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet8);
        EXPECT_TRUE(e.Panel_ComissaoTransferida->isHidden());
        EXPECT_FALSE(e.grd_Comissao->isHidden());
    });
}

// Moves the list's cursor and reads the editor's queries directly, without showing the editor. The
// test never reopens those queries, so the new counts show that they follow the row by themselves.
TEST_F(ReceivableTitleHistoryTabs, TheCommissionsAndCancelledSettlementsFollowTheListsRow)
{
    Cenario c;
    const qint64 a = c.titulo("L-1"), b = c.titulo("L-2");
    // One commission for L-1 and two for L-2, so the record count alone tells whose rows are
    // loaded.
    exec(QStringLiteral("insert into zorva_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_empresa, "
                        "data_criacao, valor_base, valor_comissao, sequencial_titulo_receber) values "
                        "(99401, %1, current_date, 1234.5, 24.69, %2), (99402, %1, current_date, 10, 1, %3), "
                        "(99403, %1, current_date, 20, 2, %3)")
             .arg(c.empresa.codigo())
             .arg(a)
             .arg(b));
    exec(QStringLiteral("insert into zorva_fin.cancelamento_baixa_receber (id_cancelamento_baixa_receber, "
                        "sequencial_titulo_receber, data_cancelamento, usuario, data_baixa, valor) values "
                        "(99501, %1, current_date, 'FATURISTA', current_date - 3, 500)")
             .arg(b));
    // Key 0 matches none of the titles made here; the rows under test are chosen by the locate
    // calls instead.
    EditorNoTitulo l(c.empresa.codigo(), 0);
    TF_Titulo_Receber_Novo_Detalhe &e = l.e();
    // Asserted because a failed locate would leave the checks below reading some other row.
    ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), a));
    EXPECT_EQ(e.Q_Comissao->recordCount(), 1);
    // displayText() gives the value as formatted for the screen, so 1234.5 must come out with a
    // thousands point and two decimals.
    EXPECT_EQ(e.Q_Comissao->fieldByName(QStringLiteral("VALOR_BASE")).displayText(), QStringLiteral("1.234,50"));
    // The cancelled settlement belongs to L-2, so nothing may show while L-1 is current.
    EXPECT_TRUE(e.Q_HistCancelamentoBaixa->isEmpty());
    ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), b));
    EXPECT_EQ(e.Q_Comissao->recordCount(), 2);
    ASSERT_EQ(e.Q_HistCancelamentoBaixa->recordCount(), 1);
    EXPECT_EQ(e.Q_HistCancelamentoBaixa->fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("500,00"));
    EXPECT_EQ(e.Q_HistCancelamentoBaixa->fieldByName(QStringLiteral("USUARIO")).asString(),
              QStringLiteral("FATURISTA"));
}
