// The database helper routines every window calls.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Errors.h"
#include "db/Query.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using platform::db::Query;
using testing_support::TestDatabase;

namespace {

// Calls the helper routines on an attached library and checks what they return, throw or leave in
// the database. The fixture attaches the library once, before its first test; the tests of name
// checking and of block switching work without it. Other tests prepare settings or sequences
// through TestDatabase, call a helper, and read the result back through a Query or through
// TestDatabase, whose own session sees just what has been committed. The audit switches, the
// clausula_in rows and the current company outlast a single call, so the tests that change them
// put them back for whatever runs next.
class HelperRoutines : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

// NomeEmpresa has three outcomes: zero or a negative code means all companies, a known code gives
// the name in capitals, and an unknown one such as 999 gives an empty text instead of an
// exception.
TEST_F(HelperRoutines, SimpleReaders)
{
    EXPECT_EQ(UsuarioBanco(), "FATURISTA");
    EXPECT_GT(CodigoUsuarioBanco(), 0);
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(NomeEmpresa(1), TestDatabase::instance().scalar(QStringLiteral(
                                  "select upper(razao_social) from zorva_fis.empresa where codigo_empresa = 1")));
    EXPECT_EQ(NomeEmpresa(999), "");
    EXPECT_FALSE(NomeInstalacao().isEmpty());
    EXPECT_EQ(NomeInstalacao(), NomeInstalacao().toUpper());
    EXPECT_FALSE(LogotipoEmpresa().isNull()); // the demo company has a logo
    EXPECT_TRUE(PermissaoAcao(QStringLiteral("print"), QStringLiteral("F_Qualquer")));
    const QDateTime server = DataHoraServidor();
    // The server time is expected in whole seconds. The check after it allows the database clock
    // and the local one to differ by just under two minutes.
    EXPECT_EQ(server.time().msec(), 0);
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
}

// An accepted name is trimmed, put in lower case and quoted part by part. The lower case matters
// because PostgreSQL folds unquoted names to it but takes quoted ones literally: "CODIGO_EMPRESA"
// in quotes would not find the column codigo_empresa.
TEST(NomeBancoTest, AcceptsIdentifiersOnlyAndQuotesThem)
{
    const std::pair<const char *, const char *> aceitos[] = {
        {"CODIGO_EMPRESA", "\"codigo_empresa\""},
        {" ZORVA_FIS.EMPRESA ", "\"zorva_fis\".\"empresa\""},
        {"valor$1", "\"valor$1\""},
        {"_x", "\"_x\""},
    };
    for (const auto &[nome, citado] : aceitos)
        EXPECT_EQ(NomeBanco(QString::fromUtf8(nome)), QString::fromUtf8(citado)) << nome;
    // Besides operators, comments and blanks, this covers a leading digit, empty parts around the
    // dot, more than two parts, letters outside ASCII and reserved words. The words are caught in
    // any case and also after a schema, as zorva.user shows.
    const char *recusados[] = {
        "codigo#codigo", "a#b",    "codigo -- x", "a b",        "a;b",   "\"a\"",  "1a",      "",    "a.", ".a",
        "a.b.c",         "select", "FROM",        "zorva.user", "where", "a/*x*/", "a\u00e7", "a\nb"};
    for (const char *nome : recusados)
        EXPECT_THROW(NomeBanco(QString::fromUtf8(nome)), platform::Exception) << nome;
    // With false as second argument a schema prefix is not allowed, so a name of the form
    // schema.table, accepted above, is refused here.
    EXPECT_THROW(NomeBanco(QStringLiteral("zorva.config_zorva"), false), platform::Exception);
    // the key column is a name, so a name with an operator inside no longer runs as one
    EXPECT_THROW(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                            QStringLiteral("codigo_empresa#codigo_empresa"), 1),
                 platform::Exception);
}

TEST_F(HelperRoutines, BuscaValorBindsTheKeyAndAppliesTheCondition)
{
    EXPECT_EQ(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                         QStringLiteral("CODIGO_EMPRESA"), 2)
                  .toInt(),
              2);
    // The extra condition is joined to the key, not used in its place: company 2 exists, but no
    // row has both code 2 and code 1, so the result is null.
    EXPECT_TRUE(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("CODIGO_EMPRESA"), 2, QStringLiteral("CODIGO_EMPRESA = 1"))
                    .isNull());
    // A null key finds no row and gives a null value; it does not throw.
    EXPECT_TRUE(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), QVariant())
                    .isNull());
    // typed text can only ever be a value
    EXPECT_TRUE(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("x' or '1'='1"))
                    .isNull());
    // A table name cannot be bound like a value, so it has to be a plain name, and anything after
    // it ends in an exception.
    EXPECT_THROW(
        BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA; drop table x"), QStringLiteral("A"), QStringLiteral("B"), 1),
        platform::Exception);

    auto reg = BuscaRegistro(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA, RAZAO_SOCIAL"),
                             QStringLiteral("CODIGO_EMPRESA"), 1);
    // The lines below dereference the record, so the test must stop here if no row came back.
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg->count(), 2);
    // The fields keep the order and the capitals in which the list of columns was written.
    EXPECT_EQ(reg->at(0)->name(), "CODIGO_EMPRESA");
    EXPECT_EQ(reg->at(0)->asString(), "1");
    // With no matching row the result itself tests as false; there is no record with empty fields
    // to look at.
    EXPECT_FALSE(BuscaRegistro(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("CODIGO_EMPRESA"), 999));
}

TEST_F(HelperRoutines, LeConfiguracaoReadsAColumnInAnyCase)
{
    // Sets a known value first, so that both spellings below have to read the same 0.
    TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set ativa_log_auditoria = 0"));
    EXPECT_EQ(LeConfiguracao(QStringLiteral("ativa_log_auditoria")).toInt(), 0);
    EXPECT_EQ(LeConfiguracao(QStringLiteral("ATIVA_LOG_AUDITORIA")).toInt(), 0);
    EXPECT_THROW(LeConfiguracao(QStringLiteral("1 from zorva.config_zorva; --")), platform::Exception);
}

TEST_F(HelperRoutines, ProximoSequencialTrimsTheNameAndNamesAWrongOne)
{
    // The sequence is created in the session of TestDatabase, so zorva_user needs the grant before
    // it may draw numbers from it.
    TestDatabase::instance().exec(QStringLiteral(
        "create sequence if not exists zorva.seq_teste_helper; grant usage on zorva.seq_teste_helper to zorva_user"));
    const platform::Id a = ProximoSequencial(QStringLiteral("  ZORVA.SEQ_TESTE_HELPER  "));
    // Getting a + 1 proves that the padded name in capitals and the plain one reach the same
    // sequence.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("zorva.seq_teste_helper")), a + 1);
    // A key past 2^53, which a double cannot hold, comes back whole.
    TestDatabase::instance().exec(QStringLiteral("select setval('zorva.seq_teste_helper', 9007199254740992)"));
    // setval marks 9007199254740992 as used, so the next number is one higher. That is the first
    // whole number a double would round away, back to ...992.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("zorva.seq_teste_helper")), Q_INT64_C(9007199254740993));
    // A missing sequence and a text that is no name at all give the same message, which repeats
    // the name without its outer blanks but in the capitals it was given.
    for (const QString &bad : {QStringLiteral(" ZORVA.SEQ_NAO_EXISTE "), QStringLiteral("x'; drop")}) {
        try {
            ProximoSequencial(bad);
            FAIL();
        } catch (const platform::Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Sequence ") + bad.trimmed() + QStringLiteral(" não existe!"));
        }
    }
}

TEST_F(HelperRoutines, ClausulaInTakesNumbersDatesAndTextsOnly)
{
    // Rows stay under their key until it is cleared, so leftovers under 5 would spoil the
    // comparison below.
    LimpaClausulaIn(5);
    GravaClausulaIn(5, 12);
    // A uchar has to be stored as the number 7, not as the character with that code.
    GravaClausulaIn(5, QVariant::fromValue<uchar>(7));
    GravaClausulaIn(5, 2.5);
    GravaClausulaIn(5, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    GravaClausulaIn(5, QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9)));
    GravaClausulaIn(5, QStringLiteral("ABC"));
    // A null and a boolean fit none of the three columns, so both are refused and add no row to
    // the list compared below.
    for (const QVariant &bad : {QVariant(), QVariant(true)}) {
        try {
            GravaClausulaIn(5, bad);
            FAIL();
        } catch (const platform::Exception &e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    Query q;
    // The type of a value decides which of three columns it fills, and the other two stay null.
    // Sorting nulls last therefore lists the numbers first, then the dates, then the text.
    q.setSql(QStringLiteral("select numero, to_char(data, 'YYYY-MM-DD HH24:MI:SS') d, caracter from zorva.clausula_in "
                            "where chave = 5 order by numero nulls last, data nulls last"));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows << q.fieldByName("numero").asString() + u'/' + q.fieldByName("d").asString() + u'/' +
                    q.fieldByName("caracter").asString();
    // Null columns read as empty text, so 2.5 becomes "2.5//" and ABC becomes "//ABC". Midnight
    // keeps its 00:00:00, which shows that a date without a time is stored as the start of that
    // day.
    EXPECT_EQ(rows.join(u';'), "2.5//;7//;12//;/2026-03-04 00:00:00/;/2026-03-04 13:05:09/;//ABC");

    // the rows are private to the session that wrote them
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select count(*) from zorva.clausula_in where chave = 5")),
              "0");
    LimpaClausulaIn(5);
    // The open query still holds the rows it read earlier, so it is closed and opened again to see
    // the cleared key.
    q.close();
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

// One row of the table below. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct BlockCase {
    const char *name;
    const char *sql;
    QStringList names;
    bool activate;
    const char *expected;
};

class AtivaBlocoSQLCases : public testing::TestWithParam<BlockCase> {};

TEST_P(AtivaBlocoSQLCases, SwitchesNamedBlocks)
{
    const BlockCase &c = GetParam();
    Query q;
    q.setSql(QString::fromUtf8(c.sql));
    AtivaBlocoSQL(q, c.names, c.activate);
    // Compares the whole text, so a change outside the named blocks, even of one blank, fails too.
    EXPECT_EQ(q.sqlText().toStdString(), c.expected);
}

// An active block stands between two closed comments marked (I) and (F), so its SQL runs.
// Switching it off turns the block into one long comment marked (R) at both ends and doubles the
// colon, :A to ::A, so that no parameter is seen inside; switching it on reverses both steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtivaBlocoSQLCases,
    testing::Values(
        BlockCase{"Deactivate",
                  "select 1\n/*C-01(I)*/ and a = :A /*C-01(F)*/\nwhere",
                  {"C-01"},
                  false,
                  "select 1\n/*C-01(R) and a = ::A C-01(R)*/\nwhere"},
        BlockCase{"ActivateBothBlocksOfOneName",
                  "x /*C(R) a = ::P C(R)*/ y /*C(R) b = ::Q C(R)*/",
                  {"C"},
                  true,
                  "x /*C(I)*/ a = :P /*C(F)*/ y /*C(I)*/ b = :Q /*C(F)*/"},
        BlockCase{"AbsentNameLeavesSqlAlone", "select /*A(I)*/ 1 /*A(F)*/", {"B"}, false, "select /*A(I)*/ 1 /*A(F)*/"},
        BlockCase{"AlreadyInRequestedForm", "select /*A(I)*/ :x /*A(F)*/", {"A"}, true, "select /*A(I)*/ :x /*A(F)*/"},
        BlockCase{"SeveralNamesInOrder",
                  "/*A(I)*/ :a /*A(F)*/ /*B(R) ::b B(R)*/",
                  {"A"},
                  false,
                  "/*A(R) ::a A(R)*/ /*B(R) ::b B(R)*/"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelperRoutines, SwitchedBlocksChangeTheParametersOfTheQuery)
{
    Query q;
    q.setSql(QStringLiteral("select count(*) n from zorva_fis.empresa where 1 = 1\n"
                            "/*CRITERIO-00(I)*/ and codigo_empresa = :EMP /*CRITERIO-00(F)*/"));
    EXPECT_TRUE(q.params().findParam(QStringLiteral("EMP")));
    AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-00")}, false);
    // With the block off, EMP is gone from the parameters, so the query opens without a value for
    // it and counts all companies.
    EXPECT_FALSE(q.params().findParam(QStringLiteral("EMP")));
    q.open();
    EXPECT_GE(q.fieldByName("n").asInteger(), 2);
    AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-00")}, true);
    q.paramByName(QStringLiteral("EMP")).setAsInteger(2);
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);

    // Just the expression is replaced. The alias n and the active block stay, so with EMP = 2 the
    // greatest code is 2.
    SubstituiNoSQL(q, QStringLiteral("count(*)"), QStringLiteral("max(codigo_empresa)"));
    q.paramByName(QStringLiteral("EMP")).setAsInteger(2);
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 2);

    Query *aberta = nullptr;
    // The routine fills the null pointer with a new query that is already open, and the caller has
    // to delete it.
    AbreConsulta(aberta, QStringLiteral("select 42 as resposta"));
    ASSERT_TRUE(aberta);
    EXPECT_EQ(aberta->fieldByName("resposta").asInteger(), 42);
    delete aberta;
}

TEST_F(HelperRoutines, RegistroAlteradoComparesWithTheOldValues)
{
    Query q;
    q.setSql(QStringLiteral("select codigo_empresa, razao_social from zorva_fis.empresa order by 1"));
    // No query at all and a query that is not open both count as unchanged, so callers need not
    // test for either first.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q));
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.edit();
    // Writing a field is not enough to count as a change: the new value is compared with the one
    // the row had before the edit.
    q.fieldByName("razao_social").setAsString(q.fieldByName("razao_social").asString());
    EXPECT_FALSE(RegistroAlterado(&q)); // same value as before
    q.fieldByName("razao_social").setAsString(QStringLiteral("Outra"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    q.insert();
    // A new row counts as unchanged until a field is filled, so an insert nobody typed in can be
    // left without a question.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("codigo_empresa").setAsInteger(3);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
}

TEST_F(HelperRoutines, AuditLogIsWrittenOnlyWhenSwitchedOnAndGoesWithTheCallersTransaction)
{
    auto &tdb = TestDatabase::instance();
    // Counts through the session of TestDatabase, so a log row still inside the open transaction
    // of the helpers does not show.
    auto rows = [&] {
        return tdb.scalar(QStringLiteral("select count(*) from zorva.log_zorva where form = 'F_Teste'"));
    };
    tdb.exec(QStringLiteral("update zorva.config_zorva set ativa_log_auditoria = 1"));
    // Logging needs two switches: this flag in memory and the column ativa_log_auditoria. Here the
    // column is on and the flag off; further down it is the other way round, and neither writes a
    // row.
    LogAuditoriaHabilitado = false;
    GravaLogAuditoria(QStringLiteral("antes da lista"), QStringLiteral("insert"), QStringLiteral("F_Teste"));
    EXPECT_EQ(rows(), "0");

    LogAuditoriaHabilitado = true;
    tdb.exec(QStringLiteral("update zorva.config_zorva set ativa_log_auditoria = 0"));
    GravaLogAuditoria(QStringLiteral("desligado"), QStringLiteral("insert"), QStringLiteral("F_Teste"));
    EXPECT_EQ(rows(), "0");

    tdb.exec(QStringLiteral("update zorva.config_zorva set ativa_log_auditoria = 1"));
    // The connection the log is written through, so the transactions opened here enclose the log
    // rows as well.
    platform::db::Database &db = *DataModule_Library->Database1;
    Query q;
    q.setSql(QStringLiteral("insert into zorva.clausula_in (chave, numero) values (77, 1)"));
    // Inside the caller's transaction it never commits it: an abandoned action leaves no log.
    db.startTransaction();
    q.execSQL();
    GravaLogAuditoria(QStringLiteral("abandonada"), QStringLiteral("update"), QStringLiteral("F_Teste"));
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    EXPECT_EQ(rows(), "0");
    // Reads clausula_in_dados because clausula_in shows a session its own rows only, and would
    // give 0 here even if the insert had been committed.
    EXPECT_EQ(tdb.scalar(QStringLiteral("select count(*) from zorva.clausula_in_dados where chave = 77")), "0");
    // A log row that fails undoes itself alone; the action goes on and commits with its log.
    db.startTransaction();
    q.execSQL();
    // After an error PostgreSQL refuses further statements until a rollback, so a failed log row
    // has to be undone back to a point just before it. Otherwise the next log row and the commit
    // of the insert would be lost with it.
    GravaLogAuditoria(QString(300, u'x'), QStringLiteral("update"), QString(300, u'y'));
    GravaLogAuditoria(QStringLiteral("gravou"), QStringLiteral("update"), QStringLiteral("F_Teste"));
    db.commit();
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(tdb.scalar(QStringLiteral("select usuario || '/' || action || '/' || observacao from zorva.log_zorva "
                                        "where form = 'F_Teste'")),
              "FATURISTA/update/gravou");
    // With no transaction open it is written on its own.
    GravaLogAuditoria(QStringLiteral("sozinha"), QStringLiteral("delete"), QStringLiteral("F_Teste"));
    EXPECT_EQ(rows(), "2");
    // The second transaction did commit its row under key 77, so it is removed here.
    LimpaClausulaIn(77);
    LogAuditoriaHabilitado = false;
    tdb.exec(QStringLiteral("update zorva.config_zorva set ativa_log_auditoria = 0"));
}

} // namespace

TEST_F(HelperRoutines, CurrentCompanyIsNoneWhenTheSessionHoldsNoCompanyCode)
{
    auto &db = TestDatabase::instance();
    // Puts company 1 back even if the test ends early, since SimpleReaders expects it. The
    // argument true sends the statement to the session that EmpresaAtual reads.
    auto restaura = qScopeGuard([&] { db.exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(1)"), true); });
    // 1e400 is beyond the range of a double and 2.5 is not whole. Such values must read as no
    // company, not as a rounded or cut code.
    for (const char *valor : {"1e400", "2.5", "-1", "99999"}) {
        SCOPED_TRACE(valor);
        db.exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(%1)").arg(QString::fromUtf8(valor)), true);
        EXPECT_TRUE(EmpresaAtual().isNull());
    }
    // A valid code after the bad ones is read again at once, so no earlier failure sticks.
    db.exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(2)"), true);
    EXPECT_EQ(EmpresaAtual(), QVariant(2));
}
