-- Demo of the slaughter-slip reports (layouts H, M and N): a second lot of order 23 (company 2,
-- slaughtered today) of 24 carcasses of the export line, whose species carry the Spanish names
-- the reports order by ("NOVILLOS", "TOROS", "VACAS") beside "Boi Gordo": a heavy class without
-- upper bound, a bull condemned to rendering, bruised B sides, two sanitary heads, slaughter
-- records with sex, age, carcass typification, quality and cold room, occurrences that cost
-- kilograms, the farm's weight and the plant's scale, and price rows at two prices for a class.
-- The installation keeps printing the default slip; a clerk who sets LAYOUT_ROMANEIO_ORDEM_COMPRA
-- to "LAYOUT_H", "LAYOUT_M" or "LAYOUT_N" previews the report of the lot focused on the lot page.

INSERT INTO zorva_pec.especie_gado (id_especie_gado, descricao, sexo, sigla, codigo_unidade_medida, ativo) VALUES
  (11, 'NOVILLOS', 'M', 'NOV', 'CB', 1), (12, 'TOROS', 'M', 'TOR', 'CB', 1), (13, 'VACAS', 'F', 'VAC', 'CB', 1);

INSERT INTO zorva_pec.classificacao_pesagem (
  id_classificacao_pesagem, codigo_empresa, id_especie_gado, descricao, peso_inicial, peso_final)
VALUES (2111, 2, 11, 'Novillo liviano', 0, 239.99), (2112, 2, 11, 'Novillo pesado', 240, 999.98),
       (2121, 2, 12, 'Toro', 0, 349.99), (2122, 2, 12, 'Toro pesado', 350, 9999),
       (2131, 2, 13, 'Vaca', 0, 219.99), (2132, 2, 13, 'Vaca pesada', 220, 999.98);

INSERT INTO zorva_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao) VALUES
  (1, 'Convexa'), (2, 'Retilínea'), (3, 'Subconvexa');
INSERT INTO zorva_pec.tipo_ocorrencia_qualidade (id_tipo_ocorrencia_qualidade, descricao) VALUES
  (1, 'Contusão'), (2, 'Abscesso'), (3, 'Observação');
INSERT INTO zorva_pec.ocorrencia_qualidade (
  id_ocorrencia_qualidade, id_tipo_ocorrencia_qualidade, codigo, descricao, desconto_quilo) VALUES
  (1, 1, 'CT01', 'Contusão no traseiro', 4.5), (2, 2, 'AB02', 'Abscesso vacinal', 2.0),
  (3, 3, 'OB03', 'Pelagem marcada', 0);
INSERT INTO zorva_mat.camara (codigo_camara, descricao) VALUES (1, 'Câmara Fria 1'), (2, 'Câmara de Sequestro');
INSERT INTO zorva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, codigo_camara)
SELECT 9001 + n, a.codigo_almoxarifado, 'Trilho ' || (n + 1), 1 + n / 2
  FROM (SELECT min(codigo_almoxarifado) AS codigo_almoxarifado FROM zorva_mat.almoxarifado) a
 CROSS JOIN generate_series(0, 2) n
 WHERE a.codigo_almoxarifado IS NOT NULL;

UPDATE zorva_pec.parametros SET agrupar_itens_valor_unitario = 1, valor_fundesa_cabeca = 1.50 WHERE codigo_empresa = 2;

INSERT INTO zorva_pec.lote_abate (
  id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_inicio, data_fim, situacao, situacao_lote,
  integral, peso_fazenda, observacoes, id_destino_abate)
SELECT (SELECT max(id_lote_abate) + 1 FROM zorva_pec.lote_abate), l.id_ordem_compra_gado, l.numero_lote + 1,
       l.sequencia + 1, l.data, l.data_fim + interval '20 minutes', l.data_fim + interval '55 minutes', 'A', 'C', 1,
       11280, 'Lote de exportação; um touro condenado seguiu para a graxaria.', 1
  FROM zorva_pec.lote_abate l
 WHERE l.id_ordem_compra_gado = 23
 ORDER BY l.id_lote_abate
 LIMIT 1;
SELECT setval('zorva_pec.sq_lote_abate', (SELECT max(id_lote_abate) FROM zorva_pec.lote_abate)::bigint);

CREATE TEMP TABLE demo_lote_relatorio AS
SELECT max(id_lote_abate) AS id FROM zorva_pec.lote_abate WHERE id_ordem_compra_gado = 23;

-- The heads came in a reception of their own, with its transit guide, and were penned for the lot.
INSERT INTO zorva_pec.recebimento_gado (
  id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, id_entidade, data_emissao, numero_gta, serie_gta)
SELECT (SELECT max(id_recebimento_gado) + 1 FROM zorva_pec.recebimento_gado), o.id_ordem_compra_gado,
       o.id_propriedade_rural, o.id_entidade_proprietario, o.data_abate - interval '1 day', '118734', 'A'
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = 23;
SELECT setval('zorva_pec.sq_recebimento_gado', (SELECT max(id_recebimento_gado) FROM zorva_pec.recebimento_gado)::bigint);
INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT (SELECT max(id_item_recebimento_gado) FROM zorva_pec.item_recebimento_gado) + row_number() OVER (ORDER BY e.especie),
       (SELECT max(id_recebimento_gado) FROM zorva_pec.recebimento_gado), e.especie, e.cabecas
  FROM (VALUES (11, 6), (12, 7), (13, 9), (1, 4)) AS e (especie, cabecas);
SELECT setval('zorva_pec.sq_item_recebimento_gado',
              (SELECT max(id_item_recebimento_gado) FROM zorva_pec.item_recebimento_gado)::bigint);
INSERT INTO zorva_pec.lote_abate_curral (
  id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral, quantidade, quantidade_morto,
  quantidade_emergencia)
SELECT (SELECT max(id_lote_abate_curral) FROM zorva_pec.lote_abate_curral) + row_number() OVER (ORDER BY i.id_item_recebimento_gado),
       d.id, i.id_item_recebimento_gado, CASE WHEN i.id_especie_gado IN (12, 13) THEN '31' ELSE '32' END, i.quantidade, 0, 0
  FROM demo_lote_relatorio d
 CROSS JOIN zorva_pec.item_recebimento_gado i
 WHERE i.id_recebimento_gado = (SELECT max(id_recebimento_gado) FROM zorva_pec.recebimento_gado);
SELECT setval('zorva_pec.sq_lote_abate_curral', (SELECT max(id_lote_abate_curral) FROM zorva_pec.lote_abate_curral)::bigint);

INSERT INTO zorva_pec.balancao_lote (id_lote_abate, peso_bruto, peso_liquido, desconto_quilos)
SELECT id, 11020, 10890, 130 FROM demo_lote_relatorio;

-- 24 carcasses: 6 NOVILLOS, 6 TOROS (the fourth condemned to rendering), 8 VACAS, 4 "Boi Gordo".
INSERT INTO zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
  id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, id_tipificacao_gado_b, id_qualidade_carcaca_b,
  origem, modificado, data_pesagem, usuario)
SELECT u.ultima + x.n, d.id, x.especie, 2 * x.n - 1, 2 * x.n, x.peso1, x.peso2,
       (SELECT k.id_classificacao_pesagem FROM zorva_pec.classificacao_pesagem k
         WHERE k.codigo_empresa = 2 AND k.id_especie_gado = x.especie
           AND x.peso1 + x.peso2 BETWEEN k.peso_inicial AND k.peso_final),
       CASE WHEN x.n = 10 THEN 59 ELSE 54 END, CASE WHEN x.n % 5 = 0 THEN 27 ELSE 26 END,
       CASE WHEN x.n IN (14, 17) THEN 55 END, CASE WHEN x.n IN (14, 17) THEN 22 END,
       NULL, 0, l.data_inicio + make_interval(mins => x.n), 'balanca'
  FROM demo_lote_relatorio d
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = d.id
 CROSS JOIN (SELECT max(id_carcaca_pesagem) AS ultima FROM zorva_pec.carcaca_pesagem) u
 CROSS JOIN (VALUES (1, 11, 121.5, 119.0), (2, 11, 118.0, 117.5), (3, 11, 126.0, 124.5), (4, 11, 112.5, 113.0),
                    (5, 11, 130.0, 128.5), (6, 11, 115.0, 114.0), (7, 12, 182.0, 179.5), (8, 12, 168.5, 166.0),
                    (9, 12, 190.0, 188.0), (10, 12, 160.0, 158.5), (11, 12, 176.5, 175.0), (12, 12, 171.0, 170.0),
                    (13, 13, 106.0, 105.5), (14, 13, 112.5, 110.0), (15, 13, 101.0, 100.0), (16, 13, 98.5, 97.0),
                    (17, 13, 109.0, 108.5), (18, 13, 104.0, 103.5), (19, 13, 118.0, 116.0), (20, 13, 96.0, 95.5),
                    (21, 1, 140.0, 138.5), (22, 1, 146.5, 145.0), (23, 1, 137.0, 136.0), (24, 1, 149.0, 147.5))
       AS x (n, especie, peso1, peso2);
SELECT setval('zorva_pec.sq_carcaca_pesagem', (SELECT max(id_carcaca_pesagem) FROM zorva_pec.carcaca_pesagem)::bigint);

INSERT INTO zorva_pec.abate_sanitario (
  id_abate_sanitario, id_lote_abate, id_especie_gado, id_qualidade_carcaca, id_tipificacao_gado, peso_medio)
SELECT nextval('zorva_pec.sq_abate_sanitario'), d.id, s.especie, 26, 54, s.peso
  FROM demo_lote_relatorio d
 CROSS JOIN (VALUES (13, 201.5), (12, 330.0)) AS s (especie, peso);

-- The slaughter floor's records in the order the carcasses were weighed.
INSERT INTO zorva_pec.registro_abate (
  id_registro_abate, id_lote_abate, id_carcaca_pesagem, sequencia_abate, data, id_especie, id_tipificacao,
  id_qualidade, sexo, id_idade, id_tipificacao_carcaca, id_endereco_almoxarifado)
SELECT nextval('zorva_pec.sq_registro_abate'), c.id_lote_abate, c.id_carcaca_pesagem, c.carcaca2 / 2,
       c.data_pesagem, c.id_especie_gado, c.id_tipificacao_gado, c.id_qualidade_carcaca,
       CASE WHEN c.id_especie_gado = 13 THEN 'F' ELSE 'M' END,
       CASE c.id_especie_gado WHEN 11 THEN 1 WHEN 13 THEN 3 ELSE 2 END,
       1 + c.carcaca2 / 2 % 3,
       (SELECT min(e.id_endereco_almoxarifado) + CASE WHEN c.id_tipificacao_gado = 59 THEN 2 ELSE c.carcaca2 / 2 % 2 END
          FROM zorva_mat.endereco_almoxarifado e WHERE e.id_endereco_almoxarifado > 9000)
  FROM zorva_pec.carcaca_pesagem c
  JOIN demo_lote_relatorio d ON d.id = c.id_lote_abate;

INSERT INTO zorva_pec.registro_abate_ocorrencia (
  id_registro_abate_ocorrencia, id_registro_abate, descricao, desconto_quilos, id_ocorrencia_qualidade)
SELECT nextval('zorva_pec.sq_registro_abate_ocorrencia'), r.id_registro_abate, o.descricao, o.desconto_quilo,
       o.id_ocorrencia_qualidade
  FROM zorva_pec.registro_abate r
  JOIN demo_lote_relatorio d ON d.id = r.id_lote_abate
  JOIN zorva_pec.ocorrencia_qualidade o
    ON o.id_ocorrencia_qualidade = CASE r.sequencia_abate WHEN 3 THEN 1 WHEN 14 THEN 1 WHEN 17 THEN 2 WHEN 20 THEN 3 END;

-- The price rows by class, typification and quality of the weighings, per kilogram (the company buys
-- by the kilogram); the heavy cows at two prices.
INSERT INTO zorva_pec.lote_abate_preco (
  id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca,
  id_idade, quantidade, peso, desconto_peso, peso_liquido, valor_unitario_original, valor_unitario,
  id_especie_gado_nota)
SELECT (SELECT max(id_lote_abate_preco) FROM zorva_pec.lote_abate_preco) + row_number() OVER (ORDER BY g.k, g.t, g.q, g.parte),
       g.lote, 'M', g.k, g.t, g.q, g.idade, g.cabecas, g.peso, g.desconto, g.peso - g.desconto, g.preco, g.preco, g.especie
  FROM (SELECT c.id_lote_abate AS lote, c.id_classificacao_pesagem AS k, c.id_tipificacao_gado AS t,
               c.id_qualidade_carcaca AS q, c.id_especie_gado AS especie, p.parte,
               CASE c.id_especie_gado WHEN 11 THEN 1 WHEN 13 THEN 3 ELSE 2 END AS idade,
               count(*) FILTER (WHERE c.carcaca2 / 2 % 2 = p.parte OR c.id_classificacao_pesagem <> 2132) AS cabecas,
               sum(c.peso1 + c.peso2) FILTER (WHERE c.carcaca2 / 2 % 2 = p.parte OR c.id_classificacao_pesagem <> 2132)
                 AS peso,
               CASE WHEN c.id_tipificacao_gado = 59 THEN 0 ELSE 4.5 END AS desconto,
               CASE WHEN c.id_tipificacao_gado = 59 THEN 8.00
                    WHEN c.id_classificacao_pesagem = 2132 AND p.parte = 1 THEN 19.70
                    ELSE CASE c.id_especie_gado WHEN 11 THEN 20.80 WHEN 12 THEN 19.20 WHEN 13 THEN 19.35
                                                ELSE 20.35 END END AS preco
          FROM zorva_pec.carcaca_pesagem c
          JOIN demo_lote_relatorio d ON d.id = c.id_lote_abate
         CROSS JOIN (VALUES (0), (1)) AS p (parte)
         GROUP BY c.id_lote_abate, c.id_classificacao_pesagem, c.id_tipificacao_gado, c.id_qualidade_carcaca,
                  c.id_especie_gado, p.parte) g
 WHERE g.cabecas > 0 AND (g.parte = 0 OR g.k = 2132);
SELECT setval('zorva_pec.sq_lote_abate_preco', (SELECT max(id_lote_abate_preco) FROM zorva_pec.lote_abate_preco)::bigint);

DROP TABLE demo_lote_relatorio;
