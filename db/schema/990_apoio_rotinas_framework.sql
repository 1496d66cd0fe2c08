-- The business tables and package functions that the framework's shared
-- routines read (homologated bank slips, receivable titles and their invoices,
-- sales-order categories, entities with their e-mail addresses, employees,
-- customers, states, operation natures, tax situations, products and their
-- fiscal classification). Their own subsystems own them: each table is made
-- here only when no earlier script made it, and each column the routines read
-- is added when missing; each function is made only when missing.

------------------------------------------------------------------------------
-- Entities, their e-mail addresses, employees (ZORVA_VEN, ZORVA_RH)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_ven.entidade (
  id_entidade numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.entidade
  ADD COLUMN IF NOT EXISTS codigo_entidade numeric(10),
  ADD COLUMN IF NOT EXISTS nome            varchar(100),
  ADD COLUMN IF NOT EXISTS ativa           numeric(1) DEFAULT 1;

-- TIPO_MAIL: FI Financeiro, FA Faturamento, CO Comercial, EX Exportação,
-- PE Pessoal, CP Compras.
CREATE TABLE IF NOT EXISTS zorva_ven.entidade_email (
  id_entidade_email numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.entidade_email
  ADD COLUMN IF NOT EXISTS id_entidade numeric(10),
  ADD COLUMN IF NOT EXISTS email       varchar(200),
  ADD COLUMN IF NOT EXISTS tipo_mail   varchar(2);
CREATE INDEX IF NOT EXISTS entidade_email_entidade ON zorva_ven.entidade_email (id_entidade);
CREATE SEQUENCE IF NOT EXISTS zorva_ven.sq_entidade_email;

CREATE TABLE IF NOT EXISTS zorva_rh.funcionario (
  codigo_funcionario numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS id_entidade          numeric(10),
  ADD COLUMN IF NOT EXISTS username             varchar(63),
  ADD COLUMN IF NOT EXISTS cte_permitir_faturar numeric(1);

------------------------------------------------------------------------------
-- Customers, states, sales-order categories, products (ZORVA_FIN, ZORVA_MAT,
-- ZORVA_VEN, ZORVA_FIS)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS id_entidade  numeric(10),
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS uf           varchar(2);

CREATE TABLE IF NOT EXISTS zorva_mat.estado (
  uf varchar(2) PRIMARY KEY
);
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS nome             varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_regiao_uf numeric(5);

CREATE TABLE IF NOT EXISTS zorva_ven.categoria_pedido (
  sequencial_categoria_pedido numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS descricao          varchar(100),
  ADD COLUMN IF NOT EXISTS ativa              numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS soma_ipi_base_icms numeric(1) DEFAULT 0;

CREATE TABLE IF NOT EXISTS zorva_mat.natureza_operacao (
  codigo_natureza_operacao numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.natureza_operacao
  ADD COLUMN IF NOT EXISTS tipo_natureza        varchar(2),
  ADD COLUMN IF NOT EXISTS operacao_st_dief     varchar(10),
  ADD COLUMN IF NOT EXISTS operacao_st_dief_sem varchar(10);

CREATE TABLE IF NOT EXISTS zorva_fis.situacao_tributaria (
  codigo_situacao_tributaria varchar(5) PRIMARY KEY
);
ALTER TABLE zorva_fis.situacao_tributaria
  ADD COLUMN IF NOT EXISTS tributacao_monofasica numeric(1);

CREATE TABLE IF NOT EXISTS zorva_fis.classificacao_fiscal (
  id_classificacao_fiscal numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.classificacao_fiscal
  ADD COLUMN IF NOT EXISTS codigo_classificacao varchar(20),
  ADD COLUMN IF NOT EXISTS unidade_tributavel   varchar(6);

CREATE TABLE IF NOT EXISTS zorva_ven.produto (
  sequencial_produto numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.produto
  ADD COLUMN IF NOT EXISTS codigo_produto          varchar(30),
  ADD COLUMN IF NOT EXISTS descricao               varchar(200),
  ADD COLUMN IF NOT EXISTS id_classificacao_fiscal numeric(10),
  ADD COLUMN IF NOT EXISTS tributacao_monofasica   numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Banks, accounts, receivable titles, outgoing invoices and their electronic
-- documents, homologated bank slips (ZORVA_FIN, ZORVA_MAT, ZORVA_NFE)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fin.banco (
  codigo_banco numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS nome                      varchar(100),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10);

CREATE TABLE IF NOT EXISTS zorva_fin.conta_corrente (
  sequencial_conta_corrente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS codigo_banco numeric(5),
  ADD COLUMN IF NOT EXISTS numero_conta varchar(20),
  ADD COLUMN IF NOT EXISTS digito       varchar(2);

CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber (
  sequencial_titulo_receber numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4),
  ADD COLUMN IF NOT EXISTS numero_titulo             varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_banco              numeric(5),
  ADD COLUMN IF NOT EXISTS id_especie_cobranca       numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS seq_conta_correspondente  numeric(10);

CREATE TABLE IF NOT EXISTS zorva_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber numeric(12) NOT NULL
);
ALTER TABLE zorva_fin.relacionamento_titulo_receber
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric(12);

CREATE TABLE IF NOT EXISTS zorva_mat.nota_saida (
  sequencial_nota_saida numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS id_nota_fiscal numeric(12);

-- SITUACAO: A authorised, C cancelled, P in process, D typing, ...
-- FORMA_EMISSAO: 1 normal, any other a contingency form.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal (
  id_nota_fiscal numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS situacao      char(1),
  ADD COLUMN IF NOT EXISTS forma_emissao numeric(1);

-- One row per collection type and bank account whose slip printing was
-- homologated with the bank.
CREATE TABLE IF NOT EXISTS zorva_fin.homologacao_boleto (
  id_homologacao_boleto numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.homologacao_boleto
  ADD COLUMN IF NOT EXISTS id_especie_cobranca       numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS versao_patch              varchar(30),
  ADD COLUMN IF NOT EXISTS homologado                numeric(1),
  ADD COLUMN IF NOT EXISTS chave_boleto              varchar(4000);

------------------------------------------------------------------------------
-- Package functions read by the framework's value readers
------------------------------------------------------------------------------

DO $do$
BEGIN
  -- PKG_TITULO_PAGAR.LiberacaoVencimentoPagar: 1 when the due date of a
  -- payable title may be released by the user, 0 when it lies in the past.
  IF to_regproc('zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar') IS NULL THEN
    EXECUTE $f$
      CREATE FUNCTION zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar(
        p_codigo_empresa numeric, p_codigo_fornecedor numeric, p_numero_titulo text,
        p_usuario_liberado text, p_data_vencimento timestamp) RETURNS numeric
      LANGUAGE sql STABLE
      AS $$
        SELECT CASE WHEN p_usuario_liberado IS NULL OR p_data_vencimento IS NULL THEN 0
                    WHEN p_data_vencimento::date < current_date THEN 0
                    ELSE 1 END::numeric
      $$ $f$;
  END IF;

  -- PKG_TITULO_RECEBER.formatanumerotituloreceber: title number, separator and
  -- the instalment padded to the width of the format.
  IF to_regproc('zorva_fin.pkg_titulo_receber__formatanumerotituloreceber') IS NULL THEN
    EXECUTE $f$
      CREATE FUNCTION zorva_fin.pkg_titulo_receber__formatanumerotituloreceber(
        p_codigo_empresa numeric, p_numero_titulo text, p_parcela numeric,
        p_separador text, p_formato text) RETURNS text
      LANGUAGE sql STABLE
      AS $$
        SELECT trim(p_numero_titulo) || coalesce(p_separador, '')
               || lpad(coalesce(p_parcela, 0)::bigint::text,
                       greatest(coalesce(length(p_formato), 0), 1), '0')
      $$ $f$;
  END IF;

  -- PKG_PRODUTO_ORIGEM_COMBUSTIVEL.produto_tributacao_monofasica: 1 when the
  -- product is taxed in one phase.
  IF to_regproc('zorva_ven.pkg_produto_origem_combustivel__produto_tributacao_monofasica') IS NULL THEN
    EXECUTE $f$
      CREATE FUNCTION zorva_ven.pkg_produto_origem_combustivel__produto_tributacao_monofasica(
        p_sequencial_produto numeric, p_tipo text) RETURNS numeric
      LANGUAGE sql STABLE
      AS $$
        SELECT coalesce((SELECT p.tributacao_monofasica FROM zorva_ven.produto p
                          WHERE p.sequencial_produto = p_sequencial_produto), 0)
      $$ $f$;
  END IF;

  -- PKG_ITEM_NOTA_SERVICO.soma_ipi_base_calculo_icms: 1 when the order
  -- category adds the IPI to the ICMS base.
  IF to_regproc('zorva_mat.pkg_item_nota_servico__soma_ipi_base_calculo_icms') IS NULL THEN
    EXECUTE $f$
      CREATE FUNCTION zorva_mat.pkg_item_nota_servico__soma_ipi_base_calculo_icms(
        p_sequencial_categoria_pedido numeric, p_codigo_cliente numeric,
        p_sequencial_produto numeric) RETURNS numeric
      LANGUAGE sql STABLE
      AS $$
        SELECT coalesce((SELECT c.soma_ipi_base_icms FROM zorva_ven.categoria_pedido c
                          WHERE c.sequencial_categoria_pedido = p_sequencial_categoria_pedido), 0)
      $$ $f$;
  END IF;
END
$do$;
