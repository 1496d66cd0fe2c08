/*
 * Reads the two candidate minimums and the conversion flag in one row, picks the minimum that
 * applies and compares it with the days between the two dates. The result is the minimum itself,
 * so that a caller can show it, and none when there is nothing to object to.
 */
#include "PrazoVencimento.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace prazo_vencimento {

namespace {

constexpr platform::TextConstant kPrazo = uR"SQL(SELECT /*PRG #4043*/
       (SELECT p.dias_minimo_vencimento FROM zorva_fin.parametros p
         WHERE p.codigo_empresa = :CODIGO_EMPRESA_LOCAL) AS minimo_local,
       (SELECT min(pe.dias_minimo_vencimento)
          FROM zorva_fin.parametros p
          JOIN zorva_fin.parametros_empenho pe ON pe.id_parametro = p.id_parametro
          JOIN zorva_fin.custo_titulo_pagar c ON c.codigo_empenho = pe.codigo_empenho
         WHERE p.codigo_empresa = :CODIGO_EMPRESA
           AND c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS minimo_empenho,
       EXISTS (SELECT 1 FROM zorva_fin.item_conversao_pagar i
                WHERE i.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS conversao)SQL";

ZORVA_SQL_UNIT({"kPrazo", kPrazo});

// Goes through text and double, so "12.0" gives 12; text that is no number gives 0.
qint64 numero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

} // namespace

std::optional<int> PrazoInsuficiente(Database &db, const Entrada &e)
{
    const Row r = selectRow(db, kPrazo,
                            {{"CODIGO_EMPRESA_LOCAL", numero(e.empresaLocal)},
                             {"CODIGO_EMPRESA", numero(e.empresa)},
                             {"SEQUENCIAL_TITULO_PAGAR", e.sequencial}});
    int minimo = r["MINIMO_LOCAL"].asInteger();
    // A 0 here also replaces the local setting: local 5 and expense 0 leave no minimum.
    if (!r["MINIMO_EMPENHO"].isNull() && r["MINIMO_EMPENHO"].asInteger() >= 0)
        minimo = r["MINIMO_EMPENHO"].asInteger();
    if (minimo <= 0 || r["CONVERSAO"].asBoolean() || !e.emissao.isValid() || !e.vencimento.isValid())
        return std::nullopt;
    // Four days against a minimum of 5 return 5; exactly 5 days pass.
    if (e.emissao.daysTo(e.vencimento) < minimo)
        return minimo;
    return std::nullopt;
}

} // namespace prazo_vencimento
