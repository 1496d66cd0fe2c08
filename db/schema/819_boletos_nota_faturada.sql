-- Bank slips of invoiced notes ("Detalhe Nota Faturada"): what the slip window reads of banks,
-- collection types, clients, loads and the company's parameters.

-- The name of the bank's dot-matrix slip print routine (looked up in the library's compiled
-- registry only, never as a symbol).
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS procedure_imprime_boleto varchar(60);

-- IMPRIME_BOLETO_LASER: 1 the company prints slips by laser, 0 dot-matrix with a proposed first
-- number, any other value dot-matrix typed by the clerk.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS imprime_boleto_laser numeric(1) DEFAULT 0;

-- The client's address, its collection address (used on slips when set) and the daily interest
-- it is charged when it has its own (UTILIZA_MORA_PROPRIA 1), a percentage.
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS endereco              varchar(100),
  ADD COLUMN IF NOT EXISTS bairro                varchar(60),
  ADD COLUMN IF NOT EXISTS endereco_cobranca     varchar(100),
  ADD COLUMN IF NOT EXISTS bairro_cobranca       varchar(60),
  ADD COLUMN IF NOT EXISTS cep_cobranca          varchar(10),
  ADD COLUMN IF NOT EXISTS utiliza_mora_propria  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS percentual_mora_diaria numeric(9,4);

-- The last slip number of 11 characters that a dot-matrix run proposes to continue from (the
-- company beside the key for the company limit).
CREATE INDEX IF NOT EXISTS titulo_receber_numero_banco_11
  ON zorva_fin.titulo_receber (sequencial_titulo_receber) INCLUDE (codigo_empresa)
  WHERE length(numero_titulo_banco) = 11;

-- The company limit of the tables under a receivable title (its relations with orders and
-- invoices, its instructions, receipts ...) probes the title's company by its key for every row
-- read; with the company beside the key that probe is answered by the index alone.
CREATE INDEX IF NOT EXISTS titulo_receber_chave_empresa
  ON zorva_fin.titulo_receber (sequencial_titulo_receber) INCLUDE (codigo_empresa);
