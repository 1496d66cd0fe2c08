-- Demo incoming-invoice categories and what they point at.

UPDATE zorva_fin.especie_titulo SET codigo_especie = 'DM' WHERE sequencial_especie_titulo = 1;
UPDATE zorva_fin.especie_titulo SET codigo_especie = 'RC' WHERE sequencial_especie_titulo = 2;
UPDATE zorva_fin.especie_titulo SET codigo_especie = 'NP' WHERE sequencial_especie_titulo = 3;

INSERT INTO zorva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, operacao) VALUES
  (6, 'Entrada por empréstimo', 'E'), (7, 'Estorno de entrada', 'S')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES
  (4210101, 'Fretes sobre compras', 1, 1),
  (4310101, 'Despesas não operacionais', 1, 1),
  (4410101, 'Outras despesas', 1, 1)
ON CONFLICT DO NOTHING;

-- Commitment groups: expenses, non-operating, revenue; each freight commitment in one of them.
INSERT INTO zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
  (1, 'Despesas', 'D'), (2, 'Não Operacionais', 'I'), (3, 'Receitas', 'R')
ON CONFLICT DO NOTHING;
UPDATE zorva_ger.empenho SET codigo_grupo_empenho = 1 WHERE codigo_empenho = 4210101;
UPDATE zorva_ger.empenho SET codigo_grupo_empenho = 2 WHERE codigo_empenho = 4310101;
UPDATE zorva_ger.empenho SET codigo_grupo_empenho = 3 WHERE codigo_empenho = 4410101;

-- The freight accounts of a unified chart: one split among cost objects, one without cost centre.
INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, possui_centro_custo,
                                      codigo_conta_contabil_pai) VALUES
  (6, 4210101, 'Fretes sobre compras', 1, NULL),
  (7, 4310101, 'Despesas não operacionais', 0, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
  (6, 10), (6, 20);

INSERT INTO zorva_mat.modalidade_transporte (id_modalidade_transporte, codigo_modalidade_transporte,
                                            descricao_modalidade_transp) VALUES
  (1, '01', 'Rodoviário'), (2, '02', 'Aquaviário'), (3, '03', 'Ferroviário')
ON CONFLICT DO NOTHING;

-- A dozen categories; the columns not named take the values of a new category.
INSERT INTO zorva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada, descricao, servicos, livro_fiscal, conta_debito, frete, estoque,
  obrigatorio_ordem_compra, obrigatorio_titulo_pagar, devolucao, imprime_nota_devolucao, emprestimo,
  codigo_tipo_movimentacao, tipo_movimentacao_cancelamento, empenho_frete, sequencial_especie_titulo,
  importacao, possui_regime_especial, regime_especial, nota_complemento, nota_compra_gado, id_modelo_documento_efd,
  id_modalidade_transporte,
  contabilizar, registro_50, registro_51, registro_53, ativa, permitir_digitacao_manual,
  codigo_motivo_desoneracao_icms, atualiza_estoque_entrada, tipo_registro_54, tipo_registro_75,
  tipo_registro_88, operacao_controle_patrimonial, forma_pgto_sefaz, desc_meio_pagamento_sefaz, tipo_devolucao)
SELECT v.*, 1, 1, 1, 1, 1, 1, 9, 'N', 'I', 'I', 'I', 'A', '99', 'Depósito em conta', 'V'
  FROM (VALUES
  (1::numeric, 'NOTA FISCAL DE SERVIÇOS', 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, NULL::numeric, NULL::numeric,
   NULL::numeric, 1::numeric, 0, 0, NULL, 0, 0, 1::numeric, NULL::numeric),
  (2, 'CONHECIMENTO DE TRANSPORTE', 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, NULL, NULL, 4210101, 1, 0, 0, NULL, 0, 0, 1, 1),
  (3, 'COMPRA PARA ESTOQUE', 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 5, 7, NULL, 1, 0, 0, NULL, 0, 0, 1, NULL),
  (4, 'DEVOLUÇÃO DE VENDA', 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 4, 7, NULL, NULL, 0, 0, NULL, 0, 0, 1, NULL),
  (5, 'EMPRÉSTIMO DE MATERIAL', 0, 0, 0, 0, 1, 0, 2, 0, 0, 1, 6, NULL, NULL, NULL, 0, 0, NULL, 0, 0, NULL, NULL),
  (6, 'COMPRA DE GADO', 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 5, NULL, NULL, 1, 0, 0, NULL, 0, 1, 1, NULL),
  (7, 'IMPORTAÇÃO COM REGIME ESPECIAL', 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 5, NULL, NULL, 1, 1, 1,
   'REGIME ESPECIAL 1234/2020', 0, 0, 1, 2),
  (8, 'NOTA COMPLEMENTAR DE ICMS', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, 0, 0, NULL, 1, 0, 1, NULL),
  (9, 'DESPESAS NÃO OPERACIONAIS', 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, NULL, NULL, NULL, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (10, 'MATERIAL DE USO E CONSUMO', 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 5, NULL, NULL, 1, 0, 0, NULL, 0, 0, 1, NULL),
  (11, 'ATIVO IMOBILIZADO', 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, NULL, NULL, NULL, 3, 0, 0, NULL, 0, 0, 1, NULL),
  (12, 'FRETE SOBRE COMPRA DE GADO', 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, NULL, NULL, 4210101, 1, 0, 0, NULL, 0, 0, 1, 3)
  ) AS v
ON CONFLICT DO NOTHING;

-- the other switches as a new category has them
UPDATE zorva_mat.categoria_nota_entrada SET
  isenta_valor_contabil = COALESCE(isenta_valor_contabil, 0), credita_ipi = COALESCE(credita_ipi, 0),
  credita_icms = COALESCE(credita_icms, 0), ressarcimento_st = COALESCE(ressarcimento_st, 0),
  nfe_estorno = COALESCE(nfe_estorno, 0), solicitar_boletim_ocorrencia = COALESCE(solicitar_boletim_ocorrencia, 0),
  beneficiamento_externo = COALESCE(beneficiamento_externo, 0),
  realizar_apontamento_ret_rem = COALESCE(realizar_apontamento_ret_rem, 0),
  permitir_transp_interestadual = COALESCE(permitir_transp_interestadual, 0),
  obter_conta_doc_referenciado = COALESCE(obter_conta_doc_referenciado, 0)
 WHERE sequencial_categoria_entrada BETWEEN 1 AND 12;

-- Company 1 writes the NF-e in layout 4.00; the others have no version (3.10).
UPDATE zorva_ven.parametros SET versao_xml_nfe = '4.00' WHERE codigo_empresa = 1;
