-- Order 9000 of company 1: received and released for billing, 30 slaughter lots (each with a
-- pen, a reception and two price rows), 30 producer invoices (one per reception) and 30
-- settlements, each over one lot, with a posted entry invoice linked by a kind "F" row, an
-- NF-e record and taxes; every fifth settlement closed, every seventh without its link.

INSERT INTO zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_compra, data_emissao,
  data_embarque, data_abate, data_liberacao_fat, usuario, id_entidade_proprietario, id_propriedade_rural,
  procedencia, aliquota_funrural, codigo_indice, tipo_frete, peso_morto, id_linha_producao)
SELECT 9000, 1, 'RE', current_date - 6, current_date - 6, current_date - 1, current_date,
       current_date + interval '13 hours', 'comprador', pr.id_entidade, pr.id_propriedade_rural,
       'Fazenda de bancada', 1.5, 1, 'C', 1, o.id_linha_producao
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
 WHERE o.id_ordem_compra_gado = 2;

INSERT INTO zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado)
SELECT 90000 + g, 9000 FROM generate_series(1, 30) g;
INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT 90000 + g, 90000 + g, 1, 20 FROM generate_series(1, 30) g;

INSERT INTO zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data,
  data_liberacao_fat, situacao, situacao_lote, integral)
SELECT 90000 + g, 9000, g, g, current_date, current_date + interval '13 hours', 'A', 'C', 1
  FROM generate_series(1, 30) g;
INSERT INTO zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral,
  quantidade)
SELECT 90000 + g, 90000 + g, 90000 + g, g::text, 20 FROM generate_series(1, 30) g;
INSERT INTO zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, quantidade_acerto,
  peso, peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota)
SELECT 90000 + 2 * g + k, 90000 + g, CASE k WHEN 0 THEN 'M' ELSE 'V' END, 20, 20, 5400 + g, 5400 + g, 300, 300, 1
  FROM generate_series(1, 30) g CROSS JOIN generate_series(0, 1) k;

INSERT INTO zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado,
  id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, valor_total)
SELECT 90000 + g, 9000, 90000 + g, o.id_propriedade_rural, 7000 + g, '1', current_date - 2, 160000
  FROM generate_series(1, 30) g CROSS JOIN zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = 9000;

INSERT INTO zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto,
  encerrado, cancelado, sequencial_categoria_entrada, id_nota_fiscal_produtor, aliquota_funrural, valor_bruto,
  valor_funrural, valor_liquido, valor_fundesa)
SELECT 90000 + g, 9000, o.id_propriedade_rural, current_date + interval '14 hours', 'faturista', 'C',
       CASE WHEN g % 5 = 0 THEN 1 ELSE 0 END, 0, 6, 90000 + g, 1.5, 108000 + g * 20, 1620, 106380 + g * 20, g
  FROM generate_series(1, 30) g CROSS JOIN zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = 9000;
INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT 90000 + g, 90000 + g, 90000 + g FROM generate_series(1, 30) g;
UPDATE zorva_pec.nota_fiscal_produtor SET id_acerto = id_nota_fiscal_produtor
 WHERE id_ordem_compra_gado = 9000 AND id_nota_fiscal_produtor % 3 = 0;

INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente, usuario_criacao, data_criacao)
SELECT 90000 + g, CASE WHEN g % 5 = 0 THEN 'A' ELSE 'D' END, 1, 0, 'faturista', current_date + interval '15 hours'
  FROM generate_series(1, 30) g;
INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, data_emissao,
  data_entrada, sequencial_categoria_entrada, id_ordem_compra_gado, id_nota_fiscal, situacao, valor_total,
  forma_pgto_sefaz, desc_meio_pagamento_sefaz)
SELECT 90000 + g, 1, 90000 + g, '1', 'NFe', current_date, current_date, 6, 9000, 90000 + g, 'F', 108000 + g * 20,
       '18', 'TRANSFERENCIA BANCARIA'
  FROM generate_series(1, 30) g;
UPDATE zorva_pec.acerto SET sequencial_nota_entrada = id_acerto WHERE id_ordem_compra_gado = 9000;
INSERT INTO zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, sequencial_nota_entrada)
SELECT 90000 + g, 90000 + g, 'F', 90000 + g FROM generate_series(1, 30) g WHERE g % 7 <> 0;
INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, imposto_creditado)
SELECT 90000 + g, t, 1, g FROM generate_series(1, 30) g CROSS JOIN (VALUES (5), (11)) x (t);
