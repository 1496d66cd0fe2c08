-- Slip numbers ("nosso-número") of receivable titles: the counters the database draws them from,
-- the range each collection account was granted by its bank, and the one routine that draws a
-- title's number (the rule: db/README.md, "Slip numbers").

-- TIPO_NUMERACAO_BOLETO: 'B' (or empty) one counter per bank (NUMERO_BOLETO here), 'C' one
-- counter per current account (CONTA_CORRENTE.NUMERO_BOLETO). NUMERO_BOLETO is the last number
-- handed out.
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS tipo_numeracao_boleto char(1),
  ADD COLUMN IF NOT EXISTS numero_boleto         numeric(20);

-- The range granted to the account (NOSSO_NUMERO_INI to NOSSO_NUMERO_FIM, whatever the counter
-- type), the warning before its end (FLAG_MENSAGEM 1, "Exibir aviso de término da faixa",
-- QUANTIDADE_RESTA_MSG numbers before the end), the account's own counter and the prefix its
-- numbers are stored with.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS numero_boleto        numeric(20),
  ADD COLUMN IF NOT EXISTS nosso_numero_ini     numeric(20),
  ADD COLUMN IF NOT EXISTS nosso_numero_fim     numeric(20),
  ADD COLUMN IF NOT EXISTS flag_mensagem        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS quantidade_resta_msg numeric(10),
  ADD COLUMN IF NOT EXISTS prefixo_boleto       varchar(10);

ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS numero_titulo_banco varchar(30);

-- The slip number of a title, drawn once. A title that has one (neither null, blank nor ".")
-- keeps it, so a reprinted slip is never registered twice at the bank. Otherwise the number is
-- taken from the counter of the title's collection bank and account (the correspondent account
-- and its bank when the title has one; else the title's bank and its own account, or the bank's
-- default account) by one UPDATE ... RETURNING, which holds the counter's row until the
-- transaction ends: two sessions never share a number, and a rolled-back print gives its number
-- back. A number past the account's NOSSO_NUMERO_FIM is refused. The number is stored in
-- NUMERO_TITULO_BANCO after the account's PREFIXO_BOLETO and returned.
--
-- Every statement here picks its rows by their keys, so each keeps one plan for the session
-- (plan_cache_mode force_generic_plan while the routine runs): the library's connection plans
-- its own statements for their values, which here would plan the routine's five statements, row
-- policies and all, on every title of a slip run (three times the work of drawing the number).
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__geranossonumero(p_sequencial_titulo_receber numeric)
RETURNS varchar
LANGUAGE plpgsql
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
  v_titulo  record;
  v_banco   numeric;
  v_conta   numeric;
  v_tipo    char(1);
  v_nome    varchar;
  v_numero  numeric;
  v_fim     numeric;
  v_prefixo varchar;
  v_conta_texto varchar;
BEGIN
  SELECT t.numero_titulo_banco, t.numero_titulo, t.codigo_banco, t.sequencial_conta_corrente,
         t.seq_conta_correspondente
    INTO v_titulo
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Título a receber % não encontrado.', p_sequencial_titulo_receber;
  END IF;
  IF nullif(btrim(v_titulo.numero_titulo_banco), '') IS NOT NULL AND btrim(v_titulo.numero_titulo_banco) <> '.' THEN
    RETURN v_titulo.numero_titulo_banco;
  END IF;

  -- The collection bank with its counter type and name, and the account: the correspondent
  -- account's bank, or the title's bank with the title's account or else the bank's default.
  SELECT b.codigo_banco,
         CASE WHEN v_titulo.seq_conta_correspondente IS NOT NULL THEN v_titulo.seq_conta_correspondente
              ELSE coalesce(v_titulo.sequencial_conta_corrente, b.sequencial_conta_corrente) END,
         b.tipo_numeracao_boleto, b.nome
    INTO v_banco, v_conta, v_tipo, v_nome
    FROM zorva_fin.banco b
   WHERE b.codigo_banco = CASE WHEN v_titulo.seq_conta_correspondente IS NULL THEN v_titulo.codigo_banco
                               ELSE (SELECT a.codigo_banco
                                       FROM zorva_fin.conta_corrente c
                                       JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
                                      WHERE c.sequencial_conta_corrente = v_titulo.seq_conta_correspondente) END;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'O título % não tem banco de cobrança cadastrado.', v_titulo.numero_titulo;
  END IF;
  IF v_conta IS NULL THEN
    RAISE EXCEPTION 'O título % não tem conta corrente e o banco % não tem conta default.',
      v_titulo.numero_titulo, v_banco;
  END IF;

  IF coalesce(nullif(btrim(v_tipo), ''), 'B') = 'B' THEN
    UPDATE zorva_fin.banco b SET numero_boleto = coalesce(b.numero_boleto, 0) + 1
     WHERE b.codigo_banco = v_banco
    RETURNING b.numero_boleto INTO v_numero;
  ELSIF v_tipo = 'C' THEN
    UPDATE zorva_fin.conta_corrente c SET numero_boleto = coalesce(c.numero_boleto, 0) + 1
     WHERE c.sequencial_conta_corrente = v_conta
    RETURNING c.numero_boleto INTO v_numero;
  ELSE
    RAISE EXCEPTION 'Tipo de numeração de boleto "%" do banco % inválido.', v_tipo, v_banco;
  END IF;

  SELECT c.nosso_numero_fim, nullif(btrim(c.prefixo_boleto), ''),
         concat(c.numero_conta, '-', c.digito, '(', c.nome, ')')
    INTO v_fim, v_prefixo, v_conta_texto
    FROM zorva_fin.conta_corrente c
   WHERE c.sequencial_conta_corrente = v_conta;
  IF v_numero IS NULL OR NOT FOUND THEN
    RAISE EXCEPTION 'Conta corrente % do banco % não encontrada.', v_conta, v_banco;
  END IF;
  IF v_fim IS NOT NULL AND v_numero > v_fim THEN
    RAISE EXCEPTION 'A faixa de nosso-número da conta corrente % acabou (limite %). Entre em contato com o Banco %, para obter uma nova faixa.',
      v_conta_texto, v_fim, v_nome;
  END IF;

  UPDATE zorva_fin.titulo_receber t
     SET numero_titulo_banco = concat(v_prefixo, v_numero::text)
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber;
  RETURN concat(v_prefixo, v_numero::text);
END;
$$;
