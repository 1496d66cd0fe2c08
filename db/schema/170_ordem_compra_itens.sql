-- What the items, payment forms and discount table of a purchase order read
-- and write: the daily purchase quotas and their releases, the sales
-- contracts linked to an order, the minimum due days of the payable titles,
-- the company's carcass discount table and the order's copy of it, the ICMS
-- rate of cattle per state and the working-day function of the finance.

------------------------------------------------------------------------------
-- Daily purchase quotas: the highest price per arroba a buyer may pay per
-- company, day, species and state, at sight and on term.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_pec.cota_compra_gado (
  id_cota_compra_gado numeric(10) PRIMARY KEY,
  data                timestamp(0) NOT NULL,
  codigo_empresa      numeric(4) NOT NULL
);
CREATE INDEX IF NOT EXISTS cota_compra_gado_data ON zorva_pec.cota_compra_gado (codigo_empresa, data);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_cota_compra_gado;

CREATE TABLE IF NOT EXISTS zorva_pec.item_cota_compra_gado (
  id_item_cota_compra_gado numeric(10) PRIMARY KEY,
  id_cota_compra_gado      numeric(10) NOT NULL REFERENCES zorva_pec.cota_compra_gado ON DELETE CASCADE,
  id_especie_gado          numeric(10) NOT NULL,
  uf                       varchar(2) NOT NULL,
  preco_avista             numeric(15,4) DEFAULT 0,
  preco_aprazo             numeric(15,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS item_cota_compra_gado_cota ON zorva_pec.item_cota_compra_gado (id_cota_compra_gado);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_item_cota_compra_gado;

-- A release lets one order pay more than the quota for one species and payment
-- kind on one day.
CREATE TABLE IF NOT EXISTS zorva_pec.liberacao_cota (
  id_liberacao_cota     numeric(10) PRIMARY KEY,
  codigo_empresa        numeric(4) NOT NULL,
  id_ordem_compra_gado  numeric(10) NOT NULL,
  id_especie_gado       numeric(10) NOT NULL,
  forma_pagamento       varchar(2) NOT NULL,
  data_vencimento       timestamp(0) NOT NULL,
  valor_arroba_liberado numeric(15,4) NOT NULL
);
CREATE INDEX IF NOT EXISTS liberacao_cota_ordem ON zorva_pec.liberacao_cota (id_ordem_compra_gado, id_especie_gado);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_liberacao_cota;

-- The releases of one lot price (read by the lot prices).
CREATE TABLE IF NOT EXISTS zorva_pec.lote_abate_preco_liberado (
  id_lote_abate_preco_liberado numeric(10) PRIMARY KEY,
  id_lote_abate_preco          numeric(10) NOT NULL,
  forma_pagamento              varchar(2),
  valor_arroba_liberado        numeric(15,4),
  usuario                      varchar(63),
  data                         timestamp(0) DEFAULT localtimestamp(0)
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_lote_abate_preco_liberado;

------------------------------------------------------------------------------
-- Sales contracts of production linked to an order.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_fin.representante (
  codigo_representante numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.representante
  ADD COLUMN IF NOT EXISTS razao_social varchar(100);
CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS razao_social varchar(100);

-- SITUACAO: 1 awaiting release, 2 in production, 3 suspended, 4 concluded.
-- TIPO: 'I' internal consumption, 'E' export.
CREATE TABLE IF NOT EXISTS zorva_pcp.contrato (
  id_contrato          numeric(10) PRIMARY KEY,
  descricao            varchar(100),
  data_contrato        timestamp(0),
  valor                numeric(15,2),
  situacao             numeric(1),
  tipo                 char(1),
  codigo_moeda         numeric(10),
  codigo_cliente       numeric(10),
  codigo_representante numeric(10)
);
CREATE SEQUENCE IF NOT EXISTS zorva_pcp.sq_contrato;

CREATE TABLE IF NOT EXISTS zorva_pec.ordem_compra_gado_contrato (
  id_ordem_compra_gado_contrato numeric(10) PRIMARY KEY,
  id_ordem_compra_gado          numeric(10) NOT NULL
                                  REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  id_contrato                   numeric(10) NOT NULL REFERENCES zorva_pcp.contrato
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_ordem_compra_gado_contrato;

------------------------------------------------------------------------------
-- Minimum due days of payable titles: per company, and per commitment
-- (empenho) of the company's parameters.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_fin.parametros (
  id_parametro           numeric(10) PRIMARY KEY,
  codigo_empresa         numeric(4) NOT NULL,
  dias_minimo_vencimento numeric(5)
);
CREATE TABLE IF NOT EXISTS zorva_fin.parametros_empenho (
  id_parametro           numeric(10) NOT NULL REFERENCES zorva_fin.parametros ON DELETE CASCADE,
  codigo_empenho         numeric(10) NOT NULL,
  dias_minimo_vencimento numeric(5),
  PRIMARY KEY (id_parametro, codigo_empenho)
);

------------------------------------------------------------------------------
-- Carcass discounts: the company's table per classification, typification and
-- quality, and each order's copy with the percentage negotiated for it.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_pec.tabela_desconto (
  id_tabela_desconto       numeric(10) PRIMARY KEY,
  codigo_empresa           numeric(4) NOT NULL,
  id_classificacao_pesagem numeric(10) NOT NULL,
  id_tipificacao_gado      numeric(10),
  id_qualidade_carcaca     numeric(10),
  percentual_desconto      numeric(9,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tabela_desconto_classificacao
  ON zorva_pec.tabela_desconto (codigo_empresa, id_classificacao_pesagem);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_tabela_desconto;

CREATE TABLE IF NOT EXISTS zorva_pec.ordem_compra_tabela_desconto (
  id_oc_tabela_desconto numeric(10) PRIMARY KEY,
  id_tabela_desconto    numeric(10) NOT NULL REFERENCES zorva_pec.tabela_desconto,
  id_ordem_compra_gado  numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  percentual_desconto   numeric(9,4),
  data_criacao          timestamp(0),
  usuario_criacao       varchar(63),
  data_alteracao        timestamp(0),
  usuario_alteracao     varchar(63),
  UNIQUE (id_ordem_compra_gado, id_tabela_desconto)
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_ordem_compra_tabela_descont;

------------------------------------------------------------------------------
-- ICMS of cattle per state and Funrural rate of a rural property.
------------------------------------------------------------------------------
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS aliquota_icms_gado numeric(7,4);
ALTER TABLE zorva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS aliquota_funrural numeric(7,4);

------------------------------------------------------------------------------
-- PKG_FINANCEIRO.DIA_UTIL, when the calendar of working days has not made it:
-- the day itself on a weekday, else the following Monday.
------------------------------------------------------------------------------
DO $do$
BEGIN
  IF to_regprocedure('zorva_fin.pkg_financeiro__dia_util(numeric, timestamp without time zone)') IS NULL THEN
    CREATE FUNCTION zorva_fin.pkg_financeiro__dia_util(p_codigo_empresa numeric, p_data timestamp)
    RETURNS timestamp LANGUAGE sql STABLE AS $f$
      SELECT (date_trunc('day', p_data) + CASE extract(isodow FROM p_data)
                                             WHEN 6 THEN interval '2 days'
                                             WHEN 7 THEN interval '1 day'
                                             ELSE interval '0 days' END)::timestamp
    $f$;
  END IF;
END
$do$;

-- The display mask of a currency's amounts.
ALTER TABLE zorva_fin.indice
  ADD COLUMN IF NOT EXISTS mascara varchar(30);
