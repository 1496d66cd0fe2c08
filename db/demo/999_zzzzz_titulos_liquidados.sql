-- A month of recorded receivable settlements of company 1 for "Títulos Liquidados": a direct
-- settlement in cash, a bank movement of two titles, a movement of two titles settled by two
-- settlement types (listed once per type), cheques paying one title with two cheques and three
-- titles with one cheque, and a conversion of two titles into two promissory notes.

INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo,
                                      sequencial_especie_titulo, codigo_cliente, codigo_representante, codigo_empenho,
                                      id_especie_cobranca, codigo_indice, data_emissao, data_vencimento,
                                      data_vencimento_original, valor, valor_recebido, multa, mora_diaria, desconto,
                                      abatimento, despesas, origem, numero_titulo_banco, codigo_tipo_baixa,
                                      data_baixa, usuario_baixa)
SELECT t.chave, 1, 1, t.numero, t.especie, t.cliente, 82, 3110301, 2, 1, current_date - 40, current_date - t.dias,
       current_date - t.dias, t.valor, t.recebido, 0, 0, 0, 0, 0, 'D', '.', t.tipo,
       CASE WHEN t.tipo IS NOT NULL THEN current_date - t.dias END, CASE WHEN t.tipo IS NOT NULL THEN 'FATURISTA' END
  FROM (VALUES (7961, '61301/1', 7, 5012, 10, 1200.00, 1200.00, 3),
               (7962, '61302/1', 7, 5011, 8, 800.00, 800.00, 1),
               (7963, '61302/2', 7, 5011, 8, 650.00, 650.00, 1),
               (7964, '61303/1', 7, 5002, 6, 900.00, 900.00, 1),
               (7965, '61303/2', 7, 5002, 6, 1100.00, 1100.00, 8),
               (7966, '61304/1', 7, 5012, 5, 1000.00, 1000.00, 2),
               (7967, '61305/1', 7, 5003, 4, 300.00, 300.00, 2),
               (7968, '61305/2', 7, 5003, 4, 250.00, 250.00, 2),
               (7969, '61305/3', 7, 5003, 4, 450.00, 450.00, 2),
               (7970, '61306/1', 7, 5002, 3, 700.00, 700.00, 6),
               (7971, '61306/2', 7, 5002, 3, 500.00, 500.00, 6),
               (7972, '7972', 22, 5002, -30, 600.00, 0, NULL),
               (7973, '7973', 22, 5002, -60, 600.00, 0, NULL))
       AS t(chave, numero, especie, cliente, dias, valor, recebido, tipo);

-- In cash.
INSERT INTO zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa, valor,
                                          valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento,
                                          usuario, data_criacao)
VALUES (9961, 7961, 3, 1200.00, 1200.00, 0, 0, 0, 0, current_date - 10, 'FATURISTA', current_date - 10);

-- Two bank movements into the plant's account, the second of two settlement types.
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, data_movimento,
                                          codigo_historico, codigo_especie_movimento, documento, origem, valor,
                                          codigo_empresa, usuario, data_criacao)
VALUES (990061, 601, current_date - 8, 10, 'CRD', 'DEP-4410', 'R', 1450.00, 1, 'FATURISTA', current_date - 8),
       (990062, 601, current_date - 6, 10, 'CRD', 'DEP-4415', 'R', 2000.00, 1, 'FATURISTA', current_date - 6);
INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, id_movimento_bancario, sequencial_titulo_receber,
                                          codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2, desconto1,
                                          desconto2, data_recebimento, usuario, data_criacao)
VALUES (9961, 990061, 7962, 1, 800.00, 800.00, 0, 0, 0, 0, current_date - 8, 'FATURISTA', current_date - 8),
       (9962, 990061, 7963, 1, 650.00, 650.00, 0, 0, 0, 0, current_date - 8, 'FATURISTA', current_date - 8),
       (9963, 990062, 7964, 1, 900.00, 900.00, 0, 0, 0, 0, current_date - 6, 'FATURISTA', current_date - 6),
       (9964, 990062, 7965, 8, 1100.00, 1100.00, 0, 0, 0, 0, current_date - 6, 'FATURISTA', current_date - 6);

-- Post-dated cheques: one title with two cheques, three titles with one.
INSERT INTO zorva_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, tipo_pessoa,
                                  numero_cobranca, data, data_vencimento, numero_cheque, codigo_banco, codigo_agencia,
                                  numero_conta, sequencial_conta_corrente, valor, valor_baixado, acrescimo, desconto,
                                  codigo_cliente, portador)
VALUES (880061, 1, 1, 'J', 0, current_date - 5, current_date + 25, '000611', 237, '0001', '987654', 601, 600.00, 0, 0, 0,
        5012, 'Churrascaria Fogo de Chão do Cerrado Ltda'),
       (880062, 1, 1, 'J', 0, current_date - 5, current_date + 55, '000612', 237, '0001', '987654', 601, 400.00, 0, 0, 0,
        5012, 'Churrascaria Fogo de Chão do Cerrado Ltda'),
       (880063, 1, 1, 'J', 0, current_date - 4, current_date + 30, '004471', 748, '0889', '311209', 601, 1000.00, 0, 0,
        0, 5003, 'Açougue e Mercearia Boa Vista Ltda');
INSERT INTO zorva_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, sequencial_titulo_receber,
                                                 codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2,
                                                 desconto1, desconto2, conta_acrescimo1, conta_acrescimo2,
                                                 conta_desconto1, conta_desconto2, data_recebimento, usuario,
                                                 data_criacao)
VALUES (9961, 7966, 2, 1000.00, 1000.00, 0, 0, 0, 0, 0, 0, 0, 0, current_date - 5, 'FATURISTA', current_date - 5),
       (9962, 7967, 2, 300.00, 300.00, 0, 0, 0, 0, 0, 0, 0, 0, current_date - 4, 'FATURISTA', current_date - 4),
       (9963, 7968, 2, 250.00, 250.00, 0, 0, 0, 0, 0, 0, 0, 0, current_date - 4, 'FATURISTA', current_date - 4),
       (9964, 7969, 2, 450.00, 450.00, 0, 0, 0, 0, 0, 0, 0, 0, current_date - 4, 'FATURISTA', current_date - 4);
INSERT INTO zorva_fin.link_recebimento_cheque (id_link_recebimento_cheque, id_recebimento_titulo_cheque,
                                               sequencial_cheque_pre)
VALUES (9961, 9961, 880061), (9962, 9961, 880062), (9963, 9962, 880063), (9964, 9963, 880063),
       (9965, 9964, 880063);

-- 61306/1 and 61306/2 converted into the notes 7972 and 7973.
INSERT INTO zorva_fin.conversao_titulo_receber (sequencial_conversao, codigo_empresa, data, codigo_cliente,
                                                codigo_tipo_baixa, usuario, data_criacao)
VALUES (961, 1, current_date - 3, 5002, 6, 'FATURISTA', current_date - 3);
INSERT INTO zorva_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa, valor,
                                          valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento,
                                          usuario, data_criacao, sequencial_conversao)
VALUES (9962, 7970, 6, 700.00, 700.00, 0, 0, 0, 0, current_date - 3, 'FATURISTA', current_date - 3, 961),
       (9963, 7971, 6, 500.00, 500.00, 0, 0, 0, 0, current_date - 3, 'FATURISTA', current_date - 3, 961);
INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
                                              sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa, origem,
                                              valor)
VALUES (9961, 1, 961, 7970, NULL, 6, 'O', 700.00), (9962, 1, 961, 7971, NULL, 6, 'O', 500.00),
       (9963, 1, 961, NULL, 7972, 6, 'D', 600.00), (9964, 1, 961, NULL, 7973, 6, 'D', 600.00);
