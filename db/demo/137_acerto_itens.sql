-- What the settlement items window and the settlement checks meet in the demo (invented
-- names and numbers):
--   OC 1: one owner, one property and one available lot (a new settlement fills itself in);
--   OC 11: producer invoices of two owners (the rancher stays to be chosen);
--   OC 10: a producer invoice whose ICMS disagrees with its items;
--   OC 20 (company 2): a transfer order, with the company's transfer species and commitment,
--   and a commitment of a revenue group beside it to show the refusal;
--   OC 13: its slaughter day is closed in the slaughter reckoning;
--   company 1: purchase-cash limits on with a week of daily cash; category 8 generates no
--   payable titles; the commitments of cash and instalment purchases are configured.

INSERT INTO zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
  (10, 'DESPESAS COM GADO', 'D'),
  (20, 'RECEITAS DIVERSAS', 'R')
ON CONFLICT (codigo_grupo_empenho) DO NOTHING;

INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho) VALUES
  (1001, 'COMPRA DE GADO A VISTA', 10),
  (1002, 'COMPRA DE GADO A PRAZO', 10),
  (1003, 'TRANSFERÊNCIA DE GADO ENTRE UNIDADES', 10),
  (2001, 'OUTRAS RECEITAS', 20)
ON CONFLICT (codigo_empenho) DO UPDATE SET codigo_grupo_empenho = EXCLUDED.codigo_grupo_empenho;

UPDATE zorva.config_zorva SET empenho_a_vista = 1001, empenho_a_prazo = 1002;

UPDATE zorva_mat.forma_pagamento SET tipo = CASE WHEN dias = 0 THEN 'VI' ELSE 'PR' END;

-- OC 11: a second owner's producer invoice.
INSERT INTO zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, id_propriedade_rural,
  id_entidade, numero_nota_fiscal_produtor, serie, especie, data_emissao, data_entrada, valor_total,
  base_calculo_icms, aliquota_icms, valor_icms)
SELECT nextval('zorva_pec.sq_nota_fiscal_produtor'), 11, 302, 102, 48213, '1', 'NFP',
       o.data_abate - interval '2 days', o.data_abate - interval '2 days', 58250.00, 0, 0, 0
  FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = 11;

-- OC 10: the invoice's ICMS is not the sum of its items.
UPDATE zorva_pec.nota_fiscal_produtor SET base_calculo_icms = 1000.00, valor_icms = 120.00
 WHERE id_ordem_compra_gado = 10;

-- OC 20: a transfer between units of company 2.
UPDATE zorva_pec.ordem_compra_gado SET compra_transferencia = 1 WHERE id_ordem_compra_gado = 20;
UPDATE zorva_pec.parametros SET especie_transferencia = 1, empenho_transferencia = 1003 WHERE codigo_empresa = 2;

-- OC 13: its slaughter day was closed in the reckoning.
INSERT INTO zorva_pcp.sigsif_apuracao_abate (id_sigsif_apuracao_abate, codigo_empresa, data_abate, fechamento_data, situacao)
SELECT 1, 1, l.data, l.data + interval '1 day', 'F' FROM zorva_pec.lote_abate l WHERE l.id_ordem_compra_gado = 13;
INSERT INTO zorva_pcp.sigsif_apuracao_abate_lote (id_sigsif_apuracao_abate, id_lote_abate)
SELECT 1, l.id_lote_abate FROM zorva_pec.lote_abate l WHERE l.id_ordem_compra_gado = 13;

-- Company 1: daily purchase cash for the coming week.
UPDATE zorva_pec.parametros SET ativa_alcada_compra = 1 WHERE codigo_empresa = 1;
INSERT INTO zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, caixa_previsto,
  valor_comprado, valor_faturado, caixa_disponivel)
SELECT 100 + d, 1, current_date + d, 400000.00, 120000.00 + d * 15000, 60000.00 + d * 5000,
       400000.00 - (120000.00 + d * 15000) - (60000.00 + d * 5000)
  FROM generate_series(0, 6) AS d
ON CONFLICT (id_alcada_compra_diaria) DO NOTHING;

-- Category 8 generates no payable titles in company 1.
INSERT INTO zorva_pec.parametros_natureza_operacao (codigo_empresa, sequencial_categoria_entrada, gera_financeiro)
VALUES (1, 8, 0);
