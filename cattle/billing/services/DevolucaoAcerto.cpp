/*
 * Turns the return rows of a settlement into return invoices and can take those invoices away
 * again. Gera totals the rows, takes the locks, then has the two generators write the entry return
 * invoice, where the case calls for one, and the outgoing one. Each generator updates the invoice
 * linked on the settlement, or inserts one together with its link, then rebuilds the items and
 * runs the database's tax routine. The link columns thus decide between update and insert, so a
 * repeated run works on the same invoices. Nothing here opens or commits a transaction: locks and
 * partial steps last until the caller ends its own.
 */
#include "DevolucaoAcerto.h"

#include "ErrosPostagem.h"
#include "NotasEntrada.h"
#include "U_GeraNotaEntrada.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace devolucao_acerto {

namespace {

// The settlement under its row lock, with what the generation reads of its order, its company's
// cattle and sales parameters, the configuration and the states of the company and the property.
constexpr platform::TextConstant kAcerto = uR"SQL(SELECT /*PRG# 3331*/ a.id_acerto,
       coalesce(a.acerto_pessoa_juridica, 0) AS acerto_pessoa_juridica, a.id_propriedade_rural,
       a.seq_nota_entrada_devolucao, a.seq_nota_saida_devolucao, o.tipo_frete, e.codigo_entidade,
       f.codigo_fornecedor, coalesce(p.soma_devolucao_nota_entrada, 0) AS soma_devolucao_nota_entrada,
       p.categoria_devolucao_entrada, p.categoria_devolucao_saida, p.natureza_dev_dentro_estado,
       p.natureza_dev_fora_estado, p.destinatario_nf_devolucao_pj, p.unidade_medida_nota_entrada,
       p.finalidade_emissao_dev_valor, p.serie AS serie_gado, p.observacao_adicional,
       v.serie_materia_prima, v.especie_materia_prima, coalesce(v.controla_numeracao_nota, 0) AS controla_numeracao_nota,
       v.especie_dev_materia_prima, v.serie_dev_materia_prima, v.serie_devolucao_entrada,
       coalesce(v.utiliza_nfe, 0) AS utiliza_nfe, coalesce(v.identificacao_ambiente_nfe, 0) AS tipo_ambiente,
       c.calculo_faturamento, c.metodo_pis_cofins, c.moeda_nacional, emp.uf AS uf_empresa, emp.ramo_atividade,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          LEFT JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = o.id_propriedade_rural) AS uf_propriedade,
       cat.forma_pgto_sefaz, cat.desc_meio_pagamento_sefaz
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.propriedade_rural pa ON pa.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = pa.id_entidade
  LEFT JOIN zorva_mat.fornecedor f ON f.id_entidade = e.id_entidade
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA
  LEFT JOIN zorva_ven.parametros v ON v.codigo_empresa = :CODIGO_EMPRESA
  LEFT JOIN zorva_fis.empresa emp ON emp.codigo_empresa = :CODIGO_EMPRESA
  LEFT JOIN zorva_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = p.categoria_devolucao_entrada
  LEFT JOIN LATERAL (SELECT cz.calculo_faturamento, cz.metodo_pis_cofins, cz.moeda_nacional
                       FROM zorva.config_zorva cz LIMIT 1) c ON true
 WHERE a.id_acerto = :ID_ACERTO
   FOR UPDATE OF a)SQL";

// Q_Devolucoes: the return rows in their order, each with its value (heads times unit value, or
// the value returned), the returned value of all rows (at the invoices' 2 decimals) and the
// returned head count (value-only rows count none).
constexpr platform::TextConstant kDevolucoes = uR"SQL(SELECT /*PRG# 3331*/ x.*,
       round(sum(x.total) OVER (), 2) AS total_devolucao,
       sum(CASE WHEN x.tipo = 'V' THEN 0 ELSE coalesce(x.quantidade, 0) END) OVER () AS quantidade_devolvida
  FROM (SELECT d.*, e.descricao AS descricao_especie,
               CASE d.tipo WHEN 'C' THEN d.quantidade * d.valor_unitario WHEN 'V' THEN d.valor_total END AS total
          FROM zorva_pec.acerto_devolucao d
          LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = d.id_especie_gado
         WHERE d.id_acerto = :ID_ACERTO) x
 ORDER BY x.id_acerto_devolucao)SQL";

// BuscaDadosTributacaoDevolucao: the tax data of the first item of the settlement's own entry
// invoices (complements aside), the IPI situation reversed where a reversal is defined.
constexpr platform::TextConstant kTributacao = uR"SQL(SELECT /*PRG# 3331*/ ie.codigo_situacao_tributaria,
       ie.situacao_tributaria_icms, coalesce(sti.codigo_situacao_ipi_reversa, ie.situacao_tributaria_ipi) AS situacao_tributaria_ipi,
       ie.situacao_tributaria_pis, ie.situacao_tributaria_cofins, ie.codigo_natureza_operacao, ie.aliquota_icms,
       coalesce(ie.reducao_base_icms, 0) AS reducao_base_icms, ie.aliquota_percentual_pis,
       ie.aliquota_percentual_cofins, ie.codigo_tipo_credito_piscofins, ie.codigo_base_credito_piscofins,
       ie.cred_presumido_piscofins, g.id_classificacao_fiscal, ie.icms_diferido
  FROM zorva_pec.item_especie_nota ie
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ie.sequencial_nota_entrada
  JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = ie.id_especie_gado
  JOIN zorva_pec.grupo_especie g ON g.id_grupo_especie = eg.id_grupo_especie
  LEFT JOIN zorva_fis.situacao_tributaria_ipi sti ON sti.codigo_situacao_ipi = ie.situacao_tributaria_ipi
 WHERE anf.id_acerto = :ID_ACERTO
   AND anf.tipo_nota <> 'C'
 ORDER BY ie.id_item_especie_nota
 LIMIT 1)SQL";

// The entry return invoice: its totals brought up to date, or a new one linked to the settlement.
constexpr platform::TextConstant kAtualizaEntrada = uR"SQL(UPDATE /*PRG# 3331*/ zorva_mat.nota_entrada
   SET total_produtos = :TOTAL, valor_total = :TOTAL, desc_meio_pagamento_sefaz = :DESC_PGTO
 WHERE sequencial_nota_entrada = :NOTA)SQL";
// Header and link are written by one statement: the UPDATE takes the key from what the INSERT
// returned, so an invoice is never stored without the settlement pointing at it. The order column
// is left NULL, and the issue date also serves as the book date. Origin 'F' matters later, because
// kProximoSemControle counts entry invoices of origins 'D' and 'F' when it looks for the greatest
// number in use.
constexpr platform::TextConstant kInsereEntrada = uR"SQL(WITH nota AS (
  INSERT INTO /*PRG# 3331*/ zorva_mat.nota_entrada (sequencial_nota_entrada, senha, codigo_empresa,
    codigo_fornecedor, especie, serie, nota_entrada, id_propriedade_rural, id_ordem_compra_gado,
    sequencial_categoria_entrada, data_emissao, data_livro, data_entrada, total_produtos, valor_total, descontos,
    frete, peso_bruto, peso_liquido, despesas_acessorias, base_icms, aliquota_icms, valor_icms, isentos_icms,
    outras_icms, base_ipi, aliquota_ipi, valor_ipi, outras_ipi, tipo_frete, conferida, situacao, origem, tipo,
    observacoes_adicionais, forma_pgto_sefaz, desc_meio_pagamento_sefaz)
  VALUES (:NOTA, nextval('zorva_mat.sq_senha_nota'), :CODIGO_EMPRESA, :FORNECEDOR, :ESPECIE, :SERIE, :NUMERO,
          :PROPRIEDADE, NULL, :CATEGORIA, CAST(:EMISSAO AS date), CAST(:EMISSAO AS date), CAST(:ENTRADA AS date),
          :TOTAL, :TOTAL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :TIPO_FRETE, 'N', 'F', 'F', 'D', :OBSERVACOES,
          :FORMA_PGTO, :DESC_PGTO)
  RETURNING sequencial_nota_entrada)
UPDATE /*PRG# 3331*/ zorva_pec.acerto SET seq_nota_entrada_devolucao = (SELECT sequencial_nota_entrada FROM nota)
 WHERE id_acerto = :ID_ACERTO)SQL";
// The key is drawn before the insert because some numbering rules use it as the invoice number
// too. A sequence does not step back on rollback, so a failed generation leaves a gap in the keys.
constexpr platform::TextConstant kProximaNotaEntrada =
    u"SELECT /*PRG# 3331*/ nextval('zorva_mat.sq_nota_entrada') AS sequencial_nota_entrada";

// Its items, one per returned line in the lines' order, with the tax data; PIS and COFINS only
// under METODO_B on the item total at its column scale, their values unrounded.
constexpr platform::TextConstant kExcluiItensEntrada =
    u"DELETE /*PRG# 3331*/ FROM zorva_pec.item_descricao_nota WHERE sequencial_nota_entrada = :NOTA";
// Each returned row becomes one item, and the inner ORDER BY hands the rows over in the order they
// were entered. Outside METODO_B the PIS and COFINS columns stay NULL rather than 0. Under it the
// base is the rounded item total and the value is computed from that: a total of 333.33 at a rate
// of 1.65 yields 5.499945. The unit is the configured one for 'C' rows and 'UN' for 'V' rows.
constexpr platform::TextConstant kInsereItensEntrada = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.item_descricao_nota
  (id_item_descricao_nota, sequencial_nota_entrada, quantidade, descricao, valor_unitario, aliquota_icms,
   valor_total_item, codigo_unidade_medida, codigo_situacao_tributaria, codigo_natureza_operacao,
   situacao_tributaria_icms, situacao_tributaria_ipi, id_classificacao_fiscal, situacao_tributaria_pis,
   situacao_tributaria_cofins, aliquota_percentual_pis, aliquota_percentual_cofins, base_calculo_pis,
   base_calculo_cofins, valor_pis_nfe, valor_cofins_nfe, codigo_tipo_credito_piscofins,
   codigo_base_credito_piscofins, cred_presumido_piscofins, id_especie_gado, icms_diferido, reducao_icms,
   aliquota_ipi, aliquota_ipi_nfe)
SELECT nextval('zorva_pec.sq_item_descricao_nota'), :NOTA, x.quantidade, x.descricao, x.valor_unitario,
       :ALIQUOTA_ICMS, x.total, CASE x.tipo WHEN 'C' THEN :UNIDADE WHEN 'V' THEN 'UN' END, :CST, :NATUREZA, :CST_ICMS,
       :CST_IPI, :CLASSIFICACAO, CASE WHEN :METODO_B = 1 THEN :CST_PIS END, CASE WHEN :METODO_B = 1 THEN :CST_COFINS END,
       CASE WHEN :METODO_B = 1 THEN CAST(:ALIQUOTA_PIS AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:ALIQUOTA_COFINS AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN x.total END, CASE WHEN :METODO_B = 1 THEN x.total END,
       CASE WHEN :METODO_B = 1 THEN x.total * CAST(:ALIQUOTA_PIS AS numeric) / 100 END,
       CASE WHEN :METODO_B = 1 THEN x.total * CAST(:ALIQUOTA_COFINS AS numeric) / 100 END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_TIPO AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_BASE AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_PRESUMIDO AS numeric) END, x.id_especie_gado, :ICMS_DIFERIDO,
       coalesce(CAST(:REDUCAO_ICMS AS numeric), 0), 0, 0
  FROM (SELECT d.id_acerto_devolucao, d.tipo, d.quantidade, d.valor_unitario, d.id_especie_gado, e.descricao,
               round(d.quantidade * d.valor_unitario, 2) AS total
          FROM zorva_pec.acerto_devolucao d
          LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = d.id_especie_gado
         WHERE d.id_acerto = :ID_ACERTO
         ORDER BY d.id_acerto_devolucao) x)SQL";
// Run for its effect on the database, the returned value being ignored. It is given keys only, so
// header and items must already be stored when it is called.
constexpr platform::TextConstant kTributaEntrada = uR"SQL(SELECT /*PRG# 3331*/
       zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(CAST(:NOTA AS numeric), CAST(:CODIGO_EMPRESA AS numeric)))SQL";

// The outgoing return invoice.
constexpr platform::TextConstant kTravaEntradas = u"LOCK TABLE /*PRG# 3331*/ zorva_mat.nota_entrada IN ROW SHARE MODE";
// Used when the settlement already has an outgoing return invoice. Number, series, dates and
// category stay as first written; only the totals follow the current rows. The volumes follow them
// too unless ALTERA_VOLUMES is 0, which the generator passes for weights.
constexpr platform::TextConstant kAtualizaSaida = uR"SQL(UPDATE /*PRG# 3331*/ zorva_mat.nota_saida
   SET total_produtos = :TOTAL, valor_total = :TOTAL,
       quantidade_volumes = CASE WHEN :ALTERA_VOLUMES = 1 THEN CAST(:VOLUMES AS numeric) ELSE quantidade_volumes END
 WHERE sequencial_nota_saida = :NOTA)SQL";
// Drawn ahead of the insert, since ProximoNumeroNFSaida returns this key as the number under
// METODO_A and METODO_I.
constexpr platform::TextConstant kProximaNotaSaida =
    u"SELECT /*PRG# 3331*/ nextval('zorva_mat.sq_nota_saida') AS sequencial_nota_saida";
// Finds the producer's invoice quoted in the observations of a value return. The ordering with
// LIMIT 1 makes the choice repeatable when several rows share property, number and series. A NULL
// in one of the three parameters matches nothing, and the observation is then left out. The date
// comes back as text, for instance 05/03/24.
constexpr platform::TextConstant kNotaProdutor = uR"SQL(SELECT /*PRG# 3331*/ n.numero_nota_fiscal_produtor,
       to_char(n.data_emissao, 'DD/MM/YY') AS data_emissao
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_propriedade_rural = :PROPRIEDADE
   AND n.numero_nota_fiscal_produtor = CAST(:NUMERO AS numeric)
   AND n.serie = :SERIE
 ORDER BY n.id_nota_fiscal_produtor
 LIMIT 1)SQL";
// Insert and link go together, as for the entry invoice. The situation starts as NULL and becomes
// 'G' only in kFinalizaSaida, once the items exist. Volumes, purpose, observations and property
// may each arrive as NULL, depending on the kind of return.
constexpr platform::TextConstant kInsereSaida = uR"SQL(WITH nota AS (
  INSERT INTO /*PRG# 3331*/ zorva_mat.nota_saida (sequencial_nota_saida, especie, serie, nota_saida, origem,
    data_emissao, data_saida, codigo_empresa, tipo_frete, situacao, total_produtos, valor_total, peso_liquido,
    peso_bruto, nota_manual, aliquota_frete, valor_ipi, codigo_indice, codigo_cliente, sequencial_categoria_pedido,
    id_propriedade_rural, quantidade_volumes, finalidade_emissao, observacoes_corpo)
  VALUES (:NOTA, :ESPECIE, :SERIE, :NUMERO, 'M', CAST(:EMISSAO AS date), CAST(:ENTRADA AS date), :CODIGO_EMPRESA,
          :TIPO_FRETE, NULL, :TOTAL, :TOTAL, 0, 0, 0, 0, 0, :INDICE, :CLIENTE, :CATEGORIA, :PROPRIEDADE,
          CAST(:VOLUMES AS numeric), CAST(:FINALIDADE AS numeric), :OBSERVACOES)
  RETURNING sequencial_nota_saida)
UPDATE /*PRG# 3331*/ zorva_pec.acerto SET seq_nota_saida_devolucao = (SELECT sequencial_nota_saida FROM nota)
 WHERE id_acerto = :ID_ACERTO)SQL";
// Clears the items so that they can be inserted again from the return rows; without it a second
// generation would double the lines.
constexpr platform::TextConstant kExcluiItensSaida =
    u"DELETE /*PRG# 3331*/ FROM zorva_mat.item_nota_servico WHERE sequencial_nota_saida = :NOTA";
// With KG = 1 the returned quantity is a weight: it goes to the weight column and the quantity
// becomes 0. A 'C' row of 300 at 10.50 is then stored as quantity 0, weight 300, total 3150.00;
// without KG it is quantity 300, weight 0, same total. A 'V' row takes its total from the value
// returned. Under METODO_B both situations are the fixed '49' while the rates still come from the
// entry item. A species of 0 is stored as NULL.
constexpr platform::TextConstant kInsereItensSaida = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_mat.item_nota_servico
  (sequencial_item_nota_servico, sequencial_nota_saida, descricao, quantidade, valor_unitario, valor_total, inss,
   irrf, ipi, icms, peso, codigo_unidade_medida, codigo_situacao_tributaria, situacao_tributaria_icms,
   situacao_tributaria_ipi, reducao_base_icms, desconto_percentual, desconto_valor, ipi_valor, iss, csll, tipo,
   codigo_natureza_operacao, situacao_tributaria_pis, situacao_tributaria_cofins, aliquota_percentual_pis,
   aliquota_percentual_cofins, codigo_tipo_credito_piscofins, codigo_base_credito_piscofins,
   cred_presumido_piscofins, id_especie_gado, codigo_ncm, tipo_devolucao, icms_diferido)
SELECT nextval('zorva_mat.sq_item_nota_servico'), :NOTA, x.descricao,
       CASE WHEN :KG = 1 THEN 0 ELSE x.quantidade END, x.valor_unitario,
       CASE x.tipo WHEN 'C' THEN x.quantidade * x.valor_unitario WHEN 'V' THEN x.valor_total END, 0, 0, 0,
       :ALIQUOTA_ICMS, CASE WHEN :KG = 1 THEN x.quantidade ELSE 0 END,
       CASE x.tipo WHEN 'V' THEN 'UN' WHEN 'C' THEN :UNIDADE END, :CST, :CST_ICMS, :CST_IPI,
       CAST(:REDUCAO_ICMS AS numeric), 0, 0, 0, 0, 0, 'P', :NATUREZA,
       CASE WHEN :METODO_B = 1 THEN '49' END, CASE WHEN :METODO_B = 1 THEN '49' END,
       CASE WHEN :METODO_B = 1 THEN CAST(:ALIQUOTA_PIS AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:ALIQUOTA_COFINS AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_TIPO AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_BASE AS numeric) END,
       CASE WHEN :METODO_B = 1 THEN CAST(:CREDITO_PRESUMIDO AS numeric) END,
       nullif(x.id_especie_gado, 0), NULL, x.tipo, :ICMS_DIFERIDO
  FROM (SELECT d.id_acerto_devolucao, d.tipo, d.quantidade, d.valor_unitario, d.valor_total, d.id_especie_gado,
               e.descricao
          FROM zorva_pec.acerto_devolucao d
          LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = d.id_especie_gado
         WHERE d.id_acerto = :ID_ACERTO
         ORDER BY d.id_acerto_devolucao) x)SQL";
// The volumes' species (the greatest species group of the items, not for weights) and situation 'G'.
constexpr platform::TextConstant kFinalizaSaida = uR"SQL(UPDATE /*PRG# 3331*/ zorva_mat.nota_saida ns
   SET situacao = 'G',
       especie_volumes = CASE WHEN :KG = 1 THEN NULL
                              ELSE (SELECT max(g.descricao) FROM zorva_mat.item_nota_servico i
                                      JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
                                      JOIN zorva_pec.grupo_especie g ON g.id_grupo_especie = e.id_grupo_especie
                                     WHERE i.sequencial_nota_saida = ns.sequencial_nota_saida) END
 WHERE ns.sequencial_nota_saida = :NOTA)SQL";
// Called for its effect, after kFinalizaSaida, when the items and the header's situation are in
// place.
constexpr platform::TextConstant kAtualizaItensSaida = uR"SQL(SELECT /*PRG# 3331*/
       zorva_mat.pkg_nota_saida__atualizar_item_nota_servico(1, CAST(:NOTA AS numeric)))SQL";
// The last routine to touch the outgoing invoice. It gets only the key, so it has to follow the
// items and their update.
constexpr platform::TextConstant kTributaSaida = uR"SQL(SELECT /*PRG# 3331*/
       zorva_fis.pkg_tributacao_saida__gera_tributacao_devolucao_gado(CAST(:NOTA AS numeric)))SQL";
// The returned value abated on a natural person's payment lines, in replication mode.
constexpr platform::TextConstant kAbatimento = uR"SQL(WITH liga AS (SELECT zorva.pkg_rpl__enable_replication_mode()),
linhas AS (
  UPDATE /*PRG# 3331*/ zorva_pec.acerto_forma_pagamento SET valor_abatimento_dev = :TOTAL
   WHERE id_acerto = :ID_ACERTO AND EXISTS (SELECT 1 FROM liga)
  RETURNING 1)
SELECT zorva.pkg_rpl__disable_replication_mode() FROM (SELECT count(*) FROM linhas) x)SQL";

// ProximoNumeroNFSaida: the NF-e number of returns, and the greatest numbers of the rules.
constexpr platform::TextConstant kNumeroNfe =
    u"SELECT /*PRG# 3331*/ zorva_mat.gerar_numero_nfe(CAST(:CODIGO_EMPRESA AS numeric), 'DEM') AS numero";
// The number for one company, species and series, asked for when the company controls its
// numbering and the earlier rules did not apply.
constexpr platform::TextConstant kProximoEspecieSerie = uR"SQL(SELECT /*PRG# 3331*/
       zorva_mat.proximo_numero_nota(CAST(:CODIGO_EMPRESA AS numeric), :ESPECIE, :SERIE) AS numero)SQL";
// Hands the function the greater of two maxima as its last argument: the company's outgoing 'NF'
// invoices and its entry invoices of origin 'D' or 'F'. With 120 on the outgoing side and 135 on
// the entry side it passes 135. PostgreSQL's greatest skips NULLs, so one empty side does no harm
// to the other. SO_SERIE = 1 narrows the outgoing side to the return series; if that series is
// NULL the side matches nothing.
constexpr platform::TextConstant kProximoSemControle = uR"SQL(SELECT /*PRG# 3331*/
       zorva_mat.proximo_numero_nota_apos(CAST(:CODIGO_EMPRESA AS numeric), :ESPECIE, :SERIE,
         greatest((SELECT max(s.nota_saida) FROM zorva_mat.nota_saida s
                    WHERE s.codigo_empresa = :CODIGO_EMPRESA AND s.especie = 'NF'
                      AND (CAST(:SO_SERIE AS integer) = 0 OR s.serie = :SERIE_DEVOLUCAO_ENTRADA)),
                  (SELECT max(n.nota_entrada) FROM zorva_mat.nota_entrada n
                    WHERE n.codigo_empresa = :CODIGO_EMPRESA AND n.origem IN ('D', 'F')))::bigint) AS numero)SQL";

// A yes or no asked as a count, so a row comes back even when nothing matches. The company is the
// one of the settlement's order, not one passed in.
constexpr platform::TextConstant kSomaDevolucao = uR"SQL(SELECT /*PRG# 3331*/ count(*)
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE a.id_acerto = :ID_ACERTO
   AND p.soma_devolucao_nota_entrada = 1
   AND coalesce(a.acerto_pessoa_juridica, 0) = 0)SQL";

// The return invoices and the situations their checks compare.
constexpr platform::TextConstant kNotasDevolucao = uR"SQL(SELECT /*PRG# 3331*/ 1 AS ordem, ns.nota_saida AS nota,
       coalesce(nf.situacao, CASE ns.situacao WHEN 'I' THEN 'A' WHEN 'R' THEN 'G' ELSE 'D' END) AS situacao
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao
  LEFT JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
 WHERE a.id_acerto = :ID_ACERTO
UNION ALL
SELECT 2, ne.nota_entrada,
       coalesce(nf.situacao, CASE CASE WHEN ne.situacao IN ('C', 'R') THEN ne.situacao ELSE ne.uso_interno END
                               WHEN 'I' THEN 'A' WHEN 'C' THEN 'C' WHEN 'R' THEN 'G' ELSE 'D' END)
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.seq_nota_entrada_devolucao
  LEFT JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
 WHERE a.id_acerto = :ID_ACERTO
 ORDER BY 1)SQL";
// The removal: each invoice's own situation, the link cleared, the invoice's rows deleted.
constexpr platform::TextConstant kSituacaoSaida = uR"SQL(SELECT /*PRG# 3331*/ ns.sequencial_nota_saida AS nota,
       ns.situacao
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao
 WHERE a.id_acerto = :ID_ACERTO)SQL";
// 'C' or 'R' in the invoice's situation wins; in other cases the internal-use column speaks, which
// is where the printed mark 'I' comes from. kNotasDevolucao builds the entry situation on the same
// expression, so a change here belongs there as well.
constexpr platform::TextConstant kSituacaoEntrada = uR"SQL(SELECT /*PRG# 3331*/ ne.sequencial_nota_entrada AS nota,
       CASE WHEN ne.situacao IN ('C', 'R') THEN ne.situacao ELSE ne.uso_interno END AS situacao
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.seq_nota_entrada_devolucao
 WHERE a.id_acerto = :ID_ACERTO)SQL";
// Runs before the deletes, so the settlement does not point at an invoice that is going away. It
// is also all that happens to a cancelled or denied invoice.
constexpr platform::TextConstant kDesligaSaida =
    u"UPDATE /*PRG# 3331*/ zorva_pec.acerto SET seq_nota_saida_devolucao = NULL WHERE id_acerto = :ID_ACERTO";
// The entry side's counterpart, with the same place in the order: link first, rows after.
constexpr platform::TextConstant kDesligaEntrada =
    u"UPDATE /*PRG# 3331*/ zorva_pec.acerto SET seq_nota_entrada_devolucao = NULL WHERE id_acerto = :ID_ACERTO";
// An invoice's tax rows, items and header, in that order.
constexpr platform::TextConstant kExcluiTributosSaida =
    u"DELETE /*PRG# 3331*/ FROM zorva_fis.tributacao_saida WHERE sequencial_nota_saida = :NOTA";
// The same text as kExcluiItensSaida under its own name: that one prepares a rebuild, this one is
// the middle step of a removal. A change to one does not reach the other.
constexpr platform::TextConstant kExcluiItensSaidaRemocao =
    u"DELETE /*PRG# 3331*/ FROM zorva_mat.item_nota_servico WHERE sequencial_nota_saida = :NOTA";
// Comes last of the three, when no tax row or item of the invoice remains.
constexpr platform::TextConstant kExcluiSaida =
    u"DELETE /*PRG# 3331*/ FROM zorva_mat.nota_saida WHERE sequencial_nota_saida = :NOTA";
constexpr platform::TextConstant kExcluiTributosEntrada =
    u"DELETE /*PRG# 3331*/ FROM zorva_mat.tributacao_entrada WHERE sequencial_nota_entrada = :NOTA";
// Same text as kExcluiItensEntrada, here as part of the removal instead of the rebuild.
constexpr platform::TextConstant kExcluiItensEntradaRemocao =
    u"DELETE /*PRG# 3331*/ FROM zorva_pec.item_descricao_nota WHERE sequencial_nota_entrada = :NOTA";
constexpr platform::TextConstant kExcluiEntrada =
    u"DELETE /*PRG# 3331*/ FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = :NOTA";

// For comparing or joining a column as text. Some callers trim the result before comparing,
// because a fixed-width column would bring trailing blanks.
QString texto(const platform::db::Row &r, const char *c)
{
    return r[QString::fromLatin1(c)].asString();
}

// Lets a NULL rate be told apart from a stored 0 before it is converted.
bool nulo(const platform::db::Row &r, const char *c)
{
    return r[QString::fromLatin1(c)].isNull();
}

// Passes a column on untyped, so it can go straight into a statement's parameters. Callers that
// need a switch use toInt(), which gives 0 for a null QVariant; a missing parameter row therefore
// reads as switched off.
QVariant valor(const platform::db::Row &r, const char *c)
{
    return r[QString::fromLatin1(c)].value();
}

// The tax data of the returns (empty codes and zero rates without an entry item).
struct Tributacao {
    // Codes have no default: without a source item they are bound as null, not as an empty or zero
    // code.
    QVariant cst, cstIcms, cstIpi, cstPis, cstCofins, natureza, classificacao;
    // Rates and credit codes start at 0, so the arithmetic in the item inserts gives 0 instead of
    // NULL when there is no source item.
    QVariant aliquotaIcms = 0, reducao = 0, aliquotaPis = 0, aliquotaCofins = 0, creditoTipo = 0, creditoBase = 0,
             creditoPresumido = 0, icmsDiferido = 0;
};

// One set of tax data serves all return lines, whatever their species: that of the first item, by
// key, among the settlement's entry invoices. The SQL comparison with 'C' also drops invoices
// whose type is NULL. The operation nature read here is used by the entry return only; the
// outgoing one chooses its own by state. It is read anew by each generator, so both take the same
// item.
Tributacao BuscaDadosTributacaoDevolucao(Database &db, Id idAcerto)
{
    Tributacao t;
    const platform::db::Row r = platform::db::selectRow(db, kTributacao, {{"ID_ACERTO", idAcerto}});
    // Not an error: the return invoices are still generated, with the defaults of the structure.
    if (!r)
        return t;
    t.cst = valor(r, "CODIGO_SITUACAO_TRIBUTARIA");
    t.cstIcms = valor(r, "SITUACAO_TRIBUTARIA_ICMS");
    t.cstIpi = valor(r, "SITUACAO_TRIBUTARIA_IPI");
    t.cstPis = valor(r, "SITUACAO_TRIBUTARIA_PIS");
    t.cstCofins = valor(r, "SITUACAO_TRIBUTARIA_COFINS");
    t.natureza = valor(r, "CODIGO_NATUREZA_OPERACAO");
    t.classificacao = valor(r, "ID_CLASSIFICACAO_FISCAL");
    // Exact values at their columns' scale (a rate through double would come back 1.6499...).
    const auto numero = [&r](const char *c) {
        // A NULL becomes 0 here, so a rate is never bound as null; the codes above keep their
        // nulls.
        return nulo(r, c) ? QVariant(0) : platform::toVariant(r[QString::fromLatin1(c)].asDecimal());
    };
    t.aliquotaIcms = numero("ALIQUOTA_ICMS");
    t.reducao = numero("REDUCAO_BASE_ICMS");
    t.aliquotaPis = numero("ALIQUOTA_PERCENTUAL_PIS");
    t.aliquotaCofins = numero("ALIQUOTA_PERCENTUAL_COFINS");
    t.creditoTipo = numero("CODIGO_TIPO_CREDITO_PISCOFINS");
    t.creditoBase = numero("CODIGO_BASE_CREDITO_PISCOFINS");
    t.creditoPresumido = numero("CRED_PRESUMIDO_PISCOFINS");
    t.icmsDiferido = numero("ICMS_DIFERIDO");
    return t;
}

// Runs an item insert with its own values and the tax data.
void insereItens(Database &db, const QString &sql, platform::db::NamedValues proprios, const Tributacao &t,
                 bool metodoB)
{
    platform::db::Query q(nullptr, db);
    q.setSql(sql);
    // The caller's own values go first. None of their names is in the tax list below, so the loop
    // does not overwrite them; the nature is among them because the two invoices take it from
    // different places.
    platform::db::bindValues(q, proprios);
    // The tax data the statement names (the outgoing items write fixed PIS/COFINS situations).
    const std::pair<const char *, QVariant> tributos[] = {{"CST", t.cst},
                                                          {"CST_ICMS", t.cstIcms},
                                                          {"CST_IPI", t.cstIpi},
                                                          {"CST_PIS", t.cstPis},
                                                          {"CST_COFINS", t.cstCofins},
                                                          {"CLASSIFICACAO", t.classificacao},
                                                          {"ALIQUOTA_ICMS", t.aliquotaIcms},
                                                          {"REDUCAO_ICMS", t.reducao},
                                                          {"ALIQUOTA_PIS", t.aliquotaPis},
                                                          {"ALIQUOTA_COFINS", t.aliquotaCofins},
                                                          {"CREDITO_TIPO", t.creditoTipo},
                                                          {"CREDITO_BASE", t.creditoBase},
                                                          {"CREDITO_PRESUMIDO", t.creditoPresumido},
                                                          {"ICMS_DIFERIDO", t.icmsDiferido},
                                                          {"METODO_B", metodoB ? 1 : 0}};
    // A name the statement does not have is skipped, which lets one list serve both inserts: the
    // outgoing one has no CST_PIS, CST_COFINS or CLASSIFICACAO. The other side of this is that a
    // parameter renamed in the SQL but not here stays unset without a message from this loop.
    for (const auto &[nome, v] : tributos)
        if (platform::db::Param *p = q.params().findParam(QString::fromLatin1(nome)))
            p->setValue(v);
    q.execSQL();
}

// The entry return invoice (numbering by the rules of the settlement's entry invoices).
Id GeraNotaEntradaDevolucao(Database &db, const Entrada &e, const platform::db::Row &a, const Currency &total)
{
    const QVariant existente = valor(a, "SEQ_NOTA_ENTRADA_DEVOLUCAO");
    // 0 stands for "no invoice yet" from here on, and selects the insert.
    Id nota = existente.isNull() ? 0 : existente.toLongLong();
    const QString descricaoPgto = texto(a, "DESC_MEIO_PAGAMENTO_SEFAZ");
    if (nota != 0) {
        // An invoice that exists keeps its number, series, species and dates. No new number is
        // asked for; only the totals and the payment description are renewed.
        platform::db::executeSql(db, kAtualizaEntrada,
                                 {{"TOTAL", platform::toVariant(total)}, {"DESC_PGTO", descricaoPgto}, {"NOTA", nota}});
    } else {
        nota = platform::db::selectValue(db, kProximaNotaEntrada).toLongLong();
        const bool metodoC = texto(a, "CALCULO_FATURAMENTO") == QLatin1String("METODO_C");
        const int utilizaNfe = valor(a, "UTILIZA_NFE").toInt(), tipoAmbiente = valor(a, "TIPO_AMBIENTE").toInt();
        // NF-e in use and environment 1 together. With NF-e switched off the environment does not
        // count, even if it holds 1.
        const bool nfeProducao = utilizaNfe == 1 && tipoAmbiente == 1;
        const bool homologacao = utilizaNfe == 1 && tipoAmbiente == 2;
        const QString serieGado = texto(a, "SERIE_GADO");
        QString especie, serie;
        qint64 numero = 0;
        // Kept as a call so that a number is requested only on the branches that use it; the
        // others number the invoice by its key.
        const auto proximo = [&] {
            return gera_nota_entrada::ProximoNumeroNF(db, {e.codigoEmpresa, utilizaNfe, tipoAmbiente});
        };
        // Entered by every method but METODO_C, and by METODO_C when NF-e is in use outside
        // environment 2. METODO_C without NF-e, or in environment 2, goes to the else branch,
        // where the cattle series decides.
        if (!metodoC || (utilizaNfe != 0 && !homologacao)) {
            if (valor(a, "CONTROLA_NUMERACAO_NOTA").toInt() == 1 || nfeProducao) {
                // Number, series and species belong together: a requested number goes with the raw
                // material series and species of the sales parameters, not with the cattle series.
                numero = proximo();
                serie = texto(a, "SERIE_MATERIA_PRIMA");
                especie = texto(a, "ESPECIE_MATERIA_PRIMA");
            } else {
                // No numbering control and no production NF-e: the key doubles as the number. With
                // key 5012 the invoice is NF 5012 in the cattle series.
                numero = nota;
                serie = serieGado;
                especie = QStringLiteral("NF");
            }
        } else {
            // Series "3" is the exception that numbers by the key. With key 5012, series "3" gives
            // 5012, while series "1" takes the requested number; both stay in the cattle series as
            // 'NF'.
            numero = serieGado != QLatin1String("3") ? proximo() : nota;
            serie = serieGado;
            especie = QStringLiteral("NF");
        }
        platform::db::executeSql(db, kInsereEntrada,
                                 {{"NOTA", nota},
                                  {"CODIGO_EMPRESA", e.codigoEmpresa},
                                  {"FORNECEDOR", valor(a, "CODIGO_FORNECEDOR")},
                                  {"ESPECIE", especie},
                                  {"SERIE", serie},
                                  {"NUMERO", numero},
                                  {"PROPRIEDADE", valor(a, "ID_PROPRIEDADE_RURAL")},
                                  {"CATEGORIA", valor(a, "CATEGORIA_DEVOLUCAO_ENTRADA")},
                                  {"EMISSAO", e.dataEmissao},
                                  {"ENTRADA", e.dataEntrada},
                                  {"TOTAL", platform::toVariant(total)},
                                  {"TIPO_FRETE", valor(a, "TIPO_FRETE")},
                                  {"OBSERVACOES", valor(a, "OBSERVACAO_ADICIONAL")},
                                  {"FORMA_PGTO", valor(a, "FORMA_PGTO_SEFAZ")},
                                  {"DESC_PGTO", descricaoPgto},
                                  {"ID_ACERTO", e.idAcerto}});
    }
    // Runs for new invoices too, where it deletes nothing. For an existing one it makes the items
    // match the return rows as they are now, including rows removed since the last run.
    platform::db::executeSql(db, kExcluiItensEntrada, {{"NOTA", nota}});
    const Tributacao t = BuscaDadosTributacaoDevolucao(db, e.idAcerto);
    // The nature is that of the original entry item, so the return carries the operation code the
    // purchase had; the outgoing invoice differs in this.
    insereItens(db, kInsereItensEntrada,
                {{"NOTA", nota},
                 {"ID_ACERTO", e.idAcerto},
                 {"UNIDADE", valor(a, "UNIDADE_MEDIDA_NOTA_ENTRADA")},
                 {"NATUREZA", t.natureza}},
                t, texto(a, "METODO_PIS_COFINS") == QLatin1String("METODO_B"));
    // After the items, since the routine is told only which invoice to work on. Its result is not
    // used.
    platform::db::selectValue(db, kTributaEntrada, {{"NOTA", nota}, {"CODIGO_EMPRESA", e.codigoEmpresa}});
    return nota;
}

// Follows the entry generator's path of update or insert, items, then taxes, with more cases for
// the header. `totais` is the first return row: its kind decides how a new invoice is filled,
// while its window columns describe all rows. `a` is the settlement row read under lock by Gera,
// and its invoice link is as it was at that moment.
Id GeraNotaSaidaDevolucao(Database &db, const Entrada &e, const platform::db::Row &a, const platform::db::Row &totais,
                          const Currency &total)
{
    // A ROW SHARE lock lasts until the transaction ends. In PostgreSQL it conflicts only with
    // EXCLUSIVE and ACCESS EXCLUSIVE, so ordinary reads and writes of entry invoices go on, and
    // two transactions may hold it together. It comes before the numbering below, which can read
    // the greatest entry invoice number.
    platform::db::executeSql(db, kTravaEntradas);
    // The unit decides more than a label. For KG the quantity is stored as weight, the volumes are
    // not filled from it, and the volumes' species stays NULL.
    const bool kg = texto(a, "UNIDADE_MEDIDA_NOTA_ENTRADA").trimmed() == QLatin1String("KG");
    // the first row's kind; the head count of all rows
    const bool valorPrimeiro = texto(totais, "TIPO").trimmed() == QLatin1String("V");
    // A window sum repeated on each row, so the first row already holds the total for all. Rows of
    // 3 and 5 heads plus a value row give 8.
    const QVariant quantidade = valor(totais, "QUANTIDADE_DEVOLVIDA");
    const QVariant existente = valor(a, "SEQ_NOTA_SAIDA_DEVOLUCAO");
    Id nota = existente.isNull() ? 0 : existente.toLongLong();
    if (nota != 0) {
        // With weights the quantity is no count of volumes, so the stored volumes are left as they
        // were.
        platform::db::executeSql(db, kAtualizaSaida,
                                 {{"TOTAL", platform::toVariant(total)},
                                  {"ALTERA_VOLUMES", kg ? 0 : 1},
                                  {"VOLUMES", quantidade},
                                  {"NOTA", nota}});
    } else {
        nota = platform::db::selectValue(db, kProximaNotaSaida).toLongLong();
        // After the key, which may itself be the number, and only for a new invoice, so that
        // repeating the generation does not use up numbers.
        const NumeroSaida n = ProximoNumeroNFSaida(db, e, nota);
        QVariant volumes, finalidade, observacoes;
        // The first row alone decides, even if rows of both kinds follow. A value return has no
        // volumes, takes its own purpose of issue, and names the producer's invoice it refers to.
        // If that invoice is not found the observation stays null and generation goes on.
        if (valorPrimeiro) {
            volumes = 0;
            finalidade = valor(a, "FINALIDADE_EMISSAO_DEV_VALOR");
            if (const platform::db::Row p = platform::db::selectRow(db, kNotaProdutor,
                                                                    {{"PROPRIEDADE", valor(a, "ID_PROPRIEDADE_RURAL")},
                                                                     {"NUMERO", e.numeroNotaProdutor},
                                                                     {"SERIE", e.serieNotaProdutor}}))
                observacoes = QStringLiteral("DEVOLUCAO DE VALOR REF. NF. ") + texto(p, "NUMERO_NOTA_FISCAL_PRODUTOR") +
                              QStringLiteral(" DO DIA ") + texto(p, "DATA_EMISSAO");
        } else if (!kg) {
            // For weights, volumes stay null instead of holding kilograms as a count.
            volumes = quantidade;
        }
        // Two conditions at once: a legal entity's settlement and a recipient setting of 'P'. The
        // property is then left off the invoice, and the client code is written either way.
        const bool semPropriedade = valor(a, "ACERTO_PESSOA_JURIDICA").toInt() == 1 &&
                                    texto(a, "DESTINATARIO_NF_DEVOLUCAO_PJ") == QLatin1String("P");
        platform::db::executeSql(db, kInsereSaida,
                                 {{"NOTA", nota},
                                  {"ESPECIE", n.especie},
                                  {"SERIE", n.serie},
                                  {"NUMERO", n.numero},
                                  {"EMISSAO", e.dataEmissao},
                                  {"ENTRADA", e.dataEntrada},
                                  {"CODIGO_EMPRESA", e.codigoEmpresa},
                                  {"TIPO_FRETE", valor(a, "TIPO_FRETE")},
                                  {"TOTAL", platform::toVariant(total)},
                                  {"INDICE", valor(a, "MOEDA_NACIONAL")},
                                  {"CLIENTE", valor(a, "CODIGO_ENTIDADE")},
                                  {"CATEGORIA", valor(a, "CATEGORIA_DEVOLUCAO_SAIDA")},
                                  {"PROPRIEDADE", semPropriedade ? QVariant() : valor(a, "ID_PROPRIEDADE_RURAL")},
                                  {"VOLUMES", volumes},
                                  {"FINALIDADE", finalidade},
                                  {"OBSERVACOES", observacoes},
                                  {"ID_ACERTO", e.idAcerto}});
    }
    // As on the entry side, items are always rebuilt from the current rows, whether the header was
    // inserted or updated.
    platform::db::executeSql(db, kExcluiItensSaida, {{"NOTA", nota}});
    const Tributacao t = BuscaDadosTributacaoDevolucao(db, e.idAcerto);
    // The nature comes from the company's parameters, by comparing the state of the order's
    // property with the company's: GO against GO takes the in-state one, GO against SP the
    // out-of-state one. The nature found with the tax data is not used here.
    const QVariant natureza = texto(a, "UF_PROPRIEDADE") != texto(a, "UF_EMPRESA")
                                  ? valor(a, "NATUREZA_DEV_FORA_ESTADO")
                                  : valor(a, "NATUREZA_DEV_DENTRO_ESTADO");
    insereItens(db, kInsereItensSaida,
                {{"NOTA", nota},
                 {"ID_ACERTO", e.idAcerto},
                 {"KG", kg ? 1 : 0},
                 {"UNIDADE", valor(a, "UNIDADE_MEDIDA_NOTA_ENTRADA")},
                 {"NATUREZA", natureza}},
                t, texto(a, "METODO_PIS_COFINS") == QLatin1String("METODO_B"));
    // Must follow the item insert: the volumes' species is looked up through the items just
    // stored, and would be NULL without them.
    platform::db::executeSql(db, kFinalizaSaida, {{"KG", kg ? 1 : 0}, {"NOTA", nota}});
    // These two calls run in this order on the finished header and items; their results are
    // discarded.
    platform::db::selectValue(db, kAtualizaItensSaida, {{"NOTA", nota}});
    platform::db::selectValue(db, kTributaSaida, {{"NOTA", nota}});
    // For a legal entity the payment lines are left alone. The value is set, not added, so
    // generating again with a total of 500.00 leaves 500.00 on each line and not 1000.00.
    if (valor(a, "ACERTO_PESSOA_JURIDICA").toInt() == 0)
        platform::db::selectValue(db, kAbatimento, {{"TOTAL", platform::toVariant(total)}, {"ID_ACERTO", e.idAcerto}});
    return nota;
}

} // namespace

// Every SQL constant of this unit is listed under its own name; a new statement needs its entry
// here to keep the list complete.
ZORVA_SQL_UNIT({"kAcerto", kAcerto}, {"kDevolucoes", kDevolucoes}, {"kTributacao", kTributacao},
               {"kAtualizaEntrada", kAtualizaEntrada}, {"kInsereEntrada", kInsereEntrada},
               {"kProximaNotaEntrada", kProximaNotaEntrada}, {"kExcluiItensEntrada", kExcluiItensEntrada},
               {"kInsereItensEntrada", kInsereItensEntrada}, {"kTributaEntrada", kTributaEntrada},
               {"kTravaEntradas", kTravaEntradas}, {"kAtualizaSaida", kAtualizaSaida},
               {"kProximaNotaSaida", kProximaNotaSaida}, {"kNotaProdutor", kNotaProdutor},
               {"kInsereSaida", kInsereSaida}, {"kExcluiItensSaida", kExcluiItensSaida},
               {"kInsereItensSaida", kInsereItensSaida}, {"kFinalizaSaida", kFinalizaSaida},
               {"kAtualizaItensSaida", kAtualizaItensSaida}, {"kTributaSaida", kTributaSaida},
               {"kAbatimento", kAbatimento}, {"kNumeroNfe", kNumeroNfe}, {"kProximoEspecieSerie", kProximoEspecieSerie},
               {"kProximoSemControle", kProximoSemControle}, {"kSomaDevolucao", kSomaDevolucao},
               {"kNotasDevolucao", kNotasDevolucao}, {"kSituacaoSaida", kSituacaoSaida},
               {"kSituacaoEntrada", kSituacaoEntrada}, {"kDesligaSaida", kDesligaSaida},
               {"kDesligaEntrada", kDesligaEntrada}, {"kExcluiTributosSaida", kExcluiTributosSaida},
               {"kExcluiItensSaidaRemocao", kExcluiItensSaidaRemocao}, {"kExcluiSaida", kExcluiSaida},
               {"kExcluiTributosEntrada", kExcluiTributosEntrada},
               {"kExcluiItensEntradaRemocao", kExcluiItensEntradaRemocao}, {"kExcluiEntrada", kExcluiEntrada});

// Lists the linked return invoices, outgoing before entry, and is empty when neither link is set.
// The situation is that of the NF-e when the invoice has one. Otherwise it is translated from the
// invoice's own: a printed 'I' reads as 'A', 'R' as 'G', and an outgoing invoice just generated,
// with 'G', reads as 'D'.
QList<NotaDevolucao> NotasDevolucao(Database &db, Id idAcerto)
{
    QList<NotaDevolucao> notas;
    const auto q = platform::db::selectRows(db, kNotasDevolucao, {{"ID_ACERTO", idAcerto}});
    // The walk moves the query itself, so the fields read from q are those of the current record.
    // The situation is trimmed because it is compared with single letters.
    for (platform::db::RecordWalk w(*q); w.next();)
        notas.append({q->fieldByName(QStringLiteral("NOTA")).asString(),
                      q->fieldByName(QStringLiteral("SITUACAO")).asString().trimmed()});
    return notas;
}

// Returns the refusal to show, or nothing when the removal went through. The first loop looks at
// both invoices before either is touched, so an authorised entry invoice also stops the outgoing
// one's removal. The outgoing invoice is handled first; a refusal that comes from the entry
// invoice arrives after that work, so the caller has to roll back whenever a message is returned.
std::optional<QString> RemoveNotas(Database &db, Id idAcerto)
{
    // An authorised return invoice must be cancelled first.
    for (const NotaDevolucao &n : NotasDevolucao(db, idAcerto))
        if (n.situacao == QLatin1String("A"))
            return QStringLiteral("A NF de Devolução (") + n.numero +
                   QStringLiteral(") já foi impressa, portanto não pode ser excluída.\r"
                                  "Caso deseje excluí-la, por favor cancele-a primeiro");
    // Printed ('I') it stays; cancelled or denied it is only unlinked; otherwise deleted.
    const auto remove = [&](const QString &situacaoSql, const QString &desliga, const QStringList &exclui,
                            const QString &impressa) -> std::optional<QString> {
        // This reads the invoice's own situation, not that of the NF-e, and so can still refuse
        // what the loop let through: an NF-e in situation 'D' on an invoice marked 'I' is stopped
        // here.
        const platform::db::Row r = platform::db::selectRow(db, situacaoSql, {{"ID_ACERTO", idAcerto}});
        const QString situacao = r ? r[QStringLiteral("SITUACAO")].asString().trimmed() : QString();
        if (situacao == QLatin1String("I"))
            return impressa;
        // Runs even when no invoice was found; the link is then simply set to NULL. It stands
        // before the deletes for the reason given at the statements.
        platform::db::executeSql(db, desliga, {{"ID_ACERTO", idAcerto}});
        // An empty row means there is nothing to delete. Cancelled ('C') and denied ('R') invoices
        // keep their rows and only lose the link. The list is executed in the order given, so
        // callers must put the header last.
        if (r && situacao != QLatin1String("C") && situacao != QLatin1String("R"))
            for (const QString &sql : exclui)
                platform::db::executeSql(db, sql, {{"NOTA", r[QStringLiteral("NOTA")].value()}});
        return std::nullopt;
    };
    // A refusal here ends the removal before the entry invoice is looked at.
    if (auto recusa =
            remove(kSituacaoSaida, kDesligaSaida, {kExcluiTributosSaida, kExcluiItensSaidaRemocao, kExcluiSaida},
                   QStringLiteral("Atenção! A Nota de Devolução (Saída) está impressa, portanto não poderá ser "
                                  "excluída!.\rPara prosseguir, cancele e depois exclua a Nota de Devolução "
                                  "(Saída) do Acerto.")))
        return recusa;
    return remove(kSituacaoEntrada, kDesligaEntrada,
                  {kExcluiTributosEntrada, kExcluiItensEntradaRemocao, kExcluiEntrada},
                  QStringLiteral("Atenção! A Nota de Devolução (Entrada) está impressa, portanto não pode ser "
                                 "excluída!.\rPara prosseguir, cancele e depois exclua a Nota de Devolução "
                                 "(Entrada) do Acerto."));
}

// True for a natural person's settlement whose company adds the returns to the entry invoice. It
// is the same pair of conditions under which Gera leaves out the entry return invoice, though Gera
// reads the parameters of the company it is given and this reads those of the order's company.
bool SomarQuantidadeDevolvidaNotaEntrada(Database &db, Id idAcerto)
{
    return platform::db::selectValue(db, kSomaDevolucao, {{"ID_ACERTO", idAcerto}}).toInt() > 0;
}

// Picks the first rule that applies: production NF-e, the key itself, the controlled number, then
// the number after the greatest in use. It reads the settlement by itself, so it can be called
// apart from Gera. That read locks the settlement row; inside Gera the same transaction already
// holds the lock, so it does not wait.
NumeroSaida ProximoNumeroNFSaida(Database &db, const Entrada &e, Id sequencialNotaSaida)
{
    const platform::db::Row a =
        platform::db::selectRow(db, kAcerto, {{"ID_ACERTO", e.idAcerto}, {"CODIGO_EMPRESA", e.codigoEmpresa}});
    NumeroSaida n;
    // Species and series are the same whichever rule gives the number, and are filled in before
    // it.
    n.especie = texto(a, "ESPECIE_DEV_MATERIA_PRIMA");
    n.serie = texto(a, "SERIE_DEV_MATERIA_PRIMA");
    const QString calculo = texto(a, "CALCULO_FATURAMENTO");
    // The NF-e number only where it is used: asking for it takes one of the company's NF-e series.
    if (valor(a, "UTILIZA_NFE").toInt() == 1 && valor(a, "TIPO_AMBIENTE").toInt() == 1) {
        n.numero = platform::db::selectValue(db, kNumeroNfe, {{"CODIGO_EMPRESA", e.codigoEmpresa}}).toLongLong();
    } else if (calculo == QLatin1String("METODO_A") || calculo == QLatin1String("METODO_I")) {
        // No query is needed: with key 8841 the number is 8841. The caller must therefore draw the
        // key first.
        n.numero = sequencialNotaSaida;
    } else if (valor(a, "CONTROLA_NUMERACAO_NOTA").toInt() != 0) {
        n.numero =
            platform::db::selectValue(db, kProximoEspecieSerie,
                                      {{"CODIGO_EMPRESA", e.codigoEmpresa}, {"ESPECIE", n.especie}, {"SERIE", n.serie}})
                .toLongLong();
    } else {
        const QString ramo = texto(a, "RAMO_ATIVIDADE").trimmed();
        // Restricts the search to the return series for two lines of business, and also when no
        // billing method is configured. In other cases outgoing 'NF' invoices of all series count
        // towards the greatest number.
        const bool soSerie =
            ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP") || calculo.trimmed().isEmpty();
        // The species and series go in for the number wanted, while the return series only filters
        // the invoices that are searched.
        n.numero = platform::db::selectValue(db, kProximoSemControle,
                                             {{"CODIGO_EMPRESA", e.codigoEmpresa},
                                              {"ESPECIE", n.especie},
                                              {"SERIE", n.serie},
                                              {"SO_SERIE", soSerie ? 1 : 0},
                                              {"SERIE_DEVOLUCAO_ENTRADA", valor(a, "SERIE_DEVOLUCAO_ENTRADA")}})
                       .toLongLong();
    }
    return n;
}

// Writes or renews the return invoices and reports their keys with the returned total. An invoice
// that is not generated keeps the default key of the result. A settlement without return rows, or
// with a total of zero, is reported through semDevolucao and is no error.
Resultado Gera(Database &db, const Entrada &e)
{
    Resultado r;
    // Q_Devolucoes on its first row.
    const platform::db::Row totais = platform::db::selectRow(db, kDevolucoes, {{"ID_ACERTO", e.idAcerto}});
    r.total = totais ? totais[QStringLiteral("TOTAL_DEVOLUCAO")].asCurrency() : Currency();
    // The total is already rounded to 2 decimals, so rows adding up to 0.004 count as nothing
    // returned. The exit comes before the locks, and invoices linked by an earlier run are left as
    // they are.
    if (!totais || r.total.isZero()) {
        r.semDevolucao = true;
        return r;
    }
    // The first lock of every road that numbers invoices, then the settlement's row.
    numeracao_nota_entrada::TravaParaNumerar(db);
    // FOR UPDATE locks the settlement's row alone, not the parameter and company rows joined to
    // it. Its invoice links are read under that lock, so two runs on one settlement cannot both
    // find it without an invoice and insert twice.
    const platform::db::Row a =
        platform::db::selectRow(db, kAcerto, {{"ID_ACERTO", e.idAcerto}, {"CODIGO_EMPRESA", e.codigoEmpresa}});
    if (!a)
        throw platform::DatabaseError(QStringLiteral("Acerto %1 não encontrado").arg(e.idAcerto));
    // With a natural person and the company's switch off, both invoices are made. With the switch
    // at 1, or with a legal entity, only the outgoing one is.
    if (valor(a, "ACERTO_PESSOA_JURIDICA").toInt() == 0 && valor(a, "SOMA_DEVOLUCAO_NOTA_ENTRADA").toInt() != 1)
        r.notaEntrada = erros_postagem::ComMensagem(QStringLiteral("Erro ao gerar a Nota de Entrada (Devolução) \r"),
                                                    [&] { return GeraNotaEntradaDevolucao(db, e, a, r.total); });
    // Second on purpose: an entry invoice inserted just before has origin 'F' and is visible
    // inside the transaction, so the greatest-number rule already counts it. If that one took 135,
    // the outgoing search starts from 135 at least.
    r.notaSaida = erros_postagem::ComMensagem(QStringLiteral("Erro ao gerar a Nota de Saída: \r"),
                                              [&] { return GeraNotaSaidaDevolucao(db, e, a, totais, r.total); });
    return r;
}

} // namespace devolucao_acerto
