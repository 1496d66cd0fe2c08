-- Numbers of a series (invoice, title, lot, slip, carcass numbers): one row per series and key
-- holds the last number handed out. Taking a number locks that row until the transaction ends,
-- so two sessions never receive the same number, and a transaction that rolls back gives its
-- number back (no gap). Every window that numbers calls zorva.proximo_numero.
--
--   serie   what is numbered, a name of the caller's choice ('NOTA_ENTRADA', 'LOTE_SEQUENCIA')
--   chave   the key the series runs by, as the caller needs it (company, species, series,
--           date...), each part as text; an empty or null part is ''
--   ultimo  the last number handed out

CREATE TABLE zorva.numeracao_serie (
  serie  varchar(60) NOT NULL,
  chave  text[]      NOT NULL,
  ultimo bigint      NOT NULL,
  PRIMARY KEY (serie, chave)
);

-- The first of `p_quantidade` consecutive numbers of the series `p_serie` with key `p_chave`.
-- `p_maior_gravado` is the greatest number the caller finds stored for that series (null when
-- none): the numbers continue after the greater of it and the last number handed out, so rows
-- written before the series had a counter, or by other programs, keep their sequence. The
-- first number of a series without rows is 1 (or the caller's start, passed as start - 1).
CREATE FUNCTION zorva.proximo_numero(p_serie text, p_maior_gravado bigint, p_quantidade integer,
                                     VARIADIC p_chave text[])
RETURNS bigint
LANGUAGE plpgsql
AS $$
DECLARE
  v_ultimo bigint;
BEGIN
  IF p_serie IS NULL OR p_serie = '' THEN
    RAISE EXCEPTION 'Série de numeração não informada';
  END IF;
  IF p_quantidade IS NULL OR p_quantidade < 1 THEN
    RAISE EXCEPTION 'Quantidade de números inválida: %', p_quantidade;
  END IF;
  INSERT INTO zorva.numeracao_serie AS n (serie, chave, ultimo)
  VALUES (p_serie, coalesce(array_replace(p_chave, NULL, ''), '{}'), coalesce(p_maior_gravado, 0) + p_quantidade)
  ON CONFLICT (serie, chave) DO UPDATE
     SET ultimo = greatest(n.ultimo, coalesce(p_maior_gravado, 0)) + p_quantidade
  RETURNING ultimo INTO v_ultimo;
  RETURN v_ultimo - p_quantidade + 1;
END
$$;
