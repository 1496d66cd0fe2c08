-- What the order detail of the demo plant shows besides the orders: the
-- clerk's own employee row (the buyer of the demo orders, with every right),
-- the advisers' commission types, the block history of some properties and
-- the ICMS guides of one order's entry invoices.

UPDATE zorva_rh.funcionario SET username = 'FATURISTA' WHERE codigo_funcionario = 901;

INSERT INTO zorva_pec.tipo_comissao (id_tipo_comissao, descricao, metodo_calculo, tipo_valor_percentual,
                                     alterar_aliquota_negociacao)
VALUES (1, 'Percentual por espécie', 'P', 'E', 1),
       (2, 'Valor fixo na ordem', 'F', NULL, 0);

INSERT INTO zorva_pec.assessor_pecuario (id_entidade, id_tipo_comissao)
VALUES (201, 1), (202, 2), (203, 1);

-- Blocks: the property of order 31 blocked and unblocked again, that of order 32
-- blocked now, that of order 33 blocked with the purchase approved anyway.
INSERT INTO zorva_pec.historico_bloqueio_propriedade (id_historico_bloqueio_propriedade, id_propriedade_rural,
                                                      data, tipo, motivo, situacao_aprovacao, usuario)
SELECT b.id, o.id_propriedade_rural, localtimestamp(0) - make_interval(days => b.dias), b.tipo, b.motivo,
       b.aprovacao, 'gerencia'
  FROM (VALUES (1, 31, 60, 'B', 'Embargo ambiental em análise', NULL),
               (2, 31, 20, 'D', 'Embargo levantado', NULL),
               (3, 32, 5, 'B', 'Sobreposição com área indígena', NULL),
               (4, 33, 3, 'B', 'Pendência no CAR', 'A'))
       AS b(id, ordem, dias, tipo, motivo, aprovacao)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = b.ordem
 WHERE o.id_propriedade_rural IS NOT NULL;

UPDATE zorva_mat.nota_entrada SET natureza_operacao = '1.101 - Compra para industrialização';

-- ICMS guides of the entry invoices of the first order that has some.
INSERT INTO zorva_pec.ordem_compra_guia_rec_icms (
  id_ordem_compra_guia_rec_icms, id_ordem_compra_gado, sequencial_nota_entrada, numero_guia, valor_icms,
  valor_pagamento, valor_frete, valor_icms_pauta, valor_taxa, valor_aproveitamento)
SELECT row_number() OVER (ORDER BY n.nota_entrada), n.id_ordem_compra_gado, n.sequencial_nota_entrada,
       'GR-' || n.nota_entrada, round(n.valor_total * 0.012, 2), round(n.valor_total * 0.012, 2) + 3.50,
       0, round(n.valor_total * 0.007, 2), 3.50, round(n.valor_total * 0.012, 2)
  FROM zorva_mat.nota_entrada n
 WHERE n.id_ordem_compra_gado = (SELECT min(x.id_ordem_compra_gado) FROM zorva_mat.nota_entrada x
                                  WHERE x.id_ordem_compra_gado IS NOT NULL);

UPDATE zorva_pec.parametro_ordem_compra_gado SET informar_guia_recolhimento = 1 WHERE codigo_empresa = 1;

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_historico_bloqueio_propriedade', 4);
  PERFORM setval('zorva_pec.sq_ordem_compra_guia_rec_icms',
                 coalesce((SELECT max(id_ordem_compra_guia_rec_icms) FROM zorva_pec.ordem_compra_guia_rec_icms), 1)::bigint);
END $$;

INSERT INTO zorva_pec.tipo_comissao_especie (id_tipo_comissao, id_especie_gado, aliquota_comissao)
SELECT 1, e.id_especie_gado, CASE e.sexo WHEN 'M' THEN 0.5 ELSE 0.4 END
  FROM zorva_pec.especie_gado e;
