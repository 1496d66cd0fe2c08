// The data layer against the real server: reading, cursor, editing, cached updates and
// transactions on the library's connection attached to the host's session.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/DatasetModel.h"
#include "db/Query.h"
#include "db/Statements.h"

#include <QScopeGuard>
#include <QThread>

#include <functional>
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
        TestDatabase::instance().exec(
            QStringLiteral("create table if not exists public.gado_teste (id integer primary key, nome varchar(40), "
                           "peso numeric(12,3), abate timestamp, ativo boolean, obs text);"
                           "grant all on public.gado_teste to zorva_user;"));
    }
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral("delete from public.gado_teste;"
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
        u.modifySql << QStringLiteral(
            "update public.gado_teste set id = :ID, nome = :NOME, peso = :PESO where id = :OLD_ID");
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

TEST_F(DatasetTest, FieldsAreFoundByNameWithoutRegardToCaseWithOrWithoutAccents)
{
    Query q;
    q.setSql(QStringLiteral("select 1 as \"Situação\", 2 as \"Número Ordem\", 3 as codigo, 4 as \"ÉPOCA\""));
    q.open();
    const std::pair<const char *, int> casos[] = {
        {"Situação", 1}, {"SITUAÇÃO", 1}, {"situação", 1}, {"NÚMERO ORDEM", 2}, {"número ordem", 2},
        {"CODIGO", 3},   {"Codigo", 3},   {"época", 4},    {"Época", 4},
    };
    for (const auto &[nome, valor] : casos) {
        const Field *f = q.findField(QString::fromUtf8(nome));
        ASSERT_NE(f, nullptr) << nome;
        EXPECT_EQ(f->asInteger(), valor) << nome;
    }
    for (const char *nome : {"CODIGA", "codig", "codigo ", "Situaçãx", "Situacao", "Número Orden", "EPOCA"})
        EXPECT_EQ(q.findField(QString::fromUtf8(nome)), nullptr) << nome;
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

// The server reads a text up to its first NUL: a typed value with one inside would be searched
// cut short, so it is refused instead.
TEST_F(DatasetTest, AValueWithANulCharacterIsRefused)
{
    const QString valores[] = {QStringLiteral("Nelore") + QChar(0) + QStringLiteral("' OR '1'='1"), QString(QChar(0)),
                               QStringLiteral("Nelore") + QChar(0)};
    for (const QString &v : valores) {
        Query q;
        q.setSql(QStringLiteral("select count(*) as n from public.gado_teste where nome like :NOME"));
        q.paramByName("NOME").setAsString(v);
        EXPECT_THROW(q.open(), platform::Exception);
        EXPECT_FALSE(q.active());
    }
    Query ins;
    ins.setSql(QStringLiteral("insert into public.gado_teste (id, nome) values (11, :nome)"));
    ins.paramByName("nome").setAsString(QStringLiteral("Angus") + QChar(0) + QStringLiteral("x"));
    EXPECT_THROW(ins.execSQL(), platform::Exception);
    EXPECT_EQ(count(QStringLiteral("id = 11")), "0");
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

// A record posted with the values it was read with sends nothing: no UPDATE, so no row lock that
// would keep a second clerk waiting; a value typed again as it stands counts as unchanged.
TEST_F(DatasetTest, PostingAnUnchangedRecordSendsNoUpdateAndTakesNoLock)
{
    auto q = openAll();
    UpdateSQL u;
    attachUpdates(*q, u);
    auto travada = [] {
        PGconn *admin = TestDatabase::instance().admin();
        PQclear(PQexec(admin, "begin"));
        PGresult *r = PQexec(admin, "select 1 from public.gado_teste where id = 1 for update nowait");
        const bool livre = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        PQclear(PQexec(admin, "rollback"));
        return !livre;
    };
    db().startTransaction();
    auto fim = qScopeGuard([this] {
        if (db().inTransaction())
            db().rollback();
    });
    const quint64 enviados = db().statementCount();
    q->edit();
    q->fieldByName("NOME").setAsString("Nelore");
    q->fieldByName("PESO").setAsString("510,25");
    q->post();
    EXPECT_EQ(db().statementCount(), enviados);
    EXPECT_EQ(q->state(), DatasetState::Browse);
    EXPECT_FALSE(travada());

    q->edit();
    q->fieldByName("PESO").setAsString("510,26");
    q->post();
    EXPECT_GT(db().statementCount(), enviados);
    EXPECT_TRUE(travada());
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
    Query q;
    q.setSql(QStringLiteral("update public.gado_teste set nome = 'T' where id = 1"));
    q.execSQL();
    EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS); // the host's session is the same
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

TEST_F(DatasetTest, ATransactionBeginsWithItsFirstStatementAndOneWithoutStatementsSendsNothing)
{
    PGconn *host = TestDatabase::instance().hostSession();
    // Nothing ran: neither the start nor its end reaches the server.
    for (bool confirma : {true, false}) {
        const quint64 trips = db().roundTripCount(), sent = db().statementCount();
        db().startTransaction();
        EXPECT_TRUE(db().inTransaction());
        EXPECT_THROW(db().startTransaction(), platform::Exception);
        confirma ? db().commit() : db().rollback();
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(db().roundTripCount(), trips);
        EXPECT_EQ(db().statementCount(), sent);
        EXPECT_EQ(PQtransactionStatus(host), PQTRANS_IDLE);
    }
    // The BEGIN travels with the first statement, of each kind of sending, and what that statement
    // did belongs to the transaction.
    const char *const primeiros[] = {"update public.gado_teste set nome = 'B' where id = 1",
                                     "set local statement_timeout = 0", "savepoint primeiro"};
    for (const char *sql : primeiros) {
        db().startTransaction();
        EXPECT_EQ(PQtransactionStatus(host), PQTRANS_IDLE) << sql;
        const quint64 trips = db().roundTripCount();
        Query q;
        q.setSql(QString::fromLatin1(sql));
        if (QByteArray(sql).startsWith("set"))
            db().executeDirect(QString::fromLatin1(sql));
        else
            q.execSQL();
        EXPECT_EQ(db().roundTripCount() - trips, QByteArray(sql).startsWith("savepoint") ? 2u : 1u) << sql;
        EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS) << sql;
        db().rollback();
        EXPECT_EQ(PQtransactionStatus(host), PQTRANS_IDLE) << sql;
    }
    EXPECT_EQ(count(QStringLiteral("nome = 'B'")), "0");
}

TEST_F(DatasetTest, StatementInsideTransactionTakesOneRoundTripAndFailureReportsItsOwnError)
{
    db().startTransaction();
    auto fim = qScopeGuard([this] {
        if (db().inTransaction())
            db().rollback();
    });
    Query q;
    q.setSql(QStringLiteral("update public.gado_teste set nome = :NOME where id = :ID"));
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Guzerá"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(1);
    quint64 trips = db().roundTripCount();
    EXPECT_EQ(q.execSQL(), 1);
    EXPECT_EQ(db().roundTripCount() - trips, 1u);

    // The failing statement's own error, and only it is undone.
    q.setSql(QStringLiteral("insert into public.gado_teste (id, nome) values (2, 'Gir')"));
    try {
        q.execSQL();
        FAIL() << "duplicate key accepted";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_EQ(e.message(), "duplicate key value violates unique constraint \"gado_teste_pkey\"");
        EXPECT_EQ(e.detail(), "Key (id)=(2) already exists.");
        EXPECT_EQ(e.constraint(), "gado_teste_pkey");
    }
    EXPECT_EQ(PQtransactionStatus(TestDatabase::instance().hostSession()), PQTRANS_INTRANS);
    // A failing query that returns rows too, and one whose text the server cannot parse.
    for (const char *sql : {"select 1 / (id - 1) from public.gado_teste where id = 1", "select from where"}) {
        Query s;
        s.setSql(QString::fromLatin1(sql));
        EXPECT_THROW(s.open(), platform::DatabaseError) << sql;
        EXPECT_FALSE(s.active());
    }
    Query nome;
    nome.setSql(QStringLiteral("select nome from public.gado_teste where id = 1"));
    nome.open();
    EXPECT_EQ(nome.fieldByName(QStringLiteral("NOME")).asString(), "Guzerá");

    // The caller's own savepoints and the end of the transaction pass through as they are.
    for (const char *sql : {"savepoint antes", "update public.gado_teste set nome = 'X' where id = 3",
                            "/* volta */ rollback to savepoint antes", "commit"}) {
        q.setSql(QString::fromLatin1(sql));
        q.execSQL();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(QStringLiteral("nome = 'Guzerá'")), "1");
    EXPECT_EQ(count(QStringLiteral("nome = 'X'")), "0");
}

// A query or change is prepared by name the first time its text runs on a connection, in the
// same round trip, and runs by that name afterwards; a new connection prepares it again; a
// session whose statements were discarded, or a table changed under a kept plan, runs it
// prepared anew; handing a shared session back drops its statements.
TEST_F(DatasetTest, ATextIsPreparedOncePerConnectionAndRunsByName)
{
    const QString texto = QStringLiteral("select * from public.gado_teste where id >= :ID order by id");
    auto preparados = [](PGconn *c) {
        PGresult *r = PQexec(c, "select count(*) from pg_prepared_statements "
                                "where statement = 'select * from public.gado_teste where id >= $1 order by id'");
        const QString n = QString::fromLatin1(PQgetvalue(r, 0, 0));
        PQclear(r);
        return n;
    };
    auto abre = [&](Database &banco, int id, quint64 viagensEsperadas = 1) {
        Query q(nullptr, banco);
        q.setSql(texto);
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        const quint64 viagens = banco.roundTripCount();
        q.open();
        EXPECT_EQ(banco.roundTripCount() - viagens, viagensEsperadas);
        return std::make_pair(q.recordCount(), q.fieldCount());
    };
    PGconn *host = TestDatabase::instance().hostSession();
    EXPECT_EQ(abre(db(), 1), std::make_pair(3, 6));
    EXPECT_EQ(abre(db(), 2), std::make_pair(2, 6));
    db().startTransaction();
    EXPECT_EQ(abre(db(), 3), std::make_pair(1, 6));
    db().rollback();
    EXPECT_EQ(preparados(host), "1");

    PGconn *outra = TestDatabase::instance().openHostSession();
    {
        Database segunda(QStringLiteral("Segunda"));
        segunda.attach(outra);
        EXPECT_EQ(preparados(outra), "0");
        EXPECT_EQ(abre(segunda, 1), std::make_pair(3, 6));
        EXPECT_EQ(preparados(outra), "1");
        EXPECT_EQ(segunda.preparedCount(), 1);
        segunda.detach();
        EXPECT_EQ(preparados(outra), "0");
    }
    PQfinish(outra);
    EXPECT_EQ(preparados(host), "1");

    PQclear(PQexec(host, "DEALLOCATE ALL")); // the name is refused once, then prepared again
    EXPECT_EQ(abre(db(), 2, 2).first, 2);
    EXPECT_EQ(preparados(host), "1");

    TestDatabase::instance().exec(QStringLiteral("alter table public.gado_teste add column raca text"));
    auto volta = qScopeGuard(
        [] { TestDatabase::instance().exec(QStringLiteral("alter table public.gado_teste drop column raca")); });
    db().startTransaction();
    Query q;
    q.setSql(texto);
    q.paramByName(QStringLiteral("ID")).setAsInteger(1);
    q.open();
    EXPECT_EQ(q.fieldCount(), 7);
    q.close();
    db().rollback();
}

// Reads sent ahead travel in one round trip and each open of the same text and values takes its
// result once; other values, a second open, or any open after a data change go to the server; a
// read that fails raises where it is opened; inside a transaction nothing is sent ahead.
TEST_F(DatasetTest, ReadsSentAheadAreTakenOnceAndADataChangeDropsThem)
{
    const QString texto = QStringLiteral("select id, nome from public.gado_teste where id = :ID");
    const auto consulta = [&](int id) {
        auto q = std::make_unique<Query>(nullptr, db());
        q->setSql(texto);
        q->paramByName(QStringLiteral("ID")).setAsInteger(id);
        return q;
    };
    const auto abre = [&](Query &q) {
        const quint64 viagens = db().roundTripCount();
        q.close();
        q.open();
        return std::make_pair(q.isEmpty() ? QStringLiteral("-") : q.fieldByName(QStringLiteral("NOME")).asString(),
                              db().roundTripCount() - viagens);
    };
    auto um = consulta(1), dois = consulta(2), tres = consulta(3);
    Query falha(nullptr, db());
    falha.setSql(QStringLiteral("select 1 / (id - id) as x from public.gado_teste where id = :ID"));
    falha.paramByName(QStringLiteral("ID")).setAsInteger(1);
    {
        const quint64 viagens = db().roundTripCount();
        ReadAheadScope adiante(db(), {um->statement(), dois->statement(), falha.statement(), tres->statement()});
        EXPECT_EQ(db().roundTripCount() - viagens, 1u);
        // the failure skipped the read after it
        EXPECT_EQ(db().readAheadKept(), 2);
        EXPECT_EQ(abre(*dois), std::make_pair(QStringLiteral("Angus"), quint64(0)));
        EXPECT_EQ(abre(*dois).second, 1u);
        EXPECT_THROW(falha.open(), platform::DatabaseError);
        EXPECT_EQ(abre(*tres).second, 1u);
        // a data change drops what is left
        executeSql(db(), QStringLiteral("update public.gado_teste set nome = 'Gir' where id = 1"), {});
        EXPECT_EQ(db().readAheadKept(), 0);
        EXPECT_EQ(abre(*um), std::make_pair(QStringLiteral("Gir"), quint64(1)));
    }
    {
        ReadAheadScope adiante(db(), {um->statement()});
        EXPECT_EQ(db().readAheadKept(), 1);
    }
    EXPECT_EQ(db().readAheadKept(), 0);
    db().startTransaction();
    {
        const quint64 viagens = db().roundTripCount();
        ReadAheadScope adiante(db(), {um->statement(), dois->statement()});
        EXPECT_EQ(db().roundTripCount() - viagens, 0u);
        EXPECT_EQ(db().readAheadKept(), 0);
    }
    db().rollback();
}

// Reads sent ahead without waiting travel in one round trip while the caller goes on with its own
// work; the connection's next use reads their answer, and each is then taken once as a read sent
// ahead; a data change, a setting or a transaction first drops them, a failing read keeps nothing
// after it, and inside a transaction nothing is sent.
TEST_F(DatasetTest, ReadsSentAheadWithoutWaitingLetTheCallerGoOn)
{
    // the first read waits for a lock another session holds
    const QString espera = QStringLiteral("select nome as espera, pg_advisory_xact_lock_shared(8604) is null as livre "
                                          "from public.gado_teste where id = :ID");
    const QString le = QStringLiteral("select nome as lido from public.gado_teste where id = :ID");
    const auto comando = [&](const QString &texto, int id) {
        Query q(nullptr, db());
        q.setSql(texto);
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        return q.statement();
    };
    TestDatabase &outra = TestDatabase::instance();
    outra.exec(QStringLiteral("select pg_advisory_lock(8604)"));
    db().executeDirect(QStringLiteral("set lock_timeout = '10s'")); // a call that waited fails, not hangs
    auto volta = qScopeGuard([&] {
        outra.exec(QStringLiteral("select pg_advisory_unlock_all()"));
        db().executeDirect(QStringLiteral("reset lock_timeout"));
    });
    quint64 viagens = db().roundTripCount();
    db().readAheadWithoutWaiting({comando(espera, 1), comando(le, 2)});
    bool esperando = false;
    for (int i = 0; i < 100 && !esperando; ++i) {
        esperando = outra.scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid "
                                                "= 8604 and not granted")) == QLatin1String("1");
        if (!esperando)
            QThread::msleep(50);
    }
    EXPECT_TRUE(esperando) << "the call returned while the server waited";
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_FALSE(db().inTransaction());
    outra.exec(QStringLiteral("select pg_advisory_unlock(8604)"));
    EXPECT_EQ(selectValue(db(), le, {{"ID", 2}}).toString(), QStringLiteral("Angus"));
    EXPECT_EQ(db().readAheadKept(), 1);
    EXPECT_EQ(selectValue(db(), espera, {{"ID", 1}}).toString(), QStringLiteral("Nelore"));
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_EQ(selectValue(db(), le, {{"ID", 2}}).toString(), QStringLiteral("Angus"));
    EXPECT_EQ(db().roundTripCount() - viagens, 2u) << "taken once";

    // what uses the connection otherwise first reads the answer, and nothing of it is kept
    const std::pair<const char *, std::function<void()>> antes[] = {
        {"a data change",
         [&] { executeSql(db(), QStringLiteral("update public.gado_teste set nome = 'Gir' where id = 1"), {}); }},
        {"a setting", [&] { db().executeDirect(QStringLiteral("set lock_timeout = '10s'")); }},
        {"a transaction",
         [&] {
             db().startTransaction();
             executeSql(db(), QStringLiteral("update public.gado_teste set nome = 'Caracu' where id = 2"), {});
             db().rollback();
         }},
    };
    for (const auto &[caso, acao] : antes) {
        db().readAheadWithoutWaiting({comando(le, 1), comando(le, 2)});
        acao();
        EXPECT_EQ(db().readAheadKept(), 0) << caso;
        EXPECT_EQ(selectValue(db(), le, {{"ID", 1}}).toString(), QStringLiteral("Gir")) << caso;
        EXPECT_EQ(selectValue(db(), le, {{"ID", 2}}).toString(), QStringLiteral("Angus")) << caso;
    }

    // a failing read keeps what came before it; dropping reads the rest and forgets it
    const QString falha = QStringLiteral("select 1 / (id - id) as x from public.gado_teste where id = :ID");
    db().readAheadWithoutWaiting({comando(le, 2), comando(falha, 1), comando(le, 1)});
    EXPECT_EQ(selectValue(db(), le, {{"ID", 2}}).toString(), QStringLiteral("Angus"));
    EXPECT_EQ(db().readAheadKept(), 0);
    EXPECT_THROW(selectValue(db(), falha, {{"ID", 1}}), platform::DatabaseError);
    db().readAheadWithoutWaiting({comando(le, 1)});
    db().dropReadAhead();
    viagens = db().roundTripCount();
    EXPECT_EQ(selectValue(db(), le, {{"ID", 1}}).toString(), QStringLiteral("Gir"));
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);

    db().startTransaction();
    viagens = db().roundTripCount();
    db().readAheadWithoutWaiting({comando(le, 1)});
    EXPECT_EQ(db().roundTripCount() - viagens, 0u);
    EXPECT_EQ(db().readAheadKept(), 0);
    db().rollback();
}

// Reads sent behind a statement run outside a transaction travel in its round trip, after its
// work was committed, and see what it wrote; a failing statement keeps nothing of them; inside a
// transaction nothing is sent ahead.
TEST_F(DatasetTest, ReadsSentBehindAStatementSeeWhatItWroteInItsRoundTrip)
{
    const auto le = [&](int id) {
        Query q(nullptr, db());
        q.setSql(QStringLiteral("select nome as raca from public.gado_teste where id = :ID"));
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        return q.statement();
    };
    const QString muda = QStringLiteral("update public.gado_teste set nome = :NOME where id = 1");
    quint64 viagens = db().roundTripCount();
    db().readBehindNext({le(1), le(2)});
    executeSql(db(), muda, {{"NOME", QStringLiteral("Nelore")}});
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_EQ(db().readAheadKept(), 2);
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select nome from public.gado_teste where id = 1")),
              "Nelore")
        << "committed";
    viagens = db().roundTripCount();
    EXPECT_EQ(
        selectValue(db(), QStringLiteral("select nome as raca from public.gado_teste where id = :ID"), {{"ID", 1}}),
        QStringLiteral("Nelore"));
    EXPECT_EQ(db().roundTripCount() - viagens, 0u);
    db().dropReadAhead();

    // the statement fails: its own error, nothing kept, nothing written
    db().readBehindNext({le(1)});
    EXPECT_THROW(executeSql(db(), QStringLiteral("update public.gado_teste set id = 2, nome = :NOME where id = 1"),
                            {{"NOME", QStringLiteral("Gir")}}),
                 platform::DatabaseError);
    EXPECT_EQ(db().readAheadKept(), 0);
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select nome from public.gado_teste where id = 1")),
              "Nelore");

    // inside a transaction the statement runs as always and the reads are not sent
    db().startTransaction();
    db().readBehindNext({le(1)});
    executeSql(db(), muda, {{"NOME", QStringLiteral("Gir")}});
    EXPECT_EQ(db().readAheadKept(), 0);
    db().rollback();
}

// A statement sent without waiting runs once on the server: its own run takes the answer (raising
// its failure) and the reads behind it without a trip, any other statement reads the answer
// first; reads whose plan is kept run on one plan and leave the planning for values on, also
// after one of them failed; inside a transaction nothing is sent.
TEST_F(DatasetTest, AStatementSentWithoutWaitingRunsOnceAndItsRunTakesTheAnswer)
{
    const QString soma = QStringLiteral("update public.gado_teste set peso = peso + 1 where id = :ID returning peso");
    const QString le = QStringLiteral("select peso as lido from public.gado_teste where id = :ID");
    const auto comando = [&](const QString &texto, int id, Database::Plan plano = Database::Plan::ForValues) {
        Query q(nullptr, db());
        q.setSql(texto);
        q.setPlan(plano);
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        return q.statement();
    };
    const auto peso = [](int id) {
        return TestDatabase::instance().scalar(
            QStringLiteral("select peso from public.gado_teste where id = %1").arg(id));
    };
    PGconn *host = TestDatabase::instance().hostSession();
    const auto planejamento = [host] {
        PGresult *r = PQexec(host, "show plan_cache_mode");
        const QString v = QString::fromLatin1(PQgetvalue(r, 0, 0));
        PQclear(r);
        return v;
    };

    quint64 viagens = db().roundTripCount();
    db().sendWithoutWaiting(comando(soma, 1), {comando(le, 1, Database::Plan::Kept)});
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(selectValue(db(), soma, {{"ID", 1}}).toString(), QStringLiteral("511.25"));
    EXPECT_EQ(selectValue(db(), le, {{"ID", 1}}).toString(), QStringLiteral("511.25")) << "the read saw the change";
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_EQ(peso(1), QStringLiteral("511.250")) << "committed, and run once";
    EXPECT_EQ(planejamento(), QStringLiteral("force_custom_plan"));

    // another statement first: it reads the answer, then runs; the lead is still taken, not run again
    db().sendWithoutWaiting(comando(soma, 2), {comando(le, 2)});
    viagens = db().roundTripCount();
    EXPECT_EQ(
        selectValue(db(), QStringLiteral("select nome as outra from public.gado_teste where id = :ID"), {{"ID", 1}}),
        QStringLiteral("Nelore"));
    EXPECT_EQ(selectValue(db(), soma, {{"ID", 2}}).toString(), QStringLiteral("481.5"));
    EXPECT_EQ(db().roundTripCount() - viagens, 1u);
    EXPECT_EQ(peso(2), QStringLiteral("481.500"));
    db().dropReadAhead();

    // the lead fails: its error where it is taken, nothing of the reads kept
    const QString falha =
        QStringLiteral("update public.gado_teste set peso = peso / (id - id) where id = :ID returning peso");
    db().sendWithoutWaiting(comando(falha, 1), {comando(le, 1)});
    EXPECT_THROW(selectValue(db(), falha, {{"ID", 1}}), platform::DatabaseError);
    EXPECT_EQ(db().readAheadKept(), 0);
    EXPECT_EQ(peso(1), QStringLiteral("511.250"));

    // a kept read that fails undoes the setting of its batch
    {
        Query divide(nullptr, db());
        divide.setSql(QStringLiteral("select 1 / (id - id) as x from public.gado_teste where id = :ID"));
        divide.setPlan(Database::Plan::Kept);
        divide.paramByName(QStringLiteral("ID")).setAsInteger(1);
        ReadAheadScope adiante(db(), {comando(le, 2, Database::Plan::Kept), divide.statement()});
        EXPECT_EQ(db().readAheadKept(), 1);
    }
    EXPECT_EQ(planejamento(), QStringLiteral("force_custom_plan"));

    // inside a transaction nothing is sent: the statement runs where it is run
    db().startTransaction();
    viagens = db().roundTripCount();
    db().sendWithoutWaiting(comando(soma, 1), {});
    EXPECT_EQ(db().roundTripCount() - viagens, 0u);
    EXPECT_EQ(selectValue(db(), soma, {{"ID", 1}}).toString(), QStringLiteral("512.25"));
    db().rollback();
    EXPECT_EQ(peso(1), QStringLiteral("511.250"));
}

// A text whose plan is kept is planned once for any value and runs on that plan, in the same
// round trip, inside a transaction or not; any other text is planned for each run's values, also
// after a kept one failed.
TEST_F(DatasetTest, AKeptPlanIsMadeOnceAndTheOthersArePlannedForTheirValues)
{
    PGconn *host = TestDatabase::instance().hostSession();
    auto planos = [host](const char *texto) {
        const QByteArray sql = QByteArray("select generic_plans || '/' || custom_plans from pg_prepared_statements "
                                          "where statement = '") +
                               texto + "'";
        PGresult *r = PQexec(host, sql.constData());
        const QString n = PQntuples(r) == 1 ? QString::fromLatin1(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return n;
    };
    auto abre = [this](const QString &texto, Database::Plan plano, int id) {
        Query q;
        q.setSql(texto);
        q.setPlan(plano);
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        const quint64 viagens = db().roundTripCount();
        q.open();
        EXPECT_EQ(db().roundTripCount() - viagens, 1u);
        return q.recordCount();
    };
    const QString mantido = QStringLiteral("select nome from public.gado_teste where id = :ID");
    const QString porValor = QStringLiteral("select peso from public.gado_teste where id = :ID");
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(abre(mantido, Database::Plan::Kept, id), 1);
        EXPECT_EQ(abre(porValor, Database::Plan::ForValues, id), 1);
    }
    db().startTransaction();
    EXPECT_EQ(abre(mantido, Database::Plan::Kept, 1), 1);
    // a kept plan that fails leaves the planning for values on
    Query falha;
    falha.setSql(QStringLiteral("select 1 / (id - :ID) from public.gado_teste where id = :ID"));
    falha.setPlan(Database::Plan::Kept);
    falha.paramByName(QStringLiteral("ID")).setAsInteger(1);
    EXPECT_THROW(falha.open(), platform::DatabaseError);
    EXPECT_EQ(abre(porValor, Database::Plan::ForValues, 2), 1);
    db().rollback();
    EXPECT_EQ(planos("select nome from public.gado_teste where id = $1"), "4/0");
    EXPECT_EQ(planos("select peso from public.gado_teste where id = $1"), "0/4");
    PGresult *r = PQexec(host, "show plan_cache_mode");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "force_custom_plan");
    PQclear(r);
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
    q.onCalcFields = [](Dataset &ds) { ds.fieldByName("ARROBAS").setAsFloat(ds.fieldByName("PESO").asFloat() / 15.0); };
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

TEST_F(DatasetTest, RecordWalkReadsEveryRecordWithoutScrollingTheDataset)
{
    Query q;
    q.setSql(QStringLiteral("select id, nome from public.gado_teste order by id"));
    q.addCalculatedField(QStringLiteral("DOBRO"), FieldType::Integer);
    q.onCalcFields = [](Dataset &ds) {
        ds.fieldByName(QStringLiteral("DOBRO")).setAsInteger(ds.fieldByName(QStringLiteral("ID")).asInteger() * 2);
    };
    q.open();
    q.next(); // the cursor on the second record
    // A scroll handler that looks something up: a walk must not set it off.
    int scrolls = 0;
    q.beforeScroll = [&](Dataset &) { ++scrolls; };
    q.afterScroll = [&](Dataset &) {
        ++scrolls;
        Query lookup;
        lookup.setSql(QStringLiteral("select 1"));
        lookup.open();
    };
    int moves = 0;
    QObject::connect(&q, &Dataset::recordChanged, [&] { ++moves; });

    const quint64 sent = db().statementCount();
    QStringList lidos;
    for (RecordWalk w(q); w.next();) {
        lidos << QStringLiteral("%1:%2:%3:%4")
                     .arg(q.recNo())
                     .arg(q.fieldByName(QStringLiteral("NOME")).asString())
                     .arg(q.fieldByName(QStringLiteral("DOBRO")).asInteger())
                     .arg(q.fieldByName(QStringLiteral("ID")).displayText());
        // Nothing may move or change the dataset under the walk.
        EXPECT_THROW(q.next(), platform::Exception);
        EXPECT_THROW(q.edit(), platform::Exception);
        EXPECT_THROW(q.append(), platform::Exception);
        EXPECT_THROW(q.deleteRecord(), platform::Exception);
        // A walk inside the walk (a handler totalling the same records) puts it back where it was.
        int ids = 0;
        for (RecordWalk dentro(q); dentro.next();)
            ids += q.fieldByName(QStringLiteral("ID")).asInteger();
        EXPECT_EQ(ids, 6);
        EXPECT_EQ(q.recNo(), w.row() + 1);
    }
    EXPECT_EQ(lidos, (QStringList{"1:Nelore:2:1", "2:Angus:4:2", "3::6:3"}));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(db().statementCount(), sent);
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), "Angus");

    // A pending edit is posted before the walk reads, as moving to the first record would.
    q.beforeScroll = q.afterScroll = nullptr;
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Brahman"));
    QStringList nomes;
    for (RecordWalk w(q); w.next();)
        nomes << q.fieldByName(QStringLiteral("NOME")).asString();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(nomes, (QStringList{"Nelore", "Brahman", ""}));
    q.next(); // free to move once the walk is over
    EXPECT_EQ(q.recNo(), 3);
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
