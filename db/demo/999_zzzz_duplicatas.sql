-- Trade bills of outgoing invoices (stand-in ex_duplicatas_notas --outgoing-invoices N):
-- invoice 8601 of company 1 with three instalment titles linked to the invoice, and invoice 8602
-- whose two titles were made from its order before the invoice existed (linked by the order only:
-- each bill carries the invoice's total). Client 5001's state registration and a discount on
-- the first instalment.
UPDATE zorva_fin.cliente SET inscricao_estadual = '28.345.671-2' WHERE codigo_cliente = 5001 AND inscricao_estadual IS NULL;
UPDATE zorva_fis.empresa SET inscricao_estadual = coalesce(inscricao_estadual, '28.123.456-7') WHERE codigo_empresa = 1;

INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
                                  data_saida, valor_total, situacao, codigo_cliente, sequencial_pedido)
VALUES (8601, 1, 61801, '1', 'NFe', current_date - 3, current_date - 3, 27450.90, 'I', 5001, NULL),
       (8602, 1, 61802, '1', 'NFe', current_date - 1, current_date - 1, 8320.00, 'I', 5001, 8650);

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente, id_especie_cobranca,
   codigo_banco, codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem,
   multa, mora_diaria, desconto, data_desconto, usuario_criacao, data_criacao, sequencial_nota_saida)
VALUES (8611, 1, 1, '61801/1', 5001, 1, 1, 1, current_date - 3, current_date + 27, current_date + 27, 9150.30, 0, 'F',
        0, 0, 91.50, current_date + 20, 'FATURISTA', current_date - 3, 8601),
       (8612, 1, 1, '61801/2', 5001, 1, 1, 1, current_date - 3, current_date + 57, current_date + 57, 9150.30, 0, 'F',
        0, 0, 0, NULL, 'FATURISTA', current_date - 3, 8601),
       (8613, 1, 1, '61801/3', 5001, 1, 1, 1, current_date - 3, current_date + 87, current_date + 87, 9150.30, 0, 'F',
        0, 0, 0, NULL, 'FATURISTA', current_date - 3, 8601),
       (8614, 1, 1, '61802/1', 5001, 1, 1, 1, current_date - 5, current_date + 25, current_date + 25, 4160.00, 0, 'F',
        0, 0, 0, NULL, 'FATURISTA', current_date - 5, NULL),
       (8615, 1, 1, '61802/2', 5001, 1, 1, 1, current_date - 5, current_date + 55, current_date + 55, 4160.00, 0, 'F',
        0, 0, 0, NULL, 'FATURISTA', current_date - 5, NULL);

INSERT INTO zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, sequencial_titulo_receber,
                                                     sequencial_nota_saida, sequencial_pedido)
VALUES (986011, 8611, 8601, NULL), (986012, 8612, 8601, NULL), (986013, 8613, 8601, NULL),
       (986014, 8614, NULL, 8650), (986015, 8615, NULL, 8650);
