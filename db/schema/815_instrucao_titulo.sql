-- Collection instructions given to receivable titles: the instruction types' switches, who may
-- give each type, the instructions given (ZORVA_FIN.INSTRUCAO_TITULO) and the configuration of
-- the fine a change of collection type recomputes.

ALTER TABLE zorva_fin.instrucao_cobranca
  ADD COLUMN IF NOT EXISTS complemento            numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_complemento       char(1),
  ADD COLUMN IF NOT EXISTS gera_remessa           numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS visivel_titulo_receber numeric(1) DEFAULT 0;

-- Who may give an instruction type: a type with no row here is every user's; with rows, only the
-- users named (upper case, as the logins are kept in ZORVA_RH.FUNCIONARIO).
CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_cobranca_usuario (
  codigo_instrucao_cobranca numeric(10) NOT NULL,
  username                  varchar(63) NOT NULL,
  PRIMARY KEY (codigo_instrucao_cobranca, username)
);

-- Package PKG_INSTRUCAO_COBRANCA: 1 when the connection's login may give instructions of a type.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_instrucao_cobranca__permissao_usuario(p_codigo_instrucao numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT FROM zorva_fin.instrucao_cobranca_usuario u
                                WHERE u.codigo_instrucao_cobranca = p_codigo_instrucao)
                OR EXISTS (SELECT FROM zorva_fin.instrucao_cobranca_usuario u
                            WHERE u.codigo_instrucao_cobranca = p_codigo_instrucao
                              AND u.username = upper(btrim(session_user::text)))
              THEN 1 ELSE 0 END::numeric
$$;

-- What an instruction given to a title holds beside its type (the table comes with the title's
-- save rules). The remittance and return references and the approval are filled by the bank
-- remittance and its return, outside this system.
ALTER TABLE zorva_fin.instrucao_titulo
  ADD COLUMN IF NOT EXISTS data                      timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario                   numeric(10),
  ADD COLUMN IF NOT EXISTS complemento               varchar(30),
  ADD COLUMN IF NOT EXISTS observacao                varchar(1024),
  ADD COLUMN IF NOT EXISTS seq_conta_corrente        numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_remessa        numeric(10),
  ADD COLUMN IF NOT EXISTS data_remessa              timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_retorno        numeric(10),
  ADD COLUMN IF NOT EXISTS data_retorno              timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_aprovacao         varchar(63),
  ADD COLUMN IF NOT EXISTS data_aprovacao            timestamp(0),
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev numeric(10);

-- "CALCULO_MULTA" beside "CALCULO_MORA", both holding a method's name: "METODO_C" takes the
-- collection type's fine as a percentage of the title's value, and its daily interest as it
-- stands. CALCULO_MORA keeps its one-letter values of the settlement ('P', 'V').
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS calculo_multa varchar(30);
ALTER TABLE zorva.config_zorva ALTER COLUMN calculo_mora TYPE varchar(30);
