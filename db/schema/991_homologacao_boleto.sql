-- The homologation of the slip configuration of a collection type and bank account, and why a
-- title got no slip.
--
-- HOMOLOGACAO_BOLETO: while a pair is in homologation (HOMOLOGADO null or 0) every slip of the
-- title screens stores the configuration key (CHAVE_BOLETO, scrambled) with its date, database
-- user and layout version, and a history row of type 'B'; once homologated, every slip compares
-- its configuration with that key. The rows are kept by the administration, never created here.
-- (the table and its first columns: 990_apoio_rotinas_framework.sql)
ALTER TABLE zorva_fin.homologacao_boleto
  ADD COLUMN IF NOT EXISTS data_chave_boleto    timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_chave_boleto varchar(30),
  ADD COLUMN IF NOT EXISTS versao_chave_boleto  numeric(5),
  -- the scrambled key takes two characters per character of a key of 58 configuration values
  ALTER COLUMN chave_boleto TYPE text;
CREATE INDEX IF NOT EXISTS homologacao_boleto_par
  ON zorva_fin.homologacao_boleto (id_especie_cobranca, sequencial_conta_corrente);

-- One row per stored key.
CREATE TABLE IF NOT EXISTS zorva_fin.historico_homologacao (
  id_historico_homologacao  numeric(12) PRIMARY KEY,
  sequencial_conta_corrente numeric(10),
  id_especie_cobranca       numeric(10),
  tipo                      char(1),
  sequencial_titulo_receber numeric(12),
  usuario                   varchar(30),
  data                      timestamp(0)
);
CREATE INDEX IF NOT EXISTS historico_homologacao_par
  ON zorva_fin.historico_homologacao (id_especie_cobranca, sequencial_conta_corrente);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_historico_homologacao START 900000;

-- The divergences of the connection's last check: a work table of the connection, so that two
-- workstations checking at once neither see nor erase each other's rows; the divergence report
-- reads the rows of the connection that ran the check.
CREATE UNLOGGED TABLE zorva_fin.divergencia_homologacao_boleto_dados (
  sequencial_conta_corrente numeric(10),
  id_especie_cobranca       numeric(10),
  sequencial_titulo_receber numeric(12),
  campo_alterado            varchar(100),
  valor_antigo              text,
  valor_novo                text,
  id_sessao                 text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva_fin.divergencia_homologacao_boleto_dados', 'divergencia_homologacao_boleto');

-- The reasons of a title are kept whole, however long.
DO $do$
BEGIN
  IF EXISTS (SELECT FROM information_schema.columns
              WHERE table_schema = 'zorva_fin' AND table_name = 'titulo_receb_inconsistencia'
                AND column_name = 'descricao') THEN
    ALTER TABLE zorva_fin.titulo_receb_inconsistencia RENAME COLUMN descricao TO mensagem;
  END IF;
END
$do$;
ALTER TABLE zorva_fin.titulo_receb_inconsistencia ALTER COLUMN mensagem TYPE text;
