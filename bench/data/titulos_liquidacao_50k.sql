-- 50,000 open receivable titles (another volume with the setting zorva_bench.titulos, the second
-- argument of titulos_liquidacao_50k.sh) of companies 1 and 2, each its own local, for 500
-- customers (codes 600001 to 600500), due from three months ago to three months ahead, with a
-- fine and a daily interest, an early-payment discount on one in four and a rebate on one in ten.
-- Keys start at 2,000,000; the tables are analysed.
CREATE TEMP TABLE bench_parametros AS
  SELECT coalesce(nullif(current_setting('zorva_bench.titulos', true), ''), '50000')::int AS titulos;

INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, nome_fantazia, uf)
SELECT 600000 + g, 'Cliente de Carnes ' || g || ' Ltda', NULL, 'J', 'CLIENTE ' || g, 'MS'
  FROM generate_series(1, 500) g;

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, multa, mora_diaria, desconto, data_desconto,
   abatimento, numero_titulo_banco, origem, codigo_representante, usuario_criacao, data_criacao, manual)
SELECT 2000000 + g, 1 + g % 2, 1 + g % 2, 'LQ-' || g, 600001 + g % 500, 6, 1001, 1 + g % 2,
       CASE WHEN g % 2 = 0 THEN 237 ELSE 341 END, 1, x.vencimento - interval '30 days', x.vencimento,
       x.vencimento, 100 + g % 9000, 0, round((100 + g % 9000) * 0.02, 2), round((100 + g % 9000) * 0.00033, 4),
       CASE WHEN g % 4 = 0 THEN 2 ELSE 0 END, CASE WHEN g % 4 = 0 THEN x.vencimento - interval '5 days' END,
       CASE WHEN g % 10 = 0 THEN 10 ELSE 0 END, lpad((g * 7)::text, 10, '0'), 'F',
       CASE WHEN g % 2 = 0 THEN 81 ELSE 82 END, 'FATURISTA', x.vencimento - interval '30 days', 0
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
 CROSS JOIN LATERAL (SELECT date_trunc('day', localtimestamp) + ((g % 181) - 90) * interval '1 day' AS vencimento) x;

ANALYZE zorva_fin.titulo_receber;
ANALYZE zorva_fin.cliente;
