// "Títulos Liquidados" of "Liquidação de Títulos": the settled list of a period in its four forms
// with their keys and totals (a movement of two types listed twice), the titles of each, the
// buttons each form and the clerk's right enable; cancelling each form opens its titles again and
// keeps the cancellation, one title of a movement leaves the rest of it, a conversion whose note
// received something is kept, a second clerk finds the settlement gone, a clerk without the right
// is refused by the database; "&Modifica" writes the four accounts only.
#include "Builders.h"
#include "JanelaLiquidacao.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "TitulosLiquidados.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <thread>

using namespace testing_support;
namespace ui = platform::ui;
namespace tl = titulos_liquidados;
using tl::Forma;

namespace {

// Returns the one value of a query as text, so expectations on numeric columns are written with
// the scale the database prints, such as "90.00" or "0.00".
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class SettledTitles : public testing::Test {
protected:
    // GoogleTest runs this once before the first case of the suite; the rows a case works on come
    // from its own Cenario instead.
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company with a settlement of each form recorded eight to three days ago: a direct settlement
// of 120,00 (type "A Vista"), a movement of 80,00 and 65,00 by one type and 90,00 and 110,00 by
// two, a cheque of 100,00 for three titles, a conversion of 70,00 and 50,00 into two notes of
// 60,00.
struct Cenario {
    // Declaration order matters here. Members are initialised from top to bottom, and each title
    // needs the company, while titulo() reads the client and today's date, so these three must
    // stay above the titles. Destruction runs the other way, after the destructor's body, so the
    // titles go before the client and the company.
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    TipoBaixa direta{{0, QStringLiteral("A VISTA TESTE"), QStringLiteral("D")}};
    // Two types share the letter "B" so that one bank movement can be received partly by each,
    // which is what makes it appear twice in the list.
    TipoBaixa banco{{0, QStringLiteral("BANCO TESTE"), QStringLiteral("B")}};
    TipoBaixa deposito{{0, QStringLiteral("DEPOSITO TESTE"), QStringLiteral("B")}};
    TipoBaixa cheque{{0, QStringLiteral("CHEQUE TESTE"), QStringLiteral("C")}};
    TipoBaixa conversao{{0, QStringLiteral("CONVERSAO TESTE"), QStringLiteral("V")}};
    TituloReceber d1{empresa, titulo("LQ-D1", "120.00")};
    TituloReceber m1{empresa, titulo("LQ-M1", "80.00")}, m2{empresa, titulo("LQ-M2", "65.00")};
    TituloReceber m3{empresa, titulo("LQ-M3", "90.00")}, m4{empresa, titulo("LQ-M4", "110.00")};
    TituloReceber c1{empresa, titulo("LQ-C1", "30.00")}, c2{empresa, titulo("LQ-C2", "25.00")},
        c3{empresa, titulo("LQ-C3", "45.00")};
    TituloReceber v1{empresa, titulo("LQ-V1", "70.00")}, v2{empresa, titulo("LQ-V2", "50.00")};
    TituloReceber n1{empresa, titulo("LQ-N1", "60.00")}, n2{empresa, titulo("LQ-N2", "60.00")};
    // The keys tl::Cancela takes for each form: the receipt for a direct settlement, then the
    // movement, the cheque and the conversion. The constructor fills them from the "returning"
    // clauses, and the destructor deletes by three of them.
    qint64 fatura = 0, movimento1 = 0, movimento2 = 0, chequePre = 0, conversaoChave = 0;

    // Writes the settlements directly in SQL, without the window. In each form the parent row
    // comes first because its returned key goes into the rows below it, and every settled title is
    // also closed through liquida. The ages of 8, 7, 6, 5 and 3 days give the list a fixed date
    // order.
    Cenario()
    {
        const QString e = QString::number(empresa.codigo());
        // Closes the title itself: amount received, type, settlement date and user. The receipt
        // row is inserted separately with the same amount and age, and the two must agree. The
        // amount goes into the SQL unquoted, so it has to be a plain number with a decimal point.
        auto liquida = [&](const TituloReceber &t, int tipo, const char *valor, int dias) {
            exec(QStringLiteral("update zorva_fin.titulo_receber set valor_recebido = %2, codigo_tipo_baixa = %3, "
                                "data_baixa = current_date - %4, usuario_baixa = 'FATURISTA' "
                                "where sequencial_titulo_receber = %1")
                     .arg(t.sequencial())
                     .arg(QLatin1String(valor))
                     .arg(tipo)
                     .arg(dias));
        };
        fatura = sql(QStringLiteral("insert into zorva_fin.recebimento_fatura (id_recebimento_fatura, "
                                    "sequencial_titulo_receber, codigo_tipo_baixa, valor, valor_liquido, "
                                    "data_recebimento) values (nextval('zorva_fin.sq_recebimento_fatura'), %1, %2, "
                                    "120, 120, current_date - 8) returning id_recebimento_fatura")
                         .arg(d1.sequencial())
                         .arg(direta.codigo()))
                     .toLongLong();
        liquida(d1, direta.codigo(), "120", 8);
        // Inserts the movement alone and returns its key. The total is passed in by hand and must
        // equal the receipts added afterwards: 80 + 65 = 145 for the first and 90 + 110 = 200 for
        // the second.
        auto move = [&](const char *doc, int dias, const char *valor) {
            return sql(QStringLiteral("insert into zorva_fin.movimento_bancario (id_movimento_bancario, "
                                      "sequencial_conta_corrente, data_movimento, codigo_historico, "
                                      "codigo_especie_movimento, documento, origem, valor, codigo_empresa) values "
                                      "(nextval('zorva_fin.sq_movimento_bancario'), 601, current_date - %2, 10, 'CRD', "
                                      "'%1', 'R', %3, %4) returning id_movimento_bancario")
                           .arg(QLatin1String(doc))
                           .arg(dias)
                           .arg(QLatin1String(valor), e))
                .toLongLong();
        };
        // Ties one title to a movement. The same marker fills gross and net value, so taking a
        // title out of the movement lowers its total by exactly the title's amount.
        auto recebe = [&](qint64 m, const TituloReceber &t, int tipo, const char *valor, int dias) {
            exec(QStringLiteral("insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, "
                                "id_movimento_bancario, sequencial_titulo_receber, codigo_tipo_baixa, valor, "
                                "valor_liquido, data_recebimento) values (nextval('zorva_fin.sq_recebimento_titulo'), "
                                "%1, %2, %3, %4, %4, current_date - %5)")
                     .arg(m)
                     .arg(t.sequencial())
                     .arg(tipo)
                     .arg(QLatin1String(valor))
                     .arg(dias));
            liquida(t, tipo, valor, dias);
        };
        movimento1 = move("LQ-DEP-1", 7, "145");
        recebe(movimento1, m1, banco.codigo(), "80", 7);
        recebe(movimento1, m2, banco.codigo(), "65", 7);
        // One title by each type under a single movement. The list groups by type but shows the
        // movement's whole value, so this gives two rows of 200 rather than rows of 90 and 110.
        movimento2 = move("LQ-DEP-2", 6, "200");
        recebe(movimento2, m3, banco.codigo(), "90", 6);
        recebe(movimento2, m4, deposito.codigo(), "110", 6);
        chequePre = sql(QStringLiteral("insert into zorva_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, "
                                       "numero_cheque, codigo_banco, valor, data) values "
                                       "(nextval('zorva_fin.sq_cheque_pre'), %1, '900777', 237, 100, current_date - 5) "
                                       "returning sequencial_cheque_pre")
                            .arg(e))
                        .toLongLong();
        // A single statement inserts the receipt and its link to the cheque: the "with" part
        // returns the new receipt key and the outer insert reads it from r. The three amounts, 30
        // + 25 + 45, make up the cheque's 100.
        for (auto [t, v] : {std::pair{&c1, "30"}, std::pair{&c2, "25"}, std::pair{&c3, "45"}}) {
            exec(QStringLiteral("with r as (insert into zorva_fin.recebimento_titulo_cheque "
                                "(id_recebimento_titulo_cheque, sequencial_titulo_receber, codigo_tipo_baixa, valor, "
                                "valor_liquido, conta_acrescimo1, conta_acrescimo2, conta_desconto1, conta_desconto2, "
                                "data_recebimento) values (nextval('zorva_fin.sq_recebimento_titulo_cheque'), %1, %2, "
                                "%3, %3, 0, 0, 0, 0, current_date - 5) returning id_recebimento_titulo_cheque) "
                                "insert into zorva_fin.link_recebimento_cheque (id_link_recebimento_cheque, "
                                "id_recebimento_titulo_cheque, sequencial_cheque_pre) select "
                                "nextval('zorva_fin.sq_link_recebimento_cheque'), id_recebimento_titulo_cheque, %4 "
                                "from r")
                     .arg(t->sequencial())
                     .arg(cheque.codigo())
                     .arg(QLatin1String(v))
                     .arg(chequePre));
            liquida(*t, cheque.codigo(), v, 5);
        }
        conversaoChave =
            sql(QStringLiteral("insert into zorva_fin.conversao_titulo_receber (sequencial_conversao, codigo_empresa, "
                               "data, codigo_cliente, codigo_tipo_baixa) values "
                               "(nextval('zorva_fin.sq_conversao_titulo_receber'), %1, current_date - 3, %2, %3) "
                               "returning sequencial_conversao")
                    .arg(e)
                    .arg(cliente.codigo())
                    .arg(conversao.codigo()))
                .toLongLong();
        // The origin titles are received in recebimento_fatura, the table the direct settlement
        // also uses; here sequencial_conversao is filled, which ties the row to the conversion.
        // Each title also gets an item of origin 'O', and the two amounts, 70 + 50, equal the two
        // notes of 60.
        for (auto [t, v] : {std::pair{&v1, "70"}, std::pair{&v2, "50"}}) {
            exec(QStringLiteral("insert into zorva_fin.recebimento_fatura (id_recebimento_fatura, "
                                "sequencial_titulo_receber, codigo_tipo_baixa, valor, valor_liquido, data_recebimento, "
                                "sequencial_conversao) values (nextval('zorva_fin.sq_recebimento_fatura'), %1, %2, %3, "
                                "%3, current_date - 3, %4);"
                                "insert into zorva_fin.item_conversao_receber (id_item_conversao_receber, "
                                "codigo_empresa, sequencial_conversao, sequencial_titulo_origem, origem, valor) values "
                                "(nextval('zorva_fin.sq_item_conversao_receber'), %5, %4, %1, 'O', %3)")
                     .arg(t->sequencial())
                     .arg(conversao.codigo())
                     .arg(QLatin1String(v))
                     .arg(conversaoChave)
                     .arg(e));
            liquida(*t, conversao.codigo(), v, 3);
        }
        // The generated notes are only linked as destination items 'D'. They are not passed to
        // liquida, so they stay open with nothing received, the state in which the conversion can
        // still be cancelled.
        for (const TituloReceber *t : {&n1, &n2})
            exec(QStringLiteral("insert into zorva_fin.item_conversao_receber (id_item_conversao_receber, "
                                "codigo_empresa, sequencial_conversao, sequencial_titulo_destino, origem, valor) "
                                "values (nextval('zorva_fin.sq_item_conversao_receber'), %1, %2, %3, 'D', 60)")
                     .arg(e)
                     .arg(conversaoChave)
                     .arg(t->sequencial()));
    }
    ~Cenario()
    {
        // Runs while the titles and the company still exist, since members are destroyed after
        // this body. The cheque's links go before the cheque they point to. Where a case has
        // already cancelled a settlement, the matching delete finds no row and does nothing.
        exec(QStringLiteral("delete from zorva_fin.movimento_bancario where id_movimento_bancario in (%1, %2);"
                            "delete from zorva_fin.link_recebimento_cheque where sequencial_cheque_pre = %3;"
                            "delete from zorva_fin.cheque_pre where sequencial_cheque_pre = %3;"
                            "delete from zorva_fin.conversao_titulo_receber where codigo_empresa = %4;"
                            "delete from zorva_fin.cancelamento_baixa_receber where codigo_empresa = %4")
                 .arg(movimento1)
                 .arg(movimento2)
                 .arg(chequePre)
                 .arg(empresa.codigo()));
    }
    // Called from the member initialisers while the scenario is still being built, so it may read
    // only members declared above the titles. Issue 40 days ago and due date 10 days ago both fall
    // before the oldest settlement, which is 8 days old.
    TituloReceberDados titulo(const char *numero, const char *valor) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.emissao = hoje.addDays(-40);
        d.vencimento = hoje.addDays(-10);
        return d;
    }
    // The list of the last ten days as the clerk sees it: form, type, species, document, value.
    QStringList lista(int tipo = 0, QString *totais = nullptr) const
    {
        // The period from ten days ago to today covers all the settlements, aged 8 to 3 days. Type
        // 0 means no filter by type, and any other code keeps that type's rows.
        auto q = platform::db::selectRows(BaseDados(), tl::SqlBaixa(),
                                          {{"DATA_INICIAL", hoje.addDays(-10)},
                                           {"DATA_FINAL", hoje},
                                           {"EMPRESA", empresa.codigo()},
                                           {"LOCAL", empresa.codigo()},
                                           {"TIPO_BAIXA", tipo}});
        QStringList linhas;
        for (; !q->eof(); q->next()) {
            auto f = [&](const char *c) { return q->fieldByName(QLatin1String(c)); };
            // The form is not a column of the query: it is worked out from which of the row's keys
            // are filled. The argument order is title, movement, cheque, receipt, and the result
            // prints as 1 to 4 at the start of each line.
            const Forma forma = tl::FormaDaLinha(f("TITULO").asId(), f("MOVIMENTO_BANCARIO").asId(),
                                                 f("CHEQUE_PRE").asId(), f("SEQUENCIAL_RECEBIMENTO_FATURA").asId());
            linhas << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(int(forma))
                          .arg(f("CODIGO_TIPO_BAIXA").asString(), f("ESPECIE").asString(), f("DOCUMENTO").asString(),
                               f("VALOR").asString());
            // The totals come as columns of the rows, so each pass overwrites the last and the
            // final row's values remain. An empty list leaves the caller's string untouched.
            if (totais)
                *totais = f("QUANTIDADE_TOTAL").asString() + u'|' + f("VALOR_TOTAL").asString();
        }
        return linhas;
    }
    // The titles that are open again.
    QString abertos() const
    {
        // A title counts as open when it has no settlement date. The notes, LQ-N1 and LQ-N2, are
        // left out because they are open from the start and would appear in every result.
        // string_agg gives null when no title is open, hence the coalesce.
        return sql(QStringLiteral("select coalesce(string_agg(numero_titulo || '=' || valor_recebido, ',' order by "
                                  "numero_titulo), '') from zorva_fin.titulo_receber where codigo_empresa = %1 and "
                                  "data_baixa is null and numero_titulo like 'LQ-%' and numero_titulo not like 'LQ-N%'")
                       .arg(empresa.codigo()));
    }
    QString cancelamentos() const
    {
        // Cancellations are kept per title, not per settlement: cancelling the cheque adds three,
        // one for each title it paid.
        return sql(QStringLiteral("select count(*) from zorva_fin.cancelamento_baixa_receber where codigo_empresa = %1")
                       .arg(empresa.codigo()));
    }
};

// The four forms in date order with their keys, the movement of two types twice, and the totals
// over the whole list; a type keeps its rows only.
TEST_F(SettledTitles, TheListShowsTheFourFormsWithTheirKeysAndTotals)
{
    Cenario c;
    QString totais;
    const QString b = QString::number(c.banco.codigo()), dp = QString::number(c.deposito.codigo());
    const QStringList todas = c.lista(0, &totais);
    EXPECT_EQ(todas, (QStringList{QStringLiteral("1|%1|T I T|LQ-D1|120").arg(c.direta.codigo()),
                                  QStringLiteral("2|%1|CRD|LQ-DEP-1|145").arg(b),
                                  QStringLiteral("2|%1|CRD|LQ-DEP-2|200").arg(b),
                                  QStringLiteral("2|%1|CRD|LQ-DEP-2|200").arg(dp),
                                  QStringLiteral("3|%1|P R E|900777|100").arg(c.cheque.codigo()),
                                  QStringLiteral("4|%1|CONV.|%2|120").arg(c.conversao.codigo()).arg(c.conversaoChave)}))
        << todas.join(u';').toStdString();
    // Six rows adding 120 + 145 + 200 + 200 + 100 + 120 = 885. The movement of two types enters
    // the total twice, once for each of its rows.
    EXPECT_EQ(totais, QStringLiteral("6|885"));
    // Filtering by the deposit type keeps one row of that movement, still with its full 200 and
    // not the 110 received by this type.
    EXPECT_EQ(c.lista(c.deposito.codigo()), QStringList{QStringLiteral("2|%1|CRD|LQ-DEP-2|200").arg(dp)});
}

// Each form cancelled: its rows gone, its titles open again with nothing received, each
// cancellation kept; the conversion takes its notes with it; the movement's other rows go too.
TEST_F(SettledTitles, CancellingEachFormOpensItsTitlesAgain)
{
    Cenario c;
    // The cases run in this order on one scenario, so each list of open titles includes those of
    // the cases before it; reordering them means rewriting the lists. The key is a pointer to
    // member because its value exists only once the scenario is built.
    const struct {
        Forma forma;
        qint64 Cenario::*chave;
        const char *abertos;
        int titulos;
    } casos[] = {
        {Forma::Direta, &Cenario::fatura, "LQ-D1=0.00", 1},
        {Forma::Movimento, &Cenario::movimento1, "LQ-D1=0.00,LQ-M1=0.00,LQ-M2=0.00", 2},
        {Forma::Cheque, &Cenario::chequePre, "LQ-C1=0.00,LQ-C2=0.00,LQ-C3=0.00,LQ-D1=0.00,LQ-M1=0.00,LQ-M2=0.00", 3},
        {Forma::Conversao, &Cenario::conversaoChave,
         "LQ-C1=0.00,LQ-C2=0.00,LQ-C3=0.00,LQ-D1=0.00,LQ-M1=0.00,LQ-M2=0.00,LQ-V1=0.00,LQ-V2=0.00", 2},
    };
    int cancelados = 0;
    for (const auto &k : casos) {
        platform::db::Transaction t(BaseDados());
        const tl::Resultado r = tl::Cancela(BaseDados(), k.forma, platform::Id(c.*k.chave));
        t.commit();
        ASSERT_TRUE(std::holds_alternative<tl::Cancelado>(r)) << int(k.forma);
        // For the conversion the count is 2, the origin titles opened again; the two notes it
        // deletes are not counted.
        EXPECT_EQ(std::get<tl::Cancelado>(r).titulos, k.titulos) << int(k.forma);
        EXPECT_EQ(c.abertos(), QString::fromLatin1(k.abertos)) << int(k.forma);
        cancelados += k.titulos;
        // The running total goes 1, 3, 6 and 8, so a cancellation recorded twice or skipped shows
        // at the case that caused it.
        EXPECT_EQ(c.cancelamentos(), QString::number(cancelados));
    }
    EXPECT_EQ(c.lista(), (QStringList{QStringLiteral("2|%1|CRD|LQ-DEP-2|200").arg(c.banco.codigo()),
                                      QStringLiteral("2|%1|CRD|LQ-DEP-2|200").arg(c.deposito.codigo())}));
    // Nothing of the cancelled settlements is left.
    EXPECT_EQ(sql(QStringLiteral(
                      "select (select count(*) from zorva_fin.movimento_bancario where id_movimento_bancario = %1) + "
                      "(select count(*) from zorva_fin.cheque_pre where sequencial_cheque_pre = %2) + "
                      "(select count(*) from zorva_fin.item_conversao_receber where sequencial_conversao = %3) + "
                      "(select count(*) from zorva_fin.titulo_receber where numero_titulo in ('LQ-N1', 'LQ-N2')) + "
                      "(select count(*) from zorva_fin.recebimento_fatura where sequencial_conversao = %3)")
                      .arg(c.movimento1)
                      .arg(c.chequePre)
                      .arg(c.conversaoChave)),
              QStringLiteral("0"));
}

// One title of a movement: the movement keeps the other's net amount; its last title removes it.
// A conversion whose note received something stays; a second clerk finds a settlement gone.
TEST_F(SettledTitles, OneTitleOfAMovementAConversionInUseAndASecondClerk)
{
    Cenario c;
    {
        platform::db::Transaction t(BaseDados());
        // Takes out the title of 110 first: the movement drops from 200 to 90 and survives,
        // because the title of 90 is still in it.
        const auto r = tl::CancelaTituloMovimento(BaseDados(), c.movimento2, c.m4.sequencial());
        t.commit();
        ASSERT_TRUE(std::holds_alternative<tl::Cancelado>(r));
        EXPECT_FALSE(std::get<tl::Cancelado>(r).movimentoExcluido);
    }
    EXPECT_EQ(sql(QStringLiteral("select valor from zorva_fin.movimento_bancario where id_movimento_bancario = %1")
                      .arg(c.movimento2)),
              QStringLiteral("90.00"));
    {
        platform::db::Transaction t(BaseDados());
        // The movement now holds only this title, so cancelling it removes the movement as well,
        // and movimentoExcluido reports that.
        const auto r = tl::CancelaTituloMovimento(BaseDados(), c.movimento2, c.m3.sequencial());
        t.commit();
        ASSERT_TRUE(std::holds_alternative<tl::Cancelado>(r));
        EXPECT_TRUE(std::get<tl::Cancelado>(r).movimentoExcluido);
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.movimento_bancario where id_movimento_bancario = %1")
                      .arg(c.movimento2)),
              QStringLiteral("0"));
    EXPECT_EQ(c.abertos(), QStringLiteral("LQ-M3=0.00,LQ-M4=0.00"));

    // A partial receipt of 10 out of 60 is enough to block the conversion, even though the note
    // has no settlement date. The refusal names only this note, not the untouched LQ-N1.
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor_recebido = 10 where sequencial_titulo_receber = %1")
             .arg(c.n2.sequencial()));
    {
        platform::db::Transaction t(BaseDados());
        const auto r = tl::Cancela(BaseDados(), Forma::Conversao, platform::Id(c.conversaoChave));
        ASSERT_TRUE(std::holds_alternative<tl::Recusa>(r));
        EXPECT_EQ(tl::TextoRecusa(std::get<tl::Recusa>(r)),
                  QStringLiteral("A conversão não pode ser cancelada: o(s) título(s) gerado(s) LQ-N2 já tem "
                                 "recebimento ou foram convertidos."));
    }

    PGconn *conexao = TestDatabase::instance().openHostSession();
    // Declared before the Database that uses the connection, so on leaving the case the Database
    // is destroyed first and the connection closed after it.
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    std::optional<tl::Resultado> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        // Cancels but does not commit yet, so this transaction still holds its locks when the
        // second clerk tries the same receipt.
        ASSERT_TRUE(std::holds_alternative<tl::Cancelado>(tl::Cancela(BaseDados(), Forma::Direta, c.fatura)));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = tl::Cancela(outro, Forma::Direta, c.fatura);
            t2.commit();
        });
        // Waits until the second session is really blocked before committing; without this the
        // thread might start only after the commit, and the two would never overlap. It is an
        // EXPECT because an ASSERT would return with the thread still joinable, and destroying
        // such a thread ends the program.
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        tr.commit();
        // The join must come before segundo is read and before the second Database goes out of
        // scope, as the thread uses both.
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<tl::Recusa>(*segundo));
    EXPECT_EQ(tl::TextoRecusa(std::get<tl::Recusa>(*segundo)),
              QStringLiteral("Esta baixa já foi cancelada por outro usuário."));
    // Three titles in all: the two of the movement and the direct one. Neither the refused
    // conversion nor the second clerk's attempt adds a record.
    EXPECT_EQ(c.cancelamentos(), QStringLiteral("3"));
}

// The database refuses a cancellation to an employee without the right, whatever the client does.
TEST_F(SettledTitles, TheDatabaseRefusesACancellationWithoutTheRight)
{
    Cenario c;
    // The employee is linked to the scenario's company first, so the refusal below cannot come
    // merely from lacking that link.
    exec(QStringLiteral("insert into zorva.empresa_usuario (usuario, codigo_empresa) values "
                        "('auxiliar_faturamento', %1)")
             .arg(c.empresa.codigo()));
    // Declared after the scenario, so the link is deleted before the company it refers to.
    auto semEmpresa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva.empresa_usuario where usuario = 'auxiliar_faturamento' and "
                            "codigo_empresa = %1")
                 .arg(c.empresa.codigo()));
    });
    PGconn *conexao = TestDatabase::instance().openHostSession(QStringLiteral("auxiliar_faturamento"));
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("Auxiliar"));
    outro.attach(conexao);
    {
        platform::db::Transaction t(outro);
        // Calls the cancellation directly on the employee's own session, with no window or button
        // state in between, so the exception can only come from the database work itself.
        EXPECT_THROW(tl::Cancela(outro, Forma::Direta, c.fatura), platform::DatabaseError);
    }
    EXPECT_EQ(c.abertos(), QString());
}

// "Liquidação de Títulos" on the scenario's company with the period criterion.
struct Janela : JanelaLiquidacao {
    // Uses the same ten days as Cenario::lista, so the window shows the same six rows and the same
    // total.
    explicit Janela(const Cenario &c) : JanelaLiquidacao(c.empresa.codigo(), c.hoje.addDays(-10), c.hoje) {}
    // The buttons as the current row leaves them: C&ancelar, Ca&ncelar, &Modifica, Im&prime shown.
    QString botoes() const
    {
        // Each button prints as 1 or 0, so "1010" means C&ancelar and &Modifica enabled, Ca&ncelar
        // disabled and Im&prime hidden. isHidden is used for the last because it looks at the
        // button itself, while isVisible would also depend on its parents being shown.
        return QStringLiteral("%1%2%3%4")
            .arg(w.b_cancelar->isEnabled())
            .arg(w.SpeedButton2->isEnabled())
            .arg(w.b_modifica->isEnabled())
            .arg(!w.B_Imprime->isHidden());
    }
};

// The tab copies the pending period and lists at once; each form's titles and buttons; without
// the right neither cancel button is enabled; cancelling through the window asks first and shows
// the list as stored.
TEST_F(SettledTitles, TheTabByFormAndRight)
{
    Cenario c;
    Janela j(c);
    j.w.PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(j.w.Q_Baixa->active());
    EXPECT_EQ(j.w.RevizuDateTimeEdit1->date(), c.hoje.addDays(-10));
    EXPECT_EQ(j.w.Label_Quantidade->text(), QStringLiteral("6"));
    EXPECT_EQ(j.w.Label_ValorTotal->text(), QStringLiteral("885,00"));
    QStringList porForma;
    for (int permite : {1, 0}) {
        // Set before walking the rows, since the buttons are read after each move to a record.
        // Record numbers start at 1.
        j.w.permite_cancelar = permite;
        for (int i = 1; i <= j.w.Q_Baixa->recordCount(); ++i) {
            j.w.Q_Baixa->setRecNo(i);
            porForma << j.w.Q_Baixa->fieldByName(QStringLiteral("ESPECIE")).asString() + u'=' + j.botoes() + u'=' +
                            QString::number(j.w.DS_Titulos_Baixa->dataSet()->recordCount());
        }
    }
    // Ca&ncelar, which takes one title out, is enabled only on movements; the conversion alone
    // shows Im&prime and has &Modifica disabled. Losing the right turns just the first two digits
    // to 0: "1110" becomes "0010" and "1001" becomes "0001". Both rows of the mixed movement show
    // its two titles, whichever type the row is for.
    EXPECT_EQ(
        porForma,
        (QStringList{QStringLiteral("T I T=1010=1"), QStringLiteral("CRD=1110=2"), QStringLiteral("CRD=1110=2"),
                     QStringLiteral("CRD=1110=2"), QStringLiteral("P R E=1010=3"), QStringLiteral("CONV.=1001=2"),
                     QStringLiteral("T I T=0010=1"), QStringLiteral("CRD=0010=2"), QStringLiteral("CRD=0010=2"),
                     QStringLiteral("CRD=0010=2"), QStringLiteral("P R E=0010=3"), QStringLiteral("CONV.=0001=2")}));
    // "No" leaves it; "Yes" cancels the direct settlement and the list shows what is left.
    j.w.permite_cancelar = 1;
    j.w.Q_Baixa->setRecNo(1);
    // The answer is queued before the click because the question is modal and the handler does not
    // return until it is answered.
    j.roteiro.answer(ui::mrNo);
    ui::guarded([&] { j.w.b_cancelarClick(j.w.b_cancelar); });
    EXPECT_EQ(j.w.Q_Baixa->recordCount(), 6);
    j.roteiro.answer(ui::mrYes);
    ui::guarded([&] { j.w.b_cancelarClick(j.w.b_cancelar); });
    EXPECT_EQ(j.roteiro.messages.first().text, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
    EXPECT_EQ(j.w.Q_Baixa->recordCount(), 5);
    // The direct settlement of 120 has left the list: 885 - 120 = 765.
    EXPECT_EQ(j.w.Label_ValorTotal->text(), QStringLiteral("765,00"));
    EXPECT_EQ(c.abertos(), QStringLiteral("LQ-D1=0.00"));
}

// "&Modifica" of a movement's title writes its four accounts only: the amounts stay, and the
// accounts are the local company's keys of the codes typed.
TEST_F(SettledTitles, ModifyWritesOnlyTheFourAccounts)
{
    Cenario c;
    const QString e = QString::number(c.empresa.codigo());
    // Each account has a code that is typed, such as 3319901, and a key that is stored, such as
    // 88101. They differ so that the final check can tell which of the two was written. The
    // parameters row sets the permission flags for the first addition and first discount accounts
    // to 1.
    exec(
        QStringLiteral("insert into zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, "
                       "ativa) values (88101, %1, 3319901, 'Juros de teste', 1), (88102, %1, 3329901, "
                       "'Descontos de teste', 1);"
                       "insert into zorva_fin.parametros (id_parametro, codigo_empresa, rec_acrescimo1_permite_conta, "
                       "rec_desconto1_permite_conta) values (nextval('zorva_fin.sq_parametros'), %1, 1, 1)")
            .arg(e));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1;"
                            "delete from zorva_fis.conta_contabil where codigo_conta_contabil in (88101, 88102)")
                 .arg(e));
    });
    Janela j(c);
    j.w.PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(j.w.Q_Baixa->locate(QStringLiteral("DOCUMENTO"), QStringLiteral("LQ-DEP-1")));
    // The handler is registered before the click, as it has to run while the dialog is open. It
    // fills the fields on the window's query, which the dialog edits, and then saves with the
    // dialog's own button.
    j.roteiro.onModal([&](QDialog &) {
        TF_Recebimento_Titulo_Banco_Detalhe &d = *F_Recebimento_Titulo_Banco_Detalhe;
        EXPECT_TRUE(d.DBEdit1->isReadOnly());
        EXPECT_TRUE(d.DBEdit7->isReadOnly());
        platform::db::Query &q = *j.w.Q_Recebimento_Titulo;
        q.fieldByName(QStringLiteral("CONTA_CA1")).setValue(3319901);
        q.fieldByName(QStringLiteral("CONTA_CD1")).setValue(3329901);
        // This changed amount sits in the same record as the accounts; if saving wrote the whole
        // record, the first title would come back as 1.00 instead of 80.00.
        q.fieldByName(QStringLiteral("VALOR_BRUTO")).setValue(1); // not written
        ui::guarded([&] { d.B_GravaClick(d.B_Grava); });
        return ui::mrOk;
    });
    ui::guarded([&] { j.w.b_modificaClick(j.w.b_modifica); });
    // concat_ws skips nulls, so the second title, whose accounts were never filled, gives only
    // "65.00|65.00". That also shows the change reached the current title and not the whole
    // movement.
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat_ws('|', valor, valor_liquido, conta_acrescimo1, "
                                 "conta_desconto1), ',' order by sequencial_titulo_receber) from "
                                 "zorva_fin.recebimento_titulo where id_movimento_bancario = %1")
                      .arg(c.movimento1)),
              QStringLiteral("80.00|80.00|88101|88102,65.00|65.00"));
}

} // namespace
