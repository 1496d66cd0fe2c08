-- The settlement of receivable titles by post-dated cheques: one receipt per title
-- (RECEBIMENTO_TITULO_CHEQUE, its gross amount in VALOR and its date in DATA_RECEBIMENTO) and one
-- link per title and cheque that paid it.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_recebimento_titulo_cheque START 500000;
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_link_recebimento_cheque START 500000;
ALTER TABLE zorva_fin.recebimento_titulo_cheque
  ADD COLUMN IF NOT EXISTS conta_acrescimo1 numeric,
  ADD COLUMN IF NOT EXISTS conta_acrescimo2 numeric,
  ADD COLUMN IF NOT EXISTS conta_desconto1  numeric,
  ADD COLUMN IF NOT EXISTS conta_desconto2  numeric;
ALTER TABLE zorva_fin.link_recebimento_cheque
  ADD COLUMN IF NOT EXISTS id_link_recebimento_cheque numeric(12);
CREATE INDEX IF NOT EXISTS link_recebimento_cheque_cheque
  ON zorva_fin.link_recebimento_cheque (sequencial_cheque_pre);
