// The plan check: the row policies that shut the data to a connection without the role's
// password must not cost a statement its index plans. On a database of a few thousand orders
// (the benchmark's data script at a smaller volume), every statement the statement check
// prepares is explained as the clerk (role enabled, every policy on), as a clerk limited to two
// companies (the company policies then compare each row's company, or its parent's), and as the
// schemas' owner, to whom the policies do not apply. A table the clerk's plan reads whole where the owner's plan
// reaches it through an index fails the check, named with the statement. The plans are the
// generic ones (no parameter value), so the check depends on no value and no timing.
#include "Declaracoes.h"
#include "Janelas.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "db/SqlRegistry.h"
#include "ui/ScriptedUi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <stdexcept>

using namespace statements_test;
using testing_support::TestDatabase;

namespace {

QString executa(PGconn *c, const QString &sql, bool *ok = nullptr)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const auto st = PQresultStatus(r);
    const bool certo = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    const QString out = !certo ? QString::fromUtf8(PQresultErrorMessage(r)).trimmed()
                        : st == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                                    : QString();
    PQclear(r);
    if (ok)
        *ok = certo;
    else if (!certo)
        throw std::runtime_error(out.toStdString());
    return out;
}

// How a plan reads each table ("schema.table"): whole, or through an index.
struct Leituras {
    QMap<QString, int> inteiras, porIndice;
};

void percorre(const QJsonObject &no, Leituras &l)
{
    const QString tipo = no.value(QStringLiteral("Node Type")).toString();
    const QString tabela =
        no.value(QStringLiteral("Schema")).toString() + u'.' + no.value(QStringLiteral("Relation Name")).toString();
    if (tipo == QLatin1String("Seq Scan"))
        ++l.inteiras[tabela];
    else if (tipo == QLatin1String("Index Scan") || tipo == QLatin1String("Index Only Scan") ||
             tipo == QLatin1String("Bitmap Heap Scan"))
        ++l.porIndice[tabela];
    for (const QJsonValue &filho : no.value(QStringLiteral("Plans")).toArray())
        percorre(filho.toObject(), l);
}

// The generic plan of a text on a connection, as EXPLAIN writes it in `formato`; the server's
// message when it cannot be made.
QString explica(PGconn *c, const QString &sql, const QString &formato, QString &erro)
{
    executa(c, QStringLiteral("DEALLOCATE ALL"));
    int parametros = 0;
    erro = prepara(c, sql, "plano", &parametros);
    if (!erro.isEmpty())
        return {};
    QStringList nulos;
    for (int i = 0; i < parametros; ++i)
        nulos << QStringLiteral("NULL");
    PGresult *r = PQexec(c, QStringLiteral("EXPLAIN (FORMAT %1, VERBOSE, COSTS OFF) EXECUTE plano%2")
                                .arg(formato, nulos.isEmpty() ? QString() : u'(' + nulos.join(u',') + u')')
                                .toUtf8()
                                .constData());
    QStringList linhas;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        erro = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    for (int i = 0; i < PQntuples(r); ++i)
        linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return linhas.join(u'\n');
}

Leituras plano(PGconn *c, const QString &sql, QString &erro)
{
    Leituras l;
    const QString json = explica(c, sql, QStringLiteral("JSON"), erro);
    if (erro.isEmpty())
        percorre(
            QJsonDocument::fromJson(json.toUtf8()).array().first().toObject().value(QStringLiteral("Plan")).toObject(),
            l);
    return l;
}

// Whether a table of the check's database fits in one page: any plan reads that page whole, and
// a plan's choice between its index and its page follows the rows estimated around it (a policy's
// condition changes them), not the volume of a plant, where the table is not that small.
bool dePaginaUnica(const QString &tabela)
{
    return TestDatabase::instance().scalar(
               QStringLiteral("SELECT relpages <= 1 FROM pg_class WHERE oid = '%1'::regclass").arg(tabela)) ==
           QLatin1String("t");
}

// Tables read whole under the policies that the owner's plan reads through an index.
QStringList perdidas(const Leituras &clerk, const Leituras &dono)
{
    QStringList out;
    for (auto it = clerk.inteiras.cbegin(); it != clerk.inteiras.cend(); ++it)
        if (it.value() > dono.inteiras.value(it.key()) && dono.porIndice.value(it.key()) > 0 &&
            !dePaginaUnica(it.key()))
            out << it.key();
    return out;
}

class PlanCheck : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        QFile script(QStringLiteral(ZORVA_SOURCE_DIR "/bench/data/ordens_compra_50k.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw std::runtime_error("bench/data/ordens_compra_50k.sql not found");
        PGconn *admin = TestDatabase::instance().admin();
        executa(admin, QStringLiteral("SET zorva_bench.ordens = 3000; SET zorva_bench.pecuaristas = 120; "
                                      "SET client_min_messages = warning; BEGIN; SET LOCAL ROLE zorva; ") +
                           QString::fromUtf8(script.readAll()) + QStringLiteral("; COMMIT; RESET ALL"));
        // A plant's payables and receivables: some thousands of open titles of the two companies
        // each, so that the titles are planned as a plant's database plans them (a handful of demo
        // titles fit on a few pages, where reading them whole costs less than their key).
        executa(admin, QStringLiteral(
                           "BEGIN; SET LOCAL ROLE zorva; "
                           "INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
                           "codigo_fornecedor, numero_titulo, data_emissao, data_vencimento, "
                           "data_vencimento_original, valor, origem) "
                           "SELECT 7000000 + g, 1 + g % 2, 6101 + g % 8, 'PC-' || g, "
                           "current_date - g % 400, current_date - g % 400 + 30, current_date - g % 400 + 30, "
                           "100 + g % 900, 'D' FROM generate_series(1, 6000) g; "
                           "INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
                           "codigo_empresa_local, numero_titulo, codigo_cliente, id_especie_cobranca, codigo_indice, "
                           "data_emissao, data_vencimento, data_vencimento_original, valor, valor_recebido, origem) "
                           "SELECT 7000000 + g, 1 + g % 2, 1 + g % 2, 'RC-' || g, 1001 + g % 10, 1, 1, "
                           "current_date - g % 400, current_date - g % 400 + 30, current_date - g % 400 + 30, "
                           "100 + g % 900, 0, 'F' FROM generate_series(1, 6000) g; COMMIT"));
        // A plant's database has the statistics of every table, and its visibility map kept by
        // the autovacuum (the index-only probes of the company limits count on it); one never
        // analysed is planned on a guess (ten pages) that no real database makes.
        executa(admin, QStringLiteral("VACUUM ANALYZE"));
        clerk = TestDatabase::instance().openHostSession();
        executa(admin, QStringLiteral("INSERT INTO zorva.empresa_usuario (usuario, codigo_empresa) "
                                      "VALUES ('auxiliar_faturamento', 1), ('auxiliar_faturamento', 2)"));
        limitado = TestDatabase::instance().openHostSession(QStringLiteral("auxiliar_faturamento"));
        executa(admin, QStringLiteral("DELETE FROM zorva.empresa_usuario WHERE usuario = 'auxiliar_faturamento'"));
        dono = PQconnectdb((TestDatabase::instance().conninfo() + QStringLiteral(" user=postgres")).toUtf8().constData());
        executa(dono, QStringLiteral("SET ROLE zorva"));
        for (PGconn *c : {clerk, limitado, dono})
            executa(c, QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    }
    static void TearDownTestSuite()
    {
        PQfinish(clerk);
        PQfinish(limitado);
        PQfinish(dono);
        clerk = limitado = dono = nullptr;
    }
    static void comparaComODono(PGconn *conexao, const QString &quem);
    static PGconn *clerk, *limitado, *dono;
};
PGconn *PlanCheck::clerk = nullptr;
PGconn *PlanCheck::limitado = nullptr;
PGconn *PlanCheck::dono = nullptr;

// Every statement of every window, and every registered text that reads rows, explained on
// `conexao` and as the owner; what `conexao`'s plans read whole that the owner's read through an
// index fails the test.
void PlanCheck::comparaComODono(PGconn *conexao, const QString &quem)
{
    platform::ui::ScriptedUi ui;
    QStringList falhas;
    int explicadas = 0;
    auto confere = [&](const QString &onde, const QString &componente, const QString &sql) {
        if (sql.trimmed().isEmpty())
            return;
        for (const auto &[variante, texto] : variantes(sql)) {
            QString erroClerk, erroDono;
            const Leituras comPoliticas = plano(conexao, texto, erroClerk);
            const Leituras semPoliticas = plano(dono, texto, erroDono);
            const QString nome = QStringLiteral("%1 / %2%3 (%4)").arg(onde, componente, variante, quem);
            if (!erroClerk.isEmpty() || !erroDono.isEmpty()) {
                falhas << QStringLiteral("%1: not explained: %2").arg(nome, erroClerk.isEmpty() ? erroDono : erroClerk);
                continue;
            }
            ++explicadas;
            const QStringList tabelas = perdidas(comPoliticas, semPoliticas);
            for (const QString &tabela : tabelas)
                falhas << QStringLiteral("%1: reads %2 whole under the policies, through an index without them")
                              .arg(nome, tabela);
            if (!tabelas.isEmpty())
                falhas << QStringLiteral("  plan under the policies:\n%1\n  plan without them:\n%2")
                              .arg(explica(conexao, texto, QStringLiteral("TEXT"), erroClerk),
                                   explica(dono, texto, QStringLiteral("TEXT"), erroDono));
        }
    };
    for (const JanelaVerificada &j : janelasVerificadas()) {
        std::shared_ptr<QObject> objeto = j.cria();
        for (const auto &[componente, sql] : declaracoesDe(*objeto, j.outras ? j.outras(*objeto) : QList<Declaracao>{}))
            confere(j.nome, componente, sql);
    }
    // the units' registered texts that read rows (their writes are keyed changes of one row)
    static const QRegularExpression le(QStringLiteral("^\\s*(?:/\\*.*?\\*/\\s*|--[^\\n]*\\n\\s*)*(SELECT|WITH)\\b"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    for (const platform::db::RegisteredSql &r : platform::db::registeredSql())
        if (le.match(r.text).hasMatch())
            confere(r.unit, r.name, r.text);
    EXPECT_GT(explicadas, 100);
    EXPECT_TRUE(falhas.isEmpty()) << qPrintable(falhas.join(u'\n'));
}

TEST_F(PlanCheck, ThePoliciesCostNoStatementOfAnyWindowAnIndexPlan)
{
    ASSERT_EQ(executa(clerk, QStringLiteral("SELECT count(*) >= 3000 FROM zorva_pec.ordem_compra_gado")), "t");
    comparaComODono(clerk, QStringLiteral("clerk"));
}

// The company policies compare each row's company (or its parent's, by key) with a constant list.
TEST_F(PlanCheck, TheCompanyLimitsCostNoStatementOfAnyWindowAnIndexPlan)
{
    ASSERT_EQ(
        executa(limitado, QStringLiteral("SELECT count(*) FROM zorva_pec.ordem_compra_gado WHERE codigo_empresa > 2")),
        "0");
    comparaComODono(limitado, QStringLiteral("clerk of two companies"));
}

// The check itself, under a policy with a condition on the rows (as a company limit has): a key
// lookup through a function the planner may not run before the policy (the key as text) reads
// the table whole and is named with it; a plain key comparison keeps its index.
TEST_F(PlanCheck, NamesTheTableAPolicyWithARowConditionMakesAStatementReadWhole)
{
    PGconn *admin = TestDatabase::instance().admin();
    executa(admin, QStringLiteral(
                       "CREATE INDEX item_ordem_texto ON zorva_pec.item_ordem_compra_gado ((id_ordem_compra_gado::text));"
                       "CREATE POLICY limite ON zorva_pec.item_ordem_compra_gado AS RESTRICTIVE USING (quantidade >= 0);"
                       "ANALYZE zorva_pec.item_ordem_compra_gado"));
    const QString comoTexto = QStringLiteral(
        "SELECT * FROM zorva_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado::text = :ID::text");
    const QString porChave =
        QStringLiteral("SELECT * FROM zorva_pec.item_ordem_compra_gado i WHERE i.id_ordem_compra_gado = :ID");
    QString erro;
    const QStringList lidasPorTexto = perdidas(plano(clerk, comoTexto, erro), plano(dono, comoTexto, erro));
    const QStringList lidasPorChave = perdidas(plano(clerk, porChave, erro), plano(dono, porChave, erro));
    executa(admin, QStringLiteral("DROP POLICY limite ON zorva_pec.item_ordem_compra_gado;"
                                  "DROP INDEX zorva_pec.item_ordem_texto"));
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(lidasPorTexto, QStringList{QStringLiteral("zorva_pec.item_ordem_compra_gado")});
    EXPECT_EQ(lidasPorChave, QStringList());
}

} // namespace
