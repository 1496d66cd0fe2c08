-- The payment receipts of the demo: the installation prints layout F; two days ago the petrol
-- station (6102) got three payments (its settled title 10 in two, and part of its open title 2,
-- with observations on two of them), had a reversal and a rebate on title 2, and the transport
-- firm (6101) was paid its title 29 in full.

UPDATE zorva.config_zorva SET imprime_recibo_pagar = 'LAYOUT_F', recibo_titulo_pagar = 1;
UPDATE zorva_fis.empresa
   SET endereco = coalesce(endereco, 'Rodovia BR-163, km 412'), numero = coalesce(numero, 's/n'),
       cidade = coalesce(cidade, 'Campo Grande'), uf = coalesce(uf, 'MS'), cep = coalesce(cep, '79114-000'),
       fax = coalesce(fax, '(67) 3345-1200'), inscricao_estadual = coalesce(inscricao_estadual, '283456789')
 WHERE codigo_empresa = 1;
UPDATE zorva_mat.fornecedor SET endereco = 'Avenida Costa e Silva', numero = '1540', cidade = 'Campo Grande'
 WHERE codigo_fornecedor = 6102;
UPDATE zorva_mat.fornecedor SET endereco = 'Rua dos Transportadores', numero = '88', cidade = 'Sidrolândia'
 WHERE codigo_fornecedor = 6101;

UPDATE zorva_fin.pagamento_titulo SET observacao = 'Pago por TED ao posto' WHERE id_pagamento_titulo = 60102;
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, tipo_movimento, documento,
                                          data_movimento, valor)
VALUES (60107, 601, 'TED', '000190', current_date - 2, 5000.00),
       (60108, 601, 'TED', '000191', current_date - 2, 2000.00),
       (60109, 601, 'TED', '000176', current_date - 3, 300.00),
       (60110, 601, 'EST', '000176', current_date - 2, 300.00);
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, id_movimento_bancario,
                                        codigo_tipo_baixa, data_pagamento, valor, observacao)
VALUES (60107, 2, 60107, 1, current_date - 2, 5000.00, 'Parcial combinado com o gerente do posto'),
       (60108, 29, 60108, 1, current_date - 2, 2000.00, NULL);
UPDATE zorva_fin.titulo_pagar SET valor_pago = 5000.00 WHERE sequencial_titulo_pagar = 2;
UPDATE zorva_fin.titulo_pagar SET data_baixa = current_date - 2, valor_pago = 2000.00, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_pagar = 29;
-- A payment of 300,00 on title 2 reversed the day after.
INSERT INTO zorva_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, id_movimento_gerado,
                                         data_estorno, data_criacao)
VALUES (60101, 60109, 60110, current_date - 2, current_date - 2 + time '16:20');
INSERT INTO zorva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_titulo_pagar, codigo_tipo_baixa,
                                                valor, valor_liquido)
VALUES (60101, 2, 1, 300.00, 300.00);
-- A rebate of 50,00 granted on title 2.
INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
                                            complemento, observacao, data, usuario, data_criacao)
VALUES (608, 2, 1, '50,00', 'Abatimento pela entrega fora do prazo', current_date - 2, 'FATURISTA',
        current_date - 2 + time '17:00');
UPDATE zorva_fin.titulo_pagar SET abatimento = 50.00 WHERE sequencial_titulo_pagar = 2;
