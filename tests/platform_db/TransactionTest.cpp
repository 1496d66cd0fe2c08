// One transaction per user action: a failure anywhere leaves nothing behind, and an action
// inside a caller's transaction leaves that transaction to the caller.
#include "db/Transaction.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::TestDatabase;

namespace {

class TransactionTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        TestDatabase::instance().exec(
            QStringLiteral("create table if not exists public.acao_teste (id integer primary key, nome varchar(20));"
                           "grant all on public.acao_teste to zorva_user;"));
    }
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral("delete from public.acao_teste; "
                                                     "insert into public.acao_teste values (1, 'EXISTENTE')"));
    }
    static Database &db() { return *DataModule_Library->Database1; }
    // The rows as another session sees them (committed only).
    static QString committed()
    {
        return TestDatabase::instance().scalar(
            QStringLiteral("select string_agg(id || ':' || nome, '|' order by id) from public.acao_teste"));
    }
    static void run(const QString &sql)
    {
        Query q;
        q.setSql(sql);
        q.execSQL();
    }
};

enum class Falha { Nenhuma, Banco, Aborto, Retorno };

// Three statements; the failure of the given kind comes in place of statement `em`.
void acaoDeTresPassos(Database &db, int em, Falha falha)
{
    Transaction t(db);
    const QString passos[] = {
        QStringLiteral("insert into public.acao_teste values (101, 'A')"),
        QStringLiteral("insert into public.acao_teste values (102, 'B')"),
        QStringLiteral("update public.acao_teste set nome = 'A2' where id = 101"),
    };
    for (int i = 0; i < 3; ++i) {
        if (i == em) {
            switch (falha) {
            case Falha::Banco: { // a key that exists
                Query q;
                q.setSql(QStringLiteral("insert into public.acao_teste values (1, 'REPETIDO')"));
                q.execSQL();
                break;
            }
            case Falha::Aborto: platform::abortSilently();
            case Falha::Retorno: return;
            case Falha::Nenhuma: break;
            }
        }
        Query q;
        q.setSql(passos[i]);
        q.execSQL();
    }
    t.commit();
}

TEST_F(TransactionTest, AFailureAtAnyStatementLeavesNoRow)
{
    for (Falha falha : {Falha::Banco, Falha::Aborto, Falha::Retorno}) {
        for (int em = 0; em < 3; ++em) {
            SCOPED_TRACE(testing::Message() << "failure " << int(falha) << " at statement " << em);
            try {
                acaoDeTresPassos(db(), em, falha);
            } catch (const platform::Exception &) {
            }
            EXPECT_FALSE(db().inTransaction());
            EXPECT_EQ(committed(), "1:EXISTENTE");
        }
    }
    acaoDeTresPassos(db(), -1, Falha::Nenhuma);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(committed(), "1:EXISTENTE|101:A2|102:B");
}

TEST_F(TransactionTest, ANestedActionLeavesTheCallersTransactionToTheCaller)
{
    db().startTransaction(); // the caller's, opened without a guard
    run(QStringLiteral("insert into public.acao_teste values (201, 'CHAMADOR')"));

    runInTransaction(db(), [] { run(QStringLiteral("insert into public.acao_teste values (202, 'ACAO')")); });
    EXPECT_TRUE(db().inTransaction());
    EXPECT_EQ(committed(), "1:EXISTENTE"); // nothing committed by the nested action

    // A nested action that fails undoes only its own statements; the caller's stay.
    EXPECT_THROW(runInTransaction(db(),
                                  [] {
                                      run(QStringLiteral("insert into public.acao_teste values (203, 'FALHA')"));
                                      run(QStringLiteral("insert into public.acao_teste values (1, 'REPETIDO')"));
                                  }),
                 platform::DatabaseError);
    {
        Transaction silenciosa(db()); // left without commit: undone
        run(QStringLiteral("insert into public.acao_teste values (204, 'ABANDONADA')"));
    }
    EXPECT_TRUE(db().inTransaction());
    db().commit();
    EXPECT_EQ(committed(), "1:EXISTENTE|201:CHAMADOR|202:ACAO");
}

TEST_F(TransactionTest, AnOuterActionDecidesForItsNestedActions)
{
    {
        Transaction externa(db());
        EXPECT_TRUE(externa.ownsTransaction());
        Transaction interna(db());
        EXPECT_FALSE(interna.ownsTransaction());
        run(QStringLiteral("insert into public.acao_teste values (301, 'INTERNA')"));
        interna.commit();
        // the outer action fails after the inner one ended well: nothing stays
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(committed(), "1:EXISTENTE");

    const int id = runInTransaction(db(), [] {
        runInTransaction(db(), [] { run(QStringLiteral("insert into public.acao_teste values (302, 'INTERNA')")); });
        return 302;
    });
    EXPECT_EQ(id, 302);
    EXPECT_EQ(committed(), "1:EXISTENTE|302:INTERNA");
}

} // namespace
