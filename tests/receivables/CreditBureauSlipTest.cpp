// The "Serasa/PEFIN" tab of the receivable-title editor: the titles a credit-bureau item of type
// "B" groups with the title on screen and the item's slip, which "Visualiza" makes through the slip
// engine once the remittance is closed: one transaction that leaves the slip on the item, its
// nosso-número kept, and no title behind; a failure of the engine or of the deletion leaves
// nothing at all, not even the number. The connection's key lists stay the connection's.
#include "BoletoSerasa.h"
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class CreditBureauSlip : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Three overdue titles of a debtor grouped by one item of type "B" of a remittance, whose slip is
// collected by bank 237 (its default account draws the numbers).
struct Pefin {
    Empresa empresa;
    ClienteFinanceiro cliente{ClienteFinanceiroDados{QStringLiteral("Açougue Devedor Ltda"), QStringLiteral("DEVEDOR"),
                                                     QStringLiteral("34.567.890/0001-17"), QString()}};
    EspecieTitulo especieTitulo{{0, QStringLiteral("DUP")}};
    Empenho empenho;
    const qint64 especie = 9300 + empresa.codigo() % 600;
    const qint64 remessa = 99300 + empresa.codigo() % 600;
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    Pefin()
    {
        exec(QStringLiteral(
                 "insert into zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao) "
                 "values (%1, 'Carteira 09', '09');"
                 "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, "
                 "  codigo_carteira, multa, percentual_mora_diaria) values (%1, 'COBRANÇA PEFIN', 'CO', 237, %1, 2, "
                 "  0.033);"
                 "update zorva_fin.cliente set endereco = 'Rua Um', numero = '10', bairro = 'Centro', "
                 "  tipo_pessoa = 'J' where codigo_cliente = %2;"
                 "update zorva_fis.empresa set endereco = 'Rod. BR 163', numero = 'km 5', bairro = 'Distrito', "
                 "  cep = '79100000' where codigo_empresa = %3;")
                 .arg(especie)
                 .arg(cliente.codigo())
                 .arg(empresa.codigo()));
        for (const char *n : {"P-1", "P-2", "P-3"}) {
            TituloReceberDados d;
            d.numero = QString::fromLatin1(n);
            d.cliente = cliente.codigo();
            d.emissao = QDate::currentDate().addDays(-40);
            d.vencimento = QDate::currentDate().addDays(-10);
            d.valor = QStringLiteral("1000.50");
            d.especieTitulo = especieTitulo.sequencial();
            d.empenho = empenho.codigo();
            titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
        }
        exec(QStringLiteral(
                 "insert into zorva_fin.serasa_pefin (id_serasa_pefin, codigo_empresa, numero_remessa, data_remessa) "
                 "values (%1, %2, 77, current_date - 2);"
                 "insert into zorva_fin.serasa_pefin_item (id_serasa_pefin_item, id_serasa_pefin, tipo_comunicacao, "
                 "  codigo_empresa, codigo_cliente, numero_titulo, data_emissao, data_vencimento, valor_boleto, "
                 "  id_especie_cobranca, data_base) values (%1, %1, 'B', %2, %3, 'PEFIN-%1', current_date, "
                 "  current_date + 10, 3001.50, %4, current_date);"
                 "insert into zorva_fin.serasa_pefin_item_documento values (%1 * 10 + 1, %1, %5), "
                 "  (%1 * 10 + 2, %1, %6), (%1 * 10 + 3, %1, %7);")
                 .arg(remessa)
                 .arg(empresa.codigo())
                 .arg(cliente.codigo())
                 .arg(especie)
                 .arg(titulos[0]->sequencial())
                 .arg(titulos[1]->sequencial())
                 .arg(titulos[2]->sequencial()));
    }
    ~Pefin()
    {
        exec(QStringLiteral("delete from zorva_fin.serasa_pefin_item_documento where id_serasa_pefin_item = %1;"
                            "delete from zorva_fin.serasa_pefin_item where id_serasa_pefin_item = %1;"
                            "delete from zorva_fin.serasa_pefin where id_serasa_pefin = %1;"
                            "delete from zorva_fin.titulo_receber where numero_titulo = 'PEFIN-%1';"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca = %2;"
                            "delete from zorva_fin.carteira where codigo_carteira = %2;")
                 .arg(remessa)
                 .arg(especie));
    }
    void fecha(const QString &data, const QString &usuario)
    {
        exec(QStringLiteral("update zorva_fin.serasa_pefin set data_fechamento = %1, usuario_fechamento = %2 "
                            "where id_serasa_pefin = %3")
                 .arg(data, usuario)
                 .arg(remessa));
    }
    // The item's slip, its bank number, the generated title's key, and the titles left of it.
    QString item() const
    {
        return sql(QStringLiteral("select concat_ws('|', coalesce(substr(encode(boleto_impresso, 'escape'), 1, 4), "
                                  "'-'), coalesce(numero_titulo_banco, '-'), coalesce(sequencial_titulo_gerado::text, "
                                  "'-'), (select count(*) from zorva_fin.titulo_receber where numero_titulo = "
                                  "'PEFIN-%1')) from zorva_fin.serasa_pefin_item where id_serasa_pefin_item = %1")
                       .arg(remessa));
    }
    static QString contador()
    {
        return sql(
            QStringLiteral("select c.numero_boleto from zorva_fin.conta_corrente c join zorva_fin.banco b on "
                           "b.sequencial_conta_corrente = c.sequencial_conta_corrente where b.codigo_banco = 237"));
    }
};

// The engine's desktop: what it would show or open, kept.
struct Desktop : geracao_boleto::Interacao {
    QStringList mensagens, abertos;
    void erro(const QString &t) override { mensagens << t; }
    void informacao(const QString &t) override { mensagens << t; }
    void aviso(const QString &t) override { mensagens << t; }
    void avisoFaixa(const QString &m, const QVariant &) override { mensagens << m; }
    bool abreArquivo(const QString &c) override
    {
        abertos << c;
        return true;
    }
    bool imprimeArquivo(const QString &c) override { return abreArquivo(c); }
    bool notificar(const TListaNotificacoes &) override { return true; }
    QDateTime agora() override { return QDateTime::currentDateTime(); }
};

} // namespace

// A title of the item lists the three titles with their sum and the item's slip; a title in no
// item shows neither and "Visualiza" stays disabled.
TEST_F(CreditBureauSlip, TheTabListsTheItemsTitlesAndSlipOnlyForAGroupedTitle)
{
    Pefin p;
    TituloReceberDados d;
    d.numero = QStringLiteral("P-9");
    d.especieTitulo = p.especieTitulo.sequencial();
    d.empenho = p.empenho.codigo();
    TituloReceber fora(p.empresa, d);
    struct Caso {
        qint64 titulo;
        int origens, boletos;
    } casos[] = {{p.titulos[1]->sequencial(), 3, 1}, {fora.sequencial(), 0, 0}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.titulo);
        EditorNoTitulo l(p.empresa.codigo(), k.titulo);
        ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), k.titulo));
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSerasa);
            EXPECT_EQ(e.Q_OrigemSerasa->recordCount(), k.origens);
            EXPECT_EQ(e.Q_BoletoSerasa->recordCount(), k.boletos);
            EXPECT_EQ(e.btnVisualizaBoletoSerasa->isEnabled(), k.boletos > 0);
            if (k.origens) {
                EXPECT_EQ(e.grd_OrigemSerasa->footerText(QStringLiteral("VALOR")), QStringLiteral("3.001,50"));
                EXPECT_EQ(e.Q_BoletoSerasa->fieldByName(QStringLiteral("VALOR_BOLETO")).displayText(),
                          QStringLiteral("3.001,50"));
            }
        });
    }
}

// A closed remittance (by a closing date, or by a closing user alone): the slip is made, stored on
// the item with its nosso-número, opened through the desktop after the commit, and no title is
// left; the number is the one the account's counter gave.
TEST_F(CreditBureauSlip, AClosedRemittanceMakesTheSlipOnTheItemAndLeavesNoTitle)
{
    for (const auto &[data, usuario] : {std::pair{"current_date", "'FATURISTA'"}, std::pair{"null", "'FATURISTA'"}}) {
        SCOPED_TRACE(data);
        Pefin p;
        p.fecha(QString::fromLatin1(data), QString::fromLatin1(usuario));
        const qint64 antes = Pefin::contador().toLongLong();
        EditorNoTitulo l(p.empresa.codigo(), p.titulos[0]->sequencial());
        ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), p.titulos[0]->sequencial()));
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSerasa);
            ASSERT_TRUE(e.btnVisualizaBoletoSerasa->isEnabled());
            e.btnVisualizaBoletoSerasaClick(e.btnVisualizaBoletoSerasa);
            ASSERT_EQ(l.roteiro.openedFiles.size(), 1);
            EXPECT_TRUE(l.roteiro.openedFiles[0].bytes.startsWith("%PDF"));
            EXPECT_EQ(e.Q_BoletoSerasa->fieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).asString(),
                      QString::number(antes + 1))
                << "the tab shows what was stored";
            EXPECT_TRUE(e.Q_BoletoSerasa->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_GERADO")).isNull());
        });
        EXPECT_EQ(p.item(), QStringLiteral("%PDF|%1|-|0").arg(antes + 1));
        EXPECT_EQ(Pefin::contador().toLongLong(), antes + 1);
    }
}

// An open remittance is refused with its number and nothing changes.
TEST_F(CreditBureauSlip, AnOpenRemittanceIsRefused)
{
    Pefin p;
    const QString antes = Pefin::contador();
    EditorNoTitulo l(p.empresa.codigo(), p.titulos[2]->sequencial());
    ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), p.titulos[2]->sequencial()));
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSerasa);
        l.roteiro.clear();
        ui::guarded([&] { e.btnVisualizaBoletoSerasaClick(e.btnVisualizaBoletoSerasa); });
        ASSERT_EQ(l.roteiro.messages.size(), 1);
        EXPECT_EQ(l.roteiro.messages[0].text,
                  QString::fromUtf8("Atenção! Não é possivel visualizar o boleto pois a remessa 77 ainda não foi "
                                    "fechada. Por favor, verifique!"));
        EXPECT_TRUE(l.roteiro.openedFiles.isEmpty());
    });
    EXPECT_EQ(p.item(), QStringLiteral("-|-|-|0"));
    EXPECT_EQ(Pefin::contador(), antes);
}

// The slip is one transaction: the engine failing as it stores the slip, or the generated title
// refusing its deletion, leaves no title, the item as it was and the number not taken; nothing
// opens and the error reaches the clerk.
TEST_F(CreditBureauSlip, AFailureOfTheEngineOrOfTheDeletionLeavesNothing)
{
    struct Caso {
        const char *nome, *gatilho;
    } casos[] = {
        {"the engine", "before update on zorva_fin.serasa_pefin_item for each row when (new.boleto_impresso is not "
                       "null)"},
        {"the deletion", "before delete on zorva_fin.titulo_receber for each row"},
    };
    exec(QStringLiteral("create or replace function zorva_fin.teste_falha_pefin() returns trigger language plpgsql "
                        "as $$ begin raise exception 'falha de teste'; end $$"));
    auto semFuncao = qScopeGuard([] { exec(QStringLiteral("drop function zorva_fin.teste_falha_pefin()")); });
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Pefin p;
        p.fecha(QStringLiteral("current_date"), QStringLiteral("'FATURISTA'"));
        const QString tabela = QString::fromLatin1(k.gatilho).section(QStringLiteral(" on "), 1).section(u' ', 0, 0);
        exec(QStringLiteral("create trigger teste_falha_pefin %1 execute function zorva_fin.teste_falha_pefin()")
                 .arg(QLatin1String(k.gatilho)));
        auto semGatilho =
            qScopeGuard([&] { exec(QStringLiteral("drop trigger teste_falha_pefin on %1").arg(tabela)); });
        const QString antes = Pefin::contador();
        EditorNoTitulo l(p.empresa.codigo(), p.titulos[0]->sequencial());
        ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), p.titulos[0]->sequencial()));
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSerasa);
            l.roteiro.clear();
            ui::guarded([&] { e.btnVisualizaBoletoSerasaClick(e.btnVisualizaBoletoSerasa); });
            EXPECT_TRUE(l.roteiro.openedFiles.isEmpty());
            EXPECT_FALSE(BaseDados().inTransaction());
            EXPECT_FALSE(e.Q_BoletoSerasa->updatesPending());
        });
        exec(QStringLiteral("drop trigger teste_falha_pefin on %1").arg(tabela));
        semGatilho.dismiss();
        EXPECT_EQ(p.item(), QStringLiteral("-|-|-|0"));
        EXPECT_EQ(Pefin::contador(), antes) << "the number is given back";
    }
}

// A title in two item documents makes the origins' single-row subquery fail with the database's
// error; the slip's grid still decides "Visualiza".
TEST_F(CreditBureauSlip, ATitleInTwoItemDocumentsFailsWithTheDatabasesError)
{
    Pefin p;
    exec(QStringLiteral("insert into zorva_fin.serasa_pefin_item_documento values (%1 * 10 + 4, %1, %2)")
             .arg(p.remessa)
             .arg(p.titulos[0]->sequencial()));
    EditorNoTitulo l(p.empresa.codigo(), p.titulos[0]->sequencial());
    ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), p.titulos[0]->sequencial()));
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_THROW(e.AtualizaSerasa(), platform::DatabaseError);
        EXPECT_TRUE(e.btnVisualizaBoletoSerasa->isEnabled());
    });
}

// The key lists (conversions under key 50, the slip's title under key 10) are the connection's:
// another clerk's session sees none of them.
TEST_F(CreditBureauSlip, TheKeyListsBelongToTheConnection)
{
    LimpaClausulaIn(50);
    LimpaClausulaIn(10);
    GravaClausulaIn(50, 123456);
    GravaClausulaIn(10, 654321);
    auto limpa = qScopeGuard([] {
        LimpaClausulaIn(50);
        LimpaClausulaIn(10);
    });
    PGconn *outra = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([&] { PQfinish(outra); });
    PGresult *r = PQexec(outra, "select count(*) from zorva.clausula_in where chave in (10, 50)");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select count(*) from zorva.clausula_in where chave in (10, 50)"), true),
              QStringLiteral("2"));
}

// Two clerks make the slip of one item at once: the second waits for the first's lock on the item
// and then keeps the number the first one drew, so the account's counter gives no second number;
// the engine's file opens only once the action is over.
TEST_F(CreditBureauSlip, ASecondClerkWaitsForTheItemAndKeepsTheNumberAlreadyDrawn)
{
    Pefin p;
    p.fecha(QStringLiteral("current_date"), QStringLiteral("'FATURISTA'"));
    const QString antes = Pefin::contador();
    Desktop desktop;
    boleto_serasa::InteracaoAdiada adiada(desktop);
    std::variant<boleto_serasa::Resultado, boleto_serasa::RemessaAberta> r;
    {
        TransacaoConcorrente outro(QStringLiteral("select 1 from zorva_fin.serasa_pefin_item where "
                                                  "id_serasa_pefin_item = %1 for update;"
                                                  "update zorva_fin.serasa_pefin_item set numero_titulo_banco = "
                                                  "'990077' where id_serasa_pefin_item = %1")
                                       .arg(p.remessa));
        platform::db::Transaction t(BaseDados());
        r = boleto_serasa::GeraBoleto(BaseDados(), {p.remessa, p.empresa.codigo(), false}, adiada);
        EXPECT_TRUE(desktop.abertos.isEmpty()) << "nothing opens inside the transaction";
        t.commit();
    }
    ASSERT_TRUE(std::holds_alternative<boleto_serasa::Resultado>(r));
    EXPECT_EQ(std::get<boleto_serasa::Resultado>(r).numeroTituloBanco, QStringLiteral("990077"));
    adiada.conclui();
    EXPECT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(p.item(), QStringLiteral("%PDF|990077|-|0"));
    EXPECT_EQ(Pefin::contador(), antes);
}
