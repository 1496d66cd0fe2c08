-- Sales-order categories (ZORVA_VEN.CATEGORIA_PEDIDO) and the tables their
-- set-up windows read: accounting histories and commitments, accounts and
-- their cost objects, movement types, warehouses, title and commission
-- species, EFD document models, invoice print layouts, the company's sales
-- parameters and the NF-e payment means. Tables that other areas own are made
-- only when missing and get only the columns read here.

------------------------------------------------------------------------------
-- The category
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_ven.categoria_pedido (
  sequencial_categoria_pedido numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS descricao                      varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_empenho                 numeric(20),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo            numeric(10),
  ADD COLUMN IF NOT EXISTS id_historico                   numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_tipo_movimentacao       numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10),
  ADD COLUMN IF NOT EXISTS ativa                          numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS contabilizar                   numeric(1),
  ADD COLUMN IF NOT EXISTS bloqueio_por_limite            numeric(1),
  ADD COLUMN IF NOT EXISTS tolerancia                     numeric(7,2),
  ADD COLUMN IF NOT EXISTS calcula_frete                  numeric(1),
  ADD COLUMN IF NOT EXISTS frete_valor_fixo               numeric(1),
  ADD COLUMN IF NOT EXISTS calcula_icms_sobre_frete       numeric(1),
  ADD COLUMN IF NOT EXISTS operacao                       varchar(1),
  ADD COLUMN IF NOT EXISTS sub_operacao                   varchar(3),
  ADD COLUMN IF NOT EXISTS permite_pedido_sem_leitor      varchar(1),
  ADD COLUMN IF NOT EXISTS gera_doc_sem_validade_fiscal   numeric(1),
  ADD COLUMN IF NOT EXISTS serie                          varchar(3),
  ADD COLUMN IF NOT EXISTS especie                        varchar(5),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo      numeric(10),
  ADD COLUMN IF NOT EXISTS vencimento_nota                varchar(1),
  ADD COLUMN IF NOT EXISTS utiliza_serie_especifica       numeric(1),
  ADD COLUMN IF NOT EXISTS serie_especifica               varchar(3),
  ADD COLUMN IF NOT EXISTS especie_especifica             varchar(5),
  ADD COLUMN IF NOT EXISTS permite_nota_avulsa            numeric(1),
  ADD COLUMN IF NOT EXISTS lancar_item_valor_total        numeric(1),
  ADD COLUMN IF NOT EXISTS controle_patrimonial           numeric(1),
  ADD COLUMN IF NOT EXISTS operacao_controle_patrimonial  varchar(1),
  ADD COLUMN IF NOT EXISTS nota_servico_eletronica        numeric(1),
  ADD COLUMN IF NOT EXISTS informar_os_terceiro           numeric(1),
  ADD COLUMN IF NOT EXISTS obrigatorio_titulo_receber     numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_produtor_rural             numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_estorno                    numeric(1),
  ADD COLUMN IF NOT EXISTS refaturamento                  numeric(1),
  ADD COLUMN IF NOT EXISTS almoxarifado_refaturamento     numeric(10),
  ADD COLUMN IF NOT EXISTS gerar_nota_remessa             numeric(1),
  ADD COLUMN IF NOT EXISTS categoria_nota_remessa         numeric(10),
  ADD COLUMN IF NOT EXISTS gera_conta_corrente_entidade   numeric(1),
  ADD COLUMN IF NOT EXISTS especie_comissao_debito        numeric(10),
  ADD COLUMN IF NOT EXISTS especie_comissao_credito       numeric(10),
  ADD COLUMN IF NOT EXISTS necessita_aprovacao            varchar(1),
  ADD COLUMN IF NOT EXISTS categoria_default              numeric(1),
  ADD COLUMN IF NOT EXISTS destaca_icms                   numeric(1),
  ADD COLUMN IF NOT EXISTS gerar_contrato                 numeric(1),
  ADD COLUMN IF NOT EXISTS livro_fiscal                   numeric(1),
  ADD COLUMN IF NOT EXISTS venda_direta                   numeric(1),
  ADD COLUMN IF NOT EXISTS venda_consumidor_final         numeric(1),
  ADD COLUMN IF NOT EXISTS valida_suframa                 numeric(1),
  ADD COLUMN IF NOT EXISTS nota_complemento               numeric(1),
  ADD COLUMN IF NOT EXISTS deduz_diferenca_base_icms      numeric(1),
  ADD COLUMN IF NOT EXISTS nota_servico                   numeric(1),
  ADD COLUMN IF NOT EXISTS cupom_fiscal_referenciado      numeric(1),
  ADD COLUMN IF NOT EXISTS incluir_esc_pis_cofins         numeric(1),
  ADD COLUMN IF NOT EXISTS faturamento_antecipado         numeric(1),
  ADD COLUMN IF NOT EXISTS cupom_fiscal                   numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_transmitida_fora_sistema   numeric(1),
  ADD COLUMN IF NOT EXISTS manifesto_eletronico           numeric(1),
  ADD COLUMN IF NOT EXISTS devolucao_gado                 numeric(1),
  ADD COLUMN IF NOT EXISTS beneficiamento_externo         numeric(1),
  ADD COLUMN IF NOT EXISTS retorno_benef_terceiro         numeric(1),
  ADD COLUMN IF NOT EXISTS faturamento_produto_falta      numeric(1),
  ADD COLUMN IF NOT EXISTS informar_qtde_aux_mov_estoque  numeric(1),
  ADD COLUMN IF NOT EXISTS obriga_conferencia_pesagem     numeric(1),
  ADD COLUMN IF NOT EXISTS venda_orgao_publico            numeric(1),
  ADD COLUMN IF NOT EXISTS venda_exportacao_indireta      numeric(1),
  ADD COLUMN IF NOT EXISTS remessa_armazenagem            numeric(1),
  ADD COLUMN IF NOT EXISTS remessa_armazenagem_rastreab   numeric(1),
  ADD COLUMN IF NOT EXISTS consulta_sit_cliente_sefaz     numeric(1),
  ADD COLUMN IF NOT EXISTS informar_ref_nfe               numeric(1),
  ADD COLUMN IF NOT EXISTS campanha_venda                 numeric(1),
  ADD COLUMN IF NOT EXISTS utiliza_cota_estoque           numeric(1),
  ADD COLUMN IF NOT EXISTS nota_transferencia_icms        numeric(1),
  ADD COLUMN IF NOT EXISTS venda_exportacao_lote          numeric(1),
  ADD COLUMN IF NOT EXISTS gera_consistencia_entrada      numeric(1),
  ADD COLUMN IF NOT EXISTS consistencia_entrada_prod_nf   numeric(1),
  ADD COLUMN IF NOT EXISTS id_layout_nota_fiscal          numeric(10),
  ADD COLUMN IF NOT EXISTS utiliza_numeracao_nf_reservada numeric(1),
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado            numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado_armazem    numeric(10),
  ADD COLUMN IF NOT EXISTS almoxarifado_exp_carne_osso    numeric(1),
  ADD COLUMN IF NOT EXISTS almoxarifado_sem_leitor        numeric(1),
  ADD COLUMN IF NOT EXISTS registro_50                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_51                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_53                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_54                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_54               varchar(1),
  ADD COLUMN IF NOT EXISTS registro_55                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60m                   numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60a                   numeric(1),
  ADD COLUMN IF NOT EXISTS registro_60i                   numeric(1),
  ADD COLUMN IF NOT EXISTS registro_61                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_70                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_71                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_74                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_75                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_75               varchar(1),
  ADD COLUMN IF NOT EXISTS registro_76                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_76               numeric(1),
  ADD COLUMN IF NOT EXISTS registro_77                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_77               numeric(1),
  ADD COLUMN IF NOT EXISTS registro_85                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_86                    numeric(1),
  ADD COLUMN IF NOT EXISTS registro_88                    numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_registro_88               varchar(1),
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd        numeric(10),
  ADD COLUMN IF NOT EXISTS efd_registroc114               numeric(1),
  ADD COLUMN IF NOT EXISTS gera_estorno_deb_ind_devolucao numeric(1),
  ADD COLUMN IF NOT EXISTS meio_pagamento_sefaz           varchar(2),
  ADD COLUMN IF NOT EXISTS desc_meio_pagamento_sefaz      varchar(100),
  ADD COLUMN IF NOT EXISTS utiliza_intermediador          numeric(1),
  ADD COLUMN IF NOT EXISTS cnpj_intermediador             varchar(18),
  ADD COLUMN IF NOT EXISTS identificacao_perfil           varchar(60),
  ADD COLUMN IF NOT EXISTS permissao_empresa              numeric(1);
CREATE SEQUENCE IF NOT EXISTS zorva_ven.sq_categoria_pedido START WITH 100;

-- Child rows of a category (allowed companies, EFD adjustments per UF): the
-- category's own save never touches them.
CREATE TABLE IF NOT EXISTS zorva_ven.categoria_pedido_empresa (
  id_categoria_pedido_empresa numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.categoria_pedido_empresa
  ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empresa              numeric(4);
CREATE SEQUENCE IF NOT EXISTS zorva_ven.sq_categoria_pedido_empresa;

CREATE TABLE IF NOT EXISTS zorva_ven.categoria_ajustes_efd (
  id_categoria_ajustes_efd numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.categoria_ajustes_efd
  ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric(10),
  ADD COLUMN IF NOT EXISTS finalidade                  varchar(2),
  ADD COLUMN IF NOT EXISTS uf                          varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_ajuste_doc_fiscal    varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_ajuste_apuracao      varchar(20),
  ADD COLUMN IF NOT EXISTS id_historico_icms           numeric(10);
CREATE SEQUENCE IF NOT EXISTS zorva_ven.sq_categoria_ajustes_efd;

------------------------------------------------------------------------------
-- What a category refers to
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fis.historico (
  id_historico numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.historico
  ADD COLUMN IF NOT EXISTS codigo_historico numeric(10),
  ADD COLUMN IF NOT EXISTS descricao        varchar(200);

CREATE TABLE IF NOT EXISTS zorva_mat.natureza_operacao (
  codigo_natureza_operacao numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.natureza_operacao
  ADD COLUMN IF NOT EXISTS nome varchar(100);

CREATE TABLE IF NOT EXISTS zorva_ger.empenho (
  codigo_empenho numeric(20) PRIMARY KEY
);
ALTER TABLE zorva_ger.empenho
  ADD COLUMN IF NOT EXISTS descricao                varchar(100),
  ADD COLUMN IF NOT EXISTS ativo                    numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS tipo_empenho_financeiro  numeric(1) DEFAULT 1;

-- OPERACAO: 'E' entry, 'S' exit.
CREATE TABLE IF NOT EXISTS zorva_mat.tipo_movimentacao (
  codigo_tipo_movimentacao numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.tipo_movimentacao
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS operacao  varchar(1);

CREATE TABLE IF NOT EXISTS zorva_ger.objeto_custo (
  codigo_objeto_custo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.objeto_custo
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS ativo     numeric(1) DEFAULT 1;

CREATE TABLE IF NOT EXISTS zorva_fis.modelo_documento_efd (
  id_modelo_documento_efd numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.modelo_documento_efd
  ADD COLUMN IF NOT EXISTS codigo    varchar(5),
  ADD COLUMN IF NOT EXISTS descricao varchar(200);

CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo (
  sequencial_especie_titulo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS descricao varchar(100);

CREATE TABLE IF NOT EXISTS zorva_mat.almoxarifado (
  codigo_almoxarifado numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.almoxarifado
  ADD COLUMN IF NOT EXISTS nome           varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);

CREATE TABLE IF NOT EXISTS zorva_fis.layout_nota_fiscal (
  id_layout_nota_fiscal numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.layout_nota_fiscal
  ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- OPERACAO: 'D' debit, 'C' credit (reversal).
CREATE TABLE IF NOT EXISTS zorva_fin.especie_comissao (
  sequencial_especie_comissao numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_comissao
  ADD COLUMN IF NOT EXISTS codigo_especie      numeric(10),
  ADD COLUMN IF NOT EXISTS nome                varchar(100),
  ADD COLUMN IF NOT EXISTS operacao            varchar(1),
  ADD COLUMN IF NOT EXISTS visibilidade_acordo numeric(1) DEFAULT 1;

------------------------------------------------------------------------------
-- Chart of accounts and the cost objects of an account
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil (
  codigo_conta_contabil numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS conta                       numeric(20),
  ADD COLUMN IF NOT EXISTS descricao                   varchar(100),
  ADD COLUMN IF NOT EXISTS possui_centro_custo         numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_conta_contabil_pai   numeric(10);

CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil_objeto_custo (
  codigo_conta_contabil numeric(10),
  codigo_objeto_custo   numeric(10)
);

-- Package PKG_CONTA_CONTABIL: 1 when the account has child accounts, else 0.
CREATE OR REPLACE FUNCTION zorva_fis.pkg_conta_contabil__possui_filhos(p_codigo_conta_contabil numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM zorva_fis.conta_contabil f
                            WHERE f.codigo_conta_contabil_pai = p_codigo_conta_contabil)
              THEN 1 ELSE 0 END::numeric
$$;

------------------------------------------------------------------------------
-- Sales parameters of a company and the NF-e payment means
------------------------------------------------------------------------------

-- IDENTIFICACAO_AMBIENTE_NFE: 1 production, 2 homologation.
CREATE TABLE IF NOT EXISTS zorva_ven.parametros (
  codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS utiliza_nfe                numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS identificacao_ambiente_nfe numeric(1) DEFAULT 2;

CREATE TABLE IF NOT EXISTS zorva_fin.meio_pagamento_nfe (
  codigo    varchar(2) PRIMARY KEY,
  descricao varchar(100)
);
DO $$
BEGIN
  IF to_regclass('zorva_fin.v_meio_pagamento_nfe') IS NULL THEN
    CREATE VIEW zorva_fin.v_meio_pagamento_nfe AS
      SELECT codigo, descricao FROM zorva_fin.meio_pagamento_nfe;
  END IF;
END $$;

-- The payment means of the NF-e's own table of codes.
INSERT INTO zorva_fin.meio_pagamento_nfe (codigo, descricao) VALUES
  ('01', 'Dinheiro'), ('02', 'Cheque'), ('03', 'Cartão de Crédito'), ('04', 'Cartão de Débito'),
  ('05', 'Crédito Loja'), ('10', 'Vale Alimentação'), ('11', 'Vale Refeição'),
  ('12', 'Vale Presente'), ('13', 'Vale Combustível'), ('15', 'Boleto Bancário'),
  ('16', 'Depósito Bancário'), ('17', 'Pagamento Instantâneo (PIX)'),
  ('18', 'Transferência bancária, Carteira Digital'), ('19', 'Programa de fidelidade'),
  ('90', 'Sem pagamento'), ('99', 'Outros')
ON CONFLICT (codigo) DO NOTHING;
