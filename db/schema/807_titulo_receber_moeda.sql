-- Accounts receivable: what the title editor reads of a title's currency and of how much of it was
-- received in each currency. The currency a bank or cheque receipt was taken in, the exchange-
-- contract movements of an invoice receipt of a foreign title (their value in the title's currency
-- and the rate that turned it into the national one), and the integration marks of a title that
-- came from the billing system (its number stays editable).
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined.

-- The currency a receipt was taken in (the national currency, index 1, unless the receipt says
-- otherwise).
ALTER TABLE zorva_fin.recebimento_titulo
  ADD COLUMN IF NOT EXISTS moeda_recebimento numeric(5) DEFAULT 1;
ALTER TABLE zorva_fin.recebimento_titulo_cheque
  ADD COLUMN IF NOT EXISTS moeda_recebimento numeric(5) DEFAULT 1;

-- Movements of an exchange contract settle an invoice receipt of a foreign title: VALOR in the
-- title's currency, TAXA_CONVERSAO the contract's rate into the national currency.
CREATE TABLE IF NOT EXISTS zorva_fin.movimento_contrato_cambio (
  id_movimento_contrato_cambio numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.movimento_contrato_cambio
  ADD COLUMN IF NOT EXISTS id_contrato_cambio    numeric(10),
  ADD COLUMN IF NOT EXISTS id_recebimento_fatura numeric(12),
  ADD COLUMN IF NOT EXISTS data_movimento        timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                 numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS taxa_conversao        numeric(15,6) DEFAULT 0;
CREATE INDEX IF NOT EXISTS movimento_contrato_cambio_recebimento
  ON zorva_fin.movimento_contrato_cambio (id_recebimento_fatura);

-- The day a title came from the billing system (with NUMERO_RECNO_DATAFLEX, its record there).
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS data_integracao timestamp(0);
