-- Items, payment forms and discounts of the demo orders: today's purchase quotas of both
-- companies with a release on order 30, the payment terms of 0, 21, 28, 30 and 60 days, the
-- kinds of title, the carcass discount table of both companies over every demo classification,
-- the ICMS of cattle per state and a property's Funrural rate.

INSERT INTO zorva_pec.cota_compra_gado (id_cota_compra_gado, data, codigo_empresa)
VALUES (1, current_date, 1), (2, current_date, 2);
INSERT INTO zorva_pec.item_cota_compra_gado (id_item_cota_compra_gado, id_cota_compra_gado, id_especie_gado, uf,
                                             preco_avista, preco_aprazo)
SELECT row_number() OVER (ORDER BY c.id, e.id_especie_gado, u.uf), c.id, e.id_especie_gado, u.uf,
       300.00 - e.id_especie_gado * 10, 305.00 - e.id_especie_gado * 10
  FROM (VALUES (1), (2)) AS c(id)
  CROSS JOIN zorva_pec.especie_gado e
  CROSS JOIN (VALUES ('MS'), ('MT'), ('GO')) AS u(uf);
INSERT INTO zorva_pec.liberacao_cota (id_liberacao_cota, codigo_empresa, id_ordem_compra_gado, id_especie_gado,
                                      forma_pagamento, data_vencimento, valor_arroba_liberado)
SELECT 1, o.codigo_empresa, o.id_ordem_compra_gado, 1, 'VI', current_date, 312.00
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = 30;
SELECT setval('zorva_pec.sq_cota_compra_gado', 2);
SELECT setval('zorva_pec.sq_item_cota_compra_gado', (SELECT max(id_item_cota_compra_gado) FROM zorva_pec.item_cota_compra_gado)::bigint);
SELECT setval('zorva_pec.sq_liberacao_cota', 1);

-- Payment terms (the existing ones keep their codes) and kinds of title.
INSERT INTO zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo)
VALUES (4, '21 DIAS', 21, 'PR'), (5, '28 DIAS', 28, 'PR'), (6, '60 DIAS', 60, 'PR')
ON CONFLICT (codigo_forma_pagamento) DO NOTHING;
UPDATE zorva_fin.especie_titulo
   SET codigo_especie = CASE sequencial_especie_titulo WHEN 1 THEN 'DM' WHEN 2 THEN 'RC' WHEN 3 THEN 'NP' END
 WHERE codigo_especie IS NULL AND sequencial_especie_titulo IN (1, 2, 3);

-- The carcass discount table of both companies.
INSERT INTO zorva_pec.tabela_desconto (id_tabela_desconto, codigo_empresa, id_classificacao_pesagem,
                                       id_tipificacao_gado, id_qualidade_carcaca, percentual_desconto)
SELECT row_number() OVER (ORDER BY c.id_classificacao_pesagem, t.id, q.id), c.codigo_empresa,
       c.id_classificacao_pesagem, t.id, q.id,
       CASE WHEN q.id = 22 THEN 2.0 WHEN c.percentual_desconto > 0 THEN c.percentual_desconto ELSE 0 END
         + CASE t.id WHEN 53 THEN 1.0 ELSE 0 END
  FROM zorva_pec.classificacao_pesagem c
  CROSS JOIN (VALUES (51), (52), (53)) AS t(id)
  CROSS JOIN (VALUES (22), (23), (24)) AS q(id)
 WHERE c.codigo_empresa IN (1, 2);
SELECT setval('zorva_pec.sq_tabela_desconto', (SELECT max(id_tabela_desconto) FROM zorva_pec.tabela_desconto)::bigint);

-- The company's discount table of the species of every demo order that is not pending.
INSERT INTO zorva_pec.ordem_compra_tabela_desconto (id_oc_tabela_desconto, id_tabela_desconto, id_ordem_compra_gado,
                                                    percentual_desconto, data_criacao, usuario_criacao)
SELECT nextval('zorva_pec.sq_ordem_compra_tabela_descont'), td.id_tabela_desconto, o.id_ordem_compra_gado,
       td.percentual_desconto, localtimestamp(0), 'FATURISTA'
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_pec.tabela_desconto td ON td.codigo_empresa = o.codigo_empresa
  JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = td.id_classificacao_pesagem
 WHERE o.situacao <> 'PE'
   AND EXISTS (SELECT FROM zorva_pec.item_ordem_compra_gado i
                WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado
                  AND i.id_especie_gado = cp.id_especie_gado)
 ORDER BY o.id_ordem_compra_gado, td.id_tabela_desconto;

-- ICMS of cattle per state and the Funrural rate of the demo properties.
INSERT INTO zorva_mat.estado (uf) VALUES ('MS'), ('MT'), ('GO'), ('SP') ON CONFLICT (uf) DO NOTHING;
UPDATE zorva_mat.estado SET aliquota_icms_gado = CASE uf WHEN 'SP' THEN 18 ELSE 12 END WHERE aliquota_icms_gado IS NULL;
UPDATE zorva_pec.propriedade_rural SET aliquota_funrural = 1.5 WHERE aliquota_funrural IS NULL;
