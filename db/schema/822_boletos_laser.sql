-- Laser bank slips of invoiced notes: what the slip of an invoiced note reads beside the slip
-- columns of banks, accounts, portfolios and parameters (820_boletos_titulo_receber.sql).

-- The bank's receipt template of the slip COM component (its payer's receipt in place of the
-- standard one).
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS html_boleto_cobrebemx text;

-- The complement of the cedent's address, printed on unregistered slips of bank 399.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS complemento_cedente varchar(100);

-- The titles of an outgoing invoice (a stand-alone invoice's slips and its index-linked titles).
CREATE INDEX IF NOT EXISTS titulo_receber_nota_saida ON zorva_fin.titulo_receber (sequencial_nota_saida);

-- A text without its blanks, tabs and line breaks (empty for a text of only those).
CREATE OR REPLACE FUNCTION zorva.retira_espacos_enter(p_texto text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT regexp_replace(coalesce(p_texto, ''), '[[:space:]]', '', 'g')
$$;
