-- What the order detail window reads and calls besides the order row: the
-- installation switches of receiving orders and order billing, the blocks of
-- a rural property, the advisers with their commission types, the ICMS
-- collection guides of an order's entry invoices, the approval requests of
-- an order's modifications and the lot-price package switch.

ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS utiliza_ordem_recebimento     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gera_faturamento_ordem_compra numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Blocks of a rural property: TIPO 'B' blocked, 'D' unblocked. The rows of
-- the property's latest DATA tell its state; SITUACAO_APROVACAO 'A' marks a
-- block whose purchase was approved anyway.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.historico_bloqueio_propriedade (
  id_historico_bloqueio_propriedade numeric(10) PRIMARY KEY,
  id_propriedade_rural              numeric(10) NOT NULL
                                      REFERENCES zorva_pec.propriedade_rural ON DELETE CASCADE,
  data                              timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  tipo                              char(1) NOT NULL CHECK (tipo IN ('B', 'D')),
  motivo                            varchar(4000),
  situacao_aprovacao                char(1),
  usuario                           varchar(63)
);
CREATE INDEX historico_bloqueio_propriedade_data
  ON zorva_pec.historico_bloqueio_propriedade (id_propriedade_rural, data);
CREATE SEQUENCE zorva_pec.sq_historico_bloqueio_propriedade;

------------------------------------------------------------------------------
-- Commission types of the cattle advisers. METODO_CALCULO: 'F' a value typed
-- on the order, 'P' a percentage; TIPO_VALOR_PERCENTUAL 'E' per species.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.tipo_comissao (
  id_tipo_comissao            numeric(10) PRIMARY KEY,
  descricao                   varchar(60) NOT NULL,
  metodo_calculo              char(1) NOT NULL DEFAULT 'P' CHECK (metodo_calculo IN ('F', 'P')),
  tipo_valor_percentual       char(1),
  alterar_aliquota_negociacao numeric(1) DEFAULT 0
);
CREATE SEQUENCE zorva_pec.sq_tipo_comissao START WITH 100;

-- A cattle adviser (an entity of type 6) and its commission type.
CREATE TABLE zorva_pec.assessor_pecuario (
  id_entidade      numeric(10) PRIMARY KEY REFERENCES zorva_ven.entidade,
  id_tipo_comissao numeric(10) REFERENCES zorva_pec.tipo_comissao,
  ativo            numeric(1) DEFAULT 1
);

------------------------------------------------------------------------------
-- ICMS collection guides paid for the entry invoices of an order.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.ordem_compra_guia_rec_icms (
  id_ordem_compra_guia_rec_icms numeric(10) PRIMARY KEY,
  id_ordem_compra_gado          numeric(10) NOT NULL
                                  REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  sequencial_nota_entrada       numeric(12) NOT NULL REFERENCES zorva_mat.nota_entrada ON DELETE CASCADE,
  numero_guia                   varchar(60),
  valor_icms                    numeric(15,2) DEFAULT 0,
  valor_pagamento               numeric(15,2) DEFAULT 0,
  valor_frete                   numeric(15,2) DEFAULT 0,
  valor_icms_pauta              numeric(15,2) DEFAULT 0,
  valor_taxa                    numeric(15,2) DEFAULT 0,
  valor_aproveitamento          numeric(15,2) DEFAULT 0
);
CREATE INDEX ordem_compra_guia_rec_icms_ordem ON zorva_pec.ordem_compra_guia_rec_icms (id_ordem_compra_gado);
CREATE SEQUENCE zorva_pec.sq_ordem_compra_guia_rec_icms;

-- The invoice's operation nature (its CFOP and description) as the guide grid shows it.
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS natureza_operacao varchar(100);

------------------------------------------------------------------------------
-- Approval requests of an order's modifications: one row per modification
-- (ID_MODIFICA_OC) submitted when the detail window closes after it.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.ordem_compra_aprov_modificacao (
  id_ordem_compra_gado numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  id_modifica_oc       numeric(10) NOT NULL,
  data_solicitacao     timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  usuario              varchar(63) NOT NULL DEFAULT session_user,
  situacao             char(1) NOT NULL DEFAULT 'P' CHECK (situacao IN ('P', 'A', 'R')),
  PRIMARY KEY (id_ordem_compra_gado, id_modifica_oc)
);

-- PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC: submits the order's open
-- modification for approval. An order without an open modification is an
-- error; a modification already submitted is submitted once only.
CREATE FUNCTION zorva_pec.pkg_ordem_compra_gado__gera_aprov_modificacao_oc(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_modifica numeric;
BEGIN
  SELECT o.id_modifica_oc INTO v_modifica
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado;
  IF coalesce(v_modifica, 0) <= 0 THEN
    RAISE EXCEPTION 'Ordem de Compra % sem modificação em aberto.', p_id_ordem_compra_gado
      USING ERRCODE = 'P0001';
  END IF;
  INSERT INTO zorva_pec.ordem_compra_aprov_modificacao (id_ordem_compra_gado, id_modifica_oc)
  VALUES (p_id_ordem_compra_gado, v_modifica)
  ON CONFLICT DO NOTHING;
END
$$;

------------------------------------------------------------------------------
-- PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS: while 1 the lot-price routines
-- generate their rows. A package variable: it lasts as long as the
-- connection and is 0 on a new one.
------------------------------------------------------------------------------
CREATE FUNCTION zorva_pec.pkg_lote_abate_preco__define_gerar_registros(p_valor numeric)
RETURNS void
LANGUAGE sql
AS $$
  SELECT set_config('zorva_pec.pkg_lote_abate_preco_g_gerar_registros',
                    CASE WHEN p_valor = 1 THEN '1' ELSE '0' END, false);
$$;

CREATE FUNCTION zorva_pec.pkg_lote_abate_preco__g_gerar_registros()
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(nullif(current_setting('zorva_pec.pkg_lote_abate_preco_g_gerar_registros', true), ''), '0')::numeric
$$;

-- A carcass weighing released for the entry of the lot (its slaughter type is
-- then fixed).
ALTER TABLE zorva_pec.carcaca_pesagem
  ADD COLUMN IF NOT EXISTS liberado_entrada numeric(1) DEFAULT 0;

-- The commission rate of a per-species commission type for each species.
CREATE TABLE zorva_pec.tipo_comissao_especie (
  id_tipo_comissao  numeric(10) NOT NULL REFERENCES zorva_pec.tipo_comissao ON DELETE CASCADE,
  id_especie_gado   numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  aliquota_comissao numeric(7,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_tipo_comissao, id_especie_gado)
);
