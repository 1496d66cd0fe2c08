/*
 * Builds queries for the order detail and runs its writes. Each write binds its parameters first,
 * then opens a transaction on the query's own database and commits after the statement has run, so
 * an exception from the statement never reaches the commit.
 */
#include "OrdemCompraDetalheApoio.h"

#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kSituacaoItens = u"UPDATE /*PRG# 3362*/ zorva_pec.item_ordem_compra_gado\n"
                                                  u"   SET situacao = :SITUACAO\n"
                                                  u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
} // namespace

namespace ordem_compra_detalhe {

// The query is returned closed, so the caller binds parameters and opens it. The name is read as
// Latin-1.
platform::db::Query *Consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new platform::db::Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

bool Ativo(const platform::db::Query *q)
{
    return q->active() && !q->isEmpty();
}

// The statement runs through open rather than execSQL, as a SELECT that calls a function does. The
// callback runs after setSql, when the parameters can be found by name.
void ExecutaRotina(QObject *dono, const QString &sql, const std::function<void(platform::db::Query &)> &parametros)
{
    platform::db::Query q(dono);
    q.setSql(sql);
    parametros(q);
    platform::db::Transaction t(q.database());
    q.open();
    q.close();
    t.commit();
}

void SituacaoItens(QObject *dono, const QVariant &ordem, const QString &situacao)
{
    platform::db::Query q(dono);
    q.setObjectName(QStringLiteral("Q_AtualizaItem"));
    q.setSql(kSituacaoItens);
    q.paramByName(QStringLiteral("SITUACAO")).setValue(situacao);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    platform::db::Transaction t(q.database());
    q.execSQL();
    t.commit();
}

} // namespace ordem_compra_detalhe

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSituacaoItens", kSituacaoItens});
