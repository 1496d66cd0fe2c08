// The conversion of receivable titles without a window: the conversion, its origin and destination
// items and the origins' settlement recorded when the new titles add up to the origins' gross
// amounts in cents, nothing otherwise or after a failure, one conversion when two clerks convert
// the same titles at once; and the commitment a new title may carry, with and without the unified
// chart of accounts.
#include "Builders.h"
#include "ConversaoTitulos.h"
#include "LiquidacaoTitulos.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace testing_support;
namespace lt = liquidacao_titulos;
namespace ct = conversao_titulos;

namespace {

// Runs the conversion and the commitment check directly on database connections, with no window.
// The conversion tests build a Cenario, prepare its two origin titles on a connection, and call
// RegistraConversao with the new titles inside a Transaction on that same connection. The call
// returns either the recorded conversion or a refusal, and the tables are then read back to see
// what was really written. The last test needs no preparation: it sets up companies, commitments
// and ledger accounts and passes them through a table of cases.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// A company, a client with two open titles of 300,00 and 200,00 and a conversion type; the
// conversions the case records are removed at its end.
struct Cenario {
    // Member order matters: o1 and o2 are built by titulo(), which reads cliente and hoje, so
    // those must be declared first.
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    TipoBaixa conversao{{0, QStringLiteral("CONVERSAO TESTE"), QStringLiteral("V")}};
    TituloReceber o1{empresa, titulo("CV-1", "300.00")};
    TituloReceber o2{empresa, titulo("CV-2", "200.00")};

    ~Cenario()
    {
        // This body runs before the members are destroyed, so the rows naming the titles and the
        // company go before the builders remove those. Items are deleted ahead of the conversions
        // whose number they carry.
        exec(QStringLiteral("delete from zorva_fin.item_conversao_receber where codigo_empresa = %1;"
                            "delete from zorva_fin.conversao_titulo_receber where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    // Serves both the origins and the new titles of the tests. The amount stays text, so a third
    // decimal such as "250.004" reaches the builder as written.
    TituloReceberDados titulo(const char *numero, const char *valor) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.emissao = hoje.addDays(-30);
        d.vencimento = hoje.addDays(5);
        return d;
    }
    // Takes the connection as a parameter because each session needs its own preparation: the
    // two-clerk test calls it once for each. IniciaLiquidacao comes first, then PreparaLinhas adds
    // o1 and o2 in that order.
    void prepara(platform::db::Database &db) const
    {
        lt::IniciaLiquidacao(db, conversao.codigo(), {});
        lt::Preparacao p;
        p.tipoBaixa = conversao.codigo();
        p.dataBase = hoje;
        p.empresa = empresa.codigo();
        p.titulos = {platform::Id(o1.sequencial()), platform::Id(o2.sequencial())};
        lt::PreparaLinhas(db, p);
    }
    // Sums up the company's records in three parts split by '|': conversions, items in the order
    // they were inserted, and settlement rows of o1 and o2 that carry a conversion number. Each
    // item shows its origin title or, when that is null, its destination. The outer coalesce keeps
    // the result from turning null when there are no items, so an untouched scenario reads "0||0".
    QString gravado() const
    {
        return sql(
            QStringLiteral(
                "select (select count(*) from zorva_fin.conversao_titulo_receber where codigo_empresa = %1) "
                "|| '|' || (select coalesce(string_agg(i.origem || coalesce(i.sequencial_titulo_origem, "
                "i.sequencial_titulo_destino) || '=' || i.valor, ',' order by i.id_item_conversao_receber), '') "
                "from zorva_fin.item_conversao_receber i where i.codigo_empresa = %1) "
                "|| '|' || (select count(*) from zorva_fin.recebimento_fatura r where r.sequencial_titulo_receber "
                "in (%2, %3) and r.sequencial_conversao is not null)")
                .arg(empresa.codigo())
                .arg(o1.sequencial())
                .arg(o2.sequencial()));
    }
};

class ConversionService : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// 300,00 and 200,00 converted into 250,00 and 250,004: one conversion with the origins' date,
// client and type, the origin items then the destination items in the order given, each origin
// settled by a row carrying the conversion's number.
TEST_F(ConversionService, RecordsTheConversionItsItemsAndTheOriginsSettlement)
{
    Cenario c;
    TituloReceber d1(c.empresa, c.titulo("NP-1", "250.00"));
    // The new titles add up to 500.004 against 500.00, a difference below one cent that must not
    // cause a refusal.
    TituloReceber d2(c.empresa, c.titulo("NP-2", "250.004"));
    c.prepara(BaseDados());
    platform::db::Transaction t(BaseDados());
    // d2 is passed before d1, the reverse of their creation, so the item check below can tell the
    // order given from the order of the keys.
    const auto r = lt::RegistraConversao(BaseDados(), {platform::Id(d2.sequencial()), platform::Id(d1.sequencial())});
    t.commit();
    ASSERT_TRUE(std::holds_alternative<lt::ConversaoRegistrada>(r));
    const auto &g = std::get<lt::ConversaoRegistrada>(r);
    EXPECT_EQ(g.total, platform::Currency::fromText(u"500"));
    EXPECT_EQ(g.origens, 2);
    EXPECT_EQ(g.destinos, 2);
    EXPECT_EQ(c.gravado(), QStringLiteral("1|O%1=300.00,O%2=200.00,D%3=250.00,D%4=250.00|2")
                               .arg(c.o1.sequencial())
                               .arg(c.o2.sequencial())
                               .arg(d2.sequencial())
                               .arg(d1.sequencial()));
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', data::date = current_date, codigo_cliente, codigo_tipo_baixa) "
                                 "from zorva_fin.conversao_titulo_receber where sequencial_conversao = %1")
                      .arg(g.conversao)),
              QStringLiteral("t|%1|%2").arg(c.cliente.codigo()).arg(c.conversao.codigo()));
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(concat_ws('|', valor_recebido, codigo_tipo_baixa, data_baixa is not "
                           "null), ',' order by sequencial_titulo_receber) from zorva_fin.titulo_receber where "
                           "sequencial_titulo_receber in (%1, %2)")
                .arg(c.o1.sequencial())
                .arg(c.o2.sequencial())),
        QStringLiteral("300.00|%1|t,200.00|%1|t").arg(c.conversao.codigo()));
}

// Nothing is written when both lists are empty, when the new titles miss the origins' total by a
// cent, or when a statement fails half-way.
TEST_F(ConversionService, RefusalsAndFailuresLeaveNothing)
{
    Cenario c;
    {
        // Without PreparaLinhas there are no origins, and the call below gets no new titles
        // either. Both sides total zero, so comparing amounts alone would let this through; the
        // refusal has its own text.
        lt::IniciaLiquidacao(BaseDados(), c.conversao.codigo(), {});
        platform::db::Transaction t(BaseDados());
        const auto r = lt::RegistraConversao(BaseDados(), {});
        ASSERT_TRUE(std::holds_alternative<lt::Recusa>(r));
        EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(r)), QStringLiteral("Dados inválidos ! Processo Cancelado."));
    }
    // One cent short of 300.00 + 200.00.
    TituloReceber d1(c.empresa, c.titulo("NP-3", "499.99"));
    c.prepara(BaseDados());
    {
        platform::db::Transaction t(BaseDados());
        const auto r = lt::RegistraConversao(BaseDados(), {platform::Id(d1.sequencial())});
        ASSERT_TRUE(std::holds_alternative<lt::Recusa>(r));
        EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(r)),
                  QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                                 "Processamento Cancelado."));
        // Committing after the refusal makes the next check meaningful: a rollback would hide
        // anything the refused call had written.
        t.commit();
    }
    EXPECT_EQ(c.gravado(), QStringLiteral("0||0"));
    // Raised to 500, the title now matches the origins, so the next attempt gets past the
    // comparison and reaches the inserts.
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor = 500 where sequencial_titulo_receber = %1")
             .arg(d1.sequencial()));
    // The trigger fails only for destination items ('D'). Origin items are inserted before them,
    // so the error strikes when part of the conversion is already written.
    exec(QStringLiteral("create function pg_temp.sem_destino() returns trigger language plpgsql as $$ begin "
                        "if new.origem = 'D' then raise exception 'falha no destino'; end if; return new; end $$;"
                        "create trigger sem_destino before insert on zorva_fin.item_conversao_receber for each row "
                        "execute function pg_temp.sem_destino()"));
    // The trigger sits on a table other tests use too, so it is dropped even if the test leaves
    // early.
    auto remove =
        qScopeGuard([] { exec(QStringLiteral("drop trigger sem_destino on zorva_fin.item_conversao_receber")); });
    {
        platform::db::Transaction t(BaseDados());
        // The exception is caught here and the transaction then leaves its block without a commit,
        // which must undo the partial writes.
        EXPECT_THROW(lt::RegistraConversao(BaseDados(), {platform::Id(d1.sequencial())}), platform::DatabaseError);
    }
    EXPECT_EQ(c.gravado(), QStringLiteral("0||0"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where data_baixa is null and "
                                 "sequencial_titulo_receber in (%1, %2)")
                      .arg(c.o1.sequencial())
                      .arg(c.o2.sequencial())),
              QStringLiteral("2"));
}

// Two clerks converting the same titles at once: the second waits for the first and is refused.
TEST_F(ConversionService, TwoClerksConvertingTheSameTitlesOnlyOneWins)
{
    Cenario c;
    // Either title alone matches the 500.00 of the origins, so the second clerk can't be refused
    // over amounts.
    TituloReceber d1(c.empresa, c.titulo("NP-4", "500.00"));
    TituloReceber d2(c.empresa, c.titulo("NP-5", "500.00"));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    // Declared before outro, so the connection is closed only after the Database attached to it is
    // gone.
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    // Both sessions prepare while the titles are still open; the second clerk therefore works from
    // lines that are out of date by the time it converts.
    c.prepara(BaseDados());
    c.prepara(outro);
    // Stays empty unless the thread gets a result, which the check after the block tells apart
    // from a refusal.
    std::optional<std::variant<lt::ConversaoRegistrada, lt::Recusa>> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        ASSERT_TRUE(std::holds_alternative<lt::ConversaoRegistrada>(
            lt::RegistraConversao(BaseDados(), {platform::Id(d1.sequencial())})));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = lt::RegistraConversao(outro, {platform::Id(d2.sequencial())});
            t2.commit();
        });
        // Waits until the second session is seen blocked, so the commit can't come too early and
        // skip the wait under test. It is an EXPECT because an ASSERT would return with the thread
        // still joinable, and that ends the program.
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        // The commit must come before the join: the clerk is waiting for this transaction, so
        // joining first would hang.
        tr.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<lt::Recusa>(*segundo));
    EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(*segundo)),
              QStringLiteral("Título(s) já liquidado(s) por outro usuário: CV-1, CV-2.\nNada foi gravado."));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.conversao_titulo_receber where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QStringLiteral("1"));
}

// The commitment of a new title: of a revenue or non-operating group; with the unified chart also
// active, financial and the code of a leaf ledger account of the title's company or of the
// company it is a branch of.
TEST_F(ConversionService, TheCommitmentOfANewTitle)
{
    Empresa empresa, matriz, outra;
    // Makes empresa a branch of matriz, while outra stays unrelated to both.
    exec(QStringLiteral("insert into zorva_fis.filial (codigo_empresa, codigo_empresa_filial) values (%1, %2)")
             .arg(matriz.codigo())
             .arg(empresa.codigo()));
    auto semFilial = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fis.filial where codigo_empresa_filial = %1").arg(empresa.codigo()));
    });
    // Groups of the template: 20 revenues ('R'), 2 non-operating ('I'), 10 expenses ('D').
    Empenho receita({0, QStringLiteral("RECEITA"), 20}), naoOperacional({0, QStringLiteral("NAO OPERACIONAL"), 2}),
        despesa({0, QStringLiteral("DESPESA"), 10}), daMatriz({0, QStringLiteral("DA MATRIZ"), 20}),
        deOutra({0, QStringLiteral("DE OUTRA"), 20}), comFilhos({0, QStringLiteral("COM FILHOS"), 20}),
        inativo({0, QStringLiteral("INATIVO"), 20, false}),
        naoFinanceiro({0, QStringLiteral("NAO FIN"), 20, true, false}), semConta({0, QStringLiteral("SEM CONTA"), 20});
    // despesa gets no account: its cases are to be refused for their group, with or without the
    // unified chart.
    ContaContabil c1(receita, {0, empresa.codigo()}), c2(naoOperacional, {0, empresa.codigo()}),
        c3(daMatriz, {0, matriz.codigo()}), c4(deOutra, {0, outra.codigo()}), c5(comFilhos, {0, empresa.codigo()}),
        c6(inativo, {0, empresa.codigo()}), c7(naoFinanceiro, {0, empresa.codigo()});
    // Placed under c5, this account means the one of comFilhos is no longer a leaf.
    ContaContabil filha(semConta, {0, empresa.codigo(), QStringLiteral("FILHA"), false, c5.codigo()});
    using R = std::optional<ct::RecusaEmpenho>;
    // An empty esperado means the commitment is accepted. The commitment is a QVariant so that one
    // case can pass none at all.
    const struct {
        const char *caso;
        QVariant empenho;
        int unificado;
        R esperado;
    } casos[] = {
        {"revenue group", receita.codigo(), 0, std::nullopt},
        {"non-operating group", naoOperacional.codigo(), 0, std::nullopt},
        {"expense group", despesa.codigo(), 0, ct::RecusaEmpenho::ForaDosGrupos},
        {"no commitment", QVariant(), 0, ct::RecusaEmpenho::ForaDosGrupos},
        {"unified: leaf of the company", receita.codigo(), 1, std::nullopt},
        {"unified: leaf of its head office", daMatriz.codigo(), 1, std::nullopt},
        {"unified: of another company", deOutra.codigo(), 1, ct::RecusaEmpenho::ContaInvalida},
        {"unified: with children", comFilhos.codigo(), 1, ct::RecusaEmpenho::ContaInvalida},
        {"unified: inactive", inativo.codigo(), 1, ct::RecusaEmpenho::ContaInvalida},
        {"unified: not financial", naoFinanceiro.codigo(), 1, ct::RecusaEmpenho::ContaInvalida},
        {"unified: expense group", despesa.codigo(), 1, ct::RecusaEmpenho::ForaDosGrupos},
    };
    for (const auto &k : casos)
        EXPECT_EQ(ct::ConfereEmpenho(BaseDados(), empresa.codigo(), k.empenho, k.unificado), k.esperado) << k.caso;
    // The second argument is the unified chart flag: the same refusal speaks of a "conta Contábil"
    // with 1 and of an "empenho" with 0.
    EXPECT_EQ(ct::TextoRecusa(ct::RecusaEmpenho::ForaDosGrupos, 1),
              QStringLiteral("A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"));
    EXPECT_EQ(
        ct::TextoRecusa(ct::RecusaEmpenho::ForaDosGrupos, 0),
        QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"));
    EXPECT_EQ(ct::TextoRecusa(ct::RecusaEmpenho::ContaInvalida, 1),
              QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                             "É necessário configurá-la no cadastro de Plano de Contas! "));
}

} // namespace
