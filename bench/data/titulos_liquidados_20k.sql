-- A year of recorded receivable settlements of company 1 (local 1) for bench_settled_titles: of
-- zorva_bench.liquidacoes (default 20,000) settlements, two fifths direct settlements of one
-- title, one fifth bank movements of two titles, one fifth post-dated cheques (three of four of
-- one title, the fourth of three titles) and one fifth conversions of two titles into two notes,
-- their dates spread over the last 365 days. Run as role zorva on a demo database.
DO $$
DECLARE
  n int := coalesce(nullif(current_setting('zorva_bench.liquidacoes', true), ''), '20000')::int;
  d int := n * 2 / 5;
  m int := n / 5;
  c int := n / 5;
  v int := n - d - m - c;
BEGIN
  -- Direct settlements: titles 30,000,001 ... settled in cash (type 3).
  INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
         numero_titulo, sequencial_especie_titulo, codigo_cliente, codigo_empenho, codigo_indice, data_emissao,
         data_vencimento, valor, valor_recebido, origem, codigo_tipo_baixa, data_baixa, usuario_baixa)
  SELECT 30000000 + g, 1, 1, 'BD-' || g, 7, 5001 + g % 3, 3110301, 1, current_date - g % 365 - 30,
         current_date - g % 365, 100 + g % 900, 100 + g % 900, 'D', 3, current_date - g % 365, 'FATURISTA'
    FROM generate_series(1, d) g;
  INSERT INTO zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa, valor,
         valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento, usuario, data_criacao)
  SELECT 30000000 + g, 30000000 + g, 3, 100 + g % 900, 100 + g % 900, 0, 0, 0, 0, current_date - g % 365,
         'FATURISTA', current_date - g % 365
    FROM generate_series(1, d) g;

  -- Bank movements of two titles each (types 1 and 8).
  INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, data_movimento,
         codigo_historico, codigo_especie_movimento, documento, origem, valor, codigo_empresa, usuario, data_criacao)
  SELECT 31000000 + g, 601, current_date - g % 365, 10, 'CRD', 'BM-' || g, 'R', 2 * (100 + g % 900), 1, 'FATURISTA',
         current_date - g % 365
    FROM generate_series(1, m) g;
  INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
         numero_titulo, sequencial_especie_titulo, codigo_cliente, codigo_empenho, codigo_indice, data_emissao,
         data_vencimento, valor, valor_recebido, origem, codigo_tipo_baixa, data_baixa, usuario_baixa)
  SELECT 31000000 + 2 * g + k, 1, 1, 'BM-' || g || '/' || k, 7, 5001 + g % 3, 3110301, 1,
         current_date - g % 365 - 30, current_date - g % 365, 100 + g % 900, 100 + g % 900, 'D',
         CASE WHEN k = 1 AND g % 10 = 0 THEN 8 ELSE 1 END, current_date - g % 365, 'FATURISTA'
    FROM generate_series(1, m) g CROSS JOIN generate_series(0, 1) k;
  INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, id_movimento_bancario, sequencial_titulo_receber,
         codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento,
         usuario, data_criacao)
  SELECT 31000000 + 2 * g + k, 31000000 + g, 31000000 + 2 * g + k, CASE WHEN k = 1 AND g % 10 = 0 THEN 8 ELSE 1 END,
         100 + g % 900, 100 + g % 900, 0, 0, 0, 0, current_date - g % 365, 'FATURISTA', current_date - g % 365
    FROM generate_series(1, m) g CROSS JOIN generate_series(0, 1) k;

  -- Post-dated cheques (type 2): every fourth pays three titles, the others one.
  INSERT INTO zorva_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, tipo_pessoa,
         numero_cobranca, data, data_vencimento, numero_cheque, codigo_banco, codigo_agencia, numero_conta,
         sequencial_conta_corrente, valor, valor_baixado, acrescimo, desconto, codigo_cliente)
  SELECT 32000000 + g, 1, 1, 'J', 0, current_date - g % 365, current_date - g % 365 + 30, lpad(g::text, 6, '0'), 237,
         '0001', '987654', 601, CASE WHEN g % 4 = 0 THEN 3 ELSE 1 END * (100 + g % 900), 0, 0, 0, 5001 + g % 3
    FROM generate_series(1, c) g;
  INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
         numero_titulo, sequencial_especie_titulo, codigo_cliente, codigo_empenho, codigo_indice, data_emissao,
         data_vencimento, valor, valor_recebido, origem, codigo_tipo_baixa, data_baixa, usuario_baixa)
  SELECT 32000000 + 3 * g + k, 1, 1, 'CH-' || g || '/' || k, 7, 5001 + g % 3, 3110301, 1,
         current_date - g % 365 - 30, current_date - g % 365, 100 + g % 900, 100 + g % 900, 'D', 2,
         current_date - g % 365, 'FATURISTA'
    FROM generate_series(1, c) g CROSS JOIN generate_series(0, 2) k
   WHERE k = 0 OR g % 4 = 0;
  INSERT INTO zorva_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, sequencial_titulo_receber,
         codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, conta_acrescimo1,
         conta_acrescimo2, conta_desconto1, conta_desconto2, data_recebimento, usuario, data_criacao)
  SELECT 32000000 + 3 * g + k, 32000000 + 3 * g + k, 2, 100 + g % 900, 100 + g % 900, 0, 0, 0, 0, 0, 0, 0, 0,
         current_date - g % 365, 'FATURISTA', current_date - g % 365
    FROM generate_series(1, c) g CROSS JOIN generate_series(0, 2) k
   WHERE k = 0 OR g % 4 = 0;
  INSERT INTO zorva_fin.link_recebimento_cheque (id_link_recebimento_cheque, id_recebimento_titulo_cheque,
         sequencial_cheque_pre)
  SELECT 32000000 + 3 * g + k, 32000000 + 3 * g + k, 32000000 + g
    FROM generate_series(1, c) g CROSS JOIN generate_series(0, 2) k
   WHERE k = 0 OR g % 4 = 0;

  -- Conversions (type 6) of two titles into two notes.
  INSERT INTO zorva_fin.conversao_titulo_receber (sequencial_conversao, codigo_empresa, data, codigo_cliente,
         codigo_tipo_baixa, usuario, data_criacao)
  SELECT 33000000 + g, 1, current_date - g % 365, 5001 + g % 3, 6, 'FATURISTA', current_date - g % 365
    FROM generate_series(1, v) g;
  INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
         numero_titulo, sequencial_especie_titulo, codigo_cliente, codigo_empenho, codigo_indice, data_emissao,
         data_vencimento, valor, valor_recebido, origem, codigo_tipo_baixa, data_baixa, usuario_baixa)
  SELECT 33000000 + 4 * g + k, 1, 1, 'CV-' || g || '/' || k, CASE WHEN k < 2 THEN 7 ELSE 22 END, 5001 + g % 3,
         3110301, 1, current_date - g % 365 - 30, current_date - g % 365 + CASE WHEN k < 2 THEN 0 ELSE 30 * k END,
         100 + g % 900, CASE WHEN k < 2 THEN 100 + g % 900 ELSE 0 END, 'D', CASE WHEN k < 2 THEN 6 END,
         CASE WHEN k < 2 THEN current_date - g % 365 END, CASE WHEN k < 2 THEN 'FATURISTA' END
    FROM generate_series(1, v) g CROSS JOIN generate_series(0, 3) k;
  INSERT INTO zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa, valor,
         valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento, usuario, data_criacao,
         sequencial_conversao)
  SELECT 33000000 + 4 * g + k, 33000000 + 4 * g + k, 6, 100 + g % 900, 100 + g % 900, 0, 0, 0, 0,
         current_date - g % 365, 'FATURISTA', current_date - g % 365, 33000000 + g
    FROM generate_series(1, v) g CROSS JOIN generate_series(0, 1) k;
  INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
         sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa, origem, valor)
  SELECT 33000000 + 4 * g + k, 1, 33000000 + g, CASE WHEN k < 2 THEN 33000000 + 4 * g + k END,
         CASE WHEN k >= 2 THEN 33000000 + 4 * g + k END, 6, CASE WHEN k < 2 THEN 'O' ELSE 'D' END, 100 + g % 900
    FROM generate_series(1, v) g CROSS JOIN generate_series(0, 3) k;
END
$$;
ANALYZE zorva_fin.titulo_receber;
ANALYZE zorva_fin.recebimento_fatura;
ANALYZE zorva_fin.recebimento_titulo;
ANALYZE zorva_fin.recebimento_titulo_cheque;
ANALYZE zorva_fin.link_recebimento_cheque;
ANALYZE zorva_fin.movimento_bancario;
ANALYZE zorva_fin.cheque_pre;
ANALYZE zorva_fin.conversao_titulo_receber;
ANALYZE zorva_fin.item_conversao_receber;
