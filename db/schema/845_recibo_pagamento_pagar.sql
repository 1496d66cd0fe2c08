-- The payment receipts of payable titles: the texts the receipts print for a payee's selected
-- titles (ZORVA.CLAUSULA_IN key 0), the company's documents written with their separators, the
-- dates in Portuguese words and the title view the per-title receipt reads.

-- The payee's data the receipts print.
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS cidade   varchar(60),
  ADD COLUMN IF NOT EXISTS numero   varchar(10),
  ADD COLUMN IF NOT EXISTS telefone varchar(20);

-- A state registration with separators: its digits, the last one after "-", the others in
-- groups of three from the right ("283456789" gives "28.345.678-9"); anything but digits
-- ("ISENTO") as it stands; empty gives null.
CREATE OR REPLACE FUNCTION zorva.formata_rg_inscricao(p_inscricao text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
           WHEN nullif(trim(p_inscricao), '') IS NULL THEN NULL
           WHEN d !~ '^[0-9]{2,}$' THEN trim(p_inscricao)
           ELSE ltrim(reverse(regexp_replace(reverse(left(d, -1)), '([0-9]{3})', '\1.', 'g')), '.') || '-' || right(d, 1)
         END
    FROM (SELECT regexp_replace(coalesce(p_inscricao, ''), '[./ -]', '', 'g') AS d) s;
$$;

-- A date as day " de " month " de " year ("5 de MARÇO de 2027"); with `p_mes_cheio` the month's
-- name is padded to the longest name's nine characters, as a fixed-width date is printed.
CREATE OR REPLACE FUNCTION zorva.data_extenso(p_data timestamp, p_mes_cheio boolean DEFAULT false)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT extract(day FROM p_data)::integer || ' de '
         || CASE WHEN p_mes_cheio THEN rpad(zorva_pec.mes_extenso(p_data), 9)
                 ELSE zorva_pec.mes_extenso(p_data) END
         || ' de ' || to_char(p_data, 'YYYY');
$$;

-- A CNPJ or a CPF of a party, by its kind ('J' a legal person) or, without one, by its length.
CREATE OR REPLACE FUNCTION zorva.formata_documento(p_documento text, p_tipo_pessoa text DEFAULT NULL)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
           WHEN p_tipo_pessoa = 'F'
                OR (p_tipo_pessoa IS NULL AND length(regexp_replace(coalesce(p_documento, ''), '[^0-9A-Za-z]', '', 'g')) = 11)
             THEN zorva.formata_cpf(p_documento)
           ELSE zorva.formata_cnpj(p_documento)
         END;
$$;

-- The selected titles (key 0) of a payee: the customer when the title has one, else the supplier;
-- on a date, only the titles with a payment on it.
CREATE OR REPLACE FUNCTION zorva_fin.titulos_do_recibo(p_codigo_fornecedor numeric, p_data timestamp)
RETURNS SETOF zorva_fin.titulo_pagar
LANGUAGE sql STABLE
AS $$
  SELECT t.*
    FROM zorva_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 0)
     AND coalesce(t.codigo_cliente, t.codigo_fornecedor) = p_codigo_fornecedor
     AND (p_data IS NULL
          OR EXISTS (SELECT 1 FROM zorva_fin.pagamento_titulo p
                      WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                        AND CAST(p.data_pagamento AS date) = CAST(p_data AS date))
          OR EXISTS (SELECT 1 FROM zorva_fin.pagamento_fatura f
                      WHERE f.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                        AND CAST(f.data_pagamento AS date) = CAST(p_data AS date)));
$$;

-- ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_*: the numbers, issue dates, due dates and observations
-- of a payee's selected titles, each once, in the titles' order.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_numero_titulo(p_codigo_fornecedor numeric,
                                                                               p_data timestamp)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(x.numero_titulo, ', ' ORDER BY x.primeiro)
    FROM (SELECT trim(t.numero_titulo) AS numero_titulo, min(t.sequencial_titulo_pagar) AS primeiro
            FROM zorva_fin.titulos_do_recibo(p_codigo_fornecedor, p_data) t
           GROUP BY trim(t.numero_titulo)) x;
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_data_emissao(p_codigo_fornecedor numeric,
                                                                              p_data timestamp)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(to_char(x.dia, 'DD/MM/YYYY'), ', ' ORDER BY x.dia)
    FROM (SELECT DISTINCT CAST(t.data_emissao AS date) AS dia
            FROM zorva_fin.titulos_do_recibo(p_codigo_fornecedor, p_data) t
           WHERE t.data_emissao IS NOT NULL) x;
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_data_vencimento(p_codigo_fornecedor numeric,
                                                                                 p_data timestamp)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(to_char(x.dia, 'DD/MM/YYYY'), ', ' ORDER BY x.dia)
    FROM (SELECT DISTINCT CAST(t.data_vencimento AS date) AS dia
            FROM zorva_fin.titulos_do_recibo(p_codigo_fornecedor, p_data) t
           WHERE t.data_vencimento IS NOT NULL) x;
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_obs_titulo_recibo(p_codigo_fornecedor numeric,
                                                                                   p_data timestamp)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT string_agg(trim(t.numero_titulo) || ': ' || trim(t.observacao), '; ' ORDER BY t.sequencial_titulo_pagar)
    FROM zorva_fin.titulos_do_recibo(p_codigo_fornecedor, p_data) t
   WHERE nullif(trim(t.observacao), '') IS NOT NULL;
$$;

-- A complement typed as an amount ("12,50", "1.234,56") as a number; anything else 0.
CREATE OR REPLACE FUNCTION zorva.valor_do_texto(p_texto text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE WHEN trim(p_texto) ~ '^-?[0-9.]*,?[0-9]+$'
              THEN CAST(replace(replace(trim(p_texto), '.', ''), ',', '.') AS numeric)
              ELSE 0 END;
$$;

-- The payable titles with their net amount due today.
CREATE OR REPLACE VIEW zorva_fin.v_titulo_pagar AS
  SELECT t.*, zorva_fin.valor_liquido_pagar(t.sequencial_titulo_pagar) AS valor_liquido
    FROM zorva_fin.titulo_pagar t;
