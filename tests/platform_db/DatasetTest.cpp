// The data layer against the real server: reading, cursor, editing, cached updates and
// transactions on the library's connection attached to the host's session.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/DatasetModel.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace platform::db;
using testing_support::TestDatabase;

namespace {

class DatasetTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        TestDatabase::instance().exec(QStringLiteral(
            "create table if not exists public.gado_teste (id integer primary key, nome varchar(40), "
            "peso numeric(12,3), abate timestamp, ativo boolean, obs text);"
            "grant all on public.gado_teste to zorva_user;"));
    }
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral(
            "delete from public.gado_teste;"
            "insert into public.gado_teste values "
            "(1, 'Nelore', 510.250, '2026-03-02 10:30:00', true, null),"
            "(2, 'Angus', 480.5, '2026-03-03 00:00:00', false, 'lote B'),"
            "(3, null, null, null, null, null)"));
    }
    Database &db() { return *DataModule_Library->Database1; }
    static QString count(const QString &where)
    {
        return TestDatabase::instance().scalar(QStringLiteral("select count(*) from public.gado_teste where ") + where);
    }
    std::unique_ptr<Query> openAll()
    {
        auto q = std::make_unique<Query>();
        q->setSql(QStringLiteral("select id, nome, peso, abate, ativo, obs from public.gado_teste order by id"));
        q->open();
        return q;
    }
    void attachUpdates(Query &q, UpdateSQL &u)
    {
        u.insertSql << QStringLiteral("insert into public.gado_teste (id, nome, peso) values (:ID, :NOME, :PESO)");
        u.modifySql << QStringLiteral("update public.gado_teste set id = :ID, nome = :NOME, peso = :PESO where id = :OLD_ID");
        u.deleteSql << QStringLiteral("delete from public.gado_teste where id = :OLD_ID");
        q.setUpdateObject(&u);
    }
};

TEST_F(DatasetTest, ReadsTypedValuesAndNulls)
{
    auto q = openAll();
    ASSERT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName("NOME").dataType(), FieldType::String);
    EXPECT_EQ(q->fieldByName("nome").size(), 40);
    EXPECT_EQ(q->fieldByName("Peso").dataType(), FieldType::BCD);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Nelore");
    EXPECT_DOUBLE_EQ(q->fieldByName("PESO").asFloat(), 510.25);
    EXPECT_EQ(q->fieldByName("ABATE").asDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    EXPECT_TRUE(q->fieldByName("ATIVO").asBoolean());
    EXPECT_TRUE(q->fieldByName("OBS").isNull());
    q->last();
    EXPECT_TRUE(q->fieldByName("NOME").isNull());
    EXPECT_EQ(q->fieldByName("PESO").asFloat(), 0.0);
    EXPECT_EQ(q->fieldByName("NOME").asString(), "");
    EXPECT_THROW(q->fieldByName("nao_existe"), platform::Exception);
}

TEST_F(DatasetTest, CursorMovesLikeTheErpDatasets)
{
    auto q = openAll();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    int seen = 0;
    for (q->first(); !q->eof(); q->next())
        ++seen;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(q->recNo(), 3); // stays on the last record
    q->prior();
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
    const Bookmark b = q->bookmark();
    EXPECT_TRUE(q->locate("NOME", QStringLiteral("nel"), {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
    EXPECT_FALSE(q->locate("NOME", QStringLiteral("Zebu")));
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1); // a failed locate does not move
    EXPECT_TRUE(q->locate("ID;NOME", {2, QStringLiteral("Angus")}));
    q->first();
    q->gotoBookmark(b);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);

    Query empty;
    empty.setSql(QStringLiteral("select * from public.gado_teste where id < 0"));
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recNo(), 0);
}

TEST_F(DatasetTest, ParametersBindOneValuePerNameAndEmptyTextIsNull)
{
    Query q;
    q.setSql(QStringLiteral("select count(*) as n from public.gado_teste where id >= :MIN and (id <= :min + 1) "
                            "and coalesce(nome, 'x') <> coalesce(:NOME, 'y')"));
    q.paramByName("MIN").setAsInteger(2);
    q.paramByName("NOME").setAsString(QString());
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 2);

    // an empty text written as a field value reaches the database as NULL
    Query ins;
    ins.setSql(QStringLiteral("insert into public.gado_teste (id, nome) values (:id, :nome)"));
    ins.paramByName("id").setAsInteger(10);
    ins.paramByName("nome").setAsString(QString(""));
    EXPECT_EQ(ins.execSQL(), 1);
    EXPECT_EQ(count(QStringLiteral("id = 10 and nome is null")), "1");

    // parameter values survive a change of the SQL text for the names that stay
    q.setSql(QStringLiteral("select count(*) as n from public.gado_teste where id >= :MIN"));
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 3);
}

TEST_F(DatasetTest, PostThroughUpdateObjectWritesAtOnceAndFailureKeepsEditState)
{
    auto q = openAll();
    UpdateSQL u;
    attachUpdates(*q, u);
    q->edit();
    q->fieldByName("NOME").setAsString("Nelore PO");
    EXPECT_EQ(q->fieldByName("NOME").oldValue().toString(), "Nelore");
    q->post();
    EXPECT_EQ(count(QStringLiteral("nome = 'Nelore PO'")), "1");
    EXPECT_EQ(q->state(), DatasetState::Browse);

    // a key clash: the post fails, the record stays in edit state with the typed values
    q->edit();
    q->fieldByName("ID").setAsInteger(2);
    EXPECT_THROW(q->post(), platform::DatabaseError);
    EXPECT_EQ(q->state(), DatasetState::Edit);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
    q->fieldByName("ID").setAsInteger(7);
    q->post();
    EXPECT_EQ(count(QStringLiteral("id = 7 and nome = 'Nelore PO'")), "1");

    q->append();
    q->fieldByName("ID").setAsInteger(20);
    q->fieldByName("PESO").setAsString("12,5");
    q->post();
    EXPECT_EQ(count(QStringLiteral("id = 20 and peso = 12.5")), "1");
    q->deleteRecord();
    EXPECT_EQ(count(QStringLiteral("id = 20")), "0");
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_F(DatasetTest, CachedUpdatesApplyInOrderOrCancelBack)
{
    auto q = openAll();
    UpdateSQL u;
    attachUpdates(*q, u);
    q->setCachedUpdates(true);
    q->edit();
    q->fieldByName("NOME").setAsString("Mudado");
    q->post();
    q->edit();
    q->fieldByName("ID").setAsInteger(11); // a second change folds into the first, keeping the old key
    q->post();
    q->next();
    q->deleteRecord();
    q->append();
    q->fieldByName("ID").setAsInteger(30);
    q->post();
    EXPECT_EQ(count(QStringLiteral("true")), "3"); // nothing sent yet
    EXPECT_TRUE(q->updatesPending());

    q->cancelUpdates();
    EXPECT_EQ(q->recordCount(), 3);
    q->first();
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Nelore");
    EXPECT_FALSE(q->updatesPending());

    q->edit();
    q->fieldByName("ID").setAsInteger(11);
    q->post();
    q->append();
    q->fieldByName("ID").setAsInteger(30);
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    EXPECT_EQ(count(QStringLiteral("id in (11, 30)")), "2");
    EXPECT_EQ(count(QStringLiteral("id = 1")), "0");
}

TEST_F(DatasetTest, FailedStatementInsideTransactionLeavesTheTransactionUsable)
{
    PGconn *host = TestDatabase::instance().hostSession();
    db().startTransaction();
    EXPECT_TRUE(db().inTransaction());
    EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS); // the host's session is the same
    Query q;
    q.setSql(QStringLiteral("update public.gado_teste set nome = 'T' where id = 1"));
    q.execSQL();
    q.setSql(QStringLiteral("insert into public.gado_teste (id) values (2)"));
    EXPECT_THROW(q.execSQL(), platform::DatabaseError);
    EXPECT_TRUE(db().inTransaction());
    q.setSql(QStringLiteral("update public.gado_teste set nome = 'U' where id = 2"));
    q.execSQL();
    db().rollback();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(QStringLiteral("nome in ('T', 'U')")), "0");

    db().startTransaction();
    q.setSql(QStringLiteral("update public.gado_teste set nome = 'C' where id = 3"));
    q.execSQL();
    db().commit();
    EXPECT_EQ(count(QStringLiteral("nome = 'C'")), "1");
}

TEST_F(DatasetTest, DatabaseErrorKeepsServerMessageAndState)
{
    Query q;
    q.setSql(QStringLiteral("select * from public.tabela_que_nao_existe"));
    try {
        q.open();
        FAIL();
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.sqlState(), "42P01");
        EXPECT_TRUE(e.message().contains("tabela_que_nao_existe"));
    }
    EXPECT_FALSE(q.active());
}

TEST_F(DatasetTest, CalculatedFieldsAndModelFollowTheRecords)
{
    Query q;
    q.setSql(QStringLiteral("select id, peso from public.gado_teste order by id"));
    q.addCalculatedField("ARROBAS", FieldType::Float);
    q.onCalcFields = [](Dataset &ds) {
        ds.fieldByName("ARROBAS").setAsFloat(ds.fieldByName("PESO").asFloat() / 15.0);
    };
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("ARROBAS").asFloat(), 510.25 / 15.0);
    EXPECT_THROW(q.fieldByName("ARROBAS").setAsFloat(1), platform::Exception);

    DataSource ds;
    ds.setDataSet(&q);
    DatasetModel model;
    model.setDataSource(&ds);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "ARROBAS");
    EXPECT_DOUBLE_EQ(model.index(1, 2).data(Qt::EditRole).toDouble(), 480.5 / 15.0);
    EXPECT_EQ(q.recNo(), 1); // reading other rows for the grid does not move the cursor

    q.fieldByName("PESO").setVisible(false);
    model.reset();
    EXPECT_EQ(model.columnCount(), 2);
    q.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DatasetTest, DetailQueryFollowsItsMaster)
{
    Query master;
    master.setSql(QStringLiteral("select id from public.gado_teste order by id"));
    master.open();
    DataSource ms;
    ms.setDataSet(&master);
    Query detail;
    detail.setSql(QStringLiteral("select nome from public.gado_teste where id = :ID"));
    detail.setMasterSource(&ms);
    detail.open();
    EXPECT_EQ(detail.fieldByName("NOME").asString(), "Nelore");
    // one statement for the detail per master record, however many signals the master sends
    quint64 sent = db().statementCount();
    master.next();
    EXPECT_EQ(detail.fieldByName("NOME").asString(), "Angus");
    EXPECT_EQ(db().statementCount() - sent, 1u);
    sent = db().statementCount();
    master.close();
    master.open();
    EXPECT_EQ(detail.fieldByName("NOME").asString(), "Nelore");
    EXPECT_EQ(db().statementCount() - sent, 2u);
}

} // namespace
