-- What happened around a receivable title: the bordereau that holds it (by a bank, a factoring
-- company or an associated company) with its amounts, the conversions it took part in, the agents'
-- commissions and the cancelled settlements.

-- The title's current portfolio: the wallet of its collection kind.
CREATE OR REPLACE FUNCTION zorva_fin.carteira_atual(p_sequencial_titulo_receber numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT ec.codigo_carteira
    FROM zorva_fin.titulo_receber t
    JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

CREATE TABLE IF NOT EXISTS zorva_fin.factoring (
  codigo_factoring numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.factoring ADD COLUMN IF NOT EXISTS razao_social varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fin.produto_financeiro (
  id_produto_financeiro numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.produto_financeiro ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- Who received the bordereau (a bank's agency and account, a factoring company or an associated
-- company) and what it came to.
ALTER TABLE zorva_fin.bordero
  ADD COLUMN IF NOT EXISTS sequencial_agencia        numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_banco              numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_empresa_coligada   numeric(4),
  ADD COLUMN IF NOT EXISTS codigo_factoring          numeric(10),
  ADD COLUMN IF NOT EXISTS id_produto_financeiro     numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_representante      numeric(10),
  ADD COLUMN IF NOT EXISTS taxa                      numeric(15,4),
  ADD COLUMN IF NOT EXISTS custo_registro            numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_bruto               numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_juros               numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_tarifa              numeric(15,2),
  ADD COLUMN IF NOT EXISTS recompra                  numeric(15,2),
  ADD COLUMN IF NOT EXISTS outras_taxas              numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_liquido             numeric(15,2);
CREATE INDEX IF NOT EXISTS titulo_receber_bordero ON zorva_fin.titulo_receber (sequencial_bordero);

-- The items of a receivable conversion: each origin title converted, and each destination title
-- made (an item may have only one side).
CREATE TABLE IF NOT EXISTS zorva_fin.item_conversao_receber (
  id_item_conversao_receber numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.item_conversao_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4),
  ADD COLUMN IF NOT EXISTS sequencial_conversao      numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_origem  numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_destino numeric(12),
  ADD COLUMN IF NOT EXISTS tipo_baixa                numeric(5),
  ADD COLUMN IF NOT EXISTS origem                    varchar(1),
  ADD COLUMN IF NOT EXISTS valor                     numeric(15,2);
CREATE INDEX IF NOT EXISTS item_conversao_receber_conversao ON zorva_fin.item_conversao_receber (sequencial_conversao);
CREATE INDEX IF NOT EXISTS item_conversao_receber_origem ON zorva_fin.item_conversao_receber (sequencial_titulo_origem);
CREATE INDEX IF NOT EXISTS item_conversao_receber_destino ON zorva_fin.item_conversao_receber (sequencial_titulo_destino);

-- 2: a conversion by this settlement type moves the origin's commission to the destinations.
ALTER TABLE zorva_fin.tipo_baixa ADD COLUMN IF NOT EXISTS gerar_estorno_comissao numeric(1) DEFAULT 0;

-- The agents' commission ledger, by title.
CREATE TABLE IF NOT EXISTS zorva_fin.conta_corrente_agente (
  id_conta_corrente_agente numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.conta_corrente_agente
  ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4),
  ADD COLUMN IF NOT EXISTS data_criacao              timestamp(0),
  ADD COLUMN IF NOT EXISTS data_liberacao            timestamp(0),
  ADD COLUMN IF NOT EXISTS status                    varchar(1),
  ADD COLUMN IF NOT EXISTS codigo_representante      numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_especie_comissao numeric(10),
  ADD COLUMN IF NOT EXISTS documento                 varchar(30),
  ADD COLUMN IF NOT EXISTS valor_base                numeric(15,2),
  ADD COLUMN IF NOT EXISTS aliquota                  numeric(9,4),
  ADD COLUMN IF NOT EXISTS valor_comissao            numeric(15,2),
  ADD COLUMN IF NOT EXISTS tipo_comissao             varchar(1),
  ADD COLUMN IF NOT EXISTS operacao                  varchar(1),
  ADD COLUMN IF NOT EXISTS sequencial_pedido         numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_instrucao_cobranca numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar   numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_receber numeric(12);
CREATE INDEX IF NOT EXISTS conta_corrente_agente_titulo ON zorva_fin.conta_corrente_agente (sequencial_titulo_receber);

CREATE OR REPLACE VIEW zorva_fin.v_titulo_conta_corrente_agente AS
SELECT a.id_conta_corrente_agente, a.codigo_empresa, a.data_criacao, a.data_liberacao,
       CAST(CASE a.status WHEN 'L' THEN 'Liberado' WHEN 'P' THEN 'Pago' WHEN 'C' THEN 'Cancelado'
                          ELSE 'Pendente' END AS varchar(20)) AS status,
       a.codigo_representante, ec.codigo_especie AS codigo_especie_comissao,
       CAST(ec.nome AS varchar(100)) AS descricao_especie_comissao, a.documento,
       a.valor_base, a.aliquota, a.valor_comissao, a.tipo_comissao,
       CAST(CASE a.tipo_comissao WHEN 'F' THEN 'Faturamento' WHEN 'R' THEN 'Recebimento'
                                 WHEN 'E' THEN 'Estorno' END AS varchar(20)) AS descricao_tipo_comissao,
       CAST(CASE a.operacao WHEN 'C' THEN 'Crédito' WHEN 'D' THEN 'Débito' END AS varchar(10)) AS operacao,
       a.sequencial_pedido, a.codigo_instrucao_cobranca, ic.descricao AS descricao_instrucao,
       a.sequencial_titulo_pagar, tp.data_emissao AS data_emissao_titulo_pagar,
       tp.data_vencimento AS data_vencimento_titulo_pagar, a.sequencial_titulo_receber
  FROM zorva_fin.conta_corrente_agente a
  LEFT JOIN zorva_fin.especie_comissao ec ON ec.sequencial_especie_comissao = a.sequencial_especie_comissao
  LEFT JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = a.codigo_instrucao_cobranca
  LEFT JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = a.sequencial_titulo_pagar;

-- The settlements of a receivable title that were cancelled, with who cancelled them and when.
CREATE TABLE IF NOT EXISTS zorva_fin.cancelamento_baixa_receber (
  id_cancelamento_baixa_receber numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.cancelamento_baixa_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_receber numeric(12),
  ADD COLUMN IF NOT EXISTS data_cancelamento         timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario                   varchar(30),
  ADD COLUMN IF NOT EXISTS data_baixa                timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                     numeric(15,2);
CREATE INDEX IF NOT EXISTS cancelamento_baixa_receber_titulo
  ON zorva_fin.cancelamento_baixa_receber (sequencial_titulo_receber);

CREATE OR REPLACE VIEW zorva_fin.v_cancelamento_tit_receber AS
SELECT c.sequencial_titulo_receber, t.numero_titulo, c.data_cancelamento, c.usuario, c.data_baixa, c.valor
  FROM zorva_fin.cancelamento_baixa_receber c
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = c.sequencial_titulo_receber;

-- The receivable titles with their currency (the destinations of a conversion show it).
CREATE OR REPLACE VIEW zorva_fin.v_titulo_receber AS
SELECT t.sequencial_titulo_receber, t.codigo_empresa, t.codigo_empresa_local, t.numero_titulo,
       t.numero_titulo_banco, e.codigo_especie, t.sequencial_especie_titulo, c.razao_social AS descricao_titulo,
       t.data_emissao, t.data_vencimento, t.valor, t.valor_recebido, t.valor_cancelado, t.abatimento,
       t.codigo_cliente, t.origem, t.codigo_banco, t.sequencial_bordero, t.id_especie_cobranca, t.data_baixa,
       t.multa, t.mora_diaria, t.codigo_indice
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente;
