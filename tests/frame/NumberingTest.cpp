// Numbers of a series: never the same for two sessions, continuing after the stored ones, per
// key, given back by an action that rolls back.
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using testing_support::TestDatabase;

namespace {

class Numbering : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        TestDatabase::instance().exec(QStringLiteral(
            "create table if not exists public.numero_tomado (serie text, numero bigint, primary key (serie, numero));"
            "grant all on public.numero_tomado to zorva_user;"));
    }
    static platform::db::Database &db() { return *DataModule_Library->Database1; }
};

TEST_F(Numbering, NumbersContinueAfterTheStoredOnesAndRunPerKey)
{
    const QStringList nf3 = {QStringLiteral("1"), QStringLiteral("NF"), QStringLiteral("3")};
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), nf3, 120), 121); // greatest stored 120
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), nf3, 120), 122); // 121 not stored yet
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), nf3, 200), 201); // written by someone else
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), nf3, QVariant(150.0)), 202);

    // Another company, series or kind of number is a series of its own; none stored gives 1.
    EXPECT_EQ(
        ProximoNumero(QStringLiteral("NOTA"), {QStringLiteral("2"), QStringLiteral("NF"), QStringLiteral("3")}, {}), 1);
    EXPECT_EQ(
        ProximoNumero(QStringLiteral("NOTA"), {QStringLiteral("1"), QStringLiteral("NF"), QStringLiteral("4")}, {}), 1);
    EXPECT_EQ(ProximoNumero(QStringLiteral("TITULO"), nf3, {}), 1);
    // An empty part of the key is a key like any other.
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), {QStringLiteral("1"), QString(), QStringLiteral("3")}, {}), 1);
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), {QStringLiteral("1"), QString(), QStringLiteral("3")}, {}), 2);

    // Several consecutive numbers at once (the two sides of a carcass): the first is returned.
    EXPECT_EQ(ProximoNumero(QStringLiteral("CARCACA"), {QStringLiteral("1")}, 10, 2), 11);
    EXPECT_EQ(ProximoNumero(QStringLiteral("CARCACA"), {QStringLiteral("1")}, 10, 2), 13);

    EXPECT_THROW(ProximoNumero(QStringLiteral("CARCACA"), {QStringLiteral("1")}, {}, 0), platform::DatabaseError);
    EXPECT_THROW(ProximoNumero(QStringLiteral("NOTA"), nf3, QStringLiteral("abc")), platform::Exception);
}

TEST_F(Numbering, AnActionThatRollsBackGivesItsNumberBack)
{
    const QStringList chave = {QStringLiteral("1"), QStringLiteral("DEVOLUCAO")};
    {
        platform::db::Transaction acao(db());
        EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), chave, 40), 41);
        // the insert of the invoice fails: the action ends without commit
    }
    EXPECT_FALSE(db().inTransaction());
    platform::db::Transaction acao(db());
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), chave, 40), 41);
    acao.commit();
    EXPECT_EQ(ProximoNumero(QStringLiteral("NOTA"), chave, 40), 42);
}

// Eight sessions each take 500 numbers, one per transaction, reading the greatest stored number
// as a window does and storing the number it got (a duplicate would break the table's key).
// Then each transaction numbers in two series at once.
TEST_F(Numbering, EightSessionsNeverGetTheSameNumberNorDeadlock)
{
    constexpr int sessions = 8;
    constexpr int perSession = 500;
    std::vector<PGconn *> conns;
    for (int i = 0; i < sessions; ++i)
        conns.push_back(TestDatabase::instance().openHostSession());

    std::mutex failuresLock;
    QStringList failures;
    auto take = [&](PGconn *c, const std::vector<QByteArray> &series) {
        auto exec = [&](const char *sql, const std::vector<const char *> &values) {
            PGresult *r = PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            QByteArray value = ok && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
            if (!ok) {
                std::lock_guard<std::mutex> l(failuresLock);
                failures << QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) + u' ' +
                                QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            }
            PQclear(r);
            return std::make_pair(ok, value);
        };
        for (int i = 0; i < perSession; ++i) {
            bool ok = exec("begin", {}).first;
            for (const QByteArray &serie : series) {
                const QByteArray maior =
                    exec("select max(numero) from public.numero_tomado where serie = $1", {serie.constData()}).second;
                const auto [got, numero] = exec("select zorva.proximo_numero($1, $2, 1, '1', 'NF')",
                                                {serie.constData(), maior.isEmpty() ? nullptr : maior.constData()});
                ok = ok && got &&
                     exec("insert into public.numero_tomado values ($1, $2)", {serie.constData(), numero.constData()})
                         .first;
            }
            exec(ok ? "commit" : "rollback", {});
        }
    };
    auto runAll = [&](const std::vector<QByteArray> &series) {
        std::vector<std::thread> threads;
        for (PGconn *c : conns)
            threads.emplace_back(take, c, series);
        for (std::thread &t : threads)
            t.join();
    };

    runAll({"UMA"});
    runAll({"PRIMEIRA", "SEGUNDA"});
    for (PGconn *c : conns)
        PQfinish(c);

    EXPECT_EQ(failures.mid(0, 5), QStringList());
    const QString expected = QString::number(sessions * perSession);
    for (const char *serie : {"UMA", "PRIMEIRA", "SEGUNDA"}) {
        SCOPED_TRACE(serie);
        // every number from 1 on, each once
        EXPECT_EQ(TestDatabase::instance().scalar(
                      QStringLiteral("select count(distinct numero) || '/' || max(numero) from public.numero_tomado "
                                     "where serie = '%1'")
                          .arg(QLatin1String(serie))),
                  expected + u'/' + expected);
    }
}

} // namespace
