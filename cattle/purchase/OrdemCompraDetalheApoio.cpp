#include "OrdemCompraDetalheApoio.h"

#include "db/Transaction.h"

namespace ordem_compra_detalhe {

platform::db::Query *Consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new platform::db::Query(dono, QStringLiteral("Data_Base"));
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

bool Ativo(const platform::db::Query *q)
{
    return q->active() && !q->isEmpty();
}

void ExecutaRotina(QObject *dono, const QString &sql, const std::function<void(platform::db::Query &)> &parametros)
{
    platform::db::Query q(dono, QStringLiteral("Data_Base"));
    q.setSql(sql);
    parametros(q);
    platform::db::Transaction t(q.database());
    q.open();
    q.close();
    t.commit();
}

void SituacaoItens(QObject *dono, const QVariant &ordem, const QString &situacao)
{
    platform::db::Query q(dono, QStringLiteral("Data_Base"));
    q.setObjectName(QStringLiteral("Q_AtualizaItem"));
    q.setSql(QStringLiteral("UPDATE /*PRG# 3362*/ zorva_pec.item_ordem_compra_gado\n"
                            "   SET situacao = :SITUACAO\n"
                            " WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"));
    q.paramByName(QStringLiteral("SITUACAO")).setValue(situacao);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    platform::db::Transaction t(q.database());
    q.execSQL();
    t.commit();
}

} // namespace ordem_compra_detalhe
