// The settlement of receivable titles by post-dated cheques without a window: one receipt per title
// and one link per title and cheque when titles and cheques add up in cents, nothing otherwise,
// nothing after a failure, and one title settled once when two clerks record it at once.
#include "Builders.h"
#include "LiquidacaoTitulos.h"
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

namespace {

// Reads through the test's own session, not BaseDados(), so it sees only what the code under test
// has committed.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// A company, a client, a cheque type and the cheques a case writes (removed at its end).
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    TipoBaixa cheque{{0, QStringLiteral("CHEQUE PRE TESTE"), QStringLiteral("C")}};
    std::vector<platform::Id> cheques;

    // The links go before their cheques because they refer to them. This body runs before the
    // members are destroyed, so the cheques, which carry the company's code, are gone before
    // empresa is torn down.
    ~Cenario()
    {
        for (platform::Id c : cheques)
            exec(QStringLiteral("delete from zorva_fin.link_recebimento_cheque where sequencial_cheque_pre = %1;"
                                "delete from zorva_fin.cheque_pre where sequencial_cheque_pre = %1")
                     .arg(c));
    }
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
    // Prepares the work rows of the titles on a connection.
    void prepara(platform::db::Database &db, std::vector<platform::Id> titulos) const
    {
        lt::IniciaLiquidacao(db, cheque.codigo(), {});
        lt::Preparacao p;
        p.tipoBaixa = cheque.codigo();
        p.dataBase = hoje;
        p.empresa = empresa.codigo();
        p.titulos = std::move(titulos);
        lt::PreparaLinhas(db, p);
    }
    // Inserts the cheques through sql(), outside any transaction open on BaseDados(), so a
    // rollback there doesn't remove them. They all share one bank and number, and only the
    // returned ids tell them apart.
    std::vector<platform::Id> novosCheques(std::initializer_list<const char *> valores)
    {
        std::vector<platform::Id> novos;
        for (const char *v : valores) {
            const platform::Id id = sql(QStringLiteral("insert into zorva_fin.cheque_pre (sequencial_cheque_pre, "
                                                       "codigo_empresa, numero_cheque, codigo_banco, valor, data) "
                                                       "values (nextval('zorva_fin.sq_cheque_pre'), %1, '654321', "
                                                       "237, %2, localtimestamp(0)) returning sequencial_cheque_pre")
                                            .arg(empresa.codigo())
                                            .arg(QLatin1String(v)))
                                        .toLongLong();
            // Noted for the destructor at once, so that a case left early by a failed ASSERT still
            // removes its cheques.
            cheques.push_back(id);
            novos.push_back(id);
        }
        return novos;
    }
};

// Gives "receipts|links" for the titles. The left join repeats a receipt for each of its links,
// hence the distinct: one receipt with two links gives "1|2", and a receipt without links would
// still count as "1|0". At least one title is needed, since an empty "in ()" is not valid SQL.
QString recebimentos(std::initializer_list<platform::Id> titulos)
{
    QStringList ids;
    for (platform::Id t : titulos)
        ids << QString::number(t);
    return sql(QStringLiteral("select count(distinct r.id_recebimento_titulo_cheque) || '|' || count(l.*) "
                              "from zorva_fin.recebimento_titulo_cheque r left join "
                              "zorva_fin.link_recebimento_cheque l using (id_recebimento_titulo_cheque) "
                              "where r.sequencial_titulo_receber in (%1)")
                   .arg(ids.join(',')));
}

class ChequeSettlement : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// One title and two cheques, then three titles and one cheque: a receipt per title with its own
// amounts, a link per title and cheque, each title settled by the cheque type.
TEST_F(ChequeSettlement, RecordsAReceiptPerTitleAndALinkPerTitleAndCheque)
{
    // Declared before the titles, so it is destroyed after them; they are built on its company and
    // client.
    Cenario c;
    TituloReceber um(c.empresa, c.titulo("CH-1", "100.00"));
    c.prepara(BaseDados(), {um.sequencial()});
    {
        platform::db::Transaction tr(BaseDados());
        const auto r = lt::RegistraCheques(BaseDados(), c.novosCheques({"60.00", "40.00"}));
        // The streamed text is evaluated only when the assertion fails, so std::get of the refusal
        // cannot throw on a successful result.
        ASSERT_TRUE(std::holds_alternative<lt::ChequesRegistrados>(r))
            << lt::TextoRecusa(std::get<lt::Recusa>(r)).toStdString();
        EXPECT_EQ(std::get<lt::ChequesRegistrados>(r).recebimentos, 1);
        EXPECT_EQ(std::get<lt::ChequesRegistrados>(r).links, 2);
        // Needed before the checks below, which read from another session.
        tr.commit();
    }
    EXPECT_EQ(recebimentos({um.sequencial()}), QStringLiteral("1|2"));
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', r.valor, r.valor_liquido, r.conta_desconto1, "
                                 "t.valor_recebido, t.data_baixa is not null, t.codigo_tipo_baixa) "
                                 "from zorva_fin.recebimento_titulo_cheque r join zorva_fin.titulo_receber t "
                                 "using (sequencial_titulo_receber) where t.sequencial_titulo_receber = %1")
                      .arg(um.sequencial())),
              QStringLiteral("100.00|100.00|0|100.00|t|%1").arg(c.cheque.codigo()));

    // 30.00 + 20.00 + 50.00 equals the single cheque of 100.00, so the one cheque is linked three
    // times, once to each receipt.
    TituloReceber a(c.empresa, c.titulo("CH-2", "30.00"));
    TituloReceber b(c.empresa, c.titulo("CH-3", "20.00"));
    TituloReceber d(c.empresa, c.titulo("CH-4", "50.00"));
    c.prepara(BaseDados(), {a.sequencial(), b.sequencial(), d.sequencial()});
    {
        platform::db::Transaction tr(BaseDados());
        ASSERT_TRUE(std::holds_alternative<lt::ChequesRegistrados>(
            lt::RegistraCheques(BaseDados(), c.novosCheques({"100.00"}))));
        tr.commit();
    }
    EXPECT_EQ(recebimentos({a.sequencial(), b.sequencial(), d.sequencial()}), QStringLiteral("3|3"));
}

// Titles and cheques must add up in cents: a cent apart is refused with the message and nothing
// is written; the titles stay open.
TEST_F(ChequeSettlement, TotalsThatDifferByACentAreRefused)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("CH-5", "100.00"));
    // One cent over and one cent under, so that a comparison in one direction only would not pass.
    for (const char *valores : {"100.01", "99.99"}) {
        SCOPED_TRACE(valores);
        c.prepara(BaseDados(), {t.sequencial()});
        platform::db::Transaction tr(BaseDados());
        const auto r = lt::RegistraCheques(BaseDados(), c.novosCheques({valores}));
        ASSERT_TRUE(std::holds_alternative<lt::Recusa>(r));
        EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(r)),
                  QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                                 "Processamento Cancelado."));
        // Committed even though refused: the zero counts below then show that RegistraCheques
        // itself wrote nothing, not that a rollback removed it.
        tr.commit();
    }
    EXPECT_EQ(recebimentos({t.sequencial()}), QStringLiteral("0|0"));
    EXPECT_EQ(sql(QStringLiteral("select data_baixa is null from zorva_fin.titulo_receber where "
                                 "sequencial_titulo_receber = %1")
                      .arg(t.sequencial())),
              QStringLiteral("t"));
}

// A failure at the receipts, the links or the titles' update leaves nothing of the settlement.
TEST_F(ChequeSettlement, AFailureAtAnyStatementLeavesNothingRecorded)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("CH-6", "10.00"));
    TituloReceber b(c.empresa, c.titulo("CH-7", "20.00"));
    // Created once and reused in each round, which works because a failed round leaves no link on
    // them.
    const auto cheques = c.novosCheques({"30.00"});
    auto &db = BaseDados();
    // Covers an early exit from the loop: the hook captures a local of this case and would
    // otherwise stay on the connection that later cases use.
    auto desarma = qScopeGuard([&db] { db.beforeExecute = nullptr; });
    for (const char *alvo : {"INSERT INTO zorva_fin.recebimento_titulo_cheque",
                             "INSERT INTO zorva_fin.link_recebimento_cheque", "UPDATE zorva_fin.titulo_receber"}) {
        SCOPED_TRACE(alvo);
        // Prepared while the hook is off, so that only the recording can trip it.
        c.prepara(db, {a.sequencial(), b.sequencial()});
        // Throws before a matching statement is executed. The match is case-sensitive on the
        // statement's text, so rewording the SQL in the settlement code means changing the targets
        // above.
        db.beforeExecute = [alvo](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String(alvo)))
                throw platform::DatabaseError(QStringLiteral("falha provocada"), QStringLiteral("XX000"));
        };
        try {
            platform::db::Transaction tr(db);
            lt::RegistraCheques(db, cheques);
            tr.commit();
            // Reached when no statement matched the target, so a hook that never fires fails the
            // case instead of passing unnoticed.
            ADD_FAILURE() << "recorded";
        } catch (const platform::DatabaseError &) {
        }
        db.beforeExecute = nullptr;
        EXPECT_EQ(recebimentos({a.sequencial(), b.sequencial()}), QStringLiteral("0|0"));
        // Both titles must still be in the view of open titles, which also lets the next round
        // prepare them again.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.v_titulo_receber_aberto where "
                                     "sequencial_titulo_receber in (%1, %2)")
                          .arg(a.sequencial())
                          .arg(b.sequencial())),
                  QStringLiteral("2"));
    }
}

// Two clerks settle one title by cheque at once: the second waits for the first's lock on the
// title, then finds it settled and records nothing.
TEST_F(ChequeSettlement, TwoClerksSettlingOneTitleAtOnceOnlyOneWins)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("CH-8", "75.00"));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    // Declared before outro, so the connection is closed only after the Database attached to it
    // has been destroyed.
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    // Both connections prepare while the title is still open; the second clerk's rows are
    // therefore out of date by the time they are recorded.
    c.prepara(BaseDados(), {t.sequencial()});
    c.prepara(outro, {t.sequencial()});
    const auto primeiro = c.novosCheques({"75.00"});
    // A cheque of its own for each clerk, so the two compete for the title alone.
    const auto segundoCheque = c.novosCheques({"75.00"});
    std::optional<std::variant<lt::ChequesRegistrados, lt::Recusa>> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        ASSERT_TRUE(std::holds_alternative<lt::ChequesRegistrados>(lt::RegistraCheques(BaseDados(), primeiro)));
        // Blocks inside RegistraCheques until the first transaction ends. It writes segundo, which
        // is read only after the join, so no further synchronisation is needed.
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = lt::RegistraCheques(outro, segundoCheque);
            t2.commit();
        });
        // Makes sure the second session is really waiting before the first commits; without it the
        // thread might start late and never meet the lock. EXPECT rather than ASSERT, because
        // returning with the thread unjoined would terminate the program.
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        // Must come before the join: the thread is waiting for this transaction, so joining first
        // would hang.
        tr.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<lt::Recusa>(*segundo));
    EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(*segundo)),
              QStringLiteral("Título(s) já liquidado(s) por outro usuário: CH-8.\nNada foi gravado."));
    // The only link is the first clerk's; the second clerk's cheque remains unlinked.
    EXPECT_EQ(recebimentos({t.sequencial()}), QStringLiteral("1|1"));
}

} // namespace
