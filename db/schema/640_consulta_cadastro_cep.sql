-- The taxpayer-registry query and the postal-code lookup: the e-document
-- manager's connection parameters per company, the one-day cache of registry
-- replies, the customers' documents the query compares, and the digits-only
-- function the comparison runs through. Cities and CEPs are in 100_cadastros.

------------------------------------------------------------------------------
-- E-document manager parameters (ZORVA_NFE.PARAMETROS): one row per company.
-- The e-document subsystem owns the table; its other columns are added there
-- with ADD COLUMN IF NOT EXISTS.
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_nfe.parametros (
  codigo_empresa numeric(4) PRIMARY KEY REFERENCES zorva_fis.empresa
);
ALTER TABLE zorva_nfe.parametros
  ADD COLUMN IF NOT EXISTS edoc_host    varchar(200),
  ADD COLUMN IF NOT EXISTS edoc_porta   varchar(10),
  ADD COLUMN IF NOT EXISTS edoc_grupo   varchar(60),
  ADD COLUMN IF NOT EXISTS edoc_usuario varchar(60),
  ADD COLUMN IF NOT EXISTS edoc_senha   varchar(60);

------------------------------------------------------------------------------
-- Registry replies kept for a day (ZORVA.CACHE_CADASTRO). The program never
-- writes DATA: the table stamps each row when it is inserted.
------------------------------------------------------------------------------

CREATE TABLE zorva.cache_cadastro (
  cnpj varchar(20) NOT NULL,
  uf   varchar(2),
  xml  varchar(4000),
  data timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE INDEX cache_cadastro_documento ON zorva.cache_cadastro (cnpj, uf);
CREATE INDEX cache_cadastro_data ON zorva.cache_cadastro (data);

------------------------------------------------------------------------------
-- Customers' documents (ZORVA_FIN.CLIENTE), as the registry query reads them.
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS cgc                varchar(18),
  ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20);

------------------------------------------------------------------------------
-- ZORVA.SO_NUMERO: the text reduced to its digits (NULL stays NULL).
------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION zorva.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')
$$;
