/*
 * Posts the financial side of a settlement's entry invoice. `LePostagem` first gathers one
 * `Postagem` from the settlement, its order and the parameters. `PostaFinanceiro` then passes it
 * through the steps in a fixed order: advances attached and the working set emptied, payment lines
 * made again, title differences settled, ICMS at origin written. The amounts and parameters in the
 * `Postagem` are not read again, so a change to the settlement after `LePostagem` needs a new
 * read. Most of the work is done inside single SQL statements, and there is no commit here.
 */
#include "U_GeraNotaEntradaFinanceiro.h"

#include "VencimentoAcerto.h"

#include "ErrosPostagem.h"
#include "U_GeraNotaEntrada.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QStringList>

using platform::Currency;
using platform::Id;
using platform::db::Database;
using platform::db::Query;

namespace gera_nota_entrada_financeiro {

namespace {

// What the steps read of the settlement, its order, the company's cattle parameters and the
// configuration (LePostagem).
constexpr platform::TextConstant kPostagem = uR"SQL(SELECT /*PRG# 3321*/ a.id_ordem_compra_gado, a.id_propriedade_rural,
       coalesce(a.sequencial_nota_complemento, 0) AS sequencial_nota_complemento,
       coalesce(a.valor_liquido, 0) AS valor_liquido, coalesce(a.valor_adiantamento, 0) AS valor_adiantamento,
       (%1) AS ocorrencias,
       a.nota_fiscal_produtor, coalesce(o.compra_transferencia, 0) AS compra_transferencia,
       coalesce(p.gera_icms_nfp, 0) AS gera_icms_nfp, p.especie_transferencia, p.empenho_transferencia,
       (SELECT c.empenho_a_vista FROM zorva.config_zorva c LIMIT 1) AS empenho_a_vista,
       (SELECT c.empenho_a_prazo FROM zorva.config_zorva c LIMIT 1) AS empenho_a_prazo,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = o.id_propriedade_rural) AS uf,
       -- the billing date: the slaughter date, the emission date of the window or the shipment date
       CASE p.forma_calculo_vencimento WHEN 'A' THEN o.data_abate
                                       WHEN 'F' THEN CAST(:DATA_EMISSAO AS timestamp)
                                       ELSE o.data_embarque END AS data_faturamento,
       o.codigo_empresa, coalesce(p.ativa_alcada_compra, 0) AS ativa_alcada_compra
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The working set of advances of the order: financial advances, advances by payable title and
// advances by their own key (an order advance found by its key stands for its payable title when
// it has one).
constexpr platform::TextConstant kAdiantamentosTemporarios =
    uR"SQL(SELECT /*PRG# 3321*/ t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS empenho,
       t.tipo, t.id_adiantamento_compra_gado, 1 AS titulo_pagar
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND t.tipo LIKE 'FINANCEIRO'
UNION ALL
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao,
       t.tipo, t.id_adiantamento_compra_gado, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a ON a.sequencial_titulo_pagar = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND t.titulo_pagar = 1
   AND coalesce(t.tipo, ' ') NOT LIKE 'FINANCEIRO'
UNION ALL
-- an advance found by its own key stands for its payable title when it has one
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao,
       t.tipo, coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado),
       CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a ON a.id_adiantamento_compra_gado = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND coalesce(t.titulo_pagar, 0) = 0
   AND coalesce(t.tipo, ' ') NOT LIKE 'FINANCEIRO')SQL";

// The advances of the working set attached to the invoice, and their payable titles linked to it.
constexpr platform::TextConstant kGravaAdiantamentos = uR"SQL(WITH t AS (%1),
novos AS (
  INSERT INTO /*PRG# 3321*/ zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada,
    codigo_empenho, valor, sequencial_titulo_pagar, id_adiantamento_compra_gado)
  SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), CAST(:NOTA AS numeric),
         -- with a title, the commitment only when there is one; by the key of the advance, 0 without one
         -- when the posting writes it (:EMPENHO_ZERO 1), none when the items window does
         CASE WHEN t.titulo_pagar = 1 OR CAST(:EMPENHO_ZERO AS integer) = 0 THEN t.codigo_empenho
              ELSE coalesce(t.codigo_empenho, 0) END, t.valor,
         CASE WHEN t.titulo_pagar = 1 THEN t.id_adiantamento_compra_gado END,
         CASE WHEN t.titulo_pagar = 1 THEN NULL ELSE t.id_adiantamento_compra_gado END
    FROM t)
UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar tp SET sequencial_nota_entrada = CAST(:NOTA AS numeric)
 WHERE tp.sequencial_titulo_pagar IN (SELECT t.id_adiantamento_compra_gado FROM t WHERE t.titulo_pagar = 1))SQL";

// The working set belongs to this connection: no other clerk's rows go.
constexpr platform::TextConstant kLimpaAdiantamentos =
    u"DELETE /*PRG# 3321*/ FROM zorva_pec.temp_adiantamento_nota_entrada";

// The settlement's payment lines made again from the order's payment forms (lines of
// complementary occurrences kept): the net value, the advance and the occurrence balance split by
// percentage, each share rounded once to the column's cents; due on the billing date plus the
// form's days, by the due-date rule of the payment lines (%1). Returns the key of the last line (0:
// none inserted).
constexpr platform::TextConstant kGravaFormasPagamento = uR"SQL(WITH apaga AS (
  DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_forma_pagamento
   WHERE id_acerto = CAST(:ID_ACERTO AS numeric) AND coalesce(nota_ocorrencia_complemento, 0) = 0),
novas AS (
  INSERT INTO /*PRG# 3321*/ zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto,
    codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem, valor, codigo_empenho, situacao_pagamento,
    sequencial_nota_entrada, valor_adiantamento, valor_ocorrencia)
  SELECT nextval('zorva_pec.sq_acerto_forma_pagamento'), CAST(:ID_ACERTO AS numeric), f.codigo_forma_pagamento,
         f.especie, %1, f.porcentagem, f.porcentagem * CAST(:VALOR_LIQUIDO AS numeric) / 100, f.empenho, 'C',
         CAST(:NOTA AS numeric), f.porcentagem * CAST(:VALOR_ADIANTAMENTO AS numeric) / 100,
         f.porcentagem * CAST(:OCORRENCIAS AS numeric) / 100
    FROM (SELECT fpo.id_forma_pagamento_ordem_compra, fpo.codigo_forma_pagamento,
                 coalesce(fpo.porcentagem, 0) AS porcentagem,
                 CASE WHEN CAST(:TRANSFERENCIA AS integer) = 1 THEN CAST(:ESPECIE_TRANSFERENCIA AS numeric)
                      ELSE fpo.sequencial_especie_titulo END AS especie,
                 CAST(:DATA_FATURAMENTO AS timestamp) + coalesce(fp.dias, 0) * interval '1 day' AS vencimento,
                 CASE WHEN CAST(:TRANSFERENCIA AS integer) = 1 THEN CAST(:EMPENHO_TRANSFERENCIA AS numeric)
                      WHEN fpo.forma_pagamento = 'VI' THEN CAST(:EMPENHO_A_VISTA AS numeric)
                      ELSE CAST(:EMPENHO_A_PRAZO AS numeric) END AS empenho
            FROM zorva_pec.forma_pagamento_ordem_compra fpo
            JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
           WHERE fpo.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
             AND CAST(:INSERE AS integer) = 1
           ORDER BY fpo.id_forma_pagamento_ordem_compra) f
  RETURNING id_acerto_forma_pagamento)
SELECT /*PRG# 3321*/ coalesce(max(id_acerto_forma_pagamento), 0) AS ultima FROM novas)SQL";

// Whether the order has payment forms (the transfer parameters are needed only then).
constexpr platform::TextConstant kTemFormasPagamento = uR"SQL(SELECT /*PRG# 3321*/ 1
  FROM zorva_pec.forma_pagamento_ordem_compra fpo
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
 WHERE fpo.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric))SQL";

// The rounding difference of each invoice's titles into the line of its lowest title: the
// settlement's net value (the base of either invoice's titles) less the titles, plus the
// occurrence balance, rounded to cents with an exact half to the even cent.
constexpr platform::TextConstant kArredondaTitulos = uR"SQL(UPDATE /*PRG# 3321*/ zorva_pec.acerto_forma_pagamento f
   SET valor = f.valor + d.diferenca
  FROM (SELECT t.titulo,
               CASE WHEN x.c - floor(x.c) = 0.5 THEN (floor(x.c) + mod(floor(x.c), 2) * CASE WHEN x.c < 0 THEN -1 ELSE 1 END) / 100
                    ELSE round(x.c) / 100 END AS diferenca
          FROM (SELECT n.tipo, min(afp.sequencial_titulo_pagar) AS titulo, sum(afp.valor) AS valor_titulos
                  FROM (SELECT 'A' AS tipo, CAST(:NOTA AS numeric) AS nota
                        UNION ALL
                        SELECT 'C', CAST(:COMPLEMENTO AS numeric)) n
                  JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = n.nota
                  JOIN zorva_pec.acerto_forma_pagamento afp ON afp.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
                                                          AND afp.id_acerto = CAST(:ID_ACERTO AS numeric)
                 GROUP BY n.tipo) t
         CROSS JOIN LATERAL (SELECT (CAST(:VALOR_LIQUIDO AS numeric) - t.valor_titulos + CAST(:OCORRENCIAS AS numeric)) * 100
                               AS c) x) d
 WHERE f.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND f.sequencial_titulo_pagar = d.titulo
   AND d.diferenca <> 0)SQL";

// The invoice's ICMS collected at origin.
constexpr platform::TextConstant kIcmsRecolhidoOrigem = uR"SQL(SELECT /*PRG# 3321*/
       -- per item of the invoice (two items of one species count twice), the ICMS of the species on
       -- the producer invoices; each price-list row of the species in the state counts again
       coalesce((SELECT sum(x.valor_icms)
                   FROM zorva_pec.item_especie_nota i
                  CROSS JOIN LATERAL (
                        SELECT coalesce(sum(inp.valor_icms), 0) AS valor_icms
                          FROM zorva_pec.nota_fiscal_produtor n
                          JOIN zorva_pec.item_nota_fiscal_produtor inp ON inp.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor
                          LEFT JOIN zorva_pec.pauta_compra_gado pa ON pa.especie_pauta = inp.id_especie_gado AND pa.uf = :UF
                         WHERE n.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
                           AND n.id_propriedade_rural = CAST(:ID_PROPRIEDADE_RURAL AS numeric)
                           AND inp.id_especie_gado = i.id_especie_gado
                           AND (CAST(:ID_ACERTO_NFP AS numeric) = 0 OR n.id_acerto = CAST(:ID_ACERTO_NFP AS numeric))
                           AND (CAST(:NUMEROS AS text) IS NULL
                                OR n.numero_nota_fiscal_produtor = ANY (CAST(:NUMEROS AS numeric[])))) x
                  WHERE i.sequencial_nota_entrada = CAST(:NOTA AS numeric)), 0)
     + coalesce((SELECT sum(n.valor_icms_frete_rec_origem)
                   FROM zorva_pec.nota_fiscal_produtor n
                  WHERE n.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
                    AND n.id_propriedade_rural = CAST(:ID_PROPRIEDADE_RURAL AS numeric)
                    AND coalesce(n.id_acerto, 0) = CAST(:ID_ACERTO AS numeric)), 0) AS icms_rec_origem)SQL";

// ... written in replication mode in the same statement.
constexpr platform::TextConstant kGravaIcmsRecolhidoOrigem =
    uR"SQL(SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__grava_icms_rec_origem(CAST(:NOTA AS numeric), (%1)))SQL";

// The occurrence balance of the settlement (credits of complement-invoice kinds count 0).
constexpr platform::TextConstant kOcorrencias =
    uR"SQL(SELECT coalesce(sum(CASE WHEN o.tipo = 'C' AND coalesce(o.gera_nota_complemento, 0) <> 1 THEN oa.valor
                             WHEN o.tipo = 'D' THEN -oa.valor ELSE 0 END), 0)
  FROM zorva_pec.ocorrencia_acerto oa
  JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
 WHERE oa.id_acerto = a.id_acerto)SQL";

// The rule is applied to `f.vencimento`, the column that the inner select computes as billing date
// plus days, so that alias and column name must stay in step with the text of the constant.
QString sqlGravaFormasPagamento()
{
    return QString(kGravaFormasPagamento).arg(vencimento_acerto::Expressao(QStringLiteral("f.vencimento")));
}

// The occurrence subquery goes into the select list and finds its settlement through the alias
// `a`, so renaming that alias in `kPostagem` breaks it. The company's parameters come by a left
// join: without a row the switches read 0 and the CASE for the billing date falls through to the
// shipment date.
QString sqlPostagem()
{
    return QString(kPostagem).arg(QString(kOcorrencias));
}
// The working set becomes the CTE `t`, which both the insert of the advances and the update of the
// titles read, so the two act on the same rows. An advance's key lands either in
// `sequencial_titulo_pagar` or in `id_adiantamento_compra_gado`, according to `t.titulo_pagar`,
// and never in both.
QString sqlGravaAdiantamentos()
{
    return QString(kGravaAdiantamentos).arg(QString(kAdiantamentosTemporarios));
}
// The read-only query is nested as the second argument of the database function, so the amount
// written comes from the same text that `IcmsRecolhidoOrigem` runs. That query must therefore go
// on returning a single row with a single column.
QString sqlGravaIcmsRecolhidoOrigem()
{
    return QString(kGravaIcmsRecolhidoOrigem).arg(QString(kIcmsRecolhidoOrigem));
}

// A key of 0 gives a variant holding the number 0, not a null one.
QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

// Text that is not a number also counts as missing, because `toLongLong` gives 0 when the
// conversion fails.
bool ausenteOuZero(const QVariant &v)
{
    return v.isNull() || v.toLongLong() == 0;
}

// Binds the parameters of `kIcmsRecolhidoOrigem` both for reading and for writing, since the two
// statements contain the same query. A new parameter in that query has to be bound here.
void ligaIcms(Query &q, const Postagem &p)
{
    // The state takes part through a left join to the price list: with no row for the species the
    // ICMS still counts once, with two rows it counts twice, so 50.00 becomes 100.00.
    q.paramByName(QStringLiteral("UF")).setAsString(p.uf);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(p.idOrdemCompra);
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(p.idPropriedadeRural);
    // 0 switches the settlement filter off: unless `geraIcmsNfp` is 1, the species' ICMS comes
    // from the producer invoices of the order and property whatever their settlement. The freight
    // part ignores this parameter and filters by ID_ACERTO in either case.
    q.paramByName(QStringLiteral("ID_ACERTO_NFP")).setAsInteger(p.geraIcmsNfp == 1 ? p.idAcerto : 0);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(p.idAcerto);
    q.paramByName(QStringLiteral("NOTA")).setAsInteger(p.notaEntrada);
    const QString numeros = NumerosNotaProdutor(p.notaFiscalProdutor);
    // No list means NULL, which lifts the filter by number. A list without one valid number
    // arrives as "{}" instead, and an empty array matches no producer invoice, so the species part
    // comes to 0.
    if (numeros.isEmpty())
        q.paramByName(QStringLiteral("NUMEROS")).clear();
    else
        q.paramByName(QStringLiteral("NUMEROS")).setAsString(numeros);
}

// The advances of the working set attached to the invoice (only under G = 1), then the working
// set emptied.
void GravaAdiantamentos(Database &db, const Postagem &p)
{
    // The `true` asks for commitment 0 on an advance that has neither a title nor a commitment.
    if (p.geraFinanceiro == 1)
        erros_postagem::ComMensagem(QStringLiteral("Erro ao incluir Adiantamento Nota Entrada: \r"),
                                    [&] { IncluiAdiantamentosConjunto(db, p.idOrdemCompra, p.notaEntrada, true); });
    // Must come after the insert, which reads these rows. It also runs when G is not 1: the
    // advances are then dropped from the working set without being attached. The delete has no
    // WHERE, so rows of other orders in the set go too.
    erros_postagem::ComMensagem(
        QStringLiteral("Erro ao excluir ao Excluir o registro temporário Adiantamento Nota Entrada: \r"),
        [&] { return platform::db::executeSql(db, kLimpaAdiantamentos); });
}

// The two parameters of a transfer purchase; a missing one stops the posting.
void VerificaParametrosTransferencia(const Postagem &p)
{
    // The species is checked first, so when both parameters are missing the user sees this message
    // and meets the second one on the next attempt.
    if (ausenteOuZero(p.especieTransferencia))
        throw erros_postagem::RecusaPostagem(QStringLiteral(
            "ATENÇÃO: Informar a Espécie Transferência no cadastro de Parâmetro Compra de Gado, na aba geral "));
    if (ausenteOuZero(p.empenhoTransferencia))
        throw erros_postagem::RecusaPostagem(QStringLiteral(
            "ATENÇÃO: Informar o Empenho Transferência no cadastro de Parâmetro Compra de Gado, na aba geral "));
}

// The settlement's payment lines made again from the order's payment forms. Returns the key of
// the last line inserted.
Id GravaFormasPagamento(Database &db, const Postagem &p)
{
    // When this is false the statement below still runs: its delete removes the settlement's old
    // lines, the insert finds no source rows, and the result is 0. A net value of zero or less
    // therefore leaves just the lines of complementary occurrences.
    const bool insere = p.valorLiquido.sign() > 0 && p.geraFinanceiro == 1;
    // The query for payment forms stands last, so it runs only for a transfer with a parameter
    // missing. An order without forms would insert no line, and the missing parameter does not
    // stop it.
    if (insere && p.compraTransferencia &&
        (ausenteOuZero(p.especieTransferencia) || ausenteOuZero(p.empenhoTransferencia)) &&
        platform::db::rowExists(db, kTemFormasPagamento, {{"ID_ORDEM_COMPRA_GADO", id(p.idOrdemCompra)}}))
        VerificaParametrosTransferencia(p);
    Query q(nullptr, db);
    // Delete and insert are parts of one statement and see the same snapshot, so the delete cannot
    // touch the new lines. PostgreSQL runs the delete to its end even though the final select does
    // not read it.
    q.setSql(sqlGravaFormasPagamento());
    // CODIGO_EMPRESA and ATIVA_ALCADA_COMPRA do not occur in the constant's own text; the due-date
    // expression put in for %1 is the one other place that can use them. As an example of a share,
    // a form of 33.33 percent on a net value of 1234.56 gives 411.478848, stored as 411.48.
    platform::db::bindValues(q, {{"ID_ACERTO", id(p.idAcerto)},
                                 {"ID_ORDEM_COMPRA_GADO", id(p.idOrdemCompra)},
                                 {"NOTA", id(p.notaEntrada)},
                                 {"INSERE", insere ? 1 : 0},
                                 {"TRANSFERENCIA", p.compraTransferencia ? 1 : 0},
                                 {"ESPECIE_TRANSFERENCIA", p.especieTransferencia},
                                 {"EMPENHO_TRANSFERENCIA", p.empenhoTransferencia},
                                 {"EMPENHO_A_VISTA", p.empenhoAVista},
                                 {"EMPENHO_A_PRAZO", p.empenhoAPrazo},
                                 {"DATA_FATURAMENTO", p.dataFaturamento},
                                 {"CODIGO_EMPRESA", id(p.codigoEmpresa)},
                                 {"ATIVA_ALCADA_COMPRA", p.ativaAlcadaCompra ? 1 : 0},
                                 {"VALOR_LIQUIDO", platform::toVariant(p.valorLiquido)},
                                 {"VALOR_ADIANTAMENTO", platform::toVariant(p.valorAdiantamento)},
                                 {"OCORRENCIAS", platform::toVariant(p.ocorrencias)}});
    try {
        q.open();
    } catch (const platform::DatabaseError &e) {
        // the invoice goes with the failed line
        gera_nota_entrada::ExcluiNota(db, p.notaEntrada, p.notaComplemento, p.idOrdemCompra);
        // Only the message gains a prefix. SQL state, detail, hint and constraint are passed on,
        // so a caller can still tell the kind of database error.
        throw platform::DatabaseError(QStringLiteral("Erro ao Incluir A forma de pagamento do acerto: \r") +
                                          e.message(),
                                      e.sqlState(), e.detail(), e.hint(), e.constraint());
    }
    // The aggregate gives one row even when nothing was inserted, so the field can be read without
    // testing for an empty result.
    return q.fieldByName(QStringLiteral("ULTIMA")).asId();
}

// Works on lines that already carry a title linked to the invoice or its complement; an invoice
// without such lines is left out. With a net value of 1000.00, occurrences of -50.00 and lines
// adding up to 949.99, the line of the lowest title gains 0.01. Exact halves go to the even cent
// in both directions: 0.125 gives 0.12, 0.135 gives 0.14 and -0.125 gives -0.12.
void ArredondaTitulos(Database &db, const Postagem &p)
{
    if (p.geraFinanceiro != 1)
        return;
    // Both invoices are compared with the same net value and occurrence balance, each against the
    // sum of its own lines.
    platform::db::executeSql(db, kArredondaTitulos,
                             {{"ID_ACERTO", id(p.idAcerto)},
                              {"NOTA", id(p.notaEntrada)},
                              {"COMPLEMENTO", id(p.notaComplemento)},
                              {"VALOR_LIQUIDO", platform::toVariant(p.valorLiquido)},
                              {"OCORRENCIAS", platform::toVariant(p.ocorrencias)}});
}

} // namespace

// A statement with a %1 is listed by the function that fills it, a complete one by its constant.
// The fragments `kOcorrencias` and `kAdiantamentosTemporarios` have no entry of their own and
// appear inside the statements that contain them.
ZORVA_SQL_UNIT({"kPostagem", &sqlPostagem}, {"kGravaAdiantamentos", &sqlGravaAdiantamentos},
               {"kLimpaAdiantamentos", kLimpaAdiantamentos}, {"kGravaFormasPagamento", &sqlGravaFormasPagamento},
               {"kTemFormasPagamento", kTemFormasPagamento}, {"kArredondaTitulos", kArredondaTitulos},
               {"kIcmsRecolhidoOrigem", kIcmsRecolhidoOrigem},
               {"kGravaIcmsRecolhidoOrigem", &sqlGravaIcmsRecolhidoOrigem});

// The text is a correlated subquery without outer parentheses: the caller must wrap it and have
// the settlement in scope under the alias `a`. Credits of 100 and 30, the second of a
// complement-invoice kind, with a debit of 40 give 60; a settlement without occurrences gives 0.
QString SqlValorOcorrencia()
{
    return kOcorrencias;
}

// Turns a comma-separated list into the text of a PostgreSQL array: "12, x, 015" becomes
// "{12,15}". A blank list gives an empty string, which `ligaIcms` tells apart from "{}", a list in
// which no part was a number.
QString NumerosNotaProdutor(const QString &lista)
{
    if (lista.trimmed().isEmpty())
        return {};
    QStringList numeros;
    for (const QString &parte : lista.split(u',')) {
        bool ok = false;
        // Each part is parsed and written back as a number, so what reaches the cast to
        // `numeric[]` is digits with at most a minus sign. Parts that do not parse, empty ones
        // included, are dropped without an error.
        const qint64 n = parte.trimmed().toLongLong(&ok);
        if (ok)
            numeros << QString::number(n);
    }
    return u'{' + numeros.join(u',') + u'}';
}

// The caller's arguments are stored before the query, so they are set even when no settlement is
// found. The emission date is not kept: it serves as the billing date when the company's due-date
// method is 'F'.
Postagem LePostagem(Database &db, Id idAcerto, Id notaEntrada, bool gerandoAcerto, int geraFinanceiro,
                    const QDate &dataEmissao)
{
    Postagem p;
    p.idAcerto = idAcerto;
    p.notaEntrada = notaEntrada;
    p.gerandoAcerto = gerandoAcerto;
    p.geraFinanceiro = geraFinanceiro;
    // An invalid date is passed as a null variant; under method 'F' the billing date is then NULL.
    const platform::db::Row r = platform::db::selectRow(
        db, sqlPostagem(),
        {{"ID_ACERTO", id(idAcerto)}, {"DATA_EMISSAO", dataEmissao.isValid() ? QVariant(dataEmissao) : QVariant()}});
    // Reached also when the settlement exists but its order does not, because the order is an
    // inner join. The fields below then keep their defaults.
    if (!r)
        return p;
    auto f = [&r](const char *nome) -> const platform::db::Field & { return r[QString::fromLatin1(nome)]; };
    p.idOrdemCompra = f("ID_ORDEM_COMPRA_GADO").asId();
    p.idPropriedadeRural = f("ID_PROPRIEDADE_RURAL").asId();
    // 0 stands for a settlement without a complement invoice.
    p.notaComplemento = f("SEQUENCIAL_NOTA_COMPLEMENTO").asId();
    p.valorLiquido = f("VALOR_LIQUIDO").asCurrency();
    p.valorAdiantamento = f("VALOR_ADIANTAMENTO").asCurrency();
    p.ocorrencias = f("OCORRENCIAS").asCurrency();
    p.notaFiscalProdutor = f("NOTA_FISCAL_PRODUTOR").asString();
    p.uf = f("UF").asString();
    p.compraTransferencia = f("COMPRA_TRANSFERENCIA").asInteger() == 1;
    p.geraIcmsNfp = f("GERA_ICMS_NFP").asInteger();
    // These parameters and the billing date stay variants so that a NULL survives: `ausenteOuZero`
    // tests for it, and the payment lines receive NULL rather than 0.
    p.especieTransferencia = f("ESPECIE_TRANSFERENCIA").value();
    p.empenhoTransferencia = f("EMPENHO_TRANSFERENCIA").value();
    p.empenhoAVista = f("EMPENHO_A_VISTA").value();
    p.empenhoAPrazo = f("EMPENHO_A_PRAZO").value();
    p.dataFaturamento = f("DATA_FATURAMENTO").value();
    p.codigoEmpresa = f("CODIGO_EMPRESA").asId();
    p.ativaAlcadaCompra = f("ATIVA_ALCADA_COMPRA").asInteger() == 1;
    return p;
}

// Computes the amount without storing it; `PostaFinanceiro` writes it through the same query. Both
// parts of the sum are coalesced, so an invoice without items or producer invoices gives 0.
Currency IcmsRecolhidoOrigem(Database &db, const Postagem &p)
{
    Query q(nullptr, db);
    q.setSql(kIcmsRecolhidoOrigem);
    ligaIcms(q, p);
    q.open();
    return q.fieldByName(QStringLiteral("ICMS_REC_ORIGEM")).asCurrency();
}

// The flag matters only for advances without a payable title: a missing commitment is stored as 0
// when it is true and stays NULL when it is false. The working set is left filled here; in the
// posting, `GravaAdiantamentos` empties it afterwards.
void IncluiAdiantamentosConjunto(Database &db, Id idOrdemCompra, Id notaEntrada, bool empenhoZeroSemTitulo)
{
    platform::db::executeSql(db, sqlGravaAdiantamentos(),
                             {{"ID_ORDEM_COMPRA_GADO", id(idOrdemCompra)},
                              {"NOTA", id(notaEntrada)},
                              {"EMPENHO_ZERO", empenhoZeroSemTitulo ? 1 : 0}});
}

// The text needs :ID_ORDEM_COMPRA_GADO bound. Its three branches exclude one another by type and
// by `titulo_pagar`, so UNION ALL does not bring a row in through two branches. Outside the
// financial type, a row whose advance is not found by its key drops out through the inner join.
QString SqlConjuntoAdiantamentos()
{
    return QString(kAdiantamentosTemporarios);
}

Id PostaFinanceiro(Database &db, const Postagem &p)
{
    Id ultima = 0;
    // Advances and payment lines are written just while the settlement is being generated and has
    // an invoice. In other cases the existing lines and the working set are not touched, and the
    // result stays 0.
    if (p.gerandoAcerto && p.notaEntrada > 0) {
        GravaAdiantamentos(db, p);
        ultima = GravaFormasPagamento(db, p);
    }
    // Stands outside the condition above, so it also corrects titles when the settlement is not
    // being generated, or when only the complement has an invoice. Its own gate is G = 1.
    ArredondaTitulos(db, p);
    // The amount is summed over the invoice's rows in `item_especie_nota`, so the items must be in
    // place before this step; without them the species part is 0 and only the freight part is
    // written.
    if (p.notaEntrada > 0) {
        Query grava(nullptr, db);
        grava.setSql(sqlGravaIcmsRecolhidoOrigem());
        ligaIcms(grava, p);
        // The write happens inside a database function called by a SELECT, so opening the query is
        // what carries it out; its result is not read.
        grava.open();
    }
    return ultima;
}

} // namespace gera_nota_entrada_financeiro
