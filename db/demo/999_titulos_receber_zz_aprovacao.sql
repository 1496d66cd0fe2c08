-- Approval of manual receivable titles and the instructions of one title ("Detalhes do Título a
-- Receber"): company 1 demands approval of its manual titles, with four manual titles in each
-- approval situation (being edited, waiting, approved, reproved) and an approval document of the
-- one waiting; instruction kinds that update the title (a rebate and a discount), one that needs
-- approval; the title being edited has two updating instructions, one already sent in a bank
-- remittance and one answered by the bank's return, seen and approved, beside an instruction made
-- by a financial return and one that may still be deleted; the employee of the demo clerk may
-- delete instructions, the second clerk's may not.

UPDATE zorva_fin.parametros SET obrig_aprov_receber_manuais = 1 WHERE codigo_empresa = 1;
UPDATE zorva.config_zorva SET aprovacao_pagamento = 1;
UPDATE zorva_rh.funcionario SET permite_excluir_instrucoes = 1 WHERE username = 'FATURISTA';
UPDATE zorva_rh.funcionario SET permite_excluir_instrucoes = 0 WHERE username = 'AUXILIAR_FATURAMENTO';

INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, complemento,
                                          tipo_complemento, gera_remessa, visivel_titulo_receber, atualiza_titulo,
                                          necessita_aprovacao) VALUES
  (40, 'Conceder abatimento (atualiza o título)', 'A', 1, 'N', 1, 1, 1, 1),
  (41, 'Alterar desconto (atualiza o título)', 'T', 1, 'N', 1, 1, 1, 0),
  (42, 'Solicitar carta de anuência', NULL, 1, 'C', 0, 1, 0, 1);

-- Manual titles of company 1, one per approval situation.
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa, mora_diaria, desconto,
   observacao, usuario_criacao, data_criacao, manual, situacao_aprovacao, usuario_aprovacao, data_aprovacao)
VALUES
  (7871, 1, 1, 'D-0430', 5011, 3, 1001, 1, 237, 1, current_date - 6, current_date + 24, current_date + 24,
   4850.00, 0, 'D', 97.00, 1.6005, 0, 'Venda de couro salgado, lote 14.', 'FATURISTA', current_date - 6, 1, 'P',
   NULL, NULL),
  (7872, 1, 1, 'D-0431', 5002, 3, 1001, 1, 237, 1, current_date - 2, current_date + 28, current_date + 28,
   2360.00, 0, 'D', 47.20, 0.7788, 0, 'Venda de sebo industrial.', 'FATURISTA', current_date - 2, 1, 'N',
   NULL, NULL),
  (7873, 1, 1, 'D-0432', 5012, 3, 1001, 1, 237, 1, current_date - 9, current_date + 21, current_date + 21,
   1290.00, 0, 'D', 25.80, 0.4257, 0, 'Aluguel do pasto de espera.', 'FATURISTA', current_date - 9, 1, 'A',
   'GERENCIA', current_date - 8 + time '10:42'),
  (7874, 1, 1, 'D-0433', 5001, 3, 1001, 1, 237, 1, current_date - 5, current_date + 25, current_date + 25,
   9900.00, 0, 'D', 198.00, 3.2670, 0, 'Venda de farinha de osso.', 'FATURISTA', current_date - 5, 1, 'R',
   'GERENCIA', current_date - 4 + time '16:05');

-- The approval document of the title waiting for approval (a one-page PDF).
INSERT INTO zorva_fin.titulo_receber_anexo (id_titulo_receber_anexo, sequencial_titulo_receber, nome_relatorio,
                                            relatorio_aprovacao)
VALUES (nextval('zorva_fin.sq_titulo_receber_anexo'), 7872,
        'TR7812_' || to_char(current_date - 2 + time '09:15:30', 'DDMMYYYY_HH24MISS') || '.PDF',
        convert_to('%PDF-1.4' || chr(10) || '%%EOF', 'UTF8'));

-- A remittance and a return of the bank.
INSERT INTO zorva_fin.remessa (sequencial_remessa, numero_remessa, data_remessa)
VALUES (3101, 318, current_date - 5 + time '17:30');
INSERT INTO zorva_fin.retorno (sequencial_retorno, data_retorno)
VALUES (3201, current_date - 3 + time '08:10');

-- The instructions of D-0430, as they were created (the updating ones change the title as they go
-- in: its discount becomes 25,00 and its rebate 150,00).
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, codigo_instrucao_cobranca,
                                        sequencial_titulo_receber, data, usuario, complemento, observacao,
                                        data_criacao, usuario_criacao, sequencial_remessa, sequencial_retorno,
                                        situacao_aprovacao, id_boletim_ocorrencia_dev)
VALUES (nextval('zorva_fin.sq_instrucao_titulo'), 41, 7871, current_date - 6 + time '09:00', NULL, '25,00',
        'Desconto combinado para pagamento até o vencimento.', current_date - 6 + time '09:00', 'FATURISTA',
        3101, NULL, NULL, NULL),
       (nextval('zorva_fin.sq_instrucao_titulo'), 40, 7871, current_date - 5 + time '11:20', NULL, '150,00',
        'Abatimento por avaria de 3 peças na entrega.', current_date - 5 + time '11:20', 'FATURISTA',
        NULL, 3201, 'A', NULL),
       (nextval('zorva_fin.sq_instrucao_titulo'), 12, 7871, current_date - 4 + time '14:45', NULL, '80,00',
        'Gerada pela devolução financeira 2207.', current_date - 4 + time '14:45', 'FATURISTA',
        NULL, NULL, NULL, 2207),
       (nextval('zorva_fin.sq_instrucao_titulo'), 42, 7871, current_date - 1 + time '15:10', NULL, 'Cartório 2º Ofício',
        'Cliente pediu a carta de anuência para o cartório.', current_date - 1 + time '15:10', 'FATURISTA',
        NULL, NULL, NULL, NULL);

-- Who saw and who approved the rebate.
INSERT INTO zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data,
                                              sequencial_instrucao_receber)
SELECT nextval('zorva_fin.sq_titulo_pagar_aprovacao'), NULL, x.tipo, x.usuario, x.data, i.sequencial_instrucao_receber
  FROM zorva_fin.instrucao_titulo i
 CROSS JOIN (VALUES ('V', 'FATURISTA', current_date - 5 + time '13:02'),
                    ('A', 'GERENCIA', current_date - 5 + time '16:48')) x(tipo, usuario, data)
 WHERE i.sequencial_titulo_receber = 7871 AND i.codigo_instrucao_cobranca = 40;
