-- Orders 9201 and 9202 of company 1 for the weighing benchmark. Order 9201 plans 1,000 heads of
-- "Boi Gordo" and has one empty slaughter lot (920101) for the weighing generation. Order 9202 has
-- the lots whose default slip is composed, one per (carcasses, species):
--   920201 (1,000, 1), 920202 (1,000, 2), 920203 (1,000, 4), 920204 (100, 2), 920205 (10, 2);
-- every carcass classified, typified and qualified, two sanitary heads per lot. Lot 920206 of order
-- 9202 has 600 carcasses of two species with their slaughter records, which the reclassification
-- rewrites.

INSERT INTO zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_compra, data_emissao,
  data_embarque, data_abate, usuario, id_entidade_proprietario, id_propriedade_rural, procedencia, aliquota_funrural,
  codigo_indice, tipo_frete, peso_morto, id_linha_producao)
SELECT v.oc, 1, 'RE', current_date - 6, current_date - 6, current_date - 1, current_date, 'comprador',
       pr.id_entidade, pr.id_propriedade_rural, 'Fazenda de bancada', 1.5, 1, 'C', 1, o.id_linha_producao
  FROM (VALUES (9201), (9202)) AS v (oc)
 CROSS JOIN zorva_pec.ordem_compra_gado o
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
 WHERE o.id_ordem_compra_gado = 2;

INSERT INTO zorva_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado,
  quantidade)
VALUES (920101, 9201, 1, 1000);

INSERT INTO zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, situacao, integral)
SELECT l.id, l.oc, l.n, l.n, current_date, 'A', 1
  FROM (VALUES (920101, 9201, 1), (920201, 9202, 1), (920202, 9202, 2), (920203, 9202, 3), (920204, 9202, 4),
               (920205, 9202, 5), (920206, 9202, 6)) AS l (id, oc, n);

INSERT INTO zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2,
  peso1, peso2, id_qualidade_carcaca, id_tipificacao_gado, id_tipificacao_gado_b, origem, modificado)
SELECT nextval('zorva_pec.sq_carcaca_pesagem'), l.id, 1 + (g.n - 1) % l.especies, 2 * g.n - 1, 2 * g.n,
       100 + g.n % 60, 100.5 + g.n % 60, 21 + g.n % 5, 54, CASE WHEN g.n % 7 = 0 THEN 55 END, 'M', 0
  FROM (VALUES (920201, 1000, 1), (920202, 1000, 2), (920203, 1000, 4), (920204, 100, 2), (920205, 10, 2),
               (920206, 600, 2))
       AS l (id, carcacas, especies)
 CROSS JOIN LATERAL generate_series(1, l.carcacas) g (n);

UPDATE zorva_pec.carcaca_pesagem c
   SET id_classificacao_pesagem = k.id_classificacao_pesagem
  FROM zorva_pec.classificacao_pesagem k
 WHERE c.id_lote_abate BETWEEN 920201 AND 920206
   AND k.codigo_empresa = 1
   AND k.id_especie_gado = c.id_especie_gado
   AND c.peso1 + c.peso2 BETWEEN k.peso_inicial AND k.peso_final;

INSERT INTO zorva_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, id_qualidade_carcaca,
  id_tipificacao_gado, peso_medio)
SELECT nextval('zorva_pec.sq_abate_sanitario'), l.id, 1, 24, 54, 240
  FROM generate_series(920201, 920205) l (id)
 CROSS JOIN generate_series(1, 2);

-- The slaughter records of lot 920206 with sex, age, carcass typification, typification and
-- quality, as the slaughter line records them (the slaughter-slip report of layout N lists them).
INSERT INTO zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, sequencia_abate,
  sexo, id_idade, id_tipificacao_carcaca, id_tipificacao, id_qualidade)
SELECT nextval('zorva_pec.sq_registro_abate'), id_lote_abate, id_carcaca_pesagem, (carcaca1 + 1) / 2,
       CASE WHEN id_especie_gado = 1 THEN 'M' ELSE 'F' END,
       (SELECT min(id_idade) FROM zorva_pec.idade),
       (SELECT min(id_tipificacao_carcaca) FROM zorva_pec.tipificacao_carcaca),
       (SELECT min(id_tipificacao_gado) FROM zorva_pec.tipificacao_gado),
       (SELECT min(id_qualidade_carcaca) FROM zorva_pec.qualidade_carcaca)
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = 920206;

ANALYZE zorva_pec.carcaca_pesagem;
ANALYZE zorva_pec.registro_abate;
ANALYZE zorva_pec.abate_sanitario;
