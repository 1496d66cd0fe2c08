-- The "Boleto" tab of the demo's receivable titles (invented names and numbers), each title of
-- company 1 in the state that decides what the tab allows: 61301/1 (8301), whose invoice is not yet
-- authorised; 61214/1 (7723), received and settled; 61323/1 (8323), whose value an instruction
-- changed after its slip; 61303/1 (8303), made by a complementary slip of 61201/1; 61325/1 (8325),
-- with the withdrawal instruction and ready for a new slip on the account 611 in homologation;
-- 61201/1 (7701) without the instruction. Their stored slips are of origins "A" (billing) and "M"
-- (by hand). Title 7706 carries a supplier's authorisation code (999_zz_boletos_titulos.sql).
-- Company 1 withdraws a title from the bank with instruction 14 ("Pedido de baixa").

UPDATE zorva_ven.parametros SET codigo_instrucao_cancelamento = 14 WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, complemento,
                                          tipo_complemento, gera_remessa, visivel_titulo_receber, atualiza_titulo)
VALUES (43, 'Alterar valor do título', 'V', 1, 'N', 1, 1, 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente,
                                          versao_patch, homologado)
VALUES (8961, 8952, 611, '1.0', 0)
ON CONFLICT DO NOTHING;

-- 8323's value raised from 3.125,00 to 3.290,00 by its instruction, recorded as the title was
-- stored with it (the instruction first, so the title's row is written once).
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca, complemento, data)
VALUES (88323, 8323, 43, '3290.00', current_date - 3);
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, sequencial_conta_corrente,
   codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa,
   mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco, manual)
VALUES (8323, 1, 1, '61323/1', 5003, 6, 1001, 8952, 237, 611, 1, current_date - 8, current_date + 22,
        current_date + 22, 3290.00, 0, 'F', 65.80, 1.0857, 'FATURISTA', current_date - 8, '3303', 0),
       (8325, 1, 1, '61325/1', 5002, 6, 1001, 8952, 237, 611, 1, current_date - 6, current_date + 24,
        current_date + 24, 12460.75, 0, 'F', 249.22, 4.1120, 'FATURISTA', current_date - 6, '3305', 0);
UPDATE zorva_fin.instrucao_titulo SET valor_anterior_titulo = 3125.00 WHERE sequencial_instrucao_receber = 88323;

-- The list shows 8301 and 8303 with the species and commitment of the plant's titles.
UPDATE zorva_fin.titulo_receber SET sequencial_especie_titulo = 6, codigo_empenho = 1001
 WHERE sequencial_titulo_receber IN (8301, 8303);

-- 8301's invoice was typed but not yet authorised by the tax authority.
INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, numero_documento, serie, especie,
                                   data_emissao, valor_total)
VALUES (8301, 1, 'D', 61301, '1', 'NFE', current_date - 2, 6320.00);
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
                                  valor_total, situacao, id_nota_fiscal)
VALUES (8301, 1, 61301, '1', 'NFE', current_date - 2, 6320.00, 'I', 8301);
INSERT INTO zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, sequencial_titulo_receber,
                                                     sequencial_nota_saida)
VALUES (8301, 8301, 8301);

-- The withdrawal instruction on 7723 and 8325.
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca, data)
VALUES (88321, 7723, 14, current_date - 4), (88322, 8325, 14, current_date - 1);

-- 8303 was made by a complementary slip of 7701.
INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
                                              sequencial_titulo_origem, sequencial_titulo_destino, origem, valor)
VALUES (88321, 1, 88321, 7701, NULL, 'B', 2140.00), (88322, 1, 88321, NULL, 8303, 'B', 2140.00);

-- Their stored slips: by billing ("A") and by hand ("M"), the newest first in the tab.
INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem,
   valor_boleto, justificativa, boleto_impresso)
SELECT 3230 + n, titulo, 'Tit' || titulo || to_char(current_date + dias, 'DDMMYYYY') || '101500.pdf', usuario,
       localtimestamp(0) + make_interval(days => dias), origem, valor, justificativa,
       decode('JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgNTk1IDg0Ml0+PmVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg==', 'base64')
  FROM (VALUES
    (1, 8301, -2, 'A', 'FATURISTA', 6320.00, NULL),
    (2, 7723, -30, 'A', 'FATURISTA', 6480.00, NULL),
    (3, 7723, -12, 'M', 'FATURISTA', 6480.00, 'Segunda via pedida pelo financeiro do cliente'),
    (4, 8323, -8, 'A', 'FATURISTA', 3125.00, NULL),
    (5, 8303, -1, 'M', 'FATURISTA', 2140.00, 'Complemento do título 61201/1 pela diferença de preço'),
    (6, 8325, -6, 'A', 'FATURISTA', 12460.75, NULL),
    (7, 8325, -1, 'M', 'AUXILIAR_FATURAMENTO', 12460.75, 'Novo vencimento combinado com o cliente por telefone'))
    v(n, titulo, dias, origem, usuario, valor, justificativa);
