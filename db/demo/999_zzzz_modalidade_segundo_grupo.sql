-- The second group of bank tabs in the demo plant's payable modality lines (invented names and
-- numbers): the slip-code layout rows of Santander (33) and the branch network (745) by the
-- standard's positions; title 40 carries an observation for the electronic payment and two
-- Santander lines (a credit into the supplier's Santander account and a utility bill paid by its
-- collection barcode); title 31 a bank slip through the branch network; title 28 a Bradesco CNAB
-- 240 PIX transfer to the supplier's random key.

-- Supplier 6105's PIX key (a random key), which a PIX transfer takes when its line has none.
UPDATE zorva_mat.fornecedor SET tipo_chave = '04', chave_pix = '7D9F0335-8A4C-4B1E-9F1A-2C6B8E4D1A77'
 WHERE codigo_fornecedor = 6105;

-- The layout rows of banks 33 and 745, after the rows already registered.
INSERT INTO zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo)
SELECT (SELECT coalesce(max(ordem), 0) FROM zorva_fin.config_boleto)
         + row_number() OVER (ORDER BY b.banco, p.tipo, p.n), b.banco, p.campo, p.posicao, p.tamanho, p.descricao,
       p.tipo
  FROM (VALUES (33), (745)) AS b (banco)
 CROSS JOIN (VALUES (0, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'), (0, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (0, 3, 'DIGITO_CODIGO_BARRA', 5, 1, 'DÍGITO GERAL'),
                    (0, 4, 'FATOR_VENCIMENTO', 6, 4, 'FATOR DE VENCIMENTO'),
                    (0, 5, 'VALOR_DOCUMENTO', 10, 10, 'VALOR DO DOCUMENTO'),
                    (0, 6, 'CAMPO_LIVRE', 20, 25, 'CAMPO LIVRE'),
                    (1, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'), (1, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (1, 3, 'CAMPO_LIVRE', 5, 5, 'CAMPO LIVRE'), (1, 4, 'CAMPO_LIVRE', 11, 10, 'CAMPO LIVRE'),
                    (1, 5, 'CAMPO_LIVRE', 22, 10, 'CAMPO LIVRE'),
                    (1, 6, 'DIGITO_CODIGO_BARRA', 33, 1, 'DÍGITO GERAL'),
                    (1, 7, 'FATOR_VENCIMENTO', 34, 4, 'FATOR DE VENCIMENTO'),
                    (1, 8, 'VALOR_DOCUMENTO', 38, 10, 'VALOR DO DOCUMENTO')) AS p (tipo, n, campo, posicao, tamanho,
                                                                                    descricao);

UPDATE zorva_fin.titulo_pagar SET observacao_pagfor = 'PAGAR ATE 10H - EXAMES LOTE 3400'
 WHERE sequencial_titulo_pagar = 40;

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
                                               modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade,
                                               razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
                                               codigo_banco_fornecedor, codigo_agencia_fornecedor,
                                               digito_agencia_fornecedor, conta_corrente_fornecedor,
                                               digito_conta_fornecedor, finalidade_doc, tipo_conta, codigo_compensacao,
                                               tipo_chave, chave_pix, codigo_barra_boleto, linha_digitavel_boleto,
                                               id_tipo_codbar, codigo_indice,
                                               valor_receita_bruta_acumulada, pagamento_fgts, valor_outras_entidades,
                                               tipo_contribuinte)
VALUES (621, 40, 3000.00, '01', 'Crédito em Conta Corrente', 33, 'Transportadora Rota Pantaneira Ltda', 'J',
        '12345678000195', 33, '3318', NULL, '13004417', '2', '20', '1', '000', NULL, NULL, NULL, NULL, NULL, 1, 0, 0,
        0, NULL),
       (622, 40, 133.12, '11', 'Pagamento de Contas e Tributos com Código de Barras', 33,
        'Transportadora Rota Pantaneira Ltda', 'J', '12345678000195', NULL, NULL, NULL, NULL, NULL, '20', '1', NULL,
        NULL, NULL, '83640000001331201380008128846271108013618155',
        '836400000011331201380002812884627116080136181551', NULL, 1, 0, 0, 0, NULL),
       (623, 28, 600.00, '45', 'Pix Transferência', 237, 'Oficina Mecânica Dois Irmãos Ltda', 'J', '56789012000139',
        NULL, NULL, NULL, NULL, NULL, '01', '1', NULL, '04', '7D9F0335-8A4C-4B1E-9F1A-2C6B8E4D1A77', NULL, NULL,
        NULL, 1, 0, 0, 0, 2),
       (624, 31, 500.00, '081', 'Pagamento de título bancário (Ficha de Compensação)', 745,
        'Transportadora Rota Pantaneira Ltda', 'J', '12345678000195', 1, NULL, NULL, NULL, NULL, NULL, '1', NULL,
        NULL, NULL, '00193373700000001000500940144816060680935031', NULL,
        (SELECT id_tipo_codbar FROM zorva_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1), 1, 0, 0,
        0, NULL);

-- The wallets of the titles the lines cover.
UPDATE zorva_fin.titulo_pagar t
   SET valor_carteira = greatest(t.valor - coalesce((SELECT sum(m.valor) FROM zorva_fin.titulo_pagar_modalidade m
                                                     WHERE m.sequencial_titulo_pagar = t.sequencial_titulo_pagar), 0), 0)
 WHERE t.sequencial_titulo_pagar IN (28, 31, 40);

-- The entities inserted with their own keys and codes by the slip demo (7901-7904) lie above the
-- sequence: new entities take keys and codes after every existing one.
SELECT setval('zorva_ven.sq_entidade',
              (SELECT greatest(max(id_entidade), max(codigo_entidade)) FROM zorva_ven.entidade)::bigint);
