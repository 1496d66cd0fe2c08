-- Closing and reopening a settlement, the settlement document published to the webhook
-- service and the rancher bonus programme: the rights of an employee, the order's own
-- instalments, the electronic-invoice columns the document reads, the items and correction
-- records of an electronic invoice, and the bonus rows with their justifications.

------------------------------------------------------------------------------
-- Rights of an employee (ZORVA_RH.FUNCIONARIO)
------------------------------------------------------------------------------

-- LIBERAR_ACERTO 1: may reopen a closed settlement; ALTERAR_PROGRAMA_BONUS 1: may maintain
-- the bonuses of an order. USERNAME is the employee's database user.
CREATE TABLE IF NOT EXISTS zorva_rh.funcionario (
  codigo_funcionario numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS username               varchar(63),
  ADD COLUMN IF NOT EXISTS liberar_acerto         numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS alterar_programa_bonus numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- The order's instalments (ZORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA)
------------------------------------------------------------------------------

-- DATA: the instalment's due date; VALOR_PARCELA its value (null or 0: PERCENTUAL of the
-- order's total).
ALTER TABLE zorva_pec.forma_pagamento_ordem_compra
  ADD COLUMN IF NOT EXISTS data          timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_parcela numeric(15,2);

------------------------------------------------------------------------------
-- Electronic invoices (ZORVA_NFE)
------------------------------------------------------------------------------

-- SITUACAO: 'D' typed (not transmitted), 'A' authorised, 'G' denied, 'C' cancelled, ...
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal (
  id_nota_fiscal numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS codigo_empresa    numeric(4),
  ADD COLUMN IF NOT EXISTS numero_documento  numeric(10),
  ADD COLUMN IF NOT EXISTS especie           varchar(4),
  ADD COLUMN IF NOT EXISTS serie             varchar(3),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_dest     varchar(14),
  ADD COLUMN IF NOT EXISTS data_emissao      timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_total       numeric(15,2),
  ADD COLUMN IF NOT EXISTS natureza_operacao varchar(100),
  ADD COLUMN IF NOT EXISTS situacao          char(1);

-- The items of an electronic invoice. CODIGO_PRODUTO: a product code, or "E" followed by the
-- id of a cattle species.
CREATE TABLE IF NOT EXISTS zorva_nfe.item_nota (
  id_item_nota   numeric(12) PRIMARY KEY,
  id_nota_fiscal numeric(12) NOT NULL,
  codigo_produto varchar(20),
  quantidade     numeric(15,4),
  valor_unitario numeric(17,6),
  total_item     numeric(15,2)
);
CREATE INDEX IF NOT EXISTS item_nota_nota_fiscal ON zorva_nfe.item_nota (id_nota_fiscal);
CREATE SEQUENCE IF NOT EXISTS zorva_nfe.sq_item_nota;

-- A correction record: the invoice ID_NOTA_FISCAL_CCE corrects (refers to) ID_NOTA_FISCAL.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal_cce (
  id_cce             numeric(12) PRIMARY KEY,
  id_nota_fiscal_cce numeric(12) NOT NULL,
  id_nota_fiscal     numeric(12) NOT NULL
);
CREATE INDEX IF NOT EXISTS nota_fiscal_cce_cce ON zorva_nfe.nota_fiscal_cce (id_nota_fiscal_cce);
CREATE SEQUENCE IF NOT EXISTS zorva_nfe.sq_nota_fiscal_cce;

-- The material code under which the plant receives a species.
ALTER TABLE zorva_pec.especie_gado
  ADD COLUMN IF NOT EXISTS codigo_material_recebimento numeric(10);

------------------------------------------------------------------------------
-- Rancher bonuses (ZORVA_PEC.BONUS_PECUARISTA, BONUS_PECUARISTA_LOTE)
------------------------------------------------------------------------------

ALTER TABLE zorva_pec.bonus_pecuarista
  ADD COLUMN IF NOT EXISTS justificativa varchar(1024);

-- The lot rows of a new bonus are written before the bonus row itself, each on its own, so
-- they do not wait for their bonus to exist.
ALTER TABLE zorva_pec.bonus_pecuarista_lote
  DROP CONSTRAINT IF EXISTS bonus_pecuarista_lote_id_bonus_pecuarista_fkey;
ALTER TABLE zorva_pec.bonus_pecuarista_lote
  ADD COLUMN IF NOT EXISTS justificativa        varchar(1024),
  ADD COLUMN IF NOT EXISTS bonus_peso_old       numeric(7,4),
  ADD COLUMN IF NOT EXISTS bonus_acabamento_old numeric(7,4),
  ADD COLUMN IF NOT EXISTS bonus_idade_old      numeric(7,4),
  ADD COLUMN IF NOT EXISTS bonus_ue_old         numeric(7,4),
  ADD COLUMN IF NOT EXISTS usuario_alteracao    varchar(63),
  ADD COLUMN IF NOT EXISTS data_alteracao       timestamp(0);
CREATE INDEX IF NOT EXISTS bonus_pecuarista_lote_bonus ON zorva_pec.bonus_pecuarista_lote (id_bonus_pecuarista);

-- A deleted bonus takes its lot rows along (what the foreign key did).
CREATE OR REPLACE FUNCTION zorva_pec.bonus_pecuarista_exclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM zorva_pec.bonus_pecuarista_lote WHERE id_bonus_pecuarista = OLD.id_bonus_pecuarista;
  RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS bonus_pecuarista_exclusao ON zorva_pec.bonus_pecuarista;
CREATE TRIGGER bonus_pecuarista_exclusao AFTER DELETE ON zorva_pec.bonus_pecuarista
  FOR EACH ROW EXECUTE FUNCTION zorva_pec.bonus_pecuarista_exclusao();

-- A changed rate keeps the earlier one, with who changed it and when.
CREATE OR REPLACE FUNCTION zorva_pec.bonus_pecuarista_lote_alteracao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.bonus_peso, NEW.bonus_acabamento, NEW.bonus_idade, NEW.bonus_ue)
     IS DISTINCT FROM (OLD.bonus_peso, OLD.bonus_acabamento, OLD.bonus_idade, OLD.bonus_ue) THEN
    NEW.bonus_peso_old := OLD.bonus_peso;
    NEW.bonus_acabamento_old := OLD.bonus_acabamento;
    NEW.bonus_idade_old := OLD.bonus_idade;
    NEW.bonus_ue_old := OLD.bonus_ue;
    NEW.usuario_alteracao := upper(session_user);
    NEW.data_alteracao := localtimestamp(0);
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS bonus_pecuarista_lote_alteracao ON zorva_pec.bonus_pecuarista_lote;
CREATE TRIGGER bonus_pecuarista_lote_alteracao BEFORE UPDATE ON zorva_pec.bonus_pecuarista_lote
  FOR EACH ROW EXECUTE FUNCTION zorva_pec.bonus_pecuarista_lote_alteracao();
