-- Accounts payable of the demo plant (invented names and numbers; dates relative to the day the
-- database is made): the payables settings, currencies with six weeks of quotations, suppliers
-- with their payee accounts, the species the clerks may use, and about forty titles of every
-- origin and state, with their approval events, payments, modality lines, an exchange contract,
-- a rebate occurrence, cost shares and an apportionment table.

UPDATE zorva.config_zorva
   SET aprovacao_pagamento = 1, recibo_titulo_pagar = 1, imprime_recibo_pagar = 'LAYOUT_A',
       utiliza_academico = 0, utiliza_replicacao_dados = 0,
       mascara_cnpj = '99.999.999/9999-99;1;_', mascara_cpf = '999.999.999-99;1;_';

-- Currencies: the real, the dollar (the first foreign currency), the guarani and the euro.
UPDATE zorva_fin.indice SET mascara = '##,###,##0.00',
       cifra = CASE codigo_indice WHEN 1 THEN 'R$' WHEN 2 THEN 'US$' WHEN 3 THEN 'G$' END;
INSERT INTO zorva_fin.indice (codigo_indice, descricao, sigla, mascara, cifra)
VALUES (4, 'Euro', 'EUR', '##,###,##0.00', '€');
INSERT INTO zorva_fin.cotacao_indice (codigo_indice, data, valor)
SELECT i.codigo_indice, d,
       round(CASE i.codigo_indice WHEN 2 THEN 5.38 WHEN 3 THEN 0.00073 ELSE 5.91 END
             * (1 + 0.004 * sin(extract(doy FROM d))::numeric), 6)
  FROM generate_series(current_date - 42, current_date, interval '1 day') d
 CROSS JOIN (VALUES (2), (3), (4)) i(codigo_indice)
 WHERE extract(isodow FROM d) < 6;

-- Payables settings: company 2 lets approved titles be changed; a manual title may be dated up
-- to five days back.
INSERT INTO zorva_fin.parametros (id_parametro, codigo_empresa, altera_titulo_pagar, codigo_empresa_local_tit_pagar,
                                  dias_vencimento_futuro_pagar)
VALUES (601, 1, 0, 1, 180), (602, 2, 1, 2, 365)
ON CONFLICT (codigo_empresa) DO UPDATE
   SET altera_titulo_pagar = EXCLUDED.altera_titulo_pagar,
       codigo_empresa_local_tit_pagar = EXCLUDED.codigo_empresa_local_tit_pagar,
       dias_vencimento_futuro_pagar = EXCLUDED.dias_vencimento_futuro_pagar;
INSERT INTO zorva_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5);
UPDATE zorva_fis.empresa SET codigo_indice = 1, qtde_aprovacao_financeira = 2 WHERE codigo_empresa = 1;
UPDATE zorva_fis.empresa SET codigo_indice = 1, qtde_aprovacao_financeira = 1 WHERE codigo_empresa = 2;

-- The clerk sees every title and may change distributions; the assistant only its own titles.
UPDATE zorva_rh.funcionario SET visualizar_titulo_pagar = 1, alterar_distribuicao = 1, permite_excluir_distrib_fin = 1
 WHERE codigo_funcionario = 901;
UPDATE zorva_rh.funcionario SET visualizar_titulo_pagar = 0, alterar_distribuicao = 0, permite_excluir_distrib_fin = 0
 WHERE codigo_funcionario = 903;

-- Species of titles and who may use them (the tax species is granted to nobody).
INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, contabilizar,
                                      obrigatorio_rateio_custo_pagar)
VALUES (6, 'DUP', 'Duplicata', 1, 0),
       (7, 'TIT', 'Título', 1, 0),
       (8, 'NFS', 'Nota fiscal de serviço', 1, 1),
       (9, 'ADT', 'Adiantamento a fornecedor', 1, 0),
       (10, 'IMP', 'Imposto', 1, 0);
INSERT INTO zorva_fin.especie_titulo_usuario (id_especie_titulo, usuario)
VALUES (6, 'FATURISTA'), (7, 'FATURISTA'), (8, 'FATURISTA'), (9, 'FATURISTA'), (4, 'FATURISTA'),
       (1, 'FATURISTA'), (7, 'AUXILIAR_FATURAMENTO');

-- Suppliers of the payables: active, inactive, blocked, one whose entity is inactive, a foreign
-- trading house, a laboratory and a person who holds a transport firm's account.
INSERT INTO zorva_mat.situacao_fornecedor (codigo_situacao_fornecedor, descricao, situacao)
VALUES (1, 'Liberado', 'L'), (2, 'Bloqueado por pendência cadastral', 'B');
INSERT INTO zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, uf, ativa)
VALUES (611, 611, 'Transportadora Rota Pantaneira Ltda', 'J', '12.345.678/0001-95', 'MS', 1),
       (612, 612, 'Posto Cerrado Combustíveis Ltda', 'J', '23.456.789/0001-06', 'MS', 1),
       (613, 613, 'Agropecuária Boa Esperança Ltda', 'J', '34.567.890/0001-17', 'MT', 1),
       (614, 614, 'Embalagens Serra Verde Ltda', 'J', '45.678.901/0001-28', 'GO', 1),
       (615, 615, 'Oficina Mecânica Dois Irmãos Ltda', 'J', '56.789.012/0001-39', 'MS', 0),
       (616, 616, 'Laboratório Veterinário Vida Animal Ltda', 'J', '67.890.123/0001-40', 'MS', 1),
       (617, 617, 'Exportadora Atlântica Trading S.A.', 'J', '78.901.234/0001-51', 'SP', 1),
       (618, 618, 'Maria Aparecida Souto', 'F', '123.456.789-09', 'MS', 1);
INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, uf, ativa, fantasia, nome_fantasia,
                                  situacao, codigo_situacao_fornecedor, tipo_pessoa, codigo_banco, codigo_agencia,
                                  digito_agencia, conta_corrente, digito_conta_corrente)
VALUES (6101, 611, 'Transportadora Rota Pantaneira Ltda', '12.345.678/0001-95', 'MS', 1, 'Rota Pantaneira',
        'Rota Pantaneira', 'A', 1, 'J', 748, '0421', '7', '10234', '5'),
       (6102, 612, 'Posto Cerrado Combustíveis Ltda', '23.456.789/0001-06', 'MS', 1, 'Posto Cerrado',
        'Posto Cerrado', 'A', 1, 'J', 341, '3310', '2', '88120', '1'),
       (6103, 613, 'Agropecuária Boa Esperança Ltda', '34.567.890/0001-17', 'MT', 0, 'Boa Esperança',
        'Boa Esperança', 'I', 1, 'J', NULL, NULL, NULL, NULL, NULL),
       (6104, 614, 'Embalagens Serra Verde Ltda', '45.678.901/0001-28', 'GO', 1, 'Serra Verde',
        'Serra Verde', 'A', 2, 'J', 237, '1200', '0', '4410', '9'),
       (6105, 615, 'Oficina Mecânica Dois Irmãos Ltda', '56.789.012/0001-39', 'MS', 1, 'Dois Irmãos',
        'Dois Irmãos', 'A', 1, 'J', NULL, NULL, NULL, NULL, NULL),
       (6106, 616, 'Laboratório Veterinário Vida Animal Ltda', '67.890.123/0001-40', 'MS', 1, 'Vida Animal',
        'Vida Animal', 'A', 1, 'J', 399, '0077', '3', '50012', '4'),
       (6107, 617, 'Exportadora Atlântica Trading S.A.', '78.901.234/0001-51', 'SP', 1, 'Atlântica',
        'Atlântica Trading', 'A', 1, 'J', 237, '0900', '1', '73001', '2'),
       (6108, 618, 'Maria Aparecida Souto', '123.456.789-09', 'MS', 1, 'Maria Souto', 'Maria Souto', 'A', 1, 'F',
        748, '0421', '7', '20877', '3');
UPDATE zorva_mat.fornecedor SET situacao = 'A', codigo_situacao_fornecedor = 1, nome_fantasia = fantasia,
       tipo_pessoa = 'F'
 WHERE codigo_fornecedor BETWEEN 5101 AND 5112;

-- Payee accounts: the transport firm pays into Maria's account and into its own; the petrol
-- station into the laboratory's.
INSERT INTO zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
                                               codigo_banco, agencia, digito_agencia, conta, digito_conta, cgc,
                                               tipo_pessoa, ativa)
VALUES (601, 611, 618, 748, '0421', '7', '20877', '3', NULL, NULL, 1),
       (602, 611, 611, 748, '0421', '7', '10234', '5', '12.345.678/0001-95', 'J', 1),
       (603, 612, 616, 399, '0077', '3', '50012', '4', NULL, NULL, 1);

-- The plant's bank accounts, their movements and the kinds of settlement.
INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome)
VALUES (601, 748, '0421', '7', 'Agência Campo Grande Centro'), (602, 341, '3310', '2', 'Agência Avenida Afonso Pena');
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito, sequencial_agencia)
VALUES (601, 748, '100200', '3', 601), (602, 341, '55410', '8', 602);
INSERT INTO zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar)
VALUES (1, 'Banco', 'B', 1), (2, 'Cheque Pré-Datado', 'C', 1), (3, 'A Vista', 'D', 1), (4, 'Cancelamento', 'N', 0);
INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, tipo_movimento, documento,
                                          data_movimento, valor)
VALUES (60101, 601, 'TED', '000123', current_date - 28, 3200.00),
       (60102, 601, 'TED', '000187', current_date - 2, 2000.00),
       (60103, 602, 'CHQ', '004411', current_date - 2, 1500.00),
       (60104, 601, 'TED', '000201', current_date - 10, 780.00),
       (60105, 602, 'TED', '009120', current_date - 5, 4000.00),
       (60106, 601, 'TED', '000244', current_date - 6, 1875.00);

-- A supplier contract and an apportionment table of freights.
INSERT INTO zorva_fin.tipo_contrato (codigo_tipo_contrato, descricao, tipo) VALUES (1, 'Fornecimento', 'FO');
INSERT INTO zorva_fin.contrato (id_contrato, codigo_empresa, codigo_tipo_contrato, codigo_fornecedor, numero_contrato,
                                data_emissao, data_vencimento, valor)
VALUES (601, 1, 1, 6107, 'CT-2026/014', current_date - 90, current_date + 275, 180000.00);
INSERT INTO zorva_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (1, 'Rateio de fretes');
INSERT INTO zorva_ger.tabela_rateio_item (id_tabela_rateio, sequencia, codigo_empenho, codigo_objeto_custo, percentual)
VALUES (1, 1, 4210101, 10, 60), (1, 2, 4210101, 20, 40);

-- Sales orders of the exports an entry invoice carried.
INSERT INTO zorva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico, numero_referencia_cliente)
VALUES (70001, 'FRG-2201', 'CLI-88310'), (70002, 'FRG-2202', 'CLI-88311');
INSERT INTO zorva_ven.invoice (id_invoice, id_ordem_venda) VALUES (71001, 70001), (71002, 70002);
INSERT INTO zorva_mat.nota_entrada_invoice (sequencial_nota_entrada, id_invoice) VALUES (1004, 71001), (1004, 71002);

-- The titles. Key 1 is an ordinary open title of company 1.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
                                    sequencial_especie_titulo, numero_titulo, codigo_fornecedor, origem, data_emissao,
                                    data_vencimento_original, data_vencimento, valor, codigo_indice, usuario_criacao,
                                    data_criacao, situacao_aprovacao, numero_titulo_banco, modalidade_pagamento,
                                    tipo_desconto, observacao)
SELECT t.k, t.empresa, t.empresa, t.especie, t.numero, t.fornecedor, t.origem, current_date + t.emissao,
       current_date + t.vencimento, current_date + t.vencimento, t.valor, t.indice, t.usuario,
       current_date + t.emissao + time '09:30', t.situacao, '.', '00', 'P', t.observacao
  FROM (VALUES
    (1, 1, 7, 'FR-1001', 6101, 'D', -20, 10, 4850.00, 1, 'FATURISTA', 'N', 'Frete de bois gordos para o abate'),
    (2, 1, 6, 'NF-55871', 6102, 'D', -40, -5, 12380.45, 1, 'FATURISTA', 'N', NULL),
    (3, 1, 6, 'FR-0998', 6101, 'D', -60, -30, 3200.00, 1, 'FATURISTA', 'N', NULL),
    (4, 1, 8, 'NFS-3321', 6106, 'D', -3, 27, 1980.00, 1, 'FATURISTA', 'N', 'Exames de brucelose e tuberculose'),
    (5, 1, 7, 'NF-56010', 6102, 'D', -10, 5, 2750.00, 1, 'FATURISTA', 'V', NULL),
    (6, 1, 7, 'FR-1010', 6101, 'D', -12, 3, 6400.00, 1, 'FATURISTA', 'A', NULL),
    (7, 1, 7, 'NFS-3290', 6106, 'D', -25, 2, 880.00, 1, 'FATURISTA', 'R', NULL),
    (8, 1, 6, 'NF-56100', 6102, 'D', -8, 1, 15200.00, 1, 'FATURISTA', 'A', 'Pago por remessa eletrônica'),
    (9, 1, 7, 'FR-1020', 6101, 'D', -6, 15, 9300.00, 1, 'FATURISTA', 'N', NULL),
    (10, 1, 6, 'NF-54000', 6102, 'D', -35, -3, 3500.00, 1, 'FATURISTA', 'N', 'Pago em dois bancos'),
    (11, 1, 7, 'CT-014/03', 6107, 'T', -15, 20, 15000.00, 2, 'FATURISTA', 'N', 'Parcela do contrato de câmbio'),
    (12, 1, 6, '1004/1', 5105, 'M', -2, 28, 126836.32, 1, 'FATURISTA', 'N', NULL),
    (13, 1, 7, 'NF-56200', 6102, 'D', -9, 12, 1480.00, 1, 'FATURISTA', 'N', NULL),
    (14, 1, 7, 'FR-1031', 6101, 'D', -4, 9, 2100.00, 1, 'FATURISTA', 'N', 'Pagar na conta da procuradora'),
    (15, 1, 6, 'PREV-0007', 6102, 'P', -1, 45, 5000.00, 1, 'FATURISTA', 'N', 'Previsão de combustível'),
    (16, 1, 9, 'AD-0016', 6101, 'A', -5, 7, 3000.00, 1, 'FATURISTA', 'N', NULL),
    (17, 1, 7, 'CV-0017', 6102, 'O', -7, 30, 2100.00, 1, 'FATURISTA', 'N', NULL),
    (18, 1, 7, 'FOLHA-12', 6108, 'L', -3, 5, 7200.00, 1, 'FATURISTA', 'N', NULL),
    (19, 1, 6, 'EU-77', 6107, 'D', -11, 25, 8000.00, 4, 'FATURISTA', 'N', NULL),
    (20, 1, 7, 'US-201', 6107, 'D', -14, 18, 4300.00, 2, 'FATURISTA', 'N', NULL),
    (21, 1, 7, 'US-202', 6107, 'D', -16, 12, 2500.00, 2, 'FATURISTA', 'N', NULL),
    (22, 1, 7, 'NF-56301', 6102, 'D', -2, 8, 640.00, 1, 'AUXILIAR_FATURAMENTO', 'N', NULL),
    (23, 1, 10, 'DARF-0423', 6102, 'D', -3, 9, 1210.00, 1, 'FATURISTA', 'N', NULL),
    (24, 1, 6, 'NFS-3100', 6106, 'D', -80, -45, 455.90, 1, 'FATURISTA', 'N', NULL),
    (25, 1, 7, 'NF-55500', 6102, 'D', -30, -12, 780.00, 1, 'FATURISTA', 'N', NULL),
    (26, 1, 7, 'AGR-301', 6103, 'D', -4, 6, 300.00, 1, 'FATURISTA', 'N', NULL),
    (27, 1, 7, 'EMB-4410', 6104, 'D', -4, 11, 720.00, 1, 'FATURISTA', 'N', NULL),
    (28, 1, 7, 'OF-0091', 6105, 'D', -6, 4, 1150.00, 1, 'FATURISTA', 'N', NULL),
    (29, 1, 7, 'FR-1040', 6101, 'D', -2, 10, 2000.00, 1, 'FATURISTA', 'N', NULL),
    (30, 1, 6, 'NF-55950', 6102, 'D', -33, -3, 1250.00, 1, 'FATURISTA', 'N', NULL),
    (31, 1, 7, 'FR-1044', 6101, 'D', -1, 14, 990.00, 1, 'FATURISTA', 'N', NULL),
    (32, 1, 6, 'NF-56002', 6102, 'D', -20, 16, 10000.00, 1, 'FATURISTA', 'N', 'Pago em parte'),
    (33, 2, 7, 'FR-2001', 6101, 'D', -3, 9, 2340.00, 1, 'FATURISTA', 'N', NULL),
    (34, 2, 6, 'NF-57001', 6102, 'D', -37, -7, 5600.00, 1, 'FATURISTA', 'N', NULL),
    (35, 2, 7, 'NF-56880', 6102, 'D', -40, -6, 1875.00, 1, 'FATURISTA', 'N', NULL),
    (36, 2, 7, 'FR-2004', 6101, 'D', -8, 6, 3980.00, 1, 'FATURISTA', 'A', NULL),
    (37, 2, 6, '1011/1', 5111, 'M', -1, 29, 212696.86, 1, 'FATURISTA', 'N', NULL),
    (38, 1, 7, 'NFS-3400', 6106, 'D', -5, 0, 610.00, 1, 'FATURISTA', 'N', NULL),
    (39, 1, 6, 'NF-56400', 6102, 'D', -31, -1, 330.00, 1, 'FATURISTA', 'N', NULL),
    (40, 1, 7, 'FR-1100', 6101, 'D', -1, 60, 5400.00, 1, 'FATURISTA', 'N',
     'Frete contratado para a safra: carregamentos semanais de bois gordos das fazendas da região do '
     'Pantanal até a unidade de Campo Grande, com seguro de carga por conta da transportadora e '
     'pagamento em dia útil após a entrega do último lote do mês.')
  ) AS t(k, empresa, especie, numero, fornecedor, origem, emissao, vencimento, valor, indice, usuario, situacao,
         observacao);

-- Settled titles, their payments and the one paid in part.
UPDATE zorva_fin.titulo_pagar SET data_baixa = current_date - 28, valor_pago = 3200.00, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_pagar = 3;
UPDATE zorva_fin.titulo_pagar SET data_baixa = current_date - 2, valor_pago = 3500.00, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_pagar = 10;
UPDATE zorva_fin.titulo_pagar SET data_baixa = current_date - 10, valor_pago = 780.00, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_pagar = 25;
UPDATE zorva_fin.titulo_pagar SET data_baixa = current_date - 6, valor_pago = 1875.00, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_pagar = 35;
UPDATE zorva_fin.titulo_pagar SET valor_pago = 4000.00 WHERE sequencial_titulo_pagar = 32;
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, id_movimento_bancario,
                                        codigo_tipo_baixa, data_pagamento, valor)
VALUES (60101, 3, 60101, 1, current_date - 28, 3200.00),
       (60102, 10, 60102, 1, current_date - 2, 2000.00),
       (60103, 10, 60103, 2, current_date - 2, 1500.00),
       (60104, 25, 60104, 1, current_date - 10, 780.00),
       (60105, 32, 60105, 1, current_date - 5, 4000.00),
       (60106, 35, 60106, 1, current_date - 6, 1875.00);

-- Approval events: 5 vistado, 6 and 36 approved, 7 rejected, 8 approved for its remittance.
INSERT INTO zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo, usuario, data)
VALUES (601, 5, 'V', 'GERENTE_FINANCEIRO', current_date - 1 + time '10:15'),
       (602, 6, 'V', 'GERENTE_FINANCEIRO', current_date - 2 + time '08:40'),
       (603, 6, 'A', 'DIRETOR_FINANCEIRO', current_date - 1 + time '16:05'),
       (604, 7, 'R', 'DIRETOR_FINANCEIRO', current_date - 1 + time '11:20'),
       (605, 36, 'V', 'GERENTE_FINANCEIRO', current_date - 3 + time '09:00'),
       (606, 36, 'A', 'DIRETOR_FINANCEIRO', current_date - 2 + time '14:30'),
       (607, 8, 'V', 'GERENTE_FINANCEIRO', current_date - 3 + time '09:10'),
       (608, 8, 'A', 'DIRETOR_FINANCEIRO', current_date - 2 + time '15:00');

-- Modality lines: title 8 sent to the bank without a return yet, title 9 paid by two kinds.
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
                                               codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade,
                                               valor)
VALUES (601, 8, 341, '01', 'Crédito em conta corrente', 15200.00),
       (602, 9, 748, '03', 'DOC/TED', 6000.00),
       (603, 9, 748, '31', 'Pagamento de títulos', 3300.00),
       (604, 1, 748, '03', 'DOC/TED', 4850.00);
INSERT INTO zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
                                                 id_titulo_pagar_modalidade, retorno, data_envio)
VALUES (601, 8, 601, NULL, current_date - 1);

-- The dollar contract title and its exchange contract; a dollar title with its exchange closed.
UPDATE zorva_fin.titulo_pagar SET id_contrato = 601 WHERE sequencial_titulo_pagar = 11;
INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, numero_contrato, data_contrato,
                                       valor_cambio)
VALUES (601, 11, 'CC-88123/26', current_date - 15, 5.352100);
UPDATE zorva_fin.titulo_pagar SET data_fechamento_cambio = current_date - 1, valor_fechamento_cambio = 5.4321
 WHERE sequencial_titulo_pagar = 21;

-- The entry-invoice titles (invoice 1004 reaches two sales orders).
UPDATE zorva_fin.titulo_pagar SET sequencial_nota_entrada = 1004 WHERE sequencial_titulo_pagar = 12;
UPDATE zorva_fin.titulo_pagar SET sequencial_nota_entrada = 1011 WHERE sequencial_titulo_pagar = 37;

-- A rebate occurrence of 12,50 on title 13.
INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao,
                                        tipo_modificacao, atualiza_titulo)
VALUES (1, 'Abatimento concedido', 'N', 'A', 'A', 1), (2, 'Prorrogação de vencimento', 'D', 'V', 'A', 1),
       (3, 'Observação', 'T', 'N', 'N', 0);
INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
                                            complemento, data, usuario)
VALUES (601, 13, 1, '12,50', current_date - 3, 'FATURISTA'),
       (602, 13, 3, 'Fornecedor avisado', current_date - 3, 'FATURISTA');
UPDATE zorva_fin.titulo_pagar SET abatimento = 12.50 WHERE sequencial_titulo_pagar = 13;

-- The favoured party of title 14 and its payee account.
UPDATE zorva_fin.titulo_pagar SET codigo_favorecido = 6108, id_conta_corrente_entidade = 601
 WHERE sequencial_titulo_pagar = 14;

-- A conversion's destination, a discount, a fine with daily interest, a cheque request.
INSERT INTO zorva_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_conversao, sequencial_titulo_pagar, tipo)
VALUES (601, 601, 17, 'D');
UPDATE zorva_fin.titulo_pagar SET desconto = 5, tipo_desconto = 'P', data_desconto = current_date + 3
 WHERE sequencial_titulo_pagar = 29;
UPDATE zorva_fin.titulo_pagar SET juros_multa = 2, multa = 25.00, juros_mora = 0.12, mora_diaria = 1.50
 WHERE sequencial_titulo_pagar = 30;
UPDATE zorva_fin.titulo_pagar SET pedido_cheque = 1 WHERE sequencial_titulo_pagar = 31;

-- Cost shares of the laboratory's service (its species requires a full distribution).
INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                          codigo_objeto_custo, valor)
VALUES (601, 4, 4210101, 10, 1188.00), (602, 4, 4310101, 20, 792.00);

-- Feed for the feedlot, bought on a first instalment of three: the clerk makes the other two
-- ("Gerar Parcelas"), each with a copy of its two cost shares.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
                                    sequencial_especie_titulo, numero_titulo, codigo_fornecedor, origem, data_emissao,
                                    data_vencimento_original, data_vencimento, valor, codigo_indice, usuario_criacao,
                                    data_criacao, situacao_aprovacao, numero_titulo_banco, modalidade_pagamento,
                                    tipo_desconto, observacao, multa, juros_multa)
VALUES (41, 1, 1, 6, '56510/1', 6102, 'D', current_date - 2, current_date + 28, current_date + 28, 2400.00, 1,
        'FATURISTA', current_date - 2 + time '14:10', 'N', '.', '00', 'P', 'Ração do confinamento em três parcelas',
        48.00, 2);
INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                          codigo_objeto_custo, valor)
VALUES (603, 41, 4210101, 10, 1600.00), (604, 41, 4310101, 20, 800.00);

-- The titles the billing's demo made get the collection place of their company.
UPDATE zorva_fin.titulo_pagar SET codigo_empresa_local = codigo_empresa WHERE codigo_empresa_local IS NULL;
