-- The money side of a settlement's entry invoice: the advances the invoice absorbs, the
-- settlement's payment lines, and the ICMS collected at origin written under replication mode.

-- An advance of an entry invoice: a payable title (SEQUENCIAL_TITULO_PAGAR) or an order advance
-- (ID_ADIANTAMENTO_COMPRA_GADO), with the commitment it is charged to.
ALTER TABLE zorva_pec.adiantamento_nota_entrada
  ADD COLUMN IF NOT EXISTS codigo_empenho numeric(20);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_adiantamento_nota_entrada;

-- A payment line made for a complementary occurrence's invoice (not 0) survives the rebuilding of
-- the settlement's lines.
ALTER TABLE zorva_pec.acerto_forma_pagamento
  ADD COLUMN IF NOT EXISTS nota_ocorrencia_complemento numeric(12);

-- Replication mode of the connection: on while some updates are written, so that the replication
-- of the ERP does not send them on. A setting local to the transaction: a rollback switches it
-- off as well.
CREATE OR REPLACE FUNCTION zorva.pkg_rpl__enable_replication_mode()
RETURNS void LANGUAGE sql AS $$
  SELECT set_config('zorva.modo_replicacao', 'S', true)
$$;

CREATE OR REPLACE FUNCTION zorva.pkg_rpl__disable_replication_mode()
RETURNS void LANGUAGE sql AS $$
  SELECT set_config('zorva.modo_replicacao', 'N', true)
$$;

-- Whether the connection is in replication mode now.
CREATE OR REPLACE FUNCTION zorva.pkg_rpl__replication_mode()
RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('zorva.modo_replicacao', true), 'N') = 'S'
$$;

-- The ICMS collected at origin of an entry invoice, written in replication mode; the mode is
-- switched off again whatever happens, and a failure is raised as it came.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__grava_icms_rec_origem(p_sequencial_nota_entrada numeric,
                                                                       p_icms_rec_origem numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM zorva.pkg_rpl__enable_replication_mode();
  UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada
     SET icms_rec_origem = p_icms_rec_origem
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  PERFORM zorva.pkg_rpl__disable_replication_mode();
EXCEPTION WHEN OTHERS THEN
  PERFORM zorva.pkg_rpl__disable_replication_mode();
  RAISE;
END
$$;
