/*
 * Builds and removes the database rows of one real settlement and runs SQL on two paths: as
 * administrator through TestDatabase, or on the session of the attached library. preparaSuite must
 * run first, because the library's session is reached through its data module. A Real then sets up
 * company, rancher, order and settlement, and its constructor adjusts what the builders stored.
 */
#include "RealSettlementFixture.h"

#include "../billing_list/DemoWeek.h"
#include "U_DataModule_Library.h"
#include "db/Database.h"
#include "db/Statements.h"

using testing_support::TestDatabase;

namespace real_settlement_test {

namespace {
// Overrides whatever situation the caller passed, so a Real can't be built around another kind of
// settlement.
testing_support::AcertoDados real(testing_support::AcertoDados d)
{
    d.situacao = QStringLiteral("R");
    return d;
}
} // namespace

platform::db::Database &db()
{
    return *DataModule_Library->Database1;
}

QString sql(const QString &texto)
{
    // A statement that returns no row is run as such.
    const QString t = texto.trimmed().toLower();
    // With "returning" a change goes to scalar instead, which is how adiantamentoOrdem gets its
    // new key back.
    if ((t.startsWith(QLatin1String("update")) || t.startsWith(QLatin1String("delete")) ||
         t.startsWith(QLatin1String("insert"))) &&
        !t.contains(QLatin1String("returning"))) {
        TestDatabase::instance().exec(texto);
        return {};
    }
    return TestDatabase::instance().scalar(texto);
}

void executaComoFaturista(const QString &texto)
{
    platform::db::executeSql(db(), texto);
}

QString sqlComoFaturista(const QString &texto)
{
    return platform::db::selectValue(db(), texto).toString();
}

void preparaSuite()
{
    testing_support::attachLibrary();
    demoWeekToToday();
}

Real::Real(const testing_support::AcertoDados &dados, bool lotesNoAcerto,
           const QList<testing_support::LoteDados> &lotes)
    : ordem(empresa, pecuarista, {.lotes = lotes, .situacaoLote = QStringLiteral("R")}), acerto(ordem, real(dados))
{
    sql(QStringLiteral("update zorva_pec.parametros set especie_nao_contabilizar = %1 where codigo_empresa = %2")
            .arg(especie.sequencial())
            .arg(empresa.codigo()));
    // The rancher is also a supplier (entity type of code 3).
    sql(QStringLiteral(
            "insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
            "  id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, t.id_tipo_entidade "
            "  from zorva_ven.tipo_entidade t where t.codigo_tipo_entidade = 3")
            .arg(pecuarista.idEntidade()));
    // The link is held twice, in acerto_lote and in the lot's own id_acerto, so both are undone.
    if (!lotesNoAcerto) {
        sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(acerto.id()));
        sql(QStringLiteral("update zorva_pec.lote_abate set id_acerto = null where id_ordem_compra_gado = %1")
                .arg(ordem.id()));
    }
}

// The destructor body runs before the members are destroyed, so the advances go while their order
// still exists.
Real::~Real()
{
    sql(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1")
            .arg(ordem.id()));
}

// A titulo of 0 is stored as null, not as key 0.
qint64 Real::adiantamentoOrdem(const QString &valor, qint64 titulo)
{
    return sql(QStringLiteral(
                   "insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                   "  id_ordem_compra_gado, data, valor, sequencial_titulo_pagar, tipo, deduz_acerto_final) "
                   "values (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, now(), %2, %3, 'COMPRA', 0) "
                   "returning id_adiantamento_compra_gado")
                   .arg(ordem.id())
                   .arg(valor)
                   .arg(titulo ? QString::number(titulo) : QStringLiteral("null")))
        .toLongLong();
}

} // namespace real_settlement_test
