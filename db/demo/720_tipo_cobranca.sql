-- Demo collection types: one of each type, the card type with its acquirer, API, notification
-- text, history, accounts in two head-office companies and two product-line exceptions.

INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES
  (341, 'Banco Horizonte S.A.'), (399, 'Banco Planalto S.A.'), (237, 'Banco Cerrado S.A.')
ON CONFLICT (codigo_banco) DO NOTHING;

INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao) VALUES
  (1, 'Protestar após 5 dias do vencimento'), (2, 'Não receber após o vencimento');

INSERT INTO zorva_fin.carteira (codigo_carteira, descricao) VALUES
  (1, 'Carteira simples'), (2, 'Carteira caucionada');

INSERT INTO zorva_fin.credenciadora_cartao (id_credenciadora_cartao, razao_social, cnpj) VALUES
  (1, 'Pampa Pagamentos S.A.', '12345678000190'),
  (2, 'Rede Sulina de Cartões Ltda', '98765432000155');

INSERT INTO zorva_mat.integracao_api (id_integracao_api, nome, url) VALUES
  (60, 'Checkout de Cartões', NULL);

-- Process 1: receivable titles (slips and cards).
INSERT INTO zorva.processo_notificacao (id_processo_notificacao, descricao, remetente_default)
VALUES (1, 'Títulos a receber', 'financeiro@frigocapim.example')
ON CONFLICT (id_processo_notificacao) DO NOTHING;
INSERT INTO zorva.auto_texto (id_auto_texto, nome, assunto, mensagem, id_processo_notificacao) VALUES
  (31, 'Pré-autorização de cartão', 'Pré-autorização do pedido <PEDIDO>',
   'Sua compra foi pré-autorizada no cartão.', 1);

INSERT INTO zorva_fis.historico (id_historico, codigo_historico, descricao) VALUES
  (4, 201, 'Recebimento de vendas com cartão');

-- A branch of company 1, and a head office (2) without any account of its own.
INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, ramo_atividade, cidade, uf)
VALUES (4, 'Frigorífico Vale do Capim Ltda - Filial Dourados', 'Frigocapim Dourados',
        'Abate de bovinos', 'Dourados', 'MS');
INSERT INTO zorva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 4);

-- Card receivables in the charts of companies 1, 3 and the branch 4.
INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, possui_centro_custo,
                                      codigo_conta_contabil_pai, codigo_empresa, ativa, classificacao) VALUES
  (20, 11201, 'Cartões a receber', 0, NULL, 1, 1, '1.1.2.01'),
  (21, 1120101, 'Cartões de crédito a receber', 0, 20, 1, 1, '1.1.2.01.01'),
  (22, 1120102, 'Cartões de débito a receber', 0, 20, 1, 1, '1.1.2.01.02'),
  (23, 1120109, 'Cartões a receber (desativada)', 0, 20, 1, 0, '1.1.2.01.09'),
  (30, 1120101, 'Cartões de crédito a receber', 0, NULL, 3, 1, '1.1.2.01.01'),
  (40, 1120101, 'Cartões de crédito a receber', 0, NULL, 4, 1, '1.1.2.01.01');

INSERT INTO zorva_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES
  (1, '10', 'Carne bovina resfriada'),
  (2, '20', 'Carne bovina congelada'),
  (3, '30', 'Miúdos bovinos'),
  (4, '40', 'Couros e subprodutos');

INSERT INTO zorva_fin.especie_cobranca (
  id_especie_cobranca, descricao, tipo, codigo_banco, cobranca_eletronica, codigo_instrucao_cobranca,
  sequencial_especie_titulo, codigo_empenho, percentual_mora_diaria, valor_minimo, taxa_adicional,
  codigo_carteira, multa, tipo_identificador_boleto, cobranca_registrada, participa_cota_faturamento,
  impressao_vencimento_fat, nao_emite_boleto_faturamento, floating, tipo_integracao_api, id_integracao_api,
  prec_acresc_pre_autorizado, id_auto_texto_integracao, conta_contabil_titulo_cartao,
  historico_contabil_cartao, maximo_parcelas_cartao, desc_meio_pagamento_sefaz, meio_pagamento_sefaz,
  permite_padrao, valida_minimo_parcelas, valor_minimo_parcela)
VALUES
  (1, 'COBRANÇA BANCÁRIA', 'CO', 237, 1, 1, 1, 3110101, 0.0333, 0, 0, 1, 2.00, 4, 1, 1,
   'O', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '15', 1, 0, 0),
  (2, 'CARTEIRA', 'CA', 341, 0, NULL, 2, NULL, 0, 50.00, 2.50, 2, 0, 4, 1, 0,
   'O', 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '05', 1, 0, 0),
  (3, 'CHEQUE PRÉ-DATADO', 'CH', NULL, 0, NULL, 3, NULL, 0, 0, 0, NULL, 0, 4, 1, 0,
   'O', 1, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '02', 0, 0, 0),
  (4, 'À VISTA', 'AV', NULL, 0, NULL, 2, NULL, 0, 0, 0, NULL, 0, 4, 1, 0,
   'O', 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '01', 1, 1, 20.00),
  (5, 'CARTÃO DE CRÉDITO', 'CT', NULL, 0, NULL, 1, NULL, 0, 0, 0, NULL, 0, 4, 1, 0,
   'O', 1, 1, 1, 60, 3.50, 31, 21, 4, 6, NULL, '03', 1, 0, 0);
SELECT setval('zorva_fin.sq_especie_cobranca', 5);

INSERT INTO zorva_fin.especie_cobranca_ct_cartao (id_especie_cobranca_ct_cartao, id_especie_cobranca,
                                                  codigo_empresa, codigo_conta_contabil) VALUES
  (1, 5, 1, 21), (2, 5, 3, 30);
SELECT setval('zorva_fin.sq_especie_cobranca_ct_cartao', 2);

INSERT INTO zorva_fin.especie_cobranca_linha (id_especie_cobranca_linha, id_especie_cobranca, sequencial_linha,
                                              perc_acresc_pre_autorizado) VALUES
  (1, 5, 1, 2.00), (2, 5, 3, 5.50);
SELECT setval('zorva_fin.sq_especie_cobranca_linha', 2);
