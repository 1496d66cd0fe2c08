-- The slaughter lots of a settlement: the rancher bonuses per order and lot, the states' regions,
-- and the package routines the lot actions of the settlement items window call: the
-- early-slaughter incentive item, the state-fund fees (FUNDEPEC, Fundeinfra, Fundesa) and the
-- TFSA discount of the entry invoice. Each "calcular" routine writes only what its "desfazer"
-- counterpart removes again. Nothing here commits: the caller's transaction keeps or drops it.

------------------------------------------------------------------------------
-- Columns the lot computation reads
------------------------------------------------------------------------------

-- Rendering weights of a lot (kg of tallow of bulls and of cows).
ALTER TABLE zorva_pec.lote_abate
  ADD COLUMN IF NOT EXISTS qtde_graxa_boi  numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS qtde_graxa_vaca numeric(12,3) DEFAULT 0;

-- Fundesa: the rate on the settlement's gross value. TFSA: the rate on the entry invoice's total
-- and the occurrence the discount is entered as.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS aliquota_fundesa      numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS aliquota_tfsa         numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ocorrencia_tfsa       numeric(5);

-- ORIGEM of an occurrence of a settlement: 'M' typed by the clerk, 'A' made by a routine
-- (the TFSA discount), with the entry invoice it belongs to.
ALTER TABLE zorva_pec.ocorrencia_acerto
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric(12);

-- CODIGO_REGIAO_UF of the states; a state of region 'DE' gets no ICMS share on the items.
CREATE TABLE IF NOT EXISTS zorva_mat.estado (
  uf varchar(2) PRIMARY KEY
);
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS codigo_regiao_uf varchar(5);

------------------------------------------------------------------------------
-- Rancher bonuses
------------------------------------------------------------------------------

-- The loyalty bonus of an order, in percent of the invoice's value.
CREATE TABLE IF NOT EXISTS zorva_pec.bonus_pecuarista (
  id_bonus_pecuarista  numeric(10) PRIMARY KEY,
  id_ordem_compra_gado numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  bonus_fidelidade     numeric(7,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS bonus_pecuarista_ordem ON zorva_pec.bonus_pecuarista (id_ordem_compra_gado);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_bonus_pecuarista;

-- The quality bonuses of a lot under an order's bonus record, in percent.
CREATE TABLE IF NOT EXISTS zorva_pec.bonus_pecuarista_lote (
  id_bonus_pecuarista_lote numeric(10) PRIMARY KEY,
  id_bonus_pecuarista      numeric(10) NOT NULL REFERENCES zorva_pec.bonus_pecuarista ON DELETE CASCADE,
  id_lote_abate            numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  bonus_ue                 numeric(7,4) DEFAULT 0,
  bonus_peso               numeric(7,4) DEFAULT 0,
  bonus_acabamento         numeric(7,4) DEFAULT 0,
  bonus_idade              numeric(7,4) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS bonus_pecuarista_lote_lote ON zorva_pec.bonus_pecuarista_lote (id_lote_abate);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_bonus_pecuarista_lote;
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_ocorrencia_acerto START WITH 900000;

------------------------------------------------------------------------------
-- Package routines
------------------------------------------------------------------------------

-- PKG_ACERTO.IMPRIME_DESPESAS_ACESSORIAS: 1 when the ICMS of origin of the order is carried as an
-- accessory expense on its invoice (the company's parameter). Made only where no other version
-- of the routine exists.
DO $$
BEGIN
  IF to_regprocedure('zorva_pec.pkg_acerto__imprime_despesas_acessorias(numeric)') IS NULL THEN
    EXECUTE $f$
      CREATE FUNCTION zorva_pec.pkg_acerto__imprime_despesas_acessorias(p_id_ordem_compra_gado numeric)
      RETURNS numeric LANGUAGE sql STABLE AS $b$
        SELECT coalesce(p.imprime_despesas_acessorias_oc, 0)
          FROM zorva_pec.ordem_compra_gado o
          LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
         WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
      $b$;
    $f$;
  END IF;
END
$$;

-- PKG_ACERTO.GERA_ITEM_PRECOCE: the early-slaughter incentive of a lot as an item of the
-- settlement's entry invoice (INCENTIVO_PRECOCE 1, one head of the company's early-slaughter
-- species at the lot's incentive), the lot's incentive then marked as used. Nothing for a company
-- that does not pay the incentive, a lot not flagged or already used, or an item already there.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__gera_item_precoce(
  p_codigo_empresa numeric, p_id_acerto numeric, p_sequencial_nota_entrada numeric, p_id_lote_abate numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_valor   numeric;
  v_especie numeric;
BEGIN
  SELECT l.valor_incentivo, p.id_especie_gado_novilho
    INTO v_valor, v_especie
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.acerto_lote al ON al.id_lote_abate = l.id_lote_abate AND al.id_acerto = p_id_acerto
    JOIN zorva_pec.parametros p ON p.codigo_empresa = p_codigo_empresa
   WHERE l.id_lote_abate = p_id_lote_abate
     AND coalesce(p.utiliza_novilho_precoce, 0) = 1
     AND coalesce(l.eh_novilho_precoce, 0) = 1
     AND coalesce(l.valor_incentivo, 0) > 0
     AND coalesce(l.incentivo_utilizado, 0) <> 1;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado,
                                           quantidade, quantidade_cabecas, valor_unitario, valor_total,
                                           codigo_unidade_medida, incentivo_precoce)
  VALUES (nextval('zorva_pec.sq_item_especie_nota'), p_sequencial_nota_entrada, v_especie, 1, 0, v_valor, v_valor,
          'UN', 1);
  UPDATE zorva_pec.lote_abate SET incentivo_utilizado = 1 WHERE id_lote_abate = p_id_lote_abate;
END
$$;

-- PKG_ACERTO.CALCULAR_FUNDEPEC / DESFAZER_FUNDEPEC: the FUNDEPEC fee on the settlement's gross
-- value at the company's rate; undoing sets it back to 0.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__calcular_fundepec(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto a
     SET aliquota_fundepec = coalesce(p.aliquota_fundepec, 0),
         valor_fundepec = round(coalesce(a.valor_bruto, 0) * coalesce(p.aliquota_fundepec, 0) / 100, 2)
    FROM zorva_pec.parametros p
   WHERE a.id_acerto = p_id_acerto AND p.codigo_empresa = p_codigo_empresa;
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__desfazer_fundepec(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto SET valor_fundepec = 0 WHERE id_acerto = p_id_acerto;
$$;

-- PKG_ACERTO.CALCULAR_FUNDEINFRA / DESFAZER_FUNDEINFRA: the Fundeinfra fee and its rate.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__calcular_fundeinfra(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto a
     SET aliquota_fundeinfra = coalesce(p.aliquota_fundeinfra, 0),
         valor_fundeinfra = round(coalesce(a.valor_bruto, 0) * coalesce(p.aliquota_fundeinfra, 0) / 100, 2)
    FROM zorva_pec.parametros p
   WHERE a.id_acerto = p_id_acerto AND p.codigo_empresa = p_codigo_empresa;
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__desfazer_fundeinfra(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto SET valor_fundeinfra = 0, aliquota_fundeinfra = NULL WHERE id_acerto = p_id_acerto;
$$;

-- PKG_ACERTO.CALCULAR_FUNDESA / DESFAZER_FUNDESA: the Fundesa fee at the company's rate.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__calcular_fundesa(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto a
     SET valor_fundesa = round(coalesce(a.valor_bruto, 0) * coalesce(p.aliquota_fundesa, 0) / 100, 2)
    FROM zorva_pec.parametros p
   WHERE a.id_acerto = p_id_acerto AND p.codigo_empresa = p_codigo_empresa;
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__desfazer_fundesa(p_id_acerto numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_pec.acerto SET valor_fundesa = 0 WHERE id_acerto = p_id_acerto;
$$;

-- PKG_ACERTO.CALCULAR_TFSA: the TFSA discount of an entry invoice at the company's rate on the
-- invoice's total, written as DESCONTO_TFSA and as an automatic occurrence ('A') of the
-- settlement; DESFAZER_TFSA removes both. A discount already calculated is replaced.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__desfazer_tfsa(p_sequencial_nota_entrada numeric,
                                                              p_codigo_empresa numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM zorva_pec.ocorrencia_acerto
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND origem = 'A'
     AND codigo_ocorrencia = (SELECT p.ocorrencia_tfsa FROM zorva_pec.parametros p
                               WHERE p.codigo_empresa = p_codigo_empresa);
  UPDATE zorva_mat.nota_entrada SET desconto_tfsa = 0 WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__calcular_tfsa(p_sequencial_nota_entrada numeric,
                                                              p_codigo_empresa numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_desconto   numeric;
  v_ocorrencia numeric;
  v_acerto     numeric;
BEGIN
  PERFORM zorva_pec.pkg_acerto__desfazer_tfsa(p_sequencial_nota_entrada, p_codigo_empresa);
  SELECT round(coalesce(n.valor_total, 0) * coalesce(p.aliquota_tfsa, 0) / 100, 2), p.ocorrencia_tfsa
    INTO v_desconto, v_ocorrencia
    FROM zorva_mat.nota_entrada n
    JOIN zorva_pec.parametros p ON p.codigo_empresa = p_codigo_empresa
   WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF NOT FOUND OR v_desconto <= 0 THEN
    RETURN;
  END IF;
  SELECT a.id_acerto INTO v_acerto
    FROM zorva_pec.acerto a
   WHERE a.sequencial_nota_entrada = p_sequencial_nota_entrada
   LIMIT 1;
  IF v_acerto IS NULL THEN
    RAISE EXCEPTION 'Nota de entrada % sem acerto', p_sequencial_nota_entrada;
  END IF;
  UPDATE zorva_mat.nota_entrada SET desconto_tfsa = v_desconto
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF v_ocorrencia IS NOT NULL THEN
    INSERT INTO zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, codigo_ocorrencia, valor, origem,
                                             sequencial_nota_entrada)
    VALUES (nextval('zorva_pec.sq_ocorrencia_acerto'), v_acerto, v_ocorrencia, v_desconto, 'A',
            p_sequencial_nota_entrada);
  END IF;
END
$$;

-- The financial treatment of returns a new settlement of the company starts with.
ALTER TABLE zorva_mat.parametro_materiais
  ADD COLUMN IF NOT EXISTS devolucao_financeira_default varchar(2);
