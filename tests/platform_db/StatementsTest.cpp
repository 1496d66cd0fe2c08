// The typed calls of the data layer: one value, one row, whether a row exists, a statement that
// returns none, each with its parameters by name and on the connection it is given.
#include "db/Statements.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace platform::db;
using platform::Currency;
using testing_support::TestDatabase;

namespace {

class StatementsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        TestDatabase::instance().exec(
            QStringLiteral("create table if not exists public.chamada_teste (id integer primary key, nome varchar(20), "
                           "valor numeric(18,6)); grant all on public.chamada_teste to zorva_user;"));
    }
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral(
            "delete from public.chamada_teste; insert into public.chamada_teste values (1, 'UM', 0.1), (2, 'DOIS', 123456789.123457)"));
    }
    static Database &db() { return *DataModule_Library->Database1; }
};

TEST_F(StatementsTest, ReadsOneValueOneRowAndWhetherARowExists)
{
    const QString porId = QStringLiteral("select nome, valor from public.chamada_teste where id = :ID");
    EXPECT_EQ(selectValue(db(), porId, {{"ID", 2}}).toString(), "DOIS");
    EXPECT_TRUE(selectValue(db(), porId, {{"ID", 3}}).isNull());

    const Row dois = selectRow(db(), porId, {{"ID", 2}});
    ASSERT_TRUE(dois);
    EXPECT_EQ(dois["NOME"].asString(), "DOIS");
    EXPECT_EQ(dois["VALOR"].asCurrency(), Currency::fromText(u"123456789.1235"));
    const Row nenhuma = selectRow(db(), porId, {{"ID", 3}});
    EXPECT_FALSE(nenhuma);
    EXPECT_THROW(nenhuma["NOME"], platform::Exception);

    EXPECT_TRUE(rowExists(db(), porId, {{"ID", 1}}));
    EXPECT_FALSE(rowExists(db(), porId, {{"ID", 3}}));
    // An empty text reaches the database as NULL, as every bound text does.
    EXPECT_FALSE(rowExists(db(),
                           QStringLiteral("select 1 from public.chamada_teste where nome = :NOME or :NOME is not null"),
                           {{"NOME", QString()}}));
}

TEST_F(StatementsTest, ExecutesWithNamedValuesAndRefusesANameTheStatementLacks)
{
    const QString renomeia =
        QStringLiteral("update public.chamada_teste set nome = :NOME, valor = :VALOR where id <= :ATE");
    {
        Transaction t(db());
        EXPECT_EQ(
            executeSql(
                db(), renomeia,
                {{"NOME", QStringLiteral("NOVO")}, {"VALOR", toVariant(Currency::fromText(u"0.0001"))}, {"ATE", 2}}),
            2);
        t.commit();
    }
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select string_agg(nome || ' ' || valor, '|' order by id) "
                                                             "from public.chamada_teste")),
              "NOVO 0.000100|NOVO 0.000100");
    EXPECT_THROW(executeSql(db(), renomeia, {{"NOME", QStringLiteral("X")}, {"VALORR", 1}, {"ATE", 2}}),
                 platform::Exception);
}

// Lists bound as one array parameter each: decimals keep their digits, an empty list is an empty
// array, and unnest walks them side by side.
TEST_F(StatementsTest, BindsListsAsArraysThatUnnestWalksInOrder)
{
    const QString lado =
        QStringLiteral("select string_agg(n || ':' || a || ':' || coalesce(b::text, '-'), ' ' order by n) "
                       "from unnest(:A::numeric[], :B::bigint[]) with ordinality as t (a, b, n)");
    using platform::Decimal;
    EXPECT_EQ(
        selectValue(db(), lado,
                    {{"A", arrayValue(QList<Decimal>{Decimal::fromText(u"0.1"), Decimal::fromText(u"-123456789.123457"),
                                                     Decimal::fromText(u"80.50")})},
                     {"B", arrayValue(QList<qint64>{9007199254740993LL, -1})}})
            .toString(),
        "1:0.1:9007199254740993 2:-123456789.123457:-1 3:80.50:-");
    EXPECT_EQ(
        selectValue(db(), QStringLiteral("select cardinality(:A::numeric[])"), {{"A", arrayValue(QList<Decimal>{})}})
            .toInt(),
        0);
}

// A service handed a connection of its own works on it, even when the library's connection
// answers to the same name.
TEST_F(StatementsTest, RunsOnTheConnectionItIsGiven)
{
    PGconn *outra = TestDatabase::instance().openHostSession();
    {
        Database segunda(QStringLiteral("Data_Base"));
        segunda.attach(outra);
        const QString pid = QStringLiteral("select pg_backend_pid()");
        EXPECT_EQ(selectValue(segunda, pid).toInt(), PQbackendPID(outra));
        EXPECT_NE(selectValue(db(), pid).toInt(), PQbackendPID(outra));
        segunda.detach();
    }
    PQfinish(outra);
}

} // namespace
