-- The settlement of receivable titles in the demo plant: the settlement types of every kind (one
-- kept for the finance manager only, one a collection type does not allow), the bank accounts
-- with their histories and species, the companies' default accounts and switches, and a customer
-- of each company with open titles of different dates (overdue with fine and interest, due
-- today, with an early-payment discount still ahead, with a rebate, due next month).

UPDATE zorva_fin.tipo_baixa SET receber = 1 WHERE codigo_tipo_baixa IN (1, 2, 3, 4);
UPDATE zorva_fin.tipo_baixa SET sequencial_conta_corrente = 601, permite_alterar_conta = 1,
       codigo_historico_bancario = 10, permite_alterar_historico = 1
 WHERE codigo_tipo_baixa = 1;
INSERT INTO zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar, receber, sequencial_conta_corrente,
                                  permite_alterar_conta, codigo_historico_bancario, permite_alterar_historico)
VALUES (5, 'Desconto em Folha', 'F', 0, 1, NULL, 0, NULL, 0),
       (6, 'Conversão de Títulos', 'V', 0, 1, NULL, 0, NULL, 0),
       (7, 'Banco Itaú - Gerência', 'B', 0, 1, 602, 0, 11, 0),
       (8, 'Depósito Identificado', 'B', 0, 1, 602, 1, 11, 0);
-- Only the finance manager settles through the manager's type.
INSERT INTO zorva_fin.tipo_baixa_usuario (codigo_tipo_baixa, username) VALUES (7, 'GERENTE_FINANCEIRO');
-- Titles in bank collection are not settled by an identified deposit.
INSERT INTO zorva_fin.tipo_baixa_especie_cobranca (codigo_tipo_baixa, id_especie_cobranca) VALUES (8, 1);

-- Bank accounts: the plant's, the second company's, a closed one and the branch's.
UPDATE zorva_fin.conta_corrente SET ativa = 'S', codigo_empresa = 1, nome = coalesce(nome, 'Conta Movimento Sicredi')
 WHERE sequencial_conta_corrente = 601;
UPDATE zorva_fin.conta_corrente SET ativa = 'S', codigo_empresa = 2, nome = coalesce(nome, 'Conta Cobrança Itaú')
 WHERE sequencial_conta_corrente = 602;
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,
                                      sequencial_agencia, nome, ativa, codigo_empresa)
VALUES (603, 748, '100900', '1', 601, 'Conta Antiga (encerrada)', 'N', 1),
       (604, 748, '100455', '6', 601, 'Conta Filial Dourados', 'S', 4);

INSERT INTO zorva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo)
VALUES ('CRD', 'Crédito em conta', 'C'), ('DEP', 'Depósito', 'C'), ('DEB', 'Débito em conta', 'D');
INSERT INTO zorva_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_especie_movimento,
                                          permite_alterar_especie)
VALUES (10, 'Recebimento de títulos', 'CRD', 1), (11, 'Depósito de clientes', 'DEP', 0);
UPDATE zorva_fis.empresa SET codigo_historico_recebimento = 10 WHERE codigo_empresa IN (1, 2, 4);

-- Accounting accounts of the surcharges and discounts of the plant (its branch takes its head
-- office's); the second company keeps no chart of its own, so its settlements propose no account.
INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo,
                                      ativa)
VALUES (8101, 1, 3310101, 'Juros recebidos', 0, 1), (8102, 1, 3310102, 'Multas recebidas', 0, 1),
       (8103, 1, 3320101, 'Descontos concedidos', 0, 1), (8104, 1, 3320102, 'Abatimentos concedidos', 0, 1);

UPDATE zorva_fin.parametros
   SET rec_acrescimo1 = 8102, rec_acrescimo2 = 8101, rec_desconto1 = 8103, rec_desconto2 = 8104,
       rec_acrescimo1_multa = 1, rec_acrescimo2_mora = 1, rec_desconto1_desconto_ate = 1,
       rec_desconto2_abatimento = 1,
       rec_acrescimo1_permite_conta = 1, rec_acrescimo2_permite_conta = 1, rec_desconto1_permite_conta = 1,
       rec_desconto2_permite_conta = 1, rec_acrescimo1_permite_valor = 1, rec_acrescimo2_permite_valor = 1,
       rec_desconto1_permite_valor = 1, rec_desconto2_permite_valor = 1, sequencial_especie_cheque = 1
 WHERE codigo_empresa = 1;
UPDATE zorva_fin.parametros
   SET rec_acrescimo1_multa = 1, rec_acrescimo1_mora = 1, rec_desconto1_desconto_ate = 1,
       rec_desconto1_abatimento = 1,
       rec_acrescimo1_permite_conta = 0, rec_acrescimo2_permite_conta = 0, rec_desconto1_permite_conta = 1,
       rec_desconto2_permite_conta = 0, rec_acrescimo1_permite_valor = 1, rec_acrescimo2_permite_valor = 0,
       rec_desconto1_permite_valor = 1, rec_desconto2_permite_valor = 0, sequencial_especie_cheque = 1
 WHERE codigo_empresa = 2;

UPDATE zorva_rh.funcionario SET cancelar_liquidacao = 1 WHERE username = 'FATURISTA';

-- Two customers with titles of several dates.
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, nome_fantazia, cep, uf)
VALUES (5021, 'Casa de Carnes Primavera Ltda', '08.417.562/0001-04', 'J', 'PRIMAVERA', '79002-120', 'MS'),
       (5022, 'Restaurante Sabor do Pantanal Ltda', '33.512.907/0001-60', 'J', 'SABOR DO PANTANAL', '79108-600',
        'MS');
-- Company, number, client, collection type, due day (days from today), value, fine, daily
-- interest, discount (%) and its date (days from today), rebate, the bank's number, received.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, multa, mora_diaria, desconto, data_desconto,
   abatimento, numero_titulo_banco, origem, codigo_representante, usuario_criacao, data_criacao, manual)
SELECT 7810 + n, e, e, numero, cli, 6, 1001, cob, CASE WHEN cob = 1 THEN 237 END, 1, current_date + venc - 30,
       current_date + venc, current_date + venc, valor, recebido, multa, mora, desc_pct,
       CASE WHEN desc_dia IS NULL THEN NULL ELSE current_date + desc_dia END, abat, banco, 'F', rep, 'FATURISTA',
       current_date + venc - 30, 0
  FROM (VALUES
    (1, 1, '62301/1', 5021, 1, -24, 4850.00, 97.00, 1.60, 0, NULL::int, 0.00, '0002371001', 0.00, 81),
    (2, 1, '62301/2', 5021, 1, -9, 4850.00, 97.00, 1.60, 0, NULL, 0.00, '0002371002', 0.00, 81),
    (3, 1, '62318/1', 5021, 2, 0, 2310.40, 46.20, 0.77, 0, NULL, 0.00, NULL, 0.00, 81),
    (4, 1, '62325/1', 5021, 1, 4, 6120.00, 122.40, 2.04, 2.00, 2, 0.00, '0002371017', 0.00, 81),
    (5, 1, '62325/2', 5021, 1, 11, 6120.00, 122.40, 2.04, 2.00, 9, 0.00, '0002371018', 0.00, 81),
    (6, 1, '62340/1', 5021, 2, 18, 1785.90, 35.72, 0.60, 0, NULL, 85.90, NULL, 0.00, 81),
    (7, 1, '62352/1', 5021, 1, 33, 9300.00, 186.00, 3.10, 1.50, 26, 0.00, '0002371044', 0.00, 81),
    (8, 1, '62290/1', 5021, 1, -40, 3200.00, 64.00, 1.07, 0, NULL, 0.00, '0002370988', 1200.00, 81),
    (9, 1, '62360/1', 5022, 4, -3, 780.00, 15.60, 0.26, 0, NULL, 0.00, NULL, 0.00, 82),
    (10, 1, '62361/1', 5022, 4, 6, 1450.00, 29.00, 0.48, 0, NULL, 0.00, NULL, 0.00, 82),
    (11, 2, '3350/1', 5021, 1, -12, 7400.00, 148.00, 2.47, 0, NULL, 0.00, '0002372001', 0.00, 81),
    (12, 2, '3350/2', 5021, 1, 18, 7400.00, 148.00, 2.47, 3.00, 10, 0.00, '0002372002', 0.00, 81),
    (13, 2, '3361/1', 5022, 2, 2, 2640.00, 52.80, 0.88, 0, NULL, 140.00, NULL, 0.00, 82))
    AS v (n, e, numero, cli, cob, venc, valor, multa, mora, desc_pct, desc_dia, abat, banco, recebido, rep);

-- One title of the customer settled last week through the bank.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, data_baixa, codigo_tipo_baixa, usuario_baixa,
   origem, codigo_representante, usuario_criacao, data_criacao, manual)
VALUES (7830, 1, 1, '62270/1', 5021, 6, 1001, 1, 1, current_date - 45, current_date - 15, current_date - 15,
        2950.00, 2950.00, current_date - 6, 1, 'FATURISTA', 'F', 81, 'FATURISTA', current_date - 45, 0);
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, data_movimento,
                                          codigo_historico, codigo_especie_movimento, documento, origem, valor,
                                          codigo_empresa, usuario, data_criacao)
VALUES (7830, 601, current_date - 6, 10, 'CRD', '62270/1', 'R', 2950.00, 1, 'FATURISTA', current_date - 6);
INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, id_movimento_bancario, sequencial_titulo_receber,
                                          codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2, desconto1,
                                          desconto2, data_recebimento, usuario, data_criacao)
VALUES (7830, 7830, 7830, 1, 2950.00, 2950.00, 0, 0, 0, 0, current_date - 6, 'FATURISTA', current_date - 6);
