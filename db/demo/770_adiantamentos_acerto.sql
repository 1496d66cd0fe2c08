-- Advances the deductions of order 2's settlement (rancher 5102, company 1) can take: an order
-- advance with a settled title, an ICMS advance not settled and due in ten days, an advance of
-- order 3 whose rancher is a branch of the same head office, and a financial advance title of
-- 2,000.00 with a reimbursement of 500.00 of which 200.00 was received.
UPDATE zorva_mat.fornecedor SET cgc_matriz = '698.797.309-17' WHERE codigo_fornecedor = 5103;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
                                    data_emissao, data_vencimento, data_baixa, valor, origem, descricao)
VALUES (8001, 1, 5102, 'AD-8001', current_date - 20, current_date - 10, current_date - 10, 5000.00, 'A', 'Adiantamento compra OC 2'),
       (8002, 1, 5102, 'AD-8002', current_date - 5, current_date + 10, NULL, 800.00, 'A', 'Adiantamento ICMS OC 2'),
       (8003, 1, 5103, 'AD-8003', current_date - 30, current_date - 25, current_date - 25, 1500.00, 'A', 'Adiantamento compra OC 3'),
       (8004, 1, 5102, 'AD-8004', current_date - 40, current_date - 35, current_date - 35, 2000.00, 'A', 'Adiantamento financeiro');

INSERT INTO zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, sequencial_titulo_pagar,
                                                data, data_pagamento, valor, tipo, codigo_banco, deduz_acerto_final)
VALUES (910, 2, 8001, current_date - 20, current_date - 10, 5000.00, 'COMPRA', 748, 1),
       (911, 2, 8002, current_date - 5, NULL, 800.00, 'ICMS COMPRA', 748, 1),
       (912, 3, 8003, current_date - 30, current_date - 25, 1500.00, 'COMPRA', 748, 1);

INSERT INTO zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, codigo_empresa, codigo_fornecedor,
                                               sequencial_titulo_pagar, situacao_aprovacao)
VALUES (8101, 1, 5102, 8004, 'A');
INSERT INTO zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar, valor) VALUES (8004, 2000.00);
INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_fornecedor, data_emissao,
                                      data_vencimento, valor, valor_recebido)
VALUES (8201, 1, 5102, current_date - 15, current_date + 15, 500.00, 200.00);
INSERT INTO zorva_fin.adiantamento_resarcimento (sequencial_adiantamento_fornecedor, sequencial_titulo_receber)
VALUES (8101, 8201);

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_adiantamento_compra_gado',
                 greatest(912, (SELECT last_value FROM zorva_pec.sq_adiantamento_compra_gado)));
END $$;
