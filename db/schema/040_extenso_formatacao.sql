-- Amounts in words and formatted documents for the printouts: ZORVA.EXTENSO (Portuguese),
-- ZORVA.EXTENSO_ESPANHOL (Spanish) and ZORVA.FORMATA_CNPJ.

-- The words of each currency index (ZORVA_FIN.INDICE codes): the unit and its fraction,
-- singular and plural, in both languages, and how many decimals the currency has (a currency
-- without fraction is written in whole units). Index 1 is the national currency; a plant adds
-- the rows of the other currencies it pays in.
CREATE TABLE zorva.moeda_extenso (
  codigo_indice      numeric(5) PRIMARY KEY,
  singular           varchar(30) NOT NULL,
  plural             varchar(30) NOT NULL,
  fracao_singular    varchar(30),
  fracao_plural      varchar(30),
  singular_espanhol  varchar(30) NOT NULL,
  plural_espanhol    varchar(30) NOT NULL,
  fracao_singular_espanhol varchar(30),
  fracao_plural_espanhol   varchar(30),
  casas_decimais     numeric(1) NOT NULL DEFAULT 2 CHECK (casas_decimais IN (0, 2))
);

INSERT INTO zorva.moeda_extenso VALUES
  (1, 'real', 'reais', 'centavo', 'centavos', 'real', 'reales', 'centavo', 'centavos', 2);

------------------------------------------------------------------------------
-- Portuguese
------------------------------------------------------------------------------

-- 1 to 999 in words ("cento e vinte e um").
CREATE FUNCTION zorva.extenso_centena(p_n integer)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  unidades text[] := ARRAY['um', 'dois', 'três', 'quatro', 'cinco', 'seis', 'sete', 'oito', 'nove', 'dez',
                           'onze', 'doze', 'treze', 'quatorze', 'quinze', 'dezesseis', 'dezessete',
                           'dezoito', 'dezenove'];
  dezenas text[] := ARRAY['dez', 'vinte', 'trinta', 'quarenta', 'cinquenta', 'sessenta', 'setenta',
                          'oitenta', 'noventa'];
  centenas text[] := ARRAY['cento', 'duzentos', 'trezentos', 'quatrocentos', 'quinhentos', 'seiscentos',
                           'setecentos', 'oitocentos', 'novecentos'];
  partes text[] := '{}';
  r integer := p_n % 100;
BEGIN
  IF p_n = 100 THEN
    RETURN 'cem';
  END IF;
  IF p_n >= 100 THEN
    partes := partes || centenas[p_n / 100];
  END IF;
  IF r >= 20 THEN
    partes := partes || dezenas[r / 10];
    IF r % 10 > 0 THEN
      partes := partes || unidades[r % 10];
    END IF;
  ELSIF r > 0 THEN
    partes := partes || unidades[r];
  END IF;
  RETURN array_to_string(partes, ' e ');
END
$$;

-- A whole number in words ("dois milhões trezentos e quarenta e cinco mil seiscentos e
-- setenta e oito"); classes are joined by "e" before a last class below one hundred or of
-- whole hundreds ("mil e duzentos", "um milhão e cinquenta").
CREATE FUNCTION zorva.extenso_inteiro(p_n bigint)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  singular text[] := ARRAY['', 'mil', 'milhão', 'bilhão', 'trilhão', 'quatrilhão', 'quintilhão'];
  plural   text[] := ARRAY['', 'mil', 'milhões', 'bilhões', 'trilhões', 'quatrilhões', 'quintilhões'];
  resto bigint := p_n;
  classe integer := 1;
  g integer;
  texto text;
  classes text[] := '{}';
  valores integer[] := '{}';
  resultado text := '';
  i integer;
BEGIN
  IF p_n = 0 THEN
    RETURN 'zero';
  END IF;
  WHILE resto > 0 LOOP
    g := (resto % 1000)::integer;
    IF g > 0 THEN
      IF classe = 1 THEN
        texto := zorva.extenso_centena(g);
      ELSIF classe = 2 THEN
        texto := CASE WHEN g = 1 THEN 'mil' ELSE zorva.extenso_centena(g) || ' mil' END;
      ELSE
        texto := zorva.extenso_centena(g) || ' ' || CASE WHEN g = 1 THEN singular[classe] ELSE plural[classe] END;
      END IF;
      classes := texto || classes;
      valores := g || valores;
    END IF;
    resto := resto / 1000;
    classe := classe + 1;
  END LOOP;
  FOR i IN 1 .. array_length(classes, 1) LOOP
    IF i = 1 THEN
      resultado := classes[i];
    ELSIF i = array_length(classes, 1) AND (valores[i] < 100 OR valores[i] % 100 = 0) THEN
      resultado := resultado || ' e ' || classes[i];
    ELSE
      resultado := resultado || ' ' || classes[i];
    END IF;
  END LOOP;
  RETURN resultado;
END
$$;

-- The currency row of an index (index 1 when none is given).
CREATE FUNCTION zorva.moeda_do_indice(p_indice numeric)
RETURNS zorva.moeda_extenso
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  m zorva.moeda_extenso;
BEGIN
  SELECT * INTO m FROM zorva.moeda_extenso WHERE codigo_indice = coalesce(p_indice, 1);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Moeda sem descrição por extenso: índice %', p_indice;
  END IF;
  RETURN m;
END
$$;

------------------------------------------------------------------------------
-- Spanish
------------------------------------------------------------------------------

-- 1 to 999 in Spanish words, in the form used before a noun ("veintiún", "ciento un").
CREATE FUNCTION zorva.extenso_centena_espanhol(p_n integer)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  unidades text[] := ARRAY['un', 'dos', 'tres', 'cuatro', 'cinco', 'seis', 'siete', 'ocho', 'nueve', 'diez',
                           'once', 'doce', 'trece', 'catorce', 'quince', 'dieciséis', 'diecisiete',
                           'dieciocho', 'diecinueve', 'veinte', 'veintiún', 'veintidós', 'veintitrés',
                           'veinticuatro', 'veinticinco', 'veintiséis', 'veintisiete', 'veintiocho',
                           'veintinueve'];
  dezenas text[] := ARRAY['', '', 'treinta', 'cuarenta', 'cincuenta', 'sesenta', 'setenta', 'ochenta',
                          'noventa'];
  centenas text[] := ARRAY['ciento', 'doscientos', 'trescientos', 'cuatrocientos', 'quinientos',
                           'seiscientos', 'setecientos', 'ochocientos', 'novecientos'];
  partes text[] := '{}';
  r integer := p_n % 100;
BEGIN
  IF p_n = 100 THEN
    RETURN 'cien';
  END IF;
  IF p_n >= 100 THEN
    partes := partes || centenas[p_n / 100];
  END IF;
  IF r >= 30 THEN
    partes := partes || (dezenas[r / 10] || CASE WHEN r % 10 > 0 THEN ' y ' || unidades[r % 10] ELSE '' END);
  ELSIF r > 0 THEN
    partes := partes || unidades[r];
  END IF;
  RETURN array_to_string(partes, ' ');
END
$$;

-- 1 to 999,999 in Spanish words, before a noun.
CREATE FUNCTION zorva.extenso_milhar_espanhol(p_n integer)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  milhares integer := p_n / 1000;
  r integer := p_n % 1000;
  texto text;
BEGIN
  IF milhares = 0 THEN
    RETURN zorva.extenso_centena_espanhol(r);
  END IF;
  texto := CASE WHEN milhares = 1 THEN 'mil' ELSE zorva.extenso_centena_espanhol(milhares) || ' mil' END;
  IF r > 0 THEN
    texto := texto || ' ' || zorva.extenso_centena_espanhol(r);
  END IF;
  RETURN texto;
END
$$;

-- A whole number in Spanish words before a noun ("dos millones trescientos cuarenta y cinco mil
-- seiscientos setenta y ocho"), with the long scale: millón, mil millones, billón.
CREATE FUNCTION zorva.extenso_inteiro_espanhol(p_n bigint)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  singular text[] := ARRAY['', 'millón', 'billón', 'trillón'];
  plural   text[] := ARRAY['', 'millones', 'billones', 'trillones'];
  resto bigint := p_n;
  bloco integer := 1;
  g integer;
  partes text[] := '{}';
BEGIN
  IF p_n = 0 THEN
    RETURN 'cero';
  END IF;
  WHILE resto > 0 LOOP
    g := (resto % 1000000)::integer;
    IF g > 0 THEN
      IF bloco = 1 THEN
        partes := zorva.extenso_milhar_espanhol(g) || partes;
      ELSE
        partes := (zorva.extenso_milhar_espanhol(g) || ' '
                   || CASE WHEN g = 1 THEN singular[bloco] ELSE plural[bloco] END) || partes;
      END IF;
    END IF;
    resto := resto / 1000000;
    bloco := bloco + 1;
  END LOOP;
  RETURN array_to_string(partes, ' ');
END
$$;

------------------------------------------------------------------------------
-- Amounts
------------------------------------------------------------------------------

-- An amount in the currency words given, in Portuguese or Spanish, rounded to p_casas decimals
-- (0 or 2, half away from zero); null gives null. Without unit words (both empty) it is a plain
-- number: "vinte e um", "dois mil e vinte e sete", "zero". Every amount in words of the system,
-- on the server and in the client's amount-in-words component, is written here.
CREATE FUNCTION zorva.extenso_palavras(p_valor numeric, p_singular text, p_plural text,
                                       p_fracao_singular text, p_fracao_plural text,
                                       p_casas integer, p_espanhol boolean DEFAULT false)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
  moeda boolean := coalesce(p_singular, '') <> '' OR coalesce(p_plural, '') <> '';
  v numeric;
  inteiro bigint;
  fracao integer;
  parte_inteira text;
  parte_fracao text;
BEGIN
  IF p_valor IS NULL THEN
    RETURN NULL;
  END IF;
  v := round(abs(p_valor), CASE WHEN moeda THEN coalesce(p_casas, 2) ELSE 0 END);
  IF v >= 1e18 THEN
    RAISE EXCEPTION 'Valor grande demais para escrever por extenso: %', p_valor;
  END IF;
  inteiro := trunc(v)::bigint;
  fracao := ((v - trunc(v)) * 100)::integer;
  IF inteiro > 0 THEN
    parte_inteira :=
      CASE WHEN p_espanhol THEN zorva.extenso_inteiro_espanhol(inteiro) ELSE zorva.extenso_inteiro(inteiro) END;
    IF moeda THEN
      parte_inteira := parte_inteira
        -- "um milhão de reais", "un millón de guaraníes"
        || CASE WHEN inteiro >= 1000000 AND inteiro % 1000000 = 0 THEN ' de ' ELSE ' ' END
        || CASE WHEN inteiro = 1 THEN p_singular ELSE p_plural END;
    END IF;
  END IF;
  IF fracao > 0 THEN
    parte_fracao :=
      CASE WHEN p_espanhol THEN zorva.extenso_inteiro_espanhol(fracao) ELSE zorva.extenso_inteiro(fracao) END
      || ' ' || CASE WHEN fracao = 1 THEN p_fracao_singular ELSE p_fracao_plural END;
  END IF;
  RETURN CASE WHEN p_valor < 0 AND v > 0 THEN 'menos ' ELSE '' END
    || CASE
         WHEN parte_inteira IS NOT NULL AND parte_fracao IS NOT NULL
           THEN parte_inteira || CASE WHEN p_espanhol THEN ' con ' ELSE ' e ' END || parte_fracao
         WHEN parte_inteira IS NOT NULL THEN parte_inteira
         WHEN parte_fracao IS NOT NULL THEN parte_fracao
         ELSE CASE WHEN p_espanhol THEN 'cero' ELSE 'zero' END || CASE WHEN moeda THEN ' ' || p_plural ELSE '' END
       END;
END
$$;

-- An amount in words of the currency of an index, in Portuguese or Spanish. Index 0 is no
-- currency: the plain whole number (the day and the year of a date in words).
CREATE FUNCTION zorva.valor_por_extenso(p_valor numeric, p_indice numeric, p_espanhol boolean)
RETURNS text
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  m zorva.moeda_extenso;
BEGIN
  IF p_valor IS NULL THEN
    RETURN NULL;
  END IF;
  IF p_indice = 0 THEN
    RETURN zorva.extenso_palavras(p_valor, NULL, NULL, NULL, NULL, 0, p_espanhol);
  END IF;
  m := zorva.moeda_do_indice(p_indice);
  IF p_espanhol THEN
    RETURN zorva.extenso_palavras(p_valor, m.singular_espanhol, m.plural_espanhol, m.fracao_singular_espanhol,
                                  m.fracao_plural_espanhol, m.casas_decimais::integer, true);
  END IF;
  RETURN zorva.extenso_palavras(p_valor, m.singular, m.plural, m.fracao_singular, m.fracao_plural,
                                m.casas_decimais::integer, false);
END
$$;

-- "um real e um centavo", "um milhão de reais", "zero reais"; index 0: "vinte e um"
CREATE FUNCTION zorva.extenso(p_valor numeric, p_indice numeric DEFAULT 1)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT zorva.valor_por_extenso(p_valor, p_indice, false);
$$;

-- "un dólar con un centavo", "un millón de guaraníes", "cero reales"
CREATE FUNCTION zorva.extenso_espanhol(p_valor numeric, p_indice numeric DEFAULT 1)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT zorva.valor_por_extenso(p_valor, p_indice, true);
$$;

------------------------------------------------------------------------------
-- Documents
------------------------------------------------------------------------------

-- CNPJ digits written with their separators ("12.345.678/0001-95"). Anything but digits is
-- left out first; fewer than 14 digits get leading zeros; more than 14 digits are returned as
-- they are; no digit at all gives null. An alphanumeric CNPJ (twelve letters or digits and two
-- check digits) keeps its letters, in capitals: "12.ABC.345/01DE-35".
CREATE FUNCTION zorva.formata_cnpj(p_cnpj text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
           WHEN a ~ '^[0-9A-Z]{12}[0-9]{2}$' AND a ~ '[A-Z]'
             THEN substr(a, 1, 2) || '.' || substr(a, 3, 3) || '.' || substr(a, 6, 3) || '/' || substr(a, 9, 4)
                  || '-' || substr(a, 13, 2)
           WHEN d = '' THEN NULL
           WHEN length(d) > 14 THEN d
           ELSE substr(p, 1, 2) || '.' || substr(p, 3, 3) || '.' || substr(p, 6, 3) || '/' || substr(p, 9, 4)
                || '-' || substr(p, 13, 2)
         END
    FROM (SELECT regexp_replace(coalesce(p_cnpj, ''), '[^0-9]', '', 'g') AS d,
                 regexp_replace(upper(coalesce(p_cnpj, '')), '[^0-9A-Z]', '', 'g') AS a) s,
         LATERAL (SELECT lpad(s.d, 14, '0') AS p) l;
$$;

CREATE FUNCTION zorva.formata_cnpj(p_cnpj numeric)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT zorva.formata_cnpj(trunc(p_cnpj)::text);
$$;
