/*
 * Decides whether a payment line may book its accounting item, using one count query built around
 * a reusable condition. Aceita first settles the cases that need no look at the item (no item, or
 * a configuration value other than 1) and then runs SqlVerifica. That statement embeds Condicao,
 * so a change to Condicao also changes what Aceita lets through.
 */
#include "ContaContabil.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

using platform::db::Query;

namespace conta_contabil {

namespace {

constexpr platform::TextConstant kPlanoContasUnificado = u"SELECT plano_contas_unificado FROM zorva.config_zorva";

} // namespace

ZORVA_SQL_UNIT({"kPlanoContasUnificado", kPlanoContasUnificado}, {"SqlVerifica", &SqlVerifica});

int PlanoContasUnificado(platform::db::Database &db)
{
    Query q(nullptr, db.databaseName());
    q.setSql(kPlanoContasUnificado);
    q.open();
    // A configuration table without rows reads as 0, which Aceita treats as the unified chart
    // being off.
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("PLANO_CONTAS_UNIFICADO")).asInteger();
}

// Replaces just %1, so the result still holds :CODIGO_EMPRESA, twice under one name, and a
// statement that embeds it must bind that parameter. The item becomes part of the SQL text, so it
// has to be a column or expression written in code.
QString Condicao(const QString &item)
{
    return QStringLiteral(
               "%1 IN (SELECT cc.conta\n"
               "          FROM zorva_fis.conta_contabil cc\n"
               "         WHERE (cc.codigo_empresa = :CODIGO_EMPRESA\n"
               "                OR cc.codigo_empresa IN (SELECT f.codigo_empresa\n"
               "                                           FROM zorva_fis.filial f\n"
               "                                          WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))\n"
               "           AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)")
        .arg(item);
}

QString SqlVerifica()
{
    return QStringLiteral("SELECT count(*) AS qtde\n"
                          "  FROM zorva_ger.empenho e\n"
                          " WHERE e.codigo_empenho = :CODIGO_EMPENHO\n"
                          "   AND e.ativo = 1\n"
                          "   AND e.tipo_empenho_financeiro = 1\n"
                          "   AND ") +
           Condicao(QStringLiteral("e.codigo_empenho"));
}

bool Aceita(platform::db::Database &db, const Lancamento &lancamento)
{
    // Text of spaces trims to empty and counts as no item; the configuration is then not even
    // queried.
    if (lancamento.codigoEmpenho.isNull() || lancamento.codigoEmpenho.toString().trimmed().isEmpty() ||
        PlanoContasUnificado(db) != 1)
        return true;
    Query q(nullptr, db.databaseName());
    q.setSql(SqlVerifica());
    q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(lancamento.codigoEmpenho);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(lancamento.codigoEmpresa);
    q.open();
    // count(*) without GROUP BY gives one row even when nothing matches, so a refused item reads
    // as 0 and no isEmpty test is needed.
    return q.fieldByName(QStringLiteral("QTDE")).asInteger() > 0;
}

} // namespace conta_contabil
