-- The payables' history and payment modality lines of the demo plant (invented names and numbers;
-- dates relative to the day the database is made): paying banks with and without electronic
-- remittance, suppliers' account types and PIX keys, the GPS codes in use, titles paid in reais
-- and in dollars, a reversed payment, an invoice payment by a goods return and one awaiting
-- approval, an advance compensated three ways, a conversion, cancelled electronic payments and
-- settlements, and modality lines of Banco do Brasil, Itaú, Bradesco and Santander.

UPDATE zorva.config_zorva SET conta_moeda_internacional = 0, validar_cnpj_cpf = 1;
UPDATE zorva_fin.parametros SET qtde_aprovacao_financeira = 2, ocorrencia_adiantamento = 691 WHERE codigo_empresa = 1;

-- Paying banks: the ones that remit electronic payments have a remittance layout; 104 pays
-- nothing electronically and has no tab.
INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES
  (1, 'Banco Federal Agrícola S.A.'), (33, 'Banco Meridional Paulista S.A.'), (41, 'Banco do Pampa S.A.'),
  (104, 'Caixa Popular de Poupança'), (756, 'Banco Cooperativo Sertanejo S.A.')
ON CONFLICT (codigo_banco) DO NOTHING;
UPDATE zorva_fin.banco SET remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'CNAB 240'
 WHERE codigo_banco IN (1, 33, 41, 237, 341, 756);
UPDATE zorva_fin.banco SET remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'PAGFOR 500'
 WHERE codigo_banco = 399;

-- Suppliers' account types and PIX keys.
UPDATE zorva_mat.fornecedor SET tipo_conta = '1', tipo_chave = '03', chave_pix = '12345678000195'
 WHERE codigo_fornecedor = 6101;
UPDATE zorva_mat.fornecedor SET tipo_conta = '2', tipo_chave = '02', chave_pix = 'FINANCEIRO@POSTOCERRADO.COM.BR',
       codigo_agencia = '1520', digito_agencia = '3', conta_corrente = '77812', digito_conta_corrente = '4'
 WHERE codigo_fornecedor = 6102;
UPDATE zorva_mat.fornecedor SET tipo_conta = '1', codigo_agencia = '0331', digito_agencia = '7',
       conta_corrente = '1044', digito_conta_corrente = '2'
 WHERE codigo_fornecedor = 6104;

-- The GPS payment codes the plant uses.
INSERT INTO zorva_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, descricao) VALUES
  (1, '2100', 'Empresas em Geral CNPJ'),
  (2, '2607', 'Recolhimento sobre a Comercialização de Produto Rural CNPJ'),
  (3, '2631', 'Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ')
ON CONFLICT DO NOTHING;

-- Bank movements: reconciled payments in reais, a dollar payment, a reversal.
UPDATE zorva_fin.movimento_bancario SET situacao = 'C', usuario = 'FATURISTA', data_criacao = data_movimento
 WHERE id_movimento_bancario IN (60101, 60102);
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, tipo_movimento, documento,
                                          data_movimento, valor, situacao, usuario, data_criacao)
VALUES (60201, 602, 'TED', '000311', current_date - 9, 2150.00, NULL, 'FATURISTA', current_date - 9 + time '09:30'),
       (60202, 602, 'TED', '000312', current_date - 4, 2500.00, 'C', 'FATURISTA', current_date - 4 + time '10:10'),
       (60203, 601, 'TED', '000401', current_date - 12, 900.00, 'C', 'FATURISTA', current_date - 12 + time '15:00'),
       (60204, 601, 'EST', '000402', current_date - 11, 900.00, NULL, 'GERENTE_FINANCEIRO',
        current_date - 11 + time '08:20');
UPDATE zorva_fin.pagamento_titulo SET usuario = 'FATURISTA', data_criacao = data_pagamento + time '11:00',
       moeda_pagamento = 1, valor_liquido = valor
 WHERE id_pagamento_titulo BETWEEN 60101 AND 60106;

-- Title 20 (US$ 4.300,00) paid in two dollar payments; title 13 paid in part and a payment reversed.
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, id_movimento_bancario,
                                        codigo_tipo_baixa, data_pagamento, valor, valor_juros, valor_liquido,
                                        moeda_pagamento, valor_cotacao, observacao, usuario, data_criacao)
VALUES (60201, 20, 60201, 1, current_date - 9, 2150.00, 0, 2150.00, 2, 5.381200, 'Primeira parcela do contrato',
        'FATURISTA', current_date - 9 + time '09:30'),
       (60202, 20, 60202, 1, current_date - 4, 1000.00, 12.50, 1012.50, 2, 5.402100, NULL, 'FATURISTA',
        current_date - 4 + time '10:10');
INSERT INTO zorva_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, id_movimento_gerado,
                                         data_estorno, usuario, data_criacao)
VALUES (601, 60203, 60204, current_date - 11, 'GERENTE_FINANCEIRO', current_date - 11 + time '08:20');
INSERT INTO zorva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_titulo_pagar, codigo_tipo_baixa,
                                                valor, valor_liquido, moeda_pagamento)
VALUES (601, 13, 1, 900.00, 900.00, 1);

-- Title 22 paid by the abatement of a goods return; title 39 by an invoice payment awaiting approval.
INSERT INTO zorva_mat.nota_devolucao (id_nota_devolucao, codigo_empresa, nota_saida) VALUES (601, 1, 88412);
INSERT INTO zorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, codigo_tipo_baixa, data_pagamento,
                                        valor, valor_liquido, usuario, data_criacao)
VALUES (60101, 22, 1, current_date - 3, 640.00, 640.00, 'FATURISTA', current_date - 3 + time '14:00');
INSERT INTO zorva_mat.nota_devolucao_abatimento (id_nota_devolucao, id_pagamento_fatura) VALUES (601, 60101);
INSERT INTO zorva_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao,
                                           codigo_tipo_baixa, data_pagamento, valor, valor_liquido, usuario,
                                           data_criacao)
VALUES (601, 39, 'P', 1, current_date, 330.00, 330.00, 'FATURISTA', current_date + time '09:00');

-- Advance 16 compensated by a reimbursement and by paying title 14; the occurrence that marks a
-- compensation.
INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento)
VALUES (691, 'Compensação de adiantamento', 'N') ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiantamento, sequencial_titulo_pagar,
                                                      sequencial_titulo_adiantamento, valor_pago, data_baixa)
VALUES (601, 14, 16, 1200.00, current_date - 7);

-- A conversion: titles 29 and 31 converted into title 17.
INSERT INTO zorva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data, valor)
VALUES (601, 1, current_date - 20, 2100.00);
INSERT INTO zorva_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_conversao, sequencial_titulo_pagar,
                                            tipo, valor)
VALUES (60101, 601, 29, 'O', 1400.00), (60102, 601, 31, 'O', 700.00), (60103, 601, 17, 'D', NULL);

-- A cancelled electronic payment of title 1 and a cancelled settlement of title 3.
INSERT INTO zorva_fin.pagamento_eletronico (id_pagamento_eletronico, codigo_empresa, numero_pagamento, data_pagamento)
VALUES (601, 1, 4471, current_date - 15);
INSERT INTO zorva_fin.historico_cancelamento_pagfor (id_historico_cancelamento_pagfor, sequencial_titulo_pagar,
                                                     id_pagamento_eletronico, id_titulo_pagar_modalidade, retorno,
                                                     data_baixa, usuario, data)
VALUES (601, 1, 601, 604, 'R', current_date - 15, 'GERENTE_FINANCEIRO', current_date - 14 + time '16:40');
INSERT INTO zorva_fin.historico_cancelamento_liquida (id_historico_cancelamento, tipo, id_documento, codigo_empresa,
                                                      data_criacao, usuario, data_baixa, valor)
VALUES (601, 'P', 3, 1, current_date - 29 + time '17:05', 'GERENTE_FINANCEIRO', current_date - 30, 3200.00);

-- Modality lines: Banco do Brasil credit and slip, Itaú PIX key and QR code, Bradesco CNAB 240 bill
-- with barcode, Santander tax; line 604 rejected by the bank, line 603 with its payment.
UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = 748, codigo_agencia_fornecedor = '0101',
       conta_corrente_fornecedor = '100200', digito_conta_fornecedor = '5', tipo_pessoa_favorecido = 'J',
       razao_social_favorecido = 'Transportadora Rota Pantaneira Ltda', cnpj_cpf_favorecido = '12345678000195'
 WHERE id_titulo_pagar_modalidade IN (602, 603, 604);
INSERT INTO zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
                                                 id_titulo_pagar_modalidade, retorno, data_envio)
VALUES (602, 1, 604, 'R', current_date - 15);
UPDATE zorva_fin.pagamento_titulo SET id_titulo_pagar_modalidade = NULL WHERE id_pagamento_titulo = 60105;
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
                                               modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade,
                                               razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
                                               codigo_banco_fornecedor, codigo_agencia_fornecedor,
                                               digito_agencia_fornecedor, conta_corrente_fornecedor,
                                               digito_conta_fornecedor, finalidade_doc, tipo_conta, tipo_chave,
                                               chave_pix, pix_qrcode, codigo_barra_boleto, data_vencimento_boleto,
                                               data_pagamento_boleto, codigo_banco, codigo_indice,
                                               valor_receita_bruta_acumulada, pagamento_fgts, valor_outras_entidades,
                                               id_parametro_pagamento_inss, exercicio)
VALUES (611, 2, 8000.00, '01', 'Crédito em Conta Corrente', 1, 'Posto Cerrado Combustíveis Ltda', 'J',
        '23456789000195', 1, '1520', '3', '77812', '4', '20', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0, 0,
        NULL, NULL),
       (612, 2, 4380.45, '31', 'Pagamento de Títulos de outros Bancos', 1, 'Posto Cerrado Combustíveis Ltda', 'J',
        '23456789000195', 341, NULL, NULL, NULL, NULL, '98', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0, 0,
        NULL, NULL),
       (613, 4, 1980.00, '45', 'PIX TRANSFERÊNCIA', 341, 'Laboratório Veterinário Vida Animal Ltda', 'J',
        '67890123000116', NULL, NULL, NULL, NULL, NULL, '20', '01', '03', '67890123000116', NULL, NULL, NULL, NULL,
        NULL, 1, 0, 0, 0, NULL, NULL),
       (614, 5, 2750.00, '47', 'PIX QR-CODE', 341, 'Posto Cerrado Combustíveis Ltda', 'J', '23456789000195', NULL,
        NULL, NULL, NULL, NULL, '20', '01', NULL, NULL,
        '00020126580014BR.GOV.BCB.PIX0136POSTOCERRADO5204000053039865802BR5925POSTO CERRADO COMBUSTIVEIS6009CAMPOGRANDE',
        NULL, NULL, NULL, NULL, 1, 0, 0, 0, NULL, NULL),
       (615, 6, 6400.00, '11', 'Pagamento de Contas e Tributos com Código de Barras' || chr(9), 237,
        'Transportadora Rota Pantaneira Ltda', 'J', '12345678000195', NULL, NULL, NULL, NULL, NULL, '98', '1', NULL,
        NULL, NULL, '83640000001640000040001122334455667788990011', current_date + 5, current_date + 5, 237, 1, 0, 0,
        0, NULL, NULL),
       (616, 23, 1210.00, '17', 'Tributo - GPS (Guia da Previdência Social)', 33, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, '98', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0, 0, 1, '112026');
-- Title 9's slip line was paid through its line.
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, id_movimento_bancario,
                                        id_titulo_pagar_modalidade, codigo_tipo_baixa, data_pagamento, valor,
                                        valor_liquido, moeda_pagamento, usuario, data_criacao)
VALUES (60301, 9, NULL, 603, 1, current_date - 1, 3300.00, 3300.00, 1, 'FATURISTA', current_date - 1 + time '13:00');
-- Paying banks with tabs of their own: a branch network with its branches, a bank of tax
-- payments by GPS; a cheque line of title 19 to be drawn at the Belo Horizonte branch, an
-- administrative credit of title 20 through the HSBC tab and a GPS of title 21 through Unibanco's.
INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES
  (409, 'Banco União do Comércio S.A.', 'PAGFOR', 'CNAB 240'),
  (745, 'Banco Metrópole Internacional S.A.', 'PAGFOR', 'CNAB 240')
ON CONFLICT (codigo_banco) DO UPDATE SET remessa_pagamento_eletronico = excluded.remessa_pagamento_eletronico,
                                         leiaute_pagfor = excluded.leiaute_pagfor;
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
                                               modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade,
                                               razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
                                               codigo_banco_fornecedor, codigo_agencia_fornecedor,
                                               digito_agencia_fornecedor, conta_corrente_fornecedor,
                                               digito_conta_fornecedor, finalidade_doc, tipo_conta, codigo_compensacao,
                                               codigo_filial, codigo_indice, valor_receita_bruta_acumulada,
                                               pagamento_fgts, valor_outras_entidades, tipo_documento,
                                               codigo_receita_tributo, tipo_contribuinte, exercicio)
VALUES (617, 19, 3000.00, '073', 'Cheque administrativo', 745, 'Posto Cerrado Combustíveis Ltda', 'J',
        '23456789000195', 745, '0091', NULL, NULL, NULL, NULL, '1', NULL, '009', 1, 0, 0, 0, NULL, NULL, NULL, NULL),
       (618, 20, 4300.00, '02', 'Crédito Administrativo', 399, 'Laboratório Veterinário Vida Animal Ltda', 'J',
        '67890123000116', 399, '0077', '3', NULL, NULL, '20', '1', NULL, NULL, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
       (619, 21, 2500.00, '07', 'Tributo - GPS (Guia da Previdência Social)', 409, 'Posto Cerrado Combustíveis Ltda',
        'J', '23456789000195', NULL, NULL, NULL, NULL, NULL, '6', '1', '5', NULL, 1, 0, 0, 0, '3', '2100', '1',
        '112026');
-- The wallets of the open titles with lines: what their lines do not cover yet.
UPDATE zorva_fin.titulo_pagar t
   SET valor_carteira = greatest(t.valor - coalesce((SELECT sum(m.valor) FROM zorva_fin.titulo_pagar_modalidade m
                                                     WHERE m.sequencial_titulo_pagar = t.sequencial_titulo_pagar), 0), 0)
 WHERE t.data_baixa IS NULL AND t.sequencial_titulo_pagar < 100;
