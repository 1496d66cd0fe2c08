-- The due dates of an entry invoice (its payable titles), the settlement posted into a billed
-- invoice and the promissory notes of a due date.

-- The text a company appends to the number of an entry invoice's title.
ALTER TABLE zorva_mat.parametro_materiais
  ADD COLUMN IF NOT EXISTS complemento_titulo varchar(5);

-- The supplier of the invoice whose due date pays part of a title (an advance or a contract).
ALTER TABLE zorva_mat.vencimentos_nota
  ADD COLUMN IF NOT EXISTS codigo_fornecedor numeric(10);

-- The commitment an advance paid to the rancher is booked to, when the order has no advance rows.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS empenho_adiantamento numeric(10);

-- A rancher under the special ICMS regime recovers the whole ICMS of his producer invoices.
ALTER TABLE zorva_ven.entidade
  ADD COLUMN IF NOT EXISTS regime_especial numeric(1) DEFAULT 0;

-- The number of a new title of an entry invoice: the invoice's number, "-" and the last number of
-- its range when it has one, the company's complement text, "/" and the title's place among the
-- invoice's titles. Null for an invoice not stored.
CREATE OR REPLACE FUNCTION zorva_fin.complemento_titulo(p_sequencial_nota_entrada numeric,
                                                        p_complemento_titulo text,
                                                        p_numero_complemento numeric)
RETURNS varchar
LANGUAGE sql STABLE
AS $$
  SELECT substr(n.nota_entrada::text
                || CASE WHEN coalesce(p_numero_complemento, 0) > 0 THEN '-' || trunc(p_numero_complemento)::text
                        ELSE '' END
                || coalesce(trim(p_complemento_titulo), '')
                || '/' || (SELECT count(*) + 1 FROM zorva_fin.titulo_pagar t
                            WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada)::text, 1, 20)
    FROM zorva_mat.nota_entrada n
   WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada
$$;

-- What a payable title comes to today: its open value with fine, interest and discount on the
-- server's date (0 for a settled title).
CREATE OR REPLACE FUNCTION zorva_fin.valor_liquido_pagar(p_sequencial_titulo_pagar numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT zorva_fin.pkg_titulo_pagar__valor_atualizado(p_sequencial_titulo_pagar, localtimestamp(0))
$$;

-- A date written for a promissory note: "15 de MARÇO     de 2026", the month's name in capitals
-- padded with blanks to the longest name (nine letters), as the ERP's database writes its MONTH
-- format in Portuguese.
CREATE OR REPLACE FUNCTION zorva_fin.data_nota_promissoria(p_data timestamp)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT to_char(p_data, 'DD') || ' de ' || rpad(zorva_pec.mes_extenso(p_data), 9) || ' de '
         || to_char(p_data, 'YYYY')
$$;

-- The producer-invoice numbers of a settlement's text ("123, 456"), as numbers: entries that are
-- not whole numbers are left out, so the text never becomes part of a statement.
CREATE OR REPLACE FUNCTION zorva_pec.numeros_nota_produtor(p_lista text)
RETURNS numeric[]
LANGUAGE sql IMMUTABLE
AS $$
  SELECT coalesce(array_agg(CAST(trim(x) AS numeric)), '{}')
    FROM unnest(string_to_array(coalesce(p_lista, ''), ',')) x
   WHERE trim(x) ~ '^[0-9]{1,18}$'
$$;
