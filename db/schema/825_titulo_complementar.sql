-- Complementary and substitute slip titles: a receivable title whose slip must be replaced gets a
-- new title of its own (PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR), linked to it by a conversion
-- of origin "B" in ZORVA_FIN.ITEM_CONVERSAO_RECEBER, and the conversion is undone again while the
-- new title's slip was not printed (EXCLUI_TITULO_COMPLEMENTAR). What happens to the source title:
--
-- - the new title copies the source with the number, ledger account, collection type, bank,
--   account and due date given, as a title of its own (emitted today, nothing received, no
--   nosso-número, slip or registration yet, no correspondent account: the account given is its
--   own), worth the source's open amount ("VA") or its updated amount today ("VT"); the source's
--   invoice and order links are copied with it;
-- - a complementary title ("C", the source has receipts) leaves the source and its receipts as
--   they are; a substitute ("S", the source has none) settles the source by the conversion (its
--   open amount received under the settlement type of kind "V", today);
-- - the conversion is two items of one new conversion number, both of origin "B": the source as
--   origin (VALOR the amount the conversion settled on it, 0 for "C") and the new title as
--   destination (its value); ORIGEM_PROCESSO keeps "C" or "S", TIPO_VALOR "VA" or "VT";
-- - the undo removes the new title, its links and slip inconsistencies, and the conversion, and
--   gives a substitute's source back its open amount and its open state.
--
-- Both run in the caller's transaction and never commit. Each locks the source title first, so
-- two clerks on one title take turns; a source with a slip conversion still in place is refused,
-- as is a settled one. The number is checked under a lock of its own (company, client, species
-- and number), so two clerks proposed the same next number cannot both store it: the second is
-- refused with a message once the first committed.

ALTER TABLE zorva_fin.item_conversao_receber
  ADD COLUMN IF NOT EXISTS origem_processo varchar(1),
  ADD COLUMN IF NOT EXISTS tipo_valor      varchar(2);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_item_conversao_receber START 900000;
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_conversao_titulo_receber START 900000;

CREATE OR REPLACE PROCEDURE zorva_fin.pkg_titulo_receber__gera_titulo_complementar(
  p_sequencial_titulo_receber numeric, p_numero_titulo text, p_conta_contabil numeric,
  p_especie_cobranca numeric, p_banco numeric, p_conta_corrente numeric, p_data_vencimento timestamp,
  p_origem_processo text, p_tipo_valor text)
LANGUAGE plpgsql
AS $$
DECLARE
  t          zorva_fin.titulo_receber%ROWTYPE;
  v_numero   text := btrim(p_numero_titulo);
  v_valor    numeric(15,2);
  v_aberto   numeric(15,2);
  v_baixado  numeric(15,2) := 0;
  v_tipo     numeric;
  v_novo     numeric;
  v_conversao numeric;
BEGIN
  IF p_origem_processo IS NULL OR p_origem_processo NOT IN ('C', 'S') THEN
    RAISE EXCEPTION 'Origem do processo inválida: %', coalesce(p_origem_processo, '(vazia)');
  END IF;
  IF p_tipo_valor IS NULL OR p_tipo_valor NOT IN ('VA', 'VT') THEN
    RAISE EXCEPTION 'Tipo de valor inválido: %', coalesce(p_tipo_valor, '(vazio)');
  END IF;
  IF v_numero IS NULL OR v_numero = '' THEN
    RAISE EXCEPTION 'Informe o número do novo título.';
  END IF;
  IF p_data_vencimento IS NULL THEN
    RAISE EXCEPTION 'Informe a data de vencimento do novo título.';
  END IF;

  SELECT * INTO t FROM zorva_fin.titulo_receber
   WHERE sequencial_titulo_receber = p_sequencial_titulo_receber
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Título a receber % não encontrado.', p_sequencial_titulo_receber;
  END IF;
  IF t.data_baixa IS NOT NULL THEN
    RAISE EXCEPTION 'O título % já está liquidado.', t.numero_titulo;
  END IF;
  IF EXISTS (SELECT 1 FROM zorva_fin.item_conversao_receber i
              WHERE i.sequencial_titulo_origem = t.sequencial_titulo_receber AND i.origem = 'B') THEN
    RAISE EXCEPTION 'O título % já possui um título gerado para substituir o seu boleto.', t.numero_titulo;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM zorva_fin.conta_corrente c
                   JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
                  WHERE c.sequencial_conta_corrente = p_conta_corrente AND a.codigo_banco = p_banco) THEN
    RAISE EXCEPTION 'Número da conta inválido ou não pertence ao Banco! Verifique!';
  END IF;

  -- The number: whoever holds this lock checks and stores it; a second clerk waits and then sees
  -- the first one's title.
  PERFORM pg_advisory_xact_lock(hashtextextended(concat_ws('|', 'titulo_receber', t.codigo_empresa,
                                                           t.codigo_cliente, t.sequencial_especie_titulo, v_numero), 0));
  IF EXISTS (SELECT 1 FROM zorva_fin.titulo_receber x
              WHERE x.numero_titulo = v_numero
                AND x.codigo_empresa = t.codigo_empresa
                AND x.codigo_cliente IS NOT DISTINCT FROM t.codigo_cliente
                AND x.sequencial_especie_titulo IS NOT DISTINCT FROM t.sequencial_especie_titulo) THEN
    RAISE EXCEPTION 'Já existe o título % deste cliente e espécie. Informe outro número.', v_numero;
  END IF;

  v_aberto := zorva_fin.valor_aberto_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado, t.abatimento);
  v_valor := CASE p_tipo_valor WHEN 'VA' THEN v_aberto
                               ELSE zorva_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber) END;
  IF coalesce(v_valor, 0) <= 0 THEN
    RAISE EXCEPTION 'O título % não possui valor em aberto para gerar o novo título.', t.numero_titulo;
  END IF;

  v_tipo := (SELECT min(b.codigo_tipo_baixa) FROM zorva_fin.tipo_baixa b
              WHERE b.tipo = 'V' AND coalesce(b.receber, 1) = 1);
  IF p_origem_processo = 'S' AND v_tipo IS NULL THEN
    RAISE EXCEPTION 'Não há tipo de baixa de conversão (tipo V) para liquidar o título substituído.';
  END IF;

  v_novo := nextval('zorva_fin.sq_titulo_receber');
  v_conversao := nextval('zorva_fin.sq_conversao_titulo_receber');
  t.sequencial_titulo_receber := v_novo;
  t.numero_titulo := v_numero;
  t.codigo_empenho := p_conta_contabil;
  t.id_especie_cobranca := p_especie_cobranca;
  t.codigo_banco := p_banco;
  t.sequencial_conta_corrente := p_conta_corrente;
  t.banco_correspondente := NULL;
  t.seq_conta_correspondente := NULL;
  t.data_emissao := localtimestamp(0)::date;
  t.data_vencimento := p_data_vencimento::date;
  t.data_vencimento_original := p_data_vencimento::date;
  t.valor := v_valor;
  t.valor_recebido := 0;
  t.valor_cancelado := 0;
  t.abatimento := 0;
  t.desconto := 0;
  t.data_desconto := NULL;
  t.data_baixa := NULL;
  t.codigo_tipo_baixa := NULL;
  t.usuario_baixa := NULL;
  t.codigo_representante_baixa := NULL;
  t.justificativa := NULL;
  t.usuario_reabertura := NULL;
  t.data_reabertura := NULL;
  t.sequencial_bordero := NULL;
  t.sequencial_cobranca := NULL;
  t.numero_cobranca := NULL;
  t.retornado_carteira_cobranca := NULL;
  t.linha_digitavel := NULL;
  t.linha_digitavel_boleto := NULL;
  t.numero_titulo_banco := NULL;
  t.id_integracao_plugboleto := NULL;
  t.data_integracao := NULL;
  t.tipo_remessa := NULL;
  t.data_lucro_perda := NULL;
  t.codigo_indice_lucro_perda := NULL;
  t.valor_lucro_perda := NULL;
  t.sequencial_titulo_anterior := p_sequencial_titulo_receber;
  t.usuario_criacao := upper(session_user::text);
  t.data_criacao := localtimestamp(0);
  INSERT INTO zorva_fin.titulo_receber VALUES (t.*);

  INSERT INTO zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, sequencial_titulo_receber,
                                                       sequencial_pedido, sequencial_nota_saida)
  SELECT nextval('zorva_fin.sq_relacionamento_titulo_receb'), v_novo, r.sequencial_pedido, r.sequencial_nota_saida
    FROM zorva_fin.relacionamento_titulo_receber r
   WHERE r.sequencial_titulo_receber = p_sequencial_titulo_receber
   ORDER BY r.id_relacionamento_titulo_receb;

  IF p_origem_processo = 'S' THEN
    v_baixado := v_aberto;
    UPDATE zorva_fin.titulo_receber
       SET valor_recebido = coalesce(valor_recebido, 0) + v_aberto,
           codigo_tipo_baixa = v_tipo,
           usuario_baixa = upper(session_user::text),
           data_baixa = localtimestamp(0)::date
     WHERE sequencial_titulo_receber = p_sequencial_titulo_receber;
  END IF;

  INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
                                                sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa,
                                                origem, valor, origem_processo, tipo_valor)
  VALUES (nextval('zorva_fin.sq_item_conversao_receber'), t.codigo_empresa, v_conversao, p_sequencial_titulo_receber,
          NULL, CASE WHEN p_origem_processo = 'S' THEN v_tipo END, 'B', v_baixado, p_origem_processo, p_tipo_valor),
         (nextval('zorva_fin.sq_item_conversao_receber'), t.codigo_empresa, v_conversao, NULL, v_novo,
          CASE WHEN p_origem_processo = 'S' THEN v_tipo END, 'B', v_valor, p_origem_processo, p_tipo_valor);
END;
$$;

CREATE OR REPLACE PROCEDURE zorva_fin.pkg_titulo_receber__exclui_titulo_complementar(p_sequencial_titulo_receber numeric)
LANGUAGE plpgsql
AS $$
DECLARE
  v_origem    zorva_fin.item_conversao_receber%ROWTYPE;
  v_destino   numeric;
  v_numero    text;
  v_recebido  numeric;
  v_baixa     timestamp;
BEGIN
  PERFORM 1 FROM zorva_fin.titulo_receber
    WHERE sequencial_titulo_receber = p_sequencial_titulo_receber
      FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Título a receber % não encontrado.', p_sequencial_titulo_receber;
  END IF;
  SELECT * INTO v_origem FROM zorva_fin.item_conversao_receber i
   WHERE i.sequencial_titulo_origem = p_sequencial_titulo_receber AND i.origem = 'B'
   ORDER BY i.sequencial_conversao DESC
   LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'O título não possui conversão de boleto a desfazer.';
  END IF;
  SELECT min(i.sequencial_titulo_destino) INTO v_destino FROM zorva_fin.item_conversao_receber i
   WHERE i.sequencial_conversao = v_origem.sequencial_conversao AND i.sequencial_titulo_destino IS NOT NULL;

  IF v_destino IS NOT NULL THEN
    SELECT t.numero_titulo, coalesce(t.valor_recebido, 0), t.data_baixa INTO v_numero, v_recebido, v_baixa
      FROM zorva_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = v_destino
       FOR UPDATE;
    IF EXISTS (SELECT 1 FROM zorva_fin.titulo_receber_boleto b WHERE b.sequencial_titulo_receber = v_destino) THEN
      RAISE EXCEPTION 'Operação não permitida o boleto já foi impresso!';
    END IF;
    IF v_recebido <> 0 OR v_baixa IS NOT NULL THEN
      RAISE EXCEPTION 'O título % já possui recebimentos e a conversão não pode ser desfeita.', v_numero;
    END IF;
    DELETE FROM zorva_fin.titulo_receb_inconsistencia WHERE sequencial_titulo_receber = v_destino;
    DELETE FROM zorva_fin.relacionamento_titulo_receber WHERE sequencial_titulo_receber = v_destino;
  END IF;
  DELETE FROM zorva_fin.item_conversao_receber WHERE sequencial_conversao = v_origem.sequencial_conversao;
  IF v_destino IS NOT NULL THEN
    DELETE FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = v_destino;
  END IF;

  IF v_origem.origem_processo = 'S' THEN
    UPDATE zorva_fin.titulo_receber
       SET valor_recebido = coalesce(valor_recebido, 0) - coalesce(v_origem.valor, 0),
           codigo_tipo_baixa = NULL,
           usuario_baixa = NULL,
           data_baixa = NULL
     WHERE sequencial_titulo_receber = p_sequencial_titulo_receber;
  END IF;
END;
$$;
