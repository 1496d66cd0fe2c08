-- Numbers of the entry invoices that the posting of settlements creates. Every number comes
-- from the one numbering of entry invoices (zorva.proximo_numero, series 'NOTA_ENTRADA', key:
-- company, species in upper case, series), inside the caller's transaction, so two clerks
-- posting at the same moment never get the same number and a posting that rolls back gives its
-- number back.

-- The greatest number of the invoices of origin 'F' and 'D' of a company and series, read from
-- the end of this index.
CREATE INDEX IF NOT EXISTS nota_entrada_numero_faturamento
  ON zorva_mat.nota_entrada (codigo_empresa, serie, nota_entrada) WHERE origem IN ('F', 'D');

-- The next entry-invoice number of a company for the posting of a settlement.
--   p_utiliza_nfe, p_tipo_ambiente: the company's NF-e switch and environment (1: production,
--   2: homologation), as the settlement window holds them.
-- Numbering by species and series (the sales parameters' raw-material species and series, one
-- series shared with outgoing invoices) when the company controls its numbering outside
-- METODO_C, or when NF-e is on and not in homologation; in NF-e production the number is the
-- NF-e number of entry invoices, taken from that same series. Otherwise the invoices of origin
-- 'F' and 'D' of the cattle parameters' series are numbered on (species 'NF'); a company's first
-- invoice of such a series gets 1.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__proximo_numero_nf(p_codigo_empresa numeric,
                                                                   p_utiliza_nfe numeric,
                                                                   p_tipo_ambiente numeric)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_empresa   numeric := trunc(p_codigo_empresa);
  v_especie   text;
  v_serie     text;
  v_controla  numeric;
  v_metodo_c  boolean;
  v_e         numeric := coalesce(p_utiliza_nfe, 0);
  v_t         numeric := coalesce(p_tipo_ambiente, 0);
BEGIN
  SELECT p.especie_materia_prima, p.serie_materia_prima, p.controla_numeracao_nota
    INTO v_especie, v_serie, v_controla
    FROM zorva_ven.parametros p
   WHERE p.codigo_empresa = v_empresa;
  v_metodo_c := coalesce((SELECT c.calculo_faturamento FROM zorva.config_zorva c LIMIT 1), '') = 'METODO_C';
  IF (NOT v_metodo_c AND coalesce(v_controla, 0) <> 0) OR (v_e <> 0 AND NOT (v_e = 1 AND v_t = 2)) THEN
    IF v_e = 1 AND v_t = 1 THEN
      RETURN zorva_mat.gerar_numero_nfe(v_empresa, 'NE')::bigint;
    END IF;
    RETURN zorva_mat.proximo_numero_nota(v_empresa, v_especie, v_serie);
  END IF;
  SELECT p.serie INTO v_serie FROM zorva_pec.parametros p WHERE p.codigo_empresa = v_empresa;
  RETURN zorva.proximo_numero('NOTA_ENTRADA',
                              (SELECT max(n.nota_entrada) FROM zorva_mat.nota_entrada n
                                WHERE n.codigo_empresa = v_empresa
                                  AND n.serie = v_serie
                                  AND n.origem IN ('F', 'D'))::bigint,
                              1, VARIADIC zorva_mat.chave_numeracao_nota(v_empresa, 'NF', v_serie));
END
$$;

-- What the item calculation of a settlement's entry invoice reads of the carcasses: the current
-- accounts a carcass weighing was charged to (one set when only one side of it was billed), and
-- the difference registrations of carcass weighings.
ALTER TABLE zorva_pec.carcaca_pesagem
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente1 numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente2 numeric(12);

CREATE TABLE IF NOT EXISTS zorva_pec.registro_abate_dif (
  id_registro_abate_dif numeric(12) PRIMARY KEY,
  id_carcaca_pesagem    numeric(12) NOT NULL REFERENCES zorva_pec.carcaca_pesagem ON DELETE CASCADE,
  observacao            varchar(400)
);
CREATE INDEX IF NOT EXISTS registro_abate_dif_carcaca ON zorva_pec.registro_abate_dif (id_carcaca_pesagem);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_registro_abate_dif;

-- Removes the entry invoice p_nota of a settlement and its complement p_complemento with what
-- hangs on them, as one statement (all or nothing in the caller's transaction): items, advance
-- rows, the settlement's invoice rows, the payable titles (the titles of the order's advances are
-- kept, unlinked from the invoice), the invoice's tax rows, the settlements' links, the invoices'
-- electronic-document records that were never emitted and the invoices.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__exclui_nota_acerto(p_nota numeric, p_complemento numeric,
                                                                    p_id_ordem_compra_gado numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE /*PRG# 3321*/ FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada = p_nota;
  DELETE /*PRG# 3321*/ FROM zorva_pec.item_especie_nota WHERE sequencial_nota_entrada = p_complemento;
  DELETE /*PRG# 3321*/ FROM zorva_pec.adiantamento_nota_entrada WHERE sequencial_nota_entrada = p_nota;
  DELETE /*PRG# 3321*/ FROM zorva_pec.adiantamento_nota_entrada WHERE sequencial_nota_entrada = p_complemento;
  DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_nota_fiscal WHERE sequencial_nota_entrada = p_nota;
  UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = NULL
   WHERE sequencial_nota_entrada = p_nota
     AND sequencial_titulo_pagar IN (SELECT a.sequencial_titulo_pagar FROM zorva_pec.adiantamento_compra_gado a
                                      WHERE a.id_ordem_compra_gado = p_id_ordem_compra_gado);
  DELETE /*PRG# 3321*/ FROM zorva_fin.titulo_pagar WHERE sequencial_nota_entrada = p_nota;
  DELETE /*PRG# 3321*/ FROM zorva_fin.titulo_pagar WHERE sequencial_nota_entrada = p_complemento;
  UPDATE /*PRG# 3321*/ zorva_pec.acerto SET sequencial_nota_entrada = NULL, sequencial_nota_complemento = NULL
   WHERE sequencial_nota_entrada = p_nota;
  DELETE FROM zorva_mat.tributacao_entrada WHERE sequencial_nota_entrada IN (p_nota, p_complemento);
  DELETE FROM zorva_nfe.nota_fiscal nf
   WHERE nf.situacao = 'D'
     AND nf.id_nota_fiscal IN (SELECT n.id_nota_fiscal FROM zorva_mat.nota_entrada n
                                WHERE n.sequencial_nota_entrada IN (p_nota, p_complemento));
  DELETE /*PRG# 3321*/ FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada IN (p_nota, p_complemento);
END
$$;
