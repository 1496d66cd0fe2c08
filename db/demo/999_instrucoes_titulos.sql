-- Collection instructions of the demo plant ("Instruções") and the instalments of its titles: the
-- instruction types of every complement kind (a date, a text, a number, no entry and none), one
-- that changes the collection type, one that goes to the bank, one not offered on titles and one
-- only the manager may give; a second "CO" collection type of another bank without electronic
-- instructions; company 1's instruction ceiling, return codes and instalment numbering; a closed
-- load list whose orders' titles go to the bank; a few instructions given; and titles numbered
-- "12345/1", "A-3-10" and "4567" to split into instalments.

INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, complemento,
                                          tipo_complemento, gera_remessa, visivel_titulo_receber) VALUES
  (10, 'Prorrogar vencimento', NULL, 1, 'D', 1, 1),
  (11, 'Alterar dados do sacado', NULL, 1, 'C', 0, 1),
  (12, 'Conceder abatimento', NULL, 1, 'N', 1, 1),
  (13, 'Sustar protesto', NULL, 1, 'V', 1, 1),
  (14, 'Pedido de baixa', NULL, 0, NULL, 1, 1),
  (15, 'Alterar espécie de cobrança', 'I', 1, 'C', 0, 0),
  (16, 'Abatimento por devolução parcial', NULL, 1, 'N', 1, 0),
  (17, 'Abatimento por devolução integral', NULL, 1, 'N', 1, 0),
  (18, 'Abatimento de devolução por depósito', NULL, 1, 'N', 0, 0),
  (19, 'Classificação sem envio ao banco', NULL, 1, 'N', 0, 0),
  (20, 'Classificação com envio ao banco', NULL, 1, 'N', 1, 0),
  (21, 'Protesto judicial (gerência)', NULL, 0, NULL, 1, 1),
  (30, 'Cancelar negativação (fora do teto)', NULL, 0, NULL, 0, 1);
UPDATE zorva_fin.instrucao_cobranca SET complemento = 0, visivel_titulo_receber = 1 WHERE codigo_instrucao_cobranca IN (1, 2);
-- Only the financial manager may have a title protested in court.
INSERT INTO zorva_fin.instrucao_cobranca_usuario (codigo_instrucao_cobranca, username) VALUES (21, 'GERENTE_FINANCEIRO');

-- Collection through Banco Horizonte, which takes no electronic instructions.
INSERT INTO zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, cobranca_eletronica,
                                        percentual_mora_diaria, multa, sequencial_especie_titulo)
VALUES (6, 'COBRANÇA HORIZONTE', 'CO', 341, 0, 0.0400, 2.50, 21);
SELECT setval('zorva_fin.sq_especie_cobranca', 6);
INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome)
VALUES (621, 341, '0815', '2', 'Agência Horizonte Campo Grande');
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,
                                      sequencial_agencia, nome, codigo_empresa, ativa)
VALUES (621, 341, '30456', '7', 621, 'Cobrança Horizonte - Matriz', 1, 'S');

-- The kind of title the bank collects by remittance.
INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, remessa_bancaria)
VALUES (21, 'DBR', 'Duplicata em cobrança bancária', 1);
UPDATE zorva_fin.parametros
   SET codigo_instrucao_cobranca = 21, codigo_instrucao_parcial = 16, codigo_instrucao_integral = 17,
       instrucao_parcial_deposito = 18, instrucao_integral_deposito = 18, classificacao_sem_envio = 19,
       classificacao_com_envio = 20, devolucao_outra_venda_c_envio = 12, devolucao_outra_venda_s_envio = 18,
       codigo_bonificacao = 12, separador_sufixo_parcela = '-'
 WHERE codigo_empresa = 1;
UPDATE zorva_fin.parametros SET separador_sufixo_parcela = '/', formato_sufixo_parcela = '00' WHERE codigo_empresa = 2;
UPDATE zorva.config_zorva SET calculo_multa = 'METODO_C';

-- Load list 503, closed yesterday, with the orders of two bank-collected titles.
INSERT INTO zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, data_romaneio, distribuir, data_baixa)
VALUES (503, 1, current_date - 3, 0, current_date - 1);
INSERT INTO zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio, codigo_cliente,
                              id_especie_cobranca, reentrega)
VALUES (8111, 1, 3111, 503, 5011, 1, 0), (8112, 1, 3112, 503, 5001, 1, 0);
INSERT INTO zorva_ven.item_romaneio (sequencial_item_romaneio, sequencial_romaneio, sequencial_pedido)
VALUES (1, 503, 8111), (2, 503, 8112);

-- Titles to split into instalments and to instruct, of company 1.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, numero_titulo_banco, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa, mora_diaria, observacao,
   usuario_criacao, data_criacao, manual)
VALUES
  (7801, 1, 1, '12345/1', '0001234501', 5011, 1, 1001, 1, 237, 1, current_date - 4, current_date + 26,
   current_date + 26, 3250.00, 0, 'D', 65.00, 1.0725, 'Contrato de fornecimento mensal', 'FATURISTA', current_date - 4, 1),
  (7802, 1, 1, 'A-3-10', '0001234502', 5001, 1, 1001, 1, 237, 1, current_date - 6, current_date + 24,
   current_date + 24, 1800.00, 0, 'D', 36.00, 0.5940, NULL, 'FATURISTA', current_date - 6, 1),
  (7803, 1, 1, '4567', NULL, 5002, 2, 1001, 6, 341, 1, current_date - 2, current_date + 28,
   current_date + 28, 940.00, 0, 'D', 23.50, 0.3760, NULL, 'FATURISTA', current_date - 2, 1),
  (7804, 1, 1, '62410/1', '0001241001', 5011, 21, 1001, 1, 237, 1, current_date - 3, current_date + 27,
   current_date + 27, 18420.60, 0, 'F', 368.41, 6.0788, NULL, 'FATURISTA', current_date - 3, 0),
  (7805, 1, 1, '62411/1', '0001241101', 5001, 21, 1001, 1, 237, 1, current_date - 3, current_date + 27,
   current_date + 27, 9315.00, 0, 'F', 186.30, 3.0740, NULL, 'FATURISTA', current_date - 3, 0);
INSERT INTO zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, sequencial_titulo_receber,
                                                     sequencial_pedido)
VALUES (nextval('zorva_fin.sq_relacionamento_titulo_receb'), 7804, 8111),
       (nextval('zorva_fin.sq_relacionamento_titulo_receb'), 7805, 8112);

-- Instructions given last week: a due-date extension and a change of collection type.
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, codigo_instrucao_cobranca,
                                        sequencial_titulo_receber, data, usuario, complemento, observacao,
                                        seq_conta_corrente)
SELECT nextval('zorva_fin.sq_instrucao_titulo'), i.codigo, t.sequencial_titulo_receber, current_date - 7, NULL,
       i.complemento, i.observacao, i.conta
  FROM (VALUES ('12345/1', 10, to_char(current_date + 40, 'DD/MM/YYYY'), 'Cliente pediu mais prazo', NULL::numeric),
               ('4567', 15, '6', 'Passa a ser cobrado pelo Banco Horizonte', 621)) i(numero, codigo, complemento,
                                                                                   observacao, conta)
  JOIN zorva_fin.titulo_receber t ON t.numero_titulo = i.numero AND t.codigo_empresa = 1;
