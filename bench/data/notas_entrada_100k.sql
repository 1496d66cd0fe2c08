-- 100,000 entry invoices of company 1 on top of the demo data: 60 % typed with one description
-- item, 30 % billed with one species item, 8 % cancelled typed ones, 2 % denied billed ones,
-- emitted over the last three years, from the demo's suppliers, in the demo's categories.
CREATE TEMP TABLE bench_fornecedor AS
  SELECT row_number() OVER (ORDER BY codigo_fornecedor) - 1 AS i, codigo_fornecedor
    FROM zorva_mat.fornecedor;

INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie,
  data_emissao, data_entrada, sequencial_categoria_entrada, uf, codigo_indice, origem, situacao,
  conferida, senha, nota_saida, tipo_frete, total_produtos, valor_total, usuario)
SELECT 100000 + g, 1, f.codigo_fornecedor, 100000 + g, '7', 'NFe',
       date_trunc('day', localtimestamp) - (g % 1095) * interval '1 day',
       date_trunc('day', localtimestamp) - (g % 1095) * interval '1 day',
       CASE WHEN g % 10 < 6 OR g % 50 < 4 THEN 3 ELSE 6 END, 'MS', 1, 'F',
       CASE WHEN g % 50 IN (46, 47, 48, 49) THEN 'C' WHEN g % 50 = 45 THEN 'R' ELSE 'F' END,
       'N', 0, 0, 'F', 100 + g % 900, 100 + g % 900, 'faturista'
  FROM generate_series(1, 100000) g
  JOIN bench_fornecedor f ON f.i = g % (SELECT count(*) FROM bench_fornecedor);

-- billed: every invoice whose remainder by 10 is 6 to 9, apart from the cancelled typed ones
INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade,
                                         quantidade_cabecas, valor_unitario, valor_total)
SELECT 100000 + g, 100000 + g, 1, 10, 10, 10, 100 + g % 900
  FROM generate_series(1, 100000) g
 WHERE g % 10 >= 6 AND g % 50 NOT IN (46, 47, 48, 49);

INSERT INTO zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, descricao, quantidade,
                                           valor_unitario, valor_total, aliquota_icms)
SELECT 100000 + g, 100000 + g, 'Material diverso', 1, 100 + g % 900, 100 + g % 900, 12
  FROM generate_series(1, 100000) g
 WHERE g % 10 < 6 OR g % 50 IN (46, 47, 48, 49);

SELECT setval('zorva_mat.sq_nota_entrada', 300000);
SELECT setval('zorva_pec.sq_item_especie_nota', 300000);
SELECT setval('zorva_pec.sq_item_descricao_nota', 300000);
ANALYZE zorva_mat.nota_entrada;
ANALYZE zorva_pec.item_especie_nota;
ANALYZE zorva_pec.item_descricao_nota;
