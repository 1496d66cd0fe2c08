-- Titles whose slips the clerk replaces from the editor's "Boleto" tab (stand-in
-- ex_boleto_complementar, company 1): each carries the instruction that withdraws it from the bank
-- ("Pedido de baixa") and a stored slip. 12345/1 (8401) is partly received and overdue: its
-- complementary title for what is still due is proposed as 12345-3, since 12345-2 (8402) exists
-- for the same client and species. 12346/1 (8403), due in five days and with nothing received,
-- gets a substitute; so do 12347/1 (8404), whose account and collection type are not homologated
-- for slip printing, and 12348/1 (8405), whose account registers its slips with the outside slip
-- registration service (remittance type "PM").

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, sequencial_conta_corrente,
   codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa,
   mora_diaria, codigo_representante, usuario_criacao, data_criacao, codigo_tipo_baixa, manual, numero_titulo_banco,
   observacao)
SELECT 8400 + n, 1, 1, numero, 5002, 6, 1001, cob, banco, conta, 1, current_date + emi, current_date + venc,
       current_date + venc, valor, recebido, 'F', round(valor * 0.02, 2), round(valor * 0.00033, 4), 82, 'FATURISTA',
       current_date + emi, CASE WHEN recebido > 0 THEN 1 END, 0, nosso, obs
  FROM (VALUES
    (1, '12345/1', 8952, 237, 8952, -40, -10, 12400.00, 4000.00, '00000840101', 'Carne bovina desossada - pedido 7730.'),
    (2, '12345-2', 8952, 237, 8952, -40, 20, 12400.00, 0, NULL, 'Carne bovina desossada - pedido 7730.'),
    (3, '12346/1', 8952, 237, 8952, -25, 5, 8750.00, 0, '00000840301', 'Miúdos congelados - pedido 7741.'),
    (4, '12347/1', 1, 237, 611, -20, 12, 5320.40, 0, '00000840401', 'Couro salgado - pedido 7745.'),
    (5, '12348/1', 8951, 1, 641, -15, 18, 9960.00, 0, '00000840501', 'Sebo industrial - pedido 7752.'))
    AS t(n, numero, cob, banco, conta, emi, venc, valor, recebido, nosso, obs);

-- The withdrawal from the bank, asked for each of them.
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca)
SELECT nextval('zorva_fin.sq_instrucao_titulo'), t, 14
  FROM unnest(ARRAY[8401, 8403, 8404, 8405]) AS t;

-- Their slips as stored when they were first printed.
INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem,
   valor_boleto)
SELECT 3240 + n, 8400 + n, 'Tit' || (8400 + n) || '.pdf', 'FATURISTA', localtimestamp(0) - interval '20 days', 'M',
       valor
  FROM (VALUES (1, 12400.00), (3, 8750.00), (4, 5320.40), (5, 9960.00)) AS b(n, valor);
UPDATE zorva_fin.titulo_receber SET id_integracao_plugboleto = 'pb-5e21d0a4-8405', tipo_remessa = 'PM'
 WHERE sequencial_titulo_receber = 8405;
