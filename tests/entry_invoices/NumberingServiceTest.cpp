// The numbering of entry invoices as a service, with no window: the proposal by the company's way
// of numbering, the number a new invoice takes at its save, one counter however a key is spelt,
// and the one order of locks with the posting of a settlement (two connections at once).
#include "EntryInvoiceFixture.h"
#include "NumeracaoNotaEntrada.h"
#include "U_ZORVA.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <thread>

using namespace entry_invoices;
using namespace testing_support;
using namespace numeracao_nota_entrada;

namespace {

class EntryInvoiceNumbering : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Waits (bounded) until the server process `pid` waits for a lock.
bool esperaBloqueio(int pid)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const QString consulta =
        QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and wait_event_type = 'Lock'").arg(pid);
    while (std::chrono::steady_clock::now() < limite) {
        if (sql(consulta) == QLatin1String("1"))
            return true;
        std::this_thread::yield();
    }
    return false;
}

QString insereNota(const Cenario &c, qint64 numero)
{
    return QStringLiteral("insert into zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
                          "codigo_fornecedor, nota_entrada, especie, serie, origem, situacao, "
                          "sequencial_categoria_entrada, codigo_indice) values (nextval('zorva_mat.sq_nota_entrada'), "
                          "%1, %2, %3, 'NFe', '1', 'F', 'F', 1, 1)")
        .arg(c.empresa.codigo())
        .arg(c.fornecedor.codigoFornecedor())
        .arg(numero);
}

} // namespace

TEST_F(EntryInvoiceNumbering, ANumberEndingInSixZerosIsSkipped)
{
    const std::pair<qint64, qint64> casos[] = {{3000000, 3000001},
                                               {2000000, 2000001},
                                               {12000000, 12000001},
                                               {999999, 999999},
                                               {1000, 1000},
                                               {1000001, 1000001},
                                               {0, 0}};
    for (const auto &[numero, esperado] : casos)
        EXPECT_EQ(PulaSeisZeros(numero), esperado) << numero;
}

TEST_F(EntryInvoiceNumbering, TheProposalFollowsTheCompanysWayOfNumbering)
{
    struct Caso {
        const char *nome;
        int utilizaNfe, ambiente, controla;
        QString tipoNota;
        std::function<void(Cenario &, std::vector<std::unique_ptr<NotaEntradaAvulsa>> &)> dados;
        qint64 esperado;
        Regra regra;
    };
    auto nota = [](Cenario &c, std::vector<std::unique_ptr<NotaEntradaAvulsa>> &notas, qint64 numero,
                   const QString &serie = QStringLiteral("1"), const QString &origem = QStringLiteral("F"),
                   QDate emissao = QDate::currentDate()) {
        NotaEntradaAvulsaDados d = c.nota(numero);
        d.serie = serie;
        d.origem = origem;
        d.emissao = emissao;
        notas.push_back(std::make_unique<NotaEntradaAvulsa>(c.empresa, c.fornecedor, d));
    };
    const Caso casos[] = {
        {"NF-e in production: the database hands it out", 1, 1, 0, QStringLiteral("NE"),
         [&](Cenario &c, auto &n) { nota(c, n, 40); }, 41, Regra::NFe},
        {"shared with outgoing invoices of the species and series", 0, 2, 1, QStringLiteral("NE"),
         [&](Cenario &c, auto &n) {
             nota(c, n, 40);
             nota(c, n, 500, QStringLiteral("1"), QStringLiteral("E")); // origin E is not counted
             exec(QStringLiteral("insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, "
                                 "especie, serie) values (%1, %2, 57, 'NFE', '1')")
                      .arg(900000 + c.empresa.codigo())
                      .arg(c.empresa.codigo()));
         },
         58, Regra::Serie},
        {"the return series for DEM", 0, 2, 1, QStringLiteral("DEM"),
         [&](Cenario &c, auto &n) {
             nota(c, n, 40);
             nota(c, n, 7, QStringLiteral("9"), QStringLiteral("D"));
         },
         8, Regra::Serie},
        {"the latest emission date's greatest", 0, 2, 0, QStringLiteral("NE"),
         [&](Cenario &c, auto &n) {
             nota(c, n, 90, QStringLiteral("1"), QStringLiteral("F"), QDate::currentDate().addDays(-1));
             nota(c, n, 40);
         },
         41, Regra::Sequencia},
        {"no invoice, controlled", 0, 2, 1, QStringLiteral("NE"), [](Cenario &, auto &) {}, 1, Regra::Serie},
        {"no invoice, by date", 0, 2, 0, QStringLiteral("NE"), [](Cenario &, auto &) {}, 0, Regra::Sequencia},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ParametrosVendasDados d;
        d.utilizaNfe = caso.utilizaNfe;
        d.ambiente = caso.ambiente;
        d.controlaNumeracao = caso.controla;
        Cenario c(d);
        std::vector<std::unique_ptr<NotaEntradaAvulsa>> notas;
        caso.dados(c, notas);
        auto limpa = qScopeGuard([&] {
            exec(QStringLiteral("delete from zorva_mat.nota_saida where codigo_empresa = %1").arg(c.empresa.codigo()));
        });
        const Proposta p =
            ProximoNumeroNF(BaseDados(), {c.empresa.codigo(), caso.utilizaNfe, caso.ambiente}, caso.tipoNota);
        EXPECT_EQ(p.numero, caso.esperado);
        EXPECT_EQ(p.regra, caso.regra);
    }
}

// A new invoice's save takes its proposal through the numbering of its series; a typed number, a
// legal person's own and a number handed out in NF-e production stay as they are.
TEST_F(EntryInvoiceNumbering, ASavedProposalIsTakenThroughTheSeriesAndAnyOtherNumberStays)
{
    Cenario c;
    NotaEntradaAvulsa antes(c.empresa, c.fornecedor, c.nota(40));
    const numeracao_nota_entrada::Empresa empresa{c.empresa.codigo(), 0, 2};
    const struct {
        const char *nome;
        Proposta proposta;
        qint64 numero;
        bool pessoaJuridica;
        std::optional<qint64> esperado;
    } casos[] = {
        {"the proposal", {41, Regra::Serie}, 41, false, 41},
        {"the proposal again: the series went on", {41, Regra::Serie}, 41, false, 42},
        {"a typed number", {41, Regra::Serie}, 77, false, std::nullopt},
        {"the legal person's own", {41, Regra::Serie}, 41, true, std::nullopt},
        {"handed out in NF-e production", {41, Regra::NFe}, 41, false, std::nullopt},
        {"no proposal", {}, 41, false, std::nullopt},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        platform::db::Transaction t(BaseDados());
        EXPECT_EQ(NumeraNotaNova(BaseDados(), empresa, caso.proposta,
                                 {c.empresa.codigo(), QStringLiteral("NFe"), QStringLiteral("1"), caso.numero,
                                  caso.pessoaJuridica}),
                  caso.esperado);
        t.commit();
    }
}

// However a caller spells the company (1 or 1.0), the species or the series (with blanks), one
// company, species and series is one counter: none hands out a number twice.
TEST_F(EntryInvoiceNumbering, OneCompanySpeciesAndSeriesKeepOneCounterHoweverTheKeyIsSpelt)
{
    Cenario c;
    const QString e = QString::number(c.empresa.codigo());
    const struct {
        QString chamada;
        qint64 esperado;
    } casos[] = {
        {QStringLiteral("%1, 'NF', '77'").arg(e), 1},
        {QStringLiteral("%1.0, 'NF', '77'").arg(e), 2},
        {QStringLiteral("%1, 'NF', '77 '").arg(e), 3},
        {QStringLiteral("%1.00, ' nf', ' 77'").arg(e), 4},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(sql(QStringLiteral("select zorva_mat.proximo_numero_nota(%1)").arg(caso.chamada)),
                  QString::number(caso.esperado))
            << caso.chamada.toStdString();
    // the typed invoice's save numbers on the same counter
    platform::db::Transaction t(BaseDados());
    EXPECT_EQ(NumeraNotaNova(BaseDados(), {c.empresa.codigo(), 0, 2}, {1, Regra::Serie},
                             {c.empresa.codigo(), QStringLiteral("Nf"), QStringLiteral("77"), 1, false}),
              5);
    t.commit();
}

// The posting of a settlement takes its first lock and, before writing its invoice, a clerk saves a
// typed invoice in NF-e production on another connection: one order of locks lets the posting
// write and commit, and the clerk's save follows; two orders deadlock.
TEST_F(EntryInvoiceNumbering, ThePostingAndATypedSaveInNfeProductionLockInOneOrder)
{
    ParametrosVendasDados d;
    d.utilizaNfe = 1;
    d.ambiente = 1;
    Cenario c(d);

    PGconn *conexao = TestDatabase::instance().openHostSession();
    platform::db::Database outra(QStringLiteral("Outro_Faturista"));
    outra.attach(conexao);
    auto fecha = qScopeGuard([&] {
        outra.detach();
        PQfinish(conexao);
    });

    platform::db::Transaction postagem(BaseDados());
    TravaParaNumerar(BaseDados());

    QString erroDigitada = QStringLiteral("not run");
    std::thread digitada([&] {
        try {
            platform::db::Transaction t(outra);
            NumeraNotaNova(outra, {c.empresa.codigo(), 1, 1}, {60, Regra::NFe},
                           {c.empresa.codigo(), QStringLiteral("NFe"), QStringLiteral("1"), 60, false});
            platform::db::executeSql(outra, insereNota(c, 60));
            t.commit();
            erroDigitada.clear();
        } catch (const std::exception &e) {
            erroDigitada = QString::fromUtf8(e.what());
        }
    });
    auto junta = qScopeGuard([&] { digitada.join(); });
    ASSERT_TRUE(esperaBloqueio(PQbackendPID(conexao)));

    QString erroPostagem;
    try {
        platform::db::executeSql(BaseDados(), insereNota(c, 59));
        postagem.commit();
    } catch (const std::exception &e) {
        erroPostagem = QString::fromUtf8(e.what());
    }
    junta.dismiss();
    digitada.join();
    EXPECT_EQ(erroPostagem, QString());
    EXPECT_EQ(erroDigitada, QString());
    EXPECT_EQ(sql(QStringLiteral("select string_agg(nota_entrada::text, ',' order by nota_entrada) from "
                                 "zorva_mat.nota_entrada where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QStringLiteral("59,60"));
}
