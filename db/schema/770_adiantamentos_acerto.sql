-- Advances a settlement's entry invoice may absorb: the supplier advances of the financial
-- subsystem with their reimbursements, the cost entries and trip advances that keep a title out,
-- and the values the financial packages report on payable and receivable titles.

-- ORIGEM 'A': the payable title is an advance to the supplier. VALOR_COMPENSADO: what was
-- already compensated of an advance title against other documents.
ALTER TABLE zorva_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS origem           char(1),
  ADD COLUMN IF NOT EXISTS valor_compensado numeric(15,2) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar START 900000;

-- A receivable title: VALOR its nominal value, VALOR_RECEBIDO what was received on it.
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS codigo_fornecedor numeric(10),
  ADD COLUMN IF NOT EXISTS data_emissao      timestamp(0),
  ADD COLUMN IF NOT EXISTS data_vencimento   timestamp(0),
  ADD COLUMN IF NOT EXISTS valor             numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_recebido    numeric(15,2) DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_receber START 900000;

-- An advance paid to a supplier through a payable title; SITUACAO_APROVACAO 'R' refused.
CREATE TABLE IF NOT EXISTS zorva_fin.adiantamento_fornecedor (
  sequencial_adiantamento_fornecedor numeric(12) PRIMARY KEY,
  codigo_empresa                     numeric(4),
  codigo_fornecedor                  numeric(10),
  sequencial_titulo_pagar            numeric(12) NOT NULL,
  situacao_aprovacao                 char(1) DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS adiantamento_fornecedor_titulo
  ON zorva_fin.adiantamento_fornecedor (sequencial_titulo_pagar);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_adiantamento_fornecedor START 900000;

-- The receivable titles by which a supplier gives an advance back.
CREATE TABLE IF NOT EXISTS zorva_fin.adiantamento_resarcimento (
  sequencial_adiantamento_fornecedor numeric(12) NOT NULL,
  sequencial_titulo_receber          numeric(12) NOT NULL,
  PRIMARY KEY (sequencial_adiantamento_fornecedor, sequencial_titulo_receber)
);

-- The cost entries of a payable title.
CREATE TABLE IF NOT EXISTS zorva_fin.custo_titulo_pagar (
  sequencial_titulo_pagar numeric(12) NOT NULL,
  codigo_conta_contabil   numeric(10),
  valor                   numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS custo_titulo_pagar_titulo ON zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- Trip advances of the sales staff, paid as supplier advances.
CREATE TABLE IF NOT EXISTS zorva_ven.adiantamento_viagem (
  id_adiantamento_viagem             numeric(12) PRIMARY KEY,
  sequencial_adiantamento_fornecedor numeric(12) NOT NULL
);

-- The head-office tax number of a supplier that is a branch.
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS cgc_matriz varchar(18);

-- The commitment an order advance is booked on.
ALTER TABLE zorva_pec.adiantamento_compra_gado ADD COLUMN IF NOT EXISTS codigo_empenho numeric(20);

-- Package PKG_TITULO_RECEBER: the open value of a title on a day, and what was received on it.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_aberto(p_sequencial_titulo_receber numeric,
                                                                      p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(sum(coalesce(t.valor, 0) - coalesce(t.valor_recebido, 0)), 0)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_recebido_nominal(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(sum(coalesce(t.valor_recebido, 0)), 0)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- Package PKG_TITULO_PAGAR: what of an advance title was compensated against other documents.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(p_sequencial_titulo_pagar numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(sum(coalesce(t.valor_compensado, 0)), 0)
    FROM zorva_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;

-- The real settlement (situation 'R') an advance row was booked for without an invoice group.
ALTER TABLE zorva_pec.adiantamento_nota_entrada ADD COLUMN IF NOT EXISTS id_acerto numeric(10);

-- The payable title a payment entry of an entry invoice pays.
ALTER TABLE zorva_mat.vencimentos_nota ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12);
