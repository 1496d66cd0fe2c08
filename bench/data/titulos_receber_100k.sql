-- 100,000 receivable titles of companies 1 and 2 on top of the demo data (another volume with the
-- setting zorva_bench.titulos, the second argument of titulos_receber_100k.sh), from the demo's
-- clients, species, collection kinds and banks, over the last three years and the next three
-- months: a third settled with a receipt each, a quarter of the rest overdue, one in ten in dollars,
-- one in eight linked to an outgoing invoice's order (one in four of those on two containers of
-- that order), a stored slip on one in five and a slip inconsistency on one in forty. Keys start at
-- 1,000,000; the tables are analysed.
CREATE TEMP TABLE bench_parametros AS
  SELECT coalesce(nullif(current_setting('zorva_bench.titulos', true), ''), '100000')::int AS titulos;
CREATE TEMP TABLE bench_cliente AS
  SELECT row_number() OVER (ORDER BY codigo_cliente) - 1 AS i, codigo_cliente FROM zorva_fin.cliente;

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, data_baixa, origem, multa, mora_diaria,
   codigo_representante, usuario_criacao, data_criacao, codigo_tipo_baixa, usuario_baixa, manual)
SELECT 1000000 + g, 1 + g % 2, 1 + g % 2, 'BR-' || g, c.codigo_cliente, 6, 1001, 1 + g % 2,
       CASE WHEN g % 2 = 0 THEN 237 ELSE 341 END, CASE WHEN g % 10 = 0 THEN 2 ELSE 1 END,
       x.vencimento - interval '30 days', x.vencimento, x.vencimento, 100 + g % 9000,
       CASE WHEN g % 3 = 0 THEN 100 + g % 9000 ELSE 0 END, CASE WHEN g % 3 = 0 THEN x.vencimento END,
       CASE WHEN g % 7 = 0 THEN 'D' ELSE 'F' END, 2, 0.0330, CASE WHEN g % 2 = 0 THEN 81 ELSE 82 END,
       'FATURISTA', x.vencimento - interval '30 days' + time '09:00', CASE WHEN g % 3 = 0 THEN 1 END,
       CASE WHEN g % 3 = 0 THEN 'FATURISTA' END, CASE WHEN g % 7 = 0 THEN 1 ELSE 0 END
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
  JOIN bench_cliente c ON c.i = g % (SELECT count(*) FROM bench_cliente)
 CROSS JOIN LATERAL (
   SELECT date_trunc('day', localtimestamp)
          + CASE WHEN g % 3 = 0 THEN -(g % 1095) WHEN g % 4 = 1 THEN -(1 + g % 60) ELSE g % 90 END
            * interval '1 day' AS vencimento) x;

INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, data_recebimento, usuario,
                                          codigo_tipo_baixa, valor, valor_liquido, codigo_indice)
SELECT 1000000 + t.sequencial_titulo_receber, t.sequencial_titulo_receber, t.data_baixa, 'FATURISTA', 1, t.valor,
       t.valor, t.codigo_indice
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber >= 1000000 AND t.data_baixa IS NOT NULL;

-- Orders shipped in containers, and the titles of their invoices.
INSERT INTO zorva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico, numero_referencia_cliente)
SELECT 1000000 + g, 'FRG-' || g, 'CLI-' || (90000 + g) FROM generate_series(1, 5000) g;
INSERT INTO zorva_ven.invoice (id_invoice, id_ordem_venda, numero_invoice)
SELECT 1000000 + g, 1000000 + g, 'INV-' || g FROM generate_series(1, 5000) g;
INSERT INTO zorva_ven.container (id_container, sequencial_pedido, id_invoice)
SELECT 1000000 + g, 1000000 + g, 1000000 + g FROM generate_series(1, 5000) g
UNION ALL
SELECT 2000000 + g, 1000000 + g, 1000000 + g FROM generate_series(1, 5000) g WHERE g % 4 = 0;
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida, sequencial_pedido)
SELECT 1000000 + g, NULL, 1000000 + (g / 8) % 5000 + 1
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g
 WHERE g % 8 = 0;

INSERT INTO zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, origem)
SELECT 1000000 + g, 1000000 + g, 'A' FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g WHERE g % 5 = 0;
INSERT INTO zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber,
                                                   mensagem)
SELECT 1000000 + g, 1000000 + g, 'Conta sem homologação.'
  FROM generate_series(1, (SELECT titulos FROM bench_parametros)) g WHERE g % 40 = 0;

ANALYZE zorva_fin.titulo_receber;
ANALYZE zorva_fin.recebimento_titulo;
ANALYZE zorva_fin.relacionamento_titulo_receber;
ANALYZE zorva_fin.titulo_receber_boleto;
ANALYZE zorva_fin.titulo_receb_inconsistencia;
ANALYZE zorva_ven.container;

-- Stand-ins of the title package's per-row values that cost nothing, by their number of
-- arguments: the benchmark runs the list's statement once with them in place of the package to
-- tell the time the package takes.
CREATE SCHEMA IF NOT EXISTS zorva_bench;
GRANT USAGE ON SCHEMA zorva_bench TO zorva_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA zorva_bench GRANT EXECUTE ON FUNCTIONS TO zorva_user;
CREATE OR REPLACE FUNCTION zorva_bench.nulo(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 0::numeric';
CREATE OR REPLACE FUNCTION zorva_bench.nulo(numeric, timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS 'SELECT 0::numeric';
CREATE OR REPLACE FUNCTION zorva_bench.nulo(numeric, timestamp, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS 'SELECT 0::numeric';
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zorva_bench TO zorva_user;
