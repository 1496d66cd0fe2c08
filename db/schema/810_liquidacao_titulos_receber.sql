-- Accounts receivable: the settlement of receivable titles ("Liquidação de Títulos"). The open
-- titles at a base date with their fine, interest and updated value; the settlement types and who
-- may use them; the company's default accounts and switches; the work rows of one settlement,
-- which belong to the connection that prepares them; the recorded settlements (one title in cash,
-- by payroll discount or by cancellation, or many titles through one bank movement).
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined. Where a landed table already names a column the
-- settlement writes, the settlement writes that column: a bank movement's key is
-- ID_MOVIMENTO_BANCARIO and its date DATA_MOVIMENTO; a receipt's movement ID_MOVIMENTO_BANCARIO,
-- its date DATA_RECEBIMENTO and its gross amount VALOR (what the title editor's history reads).

------------------------------------------------------------------------------
-- Registers
------------------------------------------------------------------------------

-- TIPO: 'C' post-dated cheque, 'B' bank, 'N' cancellation, 'F' payroll discount, 'D' in cash,
-- 'V' conversion; RECEBER 1 for the types that settle receivables. The type's default bank
-- account and history, and whether the clerk may change them.
ALTER TABLE zorva_fin.tipo_baixa
  ADD COLUMN IF NOT EXISTS receber                   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS permite_alterar_conta     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_historico_bancario numeric(5),
  ADD COLUMN IF NOT EXISTS permite_alterar_historico numeric(1) DEFAULT 0;

-- Who may use a settlement type: a type with no row here is every user's; with rows, only the
-- users named (upper case, as the logins are kept in ZORVA_RH.FUNCIONARIO).
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_baixa_usuario (
  codigo_tipo_baixa numeric(5)  NOT NULL,
  username          varchar(63) NOT NULL,
  PRIMARY KEY (codigo_tipo_baixa, username)
);
-- The bank accounts a settlement type may move: a type with no row here may move any account.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_baixa_conta_corrente (
  codigo_tipo_baixa         numeric(5)  NOT NULL,
  sequencial_conta_corrente numeric(10) NOT NULL,
  PRIMARY KEY (codigo_tipo_baixa, sequencial_conta_corrente)
);
-- Settlement types a collection type does not allow.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_baixa_especie_cobranca (
  codigo_tipo_baixa   numeric(5)  NOT NULL,
  id_especie_cobranca numeric(10) NOT NULL,
  PRIMARY KEY (codigo_tipo_baixa, id_especie_cobranca)
);

-- Package PKG_TIPO_BAIXA: whether the connection's login may use a type, and whether a type may
-- move a bank account.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_tipo_baixa__permissao_usuario(p_codigo_tipo_baixa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT FROM zorva_fin.tipo_baixa_usuario u
                                WHERE u.codigo_tipo_baixa = p_codigo_tipo_baixa)
                OR EXISTS (SELECT FROM zorva_fin.tipo_baixa_usuario u
                            WHERE u.codigo_tipo_baixa = p_codigo_tipo_baixa
                              AND u.username = upper(btrim(session_user::text)))
              THEN 1 ELSE 0 END::numeric
$$;
CREATE OR REPLACE FUNCTION zorva_fin.pkg_tipo_baixa__permissao_conta_corrente(p_codigo_tipo_baixa numeric,
                                                                             p_sequencial_conta_corrente numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT FROM zorva_fin.tipo_baixa_conta_corrente c
                                WHERE c.codigo_tipo_baixa = p_codigo_tipo_baixa)
                OR EXISTS (SELECT FROM zorva_fin.tipo_baixa_conta_corrente c
                            WHERE c.codigo_tipo_baixa = p_codigo_tipo_baixa
                              AND c.sequencial_conta_corrente = p_sequencial_conta_corrente)
              THEN 1 ELSE 0 END::numeric
$$;

-- Bank histories (with their default movement species) and movement species ('C' credit,
-- 'D' debit).
CREATE TABLE IF NOT EXISTS zorva_fin.especie_movimento (
  codigo_especie_movimento varchar(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_movimento
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS tipo      char(1);
CREATE TABLE IF NOT EXISTS zorva_fin.historico_bancario (
  codigo_historico_bancario numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.historico_bancario
  ADD COLUMN IF NOT EXISTS descricao                varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_especie_movimento varchar(5),
  ADD COLUMN IF NOT EXISTS permite_alterar_especie  numeric(1) DEFAULT 0;

-- Bank accounts: ATIVA 'S' while in use, and the company that holds the account. The accounts are
-- a register every company reads (a settlement of one company may move an account of its head
-- office or of a branch); which accounts a settlement may move is the type's and the
-- installation's rule.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS ativa          char(1) DEFAULT 'S',
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);
ALTER TABLE zorva_fin.representante
  ADD COLUMN IF NOT EXISTS nome_fantasia varchar(100);

-- The company's receipt history and currency.
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS codigo_historico_recebimento numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_indice                numeric(5) DEFAULT 1;

-- The employee may cancel recorded settlements.
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS cancelar_liquidacao numeric(1) DEFAULT 0;

-- GERA_DOC_SEQUENCIAL_BANCARIO 1: a bank movement's key is drawn when its window opens and
-- proposed as its document, and a document used on the same account and species is refused.
-- CALCULO_MORA: 'P' the title's daily interest is a percentage of its open value, otherwise an
-- amount per day.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS gera_doc_sequencial_bancario numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS calculo_mora                 char(1) DEFAULT 'V';

-- The financial parameters of a company for the settlement of receivables: the default accounts
-- (codes, ZORVA_FIS.CONTA_CONTABIL.CODIGO_CONTA_CONTABIL) of surcharges and discounts, where the
-- fine, the interest, the early-payment discount and the rebate go, which accounts and amounts
-- the clerk may change, and the species of new cheques.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS rec_acrescimo1                numeric(10),
  ADD COLUMN IF NOT EXISTS rec_acrescimo2                numeric(10),
  ADD COLUMN IF NOT EXISTS rec_desconto1                 numeric(10),
  ADD COLUMN IF NOT EXISTS rec_desconto2                 numeric(10),
  ADD COLUMN IF NOT EXISTS rec_acrescimo1_multa          numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo1_mora           numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo2_multa          numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo2_mora           numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto1_desconto_ate    numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto2_desconto_ate    numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto1_abatimento      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto2_abatimento      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo1_permite_conta  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo2_permite_conta  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo1_permite_valor  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_acrescimo2_permite_valor  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto1_permite_conta   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto2_permite_conta   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto1_permite_valor   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rec_desconto2_permite_valor   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sequencial_especie_cheque     numeric(10);

------------------------------------------------------------------------------
-- Recorded settlements
------------------------------------------------------------------------------

-- A bank movement: ORIGEM 'R' for a receipt; the company it belongs to.
ALTER TABLE zorva_fin.movimento_bancario
  ADD COLUMN IF NOT EXISTS sequencial_cobranca      numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho           numeric(20),
  ADD COLUMN IF NOT EXISTS codigo_historico         numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_especie_movimento varchar(5),
  ADD COLUMN IF NOT EXISTS complemento              varchar(200),
  ADD COLUMN IF NOT EXISTS nominal                  varchar(100),
  ADD COLUMN IF NOT EXISTS data_conciliacao         timestamp(0),
  ADD COLUMN IF NOT EXISTS origem                   char(1),
  ADD COLUMN IF NOT EXISTS usuario_estorno          varchar(63),
  ADD COLUMN IF NOT EXISTS justificativa_estorno    varchar(500),
  ADD COLUMN IF NOT EXISTS data_estorno             timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_empresa           numeric(4);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_movimento_bancario START 900000;
CREATE INDEX IF NOT EXISTS movimento_bancario_documento
  ON zorva_fin.movimento_bancario (sequencial_conta_corrente, documento);

-- A title's receipt through a bank movement, with the accounts of its surcharges and discounts.
ALTER TABLE zorva_fin.recebimento_titulo
  ADD COLUMN IF NOT EXISTS conta_acrescimo1 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_acrescimo2 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto1  numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto2  numeric(10);
CREATE INDEX IF NOT EXISTS recebimento_titulo_movimento ON zorva_fin.recebimento_titulo (id_movimento_bancario);

-- A title settled on its own (in cash, by payroll discount, cancelled); its key is the database's.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_recebimento_fatura START 900000;
ALTER TABLE zorva_fin.recebimento_fatura
  ALTER COLUMN id_recebimento_fatura SET DEFAULT nextval('zorva_fin.sq_recebimento_fatura'),
  ADD COLUMN IF NOT EXISTS conta_acrescimo1 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_acrescimo2 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto1  numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto2  numeric(10);

-- Post-dated cheques: what the cheque settlement writes (its window comes with the cheque reader).
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_cheque_pre START 900000;
ALTER TABLE zorva_fin.cheque_pre
  ADD COLUMN IF NOT EXISTS codigo_empresa_local      numeric(4),
  ADD COLUMN IF NOT EXISTS tipo_pessoa               char(1),
  ADD COLUMN IF NOT EXISTS numero_cobranca           numeric(12),
  ADD COLUMN IF NOT EXISTS data                      timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_representante      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_especie            varchar(10),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_agencia        numeric(10),
  ADD COLUMN IF NOT EXISTS valor                     numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_baixado             numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo                 numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto                  numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_vencimento           timestamp(0);
CREATE OR REPLACE VIEW zorva_fin.v_cheque_pre AS
SELECT c.sequencial_cheque_pre, c.codigo_empresa, c.codigo_empresa_local, c.tipo_pessoa, c.numero_cobranca,
       c.data, c.data_vencimento, c.numero_cheque, c.codigo_banco, c.codigo_agencia, c.sequencial_agencia,
       c.numero_conta, c.sequencial_conta_corrente, c.codigo_representante, c.codigo_especie,
       e.descricao AS descricao_especie, c.sequencial_especie_titulo, c.valor, c.valor_baixado, c.acrescimo,
       c.desconto
  FROM zorva_fin.cheque_pre c
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = c.sequencial_especie_titulo;

------------------------------------------------------------------------------
-- Package PKG_TITULO_RECEBER at a base date
------------------------------------------------------------------------------

-- What a settlement still has to settle of a title: its value less what was received and
-- cancelled. The rebate is left in: a settlement takes it as one of its discounts.
CREATE OR REPLACE FUNCTION zorva_fin.valor_a_liquidar_titulo_receber(p_valor numeric, p_recebido numeric,
                                                                    p_cancelado numeric)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT greatest(coalesce(p_valor, 0) - coalesce(p_recebido, 0) - coalesce(p_cancelado, 0), 0)
$$;

-- The fine of a title settled on a date: its fine (MULTA, an amount, as the title list's updated
-- value takes it) once the date is past the due date.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_multa(p_sequencial_titulo_receber numeric,
                                                                    p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN p_data::date > t.data_vencimento::date
                   AND zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) > 0
              THEN round(coalesce(t.multa, 0), 2) ELSE 0 END
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The interest of a title settled on a date: the days past the due date times its daily
-- interest, an amount per day, or with CALCULO_MORA 'P' a percentage of the open value per day.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_mora(p_sequencial_titulo_receber numeric,
                                                                   p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN a.dias > 0 AND a.aberto > 0
              THEN round(CASE WHEN (SELECT c.calculo_mora FROM zorva.config_zorva c) = 'P'
                              THEN a.aberto * coalesce(t.mora_diaria, 0) / 100 * a.dias
                              ELSE coalesce(t.mora_diaria, 0) * a.dias END, 2)
              ELSE 0 END
    FROM zorva_fin.titulo_receber t
   CROSS JOIN LATERAL (
     SELECT zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) AS aberto,
            p_data::date - t.data_vencimento::date AS dias) a
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The open value of a title on a date with its fine and interest.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_atualizado(p_sequencial_titulo_receber numeric,
                                                                         p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado)
         + zorva_fin.pkg_titulo_receber__valor_multa(t.sequencial_titulo_receber, p_data)
         + zorva_fin.pkg_titulo_receber__valor_mora(t.sequencial_titulo_receber, p_data)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The open receivable titles: not settled and with something left to settle. DIAS_ATRASO the
-- days past the due date today; DESCRICAO the client's name; ACRESCIMO1 the title's expenses and
-- DESCONTO1 its rebate.
CREATE OR REPLACE VIEW zorva_fin.v_titulo_receber_aberto AS
SELECT t.codigo_empresa, t.codigo_empresa_local, t.sequencial_titulo_receber, e.codigo_especie, t.numero_titulo,
       c.razao_social AS descricao, t.data_vencimento, t.valor, coalesce(t.valor_recebido, 0) AS valor_recebido,
       zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) AS valor_aberto,
       coalesce(t.despesas, 0) AS acrescimo1, coalesce(t.abatimento, 0) AS desconto1,
       greatest(current_date - t.data_vencimento::date, 0) AS dias_atraso, t.data_desconto,
       coalesce(t.desconto, 0) AS desconto, coalesce(t.abatimento, 0) AS abatimento, t.codigo_cliente,
       t.codigo_representante, t.numero_titulo_banco, t.id_especie_cobranca, t.codigo_indice
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
 WHERE t.data_baixa IS NULL
   AND zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) > 0;
CREATE INDEX IF NOT EXISTS titulo_receber_aberto_local
  ON zorva_fin.titulo_receber (codigo_empresa_local, data_vencimento) WHERE data_baixa IS NULL;
CREATE INDEX IF NOT EXISTS titulo_receber_representante ON zorva_fin.titulo_receber (codigo_representante);
CREATE INDEX IF NOT EXISTS titulo_receber_numero_banco ON zorva_fin.titulo_receber (numero_titulo_banco);

------------------------------------------------------------------------------
-- The work rows of one settlement (rows of the connection that prepares them)
------------------------------------------------------------------------------

-- SEQUENCIAL_MOVIMENTO_BANCARIO and SEQUENCIAL_CHEQUE_PRE are 1 while the row is prepared; the
-- bank settlement sets the movement's key. Amounts are stored at two places, rounded half away
-- from zero, as the ERP's NUMBER columns round.
CREATE UNLOGGED TABLE IF NOT EXISTS zorva_fin.work_recebimento_dados (
  sequencial_movimento_bancario numeric,
  sequencial_cheque_pre         numeric,
  sequencial_titulo_receber     numeric,
  conta_acrescimo1              numeric,
  codigo_tipo_baixa             numeric(3),
  valor_bruto                   numeric(12,2),
  valor_liquido                 numeric(12,2),
  acrescimo1                    numeric(8,2),
  acrescimo2                    numeric(8,2),
  desconto1                     numeric(8,2),
  desconto2                     numeric(8,2),
  data                          timestamp(0),
  conta_acrescimo2              numeric,
  conta_desconto1               numeric,
  conta_desconto2               numeric,
  observacao                    varchar(512),
  id_sessao                     text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva_fin.work_recebimento_dados', 'work_recebimento');
CREATE INDEX IF NOT EXISTS work_recebimento_dados_titulo
  ON zorva_fin.work_recebimento_dados (id_sessao, sequencial_titulo_receber);
