-- The body of an entry invoice: its items with their ICMS, IPI and PIS/Cofins codes checked
-- against the fiscal tables, the switches of its totals, and its tax rows (ICMS and IPI by
-- operation nature, the other taxes of the company's country) with the routines that write them.

-- VALOR_LIQUIDO_TOTAL_NOTA 1: the invoice value is stated net (products less discounts and
-- withheld taxes, plus freight, expenses and IPI); otherwise gross.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS valor_liquido_total_nota numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Fiscal tables
------------------------------------------------------------------------------

-- CODIGO_TIPO_TRIBUTACAO of a situation: 1 taxed, 2 not taxed (exempt, suspended...), others.
ALTER TABLE zorva_fis.situacao_tributaria
  ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao numeric(2);
ALTER TABLE zorva_fis.situacao_tributaria_ipi
  ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao numeric(2);
-- OPERACAO 'E' entry, 'S' exit; TRIBUTADO_ALIQUOTA_ZERO not 0: taxed at a zero rate.
ALTER TABLE zorva_fis.situacao_tributaria_pis_cofins
  ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao  numeric(2),
  ADD COLUMN IF NOT EXISTS operacao                varchar(1) DEFAULT 'E',
  ADD COLUMN IF NOT EXISTS tributado_aliquota_zero numeric(1) DEFAULT 0;
ALTER TABLE zorva_fis.classificacao_fiscal
  ADD COLUMN IF NOT EXISTS descricao varchar(500);

-- The kinds of PIS/Cofins credit.
CREATE TABLE IF NOT EXISTS zorva_fis.tipo_credito_pis_cofins (
  codigo_credito numeric(3) PRIMARY KEY,
  descricao      varchar(200)
);

-- Tax types (1 ICMS, 2 IPI, 5 IRRF, 6 INSS, 7 Funrural, 11 CSLL...); ENTRADA 1: an entry tax.
CREATE TABLE IF NOT EXISTS zorva_fis.tipo_imposto (
  codigo_tipo_imposto numeric(3) PRIMARY KEY
);
ALTER TABLE zorva_fis.tipo_imposto
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS entrada   numeric(1) DEFAULT 0;
-- The tax types of a country.
CREATE TABLE IF NOT EXISTS zorva_fis.pais_tipo_imposto (
  id_pais             numeric(5) NOT NULL,
  codigo_tipo_imposto numeric(3) NOT NULL,
  PRIMARY KEY (id_pais, codigo_tipo_imposto)
);

-- Operation natures: OPERACAO 'E' entry; TIPO_NATUREZA 'DE' inside the state, 'FE' outside it,
-- 'EI' import/export.
ALTER TABLE zorva_mat.natureza_operacao
  ADD COLUMN IF NOT EXISTS operacao varchar(1);

-- The ICMS situation of an item by the operation nature and the region of the destination.
ALTER TABLE zorva_ven.item_grupo_icms
  ADD COLUMN IF NOT EXISTS destino                    varchar(5),
  ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria varchar(5);

------------------------------------------------------------------------------
-- Items
------------------------------------------------------------------------------

-- UF: the state the invoice comes from when its rural property's postal code says none.
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS uf varchar(2);

ALTER TABLE zorva_pec.item_descricao_nota
  ALTER COLUMN descricao TYPE varchar(480);

ALTER TABLE zorva_pec.item_especie_nota
  ADD COLUMN IF NOT EXISTS base_calculo_icms   numeric(15,2),
  ADD COLUMN IF NOT EXISTS base_calculo_ipi    numeric(15,2),
  ADD COLUMN IF NOT EXISTS aliquota_ipi_nfe    numeric(7,4),
  ADD COLUMN IF NOT EXISTS valor_ipi_nfe       numeric(15,2),
  ADD COLUMN IF NOT EXISTS base_calculo_pis    numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_pis_nfe       numeric(20,8),
  ADD COLUMN IF NOT EXISTS base_calculo_cofins numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_cofins_nfe    numeric(20,8);

------------------------------------------------------------------------------
-- Tax rows
------------------------------------------------------------------------------

-- SEQUENCIAL_TRIBUTACAO_ENTRADA: the row's key. IMPOSTO_CALCULADO 1: written by the tax routines
-- (IRRF and CSLL rows so flagged are withheld from the invoice value), 0: added by hand. ORIGEM
-- 'A': a row a company with NF-e may not change.
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_tributacao_entrada;
ALTER TABLE zorva_mat.tributacao_entrada
  ADD COLUMN IF NOT EXISTS sequencial_tributacao_entrada numeric(12) NOT NULL
    DEFAULT nextval('zorva_mat.sq_tributacao_entrada'),
  ADD COLUMN IF NOT EXISTS imposto_calculado     numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS origem                varchar(1),
  ADD COLUMN IF NOT EXISTS reducao_base_icms     numeric(7,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS aliquota_icms_corresp numeric(7,4),
  ADD COLUMN IF NOT EXISTS id_tributacao_base    numeric(12),
  ADD COLUMN IF NOT EXISTS observacoes           varchar(500);
CREATE UNIQUE INDEX IF NOT EXISTS tributacao_entrada_sequencial
  ON zorva_mat.tributacao_entrada (sequencial_tributacao_entrada);

CREATE OR REPLACE VIEW zorva_mat.v_tributacao_entrada AS
  SELECT t.sequencial_nota_entrada, t.tipo_imposto, t.tipo_tributacao, t.base_calculo, t.aliquota,
         t.imposto_creditado, t.codigo_natureza_operacao, t.sequencial_tributacao_entrada, t.reducao_base_icms,
         t.aliquota_icms_corresp, t.id_tributacao_base, t.observacoes, t.imposto_calculado, t.origem,
         n.nome AS descricao_natureza_operacao,
         CASE t.tipo_tributacao WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas' WHEN 3 THEN 'Outras'
                                WHEN 4 THEN 'Diferença' WHEN 5 THEN 'Substituição Tributária' END AS tributacao
    FROM zorva_mat.tributacao_entrada t
    LEFT JOIN zorva_mat.natureza_operacao n ON n.codigo_natureza_operacao = t.codigo_natureza_operacao
   WHERE t.tipo_imposto IN (1, 2);

-- PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_URUGUAI: the Uruguayan taxes of an entry invoice of the
-- INAC integration, written again from its items: IVA (tax type 21, 10 %) and IMEBA (22, 2 %) on
-- the items' total. Nothing is committed here.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_tributacao_uruguai(
  p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_base numeric;
BEGIN
  DELETE FROM zorva_mat.tributacao_entrada
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND tipo_imposto IN (21, 22);
  SELECT coalesce((SELECT sum(coalesce(i.valor_total_item, i.valor_total, 0)) FROM zorva_pec.item_descricao_nota i
                    WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada), 0)
       + coalesce((SELECT sum(coalesce(i.valor_total, 0)) FROM zorva_pec.item_especie_nota i
                    WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada), 0)
    INTO v_base;
  IF v_base > 0 THEN
    INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                              aliquota, imposto_creditado, imposto_calculado)
    VALUES (p_sequencial_nota_entrada, 21, 1, v_base, 10, round(v_base * 10 / 100, 2), 1),
           (p_sequencial_nota_entrada, 22, 1, v_base, 2, round(v_base * 2 / 100, 2), 1);
  END IF;
END
$$;

-- PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO: what the supplier has paid back of an advance,
-- the received part of its refund titles.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(
  p_sequencial_adiantamento_fornecedor numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(t.valor - zorva_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber)), 0)
    FROM zorva_fin.adiantamento_resarcimento r
    JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
   WHERE r.sequencial_adiantamento_fornecedor = p_sequencial_adiantamento_fornecedor
$$;
