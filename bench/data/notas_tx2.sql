-- 50 entry notes of company 1 in typing (NF-e records 980001 to 980050), each of 30 species
-- lines and three instalments, copies of the demo's note of order 13, for bench_tx2.
INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie,
                                    especie, data_emissao, data_entrada, valor_total, total_produtos, tipo_frete,
                                    forma_pgto_sefaz, id_nota_fiscal, sequencial_categoria_entrada, origem, situacao)
SELECT 980000 + g, ne.codigo_empresa, ne.codigo_fornecedor, 980000 + g, ne.serie, ne.especie, ne.data_emissao,
       ne.data_entrada, 90000, 90000, ne.tipo_frete, '15', 980000 + g, ne.sequencial_categoria_entrada, ne.origem,
       ne.situacao
  FROM zorva_mat.nota_entrada ne CROSS JOIN generate_series(1, 50) g
 WHERE ne.id_nota_fiscal = 1010;
INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento, numero_documento, serie,
                                   emitente, forma_emissao, sequencial_nota, origem, data_emissao)
SELECT 980000 + g, 1, 'D', 0, 980000 + g, '1', 0, 1, 980000 + g, 'FE', date_trunc('day', localtimestamp(0))
  FROM generate_series(1, 50) g;
INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade,
                                         quantidade_cabecas, valor_unitario, valor_total, codigo_unidade_medida)
SELECT nextval('zorva_pec.sq_item_especie_nota'), 980000 + g, (SELECT min(id_especie_gado) FROM zorva_pec.especie_gado),
       10, 10, 300, 3000, 'CB'
  FROM generate_series(1, 50) g CROSS JOIN generate_series(1, 30) i;
INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor)
SELECT 980000 + g, p, date_trunc('day', localtimestamp(0)) + p * interval '30 days', 30000
  FROM generate_series(1, 50) g CROSS JOIN generate_series(1, 3) p;
ANALYZE zorva_mat.nota_entrada;
ANALYZE zorva_nfe.nota_fiscal;
ANALYZE zorva_pec.item_especie_nota;
ANALYZE zorva_mat.vencimentos_nota;
