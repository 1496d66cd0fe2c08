-- A manual receivable title sent for approval and the collection instructions of one title:
-- the title's approval documents, the instruction kinds' approval and title-updating switches,
-- who created an instruction, the bank remittances and returns an instruction went out in or
-- came back with, the sight and approval events of an instruction, the employee's right to
-- delete instructions, and the database's own change of a title by an instruction of a kind
-- that updates it.

-- The approval document of a title: the title sheet as it stood when the title was sent.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber_anexo (
  id_titulo_receber_anexo   numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL,
  nome_relatorio            varchar(200),
  relatorio_aprovacao       bytea
);
CREATE INDEX IF NOT EXISTS titulo_receber_anexo_titulo ON zorva_fin.titulo_receber_anexo (sequencial_titulo_receber);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_receber_anexo START 900000;

-- NECESSITA_APROVACAO: the instruction waits for an approval; ATUALIZA_TITULO (1): recording it
-- changes the title by its CAMPO_MODIFICACAO ('A' rebate, 'V' value, 'T' discount, 'L' local
-- company), see the trigger below.
ALTER TABLE zorva_fin.instrucao_cobranca
  ADD COLUMN IF NOT EXISTS necessita_aprovacao numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS atualiza_titulo     numeric(1) DEFAULT 0;

-- Who created the instruction and when, its approval situation, and what the title held before
-- an updating instruction changed it (given back when the instruction is deleted).
ALTER TABLE zorva_fin.instrucao_titulo
  ADD COLUMN IF NOT EXISTS data_criacao          timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_criacao       varchar(63) DEFAULT upper(btrim(session_user::text)),
  ADD COLUMN IF NOT EXISTS situacao_aprovacao    char(1),
  ADD COLUMN IF NOT EXISTS valor_anterior_titulo numeric(17, 4);

-- The bank remittances and returns (written by the bank exchange, outside this system).
CREATE TABLE IF NOT EXISTS zorva_fin.remessa (
  sequencial_remessa numeric(10) PRIMARY KEY,
  numero_remessa     numeric(10),
  data_remessa       timestamp(0)
);
CREATE TABLE IF NOT EXISTS zorva_fin.retorno (
  sequencial_retorno numeric(10) PRIMARY KEY,
  data_retorno       timestamp(0)
);

-- The sight ('V') and approval ('A') events of a receivable title's instruction, kept with the
-- payable titles' approval events.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_aprovacao (
  id_titulo_pagar_aprovacao numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar   numeric(12),
  tipo                      char(1) NOT NULL,
  usuario                   varchar(63),
  data                      timestamp(0)
);
ALTER TABLE zorva_fin.titulo_pagar_aprovacao
  ADD COLUMN IF NOT EXISTS sequencial_instrucao_receber numeric(12);
ALTER TABLE zorva_fin.titulo_pagar_aprovacao ALTER COLUMN sequencial_titulo_pagar DROP NOT NULL;
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_instrucao
  ON zorva_fin.titulo_pagar_aprovacao (sequencial_instrucao_receber, tipo, data);
-- An instruction's events are limited with the instruction (and so with its title's company), as
-- a payable title's are with the payable title.
DROP POLICY IF EXISTS empresa_da_instrucao ON zorva_fin.titulo_pagar_aprovacao;
CREATE POLICY empresa_da_instrucao ON zorva_fin.titulo_pagar_aprovacao AS RESTRICTIVE
  USING (zorva.empresas_da_conexao() IS NULL OR titulo_pagar_aprovacao.sequencial_instrucao_receber IS NULL
         OR EXISTS (SELECT FROM zorva_fin.instrucao_titulo p
                     WHERE p.sequencial_instrucao_receber = titulo_pagar_aprovacao.sequencial_instrucao_receber
                    OFFSET 0))
  WITH CHECK (zorva.empresas_da_conexao() IS NULL OR titulo_pagar_aprovacao.sequencial_instrucao_receber IS NULL
              OR EXISTS (SELECT FROM zorva_fin.instrucao_titulo p
                          WHERE p.sequencial_instrucao_receber = titulo_pagar_aprovacao.sequencial_instrucao_receber
                         OFFSET 0));

-- The employee's right to delete a title's instructions (1).
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS permite_excluir_instrucoes numeric(1) DEFAULT 0;

-- The number an instruction's complement holds: "1.234,56" (the plant's form) or "1234.56" (a
-- plain number, as the returns write it); none when it holds no number.
CREATE OR REPLACE FUNCTION zorva_fin.numero_complemento_instrucao(p_complemento text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
  v text := btrim(p_complemento);
BEGIN
  IF v IS NULL OR v = '' THEN
    RETURN NULL;
  END IF;
  IF position(',' IN v) > 0 THEN
    v := replace(replace(v, '.', ''), ',', '.');
  END IF;
  IF v !~ '^-?[0-9]+(\.[0-9]+)?$' THEN
    RETURN NULL;
  END IF;
  RETURN v::numeric;
END
$$;

-- An instruction of a kind with ATUALIZA_TITULO = 1 changes its title as it is recorded and gives
-- the title back as it is deleted, under the title's row lock: 'A' adds the complement to the
-- rebate (and takes it off again), 'V' sets the value, 'T' the discount, 'L' the local company to
-- the complement (and restores what the title held). Such instructions form a stack: a deletion
-- may take only the title's most recent ones (by creation time, then key), so that each restores
-- what the one before it left; one statement deleting several gives them back newest first.
CREATE OR REPLACE FUNCTION zorva_fin.instrucao_titulo_aplica_no_titulo()
RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  v_campo    char(1);
  v_atualiza numeric;
  v_numero   numeric;
BEGIN
  SELECT upper(c.campo_modificacao), coalesce(c.atualiza_titulo, 0)
    INTO v_campo, v_atualiza
    FROM zorva_fin.instrucao_cobranca c
   WHERE c.codigo_instrucao_cobranca = NEW.codigo_instrucao_cobranca;
  NEW.data_criacao := coalesce(NEW.data_criacao, localtimestamp(0));
  IF coalesce(v_atualiza, 0) <> 1 OR v_campo IS NULL OR v_campo NOT IN ('A', 'V', 'T', 'L') THEN
    RETURN NEW;
  END IF;
  v_numero := zorva_fin.numero_complemento_instrucao(NEW.complemento);
  IF v_numero IS NULL THEN
    RAISE EXCEPTION 'O complemento da instrução de cobrança % deve ser um número.', NEW.codigo_instrucao_cobranca
      USING ERRCODE = 'check_violation';
  END IF;
  -- The title's row lock first; what it holds is read after it, by a statement of its own.
  PERFORM 1 FROM zorva_fin.titulo_receber t
    WHERE t.sequencial_titulo_receber = NEW.sequencial_titulo_receber
    FOR UPDATE;
  SELECT CASE v_campo WHEN 'A' THEN coalesce(t.abatimento, 0)
                      WHEN 'V' THEN t.valor
                      WHEN 'T' THEN t.desconto
                      ELSE t.codigo_empresa_local END
    INTO NEW.valor_anterior_titulo
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = NEW.sequencial_titulo_receber;
  UPDATE zorva_fin.titulo_receber t
     SET abatimento = CASE WHEN v_campo = 'A' THEN coalesce(t.abatimento, 0) + v_numero ELSE t.abatimento END,
         valor = CASE WHEN v_campo = 'V' THEN v_numero ELSE t.valor END,
         desconto = CASE WHEN v_campo = 'T' THEN v_numero ELSE t.desconto END,
         codigo_empresa_local = CASE WHEN v_campo = 'L' THEN v_numero ELSE t.codigo_empresa_local END
   WHERE t.sequencial_titulo_receber = NEW.sequencial_titulo_receber;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION zorva_fin.instrucao_titulo_devolve_ao_titulo()
RETURNS trigger
LANGUAGE plpgsql
AS $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT a.*, upper(c.campo_modificacao) AS campo
             FROM apagadas a
             JOIN zorva_fin.instrucao_cobranca c ON c.codigo_instrucao_cobranca = a.codigo_instrucao_cobranca
            WHERE coalesce(c.atualiza_titulo, 0) = 1
              AND upper(c.campo_modificacao) IN ('A', 'V', 'T', 'L')
            ORDER BY a.sequencial_titulo_receber, a.data_criacao DESC, a.sequencial_instrucao_receber DESC
  LOOP
    PERFORM 1 FROM zorva_fin.titulo_receber t
      WHERE t.sequencial_titulo_receber = r.sequencial_titulo_receber
      FOR UPDATE;
    IF EXISTS (SELECT 1
                 FROM zorva_fin.instrucao_titulo i
                 JOIN zorva_fin.instrucao_cobranca c ON c.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
                WHERE i.sequencial_titulo_receber = r.sequencial_titulo_receber
                  AND coalesce(c.atualiza_titulo, 0) = 1
                  AND (i.data_criacao > r.data_criacao
                       OR (i.data_criacao = r.data_criacao
                           AND i.sequencial_instrucao_receber > r.sequencial_instrucao_receber))) THEN
      RAISE EXCEPTION 'Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.'
        USING ERRCODE = 'check_violation';
    END IF;
    UPDATE zorva_fin.titulo_receber t
       SET abatimento = CASE WHEN r.campo = 'A'
                             THEN coalesce(t.abatimento, 0)
                                  - coalesce(zorva_fin.numero_complemento_instrucao(r.complemento), 0)
                             ELSE t.abatimento END,
           valor = CASE WHEN r.campo = 'V' THEN r.valor_anterior_titulo ELSE t.valor END,
           desconto = CASE WHEN r.campo = 'T' THEN r.valor_anterior_titulo ELSE t.desconto END,
           codigo_empresa_local = CASE WHEN r.campo = 'L' THEN r.valor_anterior_titulo
                                       ELSE t.codigo_empresa_local END
     WHERE t.sequencial_titulo_receber = r.sequencial_titulo_receber;
  END LOOP;
  RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS instrucao_titulo_aplica_no_titulo ON zorva_fin.instrucao_titulo;
CREATE TRIGGER instrucao_titulo_aplica_no_titulo
  BEFORE INSERT ON zorva_fin.instrucao_titulo
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.instrucao_titulo_aplica_no_titulo();
DROP TRIGGER IF EXISTS instrucao_titulo_devolve_ao_titulo ON zorva_fin.instrucao_titulo;
CREATE TRIGGER instrucao_titulo_devolve_ao_titulo
  AFTER DELETE ON zorva_fin.instrucao_titulo
  REFERENCING OLD TABLE AS apagadas
  FOR EACH STATEMENT EXECUTE FUNCTION zorva_fin.instrucao_titulo_devolve_ao_titulo();
