-- Occurrences and attachments of payable titles.

------------------------------------------------------------------------------
-- Occurrence types: COMPLEMENTO 1 when the type takes a complement (its kind TIPO_COMPLEMENTO:
-- 'D' a date typed DDMMYYYY, 'C' a text, 'V' none, 'N' a number), CAMPO_MODIFICACAO the field of
-- the title the type concerns ('V' the due date, 'U' the title number, 'R' the bank's title
-- number, 'A' the rebate, 'G' none of them).
------------------------------------------------------------------------------
ALTER TABLE zorva_fin.ocorrencia_pagar
  ADD COLUMN IF NOT EXISTS complemento numeric(1) DEFAULT 0;

-- Who may use a type: a type is open to every user unless a row here says otherwise for the
-- user (PERMITE 0). Kept by the owner; the application only reads it.
CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_pagar_usuario (
  id_ocorrencia_pagar numeric(10) NOT NULL REFERENCES zorva_fin.ocorrencia_pagar,
  usuario             varchar(63) NOT NULL,
  permite             numeric(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (id_ocorrencia_pagar, usuario)
);
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON zorva_fin.ocorrencia_pagar_usuario FROM zorva_user;

-- ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO: 1 when the connected user may use the type,
-- 0 when not.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(p_id_ocorrencia_pagar numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce((SELECT u.permite FROM zorva_fin.ocorrencia_pagar_usuario u
                    WHERE u.id_ocorrencia_pagar = p_id_ocorrencia_pagar
                      AND upper(u.usuario) = upper(trim(CAST(session_user AS text)))), 1);
$$;

-- Who may delete occurrences.
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS permite_excluir_ocorrencia numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- The occurrence history of a title. DATA_CRIACAO orders it; a row of the fixed-day due-date rule
-- carries its invoice, origin 'A' and an observation beginning with "(CVF)". VALOR_ANTERIOR is
-- the stand-in's own: what the field the occurrence changed held before, so that deleting the
-- occurrence gives it back.
------------------------------------------------------------------------------
ALTER TABLE zorva_fin.historico_ocorrencia
  ADD COLUMN IF NOT EXISTS observacao              varchar(1024),
  ADD COLUMN IF NOT EXISTS data_criacao            timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric(12),
  ADD COLUMN IF NOT EXISTS origem                  char(1),
  ADD COLUMN IF NOT EXISTS valor_anterior          varchar(100);
CREATE INDEX IF NOT EXISTS historico_ocorrencia_criacao
  ON zorva_fin.historico_ocorrencia (sequencial_titulo_pagar, data_criacao);

-- Occurrences that belong to a logistics occurrence (removed only through the logistics screen).
CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_logistica (
  id_historico_ocorrencia numeric(12) PRIMARY KEY,
  id_ocorrencia_logistica numeric(12) NOT NULL
);

-- A type that updates the title (ATUALIZA_TITULO 1) changes the stored title as its occurrence is
-- stored: 'V' the due date to the complement's date (DDMMYYYY), 'U' the title number and 'R' the
-- bank's title number to the complement. The previous value is kept in the occurrence, and
-- deleting the occurrence puts it back; title-updating occurrences are deleted newest first, so
-- each deletion gives back what the one before it left. A rebate ('A') is summed into the title
-- when the title is saved, not here. The application's user also meets the rights here: a type
-- the user may not use is neither recorded nor changed, and only an employee with the right
-- deletes occurrences.
CREATE OR REPLACE FUNCTION zorva_fin.historico_ocorrencia_aplica() RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_tipo zorva_fin.ocorrencia_pagar%ROWTYPE;
  v_data date;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF current_user = 'zorva_user'
       AND coalesce((SELECT f.permite_excluir_ocorrencia FROM zorva_rh.funcionario f
                      WHERE upper(trim(f.username)) = upper(trim(CAST(session_user AS text)))
                      ORDER BY f.permite_excluir_ocorrencia DESC NULLS LAST LIMIT 1), 0) <> 1 THEN
      RAISE EXCEPTION 'Usuário não possui permissão para excluir a Ocorrência !'
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT * INTO v_tipo FROM zorva_fin.ocorrencia_pagar o WHERE o.id_ocorrencia_pagar = OLD.id_ocorrencia_pagar;
    IF current_user = 'zorva_user' AND zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(OLD.id_ocorrencia_pagar) = 0 THEN
      RAISE EXCEPTION 'Operação não permitida! Usuário: "%", não tem permissão na Ocorrência à pagar.  Por favor, verifique!',
        upper(trim(CAST(session_user AS text))) USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF coalesce(v_tipo.atualiza_titulo, 0) = 1 AND OLD.valor_anterior IS NOT NULL THEN
      CASE v_tipo.campo_modificacao
        WHEN 'V' THEN
          UPDATE zorva_fin.titulo_pagar SET data_vencimento = CAST(nullif(OLD.valor_anterior, '') AS timestamp)
           WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
        WHEN 'U' THEN
          UPDATE zorva_fin.titulo_pagar SET numero_titulo = OLD.valor_anterior
           WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
        WHEN 'R' THEN
          UPDATE zorva_fin.titulo_pagar SET numero_titulo_banco = nullif(OLD.valor_anterior, '')
           WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
        ELSE NULL;
      END CASE;
    END IF;
    RETURN OLD;
  END IF;
  IF current_user = 'zorva_user' AND zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(NEW.id_ocorrencia_pagar) = 0 THEN
    RAISE EXCEPTION 'Operação não permitida! Usuário: "%", não tem permissão na oocorrencia a pagar.  Por favor, verifique!',
      upper(trim(CAST(session_user AS text))) USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF TG_OP = 'UPDATE' THEN
    RETURN NEW;
  END IF;
  SELECT * INTO v_tipo FROM zorva_fin.ocorrencia_pagar o WHERE o.id_ocorrencia_pagar = NEW.id_ocorrencia_pagar;
  IF coalesce(v_tipo.atualiza_titulo, 0) <> 1 OR NEW.complemento IS NULL OR NEW.complemento = '.' THEN
    RETURN NEW;
  END IF;
  CASE v_tipo.campo_modificacao
    WHEN 'V' THEN
      IF NEW.complemento !~ '^[0-9]{8}$' THEN
        RAISE EXCEPTION 'Data inválida no complemento da ocorrência: %', NEW.complemento
          USING ERRCODE = 'invalid_datetime_format';
      END IF;
      v_data := to_date(NEW.complemento, 'DDMMYYYY');
      SELECT coalesce(to_char(t.data_vencimento, 'YYYY-MM-DD'), '') INTO NEW.valor_anterior
        FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar FOR UPDATE;
      UPDATE zorva_fin.titulo_pagar SET data_vencimento = v_data
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    WHEN 'U' THEN
      SELECT coalesce(t.numero_titulo, '') INTO NEW.valor_anterior
        FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar FOR UPDATE;
      UPDATE zorva_fin.titulo_pagar SET numero_titulo = NEW.complemento
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    WHEN 'R' THEN
      SELECT coalesce(t.numero_titulo_banco, '') INTO NEW.valor_anterior
        FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar FOR UPDATE;
      UPDATE zorva_fin.titulo_pagar SET numero_titulo_banco = NEW.complemento
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    ELSE NULL;
  END CASE;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS historico_ocorrencia_aplica ON zorva_fin.historico_ocorrencia;
CREATE TRIGGER historico_ocorrencia_aplica BEFORE INSERT OR UPDATE OR DELETE ON zorva_fin.historico_ocorrencia
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.historico_ocorrencia_aplica();

------------------------------------------------------------------------------
-- Attachments: the file's bytes with its name (without folder) and description.
------------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar_anexos START 900000;
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_anexos (
  id_titulo_pagar_anexos  numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar numeric(12) NOT NULL,
  descricao               varchar(250) NOT NULL,
  nome_arquivo            varchar(260) NOT NULL,
  arquivo                 bytea
);
CREATE INDEX IF NOT EXISTS titulo_pagar_anexos_titulo ON zorva_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_nota_entrada_anexos START 900000;
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_anexos (
  id_nota_entrada_anexos  numeric(12) PRIMARY KEY,
  sequencial_nota_entrada numeric(12) NOT NULL,
  descricao               varchar(250),
  nome_arquivo            varchar(260),
  arquivo                 bytea
);
CREATE INDEX IF NOT EXISTS nota_entrada_anexos_nota ON zorva_mat.nota_entrada_anexos (sequencial_nota_entrada);

-- The largest file an attachment takes, in megabytes (50 when empty).
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS tamanho_maximo_anexo numeric(6);
