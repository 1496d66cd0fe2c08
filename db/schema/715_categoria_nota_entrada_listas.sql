-- The rows an incoming-invoice category keeps beside itself, each written as it is
-- posted or deleted: freight natures of the PIS/COFINS transport complement, EFD
-- adjustments per state, states of interstate transport, allowed users, and the
-- FROM-TO code lists that replace a supplier's codes when an XML invoice is imported.
-- Also the code tables and lists they read.

------------------------------------------------------------------------------
-- What the lists read
------------------------------------------------------------------------------

-- The states and the ICMS histories (with TIPO, ESTORNO and EXTRA_APURACAO, which tell
-- apart the adjustments of purpose 'D') come with the sales-order categories (705).

-- Purposes of an EFD adjustment of an incoming invoice.
CREATE TABLE IF NOT EXISTS zorva_mat.finalidade_ajuste (
  codigo_finalidade    varchar(2) PRIMARY KEY,
  descricao_finalidade varchar(100)
);
CREATE OR REPLACE VIEW zorva_mat.v_finalidade AS
  SELECT codigo_finalidade, descricao_finalidade FROM zorva_mat.finalidade_ajuste;

INSERT INTO zorva_mat.finalidade_ajuste (codigo_finalidade, descricao_finalidade) VALUES
  ('CP', 'Crédito Presumido'),
  ('D', 'Débito / Estorno'),
  ('ED', 'Emissão de Documento Fiscal'),
  ('AP', 'Apuração do ICMS')
ON CONFLICT (codigo_finalidade) DO NOTHING;

CREATE TABLE IF NOT EXISTS zorva_fis.base_credito_pis_cofins (
  codigo_credito numeric(3) PRIMARY KEY
);
ALTER TABLE zorva_fis.base_credito_pis_cofins ADD COLUMN IF NOT EXISTS descricao varchar(200);

CREATE TABLE IF NOT EXISTS zorva_fis.situacao_tributaria (
  codigo_situacao_tributaria varchar(5) PRIMARY KEY
);
ALTER TABLE zorva_fis.situacao_tributaria ADD COLUMN IF NOT EXISTS descricao varchar(200);

CREATE TABLE IF NOT EXISTS zorva_fis.situacao_tributaria_ipi (
  codigo_situacao_ipi varchar(3) PRIMARY KEY
);
ALTER TABLE zorva_fis.situacao_tributaria_ipi ADD COLUMN IF NOT EXISTS descricao varchar(200);

-- The code is a number; the lists of a category keep it as text.
CREATE TABLE IF NOT EXISTS zorva_fis.situacao_tributaria_pis_cofins (
  codigo_situacao_pis_cofins numeric(3) PRIMARY KEY
);
ALTER TABLE zorva_fis.situacao_tributaria_pis_cofins ADD COLUMN IF NOT EXISTS descricao varchar(200);

-- The database users that may run the application: the members of zorva_usuarios (the logins
-- the application role may be enabled for), by name and code. Only the catalogue is read; the
-- search word is bound by the caller.
CREATE OR REPLACE VIEW zorva.v_usuario_aplicacao AS
  SELECT u.rolname::varchar AS name, u.oid::bigint::numeric AS codigo
    FROM pg_catalog.pg_auth_members m
    JOIN pg_catalog.pg_roles a ON a.oid = m.roleid
    JOIN pg_catalog.pg_roles u ON u.oid = m.member
   WHERE a.rolname = 'zorva_usuarios';

------------------------------------------------------------------------------
-- The lists of a category
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_mat.categoria_entrada_nat_frete (
  id_categoria_entrada_nat_frete numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada   numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  codigo_credito                 numeric(3),
  codigo_situacao_pis_cofins     varchar(3),
  natureza_frete                 numeric(1)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_categoria_entrada_nat_frete;

CREATE TABLE IF NOT EXISTS zorva_mat.categoria_ajustes_efd (
  id_categoria_ajustes_efd     numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  finalidade                   varchar(2),
  uf                           varchar(2),
  codigo_ajuste                varchar(10),
  codigo_ajuste_apuracao       varchar(10),
  id_historico_icms            numeric(10)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_categoria_ajustes_efd;
CREATE INDEX IF NOT EXISTS categoria_ajustes_efd_categoria
  ON zorva_mat.categoria_ajustes_efd (sequencial_categoria_entrada, finalidade, uf);

-- A category holds one adjustment per purpose and UF; purpose "D" may repeat a UF with a history
-- of another kind, reversal or extra-assessment flag. The writers of one category's adjustments
-- take turns on the category's row, so two clerks adding the same adjustment at once cannot both
-- store it: the second is refused as a unique violation of "categoria_ajustes_efd_finalidade_uf".
CREATE OR REPLACE FUNCTION zorva_mat.categoria_ajustes_efd_unico() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1
     FROM zorva_mat.categoria_nota_entrada c
    WHERE c.sequencial_categoria_entrada = NEW.sequencial_categoria_entrada
      FOR NO KEY UPDATE;
  IF EXISTS (SELECT 1
               FROM zorva_mat.categoria_ajustes_efd a
              WHERE a.sequencial_categoria_entrada = NEW.sequencial_categoria_entrada
                AND a.finalidade = NEW.finalidade
                AND a.uf = NEW.uf
                AND a.id_categoria_ajustes_efd <> NEW.id_categoria_ajustes_efd
                AND (a.finalidade <> 'D'
                     OR EXISTS (SELECT 1
                                  FROM zorva_fis.historico_icms h, zorva_fis.historico_icms r
                                 WHERE h.id_historico_icms = a.id_historico_icms
                                   AND r.id_historico_icms = NEW.id_historico_icms
                                   AND h.tipo IS NOT DISTINCT FROM r.tipo
                                   AND h.estorno IS NOT DISTINCT FROM r.estorno
                                   AND h.extra_apuracao IS NOT DISTINCT FROM r.extra_apuracao))) THEN
    RAISE EXCEPTION 'Ajuste EFD repetido na categoria % (finalidade %, UF %)',
                    NEW.sequencial_categoria_entrada, NEW.finalidade, NEW.uf
      USING ERRCODE = 'unique_violation', CONSTRAINT = 'categoria_ajustes_efd_finalidade_uf';
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS categoria_ajustes_efd_unico ON zorva_mat.categoria_ajustes_efd;
CREATE TRIGGER categoria_ajustes_efd_unico
  BEFORE INSERT OR UPDATE OF sequencial_categoria_entrada, finalidade, uf, id_historico_icms
  ON zorva_mat.categoria_ajustes_efd
  FOR EACH ROW EXECUTE FUNCTION zorva_mat.categoria_ajustes_efd_unico();

CREATE TABLE IF NOT EXISTS zorva_mat.categoria_excecao_uf_cfop (
  id_categoria_excecao_uf_cfop numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  uf                           varchar(2) NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_categoria_excecao_uf_cfop;

CREATE TABLE IF NOT EXISTS zorva_mat.categoria_entrada_usuario (
  id_categoria_entrada_usuario numeric(10) PRIMARY KEY,
  usuario                      varchar(128) NOT NULL,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_categoria_entrada_usuario;

CREATE TABLE IF NOT EXISTS zorva_mat.depara_natureza_operacao (
  id_depara_natureza_operacao   numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada  numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  codigo_natureza_operacao_de   numeric(10),
  codigo_natureza_operacao_para numeric(10)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_depara_natureza_operacao;

CREATE TABLE IF NOT EXISTS zorva_mat.depara_situacao_tributaria (
  id_depara_st                 numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  codigo_st_de                 varchar(5),
  codigo_st_para               varchar(5)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_depara_situacao_tributaria;

CREATE TABLE IF NOT EXISTS zorva_mat.depara_situacao_tributaria_ipi (
  id_depara_st_ipi             numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  codigo_situacao_ipi_de       varchar(3),
  codigo_situacao_ipi_para     varchar(3)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_depara_st_ipi;

CREATE TABLE IF NOT EXISTS zorva_mat.depara_st_pis_cofins (
  id_depara_st_pis_cofins      numeric(10) PRIMARY KEY,
  sequencial_categoria_entrada numeric(10) NOT NULL
    REFERENCES zorva_mat.categoria_nota_entrada ON DELETE CASCADE,
  codigo_st_pis_cofins_de      varchar(3),
  codigo_st_pis_cofins_para    varchar(3)
);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_depara_st_pis_cofins;
