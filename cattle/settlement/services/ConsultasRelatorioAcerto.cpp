/*
 * Holds the SQL text behind the settlement report and hands it out through one small function per
 * statement; nothing here opens a query. The order drives nearly all of it: small statements read
 * the parameters, lots, payment terms and bank accounts, two large ones compute layouts A and B,
 * and the fetus, quality, age and invoice statements supply the bands around B. Statements with
 * FILTRA_LOTE_ABATE narrow the lots to key list 1 of zorva.clausula_in, which must be filled
 * before they run with 1. Prices, shares and rounding are worked out in the SQL, so a change to
 * them belongs here.
 */
#include "ConsultasRelatorioAcerto.h"

#include "db/SqlRegistry.h"

namespace consultas_relatorio_acerto {
namespace {

// Starts from the order and reaches the parameters through its company, so the caller needs only
// the order id. The four switches come back as 0 when null and can be compared without a null
// test; layout_acerto and the three description columns are passed on as stored and may be null.
// No row comes back when the order or its company's parameters do not exist.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 3362*/ p.codigo_empresa, p.layout_acerto,
       coalesce(p.imprime_inss, 0) AS imprime_inss,
       coalesce(p.impr_frete_comiss_despesa_gta, 0) AS impr_frete_comiss_despesa_gta, p.descricao_funrural,
       p.descricao_campo_fundepec, p.descricao_campo_fundeinfra, coalesce(p.digita_funrural_ordem_compra, 0)
         AS digita_funrural_ordem_compra
  FROM zorva_pec.parametros p
  JOIN zorva_pec.ordem_compra_gado o ON o.codigo_empresa = p.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Keyed by company, not by order, so the company code has to be known first; kParametros returns
// it as codigo_empresa. Both switches read as 0 when null, but a company without a row here
// returns nothing, and that case has to be told apart from 0.
constexpr platform::TextConstant kParametroCompra = uR"SQL(SELECT /*PRG# 3362*/ codigo_empresa,
       coalesce(conta_bancaria_favorecido, 0) AS conta_bancaria_favorecido,
       coalesce(acerto_por_idade_animal, 0) AS acerto_por_idade_animal
  FROM zorva_pec.parametro_ordem_compra_gado
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

// Adds up the advances of the order's settlements, leaving out the cancelled ones: 1000.00 and
// 500.00 give 1500.00. As an aggregate without GROUP BY it returns exactly one row, with a null
// sum when no settlement counts. Layouts A and B work out the same sum for themselves, with 0 in
// place of null, and use the ADIANTAMENTO parameter instead when INFORMA_ADTO = 1.
constexpr platform::TextConstant kAdiantamento =
    uR"SQL(SELECT /*PRG# 3362*/ sum(valor_adiantamento) AS valor_adiantamento
  FROM zorva_pec.acerto
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND cancelado = 0)SQL";

// Reads the lots back from key list 1, the same list the FILTRA_LOTE_ABATE conditions look in, so
// the lots listed here and those printed agree as long as the list is not refilled in between.
// DISTINCT folds a lot entered twice into one. An empty list gives no rows; it does not mean every
// lot.
constexpr platform::TextConstant kLotes = uR"SQL(SELECT /*PRG# 3362*/ DISTINCT numero AS id_lote_abate
  FROM zorva.clausula_in
 WHERE chave = 1
 ORDER BY numero)SQL";

// Takes the lots from the order itself and ignores the key list, for the case where the whole
// order is wanted. The column has the same name as in kLotes, so either result can be read by the
// same code.
constexpr platform::TextConstant kLotesOrdem = uR"SQL(SELECT /*PRG# 3362*/ id_lote_abate
  FROM zorva_pec.lote_abate
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY id_lote_abate)SQL";

// Returns one lot at most, for when any lot of the order will do. There is no ORDER BY, so which
// lot comes back is left to the database; use kLotesOrdem where the lowest id matters.
constexpr platform::TextConstant kPrimeiroLote = uR"SQL(SELECT /*PRG# 3362*/ id_lote_abate
  FROM zorva_pec.lote_abate
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 LIMIT 1)SQL";

// The steps build on each other: ordem is the single order row with its settings, filtrados and
// lotes pick the lots, precos values each price row, linhas adds the descriptions, and valores and
// somas reduce deductions and lines to one row each. peso_morto = 1 selects the prices of
// tipo_peso 'M', anything else those of 'V'. With the unit '@' the divisor is 15, so 300 kg at
// 200.00 give 300 * 200 / 15 = 4000.00; otherwise it is 1. The inner joins in ordem leave the
// report empty when the company parameters or the currency index are absent.
constexpr platform::TextConstant kRelatorioA = uR"SQL(WITH /*PRG# 3362*/ ordem AS (
  SELECT o.id_ordem_compra_gado, o.codigo_empresa, o.data_abate, o.id_entidade_proprietario,
         CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END AS tipo_peso, coalesce(o.peso_morto, 0) AS peso_morto,
         coalesce(o.funrural_livre, 0) AS funrural_livre,
         coalesce(o.participa_programa_bonus, 0) AS participa_programa_bonus,
         CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@' THEN 15 ELSE 1 END
           AS divisor,
         ent.nome AS nome_proprietario, ass.nome AS assessor,
         trim(ent.email) AS email_entidade, ind.descricao AS descricao_moeda,
         emp.e_mail_comprador, emp.cidade AS cidade_empresa, emp.nome_fantasia AS nome_fantasia_empresa,
         emp.uf AS uf_empresa, coalesce(par.imprime_inss, 0) AS imprime_inss,
         coalesce(par.impr_frete_comiss_despesa_gta, 0) AS impr_frete_comiss_despesa_gta,
         par.aliquota_fundepec, par.aliquota_fundeinfra, coalesce(poc.programa_bonus, 0) AS programa_bonus,
         cid.uf AS uf_propriedade
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_ven.entidade ent ON ent.id_entidade = o.id_entidade_proprietario
    JOIN zorva_pec.parametros par ON par.codigo_empresa = o.codigo_empresa
    JOIN zorva_pec.parametro_ordem_compra_gado poc ON poc.codigo_empresa = o.codigo_empresa
    JOIN zorva_fis.empresa emp ON emp.codigo_empresa = o.codigo_empresa
    JOIN zorva_fin.indice ind ON ind.codigo_indice = o.codigo_indice
    LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
    LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
    LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
   WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO),
filtrados AS (
  SELECT l.id_lote_abate, l.numero_lote, l.data_inicio, l.observacoes_acerto, coalesce(l.habilitado_ue, 0) AS habilitado_ue,
         min(l.id_lote_abate) OVER () AS id_lote_minimo, min(l.data_inicio) OVER () AS data_inicio_minima
    FROM zorva_pec.lote_abate l
    JOIN ordem ON ordem.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE (CAST(:FILTRA_LOTE_ABATE AS integer) <> 1
          OR l.id_lote_abate IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 1))),
lotes AS (
  SELECT f.*
    FROM filtrados f CROSS JOIN ordem
   WHERE NOT (ordem.peso_morto = 1 AND f.data_inicio IS NOT NULL
              AND coalesce((SELECT sum(c.quantidade) FROM zorva_pec.lote_abate_curral c
                             WHERE c.id_lote_abate = f.id_lote_abate), -1) = 0)),
acertos AS (
  SELECT a.* FROM zorva_pec.acerto a JOIN ordem ON ordem.id_ordem_compra_gado = a.id_ordem_compra_gado
   WHERE a.cancelado = 0),
precos AS (
  SELECT p.*, p.peso_liquido * p.valor_unitario / ordem.divisor AS total_linha
    FROM zorva_pec.lote_abate_preco p
    JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
    JOIN ordem ON ordem.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE p.tipo_peso = ordem.tipo_peso),
totais_lote AS (
  SELECT p.id_lote_abate, sum(p.total_linha) AS total, sum(p.quantidade) AS cabecas FROM precos p GROUP BY p.id_lote_abate),
funrural_acerto AS (
  SELECT al.id_lote_abate, a.valor_funrural, a.aliquota_funrural,
         round(coalesce(t.total, 0) * a.aliquota_funrural / 100, 2) AS valor,
         min(al.id_lote_abate) OVER (PARTITION BY a.id_acerto) AS lote_minimo,
         sum(round(coalesce(t.total, 0) * a.aliquota_funrural / 100, 2)) OVER (PARTITION BY a.id_acerto) AS soma
    FROM acertos a
    JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
    LEFT JOIN totais_lote t ON t.id_lote_abate = al.id_lote_abate
    CROSS JOIN ordem
   WHERE a.valor_funrural > 0 AND ordem.funrural_livre <> 1),
funrural_lote AS (
  SELECT f.id_lote_abate, max(f.aliquota_funrural) AS aliquota,
         sum(f.valor + CASE WHEN f.id_lote_abate = f.lote_minimo THEN f.valor_funrural - f.soma ELSE 0 END) AS funrural
    FROM funrural_acerto f GROUP BY f.id_lote_abate),
acertos_lote AS (
  SELECT al.id_lote_abate, a.*
    FROM acertos a JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
   WHERE al.id_lote_abate IN (SELECT id_lote_abate FROM lotes)),
linhas AS (
  SELECT p.id_lote_abate, k.descricao AS classificacao, e.descricao AS especie_pesagem, e.descricao AS descricao_especie,
         t.descricao AS tipificacao_normal, q.descricao, t.sigla,
         k.peso_inicial || ' até ' || k.peso_final AS desde_ate, t.desconto,
         coalesce(p.desconto, t.desconto) AS desconto_efetuado,
         p.quantidade, p.peso, p.peso_liquido, p.valor_unitario, i.descricao AS id_idade,
         p.total_linha AS total, round(p.total_linha, 4) AS total_4,
         CASE WHEN ordem.funrural_livre = 1 THEN 0
              ELSE round(p.total_linha * CAST(:ALIQUOTA_FUNRURAL AS numeric) / 100, 2) END AS valor_desconto_funrural,
         CASE WHEN fl.id_lote_abate IS NOT NULL THEN round(p.total_linha * fl.aliquota / 100, 2) END AS funrural_acerto_linha,
         coalesce(bl.bonus_ue, 0) AS perc_bonus_ue, coalesce(bp.bonus_fidelidade, 0) AS perc_bonus_fidelidade,
         coalesce(bl.bonus_peso, 0) + coalesce(bl.bonus_acabamento, 0) + coalesce(bl.bonus_idade, 0) AS perc_bonus_qualidade,
         l.habilitado_ue AS propriedade_habilitado_ue,
         CASE e.descricao WHEN 'NOVILLOS' THEN 1 WHEN 'TOROS' THEN 2 WHEN 'VAQUILLAS' THEN 3 WHEN 'VACAS' THEN 4 END AS ordem
    FROM precos p
    JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
    CROSS JOIN ordem
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = p.id_classificacao_pesagem
    JOIN zorva_pec.especie_gado e ON e.id_especie_gado = k.id_especie_gado
    LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
    LEFT JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
    LEFT JOIN zorva_pec.idade i ON i.id_idade = p.id_idade
    LEFT JOIN zorva_pec.bonus_pecuarista_lote bl ON bl.id_lote_abate = p.id_lote_abate
    LEFT JOIN zorva_pec.bonus_pecuarista bp ON bp.id_bonus_pecuarista = bl.id_bonus_pecuarista
    LEFT JOIN funrural_lote fl ON fl.id_lote_abate = p.id_lote_abate
   WHERE p.quantidade > 0
     AND (CAST(:GRAXARIA AS integer) = 1 OR p.tipo_peso <> 'M' OR coalesce(t.graxaria, 0) <> 1)),
fundos AS (
  SELECT (SELECT round(sum(pt.valor * p.quantidade * ordem.aliquota_fundepec / 100), 2)
            FROM precos p JOIN zorva_pec.pauta_compra_gado pt ON pt.especie_pauta = p.especie_pauta
                                                          AND pt.uf = ordem.uf_propriedade
           WHERE NOT EXISTS (SELECT FROM acertos)) AS fundepec_sem_acerto,
         (SELECT round(sum(pt.valor * p.quantidade * ordem.aliquota_fundeinfra / 100), 2)
            FROM precos p JOIN zorva_pec.pauta_compra_gado pt ON pt.especie_pauta = p.especie_pauta
                                                          AND pt.uf = ordem.uf_propriedade
           WHERE NOT EXISTS (SELECT FROM acertos)) AS fundeinfra_sem_acerto
    FROM ordem),
itens AS (
  SELECT a.id_acerto, a.aliquota_fundepec, a.aliquota_fundeinfra, it.quantidade, it.valor_unit_pauta_fundepec,
         it.valor_unit_pauta_fundeinfra, pt.valor AS pauta
    FROM acertos a
    JOIN zorva_mat.nota_entrada n
      ON n.sequencial_nota_entrada = a.sequencial_nota_entrada AND coalesce(a.acerto_pessoa_juridica, 0) = 0
      OR coalesce(a.acerto_pessoa_juridica, 0) = 1
         AND n.sequencial_nota_entrada IN (SELECT nf.sequencial_nota_entrada FROM zorva_pec.acerto_nota_fiscal nf
                                            WHERE nf.id_acerto = a.id_acerto)
    JOIN zorva_pec.item_especie_nota it ON it.sequencial_nota_entrada = n.sequencial_nota_entrada
    CROSS JOIN ordem
    LEFT JOIN zorva_pec.pauta_compra_gado pt ON pt.especie_pauta = it.id_especie_gado AND pt.uf = ordem.uf_propriedade),
fundos_acerto AS (
  SELECT x.id_acerto,
         coalesce(nullif(round(sum(x.valor_unit_pauta_fundepec * x.quantidade * x.aliquota_fundepec / 100), 2), 0),
                  round(sum(x.pauta * x.quantidade * ordem.aliquota_fundepec / 100), 2)) AS fundepec,
         coalesce(nullif(round(sum(x.valor_unit_pauta_fundeinfra * x.quantidade * x.aliquota_fundeinfra / 100), 2), 0),
                  round(sum(x.pauta * x.quantidade * ordem.aliquota_fundeinfra / 100), 2)) AS fundeinfra
    FROM itens x CROSS JOIN ordem GROUP BY x.id_acerto),
valores AS (
  SELECT
    (SELECT coalesce(sum(x.valor_despesas), 0) FROM (SELECT DISTINCT id_acerto, valor_despesas FROM acertos_lote) x)
      AS despesas,
    CASE WHEN CAST(:INFORMA_ADTO AS integer) = 1 THEN CAST(:ADIANTAMENTO AS numeric)
         ELSE (SELECT coalesce(sum(a.valor_adiantamento), 0) FROM acertos a) END AS valor_adiantamento,
    (SELECT coalesce(sum(tr.imposto_creditado) FILTER (WHERE tr.tipo_imposto = 5), 0)
       FROM zorva_mat.tributacao_entrada tr
      WHERE tr.tipo_tributacao = 1 AND tr.tipo_imposto IN (5, 11)
        AND tr.sequencial_nota_entrada IN (SELECT nf.sequencial_nota_entrada FROM zorva_pec.acerto_nota_fiscal nf
                                            WHERE nf.tipo_nota <> 'C'
                                              AND nf.id_acerto IN (SELECT id_acerto FROM acertos_lote))) AS valor_irrf,
    (SELECT coalesce(sum(tr.imposto_creditado) FILTER (WHERE tr.tipo_imposto = 11), 0)
       FROM zorva_mat.tributacao_entrada tr
      WHERE tr.tipo_tributacao = 1 AND tr.tipo_imposto IN (5, 11)
        AND tr.sequencial_nota_entrada IN (SELECT nf.sequencial_nota_entrada FROM zorva_pec.acerto_nota_fiscal nf
                                            WHERE nf.tipo_nota <> 'C'
                                              AND nf.id_acerto IN (SELECT id_acerto FROM acertos_lote))) AS valor_csll,
    (SELECT coalesce(sum(CASE ec.operacao WHEN 'C' THEN cc.valor WHEN 'D' THEN -cc.valor ELSE 0 END), 0)
       FROM zorva_ven.conta_corrente_entidade cc
       JOIN zorva_fin.especie_comissao ec ON ec.sequencial_especie_comissao = cc.sequencial_especie_comissao
       JOIN zorva_pec.parametros pc ON pc.codigo_empresa = cc.codigo_empresa
      WHERE pc.impr_frete_comiss_despesa_gta = 1 AND cc.tipo_entidade = 10 AND cc.tipo = 'CG'
        AND cc.sequencial_nota_saida IS NULL AND cc.id_acerto IN (SELECT id_acerto FROM acertos)) AS valor_comissao,
    CASE WHEN ordem.impr_frete_comiss_despesa_gta = 1 THEN
      (SELECT coalesce(sum(CASE ec.operacao WHEN 'C' THEN cc.valor WHEN 'D' THEN -cc.valor ELSE 0 END), 0)
         FROM zorva_ven.conta_corrente_entidade cc
         JOIN zorva_fin.especie_comissao ec ON ec.sequencial_especie_comissao = cc.sequencial_especie_comissao
        WHERE cc.tipo_entidade = 7 AND cc.tipo = 'FG' AND cc.sequencial_nota_saida IS NULL
          AND (cc.id_recebimento_gado IS NOT NULL
               AND cc.documento IN (SELECT r.id_recebimento_gado::text FROM zorva_pec.recebimento_gado r
                                     WHERE r.id_ordem_compra_gado = ordem.id_ordem_compra_gado)
               OR cc.id_recebimento_gado IS NULL
               AND cc.documento IN (SELECT n.nota_entrada::text
                                      FROM zorva_pec.acerto a
                                      JOIN zorva_pec.acerto_nota_fiscal nf ON nf.id_acerto = a.id_acerto
                                      JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = nf.sequencial_nota_entrada
                                     WHERE a.id_ordem_compra_gado = ordem.id_ordem_compra_gado
                                       AND coalesce(a.cancelado, 0) <> 1 AND nf.tipo_nota <> 'C')))
    ELSE 0 END AS valor_frete,
    CASE WHEN ordem.impr_frete_comiss_despesa_gta = 1 THEN
      (SELECT coalesce(sum(g.valor_gta), 0) FROM zorva_pec.gta g
         JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = g.id_recebimento_gado
        WHERE r.id_ordem_compra_gado = ordem.id_ordem_compra_gado)
    ELSE 0 END AS valor_gta,
    (SELECT coalesce(max(n.desconto_tfsa), 0) FROM acertos a
       JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada) AS desconto_tfsa,
    (SELECT coalesce(sum(round(t.cabecas * x.valor_fundesa_cabeca, 2)), 0)
       FROM (SELECT DISTINCT id_lote_abate, valor_fundesa_cabeca FROM acertos_lote WHERE valor_fundesa_cabeca > 0) x
       JOIN totais_lote t ON t.id_lote_abate = x.id_lote_abate) AS valor_fundesa,
    CASE WHEN EXISTS (SELECT FROM acertos) THEN (SELECT sum(fundepec) FROM fundos_acerto)
         ELSE (SELECT fundepec_sem_acerto FROM fundos) END AS fundepec,
    CASE WHEN EXISTS (SELECT FROM acertos) THEN (SELECT sum(fundeinfra) FROM fundos_acerto)
         ELSE (SELECT fundeinfra_sem_acerto FROM fundos) END AS fundeinfra,
    (SELECT substr(string_agg(DISTINCT x.numero_lote::text, ','), 1, 200) FROM lotes x) AS numero_lote,
    (SELECT string_agg(x.observacoes_acerto, ' / ' ORDER BY x.id_lote_abate) FROM lotes x
      WHERE coalesce(x.observacoes_acerto, '') <> '') AS observacoes_acerto,
    replace(coalesce(nullif(ordem.email_entidade, '') || ',', '')
            || coalesce((SELECT substr(string_agg(em.email, ',' ORDER BY em.id_entidade_email), 1, 200)
                           FROM zorva_ven.entidade_email em
                          WHERE em.id_entidade = ordem.id_entidade_proprietario AND em.tipo_mail = 'PE'), ''),
            ',', ';') AS e_mail_pecuarista
  FROM ordem),
somas AS (
  SELECT sum(x.total_4) AS total_geral, sum(x.quantidade) AS quantidade_total, sum(x.peso_liquido) AS peso_liquido_total,
         sum(x.valor_desconto_funrural) AS funrural_ordem,
         coalesce((SELECT sum(fl.funrural) FROM funrural_lote fl
                    WHERE fl.id_lote_abate IN (SELECT y.id_lote_abate FROM linhas y)), 0) AS funrural_lotes,
         sum(round((x.total - CASE WHEN ordem.imprime_inss = 1
                                   THEN coalesce(x.funrural_acerto_linha, x.valor_desconto_funrural) ELSE 0 END)
                   * x.perc_bonus_fidelidade / 100, 2)) AS bonus_fidelidade,
         sum(round((x.total - CASE WHEN ordem.imprime_inss = 1
                                   THEN coalesce(x.funrural_acerto_linha, x.valor_desconto_funrural) ELSE 0 END)
                   * x.perc_bonus_qualidade / 100, 2)) AS bonus_qualidade,
         sum(CASE WHEN x.propriedade_habilitado_ue = 1 THEN
               round((x.total - CASE WHEN ordem.imprime_inss = 1
                                     THEN coalesce(x.funrural_acerto_linha, x.valor_desconto_funrural) ELSE 0 END)
                     * x.perc_bonus_ue / 100, 2) ELSE 0 END) AS bonus_ue,
         max(x.perc_bonus_fidelidade) AS perc_bonus_fidelidade, max(x.perc_bonus_ue) AS perc_bonus_ue,
         max(x.perc_bonus_qualidade) AS perc_bonus_qualidade
    FROM linhas x CROSS JOIN ordem),
cabecalho AS (
  SELECT f.id_lote_minimo, f.data_inicio_minima,
         coalesce(nullif(substr(zorva_pec.pkg_lote_abate__nome_pecuarista_lote(f.id_lote_minimo), 1, 200), ''),
                  nullif(substr(zorva_pec.pkg_lote_abate__nome_pecuarista(ordem.id_ordem_compra_gado), 1, 200), ''),
                  ordem.nome_proprietario) AS pecuarista,
         lr.propriedade_rural, lr.cidade, lr.nomeuf
    FROM (SELECT DISTINCT id_lote_minimo, data_inicio_minima FROM filtrados) f
   CROSS JOIN ordem
    LEFT JOIN LATERAL (
      SELECT pr.descricao AS propriedade_rural, cid.descricao AS cidade, cid.uf, es.nome AS nomeuf
        FROM zorva_pec.lote_abate_curral c
        JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
        JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
        JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = r.id_propriedade_rural
        LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
        LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
        LEFT JOIN zorva_mat.estado es ON es.uf = cid.uf
       WHERE c.id_lote_abate = f.id_lote_minimo
       ORDER BY c.id_lote_abate_curral
       LIMIT 1) lr ON true)
SELECT g.classificacao, g.especie_pesagem AS "ESPECIE PESAGEM", g.tipificacao_normal, g.descricao, g.sigla,
       g.desde_ate, g.desconto, g.desconto_efetuado AS "DESCONTO EFETUADO", g.valor_unitario, g.id_idade, g.ordem,
       sum(g.quantidade) AS quantidade, sum(g.peso) AS peso, sum(g.peso_liquido) AS peso_liquido,
       sum(g.total_4) AS total,
       s.total_geral, s.quantidade_total,
       round(s.total_geral / nullif(s.peso_liquido_total, 0) * ordem.divisor, 4) AS valor_unitario_medio,
       CASE WHEN s.funrural_lotes = 0 THEN s.funrural_ordem ELSE s.funrural_lotes END AS valor_desconto_funrural,
       CASE WHEN s.funrural_lotes = 0 THEN s.funrural_ordem ELSE s.funrural_lotes END + v.desconto_tfsa
         AS valor_funrural,
       v.despesas, v.valor_adiantamento, v.valor_irrf, v.valor_csll, v.valor_comissao, v.valor_frete, v.valor_gta,
       v.desconto_tfsa, v.valor_fundesa,
       coalesce(CASE WHEN v.valor_fundesa > 0 THEN v.valor_fundesa ELSE v.fundepec END, 0) AS valor_fundepec,
       coalesce(v.fundeinfra, 0) AS valor_fundeinfra,
       CASE WHEN ordem.programa_bonus = 1 AND ordem.participa_programa_bonus = 1 THEN s.bonus_fidelidade ELSE 0 END
         AS bonus_fidelidade,
       CASE WHEN ordem.programa_bonus = 1 AND ordem.participa_programa_bonus = 1 THEN s.bonus_qualidade ELSE 0 END
         AS bonus_qualidade,
       CASE WHEN ordem.programa_bonus = 1 AND ordem.participa_programa_bonus = 1 THEN s.bonus_ue ELSE 0 END
         AS bonus_ue,
       s.perc_bonus_fidelidade, s.perc_bonus_ue, s.perc_bonus_qualidade,
       round(s.total_geral - v.despesas - v.valor_adiantamento
             - CASE WHEN ordem.imprime_inss = 1
                    THEN CASE WHEN s.funrural_lotes = 0 THEN s.funrural_ordem ELSE s.funrural_lotes END ELSE 0 END
             - v.valor_irrf - v.valor_csll
             + CASE WHEN ordem.programa_bonus = 1 AND ordem.participa_programa_bonus = 1
                    THEN s.bonus_fidelidade + s.bonus_qualidade + s.bonus_ue ELSE 0 END
             + v.valor_comissao + v.valor_frete + v.valor_gta - v.desconto_tfsa, 2)
         - coalesce(v.fundepec, 0) - v.valor_fundesa - coalesce(v.fundeinfra, 0) AS valor_total_geral,
       ordem.imprime_inss, ordem.programa_bonus, ordem.participa_programa_bonus AS participa_programa_bonus,
       v.numero_lote, ordem.assessor, c.pecuarista, c.propriedade_rural, c.cidade, c.nomeuf, v.observacoes_acerto,
       c.data_inicio_minima AS data_inicio, c.id_lote_minimo AS id_lote_abate,
       ordem.id_entidade_proprietario AS id_pecuarista, ordem.data_abate, ordem.descricao_moeda,
       ordem.codigo_empresa, ordem.e_mail_comprador, ordem.cidade_empresa, ordem.nome_fantasia_empresa,
       ordem.uf_empresa, v.e_mail_pecuarista, ordem.id_ordem_compra_gado
  FROM linhas g
 CROSS JOIN ordem CROSS JOIN somas s CROSS JOIN valores v CROSS JOIN cabecalho c
 GROUP BY g.classificacao, g.especie_pesagem, g.tipificacao_normal, g.descricao, g.sigla, g.desde_ate, g.desconto,
          g.desconto_efetuado, g.valor_unitario, g.id_idade, g.ordem,
          s.total_geral, s.quantidade_total, s.peso_liquido_total, s.funrural_ordem, s.funrural_lotes,
          s.bonus_fidelidade, s.bonus_qualidade, s.bonus_ue, s.perc_bonus_fidelidade, s.perc_bonus_ue,
          s.perc_bonus_qualidade, v.despesas, v.valor_adiantamento, v.valor_irrf, v.valor_csll, v.valor_comissao, v.valor_frete, v.valor_gta,
          v.desconto_tfsa, v.valor_fundesa, v.fundepec, v.fundeinfra, v.numero_lote, v.observacoes_acerto,
          v.e_mail_pecuarista, c.pecuarista, c.propriedade_rural, c.cidade, c.nomeuf, c.data_inicio_minima,
          c.id_lote_minimo, ordem.id_ordem_compra_gado, ordem.divisor, ordem.imprime_inss, ordem.programa_bonus,
          ordem.participa_programa_bonus, ordem.assessor, ordem.id_entidade_proprietario, ordem.data_abate,
          ordem.descricao_moeda, ordem.codigo_empresa, ordem.e_mail_comprador, ordem.cidade_empresa,
          ordem.nome_fantasia_empresa, ordem.uf_empresa
 ORDER BY g.sigla, g.tipificacao_normal, g.especie_pesagem DESC)SQL";

// Unlike layout A, ordem inner joins the property, its postal code and its city and requires a
// pecuarista row for the property's owner, so an order lacking one of them returns no line.
// IMPRIME_RECIBO_UNICO = 1 puts every line in sequence 0 and labels it with the lot number alone;
// otherwise lot 123 with sequence 2 reads "123 / 2". These sequence values also key the quality
// and age summaries, where 0 stands for every lot, so both sides must change together. The label
// is text and sorts as text: "10 / 1" comes before "9 / 1".
constexpr platform::TextConstant kRelatorioB = uR"SQL(WITH /*PRG# 3362*/ ordem AS (
  SELECT o.id_ordem_compra_gado, o.codigo_empresa, o.data_abate, o.id_entidade_proprietario,
         CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END AS tipo_peso,
         CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@' THEN 15 ELSE 1 END
           AS divisor,
         ent.nome AS pecuarista, ass.nome AS assessor, trim(ent.email) AS email_entidade,
         pr.descricao AS propriedade, cid.descricao AS cidade, cid.uf,
         emp.e_mail_comprador, emp.cidade AS cidade_empresa, emp.nome_fantasia AS nome_fantasia_empresa,
         emp.uf AS uf_empresa, to_char(localtimestamp, 'HH24:MI:SS') AS hora
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_ven.entidade ent ON ent.id_entidade = o.id_entidade_proprietario
    JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    JOIN zorva_fin.cep cep ON cep.cep = pr.cep
    JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
    JOIN zorva_fis.empresa emp ON emp.codigo_empresa = o.codigo_empresa
    LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
   WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
     AND EXISTS (SELECT FROM zorva_pec.pecuarista pc WHERE pc.id_entidade = pr.id_entidade)),
acertos AS (
  SELECT a.* FROM zorva_pec.acerto a JOIN ordem ON ordem.id_ordem_compra_gado = a.id_ordem_compra_gado
   WHERE a.cancelado = 0),
lotes AS (
  SELECT l.id_lote_abate, l.numero_lote, l.sequencia, l.observacoes_acerto
    FROM zorva_pec.lote_abate l
    JOIN ordem ON ordem.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE (CAST(:FILTRA_LOTE_ABATE AS integer) <> 1
          OR l.id_lote_abate IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 1))),
precos_lote AS (
  SELECT p.id_lote_abate, sum(p.peso_liquido * p.valor_unitario / ordem.divisor) AS total, sum(p.quantidade) AS cabecas
    FROM zorva_pec.lote_abate_preco p
    JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
    CROSS JOIN ordem
   WHERE p.tipo_peso = ordem.tipo_peso
   GROUP BY p.id_lote_abate),
funrural_lote AS (
  SELECT pl.id_lote_abate, pl.cabecas,
         coalesce((SELECT sum(round(pl.total * a.aliquota_funrural / 100, 2))
                     FROM acertos a JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                    WHERE al.id_lote_abate = pl.id_lote_abate AND a.valor_funrural > 0),
                  round(pl.total * CAST(:ALIQUOTA_FUNRURAL AS numeric) / 100, 2)) AS funrural,
         (SELECT round(pl.cabecas * max(a.valor_fundesa_cabeca), 2)
            FROM acertos a JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
           WHERE al.id_lote_abate = pl.id_lote_abate) AS valor_fundesa
    FROM precos_lote pl),
itens AS (
  SELECT a.aliquota_fundepec, a.aliquota_fundeinfra, it.quantidade, it.valor_unit_pauta_fundepec,
         it.valor_unit_pauta_fundeinfra, pt.valor AS pauta
    FROM acertos a
    JOIN zorva_pec.acerto_nota_fiscal nf ON nf.id_acerto = a.id_acerto
    JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = nf.sequencial_nota_entrada
                                 AND n.situacao NOT IN ('C', 'R')
    JOIN zorva_pec.item_especie_nota it ON it.sequencial_nota_entrada = n.sequencial_nota_entrada
    JOIN zorva_pec.especie_gado e ON e.id_especie_gado = it.id_especie_gado AND e.id_grupo_especie IS NOT NULL
    CROSS JOIN ordem
    JOIN zorva_pec.pauta_compra_gado pt ON pt.especie_pauta = it.id_especie_gado AND pt.uf = ordem.uf
   WHERE EXISTS (SELECT FROM zorva_mat.fornecedor f WHERE f.id_entidade = ordem.id_entidade_proprietario)),
fundos AS (
  SELECT coalesce(nullif(round(sum(x.valor_unit_pauta_fundepec * x.quantidade * x.aliquota_fundepec / 100), 2), 0),
                  round(sum(x.pauta * x.quantidade * x.aliquota_fundepec / 100), 2)) AS fundepec,
         coalesce(nullif(round(sum(x.valor_unit_pauta_fundeinfra * x.quantidade * x.aliquota_fundeinfra / 100), 2), 0),
                  round(sum(x.pauta * x.quantidade * x.aliquota_fundeinfra / 100), 2)) AS fundeinfra
    FROM itens x),
ordem_valores AS (
  SELECT CASE WHEN CAST(:INFORMA_ADTO AS integer) = 1 THEN CAST(:ADIANTAMENTO AS numeric)
              ELSE (SELECT coalesce(sum(a.valor_adiantamento), 0) FROM acertos a) END AS adiantamento,
         (SELECT max(f.data) FROM zorva_pec.forma_pagamento_ordem_compra f
           WHERE f.id_ordem_compra_gado = ordem.id_ordem_compra_gado) AS vencimento,
         replace(coalesce(nullif(ordem.email_entidade, '') || ',', '')
                 || coalesce((SELECT substr(string_agg(em.email, ',' ORDER BY em.id_entidade_email), 1, 200)
                                FROM zorva_ven.entidade_email em
                               WHERE em.id_entidade = ordem.id_entidade_proprietario AND em.tipo_mail = 'PE'), ''),
                 ',', ';') AS e_mail_pecuarista,
         coalesce((SELECT fundepec FROM fundos), 0) AS valor_fundepec_tmp,
         coalesce((SELECT fundeinfra FROM fundos), 0) AS valor_fundeinfra
    FROM ordem),
linhas AS (
  SELECT ordem.id_ordem_compra_gado,
         CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1 THEN 0 ELSE l.sequencia END AS sequencia,
         CASE WHEN CAST(:IMPRIME_RECIBO_UNICO AS integer) = 1 THEN l.numero_lote::text
              ELSE l.numero_lote || ' / ' || l.sequencia END AS lote,
         ordem.assessor, ordem.pecuarista, ordem.propriedade, ordem.cidade, ordem.uf, ordem.data_abate, ordem.hora,
         ep.descricao AS especie, k.descricao AS classificacao, k.percentual_desconto, t.descricao AS tipificacao,
         q.descricao AS qualidade, p.quantidade, p.peso_liquido, p.valor_unitario, i.descricao AS id_idade,
         k.peso_inicial, round(p.peso_liquido / 15, 2) AS arroba,
         round(p.peso_liquido / 15 / nullif(p.quantidade, 0), 2) AS arroba_media,
         round(p.peso_liquido / 15 * p.valor_unitario, 4) AS valor_total,
         coalesce(fl.funrural, 0) AS funrural, ov.adiantamento, session_user AS "USER",
         l.observacoes_acerto AS observacao, ov.vencimento, ordem.e_mail_comprador, ov.e_mail_pecuarista,
         ordem.cidade_empresa, ordem.nome_fantasia_empresa, ordem.uf_empresa, l.id_lote_abate,
         coalesce(fl.valor_fundesa, 0) AS valor_fundesa, ov.valor_fundepec_tmp, ov.valor_fundeinfra
    FROM zorva_pec.lote_abate_preco p
    JOIN lotes l ON l.id_lote_abate = p.id_lote_abate
    CROSS JOIN ordem CROSS JOIN ordem_valores ov
    JOIN zorva_pec.especie_gado ep ON ep.id_especie_gado = p.especie_pauta
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = p.id_classificacao_pesagem
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
    JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
    LEFT JOIN zorva_pec.idade i ON i.id_idade = p.id_idade
    LEFT JOIN funrural_lote fl ON fl.id_lote_abate = p.id_lote_abate
   WHERE CAST(:GRAXARIA AS integer) = 1 OR t.graxaria <> 1)
SELECT x.*,
       CASE WHEN x.valor_fundesa > 0 THEN x.valor_fundesa ELSE x.valor_fundepec_tmp END AS valor_fundepec,
       round(sum(x.valor_total) OVER (), 4) AS valor_total_bruto,
       sum(x.valor_total) OVER () - x.funrural - x.valor_fundepec_tmp - x.valor_fundesa - x.adiantamento
         - x.valor_fundeinfra AS valor_liquido,
       round(sum(x.peso_liquido) OVER () / nullif(sum(x.quantidade) OVER (), 0) / 15, 2) AS total_arroba,
       round(sum(x.valor_total) OVER () / nullif(sum(x.peso_liquido) OVER () / 15, 0), 4) AS media_valor_unitario
  FROM linhas x
 ORDER BY x.lote, x.especie, x.peso_inicial DESC, x.qualidade)SQL";

// Asks pkg_lote_abate__vencimento_acerto for the due text of each lot and joins the different ones
// with ", ". DISTINCT runs before the join, so two lots with the same terms print them once. The
// order is that of text, not of dates. Each text and the joined result are cut at 1000 characters.
// The outer query is an aggregate and returns one row even when no lot has a due text, with
// vencimento null.
constexpr platform::TextConstant kAcertoFormaPagamento = uR"SQL(SELECT /*PRG# 3362*/
       substr(string_agg(v.vencimento, ', ' ORDER BY v.vencimento), 1, 1000) AS vencimento
  FROM (SELECT DISTINCT substr(zorva_pec.pkg_lote_abate__vencimento_acerto(l.id_lote_abate), 1, 1000) AS vencimento
          FROM zorva_pec.lote_abate l
         WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND (CAST(:FILTRA_LOTE_ABATE AS integer) <> 1
                OR l.id_lote_abate IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 1))) v
 WHERE v.vencimento IS NOT NULL)SQL";

// Lists the accounts registered for an entity, whether or not the order uses them. Any tipo_conta
// other than 1, null included, reads 'Poupança'. The joined columns are built with ||, which
// yields null as soon as one part is null: agency 1234 with digit 5 gives "1234-5", but without a
// digit codigo_digito_agencia is null while agencia still holds 1234. An account whose bank is not
// registered is dropped by the inner join.
constexpr platform::TextConstant kContasBancariasEntidade =
    uR"SQL(SELECT /*PRG# 3362*/ c.codigo_banco, b.nome AS descricao,
       c.agencia, c.digito_agencia, c.conta, c.digito_conta,
       CASE WHEN c.tipo_conta = 1 THEN 'Corrente' ELSE 'Poupança' END AS tipo_conta, c.nome AS favorecido,
       c.cnpj_cpf_favorecido, c.agencia || '-' || c.digito_agencia AS codigo_digito_agencia,
       c.conta || '-' || c.digito_conta AS codigo_digito_conta, c.codigo_banco || ' - ' || b.nome AS banco_descricao
  FROM zorva_fin.conta_corrente_entidade c
  JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
 WHERE c.id_entidade = :ID_ENTIDADE
 ORDER BY c.id_conta_corrente_entidade)SQL";

// Lists the accounts chosen for this order, in the order they were attached. The column names are
// those of kContasBancariasEntidade, so the same fields can print either result; keep the two
// lists in step. The one difference is favorecido, which here is the name of the entity that owns
// the account and there the name stored on the account.
constexpr platform::TextConstant kAcertoContasBancarias =
    uR"SQL(SELECT /*PRG# 3362*/ c.codigo_banco, b.nome AS descricao,
       c.agencia, c.digito_agencia, c.conta, c.digito_conta,
       CASE WHEN c.tipo_conta = 1 THEN 'Corrente' ELSE 'Poupança' END AS tipo_conta, e.nome AS favorecido,
       c.cnpj_cpf_favorecido, c.agencia || '-' || c.digito_agencia AS codigo_digito_agencia,
       c.conta || '-' || c.digito_conta AS codigo_digito_conta, c.codigo_banco || ' - ' || b.nome AS banco_descricao
  FROM zorva_pec.acerto_conta_bancaria a
  JOIN zorva_fin.conta_corrente_entidade c ON c.id_conta_corrente_entidade = a.id_conta_corrente_entidade
  JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
  JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY a.id_acerto_conta_bancaria)SQL";

// The fetus weighings of the lots LOTES, a lot after the other.
constexpr platform::TextConstant kPesagemFeto =
    uR"SQL(SELECT /*PRG# 3362*/ r.id_lote_abate, r.sequencia_abate, f.peso, f.tara,
       f.peso + coalesce(f.tara, 0) AS peso_bruto
  FROM zorva_pec.pesagem_feto f
  JOIN zorva_pec.registro_abate r ON r.id_registro_abate = f.id_registro_abate
 WHERE r.id_lote_abate = ANY (CAST(:LOTES AS numeric[]))
   AND f.data_estorno IS NULL
 ORDER BY r.id_lote_abate, r.sequencia_abate, f.id_pesagem_feto)SQL";

// The quality and age summaries of the lot sequences SEQUENCIAS of an order, a sequence after the
// other (sequence 0: every lot of the order).
constexpr platform::TextConstant kResumoQualidadeB =
    uR"SQL(SELECT /*PRG# 3362*/ x.sequencia_grupo, x.qualidade, x.quantidade, x.peso_liquido,
       round(x.quantidade / nullif(sum(x.quantidade) OVER (PARTITION BY x.sequencia_grupo), 0) * 100) AS percentual,
       round(x.peso_liquido / nullif(x.quantidade, 0), 2) AS media_peso,
       round(x.peso_liquido / 15 / nullif(x.quantidade, 0), 2) AS media_arroba
  FROM (SELECT s.sequencia AS sequencia_grupo, q.descricao AS qualidade, sum(p.quantidade) AS quantidade,
               sum(p.peso_liquido) AS peso_liquido
          FROM unnest(CAST(:SEQUENCIAS AS bigint[])) AS s(sequencia)
          JOIN zorva_pec.lote_abate l ON s.sequencia = 0 OR l.sequencia = s.sequencia
          JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = l.id_lote_abate
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
          JOIN zorva_ven.entidade ent ON ent.id_entidade = o.id_entidade_proprietario
          JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
          JOIN zorva_fin.cep cep ON cep.cep = pr.cep
          JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
          JOIN zorva_pec.especie_gado ep ON ep.id_especie_gado = p.especie_pauta
          JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = p.id_classificacao_pesagem
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
         WHERE o.id_ordem_compra_gado = :ORDEM_COMPRA
           AND l.id_ordem_compra_gado = :ORDEM_COMPRA
           AND coalesce(t.graxaria, 0) <> 1
         GROUP BY s.sequencia, q.descricao) x
 ORDER BY x.sequencia_grupo, x.qualidade)SQL";

// Counts slaughter records rather than priced heads, and weighs each as peso1 plus peso2 with a
// null half taken as 0: 140 kg and 145 kg give 285 kg, or 285 / 15 = 19.00 arrobas. An animal
// without an age or a carcass weighing is dropped by the inner joins, so the count can fall below
// that of the quality summary. A group holds at least one row, which is why the divisions by
// count(*) need no nullif. Ages print from the youngest up by meses_inicio, with the id settling
// ties.
constexpr platform::TextConstant kResumoIdadeB =
    uR"SQL(SELECT /*PRG# 3362*/ s.sequencia AS sequencia_grupo, i.descricao AS idade, count(*) AS quantidade,
       sum(coalesce(c.peso1, 0)) + sum(coalesce(c.peso2, 0)) AS peso_liquido,
       round((sum(coalesce(c.peso1, 0)) + sum(coalesce(c.peso2, 0))) / count(*), 2) AS media_peso,
       round((sum(coalesce(c.peso1, 0)) + sum(coalesce(c.peso2, 0))) / count(*) / 15, 2) AS media_arroba
  FROM unnest(CAST(:SEQUENCIAS AS bigint[])) AS s(sequencia)
  JOIN zorva_pec.lote_abate l ON s.sequencia = 0 OR l.sequencia = s.sequencia
  JOIN zorva_pec.registro_abate r ON r.id_lote_abate = l.id_lote_abate
  JOIN zorva_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = r.id_carcaca_pesagem
  JOIN zorva_pec.idade i ON i.id_idade = r.id_idade
 WHERE l.id_ordem_compra_gado = :ORDEM_COMPRA
 GROUP BY s.sequencia, i.id_idade, i.descricao, i.meses_inicio
 ORDER BY s.sequencia, i.meses_inicio, i.id_idade)SQL";

// The producer invoices against the settlement's gross value: a complement when the settlement
// is worth at least the invoices, a return otherwise (Oracle's 'FM999G999G999D90' in the plant's
// separators).
constexpr platform::TextConstant kNotasProdutor = uR"SQL(SELECT /*PRG# 3362*/
       replace(replace(replace(to_char(x.soma, 'FM999G999G999D90'), ',', '#'), '.', ','), '#', '.')
         AS valor_notas_recebidas,
       zorva_pec.pkg_nota_fiscal_produtor__concatena_nota_produtor(CAST(:ID_ORDEM_COMPRA_GADO AS numeric))
         AS notas_recebidas,
       CASE WHEN CAST(:VALOR_ACERTO AS numeric) >= x.soma
            THEN coalesce(replace(replace(replace(to_char(CAST(:VALOR_ACERTO AS numeric) - x.soma, 'FM999G999G999D90'),
                                                  ',', '#'), '.', ','), '#', '.'), '') || ' (Complemento)'
            ELSE coalesce(replace(replace(replace(to_char(x.soma - CAST(:VALOR_ACERTO AS numeric), 'FM999G999G999D90'),
                                                  ',', '#'), '.', ','), '#', '.'), '') || ' (Devolução)' END
         AS complemento_devolucao
  FROM (SELECT sum(n.valor_total) AS soma FROM zorva_pec.nota_fiscal_produtor n
         WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) x)SQL";

} // namespace

// The constants have internal linkage, so other units reach the SQL through these functions. The
// text comes back with its parameters unbound, and the caller has to bind every one. Their names
// are not uniform: the order is ID_ORDEM_COMPRA_GADO in the report statements but ORDEM_COMPRA in
// the two summaries. Layout B takes the parameters of layout A plus IMPRIME_RECIBO_UNICO.
QString SqlParametros()
{
    return kParametros;
}
QString SqlParametroCompra()
{
    return kParametroCompra;
}
QString SqlAdiantamento()
{
    return kAdiantamento;
}
QString SqlLotes()
{
    return kLotes;
}
QString SqlLotesOrdem()
{
    return kLotesOrdem;
}
QString SqlPrimeiroLote()
{
    return kPrimeiroLote;
}
QString SqlRelatorioA()
{
    // The one-row results are cross joined onto the grouped lines, so the order's totals repeat on
    // each row: read them from one row, never add them up. Bonuses are rounded per line on the
    // line's total, less its Funrural when imprime_inss = 1: 1000.00 less 15.00 at 2% gives 19.70.
    // They count only when both the company and the order take part in the programme. A plain
    // column added to the final SELECT must go into the GROUP BY as well. Without a priced line
    // there is no row at all, not a row of zeros.
    return kRelatorioA;
}
// Arrobas are rounded to two places for printing, but the value comes from the unrounded weight:
// 310 kg print as 20.67, and at 200.00 the line is worth 4133.3333, not 4134.00. The sums OVER ()
// run across all lines the filters leave, so valor_total_bruto is the same on each row, whichever
// group prints it. total_arroba is an average per head: 3000 kg over 10 head give 300 / 15 =
// 20.00. nullif turns a zero count or weight into a null average instead of a division error.
QString SqlRelatorioB()
{
    // A lot's Funrural uses the rates of its settlements with valor_funrural above zero, and
    // ALIQUOTA_FUNRURAL when there is none. valor_fundesa is the head count times the highest
    // value per head, 50 * 1.25 = 62.50, and when above zero it is what the valor_fundepec column
    // shows. For the two funds the unit values stored on the invoice items come first; nullif
    // turns a zero sum into null, and the price list of the property's state takes over: 10 head
    // at 2000.00 and 1% give 200.00. Invoices in situation C or R are left out.
    return kRelatorioB;
}
QString SqlAcertoFormaPagamento()
{
    return kAcertoFormaPagamento;
}
QString SqlContasBancariasEntidade()
{
    return kContasBancariasEntidade;
}
QString SqlAcertoContasBancarias()
{
    return kAcertoContasBancarias;
}
// LOTES is one array parameter, so a single run brings the weighings of all the lots, and the sort
// by lot first keeps each lot's rows together. Reversed weighings, those with data_estorno filled,
// are left out. The stored peso is net: 4.20 with a tare of 0.30 gives a peso_bruto of 4.50, and a
// null tare counts as 0. A lot without weighings has no rows.
QString SqlPesagemFeto()
{
    return kPesagemFeto;
}
// unnest makes one row per requested sequence, and the lots join to it by their own sequence, or
// all of them to sequence 0. A sequence must appear only once in SEQUENCIAS, because a repeat
// falls into the same group and doubles its heads and weight. The same holds for the age summary.
// Several joined tables, such as the property and its city, supply no column but still filter: an
// order without them has no quality summary.
QString SqlResumoQualidadeB()
{
    // The percentage is taken within the sequence and rounded to a whole number: 30 of 120 head
    // give 25, while three equal thirds print 33 each and add up to 99. Rows with graxaria = 1
    // stay out whatever GRAXARIA was set to for the lines; a null graxaria counts as not marked.
    // The averages come from the summed weight, so 3000 kg over 10 head give 300.00 kg and 20.00
    // arrobas.
    return kResumoQualidadeB;
}
QString SqlResumoIdadeB()
{
    return kResumoIdadeB;
}
// VALOR_ACERTO has to be known first, so this runs after the settlement value has been worked out.
// With a settlement of 10000.00, invoices of 9000.00 give "1.000,00 (Complemento)" and invoices of
// 10500.00 give "500,00 (Devolução)". The difference is taken the other way round in each branch,
// so the figure never carries a minus sign. The inner sum returns one row even for an order
// without invoices, and valor_notas_recebidas is then null.
QString SqlNotasProdutor()
{
    // The separators are swapped through a placeholder, and the order matters: "1,234.56" becomes
    // "1#234.56", then "1#234,56", then "1.234,56". Without the # the old and new commas could not
    // be told apart. G and D follow the database's lc_numeric, so the swap relies on a setting
    // that writes a comma for thousands and a point for decimals. The mask has room for nine
    // digits before the decimals.
    return kNotasProdutor;
}

} // namespace consultas_relatorio_acerto

// Lists each statement of the unit under the name of its constant; the functions above do not go
// through this list, so a new statement needs an entry here as well as a function. The macro
// stands outside the namespace, hence the qualified names, which still reach the unnamed namespace
// because they are in the same translation unit.
ZORVA_SQL_UNIT({"kParametros", consultas_relatorio_acerto::kParametros},
               {"kParametroCompra", consultas_relatorio_acerto::kParametroCompra},
               {"kAdiantamento", consultas_relatorio_acerto::kAdiantamento},
               {"kLotes", consultas_relatorio_acerto::kLotes}, {"kLotesOrdem", consultas_relatorio_acerto::kLotesOrdem},
               {"kPrimeiroLote", consultas_relatorio_acerto::kPrimeiroLote},
               {"kRelatorioA", consultas_relatorio_acerto::kRelatorioA},
               {"kRelatorioB", consultas_relatorio_acerto::kRelatorioB},
               {"kAcertoFormaPagamento", consultas_relatorio_acerto::kAcertoFormaPagamento},
               {"kContasBancariasEntidade", consultas_relatorio_acerto::kContasBancariasEntidade},
               {"kAcertoContasBancarias", consultas_relatorio_acerto::kAcertoContasBancarias},
               {"kPesagemFeto", consultas_relatorio_acerto::kPesagemFeto},
               {"kResumoQualidadeB", consultas_relatorio_acerto::kResumoQualidadeB},
               {"kResumoIdadeB", consultas_relatorio_acerto::kResumoIdadeB},
               {"kNotasProdutor", consultas_relatorio_acerto::kNotasProdutor});
