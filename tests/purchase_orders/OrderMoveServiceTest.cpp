// The moves of an order through the service with no window: what each leaves in the database, the
// refusals made on the row read under its lock (nothing written), the questions asked before any
// write, and two clerks making the same move at once on sessions of their own.
#include "MovimentoOrdemCompra.h"
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <libpq-fe.h>
#include <thread>

using namespace purchase_test;
namespace mo = movimento_ordem_compra;

namespace {

// The library is attached once, before the first test, because db() reaches the database through
// its data module. Every test then builds its own orders and calls the service directly.
class OrderMoveService : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

platform::db::Database &db()
{
    // The session of the first clerk; the test with two clerks opens another one beside it.
    return *DataModule_Library->Database1;
}

void recebimento(qint64 id)
{
    // The link to the order is all the service needs in order to treat it as received, which
    // blocks cancelling and modifying it.
    sql(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) "
                       "values (nextval('zorva_pec.sq_recebimento_gado'), %1)")
            .arg(id));
}

mo::Ordem ordem(const Calendario &c, qint64 id, const QString &situacao)
{
    // The order as a caller knows it. The situation is passed in and not read from the row, so a
    // test can hand over one that is out of date. The user given here is the one later expected in
    // usuario_fechamento.
    mo::Ordem o;
    o.idOrdem = id;
    o.codigoEmpresa = c.empresa.codigo();
    o.situacao = situacao;
    o.usuario = QStringLiteral("FATURISTA");
    return o;
}

// The move in a transaction of its own, committed unless refused.
std::variant<mo::Resultado, mo::Recusa> move(platform::db::Database &banco, mo::Movimento m, const mo::Ordem &o)
{
    // The database is a parameter so that a second thread can make the same move on its own
    // session. When the service refuses, t goes out of scope without a commit.
    platform::db::Transaction t(banco);
    auto r = mo::Executa(banco, m, o);
    if (std::holds_alternative<mo::Resultado>(r))
        t.commit();
    return r;
}

// Answers the questions as told and keeps what was asked.
struct Respostas : mo::Perguntas {
    // One answer for every question asked until it is changed.
    bool sim = true;
    QStringList perguntas;
    bool confirma(const QString &pergunta) override
    {
        // Questions and the request for a reason go into the same list, so a test can check their
        // order as well as their presence.
        perguntas << pergunta;
        return sim;
    }
    void justificaCancelamento() override { perguntas << QStringLiteral("justificativa"); }
};

TEST_F(OrderMoveService, EachMoveOrItsUndoLeavesTheSituationTheRoutineStored)
{
    Calendario c;
    // Lasts for the whole test; without it the two approval cases would be refused, as the test of
    // refusals shows.
    DireitoAprovacao direito(c.empresa);
    // Each Movimento appears twice, because the same move does or undoes depending on the
    // situation it starts from: Fechar takes PE to FE and FE back to PE. Only approval leaves a
    // history entry, "AP" when given and "CA" when undone.
    const struct {
        const char *de;
        mo::Movimento movimento;
        const char *para;
        bool desfez;
        const char *historico;
    } casos[] = {{"PE", mo::Movimento::Fechar, "FE", false, ""},    {"FE", mo::Movimento::Fechar, "PE", true, ""},
                 {"FE", mo::Movimento::Cancelar, "CA", false, ""},  {"CA", mo::Movimento::Cancelar, "PE", true, ""},
                 {"RE", mo::Movimento::Calcular, "AC", false, ""},  {"AC", mo::Movimento::Calcular, "RE", true, ""},
                 {"FE", mo::Movimento::Aprovar, "AP", false, "AP"}, {"AP", mo::Movimento::Aprovar, "FE", true, "CA"}};
    int dia = 0;
    for (const auto &k : casos) {
        const QString de = QString::fromLatin1(k.de);
        SCOPED_TRACE((de + QLatin1String(" -> ") + QLatin1String(k.para)).toStdString());
        const qint64 id = c.ordem(de, dia++);
        // Closing requires payment forms that add up to exactly 100 %; the other moves get them
        // too, so one loop serves all.
        formaPagamento(id, QStringLiteral("100"));
        const auto r = move(db(), k.movimento, ordem(c, id, de));
        // The text after << is evaluated only when the assertion fails, so std::get never asks a
        // successful result for its refusal.
        ASSERT_TRUE(std::holds_alternative<mo::Resultado>(r)) << mo::TextoRecusa(std::get<mo::Recusa>(r)).toStdString();
        // The situation is checked twice, as reported by the service and below as stored, because
        // a caller may show the first without reading the row again.
        EXPECT_EQ(std::get<mo::Resultado>(r).situacao, QLatin1String(k.para));
        EXPECT_EQ(std::get<mo::Resultado>(r).desfez, k.desfez);
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QLatin1String(k.para));
        EXPECT_EQ(historico(id), QLatin1String(k.historico));
        if (k.movimento == mo::Movimento::Aprovar && k.desfez) {
            // closed again, today, by the session's user
            EXPECT_EQ(colunaOrdem(QStringLiteral("usuario_fechamento"), id), QStringLiteral("FATURISTA"));
            EXPECT_EQ(colunaOrdem(QStringLiteral("(data_fechamento::date = current_date)"), id),
                      QStringLiteral("true"));
        }
    }
}

TEST_F(OrderMoveService, RefusalsAreMadeOnTheLockedRowAndWriteNothing)
{
    // No approval right is granted in this test, which the approval case needs.
    Calendario c;
    int dia = 0;
    struct Caso {
        const char *nome;
        const char *situacao;
        mo::Movimento movimento;
        QStringList porcentagens;
        // Runs after the order and its request are built, and may change either the database or
        // the request. It may be empty.
        std::function<void(qint64, mo::Ordem &)> prepara;
        QString mensagem;
    };
    // The percentages sit just on either side of the limit: 99.99 falls short, and 60 + 40.01 =
    // 100.01 goes over.
    const std::vector<Caso> casos = {
        {"no payment forms",
         "PE",
         mo::Movimento::Fechar,
         {},
         {},
         QStringLiteral("É necessário cadastrar as Formas de Pagamento! ")},
        {"99.99 %",
         "PE",
         mo::Movimento::Fechar,
         {QStringLiteral("99.99")},
         {},
         QStringLiteral("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ")},
        {"100.01 %",
         "PE",
         mo::Movimento::Fechar,
         {QStringLiteral("60"), QStringLiteral("40.01")},
         {},
         QStringLiteral("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ")},
        {"a blank TAC number required",
         "PE",
         mo::Movimento::Fechar,
         {QStringLiteral("100")},
         [](qint64, mo::Ordem &o) {
             // The number is compulsory only with this flag, and two spaces count as no number.
             o.exigeNumeroTac = true;
             o.numeroMonitoramentoTac = QStringLiteral("  ");
         },
         QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ")},
        {"a producer invoice",
         "FE",
         mo::Movimento::Cancelar,
         {},
         [](qint64 id, mo::Ordem &) {
             sql(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, "
                                "id_ordem_compra_gado, numero_nota_fiscal_produtor) values "
                                "(nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, 77)")
                     .arg(id));
         },
         QStringLiteral("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem de "
                        "Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas "
                        "Fiscais sejam excluídos!")},
        {"no approval right",
         "FE",
         mo::Movimento::Aprovar,
         {},
         {},
         QStringLiteral("Usuário sem permissão para esta operação!")},
        {"moved meanwhile by another clerk",
         "FE",
         mo::Movimento::Fechar,
         {QStringLiteral("100")},
         [](qint64, mo::Ordem &o) { o.situacao = QStringLiteral("PE"); },
         QStringLiteral("Atenção! A situação desta Ordem de Compra foi alterada por outro usuário. Consulte-a "
                        "novamente antes de continuar.")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        const qint64 id = c.ordem(QString::fromLatin1(k.situacao), dia++);
        for (const QString &p : k.porcentagens)
            formaPagamento(id, p);
        // The request starts out agreeing with the row. Only the last case breaks that: its row is
        // FE while the request is made to say PE.
        mo::Ordem o = ordem(c, id, QString::fromLatin1(k.situacao));
        // Calling an empty std::function would throw.
        if (k.prepara)
            k.prepara(id, o);
        const auto r = move(db(), k.movimento, o);
        ASSERT_TRUE(std::holds_alternative<mo::Recusa>(r));
        // The whole text is compared, including the trailing blank that some messages have.
        EXPECT_EQ(mo::TextoRecusa(std::get<mo::Recusa>(r)), k.mensagem);
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QLatin1String(k.situacao));
        EXPECT_EQ(historico(id), QString());
    }
}

TEST_F(OrderMoveService, QuestionsComeBeforeAnyWriteAndACancellationAsksItsReasonAfterYes)
{
    Calendario c;
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0), ca = c.ordem(QStringLiteral("CA"), 1),
                 recebida = c.ordem(QStringLiteral("PE"), 2);
    recebimento(recebida);
    Respostas r;
    // Pergunta gives either the answer or a refusal; std::get<bool> throws on a refusal and so
    // fails the test.
    EXPECT_TRUE(std::get<bool>(mo::Pergunta(db(), mo::Movimento::Cancelar, ordem(c, pe, QStringLiteral("PE")), r)));
    EXPECT_EQ(r.perguntas,
              (QStringList{QStringLiteral("Deseja cancelar a ordem selecionada?"), QStringLiteral("justificativa")}));
    // No: no reason asked; an undo asks its own question
    r = Respostas{};
    r.sim = false;
    EXPECT_FALSE(std::get<bool>(mo::Pergunta(db(), mo::Movimento::Cancelar, ordem(c, pe, QStringLiteral("PE")), r)));
    EXPECT_FALSE(std::get<bool>(mo::Pergunta(db(), mo::Movimento::Cancelar, ordem(c, ca, QStringLiteral("CA")), r)));
    // The list covers both calls. No "justificativa" in it means that after a No the reason is not
    // asked.
    EXPECT_EQ(r.perguntas, (QStringList{QStringLiteral("Deseja cancelar a ordem selecionada?"),
                                        QStringLiteral("Deseja desfazer o cancelamento?")}));
    // a received order is refused before its question
    r = Respostas{};
    // Its situation, PE, is the same as that of the first order, so it is the reception alone that
    // causes the refusal.
    const auto recusa = mo::Pergunta(db(), mo::Movimento::Cancelar, ordem(c, recebida, QStringLiteral("PE")), r);
    ASSERT_TRUE(std::holds_alternative<mo::Recusa>(recusa));
    EXPECT_TRUE(std::holds_alternative<mo::RecebimentoOuNotaProdutor>(std::get<mo::Recusa>(recusa)));
    EXPECT_TRUE(r.perguntas.isEmpty());
    for (qint64 id : {pe, ca, recebida})
        EXPECT_EQ(colunaOrdem(QStringLiteral("justificativa_cancelamento"), id), QStringLiteral("-"));
    // Even after the Yes above the order is still PE: Pergunta only asks, and the change is left
    // to Executa.
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), pe), QStringLiteral("PE"));
}

// Two clerks on sessions of their own make the same move of one order at once: the second waits for
// the first's lock on the order, then finds it moved and is refused, so the move (and its history
// row) happens once.
TEST_F(OrderMoveService, ASecondClerkMakingTheSameMoveAtOnceIsRefusedAfterTheFirstCommits)
{
    Calendario c;
    DireitoAprovacao direito(c.empresa);
    PGconn *conexao = TestDatabase::instance().openHostSession();
    // Declared before outro, so it runs after outro is destroyed, and the connection is closed
    // even when an assertion ends the test early.
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(conexao);
    const struct {
        const char *de;
        mo::Movimento movimento;
        const char *para;
        const char *historico;
    } casos[] = {{"FE", mo::Movimento::Aprovar, "AP", "AP"},
                 {"PE", mo::Movimento::Fechar, "FE", ""},
                 {"FE", mo::Movimento::Cancelar, "CA", ""}};
    int dia = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.para);
        const qint64 id = c.ordem(QString::fromLatin1(k.de), dia++);
        formaPagamento(id, QStringLiteral("100"));
        // Both clerks use this same request, made before either moved, so the second one's
        // situation is out of date by the time it gets the lock.
        const mo::Ordem o = ordem(c, id, QString::fromLatin1(k.de));
        // Starts out holding a Resultado, the first alternative, so the check for a refusal below
        // cannot pass unless the second move really delivered one.
        std::variant<mo::Resultado, mo::Recusa> segundo;
        {
            // The first move stays uncommitted, and so keeps its lock on the order, until the
            // second clerk is seen waiting.
            platform::db::Transaction t(db());
            const auto primeiro = mo::Executa(db(), k.movimento, o);
            // An ASSERT may return here because the thread has not started yet.
            ASSERT_TRUE(std::holds_alternative<mo::Resultado>(primeiro));
            std::thread clerk([&] { segundo = move(outro, k.movimento, o); });
            // An EXPECT and not an ASSERT: returning while the thread is still joinable would end
            // the whole program. The process id identifies the second session on the server.
            EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
            // The commit must come before the join. The second clerk waits for this lock, so
            // joining first would wait forever.
            t.commit();
            clerk.join();
        }
        ASSERT_TRUE(std::holds_alternative<mo::Recusa>(segundo));
        // The refusal carries the situation found under the lock, which is the one the first clerk
        // has just stored, such as AP for an order both saw as FE.
        const auto *alterada = std::get_if<mo::AlteradaPorOutro>(&std::get<mo::Recusa>(segundo));
        ASSERT_NE(alterada, nullptr);
        EXPECT_EQ(alterada->situacao, QLatin1String(k.para));
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QLatin1String(k.para));
        // For the approval a single "AP" is expected, so the refused attempt added no second
        // entry.
        EXPECT_EQ(historico(id), QLatin1String(k.historico));
    }
}

TEST_F(OrderMoveService, ModificationClosesAnApprovedOrderOnceAndRefusesAReceptionFoundUnderTheLock)
{
    Calendario c;
    const qint64 ap = c.ordem(QStringLiteral("AP"), 0), recebida = c.ordem(QStringLiteral("AP"), 1);
    // Declared after c, so the modification rows are deleted before the Calendario is destroyed,
    // also when an assertion ends the test early.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.modifica_oc where id_ordem_compra_gado in (%1, %2)")
                .arg(ap)
                .arg(recebida));
    });
    {
        // The block ends this transaction before the second half begins another on the same
        // session.
        platform::db::Transaction t(db());
        const auto r = mo::Modifica(db(), ordem(c, ap, QStringLiteral("AP")));
        ASSERT_TRUE(std::holds_alternative<mo::Modificacao>(r));
        t.commit();
        const mo::Modificacao &m = std::get<mo::Modificacao>(r);
        EXPECT_TRUE(m.reabriu);
        EXPECT_EQ(m.situacao, QStringLiteral("FE"));
        EXPECT_GT(m.idModificaOc, 0);
        // The order points to the modification record just made, by the key that the service
        // returned.
        EXPECT_EQ(colunaOrdem(QStringLiteral("id_modifica_oc"), ap), QString::number(m.idModificaOc));
    }
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), ap), QStringLiteral("FE"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("usuario_fechamento"), ap), QStringLiteral("FATURISTA"));
    // The same entry that undoing an approval leaves, since modifying takes the order from AP back
    // to FE.
    EXPECT_EQ(historico(ap), QStringLiteral("CA"));
    // the window asked while there was no reception; one came before the move took the lock
    EXPECT_TRUE(std::holds_alternative<std::monostate>(mo::PodeModificar(db(), recebida)));
    recebimento(recebida);
    platform::db::Transaction t(db());
    // The request still agrees with the row's situation, so the refusal can only come from the
    // reception added after the first check.
    const auto r = mo::Modifica(db(), ordem(c, recebida, QStringLiteral("AP")));
    ASSERT_TRUE(std::holds_alternative<mo::Recusa>(r));
    EXPECT_TRUE(std::holds_alternative<mo::ComRecebimento>(std::get<mo::Recusa>(r)));
    // Rolled back before the checks, so they read what is stored and not what the open transaction
    // sees.
    t.rollback();
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), recebida), QStringLiteral("AP"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("id_modifica_oc"), recebida), QStringLiteral("-"));
}

} // namespace
