-- The purchase order's header and the checks before an order is saved: the origins of the
-- cattle, signature cards and conferences, third-party warehouses, price lists per state and
-- species, the price tables in force, the order's modification records and the settings the
-- checks read.

ALTER TABLE zorva_pec.destino_abate
  ADD COLUMN IF NOT EXISTS tipo_destino char(1) DEFAULT 'P',
  ADD COLUMN IF NOT EXISTS ativo        numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS rastreado    numeric(1) DEFAULT 0;

ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS dias_limite_abate numeric(4) DEFAULT 30;

ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS utiliza_rastreabilidade numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS moeda_nacional          numeric(5),
  ADD COLUMN IF NOT EXISTS moeda_estrangeira1      numeric(5),
  ADD COLUMN IF NOT EXISTS moeda_estrangeira2      numeric(5);

-- The rancher's signature cards; the newest by DATA_INCLUSAO is the one in use, and one with
-- DATA_VIGENCIA set is no longer valid.
CREATE TABLE IF NOT EXISTS zorva_pec.pecuarista_assinatura (
  id_pecuarista_assinatura  numeric(10) PRIMARY KEY,
  id_pecuarista             numeric(10) NOT NULL REFERENCES zorva_pec.pecuarista ON DELETE CASCADE,
  data_inclusao             timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  data_vigencia             timestamp(0),
  cartao_assinatura_nome    varchar(255),
  cartao_assinatura_arquivo bytea
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_pecuarista_assinatura;

-- The signature conference of a reception: whether its documentation was accepted.
CREATE TABLE IF NOT EXISTS zorva_pec.recebimento_gado_assinatura (
  id_recebimento_gado_assinatura numeric(10) PRIMARY KEY,
  documentacao_aceita            numeric(1) DEFAULT 0,
  usuario                        varchar(63),
  data                           timestamp(0) DEFAULT localtimestamp(0)
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_recebimento_gado_assinatura;

ALTER TABLE zorva_pec.recebimento_gado
  ADD COLUMN IF NOT EXISTS id_recebimento_gado_assinatura numeric(10)
    REFERENCES zorva_pec.recebimento_gado_assinatura ON DELETE SET NULL,
  ADD COLUMN IF NOT EXISTS pecuarista_principal     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_entidade_proprietario numeric(10) REFERENCES zorva_ven.entidade;

CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_pauta_compra_gado;

-- Warehouses: a third-party stock (TERCEIROS = 2) belongs to the related entity.
ALTER TABLE zorva_mat.almoxarifado
  ADD COLUMN IF NOT EXISTS terceiros               numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_entidade_relacionada numeric(10);
CREATE OR REPLACE VIEW zorva_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa, a.terceiros, a.id_entidade_relacionada
    FROM zorva_mat.almoxarifado a
   WHERE a.codigo_empresa = zorva.pkg_zorva__get_empresa();
CREATE TABLE IF NOT EXISTS zorva_mat.endereco_almoxarifado (
  id_endereco_almoxarifado numeric(10) PRIMARY KEY,
  codigo_almoxarifado      numeric(10) NOT NULL REFERENCES zorva_mat.almoxarifado ON DELETE CASCADE,
  descricao                varchar(100)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_endereco_almoxarifado;

-- The price tables of cattle origination and their values per species.
CREATE TABLE IF NOT EXISTS zorva_pec.preco_originacao (
  id_preco_originacao numeric(10) PRIMARY KEY,
  codigo_empresa      numeric(4) NOT NULL,
  descricao           varchar(100),
  situacao            char(1) DEFAULT 'A',
  encerrada           numeric(1) DEFAULT 0,
  vigencia_inicial    date NOT NULL,
  vigencia_final      date NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_preco_originacao;
CREATE TABLE IF NOT EXISTS zorva_pec.preco_originacao_item (
  id_preco_originacao_item numeric(10) PRIMARY KEY,
  id_preco_originacao      numeric(10) NOT NULL REFERENCES zorva_pec.preco_originacao ON DELETE CASCADE,
  id_especie_gado          numeric(10) NOT NULL,
  valor_base               numeric(15,4) NOT NULL DEFAULT 0,
  valor_margem_negociacao  numeric(15,4) NOT NULL DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_preco_originacao_item;

-- The modification records of an order, removed before the order is deleted.
CREATE TABLE IF NOT EXISTS zorva_pec.modifica_oc (
  id_modifica_oc       numeric(10) PRIMARY KEY,
  id_ordem_compra_gado numeric(10) NOT NULL,
  data                 timestamp(0) DEFAULT localtimestamp(0),
  usuario              varchar(63)
);
CREATE TABLE IF NOT EXISTS zorva_pec.modifica_oc_item (
  id_modifica_oc_item  numeric(10) PRIMARY KEY,
  id_modifica_oc       numeric(10),
  id_ordem_compra_gado numeric(10) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_pec.modifica_oc_prazo (
  id_modifica_oc_prazo numeric(10) PRIMARY KEY,
  id_modifica_oc       numeric(10),
  id_ordem_compra_gado numeric(10) NOT NULL
);

ALTER TABLE zorva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS telefone varchar(20);
