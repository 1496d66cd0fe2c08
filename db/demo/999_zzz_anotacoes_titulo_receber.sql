-- What the demo's clerks wrote beside receivable titles of company 1, and what the credit bureau
-- groups: the plant keeps a cooperative's observation rows (title 61202/1, 7703, has three); the
-- collection follow-up comments of 61202/1 and 61220/1 (7740), by FATURISTA and
-- AUXILIAR_FATURAMENTO, with and without a next follow-up, the sales parameters letting only the
-- authors delete theirs; two credit-bureau remittances, number 12 closed, whose item of type "B"
-- groups the three overdue titles of Açougue e Mercearia Boa Vista (61203/1, 61217/1 and D-0421)
-- under one slip of bank 237, and number 13 still open, whose item groups 61220/1.

UPDATE zorva.config_zorva SET codigo_cooperativa = 1;

INSERT INTO zorva_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber,
                                                 observacao1, observacao2, observacao3, observacao4)
VALUES (1, 7703, current_date - 20, '61202', '1', 4210.30),
       (2, 7703, current_date - 18, '61207', '1', 3100.00),
       (3, 7703, current_date - 15, '61209', '1', 2420.25);
SELECT setval('zorva_fin.sq_titulo_receber_observacao', 3);

INSERT INTO zorva_fin.comentario_titulo_receber (id_comentario_titulo_receber, sequencial_titulo_receber,
                                                 data_ocorrencia, data_prox_ocorrencia, comentario, usuario)
VALUES (1, 7703, current_date - 6 + time '09:40', current_date + 2,
        'Cliente informou que o pagamento depende da liberação do crédito rural. Retornar a ligação na próxima '
        || 'semana com o setor financeiro (Sra. Marta).', 'FATURISTA'),
       (2, 7703, current_date - 2 + time '15:05', NULL,
        'Enviada segunda via do boleto por e-mail a pedido do cliente.', 'AUXILIAR_FATURAMENTO'),
       (3, 7740, current_date - 1 + time '10:20', current_date + 5,
        'Título vencido há mais de uma semana. Cliente pediu prorrogação; aguardando aprovação do gerente comercial.',
        'FATURISTA');
SELECT setval('zorva_fin.sq_comentario_titulo_receber', 3);

UPDATE zorva_ven.parametros SET bo_permite_usuario_excluir = 1, bo_permite_outros_excluir = 0
 WHERE codigo_empresa = 1;
INSERT INTO zorva_ven.parametros_usuario_cobranca (codigo_empresa, usuario) VALUES (1, 'FATURISTA');

INSERT INTO zorva_fin.serasa_pefin (id_serasa_pefin, codigo_empresa, numero_remessa, data_remessa, data_fechamento,
                                    usuario_fechamento)
VALUES (1, 1, 12, current_date - 4, current_date - 3, 'FATURISTA'),
       (2, 1, 13, current_date, NULL, NULL);
INSERT INTO zorva_fin.serasa_pefin_item (id_serasa_pefin_item, id_serasa_pefin, tipo_comunicacao, codigo_empresa,
                                         codigo_cliente, numero_titulo, data_emissao, data_vencimento, valor_boleto,
                                         id_especie_cobranca, data_base)
VALUES (1, 1, 'B', 1, 5003, 'PEFIN-12/1', current_date - 3, current_date + 10, 3681.90, 1, current_date - 3),
       (2, 2, 'B', 1, 5002, 'PEFIN-13/1', current_date, current_date + 15, 8840.10, 1, current_date);
INSERT INTO zorva_fin.serasa_pefin_item_documento (id_serasa_pefin_item_documento, id_serasa_pefin_item,
                                                   sequencial_titulo_receber)
VALUES (1, 1, 7704), (2, 1, 7726), (3, 1, 7730), (4, 2, 7740);
