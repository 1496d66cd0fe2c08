-- Orders 9100 (company 1, layout A) and 9101 (company 2, layout B): received, 20 slaughter lots
-- each (a pen, a reception with its transit guide, 30 price rows over the weight classes,
-- typifications and qualities of the demo, three slaughter records with a fetus weighed), one
-- settlement over all 20 lots with its entry invoice, species items and taxes, an advance,
-- Fundesa per head on order 9101, a commission, producer invoices and bank accounts. Orders
-- 9102 and 9103 are the same with 2 lots of 3 price rows: the statements of a report must not
-- grow from these to those.

CREATE TEMP TABLE bench_ordem (id numeric, empresa numeric, lotes int, precos int, base numeric) ON COMMIT DROP;
INSERT INTO bench_ordem VALUES (9100, 1, 20, 30, 910000), (9101, 2, 20, 30, 920000), (9102, 1, 2, 3, 930000),
                               (9103, 2, 2, 3, 940000);

INSERT INTO zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_compra, data_emissao,
  data_embarque, data_abate, data_liberacao_fat, usuario, id_entidade_proprietario, id_propriedade_rural,
  procedencia, aliquota_funrural, codigo_indice, tipo_frete, peso_morto, id_linha_producao, id_entidade_acessor,
  participa_programa_bonus)
SELECT b.id, b.empresa, 'RE', current_date - 6, current_date - 6, current_date - 1, current_date,
       current_date + interval '13 hours', 'comprador', o.id_entidade_proprietario, o.id_propriedade_rural,
       'Fazenda de bancada', 1.5, 1, 'C', 1, o.id_linha_producao, o.id_entidade_acessor, 1
  FROM bench_ordem b
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = CASE b.empresa WHEN 1 THEN 3 ELSE 21 END;

INSERT INTO zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural)
SELECT b.base + g, b.id, o.id_propriedade_rural
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = b.id;
INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT b.base + g, b.base + g, 1, 3 * b.precos FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;
INSERT INTO zorva_pec.gta (id_gta, id_recebimento_gado, numero_gta, serie_gta, quantidade, valor_gta)
SELECT b.base + g, b.base + g, (500000 + b.base + g)::text, 'E', 3 * b.precos, 87.50
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;

INSERT INTO zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data,
  data_liberacao_fat, situacao, situacao_lote, integral, observacoes_acerto)
SELECT b.base + g, b.id, g, g, current_date, current_date + interval '13 hours', 'A', 'C', 1,
       CASE WHEN g = 1 THEN 'Lote de bancada' END
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;
INSERT INTO zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral,
  quantidade)
SELECT b.base + g, b.base + g, b.base + g, g::text, 3 * b.precos FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;
INSERT INTO zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem,
  id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade, quantidade_acerto, peso, peso_liquido,
  valor_unitario_original, valor_unitario, id_especie_gado_nota, especie_pauta)
SELECT b.base * 10 + g * 100 + k, b.base + g, 'M', 111 + k % 3, 54 + k % 2, 21 + k % 3, 1 + k % 3, 3, 3,
       840 + k, 830 + k, 300 + k, 300 + k, 1, 1
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g CROSS JOIN generate_series(1, b.precos) k;

INSERT INTO zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1,
  peso2, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca)
SELECT b.base * 10 + g * 10 + s, b.base + g, 1, 2 * s - 1, 2 * s, 140 + s, 141 + s, 112, 54, 21
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g CROSS JOIN generate_series(1, 3) s;
INSERT INTO zorva_pec.registro_abate (id_registro_abate, id_lote_abate, data, id_carcaca_pesagem, sequencia_abate,
  id_especie, id_tipificacao, id_qualidade, sexo, id_idade, id_tipificacao_carcaca)
SELECT b.base * 10 + g * 10 + s, b.base + g, current_date, b.base * 10 + g * 10 + s, s, 1, 54, 21, 'F', 1 + s % 3, 1
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g CROSS JOIN generate_series(1, 3) s;
INSERT INTO zorva_pec.pesagem_feto (id_pesagem_feto, id_registro_abate, peso, tara)
SELECT b.base * 10 + g * 10 + 1, b.base * 10 + g * 10 + 1, 18.5, 1.2 FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;

INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, data_emissao,
  data_entrada, sequencial_categoria_entrada, id_ordem_compra_gado, situacao, valor_total, desconto_tfsa)
SELECT b.base, b.empresa, b.base, '1', 'NFe', current_date, current_date, 6, b.id, 'F', 1000000, 12.30
  FROM bench_ordem b;
INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade,
  quantidade_cabecas, valor_unitario, valor_total, valor_unit_pauta_fundepec)
SELECT b.base, b.base, 1, 3 * b.precos * b.lotes, 3 * b.precos * b.lotes, 300, 1000000, 3850
  FROM bench_ordem b;
INSERT INTO zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto,
  encerrado, cancelado, sequencial_categoria_entrada, aliquota_funrural, valor_bruto, valor_funrural, valor_liquido,
  valor_adiantamento, valor_despesas, aliquota_fundepec, valor_fundesa_cabeca, sequencial_nota_entrada)
SELECT b.base, b.id, o.id_propriedade_rural, current_date + interval '14 hours', 'faturista', 'C', 0, 0, 6, 1.5,
       1000000, 15000, 985000, 2500, 150, 0.06, CASE WHEN b.empresa = 2 THEN 1.50 END, b.base
  FROM bench_ordem b JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = b.id;
INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT b.base + g, b.base, b.base + g FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;
INSERT INTO zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, sequencial_nota_entrada)
SELECT b.base, b.base, 'F', b.base FROM bench_ordem b;
INSERT INTO zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, sequencial_nota_entrada,
  codigo_forma_pagamento, data, percentagem, valor)
SELECT b.base, b.base, b.base, 30, current_date + 30, 100, 985000 FROM bench_ordem b;
INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, imposto_creditado)
SELECT b.base, t, 1, 10 FROM bench_ordem b CROSS JOIN (VALUES (5), (11)) x (t);
INSERT INTO zorva_ven.conta_corrente_entidade (sequencial_conta_corrente_entidade, codigo_empresa, id_entidade, tipo_entidade,
  tipo, sequencial_especie_comissao, id_acerto, data, valor)
SELECT b.base, b.empresa, 201, 10, 'CG', 2, b.base, current_date, 300 FROM bench_ordem b;
INSERT INTO zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado,
  numero_nota_fiscal_produtor, serie, data_emissao, valor_total)
SELECT b.base + g, b.id, b.base + g, 8000 + g, '1', current_date - 2, 40000
  FROM bench_ordem b CROSS JOIN generate_series(1, b.lotes) g;
