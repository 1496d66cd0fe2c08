-- The justifications written when a settlement window is closed while advances paid to the
-- rancher are still pending: one row per justification, kept whatever the settlement does
-- afterwards. A justification holds 3 to 400 characters (blanks count).
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_log_adiantamento;
CREATE TABLE IF NOT EXISTS zorva_pec.log_adiantamento (
  id_log_adiantamento numeric(12) PRIMARY KEY,
  id_acerto           numeric(10) NOT NULL REFERENCES zorva_pec.acerto,
  justificativa       varchar(400) NOT NULL CHECK (char_length(justificativa) >= 3)
);
CREATE INDEX IF NOT EXISTS log_adiantamento_acerto ON zorva_pec.log_adiantamento (id_acerto);

-- The advance rows of an entry invoice are found by the advance they take (an order advance by its
-- key, a payable title by its number), when one is included and when the pending ones are listed.
CREATE INDEX IF NOT EXISTS adiantamento_nota_entrada_titulo
  ON zorva_pec.adiantamento_nota_entrada (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS adiantamento_nota_entrada_adiantamento
  ON zorva_pec.adiantamento_nota_entrada (id_adiantamento_compra_gado);
