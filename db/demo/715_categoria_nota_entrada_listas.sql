-- Demo rows of the lists an incoming-invoice category keeps beside itself. Category 3
-- ("COMPRA PARA ESTOQUE") carries the FROM-TO lists, among them one pair whose TO code is
-- missing from its code table; category 2 (freight) a freight nature and a state.

INSERT INTO zorva_fis.historico_icms (id_historico_icms, descricao, codigo_subitem, descricao_fundamentacao_legal,
                                      tipo, estorno, extra_apuracao) VALUES
  (21, 'Crédito presumido na entrada de gado', '2.1', 'RICMS, Anexo III', 'C', 0, 0),
  (22, 'Estorno de crédito de entradas isentas', '2.2', 'RICMS, art. 67', 'D', 1, 0),
  (23, 'Débito de diferencial de alíquota', '2.3', 'RICMS, art. 115', 'D', 0, 0),
  (24, 'Débito extra-apuração de substituição tributária', '8.1', 'Convênio ICMS 142/18', 'D', 0, 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES
  (1, 'Aquisição de bens para revenda'),
  (2, 'Aquisição de bens utilizados como insumo'),
  (14, 'Atividade de transporte de cargas - subcontratação')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_mat.natureza_operacao (codigo_natureza_operacao, nome) VALUES
  (1101, 'Compra para industrialização'),
  (1401, 'Compra para industrialização em operação com substituição tributária'),
  (2101, 'Compra para industrialização (interestadual)'),
  (1556, 'Compra de material para uso ou consumo')
ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET nome = excluded.nome;

INSERT INTO zorva_fis.situacao_tributaria (codigo_situacao_tributaria) VALUES
  ('000'), ('020'), ('040'), ('060'), ('090')
ON CONFLICT DO NOTHING;
UPDATE zorva_fis.situacao_tributaria s
   SET descricao = v.descricao
  FROM (VALUES ('000', 'Tributada integralmente'), ('020', 'Com redução de base de cálculo'),
               ('040', 'Isenta'), ('060', 'ICMS cobrado anteriormente por substituição tributária'),
               ('090', 'Outras')) v(codigo, descricao)
 WHERE s.codigo_situacao_tributaria = v.codigo AND s.descricao IS NULL;

INSERT INTO zorva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao) VALUES
  ('00', 'Entrada com recuperação de crédito'),
  ('03', 'Entrada não-tributada'),
  ('49', 'Outras entradas'),
  ('50', 'Saída tributada')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao) VALUES
  (1, 'Operação tributável com alíquota básica'),
  (50, 'Operação com direito a crédito - vinculada a receita tributada no mercado interno'),
  (70, 'Operação de aquisição sem direito a crédito'),
  (98, 'Outras operações de entrada')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_mat.depara_natureza_operacao (id_depara_natureza_operacao, sequencial_categoria_entrada,
                                                codigo_natureza_operacao_de, codigo_natureza_operacao_para) VALUES
  (nextval('zorva_mat.sq_depara_natureza_operacao'), 3, 5101, 1101),
  (nextval('zorva_mat.sq_depara_natureza_operacao'), 3, 5910, 1401),
  -- 1999 is no nature of operation: the pair is kept but not listed
  (nextval('zorva_mat.sq_depara_natureza_operacao'), 3, 6101, 1999);
INSERT INTO zorva_mat.natureza_operacao (codigo_natureza_operacao, nome) VALUES
  (6101, 'Venda de produção do estabelecimento (interestadual)')
ON CONFLICT (codigo_natureza_operacao) DO NOTHING;

INSERT INTO zorva_mat.depara_situacao_tributaria (id_depara_st, sequencial_categoria_entrada, codigo_st_de,
                                                  codigo_st_para) VALUES
  (nextval('zorva_mat.sq_depara_situacao_tributaria'), 3, '000', '090'),
  (nextval('zorva_mat.sq_depara_situacao_tributaria'), 3, '060', '090');
INSERT INTO zorva_mat.depara_situacao_tributaria_ipi (id_depara_st_ipi, sequencial_categoria_entrada,
                                                      codigo_situacao_ipi_de, codigo_situacao_ipi_para) VALUES
  (nextval('zorva_mat.sq_depara_st_ipi'), 3, '50', '00');
INSERT INTO zorva_mat.depara_st_pis_cofins (id_depara_st_pis_cofins, sequencial_categoria_entrada,
                                            codigo_st_pis_cofins_de, codigo_st_pis_cofins_para) VALUES
  (nextval('zorva_mat.sq_depara_st_pis_cofins'), 3, '01', '50'),
  (nextval('zorva_mat.sq_depara_st_pis_cofins'), 3, '70', '98');

INSERT INTO zorva_mat.categoria_ajustes_efd (id_categoria_ajustes_efd, sequencial_categoria_entrada, finalidade, uf,
                                            codigo_ajuste, codigo_ajuste_apuracao, id_historico_icms) VALUES
  (nextval('zorva_mat.sq_categoria_ajustes_efd'), 3, 'CP', 'SP', 'SP10090721', 'SP020721', 21),
  (nextval('zorva_mat.sq_categoria_ajustes_efd'), 3, 'D', 'SP', 'SP40090211', 'SP000211', 22);

INSERT INTO zorva_mat.categoria_entrada_nat_frete (id_categoria_entrada_nat_frete, sequencial_categoria_entrada,
                                                  codigo_credito, codigo_situacao_pis_cofins, natureza_frete) VALUES
  (nextval('zorva_mat.sq_categoria_entrada_nat_frete'), 2, 14, '50', 2);

UPDATE zorva_mat.categoria_nota_entrada SET permitir_transp_interestadual = 1 WHERE sequencial_categoria_entrada = 2;
INSERT INTO zorva_mat.categoria_excecao_uf_cfop (id_categoria_excecao_uf_cfop, sequencial_categoria_entrada, uf)
VALUES (nextval('zorva_mat.sq_categoria_excecao_uf_cfop'), 2, 'MS');

UPDATE zorva_mat.categoria_nota_entrada SET utiliza_permissao_usuario = 1 WHERE sequencial_categoria_entrada = 3;
INSERT INTO zorva_mat.categoria_entrada_usuario (id_categoria_entrada_usuario, usuario, sequencial_categoria_entrada)
VALUES (nextval('zorva_mat.sq_categoria_entrada_usuario'), 'conferente_fiscal', 3);
