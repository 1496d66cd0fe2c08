-- What the settlement items window and the checks of a settlement read: commitment groups,
-- the financial generation of an entry category per company, the daily purchase cash, the
-- federal-inspection slaughter reckoning, the financial treatments of returned cattle, and
-- the package functions of lots and settlements the lists call.

------------------------------------------------------------------------------
-- Commitments and their groups (ZORVA_GER)
------------------------------------------------------------------------------

-- TIPO 'D' an expense group; other letters other kinds of commitment.
CREATE TABLE IF NOT EXISTS zorva_ger.grupo_empenho (
  codigo_grupo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.grupo_empenho
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS tipo      char(1);

CREATE TABLE IF NOT EXISTS zorva_ger.empenho (
  codigo_empenho numeric(20) PRIMARY KEY
);
ALTER TABLE zorva_ger.empenho
  ADD COLUMN IF NOT EXISTS descricao            varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_grupo_empenho numeric(10);

------------------------------------------------------------------------------
-- Operation parameters of an entry category per company
------------------------------------------------------------------------------

-- GERA_FINANCEIRO 1: the category's invoices generate payable titles. A category without a
-- row generates them.
CREATE TABLE IF NOT EXISTS zorva_pec.parametros_natureza_operacao (
  codigo_empresa               numeric(4) NOT NULL,
  sequencial_categoria_entrada numeric(10) NOT NULL
);
ALTER TABLE zorva_pec.parametros_natureza_operacao
  ADD COLUMN IF NOT EXISTS gera_financeiro numeric(1) DEFAULT 1;
CREATE UNIQUE INDEX IF NOT EXISTS parametros_natureza_operacao_chave
  ON zorva_pec.parametros_natureza_operacao (codigo_empresa, sequencial_categoria_entrada);

------------------------------------------------------------------------------
-- Daily purchase cash (ZORVA_PEC.ALCADA_COMPRA_DIARIA)
------------------------------------------------------------------------------

-- One row per company and day: the cash forecast, what was bought and billed for payment
-- on that day and the cash still available.
CREATE TABLE IF NOT EXISTS zorva_pec.alcada_compra_diaria (
  id_alcada_compra_diaria numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_pec.alcada_compra_diaria
  ADD COLUMN IF NOT EXISTS codigo_empresa   numeric(4),
  ADD COLUMN IF NOT EXISTS data             timestamp(0),
  ADD COLUMN IF NOT EXISTS caixa_previsto   numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_comprado   numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_faturado   numeric(15,2),
  ADD COLUMN IF NOT EXISTS caixa_disponivel numeric(15,2);
CREATE INDEX IF NOT EXISTS alcada_compra_diaria_empresa_data
  ON zorva_pec.alcada_compra_diaria (codigo_empresa, data);

------------------------------------------------------------------------------
-- Federal-inspection slaughter reckoning (ZORVA_PCP.SIGSIF_APURACAO_ABATE)
------------------------------------------------------------------------------

-- One reckoning per company and slaughter day. FECHAMENTO_DATA set: the day was closed;
-- SITUACAO 'A' an open (reopened) reckoning.
CREATE TABLE IF NOT EXISTS zorva_pcp.sigsif_apuracao_abate (
  id_sigsif_apuracao_abate numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_pcp.sigsif_apuracao_abate
  ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
  ADD COLUMN IF NOT EXISTS data_abate      timestamp(0),
  ADD COLUMN IF NOT EXISTS fechamento_data timestamp(0),
  ADD COLUMN IF NOT EXISTS situacao        char(1);
CREATE INDEX IF NOT EXISTS sigsif_apuracao_abate_data ON zorva_pcp.sigsif_apuracao_abate (data_abate);

-- The lots a reckoning covers.
CREATE TABLE IF NOT EXISTS zorva_pcp.sigsif_apuracao_abate_lote (
  id_sigsif_apuracao_abate numeric(10) NOT NULL REFERENCES zorva_pcp.sigsif_apuracao_abate ON DELETE CASCADE,
  id_lote_abate            numeric(10) NOT NULL,
  PRIMARY KEY (id_sigsif_apuracao_abate, id_lote_abate)
);

------------------------------------------------------------------------------
-- Financial treatments of returned cattle
------------------------------------------------------------------------------

-- Per company, every treatment with HABILITADO 1 when the company's materials parameters
-- enable it ('SD', no financial treatment, is always enabled).
CREATE OR REPLACE VIEW zorva_mat.v_devolucao_financeira_default AS
SELECT e.codigo_empresa,
       t.codigo::varchar(2) AS codigo,
       t.descricao::varchar(60) AS descricao,
       CASE t.codigo
         WHEN 'AB' THEN coalesce(p.abatimento_titulo_devolucao, 0)
         WHEN 'AD' THEN coalesce(p.gera_adiantamento_devolucao, 0)
         WHEN 'TR' THEN coalesce(p.gerar_titulo_receber, 0)
         WHEN 'OC' THEN coalesce(p.gerar_ocorrencia, 0)
         ELSE 1
       END::numeric(1) AS habilitado
  FROM zorva_fis.empresa e
 CROSS JOIN (VALUES ('AB', 'Abatimento nos Títulos a Pagar'),
                    ('AD', 'Gera Adiantamento'),
                    ('TR', 'Gera Título a Receber'),
                    ('OC', 'Gera Ocorrência no Acerto'),
                    ('SD', 'Sem Devolução Financeira')) AS t (codigo, descricao)
  LEFT JOIN zorva_mat.parametro_materiais p ON p.codigo_empresa = e.codigo_empresa;

------------------------------------------------------------------------------
-- Package functions of lots and settlements
------------------------------------------------------------------------------

-- PKG_ESPECIE_GADO.ESPECIE_GADO: the species of a lot of an order received from a property,
-- as "quantity description" per species, separated by ", ".
CREATE OR REPLACE FUNCTION zorva_pec.pkg_especie_gado__especie_gado(
  p_id_ordem_compra_gado numeric, p_id_propriedade_rural numeric, p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(s.quantidade || ' ' || s.descricao, ', ' ORDER BY s.descricao)::varchar
    FROM (SELECT eg.descricao, sum(lc.quantidade) AS quantidade
            FROM zorva_pec.lote_abate_curral lc
            JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
            JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
            JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = ir.id_especie_gado
           WHERE lc.id_lote_abate = p_id_lote_abate
             AND r.id_ordem_compra_gado = p_id_ordem_compra_gado
             AND (p_id_propriedade_rural IS NULL OR p_id_propriedade_rural = 0
                  OR r.id_propriedade_rural = p_id_propriedade_rural)
           GROUP BY eg.descricao) s
$$;

-- PKG_ACERTO.VALOR_DEVOLUCAO_ACERTO: the value of a settlement's returned animals (per head
-- lines at quantity times unit value, value lines at their total), 0 without any.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__valor_devolucao_acerto(p_id_acerto numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(CASE WHEN d.tipo = 'V' THEN coalesce(d.valor_total, 0)
                           ELSE round(coalesce(d.quantidade, 0) * coalesce(d.valor_unitario, 0), 2) END), 0)
    FROM zorva_pec.acerto_devolucao d
   WHERE d.id_acerto = p_id_acerto
$$;

------------------------------------------------------------------------------
-- Columns the settlement items window reads
------------------------------------------------------------------------------

-- TIPO of a payment form: 'VI' cash, 'PR' term, among others.
ALTER TABLE zorva_mat.forma_pagamento
  ADD COLUMN IF NOT EXISTS tipo varchar(2);

-- DEDUZ_ACERTO_FINAL: the advance is deducted from the settlement's final value.
ALTER TABLE zorva_pec.adiantamento_compra_gado
  ADD COLUMN IF NOT EXISTS deduz_acerto_final numeric(1) DEFAULT 0;

-- An occurrence belongs to one invoice of the settlement or to none; ID_RETENCAO_IVA marks
-- the occurrences the IVA withholding made.
ALTER TABLE zorva_pec.ocorrencia_acerto
  ADD COLUMN IF NOT EXISTS id_acerto_nota_fiscal numeric(10),
  ADD COLUMN IF NOT EXISTS data                  timestamp(0),
  ADD COLUMN IF NOT EXISTS observacao            varchar(4000),
  ADD COLUMN IF NOT EXISTS origem                char(1) DEFAULT 'M',
  ADD COLUMN IF NOT EXISTS id_retencao_iva       numeric(10);

-- TFSA_UTILIZA 1: the company deducts the TFSA on the entry invoice.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS tfsa_utiliza numeric(1) DEFAULT 0;

-- The series, species and numbering control of the raw-material invoices of a company (the
-- return invoices of a settlement).
CREATE TABLE IF NOT EXISTS zorva_ven.parametros (
  codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS serie_materia_prima     varchar(5),
  ADD COLUMN IF NOT EXISTS especie_materia_prima   varchar(5),
  ADD COLUMN IF NOT EXISTS controla_numeracao_nota numeric(1) DEFAULT 0;
