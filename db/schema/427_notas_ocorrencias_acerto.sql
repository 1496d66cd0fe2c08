-- The invoices behind a settlement (the rancher's own 'J', its complement 'C', the plant's own
-- NF-e 'P') and what they need: the species lines of a complement or own invoice, the state's
-- SEFAZ code and the rancher's taxpayer numbers the access key is checked against, the complement
-- category of the company, and the routines that turn one settlement invoice into an entry
-- invoice of the plant and spread the settlement's Funrural over those invoices' taxes. None of
-- the routines commits: the action that stores or deletes an invoice is one transaction.

-- The species lines of a complement ('C') or own ('P') invoice of a settlement.
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_especie_complemento (
  id_acerto_especie_complemento numeric(10) PRIMARY KEY,
  id_acerto                     numeric(10) NOT NULL REFERENCES zorva_pec.acerto ON DELETE CASCADE,
  id_acerto_nota_fiscal         numeric(10) NOT NULL REFERENCES zorva_pec.acerto_nota_fiscal ON DELETE CASCADE,
  id_especie_gado               numeric(10) REFERENCES zorva_pec.especie_gado,
  quantidade                    numeric(10) DEFAULT 0,
  valor_unitario                numeric(15,2) DEFAULT 0,
  valor_total                   numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS acerto_especie_complemento_nota
  ON zorva_pec.acerto_especie_complemento (id_acerto_nota_fiscal);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_acerto_especie_complemento START WITH 1000;

-- NOTA_COMPLEMENTO 1: a category of complement invoices; ATIVA 1: in use.
ALTER TABLE zorva_mat.categoria_nota_entrada
  ADD COLUMN IF NOT EXISTS nota_complemento numeric(1),
  ADD COLUMN IF NOT EXISTS ativa            numeric(1),
  ADD COLUMN IF NOT EXISTS visibilidade     char(1);

-- The complement category a complement invoice of the company starts with.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS categoria_complemento numeric(10);

-- The state's code at the SEFAZ (the first two digits of an NF-e access key).
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS codigo_orgao_sefaz numeric(2);

-- The rancher's taxpayer numbers: CPF_CNPJ the one of the person, CNPJ the one its invoices
-- carry when UTILIZA_CNPJ_SEFAZ is 1.
ALTER TABLE zorva_pec.pecuarista
  ADD COLUMN IF NOT EXISTS cpf_cnpj varchar(18),
  ADD COLUMN IF NOT EXISTS cnpj     varchar(18);

-- An occurrence kind of the catalogue that makes a complement invoice.
ALTER TABLE zorva_pec.ocorrencia
  ADD COLUMN IF NOT EXISTS gera_nota_complemento numeric(1) DEFAULT 0;

-- Creates or brings up to date the entry invoice of one invoice of a settlement: an NF-e record in
-- situation 'D' (issued by the plant for kind 'P', by the rancher otherwise), the entry invoice
-- with the row's number (kind 'P' keeps the number the client took), series, species, dates,
-- value and ICMS, its items (the species lines of a 'C' or 'P' invoice, the producer invoice's
-- species for a 'J' one) and its ICMS row; the row's SEQUENCIAL_NOTA_ENTRADA then points at it.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__gera_acerto_nota_fiscal(p_id_acerto numeric,
                                                                        p_id_acerto_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_nota       zorva_pec.acerto_nota_fiscal%ROWTYPE;
  v_acerto     zorva_pec.acerto%ROWTYPE;
  v_empresa    numeric;
  v_fornecedor numeric;
  v_seq        numeric;
  v_nfe        numeric;
  v_categoria  numeric;
BEGIN
  SELECT * INTO v_nota FROM zorva_pec.acerto_nota_fiscal
   WHERE id_acerto_nota_fiscal = p_id_acerto_nota_fiscal AND id_acerto = p_id_acerto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-20001: Nota % não pertence ao acerto %', p_id_acerto_nota_fiscal, p_id_acerto;
  END IF;
  SELECT * INTO v_acerto FROM zorva_pec.acerto WHERE id_acerto = p_id_acerto;
  SELECT o.codigo_empresa,
         coalesce((SELECT f.codigo_fornecedor FROM zorva_mat.fornecedor f
                    JOIN zorva_pec.propriedade_rural pr ON pr.id_entidade = f.id_entidade
                   WHERE pr.id_propriedade_rural = v_acerto.id_propriedade_rural
                   ORDER BY f.codigo_fornecedor LIMIT 1), 0)
    INTO v_empresa, v_fornecedor
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = v_acerto.id_ordem_compra_gado;
  v_categoria := CASE WHEN v_nota.tipo_nota = 'C' THEN coalesce(v_nota.categoria_complemento,
                                                               v_nota.categoria_nota_propria)
                      ELSE v_nota.categoria_nota_propria END;
  v_seq := v_nota.sequencial_nota_entrada;
  -- A row that shares the entry invoice of the settlement's own posting gets one of its own.
  IF v_seq IS NOT NULL AND (v_seq = v_acerto.sequencial_nota_entrada
                            OR EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal o
                                        WHERE o.sequencial_nota_entrada = v_seq
                                          AND o.id_acerto_nota_fiscal <> v_nota.id_acerto_nota_fiscal)) THEN
    v_seq := NULL;
  END IF;
  IF v_seq IS NULL THEN
    v_seq := nextval('zorva_mat.sq_nota_entrada');
    v_nfe := nextval('zorva_nfe.sq_nota_fiscal');
    INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente, sequencial_nota,
                                       usuario_criacao, data_criacao)
    VALUES (v_nfe, 'D', 1, CASE WHEN v_nota.tipo_nota = 'P' THEN 0 ELSE 1 END, v_seq, session_user,
            localtimestamp(0));
    INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, id_nota_fiscal,
                                        origem, situacao, id_ordem_compra_gado, id_propriedade_rural, usuario)
    VALUES (v_seq, v_empresa, v_fornecedor, v_nfe, 'F', 'N', v_acerto.id_ordem_compra_gado,
            v_acerto.id_propriedade_rural, session_user);
  END IF;
  UPDATE zorva_mat.nota_entrada n
     SET nota_entrada = v_nota.numero_nota, serie = v_nota.serie, especie = v_nota.especie,
         data_emissao = v_nota.data_emissao, data_entrada = v_nota.data_entrada, data_livro = v_nota.data_entrada,
         sequencial_categoria_entrada = v_categoria, valor_total = coalesce(v_nota.valor, 0),
         total_produtos = coalesce(v_nota.valor, 0), base_icms = coalesce(v_nota.base_icms, 0),
         aliquota_icms = coalesce(v_nota.aliquota_icms, 0),
         valor_icms = round(coalesce(v_nota.base_icms, 0) * coalesce(v_nota.aliquota_icms, 0) / 100, 2),
         observacoes = v_nota.observacao_nfe
   WHERE n.sequencial_nota_entrada = v_seq;
  DELETE FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada = v_seq;
  IF v_nota.tipo_nota IN ('C', 'P') THEN
    INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado,
                                             quantidade, quantidade_cabecas, valor_unitario, valor_total,
                                             codigo_unidade_medida, incentivo_precoce)
    SELECT nextval('zorva_pec.sq_item_especie_nota'), v_seq, l.id_especie_gado, l.quantidade, l.quantidade,
           l.valor_unitario, l.valor_total, 'CB', 0
      FROM zorva_pec.acerto_especie_complemento l
     WHERE l.id_acerto_nota_fiscal = v_nota.id_acerto_nota_fiscal;
  ELSIF v_nota.id_nota_fiscal_produtor IS NOT NULL THEN
    INSERT INTO zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, id_especie_gado,
                                             quantidade, quantidade_cabecas, valor_unitario, valor_total,
                                             codigo_unidade_medida, incentivo_precoce)
    SELECT nextval('zorva_pec.sq_item_especie_nota'), v_seq, i.id_especie_gado, i.quantidade, i.quantidade,
           i.valor_unitario, i.valor, 'CB', 0
      FROM zorva_pec.item_nota_fiscal_produtor i
     WHERE i.id_nota_fiscal_produtor = v_nota.id_nota_fiscal_produtor;
  END IF;
  DELETE FROM zorva_mat.tributacao_entrada WHERE sequencial_nota_entrada = v_seq AND tipo_imposto = 1;
  INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                            aliquota, imposto_creditado, codigo_natureza_operacao)
  VALUES (v_seq, 1, 1, coalesce(v_nota.base_icms, 0), coalesce(v_nota.aliquota_icms, 0),
          round(coalesce(v_nota.base_icms, 0) * coalesce(v_nota.aliquota_icms, 0) / 100, 2), 1101);
  UPDATE zorva_pec.acerto_nota_fiscal SET sequencial_nota_entrada = v_seq
   WHERE id_acerto_nota_fiscal = v_nota.id_acerto_nota_fiscal;
END
$$;

-- The settlement's Funrural spread over the Funrural rows (tax 7) of the entry invoices of its live
-- invoices of kinds 'J', 'C' and 'P' by their values, the rounding left on the last invoice.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__rateio_funrural_tributacao(p_id_acerto numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_acerto zorva_pec.acerto%ROWTYPE;
BEGIN
  SELECT * INTO v_acerto FROM zorva_pec.acerto WHERE id_acerto = p_id_acerto;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  DELETE FROM zorva_mat.tributacao_entrada t
   USING zorva_pec.acerto_nota_fiscal anf
   WHERE anf.id_acerto = p_id_acerto AND anf.tipo_nota IN ('J', 'C', 'P')
     AND t.sequencial_nota_entrada = anf.sequencial_nota_entrada AND t.tipo_imposto = 7
     AND anf.sequencial_nota_entrada IS DISTINCT FROM v_acerto.sequencial_nota_entrada;
  IF coalesce(v_acerto.valor_funrural, 0) <= 0 THEN
    RETURN;
  END IF;
  INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                            aliquota, imposto_creditado, codigo_natureza_operacao)
  SELECT x.sequencial_nota_entrada, 7, 1, x.valor, coalesce(v_acerto.aliquota_funrural, 0),
         CASE WHEN x.ultimo THEN v_acerto.valor_funrural - x.anteriores ELSE x.parte END, 1101
    FROM (SELECT y.*, coalesce(sum(y.parte) OVER (ORDER BY y.id_acerto_nota_fiscal
                                                   ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS anteriores,
                 row_number() OVER (ORDER BY y.id_acerto_nota_fiscal DESC) = 1 AS ultimo
            FROM (SELECT anf.id_acerto_nota_fiscal, anf.sequencial_nota_entrada, anf.valor,
                         round(v_acerto.valor_funrural * anf.valor / nullif(sum(anf.valor) OVER (), 0), 2) AS parte
                    FROM zorva_pec.acerto_nota_fiscal anf
                    JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                    JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                   WHERE anf.id_acerto = p_id_acerto AND anf.tipo_nota IN ('J', 'C', 'P')
                     AND nf.situacao NOT IN ('C', 'G')
                     AND anf.sequencial_nota_entrada IS DISTINCT FROM v_acerto.sequencial_nota_entrada
                     AND coalesce(anf.valor, 0) > 0) y) x;
END
$$;

-- Removes the entry invoice that the generation above made for a settlement invoice, with its NF-e
-- record, items and taxes, unless another row (the settlement's own posting, another invoice row)
-- still points at it. Run before the settlement invoice row is deleted.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__exclui_nota_gerada(p_id_acerto_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_seq numeric;
  v_nfe numeric;
BEGIN
  SELECT anf.sequencial_nota_entrada INTO v_seq FROM zorva_pec.acerto_nota_fiscal anf
   WHERE anf.id_acerto_nota_fiscal = p_id_acerto_nota_fiscal;
  IF v_seq IS NULL
     OR EXISTS (SELECT 1 FROM zorva_pec.acerto a WHERE a.sequencial_nota_entrada = v_seq
                                                     OR a.sequencial_nota_complemento = v_seq)
     OR EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal o
                 WHERE o.sequencial_nota_entrada = v_seq AND o.id_acerto_nota_fiscal <> p_id_acerto_nota_fiscal) THEN
    RETURN;
  END IF;
  SELECT id_nota_fiscal INTO v_nfe FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = v_seq;
  UPDATE zorva_pec.acerto_nota_fiscal SET sequencial_nota_entrada = NULL
   WHERE id_acerto_nota_fiscal = p_id_acerto_nota_fiscal;
  DELETE FROM zorva_pec.adiantamento_nota_entrada WHERE sequencial_nota_entrada = v_seq;
  DELETE FROM zorva_mat.tributacao_entrada WHERE sequencial_nota_entrada = v_seq;
  DELETE FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada = v_seq;
  DELETE FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = v_seq;
  DELETE FROM zorva_nfe.nota_fiscal WHERE id_nota_fiscal = v_nfe;
END
$$;

-- The number a new own invoice ('P') of the company would take now, read without taking it: the
-- same rule as zorva_pec.pkg_acerto__proximo_numero_nf, from the greatest stored number and the
-- last number the series handed out.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__numero_nf_proposto(p_codigo_empresa numeric,
                                                                   p_utiliza_nfe numeric,
                                                                   p_tipo_ambiente numeric)
RETURNS bigint LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_empresa  numeric := trunc(p_codigo_empresa);
  v_especie  text;
  v_serie    text;
  v_controla numeric;
  v_metodo_c boolean;
  v_e        numeric := coalesce(p_utiliza_nfe, 0);
  v_t        numeric := coalesce(p_tipo_ambiente, 0);
  v_maior    bigint;
  v_chave    text[];
BEGIN
  SELECT p.especie_materia_prima, p.serie_materia_prima, p.controla_numeracao_nota
    INTO v_especie, v_serie, v_controla
    FROM zorva_ven.parametros p
   WHERE p.codigo_empresa = v_empresa;
  v_metodo_c := coalesce((SELECT c.calculo_faturamento FROM zorva.config_zorva c LIMIT 1), '') = 'METODO_C';
  IF (NOT v_metodo_c AND coalesce(v_controla, 0) <> 0) OR (v_e <> 0 AND NOT (v_e = 1 AND v_t = 2)) THEN
    v_maior := zorva_mat.maior_numero_nota(v_empresa, btrim(v_especie), btrim(v_serie));
    v_chave := zorva_mat.chave_numeracao_nota(v_empresa, v_especie, v_serie);
  ELSE
    SELECT p.serie INTO v_serie FROM zorva_pec.parametros p WHERE p.codigo_empresa = v_empresa;
    SELECT max(n.nota_entrada) INTO v_maior FROM zorva_mat.nota_entrada n
     WHERE n.codigo_empresa = v_empresa AND n.serie = v_serie AND n.origem IN ('F', 'D');
    v_chave := zorva_mat.chave_numeracao_nota(v_empresa, 'NF', v_serie);
  END IF;
  RETURN greatest(coalesce(v_maior, 0),
                  coalesce((SELECT s.ultimo FROM zorva.numeracao_serie s
                             WHERE s.serie = 'NOTA_ENTRADA' AND s.chave = v_chave), 0)) + 1;
END
$$;

-- The occurrences of an invoice of a settlement spread over the payment lines of its entry invoice
-- by their percentages: VALOR_OCORRENCIA is each line's share of the credits less the debits
-- (statement lines count in neither), the rounding left on the last line, and VALOR moves by the
-- change of its share, so that the line's gross value stays what it was.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__reparte_ocorrencias(p_id_acerto numeric,
                                                                     p_id_acerto_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_seq   numeric;
  v_total numeric;
BEGIN
  SELECT anf.sequencial_nota_entrada INTO v_seq FROM zorva_pec.acerto_nota_fiscal anf
   WHERE anf.id_acerto_nota_fiscal = p_id_acerto_nota_fiscal;
  IF v_seq IS NULL THEN
    RETURN;
  END IF;
  SELECT coalesce(sum(CASE o.tipo WHEN 'C' THEN oa.valor WHEN 'D' THEN -oa.valor ELSE 0 END), 0) INTO v_total
    FROM zorva_pec.ocorrencia_acerto oa
    JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
   WHERE oa.id_acerto = p_id_acerto AND oa.id_acerto_nota_fiscal = p_id_acerto_nota_fiscal;
  UPDATE zorva_pec.acerto_forma_pagamento f
     SET valor = coalesce(f.valor, 0) + x.parte - coalesce(f.valor_ocorrencia, 0),
         valor_ocorrencia = x.parte
    FROM (SELECT y.id_acerto_forma_pagamento,
                 CASE WHEN y.ultima THEN v_total - y.anteriores ELSE y.parte END AS parte
            FROM (SELECT z.*,
                         coalesce(sum(z.parte) OVER (ORDER BY z.id_acerto_forma_pagamento
                                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS anteriores,
                         row_number() OVER (ORDER BY z.id_acerto_forma_pagamento DESC) = 1 AS ultima
                    FROM (SELECT l.id_acerto_forma_pagamento,
                                 round(v_total * coalesce(l.percentagem, 0) / 100, 2) AS parte
                            FROM zorva_pec.acerto_forma_pagamento l
                           WHERE l.id_acerto = p_id_acerto AND l.sequencial_nota_entrada = v_seq
                             AND l.situacao_pagamento = 'C') z) y) x
   WHERE f.id_acerto_forma_pagamento = x.id_acerto_forma_pagamento;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.ocorrencia_acerto_reparte() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.id_acerto_nota_fiscal IS NOT NULL THEN
    PERFORM zorva_pec.pkg_acerto__reparte_ocorrencias(OLD.id_acerto, OLD.id_acerto_nota_fiscal);
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') AND NEW.id_acerto_nota_fiscal IS NOT NULL THEN
    PERFORM zorva_pec.pkg_acerto__reparte_ocorrencias(NEW.id_acerto, NEW.id_acerto_nota_fiscal);
  END IF;
  RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS ocorrencia_acerto_reparte ON zorva_pec.ocorrencia_acerto;
CREATE TRIGGER ocorrencia_acerto_reparte
  AFTER INSERT OR UPDATE OR DELETE ON zorva_pec.ocorrencia_acerto
  FOR EACH ROW EXECUTE FUNCTION zorva_pec.ocorrencia_acerto_reparte();
