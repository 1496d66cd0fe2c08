-- Incoming-invoice categories: how the entry invoices of a category behave.

-- The NF-e XML version of a company.
CREATE TABLE IF NOT EXISTS zorva_ven.parametros (
  codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE zorva_ven.parametros ADD COLUMN IF NOT EXISTS versao_xml_nfe varchar(10);

ALTER TABLE zorva_fin.especie_titulo ADD COLUMN IF NOT EXISTS codigo_especie varchar(5);
ALTER TABLE zorva_fis.conta_contabil ADD COLUMN IF NOT EXISTS classificacao varchar(30);

CREATE TABLE IF NOT EXISTS zorva_mat.modalidade_transporte (
  id_modalidade_transporte numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.modalidade_transporte
  ADD COLUMN IF NOT EXISTS codigo_modalidade_transporte varchar(5),
  ADD COLUMN IF NOT EXISTS descricao_modalidade_transp  varchar(100);

CREATE TABLE IF NOT EXISTS zorva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.categoria_nota_entrada
  ADD COLUMN IF NOT EXISTS contabilizar                     numeric(1),
  ADD COLUMN IF NOT EXISTS registro_50                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_51                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_53                      numeric(1),
  ADD COLUMN IF NOT EXISTS ativa                            numeric(1),
  ADD COLUMN IF NOT EXISTS permitir_digitacao_manual        numeric(1),
  ADD COLUMN IF NOT EXISTS obrigatorio_titulo_pagar         numeric(1),
  ADD COLUMN IF NOT EXISTS servicos                         numeric(1),
  ADD COLUMN IF NOT EXISTS frete                            numeric(1),
  ADD COLUMN IF NOT EXISTS livro_fiscal                     numeric(1),
  ADD COLUMN IF NOT EXISTS isenta_valor_contabil            numeric(1),
  ADD COLUMN IF NOT EXISTS estoque                          numeric(1),
  ADD COLUMN IF NOT EXISTS conta_debito                     numeric(1),
  ADD COLUMN IF NOT EXISTS obrigatorio_ordem_compra         numeric(1),
  ADD COLUMN IF NOT EXISTS devolucao                        numeric(1),
  ADD COLUMN IF NOT EXISTS objeto_custo_item_nota_entrada   numeric(1),
  ADD COLUMN IF NOT EXISTS validar_emissao_ordem_compra     numeric(1),
  ADD COLUMN IF NOT EXISTS imprime_nota_devolucao           numeric(1),
  ADD COLUMN IF NOT EXISTS credita_ipi                      numeric(1),
  ADD COLUMN IF NOT EXISTS credita_icms                     numeric(1),
  ADD COLUMN IF NOT EXISTS utiliza_quantidade_caixa         numeric(1),
  ADD COLUMN IF NOT EXISTS calcula_irrf                     numeric(1),
  ADD COLUMN IF NOT EXISTS calcula_csll                     numeric(1),
  ADD COLUMN IF NOT EXISTS informar_equipamento_item        numeric(1),
  ADD COLUMN IF NOT EXISTS emprestimo                       numeric(1),
  ADD COLUMN IF NOT EXISTS registro_54                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_55                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60m                     numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60a                     numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60i                     numeric(1),
  ADD COLUMN IF NOT EXISTS registro_61                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_70                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_71                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_74                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_75                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_76                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_77                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_88                      numeric(1),
  ADD COLUMN IF NOT EXISTS registro_88st                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_76                 numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_77                 numeric(1),
  ADD COLUMN IF NOT EXISTS controle_patrimonial             numeric(1),
  ADD COLUMN IF NOT EXISTS nota_complemento                 numeric(1),
  ADD COLUMN IF NOT EXISTS utiliza_invoice                  numeric(1),
  ADD COLUMN IF NOT EXISTS utiliza_despesa_viagem           numeric(1),
  ADD COLUMN IF NOT EXISTS entrega_futura                   numeric(1),
  ADD COLUMN IF NOT EXISTS solicitar_boletim_ocorrencia     numeric(1),
  ADD COLUMN IF NOT EXISTS incluir_esc_pis_cofins           numeric(1),
  ADD COLUMN IF NOT EXISTS solicita_numero_recepcao         numeric(1),
  ADD COLUMN IF NOT EXISTS credito_icms_ativo_permanente    numeric(1),
  ADD COLUMN IF NOT EXISTS valida_comissao                  numeric(1),
  ADD COLUMN IF NOT EXISTS registro_88_grf                  numeric(1),
  ADD COLUMN IF NOT EXISTS importacao                       numeric(1),
  ADD COLUMN IF NOT EXISTS exige_ordem_compra_animais       numeric(1),
  ADD COLUMN IF NOT EXISTS relacionar_documentos            numeric(1),
  ADD COLUMN IF NOT EXISTS possui_recepcao_fisica           numeric(1),
  ADD COLUMN IF NOT EXISTS permite_relacionar_romaneio      numeric(1),
  ADD COLUMN IF NOT EXISTS valida_canhoto_aprovacao_pagar   numeric(1),
  ADD COLUMN IF NOT EXISTS credito_ciap                     numeric(1),
  ADD COLUMN IF NOT EXISTS exige_ordem_abastecimento        numeric(1),
  ADD COLUMN IF NOT EXISTS possui_recepcao_material         numeric(1),
  ADD COLUMN IF NOT EXISTS credita_diferencial_aliquota     numeric(1),
  ADD COLUMN IF NOT EXISTS beneficiamento_externo           numeric(1),
  ADD COLUMN IF NOT EXISTS nota_compra_gado                 numeric(1),
  ADD COLUMN IF NOT EXISTS contrato_despesa                 numeric(1),
  ADD COLUMN IF NOT EXISTS utiliza_permissao_usuario        numeric(1),
  ADD COLUMN IF NOT EXISTS exige_os_mnt_aplicacao_direta    numeric(1),
  ADD COLUMN IF NOT EXISTS valida_comissao_compra           numeric(1),
  ADD COLUMN IF NOT EXISTS informar_qtde_aux_mov_estoque    numeric(1),
  ADD COLUMN IF NOT EXISTS valida_fechamento_frete_compra   numeric(1),
  ADD COLUMN IF NOT EXISTS portaria_cat108_2013             numeric(1),
  ADD COLUMN IF NOT EXISTS realizar_apontamento_ret_rem     numeric(1),
  ADD COLUMN IF NOT EXISTS ressarcimento_st                 numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_produtor_rural               numeric(1),
  ADD COLUMN IF NOT EXISTS nota_transferencia_icms          numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_estorno                      numeric(1),
  ADD COLUMN IF NOT EXISTS possui_regime_especial           numeric(1),
  ADD COLUMN IF NOT EXISTS permitir_transp_interestadual    numeric(1),
  ADD COLUMN IF NOT EXISTS obter_conta_doc_referenciado     numeric(1),
  ADD COLUMN IF NOT EXISTS codigo_motivo_desoneracao_icms   numeric(2),
  ADD COLUMN IF NOT EXISTS atualiza_estoque_entrada         varchar(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_54                 varchar(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_75                 varchar(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_88                 varchar(1),
  ADD COLUMN IF NOT EXISTS operacao_controle_patrimonial    varchar(1),
  ADD COLUMN IF NOT EXISTS forma_pgto_sefaz                 varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_devolucao                   varchar(1),
  ADD COLUMN IF NOT EXISTS descricao                        varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_tipo_movimentacao         numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_conta_contabil            numeric(10),
  ADD COLUMN IF NOT EXISTS empenho_frete                    numeric(20),
  ADD COLUMN IF NOT EXISTS objeto_custo_frete               numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo              numeric(10),
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd          numeric(10),
  ADD COLUMN IF NOT EXISTS tipo_movimentacao_cancelamento   numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo        numeric(10),
  ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal            numeric(10),
  ADD COLUMN IF NOT EXISTS tipo_os_aplicacao_direta         varchar(1),
  ADD COLUMN IF NOT EXISTS codigo_ajuste_dif_aliquota       varchar(10),
  ADD COLUMN IF NOT EXISTS tipo_frete                       varchar(2),
  ADD COLUMN IF NOT EXISTS id_modalidade_transporte         numeric(10),
  ADD COLUMN IF NOT EXISTS desc_meio_pagamento_sefaz        varchar(60),
  ADD COLUMN IF NOT EXISTS previdencia_contribuicao         varchar(2),
  ADD COLUMN IF NOT EXISTS regime_especial                  varchar(100);

-- Purpose of an issued complementary invoice (2 complement, 3 adjustment); not written by the list.
ALTER TABLE zorva_mat.categoria_nota_entrada ADD COLUMN IF NOT EXISTS finalidade_emissao numeric(1);

CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_categoria_nota_entrada START WITH 100;

CREATE OR REPLACE VIEW zorva_mat.v_categoria_nota_entrada AS
  SELECT c.sequencial_categoria_entrada,
         c.contabilizar,
         c.registro_50,
         c.registro_51,
         c.registro_53,
         c.ativa,
         c.permitir_digitacao_manual,
         c.obrigatorio_titulo_pagar,
         c.servicos,
         c.frete,
         c.livro_fiscal,
         c.isenta_valor_contabil,
         c.estoque,
         c.conta_debito,
         c.obrigatorio_ordem_compra,
         c.devolucao,
         c.objeto_custo_item_nota_entrada,
         c.validar_emissao_ordem_compra,
         c.imprime_nota_devolucao,
         c.credita_ipi,
         c.credita_icms,
         c.utiliza_quantidade_caixa,
         c.calcula_irrf,
         c.calcula_csll,
         c.informar_equipamento_item,
         c.emprestimo,
         c.registro_54,
         c.registro_55,
         c.registro_60m,
         c.registro_60a,
         c.registro_60i,
         c.registro_61,
         c.registro_70,
         c.registro_71,
         c.registro_74,
         c.registro_75,
         c.registro_76,
         c.registro_77,
         c.registro_88,
         c.registro_88st,
         c.tipo_registro_76,
         c.tipo_registro_77,
         c.controle_patrimonial,
         c.nota_complemento,
         c.utiliza_invoice,
         c.utiliza_despesa_viagem,
         c.entrega_futura,
         c.solicitar_boletim_ocorrencia,
         c.incluir_esc_pis_cofins,
         c.solicita_numero_recepcao,
         c.credito_icms_ativo_permanente,
         c.valida_comissao,
         c.registro_88_grf,
         c.importacao,
         c.exige_ordem_compra_animais,
         c.relacionar_documentos,
         c.possui_recepcao_fisica,
         c.permite_relacionar_romaneio,
         c.valida_canhoto_aprovacao_pagar,
         c.credito_ciap,
         c.exige_ordem_abastecimento,
         c.possui_recepcao_material,
         c.credita_diferencial_aliquota,
         c.beneficiamento_externo,
         c.nota_compra_gado,
         c.contrato_despesa,
         c.utiliza_permissao_usuario,
         c.exige_os_mnt_aplicacao_direta,
         c.valida_comissao_compra,
         c.informar_qtde_aux_mov_estoque,
         c.valida_fechamento_frete_compra,
         c.portaria_cat108_2013,
         c.realizar_apontamento_ret_rem,
         c.nfe_produtor_rural,
         c.nota_transferencia_icms,
         c.nfe_estorno,
         c.possui_regime_especial,
         c.permitir_transp_interestadual,
         c.obter_conta_doc_referenciado,
         c.codigo_motivo_desoneracao_icms,
         c.atualiza_estoque_entrada,
         c.tipo_registro_54,
         c.tipo_registro_75,
         c.tipo_registro_88,
         c.operacao_controle_patrimonial,
         c.forma_pgto_sefaz,
         c.tipo_devolucao,
         c.descricao,
         c.codigo_tipo_movimentacao,
         c.codigo_conta_contabil,
         c.empenho_frete,
         c.objeto_custo_frete,
         c.codigo_objeto_custo,
         c.id_modelo_documento_efd,
         c.tipo_movimentacao_cancelamento,
         c.sequencial_especie_titulo,
         c.id_layout_nota_fiscal,
         c.tipo_os_aplicacao_direta,
         c.codigo_ajuste_dif_aliquota,
         c.tipo_frete,
         c.id_modalidade_transporte,
         c.desc_meio_pagamento_sefaz,
         c.previdencia_contribuicao,
         c.regime_especial,
         c.finalidade_emissao,
         tm.descricao AS descricao_movimentacao,
         tc.descricao AS descricao_tp_mov_cancelamento
    FROM zorva_mat.categoria_nota_entrada c
    LEFT JOIN zorva_mat.tipo_movimentacao tm ON tm.codigo_tipo_movimentacao = c.codigo_tipo_movimentacao
    LEFT JOIN zorva_mat.tipo_movimentacao tc ON tc.codigo_tipo_movimentacao = c.tipo_movimentacao_cancelamento;

------------------------------------------------------------------------------
-- What the category detail looks up
------------------------------------------------------------------------------

-- TIPO: 'D' expenses, 'I' non-operating, 'R' revenue, others as the ERP has them.
CREATE TABLE IF NOT EXISTS zorva_ger.grupo_empenho (
  codigo_grupo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.grupo_empenho
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS tipo      varchar(1);
ALTER TABLE zorva_ger.empenho ADD COLUMN IF NOT EXISTS codigo_grupo_empenho numeric(10);

-- Freight modalities of the NF-e (0 issuer, 1 recipient, 2 third party, 3 own by issuer,
-- 4 own by recipient, 9 none; later layouts add more).
CREATE TABLE IF NOT EXISTS zorva_fis.modalidade_frete_nfe (
  codigo    numeric(2) PRIMARY KEY,
  descricao varchar(200)
);

-- REINF acquisition indicators of cattle purchases.
CREATE TABLE IF NOT EXISTS zorva_pec.indicador_aquisicao_pec (
  codigo    varchar(2) PRIMARY KEY,
  descricao varchar(200)
);
-- ICMS relief reasons of the NF-e.
CREATE TABLE IF NOT EXISTS zorva_mat.motivo_desoneracao_icms (
  codigo_desoneracao    numeric(2) PRIMARY KEY,
  descricao_desoneracao varchar(200)
);
DO $$
BEGIN
  IF to_regclass('zorva_pec.v_indicador_aquisicao_pec') IS NULL THEN
    CREATE VIEW zorva_pec.v_indicador_aquisicao_pec AS
      SELECT codigo, descricao FROM zorva_pec.indicador_aquisicao_pec;
  END IF;
  IF to_regclass('zorva_mat.v_motivo_desoneracao_icms') IS NULL THEN
    CREATE VIEW zorva_mat.v_motivo_desoneracao_icms AS
      SELECT codigo_desoneracao, descricao_desoneracao FROM zorva_mat.motivo_desoneracao_icms;
  END IF;
END $$;

-- The codes of the NF-e's own tables.
INSERT INTO zorva_fis.modalidade_frete_nfe (codigo, descricao) VALUES
  (0, 'Contratação do Frete por conta do Remetente (CIF)'),
  (1, 'Contratação do Frete por conta do Destinatário (FOB)'),
  (2, 'Contratação do Frete por conta de Terceiros'),
  (3, 'Transporte Próprio por conta do Remetente'),
  (4, 'Transporte Próprio por conta do Destinatário'),
  (9, 'Sem Ocorrência de Transporte')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO zorva_pec.indicador_aquisicao_pec (codigo, descricao) VALUES
  ('1', 'Aquisição de produtor rural pessoa física ou segurado especial em geral'),
  ('2', 'Aquisição de produtor rural pessoa física ou segurado especial por entidade do PAA'),
  ('3', 'Aquisição de produtor rural pessoa jurídica por entidade do PAA'),
  ('4', 'Aquisição de produtor rural pessoa física ou segurado especial - produção isenta'),
  ('5', 'Aquisição de produtor rural pessoa física ou segurado especial - exportação'),
  ('6', 'Aquisição de produtor rural pessoa jurídica - produção isenta'),
  ('7', 'Aquisição de produtor rural pessoa jurídica - exportação')
ON CONFLICT (codigo) DO NOTHING;
INSERT INTO zorva_mat.motivo_desoneracao_icms (codigo_desoneracao, descricao_desoneracao) VALUES
  (1, 'Táxi'), (3, 'Produtor Agropecuário'), (4, 'Frotista/Locadora'), (5, 'Diplomático/Consular'),
  (6, 'Utilitários e Motocicletas da Amazônia Ocidental e Áreas de Livre Comércio'), (7, 'SUFRAMA'),
  (8, 'Venda a Órgão Público'), (9, 'Outros'), (10, 'Deficiente Condutor'),
  (11, 'Deficiente Não Condutor'), (12, 'Órgão de fomento e desenvolvimento agropecuário'),
  (16, 'Olimpíadas Rio 2016'), (90, 'Solicitado pelo Fisco')
ON CONFLICT (codigo_desoneracao) DO NOTHING;
