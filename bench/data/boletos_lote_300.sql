-- 300 open receivable titles of company 1 for the benchmark of the title list's "&Boleto", numbered
-- LT1/1 to LT300/1 (titles 9600001 to 9600300), in the demo's two homologated collection accounts:
-- the even ones in "COBRANÇA CERRADO" through the account of bank 237 (8952), the odd ones in
-- "COBRANÇA FEDERAL" through the second account of bank 001 (8971). The first 100 carry a stored
-- slip (ids 9600001 to 9600100) and their nosso-número; the other 200 have none.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, sequencial_conta_corrente,
   codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa,
   mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco, manual)
SELECT 9600000 + g, 1, 1, 'LT' || g || '/1', 5001 + g % 3, 6, 1001,
       CASE g % 2 WHEN 0 THEN 8952 ELSE 7 END, CASE g % 2 WHEN 0 THEN 237 ELSE 1 END,
       CASE g % 2 WHEN 0 THEN 8952 ELSE 8971 END, 1, current_date, current_date + 20 + g % 25,
       current_date + 20 + g % 25, 1200 + g * 7.31, 0, 'F', 24.00, 0.3960, 'FATURISTA', current_date,
       CASE WHEN g <= 100 THEN CASE g % 2 WHEN 0 THEN (15290000 + g)::text ELSE (90000 + g)::text END
            ELSE '.' END, 0
  FROM generate_series(1, 300) g;
INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem,
   valor_boleto, boleto_impresso)
SELECT 9600000 + g, 9600000 + g, 'LT' || g || '.pdf', 'FATURISTA', localtimestamp(0) - interval '1 day', 'M',
       1200 + g * 7.31,
       decode('JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgNTk1IDg0Ml0+PmVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg==', 'base64')
  FROM generate_series(1, 100) g;
ANALYZE zorva_fin.titulo_receber;
ANALYZE zorva_fin.titulo_receber_boleto;
