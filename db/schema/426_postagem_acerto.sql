-- What the posting of a settlement into its entry invoice calls besides the numbering: the taxes
-- of the invoice, its other taxes once it is complete and its electronic-document record. None of these routines commits: the posting and the action
-- that posts it are one transaction, kept or dropped whole by the caller.

-- The electronic-document records the posting makes for its invoices (situation 'D': not yet
-- emitted). Keys above those the demo data writes by hand.
CREATE SEQUENCE IF NOT EXISTS zorva_nfe.sq_nota_fiscal START WITH 100000;

-- The taxes of a billed entry invoice, written again from its header and items:
--   ICMS (1): deferred, on the items' total, the invoice's rate, nothing credited;
--   Funrural (7): the settlement's rate and value, when the settlement withheld any;
--   IRRF (5) and CSLL (11): withheld from a legal-entity supplier, 1.5 % and 1 % of the items.
-- Running it again gives the same rows: every row of those four taxes is replaced.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(
  p_sequencial_nota_entrada numeric, p_codigo_empresa numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_nota     zorva_mat.nota_entrada%ROWTYPE;
  v_base     numeric;
  v_juridica boolean;
  v_aliquota numeric;
  v_funrural numeric;
BEGIN
  SELECT * INTO v_nota FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF v_nota.codigo_empresa IS DISTINCT FROM p_codigo_empresa THEN
    RAISE EXCEPTION 'ORA-20001: A nota de entrada % não é da empresa %', p_sequencial_nota_entrada, p_codigo_empresa;
  END IF;
  DELETE FROM zorva_mat.tributacao_entrada
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND tipo_imposto IN (1, 2, 5, 7, 11);
  SELECT coalesce(sum(i.valor_total), 0) INTO v_base
    FROM zorva_pec.item_especie_nota i WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada;
  INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                            aliquota, imposto_creditado, codigo_natureza_operacao)
  VALUES (p_sequencial_nota_entrada, 1, 1, v_base, 0, 0, 1101);
  SELECT a.aliquota_funrural, a.valor_funrural INTO v_aliquota, v_funrural
    FROM zorva_pec.acerto a WHERE a.sequencial_nota_entrada = p_sequencial_nota_entrada
   ORDER BY a.id_acerto LIMIT 1;
  IF coalesce(v_funrural, 0) > 0 THEN
    INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                              aliquota, imposto_creditado, codigo_natureza_operacao)
    VALUES (p_sequencial_nota_entrada, 7, 1, v_base, coalesce(v_aliquota, 0), v_funrural, 1101);
  END IF;
  SELECT e.tipo_entidade = 'J' INTO v_juridica
    FROM zorva_mat.fornecedor f JOIN zorva_ven.entidade e ON e.id_entidade = f.id_entidade
   WHERE f.codigo_fornecedor = v_nota.codigo_fornecedor;
  IF coalesce(v_juridica, false) AND v_base > 0 THEN
    INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                              aliquota, imposto_creditado, codigo_natureza_operacao)
    VALUES (p_sequencial_nota_entrada, 5, 1, v_base, 1.5, round(v_base * 1.5 / 100, 2), 1101),
           (p_sequencial_nota_entrada, 11, 1, v_base, 1, round(v_base / 100, 2), 1101);
  END IF;
END
$$;

-- The same for callers that name only the invoice: its own company.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(
  p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(
           p_sequencial_nota_entrada,
           (SELECT n.codigo_empresa FROM zorva_mat.nota_entrada n WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada));
$$;

-- The other taxes of a complete entry invoice: the SENAR contribution (6) of a natural-person
-- supplier, 0.2 % of the items, replaced on every call.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__calcula_outros_impostos(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_base   numeric;
  v_fisica boolean;
BEGIN
  DELETE FROM zorva_mat.tributacao_entrada WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND tipo_imposto = 6;
  SELECT coalesce(e.tipo_entidade, 'F') = 'F' INTO v_fisica
    FROM zorva_mat.nota_entrada n
    LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
    LEFT JOIN zorva_ven.entidade e ON e.id_entidade = f.id_entidade
   WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF NOT coalesce(v_fisica, false) THEN
    RETURN;
  END IF;
  SELECT coalesce(sum(i.valor_total), 0) INTO v_base
    FROM zorva_pec.item_especie_nota i WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF v_base > 0 THEN
    INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                              aliquota, imposto_creditado, codigo_natureza_operacao)
    VALUES (p_sequencial_nota_entrada, 6, 1, v_base, 0.2, round(v_base * 0.2 / 100, 2), 1101);
  END IF;
END
$$;

