-- The conversion of open receivable titles of one client into new titles (typically promissory
-- notes): the conversion, its items (821) and the settlement of its origin titles, each a row of
-- RECEBIMENTO_FATURA that carries the conversion's number; the promissory notes' links to the
-- titles they refer to, and the settlements' cancellation of a post-dated cheque.

CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_conversao_titulo_receber START 1000;
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_item_conversao_receber START 10000;

CREATE TABLE IF NOT EXISTS zorva_fin.conversao_titulo_receber (
  sequencial_conversao numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.conversao_titulo_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa    numeric(4),
  ADD COLUMN IF NOT EXISTS data              timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_cliente    numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric(5),
  ADD COLUMN IF NOT EXISTS usuario           varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao      timestamp(0) DEFAULT localtimestamp(0);
CREATE INDEX IF NOT EXISTS conversao_titulo_receber_data ON zorva_fin.conversao_titulo_receber (data);

-- The origin titles' settlement rows of a conversion.
ALTER TABLE zorva_fin.recebimento_fatura
  ADD COLUMN IF NOT EXISTS sequencial_conversao numeric(12);
CREATE INDEX IF NOT EXISTS recebimento_fatura_conversao
  ON zorva_fin.recebimento_fatura (sequencial_conversao) WHERE sequencial_conversao IS NOT NULL;

-- The columns of a receivable title that a conversion's destination titles write.
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS juros          numeric(15,2),
  ADD COLUMN IF NOT EXISTS juros_banco    numeric(15,2),
  ADD COLUMN IF NOT EXISTS juros_cheque   numeric(15,2),
  ADD COLUMN IF NOT EXISTS juros_dinheiro numeric(15,2),
  ADD COLUMN IF NOT EXISTS situacao       varchar(1),
  ADD COLUMN IF NOT EXISTS codigo_empresa_origem numeric(4);

-- The titles a promissory note refers to (the company is the note's).
CREATE TABLE IF NOT EXISTS zorva_fin.link_recebimento_nota (
  sequencial_titulo_nota    numeric(12) NOT NULL,
  sequencial_titulo_receber numeric(12) NOT NULL,
  PRIMARY KEY (sequencial_titulo_nota, sequencial_titulo_receber)
);
ALTER TABLE zorva_fin.link_recebimento_nota ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);

-- The agent's name.
CREATE OR REPLACE FUNCTION zorva_fin.descricao_representante(p_codigo_representante numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT r.razao_social::varchar FROM zorva_fin.representante r WHERE r.codigo_representante = p_codigo_representante
$$;
