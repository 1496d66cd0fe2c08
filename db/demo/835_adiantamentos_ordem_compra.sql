-- The advances of a purchase order as the buyer enters them. Genésio Pimentel Arruda (entity 107,
-- supplier 5107) has an active purchase account at Banco Cerrado, an active ICMS account at Banco
-- Federal Agrícola and an inactive freight account at Banco Horizonte; his supplier row holds
-- another account again (Caixa Popular). His pending order 42 of Serra Azul (company 2, which
-- works with payee accounts) has three advances: a purchase advance whose payable title is
-- settled, a freight advance with its title still open, and a fee without a title yet.
-- Quitéria Gusmão Paiva (113) is a rancher who is no supplier.

INSERT INTO zorva_fin.conta_corrente_entidade
  (id_conta_corrente_entidade, id_entidade, codigo_banco, agencia, digito_agencia, conta, digito_conta,
   tipo_conta, tipo, nome, cnpj_cpf_favorecido, tipo_pessoa_favorecido, ativa)
VALUES (711, 107, 237, '2210', '4', '0031587', '2', 1, 'COMPRA', 'GENESIO PIMENTEL ARRUDA', '168.976.846-00', 'F', 1),
       (712, 107, 1, '0877', '1', '0054433', '0', 1, 'ICMS COMPRA', 'GENESIO PIMENTEL ARRUDA', '168.976.846-00', 'F', 1),
       (713, 107, 341, '3020', '7', '0077120', '5', 2, 'FRETE', 'GENESIO PIMENTEL ARRUDA', '168.976.846-00', 'F', 0);

UPDATE zorva_mat.fornecedor
   SET codigo_banco = 104, codigo_agencia = '0654', digito_agencia = '3', conta_corrente = '0012987',
       digito_conta_corrente = '6', tipo_conta = 2
 WHERE codigo_fornecedor = 5107;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
                                    numero_titulo, data_emissao, data_vencimento_original, data_vencimento, data_baixa,
                                    valor, origem, sequencial_especie_titulo, descricao)
VALUES (8021, 2, 2, 5107, '42', current_date - 6, current_date - 2, current_date - 2, current_date - 2, 18000.00, 'A',
        7, 'Adiantamento compra OC 42'),
       (8022, 2, 2, 5107, '42', current_date - 1, current_date + 3, current_date + 3, NULL, 950.00, 'A', 7,
        'Adiantamento frete OC 42');

INSERT INTO zorva_pec.adiantamento_compra_gado
  (id_adiantamento_compra_gado, id_ordem_compra_gado, sequencial_titulo_pagar, data, data_pagamento, valor, tipo,
   favorecido, cnpj_cpf_favorecido, tipo_pessoa_favorecido, codigo_banco, agencia, digito_agencia, conta_corrente,
   digito_conta_corrente, tipo_conta, deduz_acerto_final, sequencial_especie_titulo, codigo_empresa_local)
VALUES (940, 42, 8021, current_date - 6, current_date - 2, 18000.00, 'COMPRA', 'GENESIO PIMENTEL ARRUDA',
        '168.976.846-00', 'F', 237, '2210', '4', '0031587', '2', 1, 1, 7, 2),
       (941, 42, 8022, current_date - 1, current_date + 3, 950.00, 'FRETE', 'TRANSPORTES ARAGUAIA LTDA',
        '12.345.678/0001-95', 'J', 341, '1188', '0', '0045210', '9', 1, 0, 7, 2),
       (942, 42, NULL, current_date, current_date + 1, 87.50, 'TAXA', 'GENESIO PIMENTEL ARRUDA', '168.976.846-00',
        'F', 237, '2210', '4', '0031587', '2', 1, 1, 7, 2);
SELECT setval('zorva_pec.sq_adiantamento_compra_gado',
              greatest(942, (SELECT last_value FROM zorva_pec.sq_adiantamento_compra_gado)));
