// The last checks of a settlement's documents and the "e&Doc" walk of the settlement form: the
// suggested complement of a legal entity's invoices, the order's advance balance, the database's
// validation, the checks made again under the settlement's lock while another clerk works on it,
// and the walk over the order's open settlements through the form, with the e-document manager a
// fake peer of our own.
#include "DocumentosAcerto.h"
#include "EncerramentoAcerto.h"
#include "FakeHttpServer.h"
#include "OutraSessao.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraDetalheRelAdiantamento.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <thread>

using namespace settlement_test;
using namespace testing_support;
using platform::Currency;

namespace {

// Runs through the test database helper and not through db(), the connection handed to the code
// under test. One text may hold several statements separated by semicolons.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// The connection of the library's own data module. The functions under test receive it, so rows
// that only this connection should own, such as temporary reservations, must be written through
// it.
platform::db::Database &db()
{
    return *DataModule_Library->Database1;
}

// Amounts are written as decimal text so that values such as 1000.01 or 0.004 are not first
// rounded by a double literal.
Currency moeda(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// A posted settlement ready for its documents: its lot, its entry invoice (NF-e in typing) linked,
// a net value of 1,000.00 covered by one payment line with its payable title.
struct Pronto {
    // Declaration order matters: the order is built from the company and the cattle raiser, and
    // the settlement from the order. Destruction runs the other way, so dependents go before what
    // they refer to.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    // Held by pointer because the entry invoice can only be made in the constructor body, once the
    // settlement has its id and the producer's invoice exists.
    std::unique_ptr<NotaEntrada> notaAcerto;
    qint64 nota = 0;

    // The parameter is the status of the entry invoice's NF-e. Passing "C" or "G" gives the same
    // settlement with an invoice that no longer counts.
    explicit Pronto(const QString &situacaoNfe = QStringLiteral("D"))
    {
        notaProdutor(ordem, 501);
        notaAcerto = notaEntrada(acerto.id(), NotaDados{.situacaoNfe = situacaoNfe});
        nota = notaAcerto->sequencial();
        // Gross value, net value and invoice total all become 1000, so the payment line added
        // below covers the settlement exactly and a later change of one cent is enough to break
        // it. The Funrural of 15 is what turns invoices of 1015 into 1000 when it is subtracted.
        exec(QStringLiteral("update zorva_pec.acerto set valor_bruto = 1000, valor_funrural = 15, valor_liquido = 1000 "
                            " where id_acerto = %1;"
                            "update zorva_mat.nota_entrada set valor_total = 1000 where sequencial_nota_entrada = %2")
                 .arg(acerto.id())
                 .arg(nota));
        linhaPagamento(acerto.id(), QStringLiteral("1000"));
    }
    ~Pronto()
    {
        // The destructor body runs before the members are destroyed, so advance rows added by a
        // test are gone before their invoice and order. The invoice discounts are deleted first
        // because they point at the advances.
        exec(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                            "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %2")
                 .arg(nota)
                 .arg(ordem.id()));
    }
    // Static so that it also serves settlements outside this fixture, such as the second one of an
    // order.
    static void linhaPagamento(qint64 acerto, const QString &valor)
    {
        // The title number is derived from the settlement: id 12 gives 990012. A second line for
        // the same settlement would repeat that number.
        exec(
            QStringLiteral("insert into zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, "
                           "  codigo_forma_pagamento, data, valor, situacao_pagamento, sequencial_titulo_pagar) values "
                           "  (nextval('zorva_pec.sq_acerto_forma_pagamento'), %1, 1, timestamp '2026-02-10 00:00:00', "
                           "   %2, 'C', 990000 + %1)")
                .arg(acerto)
                .arg(valor));
    }
    // An id of 0 stands for the fixture's own settlement. Another id lets the same query read a
    // further settlement of the order.
    int encerrado(qint64 id = 0) const
    {
        return sql(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = %1")
                       .arg(id ? id : acerto.id()))
            .toInt();
    }
    // A legal entity's settlement whose invoices (kind "J") add up to `valor`.
    void pessoaJuridica(const QString &valor) const
    {
        // The value is written to each invoice row of the settlement, so the sum equals `valor`
        // only while there is a single row; two rows would add up to twice as much. Calling it
        // again replaces the earlier value.
        exec(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1;"
                            "update zorva_pec.acerto_nota_fiscal set valor = %2, tipo_nota = 'J' where id_acerto = %1")
                 .arg(acerto.id())
                 .arg(valor));
    }
    // A returned animal of settlement `a` and its return invoice, outgoing ("S") or entry ("E"),
    // with its NF-e in `situacao`.
    void notaDevolucao(qint64 a, const char *entradaSaida, const char *situacao) const
    {
        // The id comes from the entry invoice sequence shifted by 800000, to stay apart from ids
        // drawn directly from it. It is returned because the statements below build the invoice's
        // own key from it: 800005 leads to 900005.
        const QString nf = sql(QStringLiteral("insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, emitente) "
                                              "values (nextval('zorva_mat.sq_nota_entrada') + 800000, '%1', 0) "
                                              "returning id_nota_fiscal")
                                   .arg(QLatin1String(situacao)));
        // This flag picks the invoice table, its key column and the settlement's link column
        // together, so the three always agree. A value other than "S" is treated as an entry
        // invoice.
        const bool saida = QLatin1String(entradaSaida) == QLatin1String("S");
        // The three chained arg calls fill %1 to %3, and the last one, with three strings, fills
        // %4 to %6. The settlement is linked last, when the invoice row already exists.
        exec(
            QStringLiteral("insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, quantidade, "
                           "  valor_unitario) values (nextval('zorva_pec.sq_acerto_nota_fiscal') + 700000, %1, 'C', 1, "
                           "  100);"
                           "insert into %4 (%5, codigo_empresa, id_nota_fiscal) values (%2 + 100000, %3, %2);"
                           "update zorva_pec.acerto set %6 = %2 + 100000 where id_acerto = %1")
                .arg(a)
                .arg(nf)
                .arg(empresa.codigo())
                .arg(saida ? QStringLiteral("zorva_mat.nota_saida") : QStringLiteral("zorva_mat.nota_entrada"),
                     saida ? QStringLiteral("sequencial_nota_saida") : QStringLiteral("sequencial_nota_entrada"),
                     saida ? QStringLiteral("seq_nota_saida_devolucao")
                           : QStringLiteral("seq_nota_entrada_devolucao")));
    }
    // The argument is a raw SQL assignment such as "destaca_funrural_nota = 2". Only the row of
    // the fixture's company changes, so other companies keep their settings.
    void parametro(const QString &atribuicao) const
    {
        exec(QStringLiteral("update zorva_pec.parametros set %1 where codigo_empresa = %2")
                 .arg(atribuicao)
                 .arg(empresa.codigo()));
    }
};

class SettlementDocumentsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

// The suggestion is the absolute difference between the live invoices and the gross value plus
// returned animals, after taking off a Funrural highlighted apart. Thus 1120 against 1000 + 120
// gives 0, and 1015 gives 0 with setting 2 but 15 with setting 1.
TEST_F(SettlementDocumentsTest, SuggestedComplementIsWhatTheLiveInvoicesLeaveOverTheSettlement)
{
    const struct {
        const char *caso;
        const char *notas;    // the kind "J" invoices' value (none: no live invoice)
        const char *situacao; // of their NF-e
        int destacaFunrural;
        const char *devolucao; // value of the returned animals
        // Also decides whether the settlement must be listed as divergent. A zero has to be
        // spelled "0", because the check below compares the text and would take "0.00" for a
        // difference.
        const char *esperado;
    } casos[] = {
        {"equal to the gross value", "1000", "A", 0, nullptr, "0"},
        {"one cent more", "1000.01", "A", 0, nullptr, "0.01"},
        {"one cent less, as its absolute value", "999.99", "A", 0, nullptr, "0.01"},
        {"gross value plus the returned animals", "1120", "A", 0, "120", "0"},
        {"the Funrural highlighted apart is subtracted", "1015", "A", 2, nullptr, "0"},
        {"the Funrural otherwise is not", "1015", "A", 1, nullptr, "15"},
        {"a cancelled invoice counts for nothing", "1000.01", "C", 0, nullptr, "0"},
        {"a denied one neither", "1000.01", "G", 0, nullptr, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // With a cancelled or denied NF-e there is no live invoice left to compare, and the
        // expected suggestion is 0, not the 1000 that an empty sum would leave against the gross
        // value.
        Pronto p(QString::fromLatin1(c.situacao));
        p.pessoaJuridica(QString::fromLatin1(c.notas));
        p.parametro(QStringLiteral("destaca_funrural_nota = %1").arg(c.destacaFunrural));
        // Only the total is filled in for this kind of return row, with no quantity or unit price,
        // so the 120 must be taken from valor_total.
        if (c.devolucao)
            exec(QStringLiteral(
                     "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, "
                     "  valor_total) values (nextval('zorva_pec.sq_acerto_nota_fiscal') + 700000, %1, 'V', %2)")
                     .arg(p.acerto.id())
                     .arg(QString::fromLatin1(c.devolucao)));
        EXPECT_EQ(documentos_acerto::ValorSugeridoComplemento(db(), p.acerto.id()), moeda(c.esperado));
        // The order has a single settlement, so the list holds one id or none. Checking it beside
        // the suggestion keeps the two functions in agreement on what counts as a difference.
        const QList<platform::Id> divergentes = documentos_acerto::AcertosPessoaJuridicaDivergentes(db(), p.ordem.id());
        EXPECT_EQ(divergentes.size(), QString::fromLatin1(c.esperado) == QLatin1String("0") ? 0 : 1);
    }
}

TEST_F(SettlementDocumentsTest, AdvanceBalanceCountsWhatIsLeftAndWhatSettledInvoicesUsed)
{
    // The rule, at cents.
    const struct {
        // In order: the advance still to be deducted, the part already used, and the net value
        // left to pay. The rows pass when the first is below a cent or the last is zero; 10 left
        // with 20 used and 1000 to pay is refused, so prior use does not excuse a remainder.
        const char *valor, *utilizado, *liquido;
        bool passa;
    } regras[] = {
        {"0", "250", "1000", true},    // everything deducted
        {"10.00", "0", "0", true},     // nothing left to pay
        {"10.00", "0", "0.01", false}, // refused
        {"0.004", "0", "1000", true},  // below a cent is nothing
        {"-5", "0", "1000", true},     // more deducted than advanced
        {"10", "20", "1000", false},   // used, but something is still left
    };
    for (const auto &r : regras) {
        SCOPED_TRACE(std::string(r.valor) + " / " + r.utilizado + " / " + r.liquido);
        EXPECT_EQ(documentos_acerto::AdiantamentosDescontados({moeda(r.valor), moeda(r.utilizado)}, moeda(r.liquido)),
                  r.passa);
    }

    // The balance as the order's rows give it.
    Pronto p;
    // An order without advances gives an empty result, which is different from a balance of zero.
    // The last check of this test shows the zero case still holding a value.
    EXPECT_FALSE(documentos_acerto::LeSaldoAdiantamentos(db(), p.ordem.id()).has_value()) << "no advance";
    // Tells the balance which commitment code marks a Funrural discount. The row of 15 below
    // carries 4040, so it stays out; counted as an advance it would raise the used amount from 250
    // to 265.
    p.parametro(QStringLiteral("empenho_funrural = 4040"));
    // An advance of 300 (commitment 10), 250 of it discounted in the settled invoice; a Funrural
    // discount beside it is no advance.
    exec(QStringLiteral(
             "insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, "
             "  sequencial_titulo_pagar, valor, codigo_empenho) values (880001, %1, 770001, 300, 10);"
             "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, "
             "  id_adiantamento_compra_gado, sequencial_titulo_pagar, valor, codigo_empenho) values "
             "  (880101, %2, 880001, null, 250, 10), (880102, %2, null, 770009, 15, 4040)")
             .arg(p.ordem.id())
             .arg(p.nota));
    // 300 advanced less 250 discounted leaves 50, and the 250 is reported apart as used.
    auto saldo = documentos_acerto::LeSaldoAdiantamentos(db(), p.ordem.id());
    ASSERT_TRUE(saldo.has_value());
    EXPECT_EQ(saldo->valor, moeda("50"));
    EXPECT_EQ(saldo->valorUtilizado, moeda("250"));
    // The last 50 reserved by this connection for the invoice being made.
    auto limpa = qScopeGuard(
        [] { platform::db::executeSql(db(), QStringLiteral("delete from zorva_pec.temp_adiantamento_nota_entrada")); });
    // Written through db() so that the reservation belongs to the connection the balance is read
    // with. The column id_adiantamento_compra_gado receives 770001 here, which is the advance's
    // payable title number and not its key 880001.
    platform::db::executeSql(
        db(),
        QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, valor, "
                       "  codigo_empenho, id_ordem_compra_gado) values (770001, 50, 10, %1)")
            .arg(p.ordem.id()));
    saldo = documentos_acerto::LeSaldoAdiantamentos(db(), p.ordem.id());
    ASSERT_TRUE(saldo.has_value());
    // 300 less 250 settled and 50 reserved leaves zero, so an advance reserved in full cannot be
    // offered twice. The result still has a value because the advance itself exists.
    EXPECT_EQ(saldo->valor, Currency());
}

TEST_F(SettlementDocumentsTest, DatabaseValidationRefusesAnOpenSettlementWithoutPaymentLines)
{
    Pronto p;
    // The untouched fixture has to pass first; otherwise the refusal below could come from
    // something other than the deleted payment lines.
    EXPECT_NO_THROW(documentos_acerto::ValidaAcerto(db(), p.ordem.id()));
    exec(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1").arg(p.acerto.id()));
    // Caught by hand because the message is compared too. FAIL returns from the test when no
    // exception arrives, so a missing refusal cannot go unnoticed.
    try {
        documentos_acerto::ValidaAcerto(db(), p.ordem.id());
        FAIL() << "no refusal";
    } catch (const platform::DatabaseError &e) {
        // The full text is compared, with both ids, so the clerk is told which settlement of which
        // order to correct.
        EXPECT_EQ(e.message(), QStringLiteral("Atenção! O Acerto %1 da Ordem de Compra %2 não possui formas de "
                                              "pagamento. Por favor verifique!")
                                   .arg(p.acerto.id())
                                   .arg(p.ordem.id()));
    }
}

// Two clerks at once: what the checks guard is read under the settlement's lock, after the clerk
// who held it committed.
TEST_F(SettlementDocumentsTest, ChecksUnderTheLockSeeWhatAnotherClerkCommittedMeanwhile)
{
    {
        SCOPED_TRACE("another clerk changes a legal entity's invoice while this one closes");
        Pronto p;
        p.pessoaJuridica(QStringLiteral("1000"));
        OutraSessao outro;
        const documentos_acerto::Fechamento f{p.acerto.id(), p.ordem.id(), p.empresa.codigo()};
        // The other clerk's transaction stays open until its commit below, and with it the row
        // lock taken by the "for update" that follows.
        platform::db::Transaction dele(outro.db());
        platform::db::selectValue(
            outro.db(), QStringLiteral("select id_acerto from zorva_pec.acerto where id_acerto = %1 for update")
                            .arg(p.acerto.id()));
        // Until the commit, other sessions still read 1000. A check that read the invoices before
        // waiting for the lock would find them equal to the gross value and let the closing go on.
        platform::db::executeSql(
            outro.db(), QStringLiteral("update zorva_pec.acerto_nota_fiscal set valor = 1000.01 where id_acerto = %1")
                            .arg(p.acerto.id()));
        // A fresh variant holds its first alternative, Prossegue, so finding a Recusa afterwards
        // proves that the thread stored a result.
        std::variant<documentos_acerto::Prossegue, documentos_acerto::JaEncerrado, documentos_acerto::Recusa> v;
        // The thread takes over db() until it is joined. The main thread meanwhile works on the
        // other session and only asks db() for its backend id, which libpq keeps locally and
        // answers without a query.
        std::thread clerk([&] {
            platform::db::Transaction t(db());
            v = documentos_acerto::VerificaSobTrava(db(), f);
        });
        // Committing before the thread is really blocked would let the test pass without any
        // contention. This is an EXPECT because an ASSERT would return with the thread still
        // joinable, and destroying such a thread ends the program.
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(db().handle())));
        dele.commit();
        // The join must come before `v` is read, since the thread writes it without any other
        // synchronisation.
        clerk.join();
        ASSERT_TRUE(std::holds_alternative<documentos_acerto::Recusa>(v));
        EXPECT_EQ(std::get<documentos_acerto::Recusa>(v), documentos_acerto::Recusa::ValoresPessoaJuridica);
    }
    {
        SCOPED_TRACE("two clerks close the same settlement: the second finds it closed");
        Pronto p;
        OutraSessao outro;
        const documentos_acerto::Fechamento f{p.acerto.id(), p.ordem.id(), p.empresa.codigo()};
        // Counts how often a settlement is handed over for publication and does nothing else; the
        // comma expression increments the counter and returns 0.
        struct SemServico : encerramento_acerto::Publicacao {
            int feitas = 0;
            qint64 publica(const encerramento_acerto::Documento &) override { return ++feitas, 0; }
        } primeiro, segundo;
        // The roles are swapped here: the main thread closes on db() and the second clerk runs in
        // the thread on the other session.
        platform::db::Transaction t(db());
        ASSERT_TRUE(std::holds_alternative<documentos_acerto::Prossegue>(documentos_acerto::VerificaSobTrava(db(), f)));
        // Closes inside the transaction that made the check, so the lock is held from the check to
        // the commit and nobody can close the settlement in between.
        encerramento_acerto::Encerra(db(), {p.acerto.id(), p.empresa.codigo()}, primeiro);
        std::variant<documentos_acerto::Prossegue, documentos_acerto::JaEncerrado, documentos_acerto::Recusa> v;
        std::thread clerk([&] {
            platform::db::Transaction t2(outro.db());
            v = documentos_acerto::VerificaSobTrava(outro.db(), f);
            // Follows the order a real closing uses: publish only when the check says to go on. If
            // the second check read the old state, `segundo` would count a publication and the
            // test would fail.
            if (std::holds_alternative<documentos_acerto::Prossegue>(v))
                encerramento_acerto::Encerra(outro.db(), {p.acerto.id(), p.empresa.codigo()}, segundo);
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(outro.pid()));
        t.commit();
        clerk.join();
        EXPECT_TRUE(std::holds_alternative<documentos_acerto::JaEncerrado>(v));
        EXPECT_EQ(primeiro.feitas, 1);
        EXPECT_EQ(segundo.feitas, 0) << "published once";
        EXPECT_EQ(p.encerrado(), 1);
    }
}

// ---- the walk through the settlement form ------------------------------------------------------

// The company's manager settings at a fake manager of our own, which answers the certificate's
// expiry; removed at the end.
struct Gerenciador {
    // The server must exist before the constructor body runs, because the port stored in the
    // company's settings is read from it.
    FakeHttpServer http;
    int empresa;
    explicit Gerenciador(int codigoEmpresa) : empresa(codigoEmpresa)
    {
        // The certificate query needs a date as its answer; other requests are simply accepted
        // with "ok".
        http.responder = [](const RecordedRequest &r) {
            if (r.path.contains("GETVENCIMENTOCERTIFICADO"))
                return ScriptedReply{200, "31/12/2027", 0, {}, 0};
            return ScriptedReply{200, "ok", 0, {}, 0};
        };
        // A plain insert, so the company must not have a settings row yet. The fixtures make a new
        // company for each test or case, which keeps this true.
        exec(QStringLiteral("insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo,"
                            "  edoc_usuario, edoc_senha, edoc_delimitador) values (%1, '127.0.0.1', '%2', 'Grupo',"
                            "  'usuario', 'Segredo#9', '|')")
                 .arg(empresa)
                 .arg(http.port()));
    }
    // Tests declare this object after the company it serves, so it is destroyed first and the
    // settings row goes while the company still exists.
    ~Gerenciador() { exec(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = %1").arg(empresa)); }
};

// Turns the outcome of a click into text that can be compared: empty when it ran to its end,
// "<abort>" when it was stopped, otherwise the exception's message. Handlers are tried in order,
// so an Abort is recognised before the general case. Other exception types pass through to the
// test.
QString passo(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const platform::Abort &) {
        return QStringLiteral("<abort>");
    } catch (const platform::Exception &e) {
        return e.message();
    }
    return {};
}

TEST_F(SettlementDocumentsTest, EDocClosesTheOpenSettlementsFillsTheWorkListAndOpensTheManager)
{
    Pronto p;
    Gerenciador g(p.empresa.codigo());
    // A second settlement of the order, already closed: skipped.
    Acerto fechado(p.ordem, AcertoDados{.encerrado = true});
    // The form is created after the rows are in place, so it starts from the order with both
    // settlements, one open and one closed.
    Detalhe f(p.empresa.codigo(), p.ordem.id());
    ASSERT_EQ(passo([&] { f.w->SpeedButton15->performClick(); }), QString()) << qPrintable(f.ui.lastMessage());
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_TRUE(f.ui.modalWindows.contains(QStringLiteral("F_eDoc"))) << f.ui.modalWindows.join(u',').toStdString();
    // Work list key 2 holds the settlement's entry invoice.
    EXPECT_EQ(platform::db::selectValue(
                  db(), QStringLiteral("select string_agg(numero::text, ',') from zorva.clausula_in where chave = 2"))
                  .toString(),
              sql(QStringLiteral("select id_nota_fiscal from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                      .arg(p.nota)));
    // The list on its first row, the close button for it.
    EXPECT_EQ(f.w->Q_Acerto->recNo(), 1);
    // The caption now offers to release the settlement, which shows that the form reread the row
    // after closing it.
    EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));

    SCOPED_TRACE("all closed: only the manager opens");
    // Forgets the first click's messages and windows. The exact list below then proves that the
    // second click opened the manager and nothing else.
    f.ui.clear();
    ASSERT_EQ(passo([&] { f.w->SpeedButton15->performClick(); }), QString());
    EXPECT_TRUE(f.ui.messages.isEmpty()) << qPrintable(f.ui.lastMessage());
    EXPECT_EQ(f.ui.modalWindows, QStringList{QStringLiteral("F_eDoc")});
}

// The first settlement of the order is sound and only the second is broken, so its state
// afterwards tells whether the walk had already closed it when it stopped.
TEST_F(SettlementDocumentsTest, EDocStopsAtTheFirstSettlementThatFailsAndKeepsThoseClosedBeforeIt)
{
    // Each case breaks the order's second settlement (`acerto`); a check of the whole order stops
    // the walk at the first one already.
    const struct {
        const char *caso;
        // Receives the fixture for changes to the order or company, and the id of the second
        // settlement for changes to that one alone.
        std::function<void(Pronto &, qint64 acerto)> prepara;
        // Compared as a part of the last message, so a fragment is enough. When empty, only the
        // presence of some message is required.
        QString mensagem;
        // True when the check covers the whole order before anything is closed, leaving the first
        // settlement open. False when the second fails on its own turn, by which time the first is
        // closed and stays so.
        bool ordemToda;
    } casos[] = {
        {"no slaughtered lot",
         [](Pronto &, qint64 a) {
             exec(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(a));
         },
         QString::fromUtf16(documentos_acerto::kSemLoteAbatido), false},
        {"a cancelled return invoice", [](Pronto &p, qint64 a) { p.notaDevolucao(a, "S", "C"); },
         QStringLiteral("A NF de Devolução (S) está cancelada, portanto o Acerto não pode ser encerrado"), false},
        {"a denied return invoice", [](Pronto &p, qint64 a) { p.notaDevolucao(a, "E", "R"); },
         QStringLiteral("A NF de Devolução (E) está denegada, portanto o Acerto não pode ser encerrado"), false},
        {"payable titles short of the net value",
         [](Pronto &, qint64 a) {
             // 999.99 in payment lines against a net value of 1000: one cent short is enough to
             // stop the closing.
             exec(QStringLiteral("update zorva_pec.acerto_forma_pagamento set valor = 999.99 where id_acerto = %1")
                      .arg(a));
         },
         QString(), false},
        {"a legal entity's invoices a cent over",
         [](Pronto &, qint64 a) {
             exec(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1;"
                                 "update zorva_pec.acerto_nota_fiscal set valor = 1000.01, tipo_nota = 'J' "
                                 " where id_acerto = %1")
                      .arg(a));
         },
         QString::fromUtf16(documentos_acerto::kValoresPessoaJuridica), true},
        {"advances not deducted",
         [](Pronto &p, qint64) {
             // The deduction has to be made compulsory for the company first. The advance of 10
             // has nothing discounted from it and there is 1000 left to pay, which is the refused
             // combination of the balance rule.
             p.parametro(QStringLiteral("obrigatorio_desc_adiantamento = 1"));
             exec(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                                 "  id_ordem_compra_gado, valor, codigo_empenho) values (880011, %1, 10, 10)")
                      .arg(p.ordem.id()));
         },
         QString::fromUtf16(documentos_acerto::kAdiantamentosNaoDescontados), true},
        {"the database's validation",
         [](Pronto &, qint64 a) {
             // The net value is zeroed together with the payment lines, so the settlement is not
             // also short of payment: nothing is due and nothing is covered. What remains wrong is
             // the missing lines themselves.
             exec(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                                 "update zorva_pec.acerto set valor_liquido = 0 where id_acerto = %1")
                      .arg(a));
         },
         QStringLiteral("não possui formas de pagamento"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new order per case keeps one case's damage away from the next. Its destructor also
        // removes the advance added under a fixed key.
        Pronto p;
        Gerenciador g(p.empresa.codigo());
        Acerto segundo(p.ordem);
        const auto notaSegundo = notaEntrada(segundo.id(), NotaDados{.situacaoNfe = QStringLiteral("D")});
        // Brings the second settlement to the same values as the first, so that the change made by
        // `prepara` is its only defect.
        exec(QStringLiteral("update zorva_pec.acerto set valor_bruto = 1000, valor_liquido = 1000 where id_acerto = %1")
                 .arg(segundo.id()));
        Pronto::linhaPagamento(segundo.id(), QStringLiteral("1000"));
        // Must run before the form is built, while the second settlement already has its invoice
        // and payment line for the case to alter.
        c.prepara(p, segundo.id());
        Detalhe f(p.empresa.codigo(), p.ordem.id());
        // The refusal reaches the clerk as a message, and the walk is then abandoned with an Abort
        // that carries no text to compare.
        EXPECT_EQ(passo([&] { f.w->SpeedButton15->performClick(); }), QStringLiteral("<abort>"));
        // An ASSERT, because last() on an empty list would be invalid in the check that follows.
        ASSERT_FALSE(f.ui.messages.isEmpty());
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(f.ui.messages.last().text.contains(c.mensagem)) << qPrintable(f.ui.lastMessage());
        }
        EXPECT_FALSE(f.ui.modalWindows.contains(QStringLiteral("F_eDoc")));
        EXPECT_EQ(p.encerrado(), c.ordemToda ? 0 : 1) << "the settlement before the failing one";
        EXPECT_EQ(p.encerrado(segundo.id()), 0);
        // The list shows what was stored.
        EXPECT_EQ(f.valor(p.acerto.id(), "ENCERRADO").toInt(), c.ordemToda ? 0 : 1);
    }
}

// Built without the usual fixture because that one links an entry invoice, and this walk has to
// start from a settlement with none.
TEST_F(SettlementDocumentsTest, EDocGeneratesTheReturnInvoicesOfASettlementWithoutAnyInvoiceFirst)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    notaProdutor(ordem, 501);
    Gerenciador g(empresa.codigo());
    // The rows that other tests may share are inserted with "on conflict do nothing", and the
    // sales settings are inserted before being updated, since an update alone would change nothing
    // if the company had no row. One returned animal at 100 gives the walk a return invoice to
    // generate.
    exec(
        QStringLiteral(
            "insert into zorva_pec.grupo_especie (id_grupo_especie, descricao, id_classificacao_fiscal) values "
            "  (990301, 'BOVINOS TESTE', 77) on conflict do nothing;"
            "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo, ativo, id_grupo_especie) values "
            "  (990301, 'NOVILHA TESTE', 'F', 1, 990301) on conflict do nothing;"
            "update zorva_pec.parametros set categoria_devolucao_entrada = 6, categoria_devolucao_saida = 1, "
            "  natureza_dev_dentro_estado = 1202, natureza_dev_fora_estado = 2202, soma_devolucao_nota_entrada = 0 "
            " where codigo_empresa = %1;"
            "insert into zorva_ven.parametros (codigo_empresa) values (%1) on conflict do nothing;"
            "update zorva_ven.parametros set especie_dev_materia_prima = 'NFe', serie_dev_materia_prima = '7', "
            "  serie_materia_prima = '1', especie_materia_prima = 'NFe', controla_numeracao_nota = 1, utiliza_nfe = 0 "
            " where codigo_empresa = %1;"
            "update zorva_pec.acerto set valor_liquido = 900 where id_acerto = %2;"
            "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, tipo, quantidade, "
            "  valor_unitario) values (nextval('zorva_pec.sq_acerto_devolucao'), %2, 990301, 'C', 1, 100)")
            .arg(empresa.codigo())
            .arg(acerto.id()));
    // Equal to the net value of 900 set above, so the check on payable titles does not stop the
    // walk before it closes the settlement.
    Pronto::linhaPagamento(acerto.id(), QStringLiteral("900"));
    Detalhe f(empresa.codigo(), ordem.id());
    ASSERT_EQ(passo([&] { f.w->SpeedButton15->performClick(); }), QString()) << qPrintable(f.ui.lastMessage());
    // A null link reads as "0" through coalesce, so this holds only when the walk stored an
    // outgoing return invoice on the settlement.
    EXPECT_NE(
        sql(QStringLiteral("select coalesce(seq_nota_saida_devolucao, 0) from zorva_pec.acerto where id_acerto = %1")
                .arg(acerto.id())),
        QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = %1").arg(acerto.id())),
              QStringLiteral("1"));
}

TEST_F(SettlementDocumentsTest, EDocEndsSilentlyWhenTheOutsideErpRefusesTheAnnouncement)
{
    Pronto p;
    Gerenciador g(p.empresa.codigo());
    // Registers an integration whose database routine does not exist, so announcing the settlement
    // fails inside the database. Its name is what the shown message is checked for.
    exec(QStringLiteral(
        "insert into zorva_mat.integracao_api (id_integracao_api, nome, url) values "
        "  (9321, 'Erp Protheus', 'http://erp.example');"
        "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
        "  nome_recurso, stored_procedure) values (9322, 9321, 'ACERTOPECUARISTA', 'zorva_mat.nao_existe')"));
    // These rows name no company and could affect the closings of later tests, so they are removed
    // even when an ASSERT leaves early. The resource goes before the integration it refers to.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_mat.integracao_recurso where id_integracao_api = 9321;"
                            "delete from zorva_mat.integracao_api where id_integracao_api = 9321"));
    });
    Detalhe f(p.empresa.codigo(), p.ordem.id());
    // Empty means that neither an Abort nor an exception left the click: the failure has already
    // been shown and the walk just ends.
    EXPECT_EQ(passo([&] { f.w->SpeedButton15->performClick(); }), QString());
    ASSERT_EQ(f.ui.messages.size(), 1) << "only the routine's own message";
    EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("nao_existe")));
    // The failed announcement must leave no closing behind, so the clerk can try again later.
    EXPECT_EQ(p.encerrado(), 0);
    EXPECT_TRUE(f.ui.modalWindows.isEmpty());
}

TEST_F(SettlementDocumentsTest, TheEmailButtonOpensTheOrdersSettlementReportOnlyToEmailIt)
{
    Pronto p;
    Detalhe f(p.empresa.codigo(), p.ordem.id());
    // The checks on the report sit inside a callback. Without this flag they would simply not run
    // if the window never opened, and the test would still pass.
    bool visto = false;
    // Takes the place of the clerk for modal windows: it inspects the dialog and returns the
    // result it closes with. Both returns are cast to int because a lambda must deduce a single
    // return type.
    f.ui.onModal([&](QDialog &janela) {
        auto *r = qobject_cast<TF_OrdemCompraDetalheRelAdiantamento *>(&janela);
        if (!r)
            return int(platform::ui::mrCancel);
        visto = true;
        EXPECT_EQ(r->vORDEM_COMPRA, p.ordem.id());
        EXPECT_EQ(r->VCOD_EMPRESA, p.empresa.codigo());
        // Neither the slaughter lot filter nor the single receipt option may be set, so the
        // e-mailed report covers the order as a whole.
        EXPECT_EQ(r->vFILTRA_LOTE_ABATE, 0);
        EXPECT_EQ(r->vIMPRIME_RECIBO_UNICO, 0);
        const QList<QWidget *> escondidos = {r->B_Imprime, r->B_Visualiza, r->ckbInformaValorAdiantamento,
                                             r->edtValorAdiantamento};
        for (QWidget *escondido : escondidos)
            EXPECT_FALSE(escondido->isVisible()) << escondido->objectName().toStdString();
        EXPECT_TRUE(r->B_Envia->isVisible());
        // With the printing controls hidden this box is moved, and its position is part of the
        // e-mail layout being checked.
        EXPECT_EQ(r->chkRomaneioDoAbate->pos(), QPoint(94, 100));
        return int(platform::ui::mrCancel);
    });
    f.w->btnEnviaEmailPecuarista->performClick();
    EXPECT_TRUE(visto) << f.ui.modalWindows.join(u',').toStdString();
}

TEST_F(SettlementDocumentsTest, ALegalEntitySettlementOffByACentIsOpenedForChangeAndTheFormStaysOpen)
{
    Pronto p;
    p.pessoaJuridica(QStringLiteral("1000.01"));
    Detalhe f(p.empresa.codigo(), p.ordem.id());
    // The check does more than answer: it shows the message and opens the settlement's detail
    // window, where the values can be corrected.
    EXPECT_FALSE(f.w->VerificarAcertoPessoaJuridica());
    ASSERT_EQ(f.ui.messages.size(), 1);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(f.ui.messages[0].text, QString::fromUtf16(documentos_acerto::kValoresPessoaJuridica));
    EXPECT_TRUE(f.ui.modalWindows.contains(QStringLiteral("F_ItemFaturamentoDetalhe")))
        << f.ui.modalWindows.join(u',').toStdString();
    // Closing the form is refused as well.
    f.ui.clear();
    // Starts as true so that a false afterwards can only come from the form's own handler.
    bool podeFechar = true;
    f.w->FormCloseQuery(f.w, podeFechar);
    EXPECT_FALSE(podeFechar);
    EXPECT_EQ(f.ui.messages.size(), 1);

    // Back to invoices equal to the gross value. The form is not rebuilt, so the check passes only
    // if it reads the current rows and does not remember its earlier refusal.
    p.pessoaJuridica(QStringLiteral("1000"));
    f.ui.clear();
    EXPECT_TRUE(f.w->VerificarAcertoPessoaJuridica());
    EXPECT_TRUE(f.ui.messages.isEmpty());
}

} // namespace
