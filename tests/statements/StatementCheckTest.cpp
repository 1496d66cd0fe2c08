// The statement check: every query, update statement and lookup SQL that the windows and data
// modules of the libraries hold is prepared by the server against the schema, without running
// it. Parameters are converted as the data layer converts them; a query with optional blocks is
// also prepared with each block switched, as the window switches them.
#include "Declaracoes.h"
#include "Janelas.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <vector>

using namespace statements_test;
using platform::db::Query;
using platform::db::UpdateSQL;
using testing_support::TestDatabase;

namespace {

// Every statement of a window or data module, each prepared; the failures, one line each:
// window, component, server message.
QStringList verifica(PGconn *conn, const QString &janela, QObject &objeto, const QList<Declaracao> &outras = {})
{
    const QList<Declaracao> declaracoes = declaracoesDe(objeto, outras);
    QStringList falhas;
    for (const auto &[componente, sql] : declaracoes) {
        if (sql.trimmed().isEmpty())
            continue;
        for (const auto &[variante, texto] : variantes(sql)) {
            const QString msg = prepara(conn, texto);
            if (!msg.isEmpty())
                falhas << QStringLiteral("%1 / %2%3: %4").arg(janela, componente, variante, msg);
        }
    }
    return falhas;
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
        PQfinish(conn);
        conn = nullptr;
    }
    static PGconn *conn;
};
PGconn *StatementCheck::conn = nullptr;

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
        falhas << verifica(conn, j.nome, *objeto, j.outras ? j.outras(*objeto) : QList<Declaracao>{});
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
    const QStringList falhas =
        verifica(conn, QStringLiteral("F_Errada"), janela,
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

} // namespace
