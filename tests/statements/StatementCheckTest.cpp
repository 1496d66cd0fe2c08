// The statement check: every SQL text the libraries register, and every query, update statement
// and lookup SQL that their windows and data modules hold, is prepared by the server against the
// schema, without running it. Parameters are converted as the data layer converts them; a text
// with optional blocks is also prepared with each block switched, as the windows switch them. A
// text is prepared once however many places hold it. Beside it, the scan of the sources for SQL
// that no unit registers.
#include "Declaracoes.h"
#include "Janelas.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "VarreduraSql.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QHash>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>

using namespace statements_test;
using platform::db::Query;
using platform::db::RegisteredSql;
using platform::db::UpdateSQL;
using testing_support::TestDatabase;

namespace {

// The server's answer for each distinct text, so a text many places hold is prepared once.
class Preparados {
public:
    explicit Preparados(PGconn *conn) : m_conn(conn) {}
    QString prepara(const QString &texto)
    {
        const auto it = m_respostas.constFind(texto);
        if (it != m_respostas.cend())
            return *it;
        return *m_respostas.insert(texto, statements_test::prepara(m_conn, texto));
    }
    qsizetype quantos() const { return m_respostas.size(); }

private:
    PGconn *m_conn;
    QHash<QString, QString> m_respostas;
};

// Prepares each statement in all its variants; the failures, one line each: where the statement
// stands (window and component, or unit and constant), the variant and the server's message.
QStringList preparaTodas(Preparados &preparados, const QString &onde, const QList<Declaracao> &declaracoes)
{
    QStringList falhas;
    for (const auto &[nome, sql] : declaracoes) {
        if (sql.trimmed().isEmpty())
            continue;
        for (const auto &[variante, texto] : variantes(sql)) {
            const QString msg = preparados.prepara(texto);
            if (!msg.isEmpty())
                falhas << QStringLiteral("%1 / %2%3: %4").arg(onde, nome, variante, msg);
        }
    }
    return falhas;
}

// Every statement of a window or data module, each prepared.
QStringList verifica(Preparados &preparados, const QString &janela, QObject &objeto,
                     const QList<Declaracao> &outras = {})
{
    return preparaTodas(preparados, janela, declaracoesDe(objeto, outras));
}

// Every registered text, each prepared; a failure names the unit and the constant.
QStringList verificaRegistro(Preparados &preparados, const QList<RegisteredSql> &registro)
{
    QStringList falhas;
    for (const RegisteredSql &r : registro)
        falhas << preparaTodas(preparados, r.unit, {{r.name, r.text}});
    return falhas;
}

// The folders of business code and of the framework that the scan reads.
const QStringList &pastasVarridas()
{
    static const QStringList pastas{QStringLiteral("cattle"),
                                    QStringLiteral("finance"),
                                    QStringLiteral("fiscal"),
                                    QStringLiteral("logistics"),
                                    QStringLiteral("integrations"),
                                    QStringLiteral("services"),
                                    QStringLiteral("plugins"),
                                    QStringLiteral("frame"),
                                    QStringLiteral("framework"),
                                    QStringLiteral("platform"),
                                    QStringLiteral("host/HostSession.cpp"),
                                    QStringLiteral("host/main.cpp"),
                                    QStringLiteral("host/FreightBills.cpp"),
                                    QStringLiteral("cattle/billing/U_FaturamentoEncerramento.cpp"),
                                    QStringLiteral("cattle/purchase/services")};
    return pastas;
}

class StatementCheck : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        conn = TestDatabase::instance().openHostSession();
    }
    static void TearDownTestSuite()
    {
        if (preparados)
            std::printf("statement check: %lld distinct texts prepared\n",
                        static_cast<long long>(preparados->quantos()));
        delete preparados;
        preparados = nullptr;
        PQfinish(conn);
        conn = nullptr;
    }
    static Preparados &todos()
    {
        if (!preparados)
            preparados = new Preparados(conn);
        return *preparados;
    }
    static PGconn *conn;
    static Preparados *preparados;
};
PGconn *StatementCheck::conn = nullptr;
Preparados *StatementCheck::preparados = nullptr;

TEST_F(StatementCheck, EveryRegisteredTextPreparesAgainstTheSchema)
{
    EXPECT_EQ(verificaRegistro(todos(), platform::db::registeredSql()).join(u'\n'), QString());
}

TEST_F(StatementCheck, EveryStatementOfEveryWindowPreparesAgainstTheSchema)
{
    platform::ui::ScriptedUi ui;
    QStringList falhas;
    for (const JanelaVerificada &j : janelasVerificadas()) {
        std::shared_ptr<QObject> objeto;
        try {
            objeto = j.cria();
        } catch (const std::exception &e) {
            falhas << QStringLiteral("%1: not created: %2").arg(j.nome, QString::fromUtf8(e.what()));
            continue;
        }
        falhas << verifica(todos(), j.nome, *objeto, j.outras ? j.outras(*objeto) : QList<Declaracao>{});
    }
    EXPECT_EQ(falhas.join(u'\n'), QString());
}

// A window whose statements name what the schema lacks: the check names each one.
class F_Errada : public QObject {
public:
    F_Errada()
    {
        auto *certa = new Query(this);
        certa->setObjectName(QStringLiteral("Q_Certa"));
        certa->setSql(QStringLiteral("select codigo_empresa from zorva_fis.empresa where codigo_empresa = :EMPRESA "
                                     "and (:NOME is null or razao_social = :NOME)"));
        auto *coluna = new Query(this);
        coluna->setObjectName(QStringLiteral("Q_Coluna"));
        coluna->setSql(QStringLiteral("select coluna_que_falta from zorva_fis.empresa"));
        auto *bloco = new Query(this);
        bloco->setObjectName(QStringLiteral("Q_Bloco"));
        bloco->setSql(QStringLiteral("select 1 from zorva_fis.empresa e where 1 = 1\n"
                                     "/*FILTRO(R) and e.uf_errada = ::UF FILTRO(R)*/"));
        auto *u = new UpdateSQL(this);
        u->setObjectName(QStringLiteral("Upd_Empresa"));
        u->insertSql << QStringLiteral("insert into zorva_fis.empresa (codigo_empresa) values (:CODIGO_EMPRESA)");
        u->modifySql << QStringLiteral("update zorva_fis.empresas set razao_social = :RAZAO_SOCIAL "
                                       "where codigo_empresa = :OLD_CODIGO_EMPRESA");
        u->deleteSql << QStringLiteral(
            "delete from zorva_fis.empresa where codigo_empresa = zorva.funcao_que_falta(:OLD_CODIGO_EMPRESA)");
    }
};

TEST_F(StatementCheck, NamesTheWindowComponentAndServerMessageOfEachWrongStatement)
{
    F_Errada janela;
    Preparados preparados(conn);
    const QStringList falhas =
        verifica(preparados, QStringLiteral("F_Errada"), janela,
                 {{QStringLiteral("lookup"), QStringLiteral("select nome from tipo_inexistente")}});
    QStringList primeirasLinhas;
    for (const QString &f : falhas)
        primeirasLinhas << f.section(u'\n', 0, 0);
    EXPECT_EQ(primeirasLinhas,
              QStringList({
                  "F_Errada / Q_Coluna: ERROR:  column \"coluna_que_falta\" does not exist",
                  "F_Errada / Q_Bloco with FILTRO on: ERROR:  column e.uf_errada does not exist",
                  "F_Errada / Upd_Empresa modify: ERROR:  relation \"zorva_fis.empresas\" does not exist",
                  "F_Errada / Upd_Empresa delete: ERROR:  function zorva.funcao_que_falta(unknown) does not exist",
                  "F_Errada / lookup: ERROR:  relation \"tipo_inexistente\" does not exist",
              }));
}

// A registered text the server refuses: the check names its unit and its constant.
TEST_F(StatementCheck, NamesTheUnitAndConstantOfAWrongRegisteredText)
{
    Preparados preparados(conn);
    const QStringList falhas = verificaRegistro(
        preparados,
        {{QStringLiteral("U_Amostra"), QStringLiteral("U_Amostra.cpp"), QStringLiteral("kCerto"),
          QStringLiteral("select codigo_empresa from zorva_fis.empresa where codigo_empresa = :EMPRESA")},
         {QStringLiteral("U_Amostra"), QStringLiteral("U_Amostra.cpp"), QStringLiteral("kErrado"),
          QStringLiteral("select 1 from zorva_fis.empresa e\n/*FILTRO(R) where e.uf_errada = :UF FILTRO(R)*/")}});
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas.first().section(u'\n', 0, 0),
              "U_Amostra / kErrado with FILTRO on: ERROR:  column e.uf_errada does not exist");
}

TEST(SqlScan, SourcesHoldNoSqlThatNoUnitRegistersNorTheConnectionsAlias)
{
    const QStringList falhas =
        varreFontes(QStringLiteral(ZORVA_SOURCE_DIR), pastasVarridas(), platform::db::registeredSql());
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// AmostraSql.cpp registers one text, holds another that it does not register, and names the
// connection by its alias once.
TEST(SqlScan, FindsWhatItsFixtureLeavesOutOfTheRegistry)
{
    const QStringList falhas =
        varreFontes(QStringLiteral(ZORVA_SOURCE_DIR), {QStringLiteral("tests/statements/AmostraSql.cpp")},
                    platform::db::registeredSql());
    EXPECT_EQ(falhas, QStringList({
                          "tests/statements/AmostraSql.cpp:24: select cast(null as varchar(2)) as conector where 1 = 0",
                          "tests/statements/AmostraSql.cpp:29: the connection by its alias",
                      }));
}

// How the scan reads literals and tells SQL from other texts.
TEST(SqlScan, ReadsLiteralsAsTheCompilerJoinsThem)
{
    const QList<Literal> l =
        literaisDe(QStringLiteral("f(\"select a\"\n  \" from b\"); // \"select c\"\n"
                                  "/* \"update d\" */ g(u\"x\\\"y\", uR\"SQL(delete\nfrom e)SQL\");\n"
                                  "char c = '\"'; h(\"with\\n\");"));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].linha, 1);
    EXPECT_EQ(l[0].texto, "select a from b");
    EXPECT_EQ(l[1].texto, "x\"y");
    EXPECT_EQ(l[2].linha, 3);
    EXPECT_EQ(l[2].texto, "delete\nfrom e");
    EXPECT_EQ(l[3].texto, "with\n");

    const struct {
        const char *texto;
        bool sql;
    } casos[] = {
        {"SELECT /*PRG# 1*/ 1", true},
        {"  /* marca */ update t set a = 1", true},
        {"insert into t values (1)", true},
        {"Selecione um campo disponível!", false},
        {"Deletar", false},
        {"DELETE", false},
        {"update", false},
        {"zorva_pec.acerto", false},
        {"-- nota\nwith x as (select 1) select * from x", true},
        {"call zorva.set_nls_parameters()", true},
        {"INSERT /*PRG# 1*/ INTO t VALUES (1)", true},
        {"Call the entry as a freight-bill print export", false},
        {"delete", false},
        {" SELECT ", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(pareceSql(QString::fromUtf8(c.texto)), c.sql) << c.texto;

    EXPECT_TRUE(estaEm(QStringLiteral("where a = %1 and b = %2"), QStringLiteral("select x where a = 1 and b = 'z'")));
    EXPECT_FALSE(estaEm(QStringLiteral("where a = %1 and c"), QStringLiteral("select x where a = 1 and b")));
    EXPECT_TRUE(
        estaEm(QStringLiteral("where /*FILTRO*/ order by 1"), QStringLiteral("select x where a = 1 order by 1")));
    EXPECT_FALSE(estaEm(QStringLiteral("where /*PRG# 1*/ order by 1"), QStringLiteral("select x where order by 1")));
}

} // namespace
