-- A dollar title of the demo plant typed by hand ("Diversos"), received partly in dollars and in
-- euros through the bank and partly on an invoice settled by an exchange contract, so that
-- "Histórico Recebimento" shows its receipts with the amounts received in each currency; the
-- receipts of the other demo titles were taken in their own currency.

UPDATE zorva_fin.recebimento_titulo SET moeda_recebimento = coalesce(codigo_indice, 1);
UPDATE zorva_fin.recebimento_titulo_cheque SET moeda_recebimento = coalesce(codigo_indice, 1);

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, origem, usuario_criacao, data_criacao, manual,
   situacao_aprovacao, numero_titulo_banco)
VALUES (7790, 1, 1, 'EXP-2702', 5013, 7, 1001, 3, 2, current_date - 30, current_date + 15, current_date + 15,
        60000.00, 30000.00, 'D', 'FATURISTA', current_date - 30, 1, 'P', '.');

INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, tipo_movimento, documento,
                                          data_movimento, valor)
VALUES (60911, 601, 'SWF', 'SW-26-0412', current_date - 12, 15000.00),
       (60912, 602, 'SWF', 'SW-26-0440', current_date - 6, 5000.00);
INSERT INTO zorva_fin.recebimento_titulo
  (id_recebimento_titulo, sequencial_titulo_receber, id_movimento_bancario, data_recebimento, usuario,
   codigo_tipo_baixa, valor, acrescimo1, desconto1, valor_liquido, codigo_indice, moeda_recebimento, valor_cotacao)
VALUES (9841, 7790, 60911, current_date - 12, 'FATURISTA', 1, 15000.00, 0, 0, 15000.00, 2, 2, 5.361200),
       (9842, 7790, 60912, current_date - 6, 'FATURISTA', 1, 5000.00, 0, 0, 5000.00, 4, 4, 5.897500);

-- The invoice receipt of 10.000,00 dollars closed by the exchange contract CC-90412/26.
INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, numero_contrato, data_contrato, valor_cambio)
VALUES (602, 'CC-90412/26', current_date - 9, 5.321000);
INSERT INTO zorva_fin.recebimento_fatura
  (id_recebimento_fatura, sequencial_titulo_receber, data_recebimento, usuario, codigo_tipo_baixa, valor,
   valor_liquido, valor_cotacao, numero_fatura, data_pagamento, observacao)
VALUES (9922, 7790, current_date - 9, 'FATURISTA', 1, 10000.00, 10000.00, 5.3210, 'FAT-EXP-2702',
        current_date - 9, 'Recebimento pelo contrato de câmbio CC-90412/26.');
INSERT INTO zorva_fin.movimento_contrato_cambio
  (id_movimento_contrato_cambio, id_contrato_cambio, id_recebimento_fatura, data_movimento, valor, taxa_conversao)
VALUES (9951, 602, 9922, current_date - 9, 10000.00, 5.321000);
