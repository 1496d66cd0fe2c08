-- Demo of the slaughter lots of a settlement: the region 'DE', the early-slaughter
-- incentive, a lot partly settled before, live-weight prices beside the carcass ones, the
-- bonuses of the order in the bonus programme, an order from a property in another state with
-- ICMS and ICMS of freight on its producer invoice, and company 2 deducting every state fund
-- and the TFSA and buying by the kilogram.

-- The Federal District is of region 'DE': its settlements spread no ICMS share over the items.
UPDATE zorva_mat.estado SET codigo_regiao_uf = 'DE' WHERE uf = 'DF';

-- Company 1 pays the early-slaughter incentive on its young bulls.
UPDATE zorva_pec.parametros SET utiliza_novilho_precoce = 1, id_especie_gado_novilho = 4 WHERE codigo_empresa = 1;

-- Company 2 deducts FUNDEPEC, Fundeinfra and Fundesa and calculates the TFSA.
UPDATE zorva_pec.parametros
   SET descontar_fundeinfra = 1, aliquota_fundeinfra = 1.65, fundesa_calcular = 1, aliquota_fundesa = 0.3,
       tfsa_utiliza = 1, aliquota_tfsa = 0.5,
       ocorrencia_tfsa = (SELECT min(o.codigo_ocorrencia) FROM zorva_pec.ocorrencia o WHERE o.tipo = 'D')
 WHERE codigo_empresa = 2;

-- The released lots of company 1 in no settlement, in order.
CREATE TEMPORARY TABLE demo_lote_livre AS
SELECT l.id_lote_abate, row_number() OVER (ORDER BY l.id_lote_abate) AS n
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE o.codigo_empresa = 1 AND l.data_liberacao_fat IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al WHERE al.id_lote_abate = l.id_lote_abate);

-- The first: young bulls with an incentive of 250.00.
UPDATE zorva_pec.lote_abate l SET eh_novilho_precoce = 1, valor_incentivo = 250, incentivo_utilizado = 0
  FROM demo_lote_livre d WHERE d.id_lote_abate = l.id_lote_abate AND d.n = 1;

-- The second: two heads of its first price row were settled before (a partial lot once added).
UPDATE zorva_pec.lote_abate_preco p SET quantidade_acerto = p.quantidade - 2
 WHERE p.id_lote_abate_preco = (SELECT min(p2.id_lote_abate_preco)
                                  FROM zorva_pec.lote_abate_preco p2
                                  JOIN demo_lote_livre d ON d.id_lote_abate = p2.id_lote_abate AND d.n = 2
                                 WHERE p2.quantidade > 2);

-- The third: live-weight prices beside its carcass prices (a carcass yield of 53%).
INSERT INTO zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem,
                                        quantidade, quantidade_acerto, peso, peso_liquido, valor_unitario_original,
                                        valor_unitario, id_especie_gado_nota)
SELECT (SELECT max(id_lote_abate_preco) FROM zorva_pec.lote_abate_preco) + row_number() OVER (ORDER BY p.id_lote_abate_preco),
       p.id_lote_abate, 'V', p.id_classificacao_pesagem, p.quantidade, p.quantidade_acerto,
       round(p.peso / 0.53, 3), round(p.peso_liquido / 0.53, 3), round(p.valor_unitario * 0.53, 6),
       round(p.valor_unitario * 0.53, 6), p.id_especie_gado_nota
  FROM zorva_pec.lote_abate_preco p
  JOIN demo_lote_livre d ON d.id_lote_abate = p.id_lote_abate AND d.n = 3
 WHERE p.tipo_peso = 'M';
SELECT setval('zorva_pec.sq_lote_abate_preco',
              greatest((SELECT max(id_lote_abate_preco) FROM zorva_pec.lote_abate_preco),
                       (SELECT last_value FROM zorva_pec.sq_lote_abate_preco))::bigint);

-- Order 1 takes part in company 1's bonus programme (the settlement form's demo says so too;
-- that file runs later, the bonus rows below need it now).
UPDATE zorva_pec.parametro_ordem_compra_gado SET programa_bonus = 1 WHERE codigo_empresa = 1;
UPDATE zorva_pec.ordem_compra_gado SET participa_programa_bonus = 1 WHERE id_ordem_compra_gado = 1;

-- The orders in the bonus programme: a loyalty bonus of 1.5%, and per lot 0.5% for weight,
-- 0.3% for finish and 0.2% for age; their first lot is enabled for the U.E. bonus of 1%.
INSERT INTO zorva_pec.bonus_pecuarista (id_bonus_pecuarista, id_ordem_compra_gado, bonus_fidelidade)
SELECT nextval('zorva_pec.sq_bonus_pecuarista'), o.id_ordem_compra_gado, 1.5
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.participa_programa_bonus = 1;
INSERT INTO zorva_pec.bonus_pecuarista_lote (id_bonus_pecuarista_lote, id_bonus_pecuarista, id_lote_abate, bonus_ue,
                                             bonus_peso, bonus_acabamento, bonus_idade)
SELECT nextval('zorva_pec.sq_bonus_pecuarista_lote'), b.id_bonus_pecuarista, l.id_lote_abate, 1, 0.5, 0.3, 0.2
  FROM zorva_pec.bonus_pecuarista b
  JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = b.id_ordem_compra_gado;
UPDATE zorva_pec.lote_abate l SET habilitado_ue = 1
 WHERE l.id_lote_abate IN (SELECT min(l2.id_lote_abate)
                             FROM zorva_pec.lote_abate l2
                             JOIN zorva_pec.bonus_pecuarista b ON b.id_ordem_compra_gado = l2.id_ordem_compra_gado
                            GROUP BY l2.id_ordem_compra_gado);

-- Order 20 of company 2 (Goiás) comes from a property in Mato Grosso do Sul: its producer
-- invoice carries ICMS of 12% on every item, which company 2 carries as an accessory expense
-- spread over the items of its settlements.
UPDATE zorva_pec.parametros SET imprime_despesas_acessorias_oc = 1 WHERE codigo_empresa = 2;
UPDATE zorva_pec.propriedade_rural SET cep = '79180-000' WHERE id_propriedade_rural = 308;
UPDATE zorva_pec.item_nota_fiscal_produtor i
   SET base_calculo_icms = i.valor, aliquota_icms = 12, valor_icms = round(i.valor * 0.12, 2)
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_nota_fiscal_produtor = i.id_nota_fiscal_produtor AND n.id_ordem_compra_gado = 20;
UPDATE zorva_pec.nota_fiscal_produtor n
   SET base_calculo_icms = t.base, aliquota_icms = 12, valor_icms = t.icms
  FROM (SELECT i.id_nota_fiscal_produtor, sum(i.base_calculo_icms) AS base, sum(i.valor_icms) AS icms
          FROM zorva_pec.item_nota_fiscal_produtor i GROUP BY i.id_nota_fiscal_produtor) t
 WHERE t.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor AND n.id_ordem_compra_gado = 20;

-- The ICMS of the freight paid at the origin: a tenth of the invoice's ICMS.
UPDATE zorva_pec.nota_fiscal_produtor SET valor_icms_frete_rec_origem = round(valor_icms / 10, 2)
 WHERE coalesce(valor_icms, 0) > 0;

-- Company 2 buys by the kilogram: the prices of its lots are per kilogram of carcass (the
-- arroba price over 15), so a lot's value is its net weight times its price.
UPDATE zorva_pec.parametro_ordem_compra_gado SET unidade_compra = 'K' WHERE codigo_empresa = 2;
UPDATE zorva_pec.lote_abate_preco p
   SET valor_unitario = round(p.valor_unitario / 15, 6),
       valor_unitario_original = round(p.valor_unitario_original / 15, 6)
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.id_lote_abate = p.id_lote_abate AND o.codigo_empresa = 2;

DROP TABLE demo_lote_livre;
