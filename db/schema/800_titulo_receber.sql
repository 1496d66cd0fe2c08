-- Accounts receivable: the receivable title with what its list reads (clients and their trade
-- names and postal codes, agents, bordereaux, the sales references of its invoices through the
-- order's containers, its stored slips and why it got none), the employee's right to see every
-- title, and the title package's values.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined.

------------------------------------------------------------------------------
-- Registers
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS nome_fantazia varchar(100),
  ADD COLUMN IF NOT EXISTS cep           varchar(10),
  ADD COLUMN IF NOT EXISTS ativo         numeric(1) DEFAULT 1;

-- VISUALIZAR_TITULO_RECEBER: the employee sees every receivable title (else only the titles the
-- user created).
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS visualizar_titulo_receber numeric(1) DEFAULT 0;

-- A bordereau of titles handed to a bank.
CREATE TABLE IF NOT EXISTS zorva_fin.bordero (
  sequencial_bordero numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.bordero
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
  ADD COLUMN IF NOT EXISTS data_bordero   timestamp(0);

-- The containers of a sales order and the invoice (export) each goes out on.
ALTER TABLE zorva_ven.invoice
  ADD COLUMN IF NOT EXISTS numero_invoice varchar(30);
CREATE TABLE IF NOT EXISTS zorva_ven.container (
  id_container numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.container
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric(12),
  ADD COLUMN IF NOT EXISTS id_invoice        numeric(12);
CREATE INDEX IF NOT EXISTS container_pedido ON zorva_ven.container (sequencial_pedido);

------------------------------------------------------------------------------
-- The receivable title
------------------------------------------------------------------------------

-- ORIGEM: 'F' invoicing, 'M' manual invoice, 'P' settlement, 'D' miscellaneous (typed), ...;
-- SITUACAO_APROVACAO: 'P' or null being edited, 'N' awaiting approval, 'A' approved,
-- 'R' reproved.
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa               numeric(4),
  ADD COLUMN IF NOT EXISTS numero_titulo                varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_banco                 numeric(5),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente    numeric(10),
  ADD COLUMN IF NOT EXISTS seq_conta_correspondente     numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_cobranca          numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida        numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_transportadora    numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho               numeric(20),
  ADD COLUMN IF NOT EXISTS codigo_cliente               numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo    numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa            numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_representante         numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_anterior   numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_bordero           numeric(12),
  ADD COLUMN IF NOT EXISTS data_vencimento_original     timestamp(0),
  ADD COLUMN IF NOT EXISTS multa                        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mora_diaria                  numeric(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto                     numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_desconto                timestamp(0),
  ADD COLUMN IF NOT EXISTS data_baixa                   timestamp(0),
  ADD COLUMN IF NOT EXISTS origem                       char(1),
  ADD COLUMN IF NOT EXISTS justificativa                varchar(500),
  ADD COLUMN IF NOT EXISTS usuario_baixa                varchar(63),
  ADD COLUMN IF NOT EXISTS comissao                     numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS termo_responsabilidade       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS usuario_reabertura           varchar(63),
  ADD COLUMN IF NOT EXISTS data_reabertura              timestamp(0),
  ADD COLUMN IF NOT EXISTS data_comissao                timestamp(0),
  ADD COLUMN IF NOT EXISTS abatimento                   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS despesas                     numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_cobranca              numeric(12) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_recno_dataflex        numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_representante_baixa   numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_ad                numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_indice                numeric(5) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS data_lucro_perda             timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_indice_lucro_perda    numeric(5),
  ADD COLUMN IF NOT EXISTS valor_lucro_perda            numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_contrato                  numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empresa_local         numeric(4),
  ADD COLUMN IF NOT EXISTS observacao                   varchar(1024),
  ADD COLUMN IF NOT EXISTS codigo_cliente_emitente      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo          numeric(10),
  ADD COLUMN IF NOT EXISTS banco_correspondente         numeric(5),
  ADD COLUMN IF NOT EXISTS data_fechamento_cambio       timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_fechamento_cambio      numeric(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_cambio_faturamento     numeric(15,6),
  ADD COLUMN IF NOT EXISTS sequencial_romaneio          numeric(12),
  ADD COLUMN IF NOT EXISTS manual                       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_cedente               numeric(10),
  ADD COLUMN IF NOT EXISTS numero_titulo_banco          varchar(30),
  ADD COLUMN IF NOT EXISTS valor_cancelado              numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS situacao_aprovacao           char(1),
  ADD COLUMN IF NOT EXISTS usuario_aprovacao            varchar(63),
  ADD COLUMN IF NOT EXISTS data_aprovacao               timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_criacao              varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao                 timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS retornado_carteira_cobranca  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_integracao_plugboleto     varchar(60);
CREATE INDEX IF NOT EXISTS titulo_receber_empresa_vencimento
  ON zorva_fin.titulo_receber (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS titulo_receber_numero ON zorva_fin.titulo_receber (numero_titulo);
CREATE INDEX IF NOT EXISTS titulo_receber_cliente ON zorva_fin.titulo_receber (codigo_cliente);

-- The order of the outgoing invoice a title belongs to.
ALTER TABLE zorva_fin.relacionamento_titulo_receber
  ADD COLUMN IF NOT EXISTS sequencial_pedido numeric(12);
CREATE INDEX IF NOT EXISTS relacionamento_titulo_receber_titulo
  ON zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber);

-- The stored slip PDFs of a title, one row per generation; ORIGEM 'A' invoicing, 'M' manual.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber_boleto (
  id_titulo_receber_boleto  numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL,
  data_criacao              timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  origem                    char(1),
  arquivo                   bytea
);
CREATE INDEX IF NOT EXISTS titulo_receber_boleto_titulo
  ON zorva_fin.titulo_receber_boleto (sequencial_titulo_receber);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_receber_boleto START 900000;

-- Why a title got no slip in the last batch.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receb_inconsistencia (
  id_titulo_receb_inconsistencia numeric(12) PRIMARY KEY,
  sequencial_titulo_receber      numeric(12) NOT NULL,
  data                           timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  descricao                      varchar(4000)
);
CREATE INDEX IF NOT EXISTS titulo_receb_inconsistencia_titulo
  ON zorva_fin.titulo_receb_inconsistencia (sequencial_titulo_receber);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_receb_inconsistencia START 900000;

------------------------------------------------------------------------------
-- Package PKG_TITULO_RECEBER
------------------------------------------------------------------------------

-- What was received on a title up to a date, in the title's currency (the stand-in keeps the
-- receipts as the title's received amount, counted once the title has it).
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_liquidado(p_sequencial_titulo_receber numeric,
                                                                        p_data timestamp,
                                                                        p_codigo_indice numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(coalesce(t.valor_recebido, 0)), 0)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
     AND (t.data_baixa IS NULL OR t.data_baixa <= p_data)
$$;

-- The open amount of a title's values: value - received - cancelled - rebate, never below 0. The
-- one definition of the rule; a plain expression, so the planner writes it into its callers.
CREATE OR REPLACE FUNCTION zorva_fin.valor_aberto_titulo_receber(p_valor numeric, p_recebido numeric,
                                                                p_cancelado numeric, p_abatimento numeric)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT greatest(coalesce(p_valor, 0) - coalesce(p_recebido, 0) - coalesce(p_cancelado, 0)
                  - coalesce(p_abatimento, 0), 0)
$$;

-- The open amount of a title today.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_aberto(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT zorva_fin.valor_aberto_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado, t.abatimento)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The open amount today with the fine once overdue and the daily interest per day overdue. It reads
-- the title once and takes the open amount from the same row: a call of the package's open amount
-- inside would be planned again for every title a list reads (a second of the server's time per
-- 7,000 titles under the clerk's row policies).
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_atualizado(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN a.aberto <= 0 OR t.data_baixa IS NOT NULL THEN 0::numeric
              ELSE round(a.aberto
                         + CASE WHEN a.dias > 0 THEN coalesce(t.multa, 0) + a.dias * coalesce(t.mora_diaria, 0)
                                ELSE 0 END, 2)
         END
    FROM zorva_fin.titulo_receber t
   CROSS JOIN LATERAL (
     SELECT zorva_fin.valor_aberto_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado, t.abatimento) AS aberto,
            current_date - coalesce(t.data_vencimento, localtimestamp(0))::date AS dias) a
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- What of a title was cancelled.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_cancelado(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(t.valor_cancelado, 0)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- A title revalued in another currency (its profit and loss): the value in that currency times
-- its rate on the date.
CREATE OR REPLACE FUNCTION zorva_fin.valor_titulo_lucro_perda(p_sequencial_titulo_receber numeric,
                                                             p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT round(coalesce(t.valor_lucro_perda, 0)
               * coalesce(zorva_fin.valor_indice(t.codigo_indice_lucro_perda, p_data), 1), 2)
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The name a current account is known by.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS nome varchar(60);

-- The installation's receivable settings: whether titles carry a profit-and-loss revaluation,
-- the cooperative whose observations titles keep, whether a title names its current account,
-- and whether titles have a local company.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS controla_lucro_perda          numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_cooperativa            numeric(10) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS conta_corrente_titulo_receber numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_empresa_local         numeric(1) DEFAULT 1;
