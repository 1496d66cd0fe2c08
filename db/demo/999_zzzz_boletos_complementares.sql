-- Titles whose slips the clerk replaces from the editor's "Boleto" tab (stand-in
-- ex_boleto_complementar, company 1), each with a stored slip and the instruction that withdraws it
-- from the bank ("Pedido de baixa"). 61210/1 (7717) was partly received at the bank and is collected
-- through the homologated account of Banco Cerrado: its complementary title for what is still due
-- is proposed as 61210-3, since its second instalment is numbered 61210-2 (7718), which gets a
-- substitute. 61211/1 (7719) of bank 341, whose accounts are not homologated for slip printing,
-- and 61311/1 (8311), whose account registers its slips with the outside slip registration
-- service (remittance type "PM"), get substitutes too. No title is added: the demo's receivables
-- keep their pages.

UPDATE zorva_fin.titulo_receber
   SET id_especie_cobranca = 8952, sequencial_conta_corrente = 8952,
       numero_titulo = CASE sequencial_titulo_receber WHEN 7718 THEN '61210-2' ELSE numero_titulo END,
       valor_recebido = CASE sequencial_titulo_receber WHEN 7717 THEN 3000.00 ELSE valor_recebido END,
       codigo_tipo_baixa = CASE sequencial_titulo_receber WHEN 7717 THEN 1 ELSE codigo_tipo_baixa END
 WHERE sequencial_titulo_receber IN (7717, 7718);

INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, data_recebimento, usuario,
                                          data_criacao, codigo_tipo_baixa, valor, valor_liquido)
VALUES (nextval('zorva_fin.sq_recebimento_titulo'), 7717, current_date - 2, 'FATURISTA', localtimestamp(0) - interval '2 days',
        1, 3000.00, 3000.00);

INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca)
SELECT nextval('zorva_fin.sq_instrucao_titulo'), t, 14
  FROM unnest(ARRAY[7717, 7718, 7719, 8311]) AS t;
