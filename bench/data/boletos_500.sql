-- 500 open receivable titles of company 1 for the slip engine's benchmark, over three banks of the
-- demo: 237 (account 611, wallet 09), 104 (account 632) and 001 (account 631 with a 6-digit
-- agreement), of the demo's payers, with no stored slip; and the first 50 of them again as a
-- batch of its own (titles 9500001 to 9500050), so that a batch of 50 and one of 500 are compared.
UPDATE zorva_fin.conta_corrente SET codigo_empresa_banco = '123456', nosso_numero_fim = 99999999, flag_mensagem = 0
 WHERE sequencial_conta_corrente = 631;
UPDATE zorva_fin.conta_corrente SET nosso_numero_fim = 99999999, flag_mensagem = 0 WHERE sequencial_conta_corrente = 632;
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente, id_especie_cobranca,
   codigo_banco, codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem,
   multa, mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco)
SELECT 9500000 + g, 1, 1, 'B' || g || '/1', 5001 + g % 3, CASE g % 3 WHEN 0 THEN 1 WHEN 1 THEN 8 ELSE 7 END,
       CASE g % 3 WHEN 0 THEN 237 WHEN 1 THEN 104 ELSE 1 END, 1, current_date, current_date + 30 + g % 20,
       current_date + 30 + g % 20, 1000 + g * 3.17, 0, 'F', 20, 0.33, 'FATURISTA', current_date, '.'
  FROM generate_series(1, 500) g;
ANALYZE zorva_fin.titulo_receber;
