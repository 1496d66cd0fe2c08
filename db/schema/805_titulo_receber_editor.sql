-- Accounts receivable: what the title editor reads of a title beyond its row. The document the
-- title was made for (the view of its relations), the company's receivable settings, and the
-- receipts of a title: by bank movement, by cheque, on an invoice (approved, and awaiting
-- approval), with the package's transaction code of a settlement.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined.

-- The company's receivable settings: the default collection kind (0: titles are movements, not
-- emitted documents), the daily interest rate, and whether a manual title needs an approval.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS codigo_especie_cobranca     numeric(10) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros_mora                  numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS obrig_aprov_receber_manuais numeric(1) DEFAULT 0;

-- The document a title belongs to, as its relations name it: the outgoing invoice's number, or
-- the order's when the relation has no invoice.
CREATE OR REPLACE VIEW zorva_fin.v_relacionamento_titulo_receb AS
SELECT r.sequencial_titulo_receber,
       r.sequencial_nota_saida,
       r.sequencial_pedido,
       CASE WHEN r.sequencial_nota_saida IS NOT NULL
            THEN 'NF ' || coalesce(ns.nota_saida::text, r.sequencial_nota_saida::text)
            ELSE 'PEDIDO ' || r.sequencial_pedido::text END AS numero_documento
  FROM zorva_fin.relacionamento_titulo_receber r
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
 WHERE r.sequencial_nota_saida IS NOT NULL OR r.sequencial_pedido IS NOT NULL;

------------------------------------------------------------------------------
-- Receipts of a title
------------------------------------------------------------------------------

-- A receipt through a bank movement (or in cash, without one).
CREATE TABLE IF NOT EXISTS zorva_fin.recebimento_titulo (
  id_recebimento_titulo     numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL
);
ALTER TABLE zorva_fin.recebimento_titulo
  ADD COLUMN IF NOT EXISTS id_movimento_bancario numeric(12),
  ADD COLUMN IF NOT EXISTS data_recebimento      timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario               varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao          timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa     numeric(5),
  ADD COLUMN IF NOT EXISTS valor                 numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo1            numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2            numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1             numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2             numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_liquido         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_indice         numeric(5),
  ADD COLUMN IF NOT EXISTS valor_cotacao         numeric(15,6) DEFAULT 0;
CREATE INDEX IF NOT EXISTS recebimento_titulo_titulo ON zorva_fin.recebimento_titulo (sequencial_titulo_receber);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_recebimento_titulo START 900000;

-- Post-dated cheques a receipt took, and the link of a receipt to its cheque.
CREATE TABLE IF NOT EXISTS zorva_fin.cheque_pre (
  sequencial_cheque_pre numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.cheque_pre
  ADD COLUMN IF NOT EXISTS codigo_empresa          numeric(4),
  ADD COLUMN IF NOT EXISTS numero_cheque           varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_banco            numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia          varchar(10),
  ADD COLUMN IF NOT EXISTS numero_conta            varchar(20),
  ADD COLUMN IF NOT EXISTS id_transacao_liquidacao varchar(30);
CREATE TABLE IF NOT EXISTS zorva_fin.recebimento_titulo_cheque (
  id_recebimento_titulo_cheque numeric(12) PRIMARY KEY,
  sequencial_titulo_receber    numeric(12) NOT NULL
);
ALTER TABLE zorva_fin.recebimento_titulo_cheque
  ADD COLUMN IF NOT EXISTS data_recebimento  timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario           varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao      timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric(5),
  ADD COLUMN IF NOT EXISTS valor             numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo1        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_liquido     numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_indice     numeric(5),
  ADD COLUMN IF NOT EXISTS valor_cotacao     numeric(15,6) DEFAULT 0;
CREATE INDEX IF NOT EXISTS recebimento_titulo_cheque_titulo
  ON zorva_fin.recebimento_titulo_cheque (sequencial_titulo_receber);
CREATE TABLE IF NOT EXISTS zorva_fin.link_recebimento_cheque (
  id_recebimento_titulo_cheque numeric(12) NOT NULL,
  sequencial_cheque_pre        numeric(12) NOT NULL,
  PRIMARY KEY (id_recebimento_titulo_cheque, sequencial_cheque_pre)
);

-- Receipts on an invoice (fatura) of several titles, and those still awaiting approval.
CREATE TABLE IF NOT EXISTS zorva_fin.recebimento_fatura (
  id_recebimento_fatura     numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_ger.recebimento_fatura_wf (
  id_recebimento_fatura_wf  numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12) NOT NULL
);
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['zorva_fin.recebimento_fatura', 'zorva_ger.recebimento_fatura_wf'] LOOP
    EXECUTE format($f$ALTER TABLE %s
      ADD COLUMN IF NOT EXISTS data_recebimento            timestamp(0),
      ADD COLUMN IF NOT EXISTS usuario                     varchar(63),
      ADD COLUMN IF NOT EXISTS data_criacao                timestamp(0) DEFAULT localtimestamp(0),
      ADD COLUMN IF NOT EXISTS codigo_tipo_baixa           numeric(5),
      ADD COLUMN IF NOT EXISTS valor                       numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS acrescimo1                  numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS acrescimo2                  numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS desconto1                   numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS desconto2                   numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS valor_liquido               numeric(15,2) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS valor_cotacao               numeric(15,6) DEFAULT 0,
      ADD COLUMN IF NOT EXISTS numero_comprovante_retencao varchar(50),
      ADD COLUMN IF NOT EXISTS data_pagamento              timestamp(0),
      ADD COLUMN IF NOT EXISTS numero_fatura               varchar(30),
      ADD COLUMN IF NOT EXISTS observacao                  varchar(4000)$f$, t);
  END LOOP;
END
$$;
ALTER TABLE zorva_ger.recebimento_fatura_wf
  ADD COLUMN IF NOT EXISTS situacao char(1) DEFAULT 'P';
CREATE INDEX IF NOT EXISTS recebimento_fatura_titulo ON zorva_fin.recebimento_fatura (sequencial_titulo_receber);
CREATE INDEX IF NOT EXISTS recebimento_fatura_wf_titulo
  ON zorva_ger.recebimento_fatura_wf (sequencial_titulo_receber);

-- The transaction code of a title's settlement of a kind (the settlement type's TIPO): the
-- stand-in numbers it by the title's key and the kind.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__codigo_transacao(p_sequencial_titulo_receber numeric,
                                                                         p_tipo text)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN p_sequencial_titulo_receber IS NULL THEN NULL
              ELSE 'TR' || lpad(p_sequencial_titulo_receber::text, 10, '0') || coalesce(upper(p_tipo), '') END
$$;
