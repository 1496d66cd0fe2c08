-- 100,000 payable titles of companies 1 and 2 on top of the demo data (another volume with the
-- setting zorva_bench.titulos, the second argument of titulos_pagar_100k.sh): a third settled with a
-- payment each, a quarter of the rest overdue, approval events on one title in eight, a modality
-- line on one in five and an electronic-payment item on one in twenty of those (some awaiting
-- the bank's return), and one in ten linked to one of 2,000 entry invoices that reach a sales
-- order each; over the last three years, from the demo's suppliers and species granted to the
-- clerk. Keys start at 1,000,000; the sequences move past them; the tables are analysed.
CREATE TEMP TABLE bench_parametros AS
  SELECT coalesce(nullif(current_setting('zorva_bench.titulos', true), ''), '100000')::int AS titulos;
CREATE TEMP TABLE bench_fornecedor AS
  SELECT row_number() OVER (ORDER BY codigo_fornecedor) - 1 AS i, codigo_fornecedor
    FROM zorva_mat.fornecedor WHERE situacao = 'A';
CREATE TEMP TABLE bench_especie AS
  SELECT row_number() OVER (ORDER BY e.sequencial_especie_titulo) - 1 AS i, e.sequencial_especie_titulo
    FROM zorva_fin.especie_titulo e
   WHERE EXISTS (SELECT 1 FROM zorva_fin.especie_titulo_usuario u
                  WHERE u.id_especie_titulo = e.sequencial_especie_titulo AND u.usuario = 'FATURISTA');

-- The entry invoices and the sales orders they reach.
INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie,
  data_emissao, data_entrada, sequencial_categoria_entrada, uf, codigo_indice, origem, situacao,
  conferida, senha, nota_saida, tipo_frete, total_produtos, valor_total, usuario)
SELECT 1000000 + g, 1 + g % 2, f.codigo_fornecedor, 500000 + g, '8', 'NFe',
       date_trunc('day', localtimestamp) - (g % 1095) * interval '1 day',
       date_trunc('day', localtimestamp) - (g % 1095) * interval '1 day',
       3, 'MS', 1, 'F', 'F', 'N', 0, 0, 'F', 5000, 5000, 'faturista'
  FROM generate_series(1, 2000) g
  JOIN bench_fornecedor f ON f.i = g % (SELECT count(*) FROM bench_fornecedor);
INSERT INTO zorva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico, numero_referencia_cliente)
SELECT 1000000 + g, 'FRG-' || g, 'CLI-' || (90000 + g) FROM generate_series(1, 2000) g;
INSERT INTO zorva_ven.invoice (id_invoice, id_ordem_venda) SELECT 1000000 + g, 1000000 + g FROM generate_series(1, 2000) g;
INSERT INTO zorva_mat.nota_entrada_invoice (sequencial_nota_entrada, id_invoice)
SELECT 1000000 + g, 1000000 + g FROM generate_series(1, 2000) g;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
                                    sequencial_especie_titulo, numero_titulo, codigo_fornecedor, origem, data_emissao,
                                    data_vencimento_original, data_vencimento, data_baixa, valor_pago,
                                    codigo_tipo_baixa, valor, codigo_indice, usuario_criacao, data_criacao,
                                    situacao_aprovacao, numero_titulo_banco, modalidade_pagamento, tipo_desconto,
                                    sequencial_nota_entrada)
SELECT 1000000 + g, 1 + g % 2, 1 + g % 2, e.sequencial_especie_titulo,
       CASE WHEN g % 10 = 0 THEN (500000 + g / 10 % 2000 + 1) || '/' || (g % 7 + 1) ELSE 'BT-' || g END,
       f.codigo_fornecedor, CASE WHEN g % 10 = 0 THEN 'M' ELSE 'D' END,
       x.vencimento - interval '30 days', x.vencimento, x.vencimento,
       CASE WHEN g % 3 = 0 THEN x.vencimento END, CASE WHEN g % 3 = 0 THEN 100 + g % 900 ELSE 0 END,
       CASE WHEN g % 3 = 0 THEN 1 END,
       100 + g % 900, 1, 'FATURISTA', x.vencimento - interval '30 days' + time '09:00',
       CASE g % 8 WHEN 1 THEN 'V' WHEN 2 THEN 'A' WHEN 3 THEN 'R' ELSE 'N' END, '.', '00', 'P',
       CASE WHEN g % 10 = 0 THEN 1000000 + g / 10 % 2000 + 1 END
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
  JOIN bench_fornecedor f ON f.i = g % (SELECT count(*) FROM bench_fornecedor)
  JOIN bench_especie e ON e.i = g % (SELECT count(*) FROM bench_especie)
 CROSS JOIN LATERAL (SELECT CAST(CASE
          -- open titles: a quarter overdue, the rest due in the coming three months
          WHEN g % 3 <> 0 AND g % 4 = 0 THEN current_date - 1 - g % 700
          WHEN g % 3 <> 0 THEN current_date + g % 90
          ELSE current_date - g % 1095 END AS timestamp) AS vencimento) x;

INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, codigo_tipo_baixa,
                                        data_pagamento, valor)
SELECT 1000000 + g, 1000000 + g, 1, t.data_baixa, t.valor_pago
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = 1000000 + g
 WHERE g % 3 = 0;
INSERT INTO zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data)
SELECT 1000000 + g, 1000000 + g, CASE g % 8 WHEN 1 THEN 'V' WHEN 2 THEN 'A' ELSE 'R' END, 'GERENTE_FINANCEIRO',
       current_date - g % 30 + time '10:00'
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
 WHERE g % 8 IN (1, 2, 3);
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
                                               codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade,
                                               valor)
SELECT 1000000 + g, 1000000 + g, CASE WHEN g % 2 = 0 THEN 341 ELSE 748 END, '01', 'Crédito em conta corrente',
       100 + g % 900
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
 WHERE g % 5 = 0;
INSERT INTO zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
                                                 id_titulo_pagar_modalidade, retorno, data_envio)
SELECT 1000000 + g, 1000000 + g, 1000000 + g, CASE WHEN g % 3 = 0 THEN 'O' END, current_date - g % 20
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
 WHERE g % 20 = 0;

SELECT setval('zorva_fin.sq_titulo_pagar', 3000000);
SELECT setval('zorva_fin.sq_titulo_pagar_aprovacao', 3000000);
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade', 3000000);
SELECT setval('zorva_mat.sq_nota_entrada', greatest(3000000, (SELECT last_value FROM zorva_mat.sq_nota_entrada)));
ANALYZE zorva_fin.titulo_pagar;
ANALYZE zorva_fin.pagamento_titulo;
ANALYZE zorva_fin.titulo_pagar_aprovacao;
ANALYZE zorva_fin.titulo_pagar_modalidade;
ANALYZE zorva_fin.item_pagamento_eletronico;
ANALYZE zorva_mat.nota_entrada;
ANALYZE zorva_mat.nota_entrada_invoice;
ANALYZE zorva_ven.invoice;
ANALYZE zorva_ven.ordem_venda;
