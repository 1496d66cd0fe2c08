/*
 * Ties the advances chosen for a cattle settlement to its entry invoice, takes them out again, and
 * lists the advances that are still free or pending. Choices wait in a working set stored per
 * purchase order; Inclui checks that set, posts it to the invoice, empties it and rewrites the
 * settlement's advance from what the invoice holds. Exclui goes the other way: it sums and deletes
 * the listed rows, recomputes the settlement's values and posts the settlement again. Both rest on
 * row locks that last until the transaction ends, and the locking reads must come before the
 * checks and sums that depend on them. Several statements are templates completed with another
 * query, so one definition of the working set or of the invoice's list serves several steps.
 */
#include "AdiantamentosAcerto.h"

#include "ErrosPostagem.h"
#include "LotesAcerto.h"
#include "U_CalculoAcerto.h"
#include "U_GeraNotaEntradaFinanceiro.h"
#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace adiantamentos_acerto {

namespace {

// The settlement under its row lock, and the entry invoice of one of its invoices as stored.
constexpr platform::TextConstant kTravaAcerto = uR"SQL(SELECT /*PRG# 3331*/ a.id_ordem_compra_gado,
       coalesce(a.acerto_pessoa_juridica, 0) AS acerto_pessoa_juridica, coalesce(a.encerrado, 0) AS encerrado,
       (SELECT anf.sequencial_nota_entrada FROM zorva_pec.acerto_nota_fiscal anf
         WHERE anf.id_acerto_nota_fiscal = CAST(:ID_ACERTO_NOTA_FISCAL AS numeric)
           AND anf.id_acerto = a.id_acerto) AS nota_entrada
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
   FOR UPDATE OF a)SQL";

// The rows of the order's working set (%1).
constexpr platform::TextConstant kContaConjunto = u"SELECT /*PRG# 3331*/ count(*) FROM (%1) t";

// The payable titles and order advances the working set (%1) takes, locked in the order of their
// keys, so that two clerks including the same advance take turns on it.
constexpr platform::TextConstant kTravaFontes = uR"SQL(SELECT /*PRG# 3331*/
       (SELECT count(*) FROM (SELECT 1 FROM zorva_fin.titulo_pagar tp
                               WHERE tp.sequencial_titulo_pagar IN (SELECT t.id_adiantamento_compra_gado
                                                                      FROM (%1) t WHERE t.titulo_pagar = 1)
                               ORDER BY tp.sequencial_titulo_pagar
                                 FOR UPDATE) x)
     + (SELECT count(*) FROM (SELECT 1 FROM zorva_pec.adiantamento_compra_gado a
                               WHERE a.id_adiantamento_compra_gado IN (SELECT t.id_adiantamento_compra_gado
                                                                         FROM (%1) t WHERE t.titulo_pagar = 0)
                               ORDER BY a.id_adiantamento_compra_gado
                                 FOR UPDATE) y))SQL";

// The first advance of the working set (%1) that would be held by entry invoices beyond its value:
// the amount of a payable title or of an order advance, with what every entry invoice holds of it.
constexpr platform::TextConstant kJaIncluido = uR"SQL(WITH t AS (%1),
f AS (SELECT t.id_adiantamento_compra_gado AS chave, t.titulo_pagar, sum(t.valor) AS valor
        FROM t GROUP BY t.id_adiantamento_compra_gado, t.titulo_pagar)
SELECT /*PRG# 3331*/ f.chave
  FROM f
 WHERE f.valor + CASE WHEN f.titulo_pagar = 1
                      THEN (SELECT coalesce(sum(ane.valor), 0) FROM zorva_pec.adiantamento_nota_entrada ane
                             WHERE ane.sequencial_titulo_pagar = f.chave)
                      ELSE (SELECT coalesce(sum(ane.valor), 0) FROM zorva_pec.adiantamento_nota_entrada ane
                             WHERE ane.sequencial_titulo_pagar IS NULL AND ane.id_adiantamento_compra_gado = f.chave)
                 END
       > CASE WHEN f.titulo_pagar = 1
              THEN (SELECT coalesce(tp.valor, 0) FROM zorva_fin.titulo_pagar tp
                     WHERE tp.sequencial_titulo_pagar = f.chave)
              ELSE (SELECT coalesce(a.valor, 0) FROM zorva_pec.adiantamento_compra_gado a
                     WHERE a.id_adiantamento_compra_gado = f.chave) END
 ORDER BY f.chave
 LIMIT 1)SQL";

// The key is the order, not the settlement, so everything staged for the order goes at once.
// Staged rows count as reserved in kDisponiveis; any left behind would keep lowering what the
// lists show as available.
constexpr platform::TextConstant kEsvaziaConjunto =
    u"delete /*PRG# 3331*/ from zorva_pec.temp_adiantamento_nota_entrada "
    u"where id_ordem_compra_gado = CAST(:id_ordem_compra_gado AS numeric)";

// What the entry invoice holds through payable titles (S), and the settlement's advance set to it.
constexpr platform::TextConstant kGravaAdiantamento = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto
   SET valor_adiantamento = (SELECT coalesce(sum(ane.valor), 0) FROM zorva_pec.adiantamento_nota_entrada ane
                              WHERE ane.sequencial_nota_entrada = CAST(:NOTA AS numeric)
                                AND ane.sequencial_titulo_pagar IS NOT NULL)
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric)
RETURNING valor_adiantamento)SQL";

// The advances of an entry invoice: by payable title (the type of the order advance of that title),
// by the order advance's own key, and the financial ones (a supplier advance's title that is the
// title of no order advance).
constexpr platform::TextConstant kAdiantamentosNota = uR"SQL(SELECT /*PRG# 3331*/ ane.id_adiantamento_nota_entrada,
       CASE WHEN e.codigo_empenho IS NULL THEN NULL
            ELSE to_char(e.codigo_empenho, 'FM00000000') || ' - ' || e.descricao END AS empenho,
       ane.valor, a.tipo, ane.sequencial_titulo_pagar, ane.id_adiantamento_compra_gado,
       ane.sequencial_nota_entrada, ane.codigo_empenho
  FROM zorva_pec.adiantamento_nota_entrada ane
 CROSS JOIN LATERAL (SELECT ad.tipo FROM zorva_pec.adiantamento_compra_gado ad
                      WHERE ad.sequencial_titulo_pagar = ane.sequencial_titulo_pagar
                      ORDER BY ad.id_adiantamento_compra_gado LIMIT 1) a
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = ane.codigo_empenho
 WHERE ane.sequencial_nota_entrada = :sequencial_nota_entrada
   AND ane.sequencial_titulo_pagar IS NOT NULL
UNION ALL
SELECT ane.id_adiantamento_nota_entrada,
       CASE WHEN e.codigo_empenho IS NULL THEN NULL
            ELSE to_char(e.codigo_empenho, 'FM00000000') || ' - ' || e.descricao END,
       ane.valor, a.tipo, ane.sequencial_titulo_pagar, ane.id_adiantamento_compra_gado,
       ane.sequencial_nota_entrada, ane.codigo_empenho
  FROM zorva_pec.adiantamento_nota_entrada ane
  JOIN zorva_pec.adiantamento_compra_gado a ON a.id_adiantamento_compra_gado = ane.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = ane.codigo_empenho
 WHERE ane.sequencial_nota_entrada = :sequencial_nota_entrada
   AND ane.sequencial_titulo_pagar IS NULL
UNION ALL
SELECT ane.id_adiantamento_nota_entrada,
       CASE WHEN e.codigo_empenho IS NULL THEN NULL
            ELSE to_char(e.codigo_empenho, 'FM00000000') || '-' || e.descricao END,
       ane.valor, 'FINANCEIRO', ane.sequencial_titulo_pagar, ane.id_adiantamento_compra_gado,
       ane.sequencial_nota_entrada, ane.codigo_empenho
  FROM zorva_pec.adiantamento_nota_entrada ane
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = ane.codigo_empenho
 WHERE ane.sequencial_nota_entrada = :sequencial_nota_entrada
   AND EXISTS (SELECT 1 FROM zorva_fin.adiantamento_fornecedor af
                WHERE af.sequencial_titulo_pagar = ane.sequencial_titulo_pagar)
   AND NOT EXISTS (SELECT 1 FROM zorva_pec.adiantamento_compra_gado ad
                    WHERE ad.sequencial_titulo_pagar = ane.sequencial_titulo_pagar))SQL";

// The advance rows the tab lists for the entry invoice (%1), under their lock.
constexpr platform::TextConstant kTravaLinhas = uR"SQL(SELECT /*PRG# 3331*/ count(*) AS linhas,
       coalesce(sum(x.valor), 0) AS valor
  FROM (SELECT ane.valor FROM zorva_pec.adiantamento_nota_entrada ane
         WHERE ane.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS numeric)
           AND ane.id_adiantamento_nota_entrada IN (SELECT l.id_adiantamento_nota_entrada FROM (%1) l)
         ORDER BY ane.id_adiantamento_nota_entrada
           FOR UPDATE) x)SQL";

// Those rows deleted, and the payable titles they tied to the invoice untied from it.
constexpr platform::TextConstant kExcluiLinhas = uR"SQL(WITH removidas AS (
  DELETE /*PRG# 3331*/ FROM zorva_pec.adiantamento_nota_entrada ane
   WHERE ane.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS numeric)
     AND ane.id_adiantamento_nota_entrada IN (SELECT l.id_adiantamento_nota_entrada FROM (%1) l)
  RETURNING ane.sequencial_titulo_pagar)
UPDATE /*PRG# 3331*/ zorva_fin.titulo_pagar tp SET sequencial_nota_entrada = NULL
 WHERE tp.sequencial_titulo_pagar IN (SELECT r.sequencial_titulo_pagar FROM removidas r)
   AND tp.sequencial_nota_entrada = CAST(:sequencial_nota_entrada AS numeric))SQL";

// The settlement's first lot.
constexpr platform::TextConstant kPrimeiroLote =
    u"SELECT /*PRG# 3331*/ min(al.id_lote_abate) "
    u"FROM zorva_pec.acerto_lote al WHERE al.id_acerto = CAST(:ID_ACERTO AS numeric)";

// The settlement without its advances.
constexpr platform::TextConstant kGravaValores = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto
   SET icms_origem_frete = 0, valor_bruto = :VALOR_BRUTO, valor_adiantamento = :VALOR_ADIANTAMENTO,
       valor_liquido = :VALOR_LIQUIDO, valor_despesas = 0, valor_funrural = :VALOR_FUNRURAL, adiantamento_compra = 0
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The advances still available to a settlement (the deductions dialog) or still pending at its
// closing, in three kinds: the order's own, those of the rancher's other orders, and the financial
// advance titles of the rancher and its head office; each amount already held, reserved or
// reimbursed is subtracted once. The markers in capitals are where the two lists differ
// (sqlDisponiveis).
constexpr platform::TextConstant kDisponiveis = uR"SQL(WITH par AS (
  SELECT CAST(:ID_ORDEM_COMPRA_GADO AS numeric) AS ordem, CAST(/*PECUARISTA*/ AS numeric) AS pecuarista,
         CAST(:CODIGO_EMPRESA AS numeric) AS empresa/*DATA_ENTRADA*/),
-- the rancher and the suppliers of the same head-office tax number
matriz AS (
  SELECT coalesce(nullif(f.cgc_matriz, ''), f.cgc) AS cgc
    FROM zorva_mat.fornecedor f JOIN par ON f.codigo_fornecedor = par.pecuarista),
fornecedores AS (
  SELECT f.codigo_fornecedor, f.id_entidade
    FROM zorva_mat.fornecedor f CROSS JOIN par
   WHERE f.codigo_fornecedor = par.pecuarista
      OR EXISTS (SELECT 1 FROM matriz m WHERE m.cgc IS NOT NULL AND (f.cgc_matriz = m.cgc OR f.cgc = m.cgc))),
-- what the reimbursement titles of a supplier advance gave back, still owe and received nominally
ressarcimento AS (
  SELECT af.sequencial_titulo_pagar,
         sum(coalesce(tr.valor, 0)
             - zorva_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber, localtimestamp(0))) AS ressarcido,
         sum(zorva_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber, localtimestamp(0))) AS aberto,
         sum(zorva_fin.pkg_titulo_receber__valor_recebido_nominal(tr.sequencial_titulo_receber)) AS recebido
    FROM zorva_fin.adiantamento_fornecedor af
    JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = af.sequencial_titulo_pagar
    JOIN zorva_fin.adiantamento_resarcimento ar ON ar.sequencial_adiantamento_fornecedor = af.sequencial_adiantamento_fornecedor
    JOIN zorva_fin.titulo_receber tr ON tr.sequencial_titulo_receber = ar.sequencial_titulo_receber
   WHERE tp.origem = 'A'
     AND coalesce(af.situacao_aprovacao, ' ') <> 'R'
     AND EXISTS (SELECT 1 FROM zorva_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
     AND NOT EXISTS (SELECT 1 FROM zorva_ven.adiantamento_viagem v
                      WHERE v.sequencial_adiantamento_fornecedor = af.sequencial_adiantamento_fornecedor)
   GROUP BY af.sequencial_titulo_pagar),
-- advance rows held by entry invoices: through a settlement's invoice group or by a real
-- settlement; each row counts once
em_notas AS (
  SELECT ane.codigo_empenho, coalesce(ane.sequencial_titulo_pagar, ane.id_adiantamento_compra_gado) AS chave, ane.valor
    FROM zorva_pec.adiantamento_nota_entrada ane
   WHERE EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf WHERE anf.sequencial_nota_entrada = ane.sequencial_nota_entrada)
      OR EXISTS (SELECT 1 FROM zorva_pec.acerto a WHERE a.id_acerto = ane.id_acerto AND a.situacao_acerto = 'R')),
adiantamentos AS (
  -- the order's own advances
  SELECT coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado) AS chave,
         coalesce(a.valor, 0)
         - (SELECT coalesce(sum(t.valor), 0) FROM zorva_pec.temp_adiantamento_nota_entrada t
             WHERE t.id_ordem_compra_gado = par.ordem
               AND t.id_adiantamento_compra_gado = coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado)
               AND t.codigo_empenho IS NOT DISTINCT FROM a.codigo_empenho)
         - (SELECT coalesce(sum(n.valor), 0) FROM em_notas n
             WHERE n.chave = coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado)
               AND n.codigo_empenho IS NOT DISTINCT FROM a.codigo_empenho)
         - coalesce(r.ressarcido, 0) AS valor,
         CAST(0 AS numeric) AS ressarcimento_aberto, a.tipo, 'ORDEM COMPRA - ' || a.tipo AS desc_tipo,
         to_char(a.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS descricao_empenho, a.codigo_empenho,
         b.nome AS descricao, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END AS titulo_pagar,
         o.codigo_empresa, /*EMISSAO_ORDEM*/ AS extra
    FROM zorva_pec.adiantamento_compra_gado a
    JOIN par ON a.id_ordem_compra_gado = par.ordem
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
    LEFT JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
    LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = a.codigo_empenho
    LEFT JOIN ressarcimento r ON r.sequencial_titulo_pagar = a.sequencial_titulo_pagar
  UNION ALL
  -- advances of the rancher's other orders, once such an order has a settlement (with a payable title only in the
  -- deductions)
  SELECT coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado),
         coalesce(a.valor, 0)
         - (SELECT coalesce(sum(t.valor), 0) FROM zorva_pec.temp_adiantamento_nota_entrada t
             WHERE t.id_adiantamento_compra_gado = coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado)
               AND t.codigo_empenho IS NOT DISTINCT FROM a.codigo_empenho)
         - (SELECT coalesce(sum(n.valor), 0) FROM em_notas n
             WHERE n.chave = coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado)
               AND n.codigo_empenho IS NOT DISTINCT FROM a.codigo_empenho)
         - coalesce(r.ressarcido, 0),
         0, a.tipo, 'ORDEM COMPRA - ' || a.id_ordem_compra_gado,
         to_char(a.codigo_empenho, 'FM00000000') || ' ' || e.descricao, a.codigo_empenho,
         b.nome, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END, o.codigo_empresa, /*EMISSAO_ORDEM*/
    FROM zorva_pec.adiantamento_compra_gado a
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
    JOIN par ON o.codigo_empresa = par.empresa AND o.id_ordem_compra_gado <> par.ordem
    LEFT JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
    LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = a.codigo_empenho
    LEFT JOIN ressarcimento r ON r.sequencial_titulo_pagar = a.sequencial_titulo_pagar
   WHERE /*COM_TITULO*/coalesce(a.tipo, ' ') <> 'ICMS COMPRA'
     AND EXISTS (SELECT 1 FROM fornecedores f WHERE f.id_entidade = o.id_entidade_proprietario)
     AND EXISTS (SELECT 1 FROM zorva_pec.acerto x WHERE x.id_ordem_compra_gado = o.id_ordem_compra_gado)
  UNION ALL
  -- financial advance titles of the rancher and the same head office
  SELECT tp.sequencial_titulo_pagar,
         coalesce(tp.valor, 0) - zorva_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(tp.sequencial_titulo_pagar)
         - (SELECT coalesce(sum(t.valor), 0) FROM zorva_pec.temp_adiantamento_nota_entrada t
             WHERE t.id_adiantamento_compra_gado = tp.sequencial_titulo_pagar)
         - (SELECT coalesce(sum(n.valor), 0) FROM em_notas n WHERE n.chave = tp.sequencial_titulo_pagar)
         - coalesce(r.recebido, 0),
         coalesce(r.aberto, 0), 'FINANCEIRO', 'FINANCEIRO', NULL, NULL, tp.descricao, 1, tp.codigo_empresa,
         /*EMISSAO_FINANCEIRO*/
    FROM zorva_fin.titulo_pagar tp
    CROSS JOIN par
    LEFT JOIN ressarcimento r ON r.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
   WHERE tp.origem = 'A'/*PAGO*/
     AND tp.codigo_fornecedor IN (SELECT f.codigo_fornecedor FROM fornecedores f)
     AND EXISTS (SELECT 1 FROM zorva_fin.adiantamento_fornecedor af
                  WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar AND af.codigo_empresa = par.empresa)
     AND NOT EXISTS (SELECT 1 FROM zorva_pec.adiantamento_compra_gado a
                      WHERE a.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
     AND ((NOT EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota vn
                        WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
           AND tp.sequencial_nota_entrada IS NULL)
          OR coalesce(tp.valor, 0) > (SELECT coalesce(sum(vn.valor), 0) FROM zorva_mat.vencimentos_nota vn
                                       WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
                                     + coalesce(r.recebido, 0)))
SELECT /*PRG# 3331*/ x.chave, x.valor AS "Valor", x.ressarcimento_aberto AS "ressarcimento_Aberto", x.tipo AS "Tipo",
       x.desc_tipo, x.descricao_empenho, x.codigo_empenho, x.descricao, x.titulo_pagar, x.codigo_empresa,
       x.extra AS /*EXTRA*/, sum(x.valor) OVER () AS valor_total
  FROM adiantamentos x
 WHERE x.valor - x.ressarcimento_aberto > 0/*ATE_ENTRADA*/
 ORDER BY x.chave)SQL";

// The key comes from the sequence inside the INSERT and RETURNING hands it back, so no second
// query is needed to learn it. Sequence values are not given back on rollback, so gaps between
// keys are normal.
constexpr platform::TextConstant kGravaJustificativa =
    uR"SQL(INSERT INTO /*PRG# 8831*/ zorva_pec.log_adiantamento (id_log_adiantamento, id_acerto, justificativa)
VALUES (nextval('zorva_pec.sq_log_adiantamento'), CAST(:ID_ACERTO AS numeric), :JUSTIFICATIVA)
RETURNING id_log_adiantamento)SQL";

// The deductions list (`pendentes` false), or the pending list: with the date each advance was
// issued (its payable title's, the entry date without one) up to the entry date, the other orders'
// advances also without a title, the financial titles only once paid.
QString sqlDisponiveis(bool pendentes)
{
    // Each marker is written as an SQL comment inside kDisponiveis. Some replacements depend on
    // each other: par.data_entrada exists only when DATA_ENTRADA is filled, and both EMISSAO_ORDEM
    // and ATE_ENTRADA read it in the pending list. The extra column must also keep one type across
    // the three UNION branches, a title key in the deductions and a date in the pending list, so
    // EMISSAO_ORDEM and EMISSAO_FINANCEIRO have to change together.
    const std::pair<const char *, const char *> marcas[] = {
        {"/*PECUARISTA*/", pendentes ? ":CODIGO_FORNECEDOR" : ":CODIGO_PECUARISTA"},
        {"/*DATA_ENTRADA*/", pendentes ? ",\n         CAST(:DATA_ENTRADA_NOTA AS timestamp) AS data_entrada" : ""},
        {"/*EMISSAO_ORDEM*/",
         pendentes ? "CASE WHEN a.sequencial_titulo_pagar IS NULL THEN par.data_entrada\n"
                     "              ELSE (SELECT tp.data_emissao FROM zorva_fin.titulo_pagar tp\n"
                     "                     WHERE tp.sequencial_titulo_pagar = a.sequencial_titulo_pagar) END"
                   : "a.sequencial_titulo_pagar"},
        {"/*COM_TITULO*/", pendentes ? "" : "a.sequencial_titulo_pagar IS NOT NULL\n     AND "},
        {"/*EMISSAO_FINANCEIRO*/", pendentes ? "tp.data_emissao" : "tp.sequencial_titulo_pagar"},
        {"/*PAGO*/", pendentes ? "\n     AND tp.data_baixa IS NOT NULL" : ""},
        {"/*EXTRA*/", pendentes ? "data_emissao" : "sequencial_titulo_pagar"},
        {"/*ATE_ENTRADA*/", pendentes ? "\n   AND x.extra <= (SELECT par.data_entrada FROM par)" : ""},
    };
    // Works on a copy, so the shared template keeps its markers for the next call, which may ask
    // for the other list.
    QString sql = kDisponiveis;
    // Every occurrence is replaced, which EMISSAO_ORDEM needs because it stands in both order
    // branches. The order of the table does not matter, as no replacement text contains another
    // marker. A marker misspelt here would stay in the SQL as a mere comment, and PECUARISTA, for
    // one, would leave an empty CAST.
    for (const auto &[marca, texto] : marcas)
        sql.replace(QLatin1String(marca), QLatin1String(texto));
    return sql;
}

// The working set's query is borrowed from the module that also posts the set in Inclui, so the
// count, the locks and the value check share one definition of it. The templates rely on its
// columns id_adiantamento_compra_gado, titulo_pagar and valor, and callers bind
// ID_ORDEM_COMPRA_GADO for it.
QString conjunto()
{
    return gera_nota_entrada_financeiro::SqlConjuntoAdiantamentos();
}
QString sqlContaConjunto()
{
    return QString(kContaConjunto).arg(conjunto());
}
// One arg call fills both places marked %1. In each staged row titulo_pagar tells which table its
// key belongs to: 1 a payable title, 0 an order advance. The counts only make the locking
// subqueries run, and Inclui ignores their sum; the nesting is needed because PostgreSQL refuses
// FOR UPDATE beside an aggregate at the same level.
QString sqlTravaFontes()
{
    return QString(kTravaFontes).arg(conjunto());
}
// Staged rows are summed by key first, so two rows of 200 for one advance weigh as 400. With an
// advance of 1000 of which invoices hold 700, staging 300 gives 1000 and passes, while staging 400
// gives 1100 and returns the key. Only the lowest such key comes back, even when several advances
// exceed their value.
QString sqlJaIncluido()
{
    return QString(kJaIncluido).arg(conjunto());
}
// The tab's own list serves as the filter, so the lock and the sum cover just the rows the user
// sees; a row of the invoice that the list leaves out is neither counted nor locked. The IN test
// takes each row once, and the one named parameter serves both the outer query and the list inside
// it.
QString sqlTravaLinhas()
{
    return QString(kTravaLinhas).arg(QString(kAdiantamentosNota));
}
// Built on the same list as sqlTravaLinhas, so the rows deleted are chosen as the summed ones
// were. The DELETE returns the title keys to the UPDATE in one statement, because the rows that
// name those titles are gone afterwards. A title is released only while it still points to this
// invoice; one tied to another invoice keeps its tie.
QString sqlExcluiLinhas()
{
    return QString(kExcluiLinhas).arg(QString(kAdiantamentosNota));
}

// A zero key is bound as the number 0, not as null, which Inclui relies on when the settlement has
// no entry invoice.
QVariant id(Id v)
{
    return QVariant::fromValue(v);
}
QVariant moeda(Currency c)
{
    return platform::toVariant(c);
}

} // namespace

// Statements with markers or %1 are registered through the functions that complete them, since the
// bare templates are not valid SQL. kDisponiveis therefore appears twice, once for each of its two
// lists.
ZORVA_SQL_UNIT({"kTravaAcerto", kTravaAcerto}, {"kContaConjunto", &sqlContaConjunto}, {"kTravaFontes", &sqlTravaFontes},
               {"kJaIncluido", &sqlJaIncluido}, {"kEsvaziaConjunto", kEsvaziaConjunto},
               {"kGravaAdiantamento", kGravaAdiantamento}, {"kAdiantamentosNota", kAdiantamentosNota},
               {"kTravaLinhas", &sqlTravaLinhas}, {"kExcluiLinhas", &sqlExcluiLinhas}, {"kGravaValores", kGravaValores},
               {"kPrimeiroLote", kPrimeiroLote}, {"SqlVerificaAdiantamento", &SqlVerificaAdiantamento},
               {"SqlAdiantamentosDisponiveis", &SqlAdiantamentosDisponiveis},
               {"kGravaJustificativa", kGravaJustificativa});

// Exclui locks and deletes by this same list, so a change to the rows it returns also changes what
// a removal takes out of the invoice. The column id_adiantamento_nota_entrada has to stay, because
// both of those statements select it.
QString SqlAdiantamentosNota()
{
    return QString(kAdiantamentosNota);
}

// An order advance without a payable title takes the entry date as its own date, so the date limit
// does not exclude it. One with a title is judged by the title's issue date: issued on the 12th,
// it is not pending for an entry on the 10th.
QString SqlVerificaAdiantamento()
{
    return sqlDisponiveis(true);
}

// An order advance of 1000 with 200 staged, 300 held by invoices and 100 reimbursed is listed with
// 400. A financial title must also exceed its reimbursement still open: 1000 less 200 received
// leaves 800, and with 800 still open the row is dropped.
QString SqlAdiantamentosDisponiveis()
{
    return sqlDisponiveis(false);
}

// Only JaIncluido uses the key carried in the refusal, to name the advance the user has to choose
// again; the other texts are fixed.
QString Texto(const Recusa &r)
{
    switch (r.tipo) {
    case Recusa::Tipo::Encerrado: return QStringLiteral("Atenção! Acerto já foi encerrado. Por favor, verifique!");
    case Recusa::Tipo::SemNotaEntrada:
        return QStringLiteral("Não existe Nota de Entrada gerada para lançar Adiantamentos!");
    case Recusa::Tipo::JaIncluido:
        return QStringLiteral("O adiantamento %1 já foi lançado em Nota de Entrada por outro usuário até o seu valor. "
                              "Escolha novamente os adiantamentos em \"Parâmetros para o Acerto\".")
            .arg(r.chave);
    case Recusa::Tipo::JustificativaCurta:
        return QStringLiteral("É necessário informar uma justificativa contendo ao menos 3 caracteres.");
    }
    // Reached only with a value outside the cases above. Having no default branch lets the
    // compiler warn when a new kind of refusal is added without its text.
    return {};
}

// Deleting from an order with nothing staged simply affects no row, so the call may be repeated.
void EsvaziaConjunto(Database &db, Id idOrdemCompra)
{
    platform::db::executeSql(db, kEsvaziaConjunto, {{"id_ordem_compra_gado", id(idOrdemCompra)}});
}

// The refusals all return before the posting, the emptying and the update, so a refused call
// leaves the working set as it was. The locks already taken still last until the caller's
// transaction ends.
std::variant<Incluidos, Recusa> Inclui(Database &db, const Inclusao &e)
{
    // The settlement is locked first, so its closed flag and order cannot change under the steps
    // below. FOR UPDATE OF a locks that row alone; the entry invoice number comes from a subquery
    // and is only read.
    const platform::db::Row a = platform::db::selectRow(
        db, kTravaAcerto, {{"ID_ACERTO", id(e.idAcerto)}, {"ID_ACERTO_NOTA_FISCAL", id(e.idAcertoNotaFiscal)}});
    // A null flag reads as 0 through the query's coalesce, so a settlement never marked as closed
    // counts as open.
    if (a[QStringLiteral("ENCERRADO")].asInteger() == 1)
        return Recusa{Recusa::Tipo::Encerrado};
    const Id ordem = a[QStringLiteral("ID_ORDEM_COMPRA_GADO")].asId();
    Incluidos r;
    // The number is null when the invoice group belongs to another settlement as well as when it
    // has no entry invoice yet. Both become 0, which stands for no invoice from here on.
    r.notaEntrada = a[QStringLiteral("NOTA_ENTRADA")].isNull() ? 0 : a[QStringLiteral("NOTA_ENTRADA")].asId();
    // Only settlements flagged as legal entity post their staged advances. For the others the
    // block is skipped, but the working set is still emptied and the stored advance still
    // rewritten.
    if (a[QStringLiteral("ACERTO_PESSOA_JURIDICA")].asInteger() == 1) {
        const int linhas =
            platform::db::selectValue(db, sqlContaConjunto(), {{"ID_ORDEM_COMPRA_GADO", id(ordem)}}).toInt();
        if (linhas > 0) {
            // The invoice is required only when something is staged. With an empty working set a
            // settlement without an invoice goes on, and its advance is stored as 0.
            if (r.notaEntrada == 0)
                return Recusa{Recusa::Tipo::SemNotaEntrada};
            // Two clerks including the same advance take turns on it; the second finds it held.
            platform::db::selectValue(db, sqlTravaFontes(), {{"ID_ORDEM_COMPRA_GADO", id(ordem)}});
            // This has to be a separate statement after the locking one. Under PostgreSQL's
            // default isolation each statement sees what was committed before it began, so after
            // waiting for another clerk this check counts the rows that clerk posted; merged into
            // the locking query, it could still judge by the earlier state.
            const QVariant retido =
                platform::db::selectValue(db, sqlJaIncluido(), {{"ID_ORDEM_COMPRA_GADO", id(ordem)}});
            // The query returns a row only for an advance that would exceed its value, so a null
            // here means that the whole working set fits.
            if (!retido.isNull())
                return Recusa{Recusa::Tipo::JaIncluido, retido.toLongLong()};
            erros_postagem::ComMensagem(
                QStringLiteral("Problemas ao Incluir Adiantamento Nota de Entrada (Acerto): \r"),
                [&] { gera_nota_entrada_financeiro::IncluiAdiantamentosConjunto(db, ordem, r.notaEntrada, false); });
            // Uses the count taken before the posting, because the working set is about to be
            // emptied and could no longer be counted.
            r.linhas = linhas;
        }
        // Must follow the posting, which is given only the order and not the rows. It must not be
        // skipped either: a posted row left in the set would be subtracted twice in the available
        // list. With 400 of 1000 posted, that list would show 200 instead of 600.
        EsvaziaConjunto(db, ordem);
    }
    // The advance is summed afresh from the invoice instead of being added to the stored one, so
    // the old value does not matter: titles of 300 already held and 200 just posted give 500.
    // Without an invoice, 0 is bound, and the sum is 0 when no row carries that number.
    r.adiantamento = platform::db::variantToCurrency(platform::db::selectValue(
        db, kGravaAdiantamento, {{"NOTA", id(r.notaEntrada)}, {"ID_ACERTO", id(e.idAcerto)}}));
    return r;
}

// The steps build on one another: the settlement is read, the listed rows are locked and summed,
// the gross value and the Funrural are computed again, the rows are deleted, and the new values
// are stored and copied into the record that is finally posted.
Excluidos Exclui(Database &db, const Exclusao &e)
{
    postagem_acerto::Acerto a = postagem_acerto::LeAcerto(db, e.idAcerto, e.categoriaEntrada, e.numeroLote);
    postagem_acerto::VerificaNotaLida(a, e.notaLida);
    Excluidos r;
    // Count and sum come from one locked read, so no other transaction can alter or delete these
    // rows between the summing and the DELETE further down.
    const platform::db::Row linhas =
        platform::db::selectRow(db, sqlTravaLinhas(), {{"sequencial_nota_entrada", id(e.notaEntrada)}});
    r.linhas = linhas[QStringLiteral("LINHAS")].asInteger();
    // With nothing listed the method stops here: no recalculation, no update and no posting, so
    // the settlement's stored freight ICMS and expenses are not reset to zero.
    if (r.linhas == 0)
        return r;
    r.removido = linhas[QStringLiteral("VALOR")].asCurrency();

    // Gross value G and Funrural F without the advances.
    calculo_acerto::Entrada s;
    // The lot being added, else the settlement's first lot, with which the items are counted.
    s.idLoteAbate = e.numeroLote != 0
                        ? e.numeroLote
                        : platform::db::selectValue(db, kPrimeiroLote, {{"ID_ACERTO", id(a.idAcerto)}}).toLongLong();
    // The fallback lot above is the one with the lowest key, not the one linked first: with lots
    // 12 and 7 it is 7. When the settlement has no lot, min gives null and the lot becomes 0.
    s.idAcerto = a.idAcerto;
    s.codigoEmpresa = a.codigoEmpresa;
    s.aliquotaFunrural = a.aliquotaFunrural;
    s.situacao = 1;
    s.uf = a.uf;
    // Counts the items for the lot and the settlement together, so s.idLoteAbate must be settled
    // before this query runs.
    s.quantidadeItem = platform::db::selectValue(db, lotes_acerto::SqlQuantidadeItens(),
                                                 {{"ID_LOTE_ABATE", id(s.idLoteAbate)}, {"ID_ACERTO", id(a.idAcerto)}})
                           .toInt();
    s.valorIncentivo = a.valorIncentivo;
    s.ratearItensValorUn = a.agrupar;
    // Over every lot of the settlement, as the deductions write its gross value (the totals of
    // the lot the window's list stands on would leave the settlement's other lots out).
    const calculo_acerto::SubTotal sub = calculo_acerto::CalculaSubTotal(db, s);
    // G does not yet contain the ICMS at origin, which is added below to both the gross and the
    // net value.
    const Currency G = sub.subtotalNota;
    const Currency F = sub.funrural;

    // The advances out of the invoice, their titles free again, the settlement's new values.
    platform::db::executeSql(db, sqlExcluiLinhas(), {{"sequencial_nota_entrada", id(e.notaEntrada)}});
    // Only the removed sum leaves the advance, and whatever remains still lowers the net value.
    // With ICMS at origin 50, G 10000, a stored advance of 1000 and 600 removed, the advance
    // becomes 400, the gross value 10050 and the net value 9650.
    r.valorAdiantamento = a.valorAdiantamento - r.removido;
    r.valorBruto = a.icmsOrigem + G;
    r.valorLiquido = a.icmsOrigem + G - r.valorAdiantamento;
    r.funrural = F;
    // Besides the values bound here, the statement itself sets the freight ICMS, the expenses and
    // the purchase advance to zero.
    platform::db::executeSql(db, kGravaValores,
                             {{"VALOR_BRUTO", moeda(r.valorBruto)},
                              {"VALOR_ADIANTAMENTO", moeda(r.valorAdiantamento)},
                              {"VALOR_LIQUIDO", moeda(r.valorLiquido)},
                              {"VALOR_FUNRURAL", moeda(F)},
                              {"ID_ACERTO", id(a.idAcerto)}});
    // The record in memory was read before the update, so the seven columns just written are
    // repeated in it. Posta receives this record and would otherwise be handed the old amounts. A
    // column added to kGravaValores needs its counterpart here.
    a.icmsOrigemFrete = Currency();
    a.valorBruto = r.valorBruto;
    a.valorAdiantamento = r.valorAdiantamento;
    a.valorLiquido = r.valorLiquido;
    a.valorDespesas = Currency();
    a.valorFunrural = F;
    a.adiantamentoCompra = Currency();

    // Posted as the window posts its record while the settlement is computed.
    postagem_acerto::Entrada p;
    // Copies the whole form part of the request in one assignment, so a field added to Formulario
    // travels along without a change here. It comes first so that the individual assignments below
    // are not overwritten by it.
    static_cast<postagem_acerto::Formulario &>(p) = e;
    p.idAcerto = a.idAcerto;
    p.modo = e.modo;
    p.gerandoAcerto = true;
    p.numeroLote = e.numeroLote;
    // The rate posted is the one the caller sends in valorCalculado, while the subtotal above was
    // computed with the settlement's stored rate.
    p.aliquotaFunrural = e.valorCalculado;
    p.notaLida = e.notaLida;
    // Runs last, once the rows are gone and the record carries the new values; its outcome goes
    // back to the caller with the amounts removed and recomputed.
    r.postagem = postagem_acerto::Posta(db, a, p);
    return r;
}

// Asks the pending list itself whether it has a row, so this answer and the list cannot disagree.
// An invalid entry date is bound as null; the date limit then holds for no row and the answer is
// false.
bool ExistemPendentes(Database &db, const Pendencia &p)
{
    return platform::db::rowExists(
        db, SqlVerificaAdiantamento(),
        {{"ID_ORDEM_COMPRA_GADO", id(p.idOrdemCompra)},
         {"CODIGO_FORNECEDOR", id(p.codigoFornecedor)},
         {"CODIGO_EMPRESA", id(p.codigoEmpresa)},
         {"DATA_ENTRADA_NOTA",
          p.dataEntradaNota.isValid() ? QVariant(platform::makeDateTime(p.dataEntradaNota)) : QVariant()}});
}

// The length is tested before the database is touched: a text of 2 characters or an empty one is
// refused, and one of 3 is stored. On success the variant holds the key of the new log row.
std::variant<Id, Recusa> GravaJustificativa(Database &db, Id idAcerto, const QString &justificativa)
{
    if (justificativa.size() < 3)
        return Recusa{Recusa::Tipo::JustificativaCurta};
    return platform::db::selectValue(db, kGravaJustificativa,
                                     {{"ID_ACERTO", id(idAcerto)}, {"JUSTIFICATIVA", justificativa}})
        .toLongLong();
}

} // namespace adiantamentos_acerto
