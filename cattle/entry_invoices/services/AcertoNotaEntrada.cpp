/*
 * Holds the database side of the cattle settlements tied to an entry invoice: the statements that
 * list, insert, change and delete them, and the work that goes with saving and deleting.
 * AposGravar needs the settlement to be stored already, because it reads the order, the property
 * and the producer invoices back from that row. In one transaction it writes the advance and
 * Funrural rows of a new settlement and then calculates and stores the ICMS to recover.
 * AntesExcluir removes the invoice's advance rows, which the settlement's own delete statement
 * does not touch.
 */
#include "AcertoNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

using namespace platform::db;

namespace acerto_nota_entrada {

namespace {

// Lists only the invoice's settlements in situation 'C'. The order, the property and its owner are
// inner joins, so a settlement lacking one of them does not appear. The cut at 250 characters
// belongs together with the CASE in kAltera: if 400 characters are stored and the 250 shown come
// back unchanged, all 400 are kept; if one of them was changed, only the text sent is stored. A
// new length has to be set in both statements.
constexpr platform::TextConstant kAcertos = uR"SQL(SELECT /*PRG# 3337*/ a.id_acerto, a.id_ordem_compra_gado,
       en.codigo_entidade, en.nome AS proprietario, a.data, a.usuario, a.id_propriedade_rural,
       pr.inscricao_produtor, pr.descricao, a.sequencial_nota_entrada, n.nota_entrada, a.valor_bruto, a.icms_origem,
       a.aliquota_funrural, a.valor_funrural, a.valor_adiantamento, a.valor_liquido, a.valor_despesas, a.encerrado,
       a.situacao_acerto, a.cancelado, substr(a.nota_fiscal_produtor, 1, 250) AS nota_fiscal_produtor,
       a.cidade_icms, a.data_icms, a.especie_icms
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade en ON en.id_entidade = pr.id_entidade
  LEFT JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND a.situacao_acerto = 'C'
 ORDER BY a.id_acerto)SQL";

// The caller supplies the id; no sequence is used here. The order, the invoice and the situation
// are set only at this point, since kAltera does not write them.
constexpr platform::TextConstant kInsere = uR"SQL(INSERT INTO zorva_pec.acerto
  (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural, sequencial_nota_entrada, valor_bruto,
   icms_origem, aliquota_funrural, valor_funrural, valor_adiantamento, valor_liquido, valor_despesas,
   situacao_acerto, nota_fiscal_produtor, cidade_icms, data_icms, especie_icms)
VALUES (:ID_ACERTO, :ID_ORDEM_COMPRA_GADO, :DATA, :USUARIO, :ID_PROPRIEDADE_RURAL, :SEQUENCIAL_NOTA_ENTRADA,
        :VALOR_BRUTO, :ICMS_ORIGEM, :ALIQUOTA_FUNRURAL, :VALOR_FUNRURAL, :VALOR_ADIANTAMENTO, :VALOR_LIQUIDO,
        :VALOR_DESPESAS, :SITUACAO_ACERTO, :NOTA_FISCAL_PRODUTOR, :CIDADE_ICMS, :DATA_ICMS, :ESPECIE_ICMS))SQL";

// The producer-invoice text the list read is at most 250 characters long: a stored text longer
// than that is kept unless the clerk changed what the list showed of it.
constexpr platform::TextConstant kAltera = uR"SQL(UPDATE zorva_pec.acerto
   SET data = :DATA, usuario = :USUARIO, id_propriedade_rural = :ID_PROPRIEDADE_RURAL, valor_bruto = :VALOR_BRUTO,
       icms_origem = :ICMS_ORIGEM, aliquota_funrural = :ALIQUOTA_FUNRURAL, valor_funrural = :VALOR_FUNRURAL,
       valor_adiantamento = :VALOR_ADIANTAMENTO, valor_liquido = :VALOR_LIQUIDO, valor_despesas = :VALOR_DESPESAS,
       nota_fiscal_produtor = CASE WHEN length(nota_fiscal_produtor) > 250
                                        AND substr(nota_fiscal_produtor, 1, 250)
                                            IS NOT DISTINCT FROM CAST(:NOTA_FISCAL_PRODUTOR AS text)
                                   THEN nota_fiscal_produtor
                                   ELSE CAST(:NOTA_FISCAL_PRODUTOR AS text) END,
       cidade_icms = :CIDADE_ICMS, data_icms = :DATA_ICMS, especie_icms = :ESPECIE_ICMS
 WHERE id_acerto = :OLD_ID_ACERTO)SQL";

// Removes the settlement alone; its rows in adiantamento_nota_entrada are deleted by
// kExcluiAdiantamentos.
constexpr platform::TextConstant kExclui = uR"SQL(DELETE FROM zorva_pec.acerto WHERE id_acerto = :OLD_ID_ACERTO)SQL";

// Whether the advance and Funrural rows of the settlement were written already.
constexpr platform::TextConstant kRowsEscritas = uR"SQL(SELECT /*PRG# 3337*/ 1
  FROM zorva_pec.adiantamento_nota_entrada a
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND a.id_acerto = :ID_ACERTO)SQL";

// The advance rows in one statement: one per advance of the order, else one on the company's
// advance commitment with the settlement's advance; then the Funrural row.
constexpr platform::TextConstant kInsereAdiantamentos = uR"SQL(INSERT INTO zorva_pec.adiantamento_nota_entrada
  (id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho, valor, id_acerto)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), CAST(:SEQUENCIAL_NOTA_ENTRADA AS numeric), x.codigo_empenho,
       x.valor, CAST(:ID_ACERTO AS numeric)
  FROM (SELECT ad.codigo_empenho, ad.valor, ad.id_adiantamento_compra_gado AS ordem
          FROM zorva_pec.adiantamento_compra_gado ad
         WHERE ad.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
        UNION ALL
        SELECT p.empenho_adiantamento, CAST(:VALOR_ADIANTAMENTO AS numeric), 0
          FROM (SELECT 1) um
          LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA
         WHERE NOT EXISTS (SELECT FROM zorva_pec.adiantamento_compra_gado ad
                            WHERE ad.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)) x
 ORDER BY x.ordem)SQL";
// The commitment is looked up in a subquery, so a company without parameters yields a null
// commitment instead of silently inserting no row.
constexpr platform::TextConstant kInsereFunrural = uR"SQL(INSERT INTO zorva_pec.adiantamento_nota_entrada
  (id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho, valor, id_acerto)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), CAST(:SEQUENCIAL_NOTA_ENTRADA AS numeric),
       (SELECT p.empenho_funrural FROM zorva_pec.parametros p WHERE p.codigo_empresa = :CODIGO_EMPRESA),
       CAST(:VALOR_FUNRURAL AS numeric), CAST(:ID_ACERTO AS numeric))SQL";

// The ICMS to recover. The state is that of the city of the invoice's rural property's postal
// code; the regime that of the owner of the settlement's rural property.
constexpr platform::TextConstant kIcms = uR"SQL(SELECT /*PRG# 3337*/
       coalesce(sum(CASE WHEN coalesce(r.regime_especial, 0) <> 0 THEN g.icms_total ELSE g.icms_descontado END), 0)
         AS icms
  FROM zorva_pec.item_especie_nota i
  CROSS JOIN (SELECT (SELECT c.uf
                        FROM zorva_mat.nota_entrada ne
                        JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
                        JOIN zorva_fin.cep ce ON ce.cep = pr.cep
                        JOIN zorva_fin.cidade c ON c.id_cidade = ce.codigo_cidade
                       WHERE ne.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA) AS uf,
                     (SELECT e.regime_especial
                        FROM zorva_pec.propriedade_rural pr
                        JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
                       WHERE pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL) AS regime_especial) r
  CROSS JOIN LATERAL (
        SELECT coalesce(sum(x.icms), 0) AS icms_total,
               CASE WHEN coalesce((array_agg(x.desconto_icms ORDER BY x.numero_nota_fiscal_produtor))[1], 0) = 0
                    THEN coalesce(sum(x.icms), 0)
                    ELSE coalesce(sum(round(x.icms - x.icms * coalesce(x.desconto_icms, 0) / 100, 2)), 0)
               END AS icms_descontado
          FROM (SELECT n.numero_nota_fiscal_produtor, n.data_emissao, n.id_propriedade_rural, inp.id_especie_gado,
                       n.aliquota_icms, pa.desconto_icms,
                       trunc(sum(inp.valor * n.aliquota_icms / 100), 2) AS icms
                  FROM zorva_pec.nota_fiscal_produtor n
                  JOIN zorva_pec.item_nota_fiscal_produtor inp ON inp.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor
                  JOIN zorva_pec.pauta_compra_gado pa ON pa.especie_pauta = inp.id_especie_gado AND pa.uf = r.uf
                 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
                   AND n.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
                   AND inp.id_especie_gado = i.id_especie_gado
                   AND (CAST(:NOTA_FISCAL_PRODUTOR AS text) IS NULL
                        OR n.numero_nota_fiscal_produtor
                           = ANY (zorva_pec.numeros_nota_produtor(CAST(:NOTA_FISCAL_PRODUTOR AS text))))
                 GROUP BY n.numero_nota_fiscal_produtor, n.data_emissao, n.id_propriedade_rural, inp.id_especie_gado,
                          n.aliquota_icms, pa.desconto_icms) x) g
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

// The storing is done by a database function called through a SELECT, so it runs as a query
// although it is called for its effect.
constexpr platform::TextConstant kGravaIcms =
    uR"SQL(SELECT /*PRG# 3337*/ zorva_pec.pkg_acerto__grava_icms_rec_origem(CAST(:SEQUENCIAL_NOTA_ENTRADA AS numeric),
                                                          CAST(:ICMS AS numeric)))SQL";

// The settlement as stored: its order and property (an update never changes the order) and its
// producer invoices (the list reads only the first 250 characters of them).
constexpr platform::TextConstant kNotasProdutor = uR"SQL(SELECT /*PRG# 3337*/ a.nota_fiscal_produtor,
       a.id_ordem_compra_gado, a.id_propriedade_rural
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = :ID_ACERTO)SQL";

// Goes by invoice and not by settlement, so it removes the advance and Funrural rows of every
// settlement of that invoice.
constexpr platform::TextConstant kExcluiAdiantamentos = uR"SQL(DELETE /*PRG# 3337*/
  FROM zorva_pec.adiantamento_nota_entrada
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

// Registers each statement of this unit under its constant's name; a new statement needs its entry
// here as well.
ZORVA_SQL_UNIT({"kAcertos", kAcertos}, {"kInsere", kInsere}, {"kAltera", kAltera}, {"kExclui", kExclui},
               {"kRowsEscritas", kRowsEscritas}, {"kInsereAdiantamentos", kInsereAdiantamentos},
               {"kInsereFunrural", kInsereFunrural}, {"kIcms", kIcms}, {"kGravaIcms", kGravaIcms},
               {"kNotasProdutor", kNotasProdutor}, {"kExcluiAdiantamentos", kExcluiAdiantamentos});

// Gives every id the same 64-bit form when it is bound as a parameter.
QVariant id(platform::Id v)
{
    return QVariant::fromValue(qint64(v));
}

} // namespace

// The four Sql functions hand the list and record statements to callers; the remaining statements
// stay private to this unit.
QString SqlAcertos()
{
    return kAcertos;
}
QString SqlInsere()
{
    return kInsere;
}
QString SqlAltera()
{
    return kAltera;
}
QString SqlExclui()
{
    return kExclui;
}

// Adds up, for each species item of the invoice, the ICMS of the producer invoices with the same
// order, property and species. Each group is truncated to cents: 1,000.00 at 12% gives 120.00. An
// owner under the special regime gets that full amount. For others the price table's discount is
// taken off, so a discount of 10 leaves 108.00; but when the discount of the lowest-numbered
// producer invoice is zero or null, the whole species goes without discount. If nothing matches,
// the result is 0.
platform::Currency IcmsARecuperar(Database &db, const Gravacao &g)
{
    // The producer-invoice text limits the sum to the invoice numbers found in it, while a null
    // text lets all those of the order and property count. The price table is matched by state, so
    // an invoice whose property leads to no state finds no prices and gives 0.
    return variantToCurrency(selectValue(db, kIcms,
                                         {{"SEQUENCIAL_NOTA_ENTRADA", id(g.notaEntrada)},
                                          {"ID_ORDEM_COMPRA_GADO", id(g.idOrdemCompra)},
                                          {"ID_PROPRIEDADE_RURAL", id(g.idPropriedadeRural)},
                                          {"NOTA_FISCAL_PRODUTOR", g.notaFiscalProdutor.trimmed()}}));
}

platform::Currency AposGravar(Database &db, const Gravacao &dados)
{
    // Covers the advance rows, the Funrural row and the ICMS, so that a failure in a later step
    // does not leave the earlier ones committed alone.
    Transaction t(db);
    Gravacao g = dados;
    // The stored row takes precedence over what the caller passed: the caller's text may be the
    // one cut at 250 characters, and the order never changes on an update. A null order or
    // property becomes 0. If the settlement is not found, the caller's values are used.
    if (const Row r = selectRow(db, kNotasProdutor, {{"ID_ACERTO", id(g.idAcerto)}})) {
        g.notaFiscalProdutor = r[QStringLiteral("NOTA_FISCAL_PRODUTOR")].asString();
        g.idOrdemCompra =
            r[QStringLiteral("ID_ORDEM_COMPRA_GADO")].isNull() ? 0 : r[QStringLiteral("ID_ORDEM_COMPRA_GADO")].asId();
        g.idPropriedadeRural =
            r[QStringLiteral("ID_PROPRIEDADE_RURAL")].isNull() ? 0 : r[QStringLiteral("ID_PROPRIEDADE_RURAL")].asId();
    }
    const platform::Currency zero;
    // Only a new settlement gets these rows, and only if it has none yet for this invoice, so
    // calling again for the same settlement does not duplicate them. Changing an existing
    // settlement leaves its rows as they were.
    if (g.novo && !rowExists(db, kRowsEscritas,
                             {{"SEQUENCIAL_NOTA_ENTRADA", id(g.notaEntrada)}, {"ID_ACERTO", id(g.idAcerto)}})) {
        // The settlement's advance decides whether rows are written, but not always their amounts.
        // If the order has advances of 1,000.00 and 500.00, two rows with those values are
        // inserted; if it has none and the settlement's advance is 800.00, a single row of 800.00
        // goes to the company's advance commitment.
        if (g.valorAdiantamento > zero)
            executeSql(db, kInsereAdiantamentos,
                       {{"SEQUENCIAL_NOTA_ENTRADA", id(g.notaEntrada)},
                        {"ID_ACERTO", id(g.idAcerto)},
                        {"ID_ORDEM_COMPRA_GADO", id(g.idOrdemCompra)},
                        {"VALOR_ADIANTAMENTO", platform::toVariant(g.valorAdiantamento)},
                        {"CODIGO_EMPRESA", g.empresa}});
        // Independent of the advance: a settlement with Funrural of 150.00 and no advance gets
        // just this row.
        if (g.valorFunrural > zero)
            executeSql(db, kInsereFunrural,
                       {{"SEQUENCIAL_NOTA_ENTRADA", id(g.notaEntrada)},
                        {"ID_ACERTO", id(g.idAcerto)},
                        {"VALOR_FUNRURAL", platform::toVariant(g.valorFunrural)},
                        {"CODIGO_EMPRESA", g.empresa}});
    }
    // Calculated for new and changed settlements alike, and from g instead of dados: with a text
    // cut at 250 characters, the invoice numbers beyond the cut would be missing from the sum.
    const platform::Currency icms = IcmsARecuperar(db, g);
    // selectValue is used only to run the database function; its result is not needed.
    selectValue(db, kGravaIcms, {{"SEQUENCIAL_NOTA_ENTRADA", id(g.notaEntrada)}, {"ICMS", platform::toVariant(icms)}});
    t.commit();
    // Returns the figure just stored, so the caller need not calculate it again.
    return icms;
}

// Opens no transaction of its own, so a caller that wants this and the settlement's delete to
// succeed or fail together has to put both in one.
void AntesExcluir(Database &db, platform::Id notaEntrada)
{
    executeSql(db, kExcluiAdiantamentos, {{"SEQUENCIAL_NOTA_ENTRADA", id(notaEntrada)}});
}

} // namespace acerto_nota_entrada
