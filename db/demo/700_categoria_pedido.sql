-- Sales-order categories of the demo plant with what they refer to: histories,
-- commitments and accounts (with and without cost centre, one with a single
-- cost object, one with child accounts), cost objects, movement types of both
-- operations, warehouses, title and commission species, EFD models and print
-- layouts; company 1 emits NF-e in production; company 3 is a farm.

INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, ramo_atividade, cidade, uf)
VALUES (3, 'Agropecuária Boa Esperança Ltda', 'Boa Esperança', 'AGRI', 'Dourados', 'MS');

INSERT INTO zorva_ven.parametros (codigo_empresa, utiliza_nfe, identificacao_ambiente_nfe) VALUES
  (1, 1, 1), (2, 1, 2), (3, 0, 2);

INSERT INTO zorva_fis.historico (id_historico, codigo_historico, descricao) VALUES
  (1, 101, 'Venda de mercadorias conforme nota fiscal'),
  (2, 102, 'Bonificação a cliente'),
  (3, 103, 'Devolução de venda');

INSERT INTO zorva_mat.natureza_operacao (codigo_natureza_operacao, nome) VALUES
  (5101, 'Venda de produção do estabelecimento'),
  (5910, 'Remessa em bonificação')
ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET nome = excluded.nome;

INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES
  (3110101, 'Receita de venda de carnes', 1, 1),
  (3110102, 'Receita de exportação', 1, 1),
  (3110201, 'Bonificações concedidas', 1, 1),
  (3120101, 'Devoluções de venda', 1, 1),
  (3110900, 'Receitas diversas (inativa)', 0, 1),
  (3110800, 'Receitas não financeiras', 1, 0),
  (31101, 'Receitas de vendas (sintética)', 1, 1);

INSERT INTO zorva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
  (10, 'Desossa', 1), (20, 'Expedição', 1), (30, 'Comercial', 1), (40, 'Câmara fria antiga', 0);

INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, possui_centro_custo,
                                      codigo_conta_contabil_pai) VALUES
  (1, 31101, 'Receitas de vendas', 1, NULL),
  (2, 3110101, 'Receita de venda de carnes', 1, 1),
  (3, 3110102, 'Receita de exportação', 1, 1),
  (4, 3110201, 'Bonificações concedidas', 0, NULL),
  (5, 3120101, 'Devoluções de venda', 1, NULL);
INSERT INTO zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
  (2, 30),                 -- one cost object: filled and locked
  (3, 10), (3, 20);        -- several: chosen among them

INSERT INTO zorva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, operacao) VALUES
  (1, 'Saída por venda', 'S'), (2, 'Saída por bonificação', 'S'), (3, 'Saída por transferência', 'S'),
  (4, 'Entrada por devolução', 'E'), (5, 'Entrada por compra', 'E');

INSERT INTO zorva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
  (1, 'Câmara de estocagem 1', 1), (2, 'Expedição', 1), (3, 'Depósito de terceiros', 1);

INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, descricao) VALUES
  (1, 'Duplicata mercantil'), (2, 'Recibo'), (3, 'Nota promissória');

INSERT INTO zorva_fin.especie_comissao (sequencial_especie_comissao, codigo_especie, nome, operacao,
                                        visibilidade_acordo) VALUES
  (1, 501, 'Débito de bonificação', 'D', 1),
  (2, 502, 'Estorno de bonificação', 'C', 1),
  (3, 503, 'Débito de acordo comercial', 'D', 1);

INSERT INTO zorva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao)
VALUES (1, '55', 'Nota Fiscal Eletrônica'), (2, '01', 'Nota Fiscal modelo 1/1A'), (3, '2D', 'Cupom fiscal')
ON CONFLICT (id_modelo_documento_efd) DO NOTHING;

INSERT INTO zorva_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao) VALUES
  (1, 'Formulário contínuo 80 colunas'), (2, 'Formulário A4 laser');

-- The categories. Key 0 is the ERP's own placeholder row, never listed.
INSERT INTO zorva_ven.categoria_pedido (
  sequencial_categoria_pedido, descricao, operacao, sub_operacao, especie, serie, codigo_empenho,
  codigo_objeto_custo, id_historico, codigo_tipo_movimentacao, codigo_natureza_operacao,
  necessita_aprovacao, categoria_default, ativa, venda_exportacao_lote, gera_conta_corrente_entidade,
  especie_comissao_debito, especie_comissao_credito, devolucao_gado, categoria_nota_remessa,
  gerar_nota_remessa, gera_doc_sem_validade_fiscal, sequencial_especie_titulo, refaturamento,
  almoxarifado_refaturamento, codigo_almoxarifado, almoxarifado_exp_carne_osso,
  id_modelo_documento_efd, meio_pagamento_sefaz, desc_meio_pagamento_sefaz, nfe_estorno,
  livro_fiscal)
VALUES
  (0, 'Categoria padrão do sistema', 'V', NULL, 'NF', '1', NULL, NULL, NULL, NULL, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, NULL, 0, NULL, NULL, 0, 1, '99', 'PADRÃO', 0, 1),
  (1, 'Venda mercado interno', 'V', 'VBS', 'NFE', '1', 3110101, 30, 1, 1, 5101,
   'N', 1, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, 1, 0, NULL, 2, 1, 1, '15', NULL, 0, 1),
  (2, 'Venda exportação formação de lote', 'V', 'EXP', 'NFE', '2', 3110102, 10, 1, 1, 5101,
   'S', 0, 1, 1, 0, NULL, NULL, 0, NULL, 0, 0, 1, 0, NULL, NULL, 0, 1, '99', 'CARTA DE CRÉDITO', 0, 1),
  (3, 'Bonificação com conta corrente', 'B', NULL, 'NFE', '1', 3110201, NULL, 2, 2, 5910,
   'S', 0, 1, 0, 1, 1, 2, 0, NULL, 0, 0, NULL, 0, NULL, NULL, 0, 1, '90', NULL, 0, 1),
  (4, 'Devolução de gado', 'D', NULL, 'NFE', '1', 3120101, 10, 3, 4, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 1, NULL, 0, 0, NULL, 0, NULL, NULL, 0, 1, '90', NULL, 1, 1),
  (5, 'Remessa para armazém geral', 'R', NULL, 'NFE', '1', NULL, NULL, NULL, 3, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, NULL, 0, NULL, 3, 0, 1, '90', NULL, 0, 1),
  (6, 'Transferência com remessa por conta e ordem', 'R', NULL, 'NFE', '1', NULL, NULL, NULL, 3, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 0, 5, 1, 0, NULL, 0, NULL, NULL, 0, 1, '90', NULL, 0, 1),
  (7, 'Documento manual sem validade fiscal', 'O', NULL, 'REC', 'U', NULL, NULL, NULL, NULL, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 1, 2, 0, NULL, NULL, 0, NULL, '01', NULL, 0, 0),
  (8, 'Refaturamento de pedidos', 'V', 'VBS', 'NFE', '1', 3110101, 30, 1, 1, 5101,
   'S', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, 1, 1, 2, NULL, 0, 1, '15', NULL, 0, 1),
  (9, 'Troca de mercadorias', 'T', NULL, 'NFE', '1', NULL, NULL, NULL, 1, NULL,
   'N', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, NULL, 0, NULL, NULL, 0, 1, '90', NULL, 0, 1),
  (10, 'Venda a órgão público', 'V', 'VBS', 'NFE', '1', 3110101, 30, 1, 1, 5101,
   'S', 0, 1, 0, 0, NULL, NULL, 0, NULL, 0, 0, 1, 0, NULL, NULL, 0, 1, '16', NULL, 0, 1),
  (11, 'Venda balcão (inativa)', 'V', 'DR', 'NFE', '3', NULL, NULL, NULL, 1, NULL,
   'N', 0, 0, 0, 0, NULL, NULL, 0, NULL, 0, 0, NULL, 0, NULL, NULL, 0, 1, '01', NULL, 0, 1);

-- The remaining settings as a new category starts them.
UPDATE zorva_ven.categoria_pedido SET
  contabilizar = 1, permite_nota_avulsa = 1, registro_50 = 1, registro_51 = 1, registro_53 = 1,
  deduz_diferenca_base_icms = 1, incluir_esc_pis_cofins = 1, obriga_conferencia_pesagem = 1,
  consulta_sit_cliente_sefaz = 1, vencimento_nota = 'V', tipo_registro_54 = 'I', tipo_registro_75 = 'I',
  tipo_registro_88 = 'I', tipo_registro_76 = 0, tipo_registro_77 = 0, operacao_controle_patrimonial = 'B',
  permite_pedido_sem_leitor = 'S', obrigatorio_titulo_receber = 0;
UPDATE zorva_ven.categoria_pedido SET
  destaca_icms = 0, gerar_contrato = 0, bloqueio_por_limite = 0, venda_direta = 0, calcula_frete = 0,
  frete_valor_fixo = 0, lancar_item_valor_total = 0, gera_consistencia_entrada = 0,
  venda_consumidor_final = 0, registro_54 = 0, registro_55 = 0, registro_60m = 0, registro_60a = 0,
  registro_60i = 0, registro_61 = 0, registro_70 = 0, registro_71 = 0, registro_74 = 0, registro_75 = 0,
  registro_76 = 0, registro_77 = 0, registro_85 = 0, registro_86 = 0, registro_88 = 0,
  valida_suframa = 0, controle_patrimonial = 0, venda_orgao_publico = 0, nota_complemento = 0,
  calcula_icms_sobre_frete = 0, nota_servico = 0, cupom_fiscal_referenciado = 0,
  remessa_armazenagem = 0, remessa_armazenagem_rastreab = 0, permissao_empresa = 0,
  faturamento_antecipado = 0, cupom_fiscal = 0, nfe_transmitida_fora_sistema = 0,
  nota_servico_eletronica = 0, manifesto_eletronico = 0, utiliza_serie_especifica = 0,
  beneficiamento_externo = 0, efd_registroc114 = 0, faturamento_produto_falta = 0,
  utiliza_numeracao_nf_reservada = 0, retorno_benef_terceiro = 0, informar_qtde_aux_mov_estoque = 0,
  consistencia_entrada_prod_nf = 0, venda_exportacao_indireta = 0, almoxarifado_sem_leitor = 0,
  informar_ref_nfe = 0, informar_os_terceiro = 0, campanha_venda = 0, utiliza_cota_estoque = 0,
  nfe_produtor_rural = 0, utiliza_intermediador = 0, nota_transferencia_icms = 0,
  gera_estorno_deb_ind_devolucao = 0;
UPDATE zorva_ven.categoria_pedido SET remessa_armazenagem = 1 WHERE sequencial_categoria_pedido = 5;
UPDATE zorva_ven.categoria_pedido SET venda_orgao_publico = 1 WHERE sequencial_categoria_pedido = 10;

INSERT INTO zorva_ven.categoria_pedido_empresa (id_categoria_pedido_empresa, sequencial_categoria_pedido,
                                                codigo_empresa)
VALUES (nextval('zorva_ven.sq_categoria_pedido_empresa'), 2, 1);
