-- What the slaughter-slip reports of a lot read besides the weighings: the slaughter floor's
-- record of each carcass (sex, age, carcass typification, quality, cold room), its occurrences
-- by kind, the plant's scale weights of the lot and the company parameters of the reports.

-- The report of a lot splits a carcass into its sides in the class summary (1).
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS utiliza_desclassificacao_banda numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_fundesa_cabeca numeric(15,2) DEFAULT 0;

-- The carcass typification of the slaughter floor (conformation and finish), apart from the
-- typification that gives the carcass its destination.
CREATE TABLE IF NOT EXISTS zorva_pec.tipificacao_carcaca (
  id_tipificacao_carcaca numeric(10) PRIMARY KEY,
  descricao              varchar(60) NOT NULL,
  ativo                  numeric(1) DEFAULT 1
);

-- Kinds of quality occurrence and the occurrences, with the kilograms an occurrence may cost.
CREATE TABLE IF NOT EXISTS zorva_pec.tipo_ocorrencia_qualidade (
  id_tipo_ocorrencia_qualidade numeric(10) PRIMARY KEY,
  descricao                    varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_pec.ocorrencia_qualidade (
  id_ocorrencia_qualidade      numeric(10) PRIMARY KEY,
  id_tipo_ocorrencia_qualidade numeric(10) NOT NULL REFERENCES zorva_pec.tipo_ocorrencia_qualidade,
  codigo                       varchar(10) NOT NULL,
  descricao                    varchar(100),
  desconto_quilo               numeric(12,3) DEFAULT 0
);

-- The cold rooms of the plant; a storage address lies in one.
CREATE TABLE IF NOT EXISTS zorva_mat.camara (
  codigo_camara numeric(10) PRIMARY KEY,
  descricao     varchar(60) NOT NULL
);
ALTER TABLE zorva_mat.endereco_almoxarifado
  ADD COLUMN IF NOT EXISTS codigo_camara numeric(10) REFERENCES zorva_mat.camara;

-- SEXO 'M' or 'F'; the age group, the carcass typification and the storage address of the
-- carcass; ID_TIPIFICACAO is its destination typification, ID_QUALIDADE its quality.
ALTER TABLE zorva_pec.registro_abate
  ADD COLUMN IF NOT EXISTS sexo                     char(1),
  ADD COLUMN IF NOT EXISTS id_idade                 numeric(10) REFERENCES zorva_pec.idade,
  ADD COLUMN IF NOT EXISTS id_tipificacao_carcaca   numeric(10) REFERENCES zorva_pec.tipificacao_carcaca,
  ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado numeric(10) REFERENCES zorva_mat.endereco_almoxarifado;
CREATE INDEX IF NOT EXISTS registro_abate_sequencia ON zorva_pec.registro_abate (id_lote_abate, sequencia_abate);

ALTER TABLE zorva_pec.registro_abate_ocorrencia
  ADD COLUMN IF NOT EXISTS id_ocorrencia_qualidade numeric(10) REFERENCES zorva_pec.ocorrencia_qualidade;

-- The live lot on the plant's scale: gross and net kilograms and the kilograms discounted.
CREATE TABLE IF NOT EXISTS zorva_pec.balancao_lote (
  id_lote_abate   numeric(10) PRIMARY KEY REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  peso_bruto      numeric(12,3) NOT NULL DEFAULT 0,
  peso_liquido    numeric(12,3) NOT NULL DEFAULT 0,
  desconto_quilos numeric(12,3) NOT NULL DEFAULT 0
);

-- Each carcass weighing with the scale weights of its lot.
CREATE OR REPLACE VIEW zorva_pec.v_carcaca_pesagem_balancao AS
  SELECT c.id_carcaca_pesagem, c.id_lote_abate,
         b.peso_bruto AS balancao_lote_bruto, b.peso_liquido AS balancao_lote_liquido,
         b.desconto_quilos AS desconto_quilos_lote
    FROM zorva_pec.carcaca_pesagem c
    JOIN zorva_pec.balancao_lote b ON b.id_lote_abate = c.id_lote_abate;

-- CURRAIS with a second argument: 1 gives the lot's pens as the lot list shows them; any other
-- value the pens too (the one-argument form is the lot list's).
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__currais(p_id_lote_abate numeric, p_tipo numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT zorva_pec.pkg_lote_abate__currais(p_id_lote_abate)
$$;

-- GTA_LOTE_ABATE: the transit guides (number/series) of the order's receptions whose heads are
-- in the lot's pens, joined by ", "; with p_todas 1 every reception of the order.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_registro_abate__gta_lote_abate(
  p_id_ordem_compra_gado numeric, p_id_lote_abate numeric, p_todas numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT concat_ws('/', r.numero_gta, r.serie_gta), ', ')::varchar
    FROM zorva_pec.recebimento_gado r
   WHERE r.id_ordem_compra_gado = p_id_ordem_compra_gado
     AND r.numero_gta IS NOT NULL
     AND (p_todas = 1
          OR EXISTS (SELECT FROM zorva_pec.item_recebimento_gado i
                       JOIN zorva_pec.lote_abate_curral c ON c.id_item_recebimento_gado = i.id_item_recebimento_gado
                      WHERE i.id_recebimento_gado = r.id_recebimento_gado
                        AND c.id_lote_abate = p_id_lote_abate))
$$;

-- The rancher's Funrural rate of an order (percent) and the Fundesa value per head of its
-- company (the species is the package's argument; one value serves every species here).
CREATE OR REPLACE FUNCTION zorva_pec.pkg_parametros__aliquta_funrural_pecuarista(p_id_ordem_compra_gado numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(o.aliquota_funrural, 0)
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_parametros__valor_fundesa_cabeca(
  p_id_ordem_compra_gado numeric, p_id_especie_gado numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT p.valor_fundesa_cabeca
                     FROM zorva_pec.ordem_compra_gado o
                     JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
                    WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado), 0)
$$;
