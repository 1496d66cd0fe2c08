-- The "Boleto" tab of the demo's receivable titles (invented names and numbers): titles of company 1
-- at bank 237 on the collection type "COBRANÇA CERRADO" and the account 611, in homologation for
-- slips, each in the state that decides what the tab allows: one whose invoice is not yet
-- authorised, one with receipts, one whose value an instruction changed after its slip, one made by
-- a complementary slip, one with the withdrawal instruction and one without, and one with no slip
-- yet; the stored slips of origins "A" (billing) and "M" (by hand). Title 7706 carries a
-- supplier's authorisation code (999_zz_boletos_titulos.sql). Company 1 withdraws a title from the
-- bank with instruction 14 ("Pedido de baixa").

UPDATE zorva_ven.parametros SET codigo_instrucao_cancelamento = 14 WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, complemento,
                                          tipo_complemento, gera_remessa, visivel_titulo_receber, atualiza_titulo)
VALUES (43, 'Alterar valor do título', 'V', 1, 'N', 1, 1, 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente,
                                          versao_patch, homologado)
VALUES (8961, 8952, 611, '1.0', 0)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, sequencial_conta_corrente,
   codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa,
   mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco, manual)
SELECT 8320 + n, 1, 1, numero, cli, 6, 1001, 8952, 237, 611, 1, current_date + emi, current_date + venc,
       current_date + venc, valor, recebido, origem, round(valor * 0.02, 2), round(valor * 0.00033, 4), 'FATURISTA',
       current_date + emi, nosso, CASE WHEN origem = 'D' THEN 1 ELSE 0 END
  FROM (VALUES
    (1, '61321/1', 5001, -1, 29, 7340.00, 0.00, 'F', '3301'),
    (2, '61322/1', 5002, -12, 18, 9815.20, 4000.00, 'F', '3302'),
    (3, '61323/1', 5003, -8, 22, 3125.00, 0.00, 'F', '3303'),
    (4, '61324/1', 5001, -2, 28, 1890.00, 0.00, 'D', '3304'),
    (5, '61325/1', 5002, -6, 24, 12460.75, 0.00, 'F', '3305'),
    (6, '61326/1', 5003, -4, 26, 5208.40, 0.00, 'F', '3306'),
    (7, '61327/1', 5001, 0, 30, 6604.10, 0.00, 'F', NULL))
    v(n, numero, cli, emi, venc, valor, recebido, origem, nosso);

-- 8321's invoice was typed but not yet authorised by the tax authority.
INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, numero_documento, serie, especie,
                                   data_emissao, valor_total)
VALUES (8321, 1, 'D', 61321, '1', 'NFE', current_date - 1, 7340.00);
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
                                  valor_total, situacao, id_nota_fiscal)
VALUES (8321, 1, 61321, '1', 'NFE', current_date - 1, 7340.00, 'I', 8321);
INSERT INTO zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, sequencial_titulo_receber,
                                                     sequencial_nota_saida)
VALUES (8321, 8321, 8321);

-- 8322 was partly received by bank transfer.
INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, data_recebimento, usuario,
                                          codigo_tipo_baixa, valor, valor_liquido)
VALUES (9821, 8322, current_date - 2, 'FATURISTA', 1, 4000.00, 4000.00);

-- The withdrawal instruction on 8322 and 8325; 8323's value raised after its slip.
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca, complemento, data)
VALUES (88321, 8322, 14, NULL, current_date - 1), (88322, 8325, 14, NULL, current_date - 1),
       (88323, 8323, 43, '3290.00', current_date - 3);

-- 8324 was made by a complementary slip of 7701.
INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
                                              sequencial_titulo_origem, sequencial_titulo_destino, origem, valor)
VALUES (88321, 1, 88321, 7701, NULL, 'B', 1890.00), (88322, 1, 88321, NULL, 8324, 'B', 1890.00);

-- Their stored slips: by billing ("A") and by hand ("M"), the newest first in the tab.
INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem,
   valor_boleto, justificativa, boleto_impresso)
SELECT 3230 + n, titulo, 'Tit' || titulo || to_char(current_date + dias, 'DDMMYYYY') || '101500.pdf', usuario,
       localtimestamp(0) + make_interval(days => dias), origem, valor, justificativa,
       decode('JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgNTk1IDg0Ml0+PmVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg==', 'base64')
  FROM (VALUES
    (1, 8321, -1, 'A', 'FATURISTA', 7340.00, NULL),
    (2, 8322, -12, 'A', 'FATURISTA', 9815.20, NULL),
    (3, 8322, -5, 'M', 'FATURISTA', 9815.20, 'Segunda via pedida pelo financeiro do cliente'),
    (4, 8323, -8, 'A', 'FATURISTA', 3125.00, NULL),
    (5, 8324, -2, 'M', 'FATURISTA', 1890.00, 'Complemento do título 61201/1 pela diferença de preço'),
    (6, 8325, -6, 'A', 'FATURISTA', 12460.75, NULL),
    (7, 8326, -4, 'A', 'FATURISTA', 5208.40, NULL),
    (8, 8326, -1, 'M', 'AUXILIAR_FATURAMENTO', 5208.40, 'Novo vencimento combinado com o cliente por telefone'))
    v(n, titulo, dias, origem, usuario, valor, justificativa);
