// Number, series and species of the entry invoice a settlement posts: the three rules in their
// order, the series shared with outgoing invoices, the cattle series, and no two clerks getting
// the same number.
#include "Builders.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_GeraNotaEntrada.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace gera_nota_entrada;
using testing_support::Empresa;
using testing_support::NotaEntradaAvulsa;
using testing_support::NotaEntradaAvulsaDados;
using testing_support::Pecuarista;
using testing_support::TestDatabase;

namespace {

void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

// Gives each test a new company with known invoices, so that the next number of each series is
// known: 121 for NFE/1 and 42 for the cattle series 5.
class EntryInvoiceNumbering : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        const QString e = QString::number(empresa.codigo());
        // The settings row is inserted only if there is none, because configura merely updates and
        // would change nothing in an empty table. The categories are upserted since every SetUp
        // writes the same two keys: 9101 is accounted, 9102 is not.
        sql(QStringLiteral(
                "insert into zorva.config_zorva (calculo_faturamento) select null "
                " where not exists (select 1 from zorva.config_zorva);"
                "delete from zorva_ven.parametros where codigo_empresa = %1;"
                "insert into zorva_ven.parametros (codigo_empresa, serie_materia_prima, especie_materia_prima) "
                "values (%1, '1', 'NFE');"
                "insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, contabilizar) "
                "values (9101, 1), (9102, 0) on conflict (sequencial_categoria_entrada) "
                "do update set contabilizar = excluded.contabilizar;"
                // the shared series NFE/1: outgoing 120, incoming 118 (origin F), and a
                // higher incoming number of origin M that does not count
                "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, especie, serie) "
                "select coalesce(max(sequencial_nota_saida), 0) + 1, %1, 120, 'NFE', '1' from zorva_mat.nota_saida")
                .arg(e));
        // The origin M rows are traps: if they counted, the next numbers would be 901 and 71
        // instead of 121 and 42. Row 41 has another species on purpose; a search limited to NF
        // would stop at 40 and give 41.
        const struct {
            qint64 numero;
            const char *especie, *serie, *origem;
        } entradas[] = {{118, "nfe", "1", "F"},
                        {900, "NFE", "1", "M"},
                        // the cattle series 5: invoices of any species of origin F or D
                        {40, "NF", "5", "D"},
                        {41, "XX", "5", "F"},
                        {70, "NF", "5", "M"}};
        for (const auto &n : entradas)
            notas.push_back(
                std::make_unique<NotaEntradaAvulsa>(empresa, fornecedor,
                                                    NotaEntradaAvulsaDados{.numero = n.numero,
                                                                           .especie = QString::fromLatin1(n.especie),
                                                                           .serie = QString::fromLatin1(n.serie),
                                                                           .origem = QString::fromLatin1(n.origem),
                                                                           .comTributacao = false}));
    }
    // Sets the three inputs of the rules that live in tables: method, own numbering and cattle
    // series. It runs outside the tests' transactions, so a rollback does not undo it and each
    // case must call it again.
    void configura(const char *calculo, int controla, const char *serieGado)
    {
        const QString e = QString::number(empresa.codigo());
        // A null calculo becomes an unquoted SQL null, not the text 'null'. The method is set
        // without a company condition, the other two only for this company.
        sql(QStringLiteral("update zorva.config_zorva set calculo_faturamento = %1;"
                           "update zorva_ven.parametros set controla_numeracao_nota = %2 where codigo_empresa = %3;"
                           "update zorva_pec.parametros set serie = '%4' where codigo_empresa = %3")
                .arg(calculo ? QStringLiteral("'%1'").arg(QLatin1String(calculo)) : QStringLiteral("null"),
                     QString::number(controla), e, QLatin1String(serieGado)));
    }
    static platform::db::Database &db() { return *DataModule_Library->Database1; }

    // Declared before notas, so the company and the supplier outlive the invoices built on them;
    // members are destroyed in reverse order.
    Empresa empresa;
    Pecuarista fornecedor;
    std::vector<std::unique_ptr<NotaEntradaAvulsa>> notas; // the series' invoices already there
};

// Each row sets up one combination of method, numbering, NF-e, environment, category and cattle
// series, then checks which rule answered and the number, series and species it gave.
TEST_F(EntryInvoiceNumbering, TheFirstRuleThatAppliesDecidesNumberSeriesAndSpecies)
{
    // Stands for the key of the invoice about to be created. No such row is inserted; it is only
    // expected back where the number is to equal the key.
    constexpr qint64 sequencial = 777000;
    struct Caso {
        const char *nome;
        const char *calculo;
        // 9199 in the last row is a category SetUp does not create, which must end in the same
        // rule as one that is not accounted.
        int controla, utilizaNfe, tipoAmbiente, categoria;
        const char *serieGado;
        RegraNumeroNota regra;
        qint64 numero;
        const char *serie, *especie;
    } casos[] = {
        // rule 1: METODO_C without NF-e, or in homologation: the cattle series, numbered on
        {"METODO_C, no NF-e", "METODO_C", 0, 0, 0, 9101, "5", RegraNumeroNota::MetodoC, 42, "5", "NF"},
        {"METODO_C, homologation", "METODO_C", 1, 1, 2, 9101, "5", RegraNumeroNota::MetodoC, 42, "5", "NF"},
        {"METODO_C, series 3: the invoice's key", "METODO_C", 0, 0, 0, 9101, "3", RegraNumeroNota::MetodoC, sequencial,
         "3", "NF"},
        {"METODO_C, a series without invoices starts at 1", "METODO_C", 0, 0, 0, 9101, "8", RegraNumeroNota::MetodoC, 1,
         "8", "NF"},
        // METODO_C, own numbering but NF-e off: the species series is not used under rule 1
        {"METODO_C, controlled numbering", "METODO_C", 1, 0, 0, 9101, "5", RegraNumeroNota::MetodoC, 42, "5", "NF"},
        // rule 2: the species and series shared with outgoing invoices (120 out, 118 in -> 121)
        {"own numbering, accounted category", "METODO_F", 1, 0, 0, 9101, "5", RegraNumeroNota::EspecieSerie, 121, "1",
         "NFE"},
        {"NF-e production, accounted category", "METODO_C", 0, 1, 1, 9101, "5", RegraNumeroNota::EspecieSerie, 121, "1",
         "NFE"},
        // rule 3: anything else
        {"NF-e production, category not accounted", "METODO_C", 0, 1, 1, 9102, "5", RegraNumeroNota::Sequencial,
         sequencial, "5", "NF"},
        {"own numbering, category not accounted", nullptr, 1, 0, 0, 9102, "5", RegraNumeroNota::Sequencial, sequencial,
         "5", "NF"},
        {"no numbering", nullptr, 0, 0, 0, 9101, "5", RegraNumeroNota::Sequencial, sequencial, "5", "NF"},
        {"unknown category", nullptr, 1, 0, 0, 9199, "5", RegraNumeroNota::Sequencial, sequencial, "5", "NF"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Called before the transaction opens, so the settings are in place when the number is
        // asked for.
        configura(c.calculo, c.controla, c.serieGado);
        platform::db::Transaction acao(db()); // rolled back: every case starts from the same numbers
        const NumeroNota n =
            NumeroNotaNova(db(), {empresa.codigo(), c.utilizaNfe, c.tipoAmbiente}, c.categoria, sequencial);
        // Compared as integers so that a failure prints plain numbers.
        EXPECT_EQ(int(n.regra), int(c.regra));
        EXPECT_EQ(n.notaEntrada, c.numero);
        EXPECT_EQ(n.serie, QLatin1String(c.serie));
        EXPECT_EQ(n.especie, QLatin1String(c.especie));
    }
}

TEST_F(EntryInvoiceNumbering, NumbersFollowEachOtherInTheActionAndComeBackOnRollback)
{
    configura("METODO_F", 1, "5");
    const AmbienteNota a{empresa.codigo(), 0, 0};
    {
        platform::db::Transaction acao(db());
        // The higher of 120 outgoing and 118 incoming, plus 1. The second call gives 122 although
        // no invoice 121 exists, so it cannot rest on the invoice rows alone.
        EXPECT_EQ(ProximoNumeroNF(db(), a), 121);
        // the invoice was not inserted yet, but the number is taken
        EXPECT_EQ(ProximoNumeroNF(db(), a), 122);
    }
    // The block above has ended without a commit, which is why 121 is free again here.
    platform::db::Transaction acao(db());
    // The variant that returns number, series and species together; the last two are the ones
    // SetUp stored for the company.
    const TNotaEntrada n = proximoNumeroNotaEntradaEspecieSerie(db(), a);
    EXPECT_EQ(n.numero_nota, 121);
    EXPECT_EQ(n.serie, QStringLiteral("1"));
    EXPECT_EQ(n.especie, QStringLiteral("NFE"));
}

// Eight clerks, each on a session of its own, number and insert entry invoices and outgoing
// returns of one company, species and series, one invoice per transaction: no number twice.
TEST_F(EntryInvoiceNumbering, EightClerksNeverGetTheSameNumber)
{
    configura("METODO_F", 1, "5");
    // An even count splits the clerks into four for each kind of invoice. With 200 each, 1600
    // numbers are drawn.
    constexpr int clerks = 8;
    constexpr int perClerk = 200;
    const QByteArray e = QByteArray::number(empresa.codigo());
    // Guards failures, the only shared variable the threads write to; the company code is only
    // read.
    std::mutex failuresLock;
    QStringList failures;
    // Even clerks post settlements' entry invoices, odd ones number outgoing returns of the same
    // species and series (the returns' own numbering, shared with entry invoices).
    auto clerk = [&](PGconn *c, bool devolucao) {
        // Runs one statement with at most one bound parameter; a null value means none. Returns
        // the first column of the first row, or an empty text if there is no row or the statement
        // failed.
        auto exec = [&](const char *text, const char *value) {
            const char *values[] = {value};
            PGresult *r = PQexecParams(c, text, value ? 1 : 0, nullptr, values, nullptr, nullptr, 0);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            // Copied here because PQclear frees the memory the value points to.
            const QByteArray out = ok && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
            if (!ok) {
                std::lock_guard<std::mutex> l(failuresLock);
                // The clerk goes on after an error. PostgreSQL then refuses the rest of that
                // transaction, so one cause can add several entries, until the closing commit ends
                // it as a rollback.
                failures << QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            }
            PQclear(r);
            return out;
        };
        for (int i = 0; i < perClerk; ++i) {
            // Drawing the number and inserting the invoice share one transaction, so the number
            // becomes final together with the row that uses it.
            exec("begin", nullptr);
            if (devolucao) {
                const QByteArray numero = exec("select zorva_mat.proximo_numero_nota($1, 'NFE', '1')", e.constData());
                // The joined text is a temporary that lives until the end of this call, which is
                // long enough for constData.
                exec(QByteArray("insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, "
                                "nota_saida, especie, serie, origem) values (nextval('zorva_mat.sq_nota_saida'), " +
                                e + ", $1, 'NFE', '1', 'M')")
                         .constData(),
                     numero.constData());
            } else {
                const QByteArray numero =
                    exec("select zorva_pec.pkg_acerto__proximo_numero_nf($1, 0, 0)", e.constData());
                exec(QByteArray("insert into zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
                                "nota_entrada, especie, serie, origem) values (nextval('zorva_mat.sq_nota_entrada'), " +
                                e + ", $1, 'NFE', '1', 'F')")
                         .constData(),
                     numero.constData());
            }
            exec("commit", nullptr);
        }
    };
    // One connection for each thread, since libpq does not allow two threads to use the same one
    // at the same time.
    std::vector<PGconn *> conns;
    for (int i = 0; i < clerks; ++i)
        conns.push_back(TestDatabase::instance().openHostSession());
    std::vector<std::thread> threads;
    // An odd index makes the clerk one for outgoing returns.
    for (std::size_t i = 0; i < conns.size(); ++i)
        threads.emplace_back(clerk, conns[i], i % 2 == 1);
    // All threads must be done before the connections are closed and before failures is read
    // without its lock.
    for (std::thread &t : threads)
        t.join();
    for (PGconn *c : conns)
        PQfinish(c);

    // Shows at most three messages, so a common cause does not flood the output; with no failure
    // the list is empty.
    EXPECT_EQ(failures.mid(0, 3), QStringList());
    // Total, distinct and highest number: 8 * 200 = 1600 without repeats, and 120 + 1600 = 1720,
    // so there are no gaps either. It takes union all, because a plain union would drop the very
    // duplicates being looked for. The incoming rows from SetUp stay out: 118 has its species in
    // lower case and 900 has origin M.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) || '/' || count(distinct numero) || '/' || max(numero) from ("
                              "select nota_entrada as numero from zorva_mat.nota_entrada where codigo_empresa = %1 "
                              "   and especie = 'NFE' and serie = '1' and origem = 'F' "
                              "union all select nota_saida from zorva_mat.nota_saida where codigo_empresa = %1 "
                              "   and especie = 'NFE' and serie = '1' and origem = 'M') x")
                   .arg(QString::fromLatin1(e))),
        QStringLiteral("1600/1600/1720"));
}

} // namespace
