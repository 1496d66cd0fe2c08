-- What the category detail's code searches and its two grids read besides the
-- category itself: the purposes of an adjustment per UF, the ICMS histories,
-- the states, the warehouses of the session's company, and the columns of the
-- commission species that the searches filter by.

------------------------------------------------------------------------------
-- Purposes of an ICMS adjustment (ZORVA_VEN.V_FINALIDADE)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_ven.finalidade (
  codigo_finalidade    varchar(2) PRIMARY KEY,
  descricao_finalidade varchar(100)
);
DO $$
BEGIN
  IF to_regclass('zorva_ven.v_finalidade') IS NULL THEN
    CREATE VIEW zorva_ven.v_finalidade AS
      SELECT codigo_finalidade, descricao_finalidade FROM zorva_ven.finalidade;
  END IF;
END $$;

INSERT INTO zorva_ven.finalidade (codigo_finalidade, descricao_finalidade) VALUES
  ('ED', 'Emissão de Documento Fiscal'),
  ('AP', 'Apuração do ICMS'),
  ('ST', 'Apuração do ICMS Substituição Tributária'),
  ('DF', 'Diferencial de Alíquota')
ON CONFLICT (codigo_finalidade) DO NOTHING;

------------------------------------------------------------------------------
-- ICMS histories (ZORVA_FIS.HISTORICO_ICMS)
------------------------------------------------------------------------------

-- TIPO, ESTORNO and EXTRA_APURACAO are read by the incoming-invoice categories.
CREATE TABLE IF NOT EXISTS zorva_fis.historico_icms (
  id_historico_icms numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.historico_icms
  ADD COLUMN IF NOT EXISTS descricao                     varchar(200),
  ADD COLUMN IF NOT EXISTS codigo_subitem                varchar(10),
  ADD COLUMN IF NOT EXISTS descricao_fundamentacao_legal varchar(500),
  ADD COLUMN IF NOT EXISTS tipo                          varchar(1),
  ADD COLUMN IF NOT EXISTS estorno                       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS extra_apuracao                numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Adjustments per UF and allowed companies: the rows the detail's grids read
-- are those whose UF, purpose and company exist. A category holds one
-- adjustment per purpose and UF, also when two clerks add it at once.
------------------------------------------------------------------------------

CREATE UNIQUE INDEX IF NOT EXISTS categoria_ajustes_efd_finalidade_uf
  ON zorva_ven.categoria_ajustes_efd (sequencial_categoria_pedido, finalidade, uf);
CREATE INDEX IF NOT EXISTS categoria_pedido_empresa_categoria
  ON zorva_ven.categoria_pedido_empresa (sequencial_categoria_pedido);

------------------------------------------------------------------------------
-- The states (ZORVA_MAT.ESTADO)
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_mat.estado (
  uf varchar(2) PRIMARY KEY
);
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS nome varchar(60);

INSERT INTO zorva_mat.estado (uf, nome) VALUES
  ('AC', 'Acre'), ('AL', 'Alagoas'), ('AP', 'Amapá'), ('AM', 'Amazonas'), ('BA', 'Bahia'),
  ('CE', 'Ceará'), ('DF', 'Distrito Federal'), ('ES', 'Espírito Santo'), ('GO', 'Goiás'),
  ('MA', 'Maranhão'), ('MT', 'Mato Grosso'), ('MS', 'Mato Grosso do Sul'), ('MG', 'Minas Gerais'),
  ('PA', 'Pará'), ('PB', 'Paraíba'), ('PR', 'Paraná'), ('PE', 'Pernambuco'), ('PI', 'Piauí'),
  ('RJ', 'Rio de Janeiro'), ('RN', 'Rio Grande do Norte'), ('RS', 'Rio Grande do Sul'),
  ('RO', 'Rondônia'), ('RR', 'Roraima'), ('SC', 'Santa Catarina'), ('SP', 'São Paulo'),
  ('SE', 'Sergipe'), ('TO', 'Tocantins')
ON CONFLICT (uf) DO NOTHING;

------------------------------------------------------------------------------
-- Warehouses of the session's company (ZORVA_MAT.V_ALMOXARIFADO)
------------------------------------------------------------------------------

DO $$
BEGIN
  IF to_regclass('zorva_mat.v_almoxarifado') IS NULL THEN
    CREATE VIEW zorva_mat.v_almoxarifado AS
      SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa
        FROM zorva_mat.almoxarifado a
       WHERE a.codigo_empresa = zorva.pkg_zorva__get_empresa();
  END IF;
END $$;

------------------------------------------------------------------------------
-- Commission species: one species per code, whatever its operation
------------------------------------------------------------------------------

CREATE UNIQUE INDEX IF NOT EXISTS especie_comissao_codigo ON zorva_fin.especie_comissao (codigo_especie);
