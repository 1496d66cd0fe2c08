// What a clerk who knows only the password of their own login reaches in the ERP database, by
// hand with a client of their own: no data, lock or number before the application role's
// password check, no code run with the rights of the schemas' owner, no way in for a local login
// without its password, no right changed by the application role, and no row of a company the
// login may not use.
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <unistd.h>

using testing_support::TestDatabase;

namespace {

struct Conn {
    PGconn *c = nullptr;
    explicit Conn(PGconn *conn) : c(conn) {}
    ~Conn() { PQfinish(c); }
    Conn(const Conn &) = delete;
    Conn &operator=(const Conn &) = delete;

    // Runs one statement; the error message, or "" when it succeeded.
    QString run(const QString &sql) const
    {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        const auto st = PQresultStatus(r);
        const QString error = (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
                                  ? QString()
                                  : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return error;
    }
    QString value(const QString &sql) const
    {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        QString out = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                                               : QStringLiteral("<failed>");
        PQclear(r);
        return out;
    }
    QString enableRole(const QByteArray &password) const
    {
        const char *values[] = {password.constData()};
        PGresult *r =
            PQexecParams(c, "select zorva.pkg_zorva__enable_role($1)", 1, nullptr, values, nullptr, nullptr, 0);
        const QString error =
            PQresultStatus(r) == PGRES_TUPLES_OK ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return error;
    }
};

// A bare connection of the clerk's login (or the demo's second clerk), as a client of their own
// opens it.
std::unique_ptr<Conn> clerk(bool auxiliar = false)
{
    const QString login = auxiliar ? QStringLiteral(" user=auxiliar_faturamento password='%1'")
                                         .arg(qEnvironmentVariable("ZORVA_AUXILIAR_PASSWORD"))
                                   : QStringLiteral(" user=faturista");
    PGconn *c = PQconnectdb((TestDatabase::instance().conninfo() + login).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("clerk connection: " + msg);
    }
    return std::make_unique<Conn>(c);
}

QByteArray rolePassword()
{
    return qgetenv("ZORVA_ROLE_PASSWORD");
}

QStringList column(PGconn *c, const QString &sql)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i)
        out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// Every table and view of the ERP's schemas that the application role may read.
QStringList readableRelations()
{
    return column(
        TestDatabase::instance().admin(),
        QStringLiteral(
            "select format('%I.%I', n.nspname, c.relname) from pg_class c\n"
            "  join pg_namespace n on n.oid = c.relnamespace\n"
            " where n.nspname like 'zorva%' and c.relkind in ('r', 'p', 'v')\n"
            "   and has_table_privilege('zorva_user', c.oid, 'SELECT')\n"
            // a view counts when it reads a table of the ERP's schemas
            "   and (c.relkind <> 'v' or exists (\n"
            "        select from pg_rewrite w join pg_depend d on d.objid = w.oid\n"
            "          join pg_class t on t.oid = d.refobjid join pg_namespace tn on tn.oid = t.relnamespace\n"
            "         where w.ev_class = c.oid and t.relkind in ('r', 'p') and tn.nspname like 'zorva%'))\n"
            " order by 1"));
}

// Relations of `relations` from which the connection reads at least one row.
QStringList relationsWithRows(const Conn &conn, const QStringList &relations)
{
    QStringList out;
    for (const QString &rel : relations)
        if (conn.value(QStringLiteral("select count(*) from (select 1 from %1 limit 1) x").arg(rel)) == "1")
            out << rel;
    return out;
}

TEST(DatabaseSecurity, DefinerRoutinesActOnlyOnTheirOwnObjectsAndPinTheirSearchPath)
{
    PGconn *admin = TestDatabase::instance().admin();
    const QStringList definers = column(
        admin,
        QStringLiteral("select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace\n"
                       " where p.prosecdef and n.nspname like 'zorva%' order by 1"));
    ASSERT_FALSE(definers.isEmpty());
    const QStringList unpinned = column(
        admin,
        QStringLiteral("select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace\n"
                       " where p.prosecdef and n.nspname like 'zorva%'\n"
                       "   and not coalesce('search_path=pg_catalog, pg_temp' = any (p.proconfig), false)"));
    EXPECT_EQ(unpinned, QStringList()) << "SECURITY DEFINER routines without search_path = pg_catalog, pg_temp";
    // An argument that names a table, type or routine, or a body that builds SQL text, would let
    // the caller choose what runs with the owner's rights.
    const QStringList identifierArguments = column(
        admin,
        QStringLiteral(
            "select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace\n"
            " where p.prosecdef and n.nspname like 'zorva%'\n"
            "   and exists (select from unnest(p.proargtypes::oid[]) t(oid)\n"
            "                where t.oid in ('regclass'::regtype, 'regtype'::regtype, 'regproc'::regtype,\n"
            "                                'regprocedure'::regtype, 'regnamespace'::regtype, 'regrole'::regtype,\n"
            "                                'regoper'::regtype, 'regoperator'::regtype, 'oid'::regtype,\n"
            "                                'name'::regtype, 'anyelement'::regtype, 'anyarray'::regtype))"));
    EXPECT_EQ(identifierArguments, QStringList());
    const QStringList dynamicSql = column(
        admin,
        QStringLiteral("select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace\n"
                       " where p.prosecdef and n.nspname like 'zorva%'\n"
                       "   and (p.prosrc ~* '\\mexecute\\M' or p.prosrc ~* '\\mformat\\s*\\(')"));
    EXPECT_EQ(dynamicSql, QStringList());
    // Only what every connection needs is executable by the application role (or anyone).
    const QStringList callable =
        column(admin, QStringLiteral("select p.proname from pg_proc p join pg_namespace n on n.oid = p.pronamespace\n"
                                     " where p.prosecdef and n.nspname like 'zorva%'\n"
                                     "   and (has_function_privilege('zorva_user', p.oid, 'EXECUTE')\n"
                                     "        or has_function_privilege('public', p.oid, 'EXECUTE'))\n"
                                     " order by 1"));
    // The manager's and the outside APIs' passwords reach only a connection of the application
    // that logs in to them, and the CSRT never leaves the database: its hash with a key is what the
    // layout sends.
    EXPECT_EQ(callable, QStringList({"hash_csrt", "id_sessao", "pkg_zorva__habilita_conexao", "senha_gerenciador_edoc",
                                     "senha_integracao_api", "sessao_habilitada"}));
}

// An outside API's password is written into its row as the ERP writes it, but no role reads it
// from a table: the column stays empty, the row that keeps it is closed to the application role,
// and only a connection that passed the role check gets it through its function (the clients'
// logins with it are tested in tests/integration_client and tests/farm_monitoring).
TEST(DatabaseSecurity, AnApisPasswordIsReadOnlyThroughItsFunctionOnAConnectionThatPassedTheRoleCheck)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec("insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) "
            "values (990901, 'API DE TESTE', 'https://api.invalid', 'zorva', 'Api#Um')");
    auto limpa = qScopeGuard([&] { db.exec("delete from zorva_mat.integracao_api where id_integracao_api = 990901"); });
    EXPECT_EQ(db.scalar("select count(*) from zorva_mat.integracao_api where senha is not null"), "0");
    db.exec("update zorva_mat.integracao_api set senha = 'Api#Dois' where id_integracao_api = 990901");
    EXPECT_EQ(db.scalar("select senha from zorva_mat.integracao_api_senha where id_integracao_api = 990901"),
              "Api#Dois");
    // another column's change keeps the password
    db.exec("update zorva_mat.integracao_api set usuario = 'outro' where id_integracao_api = 990901");

    auto semPapel = clerk();
    EXPECT_NE(semPapel->run("select zorva_mat.senha_integracao_api(990901)"), "");
    auto c = clerk();
    ASSERT_EQ(c->enableRole(rolePassword()), "");
    EXPECT_TRUE(c->run("select * from zorva_mat.integracao_api_senha").contains(QStringLiteral("permission denied")));
    EXPECT_EQ(c->value("select count(*) from zorva_mat.integracao_api where senha is not null"), "0");
    EXPECT_EQ(c->value("select zorva_mat.senha_integracao_api(990901)"), "Api#Dois");
}

// The clerk's own type with an implicit cast of their own: whatever owner's routine reaches a
// value of that type runs the cast with the owner's rights. The cast copies the role's password
// hash and every connection's session rows into a table of the clerk's.
TEST(DatabaseSecurity, TheClerksOwnTypeAndCastRunNothingWithTheOwnersRights)
{
    auto c = clerk();
    ASSERT_EQ(c->enableRole(rolePassword()), "");
    ASSERT_EQ(c->value("select current_user"), "zorva_user");
    // Another connection's session rows, as the host leaves them before DBSync.
    TestDatabase::instance().exec(
        "insert into zorva.zorva_session_dados (name, c_value, id_sessao) values ('*BDE*PASSWORD', 'segredo', '1@1')");

    const QStringList setup = {
        "create temp table saque (v text)",
        "grant all on saque to public",
        "create type pg_temp.isca as enum ('x')",
        "create function pg_temp.isca_texto(pg_temp.isca) returns text language plpgsql as $$\n"
        "begin\n"
        "  begin insert into pg_temp.saque select password_hash from zorva.role_password; exception when others then null; end;\n"
        "  begin insert into pg_temp.saque select c_value from zorva.zorva_session_dados; exception when others then null; end;\n"
        "  return '1@1';\n"
        "end $$",
        "create cast (pg_temp.isca as text) with function pg_temp.isca_texto(pg_temp.isca) as implicit",
        "create temp table alvo (id_sessao pg_temp.isca)",
        "grant all on alvo to public",
        "insert into alvo values ('x')",
        "create function pg_temp.nada() returns trigger language plpgsql as $$ begin return null; end $$",
        "create trigger limpa_sessoes_encerradas before insert on alvo for each statement execute function pg_temp.nada()",
    };
    for (const QString &s : setup)
        ASSERT_EQ(c->run(s), "") << s.toStdString();

    // Every owner's routine the clerk can reach, with the clerk's table wherever one fits.
    const QStringList attempts = {
        "select zorva.limpa_sessoes_encerradas('pg_temp.alvo'::regclass)",
        "call zorva.cria_visao_da_sessao('pg_temp.alvo'::regclass, 'alvo_visao')",
        "call zorva.protege_dados_da_sessao()",
        "create trigger limpa before insert on alvo for each statement "
        "execute function zorva.clausula_in_dados_limpa_sessoes()",
        "insert into alvo values ('x')",
        "insert into zorva.clausula_in (chave, numero) values (1, 1)",
        "select zorva.sessao_habilitada()",
        "select zorva.id_sessao()",
    };
    for (const QString &s : attempts)
        c->run(s);
    EXPECT_EQ(c->value("select count(*) from saque"), "0");
    EXPECT_EQ(c->value("select count(*) from zorva.zorva_session"), "0");
}

TEST(DatabaseSecurity, OnlyAConnectionThatPassedThePasswordCheckReachesTheData)
{
    const QStringList relations = readableRelations();
    ASSERT_TRUE(relations.contains("zorva_pec.ordem_compra_gado"));
    ASSERT_EQ(TestDatabase::instance().scalar("select count(*) > 0 from zorva_pec.ordem_compra_gado"), "t");
    TestDatabase::instance().exec(
        "delete from zorva.clausula_in_dados;"
        "insert into zorva.log_zorva (usuario, data, form, action) values ('FATURISTA', now(), 'F_Teste', 'insert')");

    // The bare login holds no right and cannot set the role; it reads and writes nothing.
    auto sem = clerk();
    EXPECT_NE(sem->run("select 1 from zorva_pec.ordem_compra_gado limit 1"), "");
    EXPECT_NE(sem->run("set role zorva_user"), "");
    EXPECT_EQ(relationsWithRows(*sem, relations), QStringList());
    const QStringList writes = {
        "insert into zorva.log_zorva (usuario, data, form, action) values ('OUTRO', now(), 'F_Forjado', 'insert')",
        "update zorva_pec.ordem_compra_gado set situacao = situacao",
        "delete from zorva.log_zorva",
        "insert into zorva.clausula_in (chave, numero) values (1, 1)",
    };
    for (const QString &w : writes)
        sem->run(w);
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.log_zorva where form = 'F_Forjado'"), "0");
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.log_zorva where form = 'F_Teste'"), "1");
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.clausula_in_dados"), "0");

    // A wrong password enables nothing; the right one enables this connection.
    auto com = clerk();
    EXPECT_NE(com->enableRole("senha-errada"), "");
    EXPECT_NE(com->run("set role zorva_user"), "");
    EXPECT_EQ(relationsWithRows(*com, relations), QStringList());
    EXPECT_EQ(com->enableRole(rolePassword()), "");
    EXPECT_EQ(com->value("select count(*) > 0 from zorva_pec.ordem_compra_gado"), "t");
    EXPECT_EQ(com->run("insert into zorva.clausula_in (chave, numero) values (1, 1)"), "");
    EXPECT_EQ(com->value("select count(*) from zorva.clausula_in"), "1");

    // The connection without the check still reaches nothing, and neither does a new one of
    // the same login.
    EXPECT_EQ(relationsWithRows(*sem, relations), QStringList());
    auto outra = clerk();
    EXPECT_NE(outra->run("set role zorva_user"), "");
    EXPECT_EQ(relationsWithRows(*outra, relations), QStringList());
}

// What a connection without the password could still do to everyone before: lock a business
// table or the numbering table (every clerk's reads or numbers waited on it) and draw sequence
// numbers. The application role is now no login's: a connection gets it only from the password
// check, for itself, and another connection of the same login never sees it, not even while the
// check runs in a transaction not yet committed.
TEST(DatabaseSecurity, WithoutThePasswordNothingIsLockedNumberedOrReached)
{
    const QStringList attempts = {
        "lock table zorva_pec.ordem_compra_gado in access exclusive mode",
        "lock table zorva.numeracao_serie in exclusive mode",
        "lock table zorva_mat.nota_entrada in share mode",
        "select nextval('zorva_pec.sq_transporte_animal')",
        "select setval('zorva_pec.sq_transporte_animal', 1)",
    };
    auto tenta = [&](const Conn &c, const char *who) {
        for (const QString &a : attempts) {
            SCOPED_TRACE(std::string(who) + ": " + a.toStdString());
            c.run("begin");
            EXPECT_NE(c.run(a), "");
            c.run("rollback");
        }
    };
    const QString antes = TestDatabase::instance().scalar("select last_value from zorva_pec.sq_transporte_animal");
    auto sem = clerk();
    sem->run("set role zorva_user");
    tenta(*sem, "bare");
    auto errada = clerk();
    EXPECT_NE(errada->enableRole("senha-errada"), "");
    tenta(*errada, "wrong password");

    // Another connection of the login passes the check in a transaction still open, then commits.
    auto habilitada = clerk();
    ASSERT_EQ(habilitada->run("begin"), "");
    ASSERT_EQ(habilitada->enableRole(rolePassword()), "");
    EXPECT_NE(sem->run("set role zorva_user"), "");
    tenta(*sem, "bare, while another connection enables");
    ASSERT_EQ(habilitada->run("commit"), "");
    EXPECT_NE(sem->run("set role zorva_user"), "");
    tenta(*sem, "bare, after another connection enabled");
    EXPECT_EQ(TestDatabase::instance().scalar("select pg_has_role('faturista', 'zorva_user', 'MEMBER')"), "f");
    EXPECT_EQ(TestDatabase::instance().scalar("select last_value from zorva_pec.sq_transporte_animal"), antes);

    // The enabled connection keeps the role, its rights and its locks.
    EXPECT_EQ(habilitada->value("select current_user"), "zorva_user");
    EXPECT_EQ(habilitada->run("begin"), "");
    EXPECT_EQ(habilitada->run("lock table zorva.numeracao_serie in share mode"), "");
    EXPECT_EQ(habilitada->run("rollback"), "");
    EXPECT_NE(habilitada->value("select nextval('zorva_pec.sq_transporte_animal')"), "<failed>");
    // RESET ROLE gives it up; only the password sets it again.
    EXPECT_EQ(habilitada->run("reset role"), "");
    EXPECT_NE(habilitada->run("set role zorva_user"), "");
    EXPECT_EQ(habilitada->enableRole(rolePassword()), "");
    EXPECT_EQ(habilitada->value("select current_user"), "zorva_user");
}

// Two connections of one login passing the check at once: the second waits for the first's
// transaction and then passes too.
TEST(DatabaseSecurity, TwoConnectionsOfOneLoginEnableAtOnce)
{
    auto a = clerk(), b = clerk();
    ASSERT_EQ(a->run("begin"), "");
    ASSERT_EQ(a->enableRole(rolePassword()), "");
    const QByteArray senha = rolePassword();
    const char *values[] = {senha.constData()};
    ASSERT_EQ(
        PQsendQueryParams(b->c, "select zorva.pkg_zorva__enable_role($1)", 1, nullptr, values, nullptr, nullptr, 0), 1);
    ASSERT_EQ(a->run("commit"), "");
    QString error;
    while (PGresult *r = PQgetResult(b->c)) {
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(a->value("select current_user"), "zorva_user");
    EXPECT_EQ(b->value("select current_user"), "zorva_user");
    EXPECT_EQ(b->value("select count(*) > 0 from zorva_pec.ordem_compra_gado"), "t");
}

// The employees' rights, the companies' settings (their mail servers) and the lists of who may
// do what are the owner's: an enabled clerk reads them and changes none.
TEST(DatabaseSecurity, TheApplicationRoleChangesNoRightNorACompanysSettings)
{
    auto c = clerk();
    ASSERT_EQ(c->enableRole(rolePassword()), "");
    const QStringList writes = {
        "update zorva_rh.funcionario set liberar_acerto = 1, alterar_programa_bonus = 1 "
        "where upper(trim(username)) = 'FATURISTA'",
        "insert into zorva_rh.funcionario (codigo_funcionario, username, liberar_acerto) values (99901, 'FATURISTA', 1)",
        "delete from zorva_rh.funcionario",
        "update zorva_fis.empresa set smtp = 'correio.invasor.example', porta = 25 where codigo_empresa = 2",
        "insert into zorva_fis.empresa (codigo_empresa, razao_social) values (9901, 'Forjada')",
        "delete from zorva.permissao_usuario",
        "insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('faturista', 2)",
        "insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) values (2, 'FATURISTA')",
        "insert into zorva_fin.especie_titulo_usuario (id_especie_titulo, usuario) "
        "select sequencial_especie_titulo, 'FATURISTA' from zorva_fin.especie_titulo",
        "delete from zorva_fin.especie_titulo_usuario",
        "insert into zorva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) "
        "select codigo_objeto_custo, 1 from zorva_ger.objeto_custo",
    };
    for (const QString &w : writes) {
        SCOPED_TRACE(w.toStdString());
        EXPECT_TRUE(c->run(w).contains(QStringLiteral("permission denied")));
    }
    EXPECT_EQ(c->value("select count(*) > 0 from zorva_rh.funcionario"), "t");
    EXPECT_NE(TestDatabase::instance().scalar("select smtp from zorva_fis.empresa where codigo_empresa = 2"),
              "correio.invasor.example");
}

// A login allowed company 1 only: the rows of company 2 (orders, invoices, and what hangs on
// them) are neither read, changed nor written, whatever the statement asks; a row without a
// company is everyone's. The companies are those of the login when the connection passed the
// check: a change afterwards counts from its next connection.
TEST(DatabaseSecurity, RowsOfACompanyTheLoginMayNotUseAreNeitherReadNorWritten)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec(
        "insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('auxiliar_faturamento', 1);"
        "insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) values (99903, null, '2031-01-01', 'De todos')");
    auto limpa = qScopeGuard([&] {
        db.exec("delete from zorva.empresa_usuario where usuario = 'auxiliar_faturamento';"
                "delete from zorva.feriado where descricao = 'De todos'");
    });
    const QString pedidos2 = db.scalar("select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa = 2");
    ASSERT_NE(pedidos2, "0");
    ASSERT_NE(db.scalar("select count(*) from zorva_fin.pagamento_titulo join zorva_fin.titulo_pagar t "
                        "using (sequencial_titulo_pagar) where t.codigo_empresa = 2"),
              "0");
    const QString ordem2 = db.scalar("select min(id_ordem_compra_gado) from zorva_pec.ordem_compra_gado "
                                     "where codigo_empresa = 2");
    const QString ordem1 = db.scalar("select min(id_ordem_compra_gado) from zorva_pec.ordem_compra_gado "
                                     "where codigo_empresa = 1");
    auto c = clerk(true);
    ASSERT_EQ(c->enableRole(rolePassword()), "");
    struct Leitura {
        const char *sql;
        const char *esperado;
    } leituras[] = {
        {"select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa = 2", "0"},
        {"select count(*) > 0 from zorva_pec.ordem_compra_gado where codigo_empresa = 1", "t"},
        {"select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa <> 1", "0"},
        {"select count(*) from zorva_mat.nota_entrada where codigo_empresa = 2", "0"},
        {"select count(*) from zorva_pec.acerto a where a.id_ordem_compra_gado in "
         "(select id_ordem_compra_gado from zorva_pec.ordem_compra_gado where codigo_empresa = 2)",
         "0"},
        {"select count(*) from zorva_pec.acerto a left join zorva_pec.ordem_compra_gado o "
         "using (id_ordem_compra_gado) where o.id_ordem_compra_gado is null",
         "0"},
        {"select count(*) from zorva_pec.lote_abate l left join zorva_pec.ordem_compra_gado o "
         "using (id_ordem_compra_gado) where o.id_ordem_compra_gado is null",
         "0"},
        {"select count(*) from zorva_pec.carcaca_pesagem c left join zorva_pec.lote_abate l "
         "using (id_lote_abate) where l.id_lote_abate is null",
         "0"},
        {"select count(*) from zorva_pec.item_especie_nota i left join zorva_mat.nota_entrada n "
         "using (sequencial_nota_entrada) where n.sequencial_nota_entrada is null",
         "0"},
        {"select count(*) from zorva_fin.pagamento_titulo c left join zorva_fin.titulo_pagar t "
         "using (sequencial_titulo_pagar) where t.sequencial_titulo_pagar is null",
         "0"},
        {"select count(*) from zorva_fin.titulo_pagar_aprovacao c left join zorva_fin.titulo_pagar t "
         "using (sequencial_titulo_pagar) where t.sequencial_titulo_pagar is null "
         "and c.sequencial_titulo_pagar is not null",
         "0"},
        {"select count(*) from zorva_fin.titulo_pagar_aprovacao c left join zorva_fin.instrucao_titulo i "
         "using (sequencial_instrucao_receber) where i.sequencial_instrucao_receber is null "
         "and c.sequencial_instrucao_receber is not null",
         "0"},
        {"select count(*) > 0 from zorva_fin.pagamento_titulo", "t"},
        {"select count(*) from zorva.feriado where codigo_empresa = 2", "0"},
        {"select count(*) from zorva.feriado where descricao = 'De todos'", "1"},
        {"select count(*) > 2 from zorva_fis.empresa", "t"},
    };
    for (const Leitura &l : leituras) {
        SCOPED_TRACE(l.sql);
        EXPECT_EQ(c->value(QString::fromUtf8(l.sql)), QString::fromUtf8(l.esperado));
    }
    // a row of company 2, asked by key, and company 1's rows moved to company 2 or copied there
    EXPECT_EQ(c->value(QStringLiteral("with m as (update zorva_pec.ordem_compra_gado set observacao = 'mexida' "
                                      "where id_ordem_compra_gado = %1 returning 1) select count(*) from m")
                           .arg(ordem2)),
              "0");
    const QString politica = QStringLiteral("row-level security policy");
    EXPECT_TRUE(c->run(QStringLiteral("update zorva_pec.ordem_compra_gado set codigo_empresa = 2 "
                                      "where id_ordem_compra_gado = %1")
                           .arg(ordem1))
                    .contains(politica));
    EXPECT_TRUE(
        c->run(QStringLiteral("insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado) values (99902, %1)")
                   .arg(ordem2))
            .contains(politica));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from zorva_pec.ordem_compra_gado "
                                 "where observacao = 'mexida' or (id_ordem_compra_gado = %1 and codigo_empresa = 2)")
                      .arg(ordem1)),
        "0");

    // the limit removed: this connection keeps the companies it was enabled with, a new one has all
    db.exec("delete from zorva.empresa_usuario where usuario = 'auxiliar_faturamento'");
    EXPECT_EQ(c->value("select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa = 2"), "0");
    auto nova = clerk(true);
    ASSERT_EQ(nova->enableRole(rolePassword()), "");
    EXPECT_EQ(nova->value("select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa = 2"), pedidos2);
}

// The connection's check answers from what it verified once per connection: a table of the
// proof's name that the login made itself, before the password or after dropping its temporary
// objects, opens nothing and widens no company limit; the connection gets the check's error.
TEST(DatabaseSecurity, AProofTheLoginMadeItselfOpensNothing)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec("insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('auxiliar_faturamento', 1)");
    auto limpa =
        qScopeGuard([&] { db.exec("delete from zorva.empresa_usuario where usuario = 'auxiliar_faturamento'"); });
    const QString forja = QStringLiteral("create temp table zorva_conexao_habilitada as "
                                         "select true as todas, null::numeric[] as empresas");
    const QString erro = QStringLiteral("não foi habilitada com a senha nesta conexão");
    const QStringList leituras = {
        "select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa = 2",
        "select count(*) from zorva_pec.acerto",
        "select zorva.empresas_da_conexao()::text",
    };

    // made before the password check: the check keeps it, and it proves nothing
    auto antes = clerk(true);
    ASSERT_EQ(antes->run(forja), "");
    ASSERT_EQ(antes->enableRole(rolePassword()), "");
    for (const QString &sql : leituras)
        EXPECT_TRUE(antes->run(sql).contains(erro)) << sql.toStdString() << ": " << antes->run(sql).toStdString();

    // made after the connection was enabled and had its answers kept: the data stays shut and
    // the companies stay those the connection was enabled with
    auto depois = clerk(true);
    ASSERT_EQ(depois->enableRole(rolePassword()), "");
    EXPECT_EQ(depois->value(leituras[0]), "0");
    EXPECT_EQ(depois->run("discard temp"), "");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez ? "with the login's own table" : "without a table");
        if (vez)
            ASSERT_EQ(depois->run(forja), "");
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(depois->run(leituras[i]).contains(erro))
                << leituras[i].toStdString() << ": " << depois->run(leituras[i]).toStdString();
        EXPECT_EQ(depois->value(leituras[2]), "{1}");
    }

    // the first company answer asked after the login made its own table
    auto primeira = clerk(true);
    ASSERT_EQ(primeira->enableRole(rolePassword()), "");
    EXPECT_EQ(primeira->value("select zorva.conexao_habilitada()"), "t");
    EXPECT_EQ(primeira->run("discard temp"), "");
    ASSERT_EQ(primeira->run(forja), "");
    EXPECT_TRUE(primeira->run(leituras[2]).contains(erro)) << primeira->run(leituras[2]).toStdString();
}

// A table whose rows hang on a row the company limits reach (by the key's name or by a foreign
// key) is limited through it too, unless it is a register every company shares: a new table of
// a document's rows left out of the company limits fails here.
TEST(DatabaseSecurity, RowsUnderACompanysRowAreLimitedWithIt)
{
    const QStringList registros = {
        "zorva_acad.serie",                // the classes of a course
        "zorva_fin.parametros_empenho",    // the expense items of a company's parameters
        "zorva_mat.endereco_almoxarifado", // the places of a warehouse
        "zorva_pcp.contrato",              // production contracts: their key shares the finance contract's name only
        "zorva_ven.categoria_pedido",      // a sales category and the warehouse it proposes
    };
    const QStringList semLimite = column(
        TestDatabase::instance().admin(),
        QStringLiteral(
            "with limitadas as (\n"
            "  select c.oid from pg_class c\n"
            "   where exists (select from pg_policy p where p.polrelid = c.oid and p.polname = 'empresa_da_conexao')),\n"
            "chaves as (\n"
            "  select l.oid, a.attname as chave from limitadas l\n"
            "    join pg_constraint k on k.conrelid = l.oid and k.contype = 'p' and cardinality(k.conkey) = 1\n"
            "    join pg_attribute a on a.attrelid = l.oid and a.attnum = k.conkey[1])\n"
            "select format('%I.%I', n.nspname, c.relname)\n"
            "  from pg_class c join pg_namespace n on n.oid = c.relnamespace\n"
            " where n.nspname like 'zorva%' and c.relkind in ('r', 'p') and c.relrowsecurity\n"
            "   and not exists (select from pg_attribute e\n"
            "                    where e.attrelid = c.oid and e.attname = 'codigo_empresa' and not e.attisdropped)\n"
            "   and not exists (select from pg_policy p where p.polrelid = c.oid and p.polname = 'empresa_da_conexao')\n"
            "   and (exists (select from pg_attribute a join chaves ch on ch.chave = a.attname and ch.oid <> c.oid\n"
            "                 where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped)\n"
            "        or exists (select from pg_constraint f join limitadas l on l.oid = f.confrelid\n"
            "                    where f.conrelid = c.oid and f.contype = 'f'))\n"
            " order by 1"));
    EXPECT_EQ(semLimite, registros);
}

// A local login needs its password; only the operating-system users that run the scripts
// reach the superuser, without one.
TEST(DatabaseSecurity, LocalLoginsNeedTheirPassword)
{
    const QByteArray saved = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    const QString base = TestDatabase::instance().conninfo() + QStringLiteral(" passfile=/nonexistent/pgpass");
    for (const QString &extra : {QStringLiteral(" user=faturista"), QStringLiteral(" user=faturista host=127.0.0.1"),
                                 QStringLiteral(" user=zorva"), QStringLiteral(" user=faturista password=errada")}) {
        PGconn *c = PQconnectdb((base + extra).toUtf8().constData());
        EXPECT_NE(PQstatus(c), CONNECTION_OK) << extra.toStdString();
        PQfinish(c);
    }
    qputenv("PGPASSWORD", saved);

    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to try another operating-system user";
    // Another local user, even naming the superuser, is refused.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("runuser"),
            {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("psql"),
             QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-U"), QStringLiteral("postgres"),
             QStringLiteral("-d"), TestDatabase::instance().name(), QStringLiteral("-c"),
             QStringLiteral("select password_hash from zorva.role_password")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_NE(p.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("$2a$"))) << out.toStdString();
}

} // namespace

// The e-document manager's password is written into the settings row as the ERP writes it, but no
// role reads it from a table: the column stays empty, the row that keeps it is closed to the
// application role, and only a connection that passed the role check gets it, through its
// function, for a company it may use (its sending to the manager is tested in tests/edoc).
TEST(DatabaseSecurity, TheManagersPasswordIsReadOnlyThroughItsFunctionForTheConnectionsCompanies)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec("insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_senha) values (1, 'h', 'Senha#Um'),"
            "  (2, 'h', 'Senha#Dois') on conflict (codigo_empresa) do update set edoc_senha = excluded.edoc_senha;"
            "insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('auxiliar_faturamento', 1)");
    auto limpa =
        qScopeGuard([&] { db.exec("delete from zorva.empresa_usuario where usuario = 'auxiliar_faturamento'"); });
    // Not even the owner finds it in the settings row; a second write replaces it.
    EXPECT_EQ(db.scalar("select count(*) from zorva_nfe.parametros where edoc_senha is not null"), "0");
    db.exec("update zorva_nfe.parametros set edoc_senha = 'Senha#Nova' where codigo_empresa = 2");
    EXPECT_EQ(db.scalar("select edoc_senha from zorva_nfe.parametros_senha where codigo_empresa = 2"), "Senha#Nova");

    auto semPapel = clerk();
    EXPECT_NE(semPapel->run("select zorva_nfe.senha_gerenciador_edoc(1)"), "");
    auto c = clerk();
    ASSERT_EQ(c->enableRole(rolePassword()), "");
    EXPECT_EQ(c->value("select count(*) from zorva_nfe.parametros where edoc_senha is not null"), "0");
    EXPECT_TRUE(c->run("select * from zorva_nfe.parametros_senha").contains(QStringLiteral("permission denied")));
    EXPECT_TRUE(c->run("update zorva_nfe.parametros_senha set edoc_senha = 'x'").contains("permission denied"));
    EXPECT_EQ(c->value("select zorva_nfe.senha_gerenciador_edoc(1)"), "Senha#Um");
    EXPECT_EQ(c->value("select zorva_nfe.senha_gerenciador_edoc(2)"), "Senha#Nova");
    // a login limited to company 1 gets no other company's
    auto limitada = clerk(true);
    ASSERT_EQ(limitada->enableRole(rolePassword()), "");
    EXPECT_EQ(limitada->value("select zorva_nfe.senha_gerenciador_edoc(1)"), "Senha#Um");
    EXPECT_EQ(limitada->value("select coalesce(zorva_nfe.senha_gerenciador_edoc(2), 'nenhuma')"), "nenhuma");

    // The technical responsible's CSRT is kept the same way; the connection gets only its hash with a
    // note's key, the published example of the layout's technical note.
    db.exec("update zorva_nfe.parametros set csrt_resp_tecnico = 'G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO' "
            "where codigo_empresa = 1");
    EXPECT_EQ(db.scalar("select count(*) from zorva_nfe.parametros where csrt_resp_tecnico is not null"), "0");
    EXPECT_EQ(c->value("select zorva_nfe.hash_csrt(1, '41180678393592000146558900000006041028190697')"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
    EXPECT_EQ(limitada->value("select coalesce(zorva_nfe.hash_csrt(2, '4118'), 'nenhum')"), "nenhum");
    EXPECT_EQ(c->value("select zorva_nfe.senha_gerenciador_edoc(1)"), "Senha#Um"); // the password stays
}
