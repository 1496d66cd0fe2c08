-- Accounts receivable: what saving a title checks and writes beyond its row. The parties'
-- entities, the bank accounts with their companies and correspondents, the ledger accounts'
-- cost objects, the company's cost-object rule, the supplier advances a title reimburses, the
-- links of a title to its invoice, order or freight bill, the emission window of manual titles and
-- the due date moved to the company's next business day.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined.

-- The agent's entity (its active flag is the entity's), and the clients an agent works for.
ALTER TABLE zorva_fin.representante
  ADD COLUMN IF NOT EXISTS id_entidade numeric(10);
CREATE TABLE IF NOT EXISTS zorva_fin.cliente_representante (
  codigo_cliente       numeric(10) NOT NULL,
  codigo_representante numeric(10) NOT NULL,
  PRIMARY KEY (codigo_cliente, codigo_representante)
);

-- A bank account's company, whether it is active ('S'), and the account of the correspondent bank
-- through which a bank that works through one collects; the bank's default account and whether
-- it works through a correspondent (1).
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS codigo_empresa           numeric(4),
  ADD COLUMN IF NOT EXISTS ativa                    char(1) DEFAULT 'S',
  ADD COLUMN IF NOT EXISTS seq_conta_correspondente numeric(10);
CREATE INDEX IF NOT EXISTS conta_corrente_numero ON zorva_fin.conta_corrente (numero_conta);
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS banco_correspondente      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10);

-- The company's receivable rule: a new title must name a cost object (1).
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS obrigatorio_objeto_custo numeric(1) DEFAULT 0;

-- The value and the day of a supplier advance, which its reimbursement titles may not exceed
-- together with what was paid back on it.
ALTER TABLE zorva_fin.adiantamento_fornecedor
  ADD COLUMN IF NOT EXISTS valor_adiantamento numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_criacao       timestamp(0) DEFAULT localtimestamp(0);
CREATE INDEX IF NOT EXISTS adiantamento_resarcimento_titulo
  ON zorva_fin.adiantamento_resarcimento (sequencial_titulo_receber);

-- The field a collection instruction changes ('T' the discount, 'L' the local company), and the
-- instructions given to a title.
ALTER TABLE zorva_fin.instrucao_cobranca
  ADD COLUMN IF NOT EXISTS campo_modificacao char(1);
CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_titulo (
  sequencial_instrucao_receber numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL,
  codigo_instrucao_cobranca numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS instrucao_titulo_titulo ON zorva_fin.instrucao_titulo (sequencial_titulo_receber);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_instrucao_titulo START 900000;

-- The user's right to change the data of a stored manual title ('1').
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS alterar_titulo varchar(1) DEFAULT '0';

-- The settings the title entry reads.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS filtra_agente_titulo_receber numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_emitente_titulo      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS calculo_mora                 varchar(20),
  ADD COLUMN IF NOT EXISTS calculo_multa                varchar(20),
  ADD COLUMN IF NOT EXISTS moeda_estrangeira2           numeric(5);

-- The links of a title: to its outgoing invoice and order (each row with a key of its own), and
-- to the freight bill it charges.
ALTER TABLE zorva_fin.relacionamento_titulo_receber
  ADD COLUMN IF NOT EXISTS id_relacionamento_titulo_receb numeric(12);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_relacionamento_titulo_receb START 900000;
CREATE TABLE IF NOT EXISTS zorva_fis.cte_titulo_receber (
  id_cte_titulo_receber     numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL,
  id_cte                    numeric(12) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS cte_titulo_receber_titulo_cte
  ON zorva_fis.cte_titulo_receber (sequencial_titulo_receber, id_cte);
CREATE SEQUENCE IF NOT EXISTS zorva_fis.sq_cte_titulo_receber START 900000;

-- PKG_FINANCEIRO.VENCIMENTO_PRORROGADO: a due date that falls on a day the local company does not
-- work moves to its next business day (the day itself otherwise, at midnight). No date, no date.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_financeiro__vencimento_prorrogado(p_codigo_empresa numeric,
                                                                           p_data_vencimento timestamp)
RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT zorva_fin.pkg_financeiro__dia_util(p_codigo_empresa, date_trunc('day', p_data_vencimento))
$$;
