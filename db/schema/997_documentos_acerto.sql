-- The documents of a settlement: the last checks before they are issued, and the columns the
-- financial printouts (promissory notes, rural promissory notes, receipts) read.

-- MODELO_NPR: the rural promissory note's model (0 the first, 1 the second, which may carry the
-- purchase contract); OBSERVACAO_NPR: the text printed under it. NATUREZA_TRANSF_FORA_UF: the
-- nature of operation of a transfer purchase.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS modelo_npr              numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao_npr          varchar(4000),
  ADD COLUMN IF NOT EXISTS natureza_transf_fora_uf numeric(10);

-- The supplier's bank account, where a rural promissory note is paid.
ALTER TABLE zorva_mat.fornecedor
  ADD COLUMN IF NOT EXISTS codigo_banco              numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia            varchar(10),
  ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor varchar(20);

-- PKG_ACERTO.VALIDA_ACERTO: raises when a settlement of the order may not have its documents
-- issued. Here: an open settlement with slaughtered lots and no payment line.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__valida_acerto(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_id_acerto numeric;
BEGIN
  SELECT a.id_acerto INTO v_id_acerto
    FROM zorva_pec.acerto a
   WHERE a.id_ordem_compra_gado = p_id_ordem_compra_gado
     AND coalesce(a.encerrado, 0) = 0
     AND coalesce(a.cancelado, 0) = 0
     AND EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto)
     AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_forma_pagamento f WHERE f.id_acerto = a.id_acerto)
   ORDER BY a.id_acerto
   LIMIT 1;
  IF v_id_acerto IS NOT NULL THEN
    RAISE EXCEPTION 'Atenção! O Acerto % da Ordem de Compra % não possui formas de pagamento. Por favor verifique!',
      v_id_acerto, p_id_ordem_compra_gado;
  END IF;
END
$$;

-- The month's name in capitals in the printouts' language: Spanish for a company of country
-- 5860, Portuguese otherwise.
CREATE OR REPLACE FUNCTION zorva_pec.mes_extenso_pais(p_data timestamp, p_codigo_pais numeric)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_codigo_pais = 5860
              THEN (ARRAY['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO', 'SEPTIEMBRE',
                          'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'])[extract(month FROM p_data)::int]
              ELSE zorva_pec.mes_extenso(p_data) END
$$;

-- An amount in the local currency format, with "." between thousands and "," before the cents
-- ("1.500,50").
CREATE OR REPLACE FUNCTION zorva.formata_moeda_local(p_valor numeric)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT translate(to_char(p_valor, 'FM999,999,999,990.00'), ',.', '.,')
$$;

-- The day of the month in words, as the notes write it ("Um" ... "Trinta e Um").
CREATE OR REPLACE FUNCTION zorva_pec.dia_extenso(p_dia integer)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT (ARRAY['Um', 'Dois', 'Três', 'Quatro', 'Cinco', 'Seis', 'Sete', 'Oito', 'Nove', 'Dez', 'Onze', 'Doze',
                'Treze', 'Quatorze', 'Quinze', 'Dezesseis', 'Dezessete', 'Dezoito', 'Dezenove', 'Vinte',
                'Vinte e Um', 'Vinte e Dois', 'Vinte e Três', 'Vinte e Quatro', 'Vinte e Cinco', 'Vinte e Seis',
                'Vinte e Sete', 'Vinte e Oito', 'Vinte e Nove', 'Trinta', 'Trinta e Um'])[p_dia]
$$;

-- A CPF or CNPJ written with its separators from the digits it holds: 11 digits or fewer as a CPF
-- ("123.456.789-09"), more as a CNPJ (ZORVA.FORMATA_CNPJ).
CREATE OR REPLACE FUNCTION zorva_pec.formata_cpf_cnpj(p_documento text)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN d = '' THEN NULL
              WHEN length(d) <= 11
              THEN substr(lpad(d, 11, '0'), 1, 3) || '.' || substr(lpad(d, 11, '0'), 4, 3) || '.'
                   || substr(lpad(d, 11, '0'), 7, 3) || '-' || substr(lpad(d, 11, '0'), 10, 2)
              ELSE zorva.formata_cnpj(d) END
    FROM (SELECT regexp_replace(coalesce(p_documento, ''), '[^0-9]', '', 'g') AS d) x
$$;
