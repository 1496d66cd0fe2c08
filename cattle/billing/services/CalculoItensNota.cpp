/*
 * Computes and stores the items of an entry invoice almost wholly in SQL; the C++ only composes
 * texts, binds values and reads rows. There are two calculations: one per species and unit, with
 * charges spread over the rows, and one grouped by species and unit price. The read functions
 * return a calculation as a list, while the writers embed the same text in an insert or update, so
 * no computed value travels through the client. Each write is followed by tax generation, which
 * needs the items already stored. Nothing here opens or commits a transaction, so items and taxes
 * are undone together only when the caller runs both in one.
 */
#include "CalculoItensNota.h"

#include "ErrosPostagem.h"
#include "PrecosLote.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;
using platform::db::Query;

namespace calculo_itens_nota {

namespace {

// Q_CalculaItensNota; %1 stands for the settled heads of a price row.
constexpr platform::TextConstant kCalculaItensNota = uR"SQL(WITH par AS (
  SELECT CAST(:ID_ACERTO AS numeric) AS id_acerto, CAST(:ID_LOTE_ABATE AS numeric) AS id_lote,
         CAST(:ALIQUOTA_FUNRURAL AS numeric) AS aliquota, CAST(:SITUACAO AS numeric) AS situacao,
         CAST(:DESTACA_FUNRURAL AS numeric) AS destaca, CAST(:DESPESA AS numeric) AS despesa,
         CAST(:UF AS varchar) AS uf, CAST(:ADIANTAMENTO_ICMS AS numeric) AS adiantamento_icms,
         CAST(:VALOR_OCORRENCIA AS numeric) AS valor_ocorrencia, CAST(:CODIGO_EMPRESA AS numeric) AS codigo_empresa),
emp AS (
  SELECT upper(coalesce(pm.unidade_medida_nota_entrada, 'CB')) AS unidade, coalesce(pm.ratear_icms_itens, 0) AS ratear,
         coalesce(pm.soma_devolucao_nota_entrada, 0) AS soma_devolucao,
         pm.id_especie_graxa_macho, pm.id_especie_graxa_femea,
         CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(par.codigo_empresa) = '@' THEN 15 ELSE 1 END
           AS divisor,
         coalesce((SELECT e.codigo_regiao_uf FROM zorva_mat.estado e WHERE e.uf = par.uf), ' ') AS regiao,
         coalesce(zorva_pec.pkg_acerto__valor_devolucao_acerto(par.id_acerto), 0) AS devolucao
    FROM par LEFT JOIN zorva_pec.parametros pm ON pm.codigo_empresa = par.codigo_empresa),
lotes AS (
  SELECT l.id_lote_abate, coalesce(l.qtde_graxa_boi, 0) AS graxa_boi, coalesce(l.qtde_graxa_vaca, 0) AS graxa_vaca,
         CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END AS tipo_peso,
         coalesce(o.funrural_livre, 0) AS funrural_livre,
         coalesce(zorva_pec.pkg_acerto__imprime_despesas_acessorias(o.id_ordem_compra_gado), 0) AS imprime,
         EXISTS (SELECT 1 FROM zorva_pec.nota_fiscal_produtor nf
                   JOIN zorva_pec.item_nota_fiscal_produtor i ON i.id_nota_fiscal_produtor = nf.id_nota_fiscal_produtor
                  WHERE nf.id_ordem_compra_gado = o.id_ordem_compra_gado) AS tem_nfp
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE l.id_lote_abate IN (SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al, par WHERE al.id_acerto = par.id_acerto
                             UNION SELECT par.id_lote FROM par)),
precos AS (
  SELECT p.id_lote_abate, p.id_especie_gado_nota AS especie, p.tipo_peso, lt.tipo_peso AS tipo_ordem,
         coalesce(t.graxaria, 0) = 1 AS graxa, coalesce(p.quantidade, 0) AS quantidade,
         %1 AS quantidade_acerto, coalesce(p.peso_liquido, 0) AS peso_liquido,
         coalesce(p.valor_unitario, 0) AS valor_unitario
    FROM zorva_pec.lote_abate_preco p
    JOIN lotes lt ON lt.id_lote_abate = p.id_lote_abate
    LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
   WHERE coalesce(p.peso, 0) > 0),
camada1 AS (
  SELECT g.id_lote_abate, g.especie, g.abatido, g.acertado,
         CASE WHEN lt.funrural_livre <> 1 THEN g.valor
              WHEN NOT lt.tem_nfp THEN NULL
              WHEN par.uf = 'SP' THEN g.valor / (100 - par.aliquota) * 100
              ELSE (g.valor + i.i) / (100 - par.aliquota) * 100 - i.i END - emp.devolucao AS valor
    FROM (SELECT x.id_lote_abate, x.especie,
                 CASE WHEN x.unidade = 'KG' THEN x.quilos ELSE x.cabecas END AS abatido,
                 CASE WHEN x.unidade = 'KG' THEN x.quilos ELSE x.cabecas_acerto END AS acertado, x.valor
            FROM (SELECT p.id_lote_abate, p.especie, emp.unidade,
                         coalesce(sum(p.peso_liquido) FILTER (WHERE p.tipo_peso = p.tipo_ordem), 0)
                         - CASE WHEN min(p.tipo_ordem) = 'V'
                                THEN coalesce(sum(p.quantidade_acerto) FILTER (WHERE p.graxa AND p.tipo_peso = 'M'), 0)
                                ELSE 0 END AS quilos,
                         coalesce(sum(p.quantidade) FILTER (WHERE p.tipo_peso = p.tipo_ordem AND NOT p.graxa), 0) AS cabecas,
                         coalesce(sum(p.quantidade_acerto) FILTER (WHERE p.tipo_peso = p.tipo_ordem AND NOT p.graxa), 0)
                           AS cabecas_acerto,
                         coalesce(sum(p.valor_unitario * p.peso_liquido) FILTER (WHERE p.tipo_peso = p.tipo_ordem), 0)
                           / emp.divisor AS valor
                    FROM precos p CROSS JOIN emp
                   GROUP BY p.id_lote_abate, p.especie, emp.unidade, emp.divisor
                  HAVING count(*) FILTER (WHERE p.tipo_peso = p.tipo_ordem) > 0) x) g
    JOIN lotes lt ON lt.id_lote_abate = g.id_lote_abate
    CROSS JOIN par CROSS JOIN emp
    CROSS JOIN LATERAL (SELECT CASE WHEN lt.imprime <> 0 THEN par.adiantamento_icms ELSE 0 END AS i) i),
camada2 AS (
  SELECT c.especie,
         CASE WHEN par.situacao = 1 OR c.abatido = c.acertado THEN c.acertado ELSE c.abatido - c.acertado END AS quantidade,
         CASE WHEN par.situacao = 1 OR c.abatido = c.acertado THEN c.valor / nullif(c.acertado, 0)
              ELSE c.valor / (c.abatido - c.acertado) END AS valor_unitario
    FROM camada1 c CROSS JOIN par),
camada3 AS (
  SELECT c.especie, sum(c.quantidade) AS quantidade, round(sum(c.valor_unitario * c.quantidade), 2) AS subtotal
    FROM camada2 c
   WHERE c.quantidade <> 0
   GROUP BY c.especie),
camada4 AS (
  SELECT c.especie, c.quantidade,
         CASE WHEN emp.regiao = 'DE' THEN 0
              ELSE coalesce(round(a.a * ((c.subtotal * 100) / nullif(t.total, 0)) / 100, 2), 0) END AS icms,
         c.subtotal - coalesce(c.subtotal / nullif(t.total, 0), 0) * par.despesa AS subtotal
    FROM camada3 c
    CROSS JOIN par CROSS JOIN emp
    CROSS JOIN (SELECT sum(subtotal) AS total FROM camada3) t
    CROSS JOIN (SELECT CASE WHEN coalesce(max(lt.imprime), 0) <> 0 THEN par.adiantamento_icms ELSE 0 END AS a
                  FROM lotes lt CROSS JOIN par GROUP BY par.adiantamento_icms) a),
camada5 AS (
  SELECT c.especie, c.quantidade, emp.unidade,
         c.subtotal - CASE WHEN par.destaca = 0 THEN ((c.subtotal + c.icms) * par.aliquota) / 100 ELSE 0 END
                    + CASE WHEN emp.ratear = 1 THEN c.icms ELSE 0 END AS subtotal
    FROM camada4 c CROSS JOIN par CROSS JOIN emp),
graxa AS (
  SELECT lt.id_lote_abate, s.especie, s.quantidade, lt.tipo_peso
    FROM lotes lt
    CROSS JOIN emp
    CROSS JOIN LATERAL (VALUES (emp.id_especie_graxa_macho, lt.graxa_boi), (emp.id_especie_graxa_femea, lt.graxa_vaca))
      AS s (especie, quantidade)
   WHERE s.quantidade > 0),
camada6 AS (
  SELECT especie, quantidade, unidade, subtotal FROM camada5
  UNION ALL
  SELECT d.id_especie_gado, coalesce(d.quantidade, 0), emp.unidade, coalesce(d.quantidade, 0) * coalesce(d.valor_unitario, 0)
    FROM zorva_pec.acerto_devolucao d
    JOIN zorva_pec.acerto a ON a.id_acerto = d.id_acerto
    CROSS JOIN par CROSS JOIN emp
   WHERE d.id_acerto = par.id_acerto
     AND coalesce(a.acerto_pessoa_juridica, 0) = 0
     AND emp.soma_devolucao = 1
  UNION ALL
  SELECT g.especie,
         sum(g.quantidade - CASE WHEN emp.unidade = 'KG' AND g.tipo_peso = 'V'
                                 THEN 0.5 * CASE WHEN dif.n > 0 THEN dif.n ELSE tip.n END ELSE 0 END),
         'CB', 0
    FROM graxa g
    CROSS JOIN emp
    CROSS JOIN LATERAL (
      SELECT count(*) AS n FROM zorva_pec.carcaca_pesagem cp
       WHERE cp.id_lote_abate = g.id_lote_abate AND cp.id_especie_gado = g.especie
         AND EXISTS (SELECT 1 FROM zorva_pec.registro_abate_dif r WHERE r.id_carcaca_pesagem = cp.id_carcaca_pesagem)
         AND (cp.sequencial_conta_corrente1 IS NULL) <> (cp.sequencial_conta_corrente2 IS NULL)) dif
    CROSS JOIN LATERAL (
      SELECT count(*) AS n FROM zorva_pec.carcaca_pesagem cp
        JOIN zorva_pec.tipificacao_gado t
          ON t.id_tipificacao_gado = coalesce(cp.id_tipificacao_gado_b, cp.id_tipificacao_gado)
       WHERE cp.id_lote_abate = g.id_lote_abate AND coalesce(t.graxaria, 0) = 1) tip
   GROUP BY g.especie
  UNION ALL
  SELECT m.id_especie_gado, m.quantidade, 'CB', 0
    FROM (SELECT i.id_especie_gado, k.tipo, sum(k.quantidade) AS quantidade
            FROM zorva_pec.lote_abate_curral c
            JOIN lotes lt ON lt.id_lote_abate = c.id_lote_abate
            JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
            CROSS JOIN LATERAL (VALUES ('morto', coalesce(c.quantidade_morto, 0)),
                                       ('emergencia', coalesce(c.quantidade_emergencia, 0))) AS k (tipo, quantidade)
           GROUP BY i.id_especie_gado, k.tipo) m
   WHERE m.quantidade > 0),
camada7 AS (
  SELECT c.especie, c.unidade, sum(c.quantidade) AS quantidade, round(sum(c.subtotal), 2) AS subtotal,
         trunc(sum(c.subtotal) / nullif(sum(c.quantidade), 0), 10) AS valor_unitario,
         par.valor_ocorrencia * round(sum(c.quantidade) / nullif(t.total, 0), 2) AS parte,
         row_number() OVER (ORDER BY c.especie, c.unidade) AS ordem
    FROM camada6 c
    CROSS JOIN par
    CROSS JOIN (SELECT sum(quantidade) AS total FROM camada6) t
   GROUP BY c.especie, c.unidade, par.valor_ocorrencia, t.total),
camada8 AS (
  SELECT c.*,
         CASE WHEN c.ordem = 1 THEN par.valor_ocorrencia - coalesce((SELECT sum(o.parte) FROM camada7 o WHERE o.ordem > 1), 0)
              ELSE coalesce(c.parte, 0) END AS desconto
    FROM camada7 c CROSS JOIN par)
SELECT /*PRG# 3321*/ c.especie, e.descricao AS especie_gado, c.unidade AS unidade_medida_nota_entrada,
       CAST(c.quantidade AS varchar) AS quantidade,
       CASE WHEN par.valor_ocorrencia = 0 THEN c.subtotal ELSE c.subtotal - c.desconto END AS subtotal,
       CAST(CASE WHEN par.valor_ocorrencia = 0 THEN round(c.valor_unitario, 6)
                 ELSE round((c.subtotal - c.desconto) / nullif(c.quantidade, 0), 3) END AS varchar) AS "VALOR UNITARIO"
  FROM camada8 c
  CROSS JOIN par
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.especie
 ORDER BY c.ordem)SQL";

// Q_CalculaItensNotaValorUnitario.
constexpr platform::TextConstant kCalculaItensNotaValorUnitario = uR"SQL(WITH par AS (
  SELECT CAST(:ID_ACERTO AS numeric) AS id_acerto, CAST(:ID_LOTE_ABATE AS numeric) AS id_lote,
         CAST(:CODIGO_EMPRESA AS numeric) AS codigo_empresa),
emp AS (
  SELECT upper(coalesce(pm.unidade_medida_nota_entrada, 'CB')) AS unidade,
         coalesce(pm.agrupar_itens_valor_unitario, 0) AS agrupar, coalesce(pm.soma_devolucao_nota_entrada, 0) AS soma_devolucao
    FROM par LEFT JOIN zorva_pec.parametros pm ON pm.codigo_empresa = par.codigo_empresa),
lotes AS (
  SELECT l.id_lote_abate, CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END AS tipo_peso
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE l.id_lote_abate IN (SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al, par WHERE al.id_acerto = par.id_acerto
                             UNION SELECT par.id_lote FROM par)),
linhas AS (
  SELECT p.id_especie_gado_nota AS especie, p.valor_unitario, p.valor_unitario * p.peso_liquido AS valor_total,
         p.peso_liquido AS quantidade_nota, p.quantidade AS quantidade_cabeca
    FROM zorva_pec.lote_abate_preco p
    JOIN lotes lt ON lt.id_lote_abate = p.id_lote_abate AND p.tipo_peso = lt.tipo_peso
    LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
    CROSS JOIN emp
   WHERE coalesce(t.graxaria, 0) <> 1 AND coalesce(p.peso, 0) > 0 AND emp.unidade = 'KG' AND emp.agrupar = 1
  UNION ALL
  SELECT d.id_especie_gado, d.valor_unitario, d.quantidade * d.valor_unitario, d.quantidade, 1
    FROM zorva_pec.acerto_devolucao d
    JOIN zorva_pec.acerto a ON a.id_acerto = d.id_acerto
    CROSS JOIN par CROSS JOIN emp
   WHERE d.id_acerto = par.id_acerto AND coalesce(a.acerto_pessoa_juridica, 0) = 0
     AND emp.soma_devolucao = 1 AND emp.agrupar = 1)
SELECT /*PRG# 3321*/ l.especie, e.descricao AS especie_gado, emp.unidade AS unidade_medida_nota_entrada,
       CAST(l.valor_unitario AS varchar) AS "VALOR UNITARIO", round(sum(l.valor_total), 2) AS subtotal,
       CAST(sum(l.quantidade_nota) AS varchar) AS quantidade, CAST(sum(l.quantidade_cabeca) AS varchar) AS quantidade_cabeca
  FROM linhas l
  CROSS JOIN emp
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = l.especie
 GROUP BY l.especie, e.descricao, l.valor_unitario, emp.unidade
 ORDER BY l.especie, l.valor_unitario)SQL";

// Composes the per-species calculation. Its steps build on each other: price rows are summed per
// lot and species, then per species, charges are spread by value, and returned, grease, dead and
// emergency heads are added. Only after that is the complement debit spread by quantity, so the
// added rows take a share of it too. Moving a step changes the base of the ones after it.
QString sqlCalculaItensNota()
{
    // The only %1 sits in the `precos` step, where the price row has the alias `p`; the inserted
    // expression has to be valid there. It yields the settled heads of one price row, which later
    // steps sum per lot and species.
    return QString(kCalculaItensNota).arg(precos_lote::kCabecasAcertadas);
}

// The items of a new invoice straight from the calculation (%1).
constexpr platform::TextConstant kInsereCalculados =
    uR"SQL(INSERT INTO /*PRG# 3321*/ zorva_pec.item_especie_nota (id_item_especie_nota,
  sequencial_nota_entrada, id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida)
SELECT nextval('zorva_pec.sq_item_especie_nota'), CAST(:NOTA AS numeric), c.especie, CAST(c.quantidade AS numeric),
       CAST(c."VALOR UNITARIO" AS numeric), c.subtotal, c.unidade_medida_nota_entrada
  FROM (%1) c)SQL";

// Builds the insert that feeds a new invoice from the calculation. Quantity and unit value leave
// the calculation as text and are cast back to numeric in the same statement, so the stored
// figures are the ones the read function returns for equal inputs.
QString sqlInsereCalculados()
{
    // The inner text is complete before it is inserted, so the outer %1 is the only placeholder
    // left. The combined statement needs the calculation's parameters plus NOTA.
    return QString(kInsereCalculados).arg(sqlCalculaItensNota());
}

// The grouped items, with their heads, from the grouped calculation (%1); `apaga` empties the
// invoice first (its incentive items too).
constexpr platform::TextConstant kInsereAgrupados = uR"SQL(WITH apaga AS (
  DELETE /*PRG# 3321*/ FROM zorva_pec.item_especie_nota
   WHERE sequencial_nota_entrada = CAST(:NOTA AS numeric) AND CAST(:APAGA AS integer) = 1)
INSERT INTO /*PRG# 3321*/ zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada,
  id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida, quantidade_cabecas)
SELECT nextval('zorva_pec.sq_item_especie_nota'), CAST(:NOTA AS numeric), c.especie, CAST(c.quantidade AS numeric),
       CAST(c."VALOR UNITARIO" AS numeric), c.subtotal, c.unidade_medida_nota_entrada,
       CAST(c.quantidade_cabeca AS numeric)
  FROM (%1) c)SQL";

// Builds one statement that can both empty the invoice and refill it. In PostgreSQL the delete and
// the insert see the same snapshot, so the delete cannot touch the rows being inserted. The delete
// also runs when the calculation yields nothing, which with APAGA = 1 leaves the invoice without
// items.
QString sqlInsereAgrupados()
{
    // The grouped text has no placeholder of its own, so it goes in as it stands, unlike the
    // per-species one.
    return QString(kInsereAgrupados).arg(QString(kCalculaItensNotaValorUnitario));
}

// The items of an existing invoice: each species the calculation (%1) yields updated (the last
// unit of the species when it yields two; early-slaughter incentive items never), or inserted
// when the invoice has no item of it. Species it no longer yields stay as they are.
constexpr platform::TextConstant kGravaExistentes = uR"SQL(WITH calculo AS (%1),
atualizados AS (
  UPDATE /*PRG# 3321*/ zorva_pec.item_especie_nota i
     SET quantidade = CAST(u.quantidade AS numeric), valor_unitario = CAST(u."VALOR UNITARIO" AS numeric),
         valor_total = u.subtotal
    FROM (SELECT DISTINCT ON (c.especie) c.*
            FROM calculo c
           ORDER BY c.especie, c.unidade_medida_nota_entrada DESC) u
   WHERE i.sequencial_nota_entrada = CAST(:NOTA AS numeric)
     AND i.id_especie_gado = u.especie
     AND coalesce(i.incentivo_precoce, 0) = 0)
INSERT INTO /*PRG# 3321*/ zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada,
  id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida)
SELECT nextval('zorva_pec.sq_item_especie_nota'), CAST(:NOTA AS numeric), c.especie, CAST(c.quantidade AS numeric),
       CAST(c."VALOR UNITARIO" AS numeric), c.subtotal, c.unidade_medida_nota_entrada
  FROM calculo c
 WHERE NOT EXISTS (SELECT 1 FROM zorva_pec.item_especie_nota i
                    WHERE i.sequencial_nota_entrada = CAST(:NOTA AS numeric) AND i.id_especie_gado = c.especie))SQL";

// Builds the update and insert for an invoice that already has items. Both parts see the items as
// they were before the statement, so a species is inserted only if it had no item at the start.
// When a species comes out in both KG and CB, the descending sort picks the KG row for the update,
// while a species new to the invoice gets one row per unit.
QString sqlGravaExistentes()
{
    // The calculation stands once, as the CTE `calculo`, and both the update and the insert read
    // from it, so they work on the same figures.
    return QString(kGravaExistentes).arg(sqlCalculaItensNota());
}

// One item (InsereItensNota).
constexpr platform::TextConstant kInsereItem =
    uR"SQL(INSERT INTO /*PRG# 3321*/ zorva_pec.item_especie_nota (id_item_especie_nota,
  sequencial_nota_entrada, id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida)
VALUES (nextval('zorva_pec.sq_item_especie_nota'), CAST(:NOTA AS numeric), CAST(:ESPECIE AS numeric),
        CAST(:QUANTIDADE AS numeric), CAST(:VALOR_UNITARIO AS numeric), :VALOR_TOTAL, :UNIDADE))SQL";

// A SELECT run for the effect of the function it calls; `executa` discards whatever it returns.
constexpr platform::TextConstant kGeraTributacao =
    u"SELECT /*PRG# 3321*/ zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(CAST(:NOTA AS numeric))";

// Shared by all item writes. Taxes carry their own message, so a caller that passes one can tell
// which of the two steps failed.
constexpr platform::TextConstant kErroItem = u"Erro ao gerar o Item da Nota de Entrada: \r";

// Binds every parameter of the per-species calculation, for the plain read and for the statements
// that embed it. The names must match those in the `par` step. NOTA is not among them: the writers
// bind it themselves.
void ligaEntrada(Query &q, const Entrada &e)
{
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(e.idAcerto);
    // The lot is joined by UNION to those already linked to the settlement, so a lot that is
    // linked too counts once. A key that matches no lot adds nothing.
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(e.idLoteAbate);
    // For orders flagged `funrural_livre` the price is first grossed up by this rate, so that the
    // later deduction gives the agreed price back. At 1.5 percent in SP, 9850 becomes 9850 / 98.5
    // * 100 = 10000, and taking 1.5 percent off returns 9850. Such an order without producer
    // invoice items gets a null value instead.
    q.paramByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsCurrency(e.aliquotaFunrural);
    // Chooses which heads carry the value. With 30 heads slaughtered, 10 settled and a value of
    // 6000, 1 gives 10 heads at 600, and another value gives the remaining 20 at 300. When both
    // counts are equal the settled count is used, which avoids dividing by zero. With the unit KG
    // both counts are the same weight, so this has no effect.
    q.paramByName(QStringLiteral("SITUACAO")).setAsInteger(e.situacao);
    // With 0 the Funrural is taken out of each item, on its subtotal plus its ICMS share: 5940
    // with 30 of ICMS at 1.5 percent loses 89.55 and becomes 5850.45. With another value the item
    // keeps the amount before Funrural.
    q.paramByName(QStringLiteral("DESTACA_FUNRURAL")).setAsInteger(e.destacaFunrural);
    // Spread over the species in proportion to their subtotals: 100 over 6000 and 4000 takes off
    // 60 and 40, leaving 5940 and 3960. This happens before Funrural, so the expenses lower its
    // base.
    q.paramByName(QStringLiteral("DESPESA")).setAsCurrency(e.despesa);
    // Affects two steps: for SP the gross-up leaves the ICMS out, and a state whose region code is
    // DE gets no ICMS share on its items. A state not found in the table counts as not DE.
    q.paramByName(QStringLiteral("UF")).setAsString(e.uf);
    // Counts only if the order of at least one of the lots prints accessory expenses; otherwise it
    // is zero. It is split by subtotal, so 50 over 6000 and 4000 gives 30 and 20. The share always
    // enters the Funrural base, but is added to the item only when the company sets
    // `ratear_icms_itens` to 1.
    q.paramByName(QStringLiteral("ADIANTAMENTO_ICMS")).setAsCurrency(e.adiantamentoIcms);
    // Shares use the quantity ratio rounded to two places, and the first row absorbs the rounding:
    // 100 over three rows of 10 gives 33 to the second and third and 34 to the first. A value
    // other than zero also makes the unit value be worked out again from the reduced subtotal, to
    // 3 decimals instead of 6.
    q.paramByName(QStringLiteral("VALOR_OCORRENCIA")).setAsCurrency(e.valorOcorrencia);
    // Selects the company's parameters. Without a parameter row the unit falls back to CB and the
    // optional additions stay off. When the company buys by '@', price times weight is divided by
    // 15: 300 at a price of 150 gives 3000.
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(e.codigoEmpresa);
}

// The grouped calculation takes only these keys. It multiplies price by net weight, and rates,
// expenses, ICMS and complement debit play no part in its items, so setting them in `Entrada`
// changes nothing here.
void ligaAgrupado(Query &q, const Entrada &e)
{
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(e.idAcerto);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(e.idLoteAbate);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(e.codigoEmpresa);
}

// Opens the query and turns its rows into items in the order the SQL gives them; no rows give an
// empty list. The parameters must be bound before the call.
QList<Item> le(Query &q, bool agrupado)
{
    QList<Item> itens;
    q.open();
    for (platform::db::RecordWalk w(q); w.next();) {
        Item i;
        i.especie = q.fieldByName(QStringLiteral("ESPECIE")).asId();
        i.especieGado = q.fieldByName(QStringLiteral("ESPECIE_GADO")).asString();
        i.unidade = q.fieldByName(QStringLiteral("UNIDADE_MEDIDA_NOTA_ENTRADA")).asString();
        // Read as text because the SQL casts it to varchar: the decimals arrive as the server
        // computed them, and `InsereItensNota` can send them back unchanged.
        i.quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asString();
        i.subtotal = q.fieldByName(QStringLiteral("SUBTOTAL")).asCurrency();
        i.valorUnitario = q.fieldByName(QStringLiteral("VALOR UNITARIO")).asString();
        // Only the grouped calculation returns this column, so the flag has to match the query
        // that was opened.
        if (agrupado)
            i.quantidadeCabecas = q.fieldByName(QStringLiteral("QUANTIDADE_CABECA")).asString();
        itens << i;
    }
    return itens;
}

// Runs `sql` with its parameters bound by `liga`; a failure carries `mensagem`. The items' texts
// are large and their values only pick the settlement's rows by their keys: each is planned once on
// the connection and its plan kept.
void executa(Database &db, const QString &sql, const QString &mensagem, const std::function<void(Query &)> &liga)
{
    Query q(nullptr, db);
    q.setSql(sql);
    q.setPlan(Database::Plan::Kept);
    liga(q);
    // Only the execution runs under the message; an error raised while binding does not get it.
    erros_postagem::ComMensagem(mensagem, [&] { return q.execSQL(); });
}

// The grouped items written into the invoice (`apaga`: its items deleted first).
void gravaAgrupados(Database &db, Id notaEntrada, const Entrada &e, bool apaga)
{
    executa(db, sqlInsereAgrupados(), kErroItem, [&](Query &q) {
        ligaAgrupado(q, e);
        q.paramByName(QStringLiteral("NOTA")).setAsInteger(notaEntrada);
        q.paramByName(QStringLiteral("APAGA")).setAsInteger(apaga ? 1 : 0);
    });
}

} // namespace

// Every statement of this unit has an entry. Those with a placeholder are registered through the
// function that fills it, since the constant alone is not runnable SQL; the others are registered
// as they are.
ZORVA_SQL_UNIT({"kCalculaItensNota", &sqlCalculaItensNota},
               {"kCalculaItensNotaValorUnitario", kCalculaItensNotaValorUnitario},
               {"kInsereCalculados", &sqlInsereCalculados}, {"kInsereAgrupados", &sqlInsereAgrupados},
               {"kGravaExistentes", &sqlGravaExistentes}, {"kInsereItem", kInsereItem},
               {"kGeraTributacao", kGeraTributacao});

// Reads without writing. Besides the priced species the list can hold rows in CB with a zero
// amount before the complement debit, for grease and for dead or emergency heads, so one species
// may appear twice with different units.
QList<Item> CalculaItensNota(Database &db, const Entrada &e)
{
    Query q(nullptr, db);
    q.setSql(sqlCalculaItensNota());
    ligaEntrada(q, e);
    return le(q, false);
}

// Fills an `Entrada` only to share the binding with the writer; the fields left at their defaults
// never reach the query. The result is empty unless the company has the grouping switched on.
QList<Item> CalculaItensNotaValorUnitario(Database &db, Id idAcerto, Id idLoteAbate, Id codigoEmpresa)
{
    Query q(nullptr, db);
    q.setSql(kCalculaItensNotaValorUnitario);
    Entrada e;
    e.idAcerto = idAcerto;
    e.idLoteAbate = idLoteAbate;
    e.codigoEmpresa = codigoEmpresa;
    ligaAgrupado(q, e);
    return le(q, true);
}

// Works on what is stored, so it has to come after the last change to the items. It does not check
// the key; the two `GravaItens` functions filter out an invoice of 0 before calling it.
void GeraTributacao(Database &db, Id notaEntrada, const QString &mensagem)
{
    executa(db, kGeraTributacao, mensagem,
            [&](Query &q) { q.paramByName(QStringLiteral("NOTA")).setAsInteger(notaEntrada); });
}

// Adds a row without looking for an existing item of the species, so calling it twice with the
// same item stores two. The invoice must exist, as no key check is made here. The head count of a
// grouped item is not stored by this path.
void InsereItensNota(Database &db, Id notaEntrada, const Item &i)
{
    executa(db, kInsereItem, kErroItem, [&](Query &q) {
        q.paramByName(QStringLiteral("NOTA")).setAsInteger(notaEntrada);
        q.paramByName(QStringLiteral("ESPECIE")).setAsInteger(i.especie);
        // The server casts both texts to numeric, so an empty or malformed one makes the insert
        // fail with the item message.
        q.paramByName(QStringLiteral("QUANTIDADE")).setAsString(i.quantidade);
        q.paramByName(QStringLiteral("VALOR_UNITARIO")).setAsString(i.valorUnitario);
        q.paramByName(QStringLiteral("VALOR_TOTAL")).setAsCurrency(i.subtotal);
        q.paramByName(QStringLiteral("UNIDADE")).setAsString(i.unidade);
    });
    // Taxes are generated again after each single item; for a whole calculation the two
    // `GravaItens` functions do it once.
    GeraTributacao(db, notaEntrada);
}

// Grouping decides first: when it is on, `existeLote` is not consulted. With grouping off and no
// lot, no item is written, but the taxes are still generated.
void GravaItensNotaNova(Database &db, Id notaEntrada, int agrupar, bool existeLote, const Entrada &e,
                        const QString &mensagemTributacao)
{
    if (notaEntrada <= 0)
        return;
    if (agrupar != 0) {
        // Nothing is deleted, as the invoice is new; a second call on the same invoice would add
        // the items again.
        gravaAgrupados(db, notaEntrada, e, false);
    } else if (existeLote) {
        executa(db, sqlInsereCalculados(), kErroItem, [&](Query &q) {
            ligaEntrada(q, e);
            q.paramByName(QStringLiteral("NOTA")).setAsInteger(notaEntrada);
        });
    }
    GeraTributacao(db, notaEntrada, mensagemTributacao);
}

// Can be repeated on the same invoice. Without grouping, items are updated in place and keep their
// keys; with grouping they are replaced by new rows with new keys.
void GravaItensNotaExistente(Database &db, Id notaEntrada, int agrupar, const Entrada &e,
                             const QString &mensagemTributacao)
{
    if (notaEntrada <= 0)
        return;
    if (agrupar != 0) {
        // Replacing is needed because a species may have several grouped items, one per unit
        // price. At 10.00 and 10.50 it has two rows, and the species alone could not tell which
        // one to update.
        gravaAgrupados(db, notaEntrada, e, true);
    } else {
        executa(db, sqlGravaExistentes(), kErroItem, [&](Query &q) {
            ligaEntrada(q, e);
            q.paramByName(QStringLiteral("NOTA")).setAsInteger(notaEntrada);
        });
    }
    // Runs after either branch, because changed quantities or amounts leave the earlier tax rows
    // out of step with the items.
    GeraTributacao(db, notaEntrada, mensagemTributacao);
}

} // namespace calculo_itens_nota
