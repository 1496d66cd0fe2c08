-- More receivable titles of the demo plant, so that the list and the editor show a plant's week:
-- forty titles of both companies and every origin (miscellaneous, forecasts, invoicing, contracts,
-- advances, conversions), open and due tomorrow, due today, overdue, partly received and settled,
-- in dollars, one revalued for profit and loss, one of a load, one with a correspondent account,
-- with their receipts (by bank movement, by cheque, on an invoice, one awaiting approval), the
-- company's receivable settings and a demo clerk who sees only the titles it created.

UPDATE zorva_fin.parametros SET codigo_especie_cobranca = 1, juros_mora = 0.0330, obrig_aprov_receber_manuais = 0
 WHERE codigo_empresa = 1;
UPDATE zorva_fin.parametros SET codigo_especie_cobranca = 1, juros_mora = 0.0500, obrig_aprov_receber_manuais = 1
 WHERE codigo_empresa = 2;
UPDATE zorva_rh.funcionario SET visualizar_titulo_receber = 0 WHERE username = 'AUXILIAR_FATURAMENTO';

-- Company, number, client, species, collection kind, bank, currency, emission and due day (days
-- from today), value, received, settled (days from today, or null), origin, agent.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, data_baixa, origem, multa, mora_diaria,
   codigo_representante, usuario_criacao, data_criacao, codigo_tipo_baixa, usuario_baixa, manual)
SELECT 7716 + n, e, e, numero, cli, esp, 1001, cob, banco, ind, current_date + emi, current_date + venc,
       current_date + venc, valor, recebido, CASE WHEN baixa IS NULL THEN NULL ELSE current_date + baixa END, origem,
       round(valor * 0.02, 2), round(valor * 0.00033, 4), rep, 'FATURISTA', current_date + emi,
       CASE WHEN recebido > 0 THEN 1 END, CASE WHEN baixa IS NOT NULL THEN 'FATURISTA' END,
       CASE WHEN origem = 'D' THEN 1 ELSE 0 END
  FROM (VALUES
    (1, 1, '61210/1', 5001, 6, 1, 237, 1, -5, 1, 8120.00, 0, NULL::int, 'F', 81),
    (2, 1, '61210/2', 5001, 6, 1, 237, 1, -5, 31, 8120.00, 0, NULL, 'F', 81),
    (3, 1, '61211/1', 5002, 6, 1, 341, 1, -7, 0, 11342.80, 0, NULL, 'F', 82),
    (4, 1, '61212/1', 5003, 1, 2, NULL, 1, -9, 1, 1640.25, 0, NULL, 'F', NULL),
    (5, 1, '61213/1', 5011, 6, 1, 237, 1, -21, -1, 27415.60, 0, NULL, 'F', 81),
    (6, 1, '61213/2', 5011, 6, 1, 237, 1, -21, 9, 27415.60, 10000.00, NULL, 'F', 81),
    (7, 1, '61214/1', 5012, 4, 1, 399, 1, -33, -3, 6480.00, 6480.00, -3, 'F', 82),
    (8, 1, '61215/1', 5002, 6, 1, 341, 1, -45, -15, 12975.40, 12975.40, -14, 'F', 82),
    (9, 1, '61216/1', 5001, 6, 1, 237, 1, -52, -22, 19800.00, 19800.00, -20, 'F', 81),
    (10, 1, '61217/1', 5003, 2, 2, NULL, 1, -14, -4, 2250.00, 1200.00, NULL, 'F', NULL),
    (11, 1, 'EXP-2655', 5013, 7, 3, NULL, 2, -18, 42, 54200.00, 0, NULL, 'F', NULL),
    (12, 1, 'EXP-2601', 5013, 7, 3, NULL, 2, -75, -15, 47300.00, 47300.00, -16, 'F', NULL),
    (13, 1, 'D-0420', 5012, 3, 2, NULL, 1, -2, 1, 760.00, 0, NULL, 'D', NULL),
    (14, 1, 'D-0421', 5003, 2, 2, NULL, 1, -6, -1, 1315.50, 0, NULL, 'D', NULL),
    (15, 1, 'D-0422', 5011, 3, 2, NULL, 1, -40, -25, 980.00, 980.00, -24, 'D', NULL),
    (16, 1, 'P-0081', 5011, 7, 2, NULL, 1, 0, 75, 6500.00, 0, NULL, 'P', NULL),
    (17, 1, 'P-0082', 5001, 7, 2, NULL, 1, 0, 90, 14000.00, 0, NULL, 'P', NULL),
    (18, 1, 'CT-118/03', 5002, 5, 1, 341, 1, -28, 2, 9500.00, 0, NULL, 'T', 82),
    (19, 1, 'CT-118/02', 5002, 5, 1, 341, 1, -58, -28, 9500.00, 9500.00, -27, 'T', 82),
    (20, 1, 'AD-0031', 5012, 3, 2, NULL, 1, -4, 26, 3000.00, 0, NULL, 'A', NULL),
    (21, 1, 'CV-0009', 5011, 6, 1, 237, 1, -11, 19, 15730.00, 0, NULL, 'O', 81),
    (22, 1, '61218/1', 5012, 4, 1, 399, 1, -1, 29, 7990.00, 0, NULL, 'F', 82),
    (23, 1, '61219/1', 5001, 6, 4, 237, 1, -3, 1, 4380.00, 0, NULL, 'F', 81),
    (24, 1, '61220/1', 5002, 6, 1, 341, 1, -19, -9, 8840.10, 0, NULL, 'F', 82),
    (25, 1, '61221/1', 5011, 6, 1, 237, 1, -26, -6, 31205.00, 31205.00, -6, 'F', 81),
    (26, 2, '3320/1', 5001, 6, 1, 237, 1, -8, 1, 9450.00, 0, NULL, 'F', 81),
    (27, 2, '3320/2', 5001, 6, 1, 237, 1, -8, 31, 9450.00, 0, NULL, 'F', 81),
    (28, 2, '3321/1', 5002, 6, 1, 341, 1, -16, 0, 6222.35, 0, NULL, 'F', 82),
    (29, 2, '3322/1', 5011, 4, 1, 399, 1, -30, -12, 18700.00, 0, NULL, 'F', 81),
    (30, 2, '3323/1', 5012, 4, 1, 399, 1, -42, -13, 7300.00, 3000.00, NULL, 'F', 82),
    (31, 2, '3305/1', 5003, 1, 2, NULL, 1, -55, -25, 2890.00, 2890.00, -25, 'F', NULL),
    (32, 2, '3306/1', 5001, 6, 1, 237, 1, -66, -36, 12100.00, 12100.00, -35, 'F', 81),
    (33, 2, 'D-1102', 5002, 3, 2, NULL, 1, -3, 12, 540.00, 0, NULL, 'D', NULL),
    (34, 2, 'D-1103', 5012, 2, 2, NULL, 1, -9, -2, 1275.00, 0, NULL, 'D', NULL),
    (35, 2, 'P-2041', 5011, 7, 2, NULL, 1, 0, 60, 8000.00, 0, NULL, 'P', NULL),
    (36, 2, 'CT-207/05', 5001, 5, 1, 237, 1, -20, 10, 4500.00, 0, NULL, 'T', 81),
    (37, 2, 'AD-0107', 5003, 3, 2, NULL, 1, -12, 18, 1800.00, 0, NULL, 'A', NULL),
    (38, 2, 'CV-0012', 5002, 6, 1, 341, 1, -14, 16, 6650.00, 0, NULL, 'O', 82),
    (39, 2, 'EXP-3015', 5013, 7, 3, NULL, 2, -10, 50, 38900.00, 0, NULL, 'F', NULL),
    (40, 2, '3324/1', 5011, 6, 1, 237, 1, -4, 26, 16480.00, 0, NULL, 'F', 81)
  ) v(n, e, numero, cli, esp, cob, banco, ind, emi, venc, valor, recebido, baixa, origem, rep);

-- A title of a load (its origin, client and companies stay as invoiced); a title collected through a
-- correspondent bank; a dollar title revalued in the national currency for profit and loss.
UPDATE zorva_fin.titulo_receber SET sequencial_romaneio = 4401 WHERE sequencial_titulo_receber = 7717;
UPDATE zorva_fin.titulo_receber SET banco_correspondente = 341, seq_conta_correspondente = 602
 WHERE sequencial_titulo_receber = 7719;
UPDATE zorva_fin.titulo_receber SET data_lucro_perda = current_date - 3, codigo_indice_lucro_perda = 1,
                                    valor_lucro_perda = 281840.00
 WHERE sequencial_titulo_receber = 7727;
UPDATE zorva_fin.titulo_receber SET situacao_aprovacao = 'P' WHERE sequencial_titulo_receber = 7750;
UPDATE zorva_fin.titulo_receber SET usuario_criacao = 'AUXILIAR_FATURAMENTO' WHERE sequencial_titulo_receber = 7753;

-- The document each invoiced title belongs to.
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_pedido)
SELECT sequencial_titulo_receber, 6000 + sequencial_titulo_receber - 7700
  FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber BETWEEN 7717 AND 7756 AND origem = 'F';

-- Receipts: by bank movement (credited the same day), in cash, by cheque, on an invoice, and one
-- awaiting approval.
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, tipo_movimento, documento,
                                          data_movimento, valor)
VALUES (60901, 601, 'TED', '771022', current_date - 10, 10000.00),
       (60902, 601, 'TED', '771035', current_date - 3, 6480.00),
       (60903, 602, 'DEP', '440917', current_date - 20, 19835.50),
       (60904, 601, 'TED', '771080', current_date - 27, 9405.00),
       (60905, 602, 'DEP', '441102', current_date - 1, 3000.00);
INSERT INTO zorva_fin.recebimento_titulo
  (id_recebimento_titulo, sequencial_titulo_receber, id_movimento_bancario, data_recebimento, usuario,
   codigo_tipo_baixa, valor, acrescimo1, desconto1, valor_liquido, codigo_indice)
VALUES (9801, 7722, 60901, current_date - 10, 'FATURISTA', 1, 10000.00, 0, 0, 10000.00, 1),
       (9802, 7723, 60902, current_date - 3, 'FATURISTA', 1, 6480.00, 0, 0, 6480.00, 1),
       (9803, 7724, NULL, current_date - 14, 'FATURISTA', 3, 12975.40, 0, 0, 12975.40, 1),
       (9804, 7725, 60903, current_date - 20, 'FATURISTA', 1, 19800.00, 35.50, 0, 19835.50, 1),
       (9805, 7726, NULL, current_date - 5, 'FATURISTA', 3, 1200.00, 0, 0, 1200.00, 1),
       (9806, 7735, 60904, current_date - 27, 'FATURISTA', 1, 9500.00, 0, 95.00, 9405.00, 1),
       (9807, 7741, NULL, current_date - 6, 'FATURISTA', 3, 31205.00, 0, 0, 31205.00, 1),
       (9808, 7746, 60905, current_date - 1, 'FATURISTA', 1, 3000.00, 0, 0, 3000.00, 1);
INSERT INTO zorva_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, numero_cheque, codigo_banco, codigo_agencia,
                                  numero_conta, id_transacao_liquidacao)
VALUES (9901, 2, '000815', 237, '1207', '40331-2', 'CHQ-2026-0815'),
       (9902, 2, '000816', 237, '1207', '40331-2', 'CHQ-2026-0816');
INSERT INTO zorva_fin.recebimento_titulo_cheque
  (id_recebimento_titulo_cheque, sequencial_titulo_receber, data_recebimento, usuario, codigo_tipo_baixa, valor,
   valor_liquido, codigo_indice)
VALUES (9911, 7747, current_date - 25, 'FATURISTA', 2, 2890.00, 2890.00, 1),
       (9912, 7748, current_date - 35, 'FATURISTA', 2, 12100.00, 12100.00, 1);
INSERT INTO zorva_fin.link_recebimento_cheque (id_recebimento_titulo_cheque, sequencial_cheque_pre)
VALUES (9911, 9901), (9912, 9902);
INSERT INTO zorva_fin.recebimento_fatura
  (id_recebimento_fatura, sequencial_titulo_receber, data_recebimento, usuario, codigo_tipo_baixa, valor,
   valor_liquido, valor_cotacao, numero_fatura, data_pagamento, observacao)
VALUES (9921, 7728, current_date - 16, 'FATURISTA', 1, 47300.00, 47300.00, 5.2870, 'FAT-EXP-2601',
        current_date - 16, 'Recebimento do contrato de câmbio 2026/118.');
INSERT INTO zorva_ger.recebimento_fatura_wf
  (id_recebimento_fatura_wf, sequencial_titulo_receber, data_recebimento, usuario, codigo_tipo_baixa, valor,
   valor_liquido, numero_fatura, situacao)
VALUES (9931, 7727, current_date - 1, 'FATURISTA', 1, 20000.00, 20000.00, 'FAT-EXP-2655', 'P');

-- Slips of some of the new titles, and one whose last batch found no slip account.
INSERT INTO zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, origem)
VALUES (3211, 7717, 'A'), (3212, 7718, 'A'), (3213, 7719, 'A'), (3214, 7742, 'A');
INSERT INTO zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem)
VALUES (3311, 7720, 'Cliente sem endereço de cobrança cadastrado.');
