/*
 * Moves a purchase order to new slaughter and shipping dates and recalculates the due dates of its
 * instalments. Verifica answers beforehand without locking; Reprograma makes the same checks again
 * with the order's row locked, then writes. When ATIVA_ALCADA_COMPRA is 1, each new due date must
 * first have enough cash available, and after the update the daily balance is adjusted on the old
 * days and the new ones. Refusals return before the first update, and nothing here commits, so the
 * row locks stay until the caller's transaction ends.
 */
#include "ReprogramacaoOrdem.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace reprogramacao_ordem {

namespace {

// Holds the order's row so that the checks read after it, and the updates that follow, work on the
// same state of the order.
constexpr platform::TextConstant kBloqueiaOrdem = uR"SQL(SELECT /*PRG# 3356*/ o.id_ordem_compra_gado
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   FOR UPDATE OF o)SQL";

// Q_OrdemCompra: an order of a company without purchase parameters returns no row.
constexpr platform::TextConstant kOrdemCompra = uR"SQL(SELECT /*PRG# 3356*/ o.codigo_empresa,
       coalesce(p.aceite_negociacao_futura, 0) AS aceite_negociacao_futura,
       coalesce(o.negociacao_mercado_futuro, 0) AS negociacao_mercado_futuro,
       coalesce(o.situacao_negociacao_m_futuro, 'P') AS situacao_negociacao_m_futuro,
       CASE WHEN EXISTS (SELECT FROM zorva_pec.registro_abate r
                           JOIN zorva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
                          WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado)
            THEN 1 ELSE 0 END AS abate_iniciado
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_pec.parametro_ordem_compra_gado p ON p.codigo_empresa = o.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Q_Parametro
constexpr platform::TextConstant kParametro = uR"SQL(SELECT /*PRG# 3356*/ o.codigo_empresa,
       coalesce(p.ativa_alcada_compra, 0) AS ativa_alcada_compra
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Q_FormaPagamento: each instalment with its due date from the new slaughter date.
constexpr platform::TextConstant kFormaPagamento = uR"SQL(SELECT /*PRG# 3356*/ o.codigo_empresa, f.data,
       coalesce(f.valor_parcela, 0) AS valor_parcela,
       zorva_fin.pkg_financeiro__dia_util(o.codigo_empresa,
                                          CAST(:DATA_ABATE AS date) + CAST(coalesce(fp.dias, 0) AS integer))
         AS nova_data
  FROM zorva_pec.forma_pagamento_ordem_compra f
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = f.id_ordem_compra_gado
  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY f.data, f.id_forma_pagamento_ordem_compra)SQL";

// Q_FormaPagamentoOLD: the due dates as they stand.
constexpr platform::TextConstant kFormaPagamentoOld = uR"SQL(SELECT /*PRG# 3356*/ o.codigo_empresa, f.data
  FROM zorva_pec.forma_pagamento_ordem_compra f
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = f.id_ordem_compra_gado
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY f.data, f.id_forma_pagamento_ordem_compra)SQL";

// The cash rows of a company's day, locked until the action ends; Q_CaixaDisponivel reads them
// after the lock.
constexpr platform::TextConstant kBloqueiaCaixa = uR"SQL(SELECT /*PRG# 3356*/ a.id_alcada_compra_diaria
  FROM zorva_pec.alcada_compra_diaria a
 WHERE a.codigo_empresa = :CODIGO_EMPRESA
   AND a.data >= :DATA AND a.data < :DATA + interval '1 day'
   FOR UPDATE OF a)SQL";

// When a day has several rows, the one with the highest id gives the balance. A null balance
// counts as 0, while a day without rows returns nothing, which Reprograma treats as no cash.
constexpr platform::TextConstant kCaixaDisponivel = uR"SQL(SELECT /*PRG# 3356*/
       coalesce(a.caixa_disponivel, 0) AS caixa_disponivel
  FROM zorva_pec.alcada_compra_diaria a
 WHERE a.codigo_empresa = :CODIGO_EMPRESA
   AND a.data >= :DATA AND a.data < :DATA + interval '1 day'
 ORDER BY a.id_alcada_compra_diaria DESC
 LIMIT 1)SQL";

// Q_ExecutaAlteracao, in replication mode: the order's dates, then its due dates.
constexpr platform::TextConstant kModoReplicacaoLiga = u"SELECT /*PRG# 3356*/ zorva.pkg_rpl__enable_replication_mode()";
constexpr platform::TextConstant kAlteraOrdem = uR"SQL(UPDATE /*PRG# 3356*/ zorva_pec.ordem_compra_gado
   SET data_abate = :DATA_ABATE,
       data_embarque = :DATA_EMBARQUE
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// The due date is the new slaughter date plus the days of the payment form, 0 when the form or its
// days are missing: 10 March with 30 days gives 9 April. With ATIVA_ALCADA_COMPRA at 1 that day
// also goes through dia_util, as NOVA_DATA does in kFormaPagamento; the two expressions must stay
// alike, or the cash would be checked on one day and the instalment stored on another.
constexpr platform::TextConstant kAlteraFormasPagamento =
    uR"SQL(UPDATE /*PRG# 3356*/ zorva_pec.forma_pagamento_ordem_compra f
   SET data = (SELECT CASE WHEN :ATIVA_ALCADA_COMPRA = 1
                           THEN zorva_fin.pkg_financeiro__dia_util(o.codigo_empresa, x.dia)
                           ELSE x.dia END
                 FROM (SELECT CAST(:DATA_ABATE AS date)
                              + CAST(coalesce((SELECT fp.dias FROM zorva_mat.forma_pagamento fp
                                                WHERE fp.codigo_forma_pagamento = f.codigo_forma_pagamento), 0)
                                     AS integer) AS dia) x)
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = f.id_ordem_compra_gado
   AND f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kModoReplicacaoDesliga =
    u"SELECT /*PRG# 3356*/ zorva.pkg_rpl__disable_replication_mode()";

constexpr platform::TextConstant kAjustaSaldo =
    uR"SQL(SELECT /*PRG# 3356*/ zorva_pec.pkg_alcada_compra_diaria__ajusta_saldo_na_data(:CODIGO_EMPRESA, :DATA))SQL";

// Needs no database. Validity is tested before the comparison for each date, so an empty date gets
// its own refusal instead of being reported as earlier than today. Today itself is accepted for
// both dates.
std::optional<Recusa> VerificaDatas(const Entrada &e)
{
    if (!e.dataAbate.isValid())
        return Recusa::DataAbateVazia;
    if (e.dataAbate < e.hoje)
        return Recusa::DataAbateAnterior;
    if (!e.dataEmbarque.isValid())
        return Recusa::DataEmbarqueVazia;
    if (e.dataEmbarque < e.hoje)
        return Recusa::DataEmbarqueAnterior;
    return std::nullopt;
}

// Checks what the order itself allows. It takes no lock, so its answer holds for a later write
// only if the caller already has the order's row locked, as Reprograma does.
std::optional<Recusa> VerificaOrdem(Database &db, const Entrada &e)
{
    const platform::db::Row o =
        platform::db::selectRow(db, kOrdemCompra, {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado}});
    // No row leaves nothing to refuse here; Reprograma has by then established that the order
    // exists.
    if (!o)
        return std::nullopt;
    if (o["ABATE_INICIADO"].asInteger() == 1)
        return Recusa::AbateIniciado;
    // All three conditions are needed: an accepted future negotiation blocks the change only if
    // the company's parameters and the order both use it. A null situation is read as 'P' by the
    // query and does not block.
    if (o["ACEITE_NEGOCIACAO_FUTURA"].asInteger() == 1 && o["NEGOCIACAO_MERCADO_FUTURO"].asInteger() == 1 &&
        o["SITUACAO_NEGOCIACAO_M_FUTURO"].asString() == QLatin1String("A"))
        return Recusa::NegociacaoFuturaAceita;
    return std::nullopt;
}

// The distinct days of the due dates of the order, in their order.
QList<QDate> Datas(Database &db, platform::Id idOrdem)
{
    QList<QDate> dias;
    const auto q = platform::db::selectRows(db, kFormaPagamentoOld, {{"ID_ORDEM_COMPRA_GADO", idOrdem}});
    for (; !q->eof(); q->next()) {
        const QDate d = q->fieldByName(QStringLiteral("DATA")).asDateTime().date();
        // Instalments may share a day, and the balance is adjusted by day: due dates of 9, 9 and
        // 24 April give two entries. An empty due date is left out.
        if (d.isValid() && !dias.contains(d))
            dias << d;
    }
    return dias;
}

} // namespace

ZORVA_SQL_UNIT({"kBloqueiaOrdem", kBloqueiaOrdem}, {"kOrdemCompra", kOrdemCompra}, {"kParametro", kParametro},
               {"kFormaPagamento", kFormaPagamento}, {"kFormaPagamentoOld", kFormaPagamentoOld},
               {"kBloqueiaCaixa", kBloqueiaCaixa}, {"kCaixaDisponivel", kCaixaDisponivel},
               {"kModoReplicacaoLiga", kModoReplicacaoLiga}, {"kAlteraOrdem", kAlteraOrdem},
               {"kAlteraFormasPagamento", kAlteraFormasPagamento}, {"kModoReplicacaoDesliga", kModoReplicacaoDesliga},
               {"kAjustaSaldo", kAjustaSaldo});

// A preliminary answer, to be shown before any write: the order may still change afterwards, so
// Reprograma does not rely on it. The dates come first, which spares the queries when they are
// refused.
std::optional<Recusa> Verifica(Database &db, const Entrada &e)
{
    if (const auto r = VerificaDatas(e))
        return r;
    return VerificaOrdem(db, e);
}

// The order of steps matters: lock, checks, cash, old due dates, updates, new due dates, balances.
// The result carries the old and new days only when the cash control is active; otherwise both
// lists stay empty.
std::variant<Resultado, Recusa, SemCaixa> Reprograma(Database &db, const Entrada &e)
{
    if (const auto r = VerificaDatas(e))
        return *r;
    // The existence test is also the lock, since it runs the FOR UPDATE select. A missing order is
    // an exception and not a Recusa, because no choice of dates could resolve it.
    if (!platform::db::rowExists(db, kBloqueiaOrdem, {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado}}))
        throw platform::Exception(QStringLiteral("Ordem de compra %1 não encontrada.").arg(e.idOrdemCompraGado));
    if (const auto r = VerificaOrdem(db, e))
        return *r;

    const platform::db::Row parametro =
        platform::db::selectRow(db, kParametro, {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado}});
    const QVariant empresa = parametro["CODIGO_EMPRESA"].value();
    const bool alcada = parametro["ATIVA_ALCADA_COMPRA"].asInteger() == 1;

    Resultado resultado;
    if (alcada) {
        const auto parcelas = platform::db::selectRows(
            db, kFormaPagamento,
            {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado}, {"DATA_ABATE", platform::makeDateTime(e.dataAbate)}});
        for (; !parcelas->eof(); parcelas->next()) {
            const QDate dia = parcelas->fieldByName(QStringLiteral("NOVA_DATA")).asDateTime().date();
            // Locked before the balance is read, so that another transaction changing this
            // company's day is waited for and its result is the one compared.
            platform::db::selectRows(db, kBloqueiaCaixa,
                                     {{"CODIGO_EMPRESA", empresa}, {"DATA", platform::makeDateTime(dia)}});
            const platform::db::Row caixa = platform::db::selectRow(
                db, kCaixaDisponivel, {{"CODIGO_EMPRESA", empresa}, {"DATA", platform::makeDateTime(dia)}});
            // A balance equal to the instalment is enough: 1000.00 covers 1000.00, while 999.99
            // does not. The first day that falls short ends the check and is returned to the
            // caller, with no date written yet.
            if (!caixa || caixa["CAIXA_DISPONIVEL"].asCurrency() <
                              parcelas->fieldByName(QStringLiteral("VALOR_PARCELA")).asCurrency())
                return SemCaixa{dia};
        }
        // Must be read before the updates, which overwrite these due dates; afterwards the days
        // the instalments leave could no longer be found.
        resultado.datasAntigas = Datas(db, e.idOrdemCompraGado);
    }

    // Replication mode covers just the two updates; it is turned off again before the due dates
    // are reread and the balances adjusted.
    platform::db::selectValue(db, kModoReplicacaoLiga);
    platform::db::executeSql(db, kAlteraOrdem,
                             {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado},
                              {"DATA_ABATE", platform::makeDateTime(e.dataAbate)},
                              {"DATA_EMBARQUE", platform::makeDateTime(e.dataEmbarque)}});
    // Takes the slaughter date from the parameter and not from the order's row, so it does not
    // depend on the update before it.
    platform::db::executeSql(db, kAlteraFormasPagamento,
                             {{"ID_ORDEM_COMPRA_GADO", e.idOrdemCompraGado},
                              {"DATA_ABATE", platform::makeDateTime(e.dataAbate)},
                              {"ATIVA_ALCADA_COMPRA", alcada ? 1 : 0}});
    platform::db::selectValue(db, kModoReplicacaoDesliga);

    if (alcada) {
        // Reread from the table and not collected from NOVA_DATA, so the balances are adjusted on
        // the days actually stored.
        resultado.datasNovas = Datas(db, e.idOrdemCompraGado);
        // Old days are included because instalments have left them, new days because instalments
        // have arrived there. The routine receives only the company and the day, no amount, so it
        // has to run after the due dates are updated.
        for (const QList<QDate> *dias : {&resultado.datasAntigas, &resultado.datasNovas})
            for (const QDate &d : *dias)
                platform::db::selectValue(db, kAjustaSaldo,
                                          {{"CODIGO_EMPRESA", empresa}, {"DATA", platform::makeDateTime(d)}});
    }
    return resultado;
}

} // namespace reprogramacao_ordem
