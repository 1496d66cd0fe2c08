/*
 * Works out the money of a settlement when a lot is added to it: the invoice subtotal and
 * Funrural, the subtotal behind the bonuses, the bonuses themselves and the final totals. The
 * arithmetic is done in SQL on exact decimals; the C++ side joins the text, binds the inputs and
 * reads one row back. The two subtotal statements share their opening parts and differ in the lots
 * they take and the figures they add up. `CalculaTotais` expects subtotal, Funrural and bonuses as
 * inputs, so they have to be known before it is called. Nothing here writes to the database.
 */
#include "U_CalculoAcerto.h"

#include "PrecosLote.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;
using platform::db::Query;

namespace calculo_acerto {

namespace {

// The parameters, typed as exact decimals once, and what the lot's order decides.
const char *const kParametros = R"SQL(WITH par AS (
  SELECT CAST(:ID_LOTE_ABATE AS numeric) AS id_lote, CAST(:ID_ACERTO AS numeric) AS id_acerto,
         CAST(:ALIQUOTA_FUNRURAL AS numeric) AS aliquota, CAST(:SITUACAO AS numeric) AS situacao,
         CAST(:DESPESA AS numeric) AS despesa, CAST(:UF AS varchar) AS uf,
         CAST(:QUANTIDADE_ITEM AS numeric) AS quantidade_item, CAST(:valor_incentivo AS numeric) AS incentivo,
         CAST(:RATEAR_ITENS_VALOR_UN AS numeric) AS ratear, CAST(:adiantamento_icms AS numeric) AS adiantamento_icms,
         CAST(:CODIGO_EMPRESA AS numeric) AS codigo_empresa,
         coalesce(o.funrural_livre, 0) AS funrural_livre,
         CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END AS tipo_peso,
         CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(CAST(:CODIGO_EMPRESA AS numeric)) = '@'
              THEN 15 ELSE 1 END AS divisor,
         coalesce(zorva_pec.pkg_acerto__imprime_despesas_acessorias(o.id_ordem_compra_gado), 0) AS imprime,
         coalesce((SELECT e.codigo_regiao_uf FROM zorva_mat.estado e WHERE e.uf = CAST(:UF AS varchar)), ' ') AS regiao
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)),
)SQL";

// The price rows of the lots (`lotes`) of the order's weight type, the value per species and lot
// (grossed up for an order free of Funrural), the invoice line per species and lot, and the
// lines with the expenses spread.
const char *const kLinhas = R"SQL(
precos AS (
  SELECT p.id_lote_abate, coalesce(p.id_especie_gado_nota, cp.id_especie_gado) AS id_especie,
         coalesce(p.valor_unitario, 0) AS valor_unitario, coalesce(p.quantidade, 0) AS quantidade,
         %1 AS quantidade_acerto,
         coalesce(p.valor_unitario, 0) * coalesce(p.peso_liquido, 0) / par.divisor AS valor
    FROM zorva_pec.lote_abate_preco p
    JOIN lotes lt ON lt.id_lote_abate = p.id_lote_abate
    CROSS JOIN par
    LEFT JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = p.id_classificacao_pesagem
   WHERE p.tipo_peso = par.tipo_peso
     AND coalesce(p.peso, 0) > 0),
especie_lote AS (
  SELECT x.id_especie, x.id_lote_abate, x.a, x.q,
         CASE WHEN par.funrural_livre <> 1 THEN x.v
              WHEN par.uf = 'SP' THEN x.v * 100 / (100 - par.aliquota)
              ELSE (x.v + i.i) * 100 / (100 - par.aliquota) - i.i END AS v
    FROM (SELECT id_especie, id_lote_abate, sum(quantidade) AS a, sum(quantidade_acerto) AS q, sum(valor) AS v
            FROM precos
           GROUP BY id_especie, id_lote_abate) x
    CROSS JOIN par
    CROSS JOIN LATERAL (SELECT CASE WHEN par.imprime <> 0 THEN par.adiantamento_icms ELSE 0 END AS i) i),
linhas AS (
  SELECT el.id_especie, el.id_lote_abate,
         (CASE WHEN par.situacao = 1 THEN el.q ELSE el.a - el.q END)
         * (CASE WHEN el.q = 0 THEN 0
                 WHEN par.situacao = 1 THEN el.v / el.q
                 WHEN el.a - el.q <> 0 THEN el.v / (el.a - el.q)
                 ELSE 0 END) AS l
    FROM especie_lote el CROSS JOIN par),
rateio AS (
  SELECT li.id_especie, li.id_lote_abate,
         li.l - CASE WHEN t.total = 0 THEN 0 ELSE li.l / t.total * par.despesa END AS l
    FROM linhas li
    CROSS JOIN par
    CROSS JOIN (SELECT sum(l) AS total FROM linhas) t),
taxas AS (
  SELECT CASE WHEN par.regiao = 'DE' OR par.imprime = 0 OR par.quantidade_item = 0 THEN 0
              ELSE par.adiantamento_icms / par.quantidade_item END AS s,
         CASE WHEN par.funrural_livre = 0 THEN par.aliquota ELSE 0 END AS r
    FROM par),
por_especie AS (
  SELECT r.id_especie,
         round(sum((r.l + t.s) - (r.l + t.s) * t.r / 100), 2) AS subtotal,
         round(sum(r.l - r.l * t.r / 100), 2) AS sem_adianta,
         round(sum(r.l + t.s), 2) AS antes,
         round(sum(r.l - (r.l + t.s) * t.r / 100), 2) AS bonus
    FROM rateio r CROSS JOIN taxas t
   GROUP BY r.id_especie),
devolucoes AS (
  SELECT coalesce(round(sum(coalesce(d.quantidade, 0) * coalesce(d.valor_unitario, 0)), 2), 0) AS valor
    FROM zorva_pec.acerto_devolucao d
    JOIN zorva_pec.acerto a ON a.id_acerto = d.id_acerto
    CROSS JOIN par
    JOIN zorva_pec.parametros pm ON pm.codigo_empresa = par.codigo_empresa
   WHERE d.id_acerto = par.id_acerto
     AND coalesce(a.acerto_pessoa_juridica, 0) = 0
     AND coalesce(pm.soma_devolucao_nota_entrada, 0) = 1)
)SQL";

// The price rows' part with the settled heads of a row put in.
QString linhas()
{
    // The fragment reads from `par` and `lotes`, so both must be defined ahead of it. In it, a net
    // weight of 450 at a price of 200 is worth 200 * 450 / 15 = 6000 when the purchase unit is
    // "@", and 90000 otherwise. Expenses come off each line by its share: lines of 600 and 400
    // with expenses of 50 become 570 and 380. A species without settled heads gives a line of 0.
    return QString::fromUtf8(kLinhas).arg(precos_lote::kCabecasAcertadas);
}

// The pieces are joined as they are, with no separator, so each must bring its own commas:
// `kParametros` ends with one, the `lotes` part ends with one, and `kLinhas` ends without, leaving
// it to the last piece to add one or to start the SELECT.
QString texto(const char *a, const QString &b, const char *c = "")
{
    return QString::fromUtf8(a) + b + QString::fromUtf8(c);
}

// Serves both subtotal statements, because their parameters all sit in the shared `kParametros`. A
// parameter added there needs its line here, or both statements would run with it unbound.
void liga(Query &q, const Entrada &e)
{
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(e.idLoteAbate);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(e.idAcerto);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(e.codigoEmpresa);
    q.paramByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsCurrency(e.aliquotaFunrural);
    q.paramByName(QStringLiteral("SITUACAO")).setAsInteger(e.situacao);
    q.paramByName(QStringLiteral("DESPESA")).setAsCurrency(e.despesa);
    q.paramByName(QStringLiteral("UF")).setAsString(e.uf);
    q.paramByName(QStringLiteral("QUANTIDADE_ITEM")).setAsInteger(e.quantidadeItem);
    q.paramByName(QStringLiteral("valor_incentivo")).setAsCurrency(e.valorIncentivo);
    q.paramByName(QStringLiteral("RATEAR_ITENS_VALOR_UN")).setAsInteger(e.ratearItensValorUn);
    q.paramByName(QStringLiteral("adiantamento_icms")).setAsCurrency(e.adiantamentoIcms);
}

// Reads from the current row, so callers test `isEmpty` first.
Currency moeda(const Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asCurrency();
}

} // namespace

// The `ratear` parameter picks one of two calculations and the other adds 0: with 0 the lines per
// species count, with 1 the price groups of `agrupado`. A value that is neither leaves just the
// returns and the incentive. `agrupado` starts from the price rows directly, so expenses, the
// gross-up and the ICMS advance have no part in it.
QString SqlCalculaSubTotal()
{
    // The UNION drops duplicates, so a lot that already belongs to the settlement counts once. For
    // `ratear` 0, a line of 1000 with an ICMS share of 50 and a rate of 1.5 gives 1050 - 15.75 =
    // 1034.25 as subtotal, 15.75 of Funrural and 985 without the advance. For `ratear` 1, groups
    // of 1000 and 500 give 22.50 of Funrural and 1477.50. Rounding to two decimals happens per
    // species or per price group, before the sum, so moving it can shift the result by cents.
    return texto(kParametros,
                 QStringLiteral(R"SQL(lotes AS (
  SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al CROSS JOIN par WHERE al.id_acerto = par.id_acerto
  UNION
  SELECT par.id_lote FROM par),)SQL") +
                     linhas(),
                 R"SQL(,
agrupado AS (
  SELECT g.id_especie, g.id_lote_abate, sum(g.valor) AS valor,
         CASE WHEN par.funrural_livre = 1 THEN 0 ELSE par.aliquota / 100 * sum(g.valor) END AS funrural
    FROM (SELECT id_especie, id_lote_abate, round(sum(valor), 2) AS valor
            FROM precos
           GROUP BY id_especie, id_lote_abate, valor_unitario) g
    CROSS JOIN par
   GROUP BY g.id_especie, g.id_lote_abate, par.funrural_livre, par.aliquota)
SELECT /*PRG# 3331*/ b.subtotal + g.valor + d.valor + par.incentivo AS subtotal,
       b.subtotal + g.valor + d.valor + par.incentivo AS subtotal_nota,
       b.funrural + g.funrural AS funrural,
       b.sem_adianta + g.valor + par.incentivo AS subtotalsemadianta
  FROM par
 CROSS JOIN devolucoes d
 CROSS JOIN (SELECT coalesce(sum(e.subtotal), 0) AS subtotal, coalesce(sum(e.sem_adianta), 0) AS sem_adianta,
                    coalesce(sum(e.antes), 0) - coalesce(sum(e.subtotal), 0) AS funrural
               FROM por_especie e CROSS JOIN par WHERE par.ratear = 0) b
 CROSS JOIN (SELECT coalesce(sum(a.valor), 0) - round(coalesce(sum(a.funrural), 0), 2) AS valor,
                    round(coalesce(sum(a.funrural), 0), 2) AS funrural
               FROM agrupado a CROSS JOIN par WHERE par.ratear = 1) g)SQL");
}

QString SqlCalculaSubTotalBonus()
{
    // A lot already in the settlement leaves `lotes` empty, so the species sum is 0 and just the
    // returns remain. The last piece starts with SELECT and no comma, since no further named part
    // follows `kLinhas`.
    return texto(kParametros,
                 QStringLiteral(R"SQL(lotes AS (
  SELECT par.id_lote AS id_lote_abate FROM par
   WHERE NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                      WHERE al.id_acerto = par.id_acerto AND al.id_lote_abate = par.id_lote)),)SQL") +
                     linhas(),
                 R"SQL(
SELECT /*PRG# 3331*/ (SELECT coalesce(sum(e.bonus), 0) FROM por_especie e) + d.valor AS subtotal_nota
  FROM par CROSS JOIN devolucoes d)SQL");
}

// The inner joins ask for a bonus record of the order and one of the lot; without both there is no
// row. An order outside the bonus programme does give a row, with the lot's bonuses and
// percentages at 0.
QString SqlBonus()
{
    // Each percentage is applied and rounded separately, then added: on 10000, a loyalty rate of 1
    // and an enabled UE rate of 0.5 give 100.00 + 50.00 = 150.00 and a percentage of 1.5. The
    // amounts stored in the settlement are added just when it holds some other lot, so working out
    // its single lot again does not count the same bonus twice. The percentages describe this lot
    // alone.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3331*/ x.bonus_fidelidade + coalesce(a.valor_bonus_fidelidade, 0) AS bonus_fidelidade,
       x.bonus_qualidade + coalesce(a.valor_bonus_qualidade, 0) AS bonus_qualidade,
       x.perc_bonus_fidelidade, x.perc_bonus_qualidade
  FROM (SELECT b.id_bonus_pecuarista, l.id_lote_abate,
               CASE WHEN coalesce(o.participa_programa_bonus, 0) <> 1 THEN 0
                    ELSE round(v.b * coalesce(b.bonus_fidelidade, 0) / 100, 2)
                         + CASE WHEN coalesce(l.habilitado_ue, 0) = 1 THEN round(v.b * coalesce(bl.bonus_ue, 0) / 100, 2)
                                ELSE 0 END END AS bonus_fidelidade,
               CASE WHEN coalesce(o.participa_programa_bonus, 0) <> 1 THEN 0
                    ELSE round(v.b * coalesce(bl.bonus_peso, 0) / 100, 2)
                         + round(v.b * coalesce(bl.bonus_acabamento, 0) / 100, 2)
                         + round(v.b * coalesce(bl.bonus_idade, 0) / 100, 2) END AS bonus_qualidade,
               CASE WHEN coalesce(o.participa_programa_bonus, 0) <> 1 THEN 0
                    ELSE coalesce(b.bonus_fidelidade, 0)
                         + CASE WHEN coalesce(l.habilitado_ue, 0) = 1 THEN coalesce(bl.bonus_ue, 0) ELSE 0 END
                    END AS perc_bonus_fidelidade,
               CASE WHEN coalesce(o.participa_programa_bonus, 0) <> 1 THEN 0
                    ELSE coalesce(bl.bonus_peso, 0) + coalesce(bl.bonus_acabamento, 0) + coalesce(bl.bonus_idade, 0)
                    END AS perc_bonus_qualidade
          FROM zorva_pec.lote_abate l
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
          JOIN zorva_pec.bonus_pecuarista b ON b.id_ordem_compra_gado = o.id_ordem_compra_gado
          JOIN zorva_pec.bonus_pecuarista_lote bl ON bl.id_bonus_pecuarista = b.id_bonus_pecuarista
                                                 AND bl.id_lote_abate = l.id_lote_abate
         CROSS JOIN (SELECT CAST(:VALOR_BRUTO_NOTA AS numeric) AS b) v
         WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)) x
  -- the stored bonuses of the settlement count when it already holds another lot
  LEFT JOIN zorva_pec.acerto a
         ON a.id_acerto = CAST(:ID_ACERTO AS numeric)
        AND EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                     WHERE al.id_acerto = a.id_acerto AND al.id_lote_abate <> x.id_lote_abate)
 ORDER BY x.id_bonus_pecuarista)SQL");
}

namespace {

// Q_CalculaAcerto and Q_ForaDoEstado differ in the invoices they take, whether the ICMS of
// origin and of freight and the incentive count, and in what the subtotal adds.
QString sqlTotais(bool fora)
{
    // Outside the state a settlement that exists takes just its own producer invoices, while one
    // with key 0, not stored yet, takes those of the whole order.
    const QString notas =
        fora ? QStringLiteral("\n     AND (par.id_acerto = 0 OR n.id_acerto = par.id_acerto)") : QString();
    // The ICMS counts when the caller flags the settlement as out of state and the order prints
    // its accessory expenses. The coalesce covers an order without producer invoices, where the
    // left join gives nulls that would turn the whole sum into null.
    const QString icms =
        fora ? QStringLiteral("0")
             : QStringLiteral(
                   "CASE WHEN par.fora_estado <> 0 AND par.imprime <> 0 THEN coalesce(nt.icms, 0) ELSE 0 END");
    const QString frete =
        fora ? QStringLiteral("0")
             : QStringLiteral(
                   "CASE WHEN par.fora_estado <> 0 AND par.imprime <> 0 THEN coalesce(nt.frete, 0) ELSE 0 END");
    const QString incentivo = fora ? QStringLiteral("0") : QStringLiteral("par.incentivo");
    // With an invoice subtotal of 10000, an incentive of 100, ICMS of 200, freight of 50 and
    // bonuses of 30 and 20, "Subtotal" is 10350 and "Total Liquido" 10400. Advances and Funrural
    // are passed through to their columns and not taken off here. The gross value covers the given
    // lot alone, rounded per species. The five pieces go in with one `arg` call, in the order of
    // the markers %1 to %5.
    return QStringLiteral(R"SQL(WITH par AS (
  SELECT CAST(:ID_LOTE_ABATE AS numeric) AS id_lote, CAST(:ID_ACERTO AS numeric) AS id_acerto,
         CAST(:SUBTOTAL_NOTA AS numeric) AS subtotal_nota, CAST(:FUNRURAL AS numeric) AS funrural,
         CAST(:ADIANTAMENTO AS numeric) AS adiantamento, CAST(:BONUS_FIDELIDADE AS numeric) AS bonus_fidelidade,
         CAST(:BONUS_QUALIDADE AS numeric) AS bonus_qualidade, CAST(:valor_incentivo AS numeric) AS incentivo,
         CAST(:fora_estado AS numeric) AS fora_estado, CAST(:ALIQUOTA_FUNRURAL AS numeric) AS aliquota,
         o.id_ordem_compra_gado,
         CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END AS tipo_peso,
         CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(CAST(:CODIGO_EMPRESA AS numeric)) = '@'
              THEN 15 ELSE 1 END AS divisor,
         coalesce(zorva_pec.pkg_acerto__imprime_despesas_acessorias(o.id_ordem_compra_gado), 0) AS imprime
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)),
bruto AS (
  SELECT coalesce(sum(s.valor), 0) AS valor
    FROM (SELECT round(sum(coalesce(p.valor_unitario, 0) * coalesce(p.peso_liquido, 0) / par.divisor), 2) AS valor
            FROM zorva_pec.lote_abate_preco p
            CROSS JOIN par
            LEFT JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = p.id_classificacao_pesagem
           WHERE p.id_lote_abate = par.id_lote AND p.tipo_peso = par.tipo_peso
           GROUP BY coalesce(p.id_especie_gado_nota, cp.id_especie_gado)) s),
notas AS (
  SELECT coalesce(n.aliquota_icms, 0) AS aliquota_icms, sum(coalesce(n.valor_icms, 0)) AS icms,
         sum(coalesce(n.valor_icms_frete_rec_origem, 0)) AS frete,
         zorva_pec.pkg_lote_abate__notas_fiscais(par.id_ordem_compra_gado) AS notas_fiscais
    FROM zorva_pec.nota_fiscal_produtor n
    CROSS JOIN par
   WHERE n.id_ordem_compra_gado = par.id_ordem_compra_gado%1
   GROUP BY coalesce(n.aliquota_icms, 0), par.id_ordem_compra_gado)
SELECT /*PRG# 3331*/ bruto.valor + %4 AS "Valor Bruto",
       %2 AS "ICMS Origem", %3 AS "ICMS Frete",
       par.subtotal_nota + %4 AS "Subtotal_Nota",
       par.subtotal_nota + %4 + %2 + %5 AS "Subtotal",
       par.adiantamento AS "Adiantamentos",
       par.funrural AS "Desconto",
       par.bonus_fidelidade, par.bonus_qualidade,
       par.subtotal_nota + %4 + %2 + %3 + par.bonus_fidelidade + par.bonus_qualidade AS "Total Liquido"
  FROM par
 CROSS JOIN bruto
  LEFT JOIN notas nt ON true
 ORDER BY nt.aliquota_icms, nt.notas_fiscais)SQL")
        .arg(notas, icms, frete, incentivo, fora ? QStringLiteral("0") : frete);
}

} // namespace

// The variant that takes every producer invoice of the order and lets ICMS, freight and incentive
// into the totals.
QString SqlCalculaAcerto()
{
    return sqlTotais(false);
}

// The variant that leaves ICMS, freight and incentive at 0, so its total is the invoice subtotal
// plus the two bonuses.
QString SqlForaDoEstado()
{
    return sqlTotais(true);
}

// Registers the functions that build the statements, the same ones the calculations below call, so
// the registered text and the executed text cannot drift apart.
ZORVA_SQL_UNIT({"SqlCalculaSubTotal", &SqlCalculaSubTotal}, {"SqlCalculaSubTotalBonus", &SqlCalculaSubTotalBonus},
               {"SqlBonus", &SqlBonus}, {"SqlCalculaAcerto", &SqlCalculaAcerto}, {"SqlForaDoEstado", &SqlForaDoEstado});

// The statement gives one row for a known lot, even when the lot has no price rows, because its
// sums fall back to 0. An empty result therefore means that the lot or its order was not found.
SubTotal CalculaSubTotal(Database &db, const Entrada &e)
{
    Query q(nullptr, db);
    q.setSql(SqlCalculaSubTotal());
    liga(q, e);
    q.open();
    if (q.isEmpty())
        return {};
    // The values are matched to the members by position, so their order here must follow the
    // declaration of `SubTotal`.
    return {moeda(q, "SUBTOTAL"), moeda(q, "SUBTOTAL_NOTA"), moeda(q, "FUNRURAL"), moeda(q, "SUBTOTALSEMADIANTA")};
}

// Takes the same `Entrada` as `CalculaSubTotal`, although its statement makes no use of the
// incentive or of the `ratear` choice. An unknown lot gives a default amount instead of an error.
Currency CalculaSubTotalBonus(Database &db, const Entrada &e)
{
    Query q(nullptr, db);
    q.setSql(SqlCalculaSubTotalBonus());
    liga(q, e);
    q.open();
    return q.isEmpty() ? Currency() : moeda(q, "SUBTOTAL_NOTA");
}

// `valorBrutoNota` is the base on which each percentage is applied, so it has to be worked out
// before this call.
Bonus CalculaBonus(Database &db, Id idLoteAbate, Id idAcerto, Currency valorBrutoNota)
{
    Query q(nullptr, db);
    q.setSql(SqlBonus());
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(idLoteAbate);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(idAcerto);
    q.paramByName(QStringLiteral("VALOR_BRUTO_NOTA")).setAsCurrency(valorBrutoNota);
    q.open();
    // No row means that the order or the lot has no bonus record. The default result is told apart
    // from a bonus of zero by its first member, which is set to true below.
    if (q.isEmpty())
        return {};
    return {true, moeda(q, "BONUS_FIDELIDADE"), moeda(q, "BONUS_QUALIDADE"), moeda(q, "PERC_BONUS_FIDELIDADE"),
            moeda(q, "PERC_BONUS_QUALIDADE")};
}

// `foraDoEstadoConsulta` chooses the statement, while `e.foraEstado` is a value inside it that
// switches ICMS and freight on. They are separate: the ordinary statement with `foraEstado` at 0
// still adds the incentive, but no ICMS.
Totais CalculaTotais(Database &db, const EntradaTotais &e, bool foraDoEstadoConsulta)
{
    Query q(nullptr, db);
    q.setSql(foraDoEstadoConsulta ? SqlForaDoEstado() : SqlCalculaAcerto());
    // Both variants declare the same parameters in their `par` part, so one block of bindings
    // serves either of them.
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(e.idLoteAbate);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(e.idAcerto);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(e.codigoEmpresa);
    q.paramByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsCurrency(e.aliquotaFunrural);
    q.paramByName(QStringLiteral("SUBTOTAL_NOTA")).setAsCurrency(e.subtotalNota);
    q.paramByName(QStringLiteral("FUNRURAL")).setAsCurrency(e.funrural);
    q.paramByName(QStringLiteral("ADIANTAMENTO")).setAsCurrency(e.adiantamento);
    q.paramByName(QStringLiteral("BONUS_FIDELIDADE")).setAsCurrency(e.bonusFidelidade);
    q.paramByName(QStringLiteral("BONUS_QUALIDADE")).setAsCurrency(e.bonusQualidade);
    q.paramByName(QStringLiteral("valor_incentivo")).setAsCurrency(e.valorIncentivo);
    q.paramByName(QStringLiteral("fora_estado")).setAsInteger(e.foraEstado);
    q.open();
    if (q.isEmpty())
        return {};
    // The statement gives one row for each distinct ICMS rate of the producer invoices, ordered
    // from the lowest, and the values are read from the row the query stands on after opening. The
    // names with spaces are quoted aliases in the SQL and have to be changed in both places
    // together.
    return {moeda(q, "Valor Bruto"),   moeda(q, "ICMS Origem"),      moeda(q, "ICMS Frete"),
            moeda(q, "Subtotal_Nota"), moeda(q, "Subtotal"),         moeda(q, "Adiantamentos"),
            moeda(q, "Desconto"),      moeda(q, "BONUS_FIDELIDADE"), moeda(q, "BONUS_QUALIDADE"),
            moeda(q, "Total Liquido")};
}

} // namespace calculo_acerto
