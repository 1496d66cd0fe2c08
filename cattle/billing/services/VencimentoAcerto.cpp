/*
 * Moves a due date to the company's business day when the purchase-cash control is on. Vencimento
 * handles one date with the same expression that Expressao hands to bulk statements, so both store
 * equal dates.
 */
#include "VencimentoAcerto.h"

#include "core/DateTime.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace vencimento_acerto {

QString Expressao(const QString &data)
{
    // The coalesce keeps the given date when dia_util returns null.
    return QStringLiteral(
               "CASE WHEN CAST(:ATIVA_ALCADA_COMPRA AS integer) = 1\n"
               "     THEN coalesce(zorva_fin.pkg_financeiro__dia_util(CAST(:CODIGO_EMPRESA AS numeric), %1), %1)\n"
               "     ELSE %1 END")
        .arg(data);
}

QString SqlVencimento()
{
    return QStringLiteral("SELECT /*PRG# 3331*/ %1 AS data").arg(Expressao(QStringLiteral("CAST(:DATA AS timestamp)")));
}

QDateTime Vencimento(platform::db::Database &db, platform::Id codigoEmpresa, const QDateTime &data,
                     bool ativaAlcadaCompra)
{
    // Without a valid date or the control, no query is run.
    if (!data.isValid() || !ativaAlcadaCompra)
        return data;
    const platform::db::Row r = platform::db::selectRow(
        db, SqlVencimento(), {{"ATIVA_ALCADA_COMPRA", 1}, {"CODIGO_EMPRESA", codigoEmpresa}, {"DATA", data}});
    return r && !r["DATA"].isNull() ? r["DATA"].asDateTime() : data;
}

} // namespace vencimento_acerto

ZORVA_SQL_UNIT({"SqlVencimento", &vencimento_acerto::SqlVencimento});
