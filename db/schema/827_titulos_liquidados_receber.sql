-- The settled receivable titles and their cancellation: the settlement rows by date (the settled
-- list reads a month of a year's settlements), the reopening of a title whose settlement is
-- cancelled with its history, the removal of a post-dated cheque with the settlement it paid, and
-- the right to cancel a settlement held by the database.

CREATE INDEX IF NOT EXISTS recebimento_fatura_data ON zorva_fin.recebimento_fatura (data_recebimento);
CREATE INDEX IF NOT EXISTS recebimento_titulo_data ON zorva_fin.recebimento_titulo (data_recebimento);
CREATE INDEX IF NOT EXISTS recebimento_titulo_cheque_data ON zorva_fin.recebimento_titulo_cheque (data_recebimento);
CREATE INDEX IF NOT EXISTS recebimento_titulo_cheque_titulo
  ON zorva_fin.recebimento_titulo_cheque (sequencial_titulo_receber);
CREATE INDEX IF NOT EXISTS recebimento_fatura_titulo ON zorva_fin.recebimento_fatura (sequencial_titulo_receber);
CREATE INDEX IF NOT EXISTS recebimento_titulo_titulo ON zorva_fin.recebimento_titulo (sequencial_titulo_receber);

CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_cancelamento_baixa_receber START 100000;

-- A settlement of a title cancelled: what it received is taken back (other receipts stay), the
-- title is open again, and the cancellation is kept with who made it and when.
CREATE OR REPLACE FUNCTION zorva_fin.reabre_titulo_receber(p_sequencial_titulo_receber numeric, p_valor numeric,
                                                          p_data_baixa timestamp)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zorva_fin.titulo_receber
     SET valor_recebido = greatest(coalesce(valor_recebido, 0) - coalesce(p_valor, 0), 0),
         codigo_tipo_baixa = NULL, data_baixa = NULL, usuario_baixa = NULL
   WHERE sequencial_titulo_receber = p_sequencial_titulo_receber;
  INSERT INTO zorva_fin.cancelamento_baixa_receber (id_cancelamento_baixa_receber, codigo_empresa,
         sequencial_titulo_receber, data_cancelamento, usuario, data_baixa, valor)
  SELECT nextval('zorva_fin.sq_cancelamento_baixa_receber'), t.codigo_empresa, t.sequencial_titulo_receber,
         localtimestamp(0), upper(session_user::text), p_data_baixa, p_valor
    FROM zorva_fin.titulo_receber t
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber;
  RETURN 1;
END
$$;

-- Removes a post-dated cheque with the settlement it paid: the cheque receipts linked to it, their
-- links, and the other cheques of those receipts left with none; the titles are reopened.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_cheque_pre__excluir(p_sequencial_cheque_pre numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_recebimentos numeric[];
  v_cheques numeric[];
  r record;
BEGIN
  PERFORM 1 FROM zorva_fin.cheque_pre WHERE sequencial_cheque_pre = p_sequencial_cheque_pre FOR UPDATE;
  SELECT array_agg(DISTINCT l.id_recebimento_titulo_cheque) INTO v_recebimentos
    FROM zorva_fin.link_recebimento_cheque l WHERE l.sequencial_cheque_pre = p_sequencial_cheque_pre;
  SELECT array_agg(DISTINCT l.sequencial_cheque_pre) INTO v_cheques
    FROM zorva_fin.link_recebimento_cheque l WHERE l.id_recebimento_titulo_cheque = ANY (v_recebimentos);
  FOR r IN SELECT rc.sequencial_titulo_receber, rc.valor, rc.data_recebimento
             FROM zorva_fin.recebimento_titulo_cheque rc
            WHERE rc.id_recebimento_titulo_cheque = ANY (v_recebimentos)
            ORDER BY rc.sequencial_titulo_receber
  LOOP
    PERFORM 1 FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = r.sequencial_titulo_receber FOR UPDATE;
    PERFORM zorva_fin.reabre_titulo_receber(r.sequencial_titulo_receber, r.valor, r.data_recebimento);
  END LOOP;
  DELETE FROM zorva_fin.link_recebimento_cheque WHERE id_recebimento_titulo_cheque = ANY (v_recebimentos);
  DELETE FROM zorva_fin.recebimento_titulo_cheque WHERE id_recebimento_titulo_cheque = ANY (v_recebimentos);
  DELETE FROM zorva_fin.link_recebimento_cheque WHERE sequencial_cheque_pre = p_sequencial_cheque_pre;
  DELETE FROM zorva_fin.cheque_pre c
   WHERE c.sequencial_cheque_pre = p_sequencial_cheque_pre
      OR (c.sequencial_cheque_pre = ANY (v_cheques)
          AND NOT EXISTS (SELECT 1 FROM zorva_fin.link_recebimento_cheque l
                           WHERE l.sequencial_cheque_pre = c.sequencial_cheque_pre));
END
$$;

-- Only an employee whose CANCELAR_LIQUIDACAO is 1 removes a recorded receivable settlement (the
-- owner's scripts are not limited).
CREATE OR REPLACE FUNCTION zorva_fin.confere_cancelamento_liquidacao()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND (r.rolsuper OR r.rolname = 'zorva'))
     AND coalesce((SELECT max(f.cancelar_liquidacao) FROM zorva_rh.funcionario f
                    WHERE upper(f.username) = upper(session_user::text)), 0) <> 1 THEN
    RAISE EXCEPTION 'Usuário sem permissão para cancelar liquidações de títulos a receber.'
      USING ERRCODE = '42501';
  END IF;
  RETURN OLD;
END
$$;
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['recebimento_fatura', 'recebimento_titulo', 'recebimento_titulo_cheque',
                           'conversao_titulo_receber'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS confere_cancelamento_liquidacao ON zorva_fin.%I', t);
    EXECUTE format('CREATE TRIGGER confere_cancelamento_liquidacao BEFORE DELETE ON zorva_fin.%I '
                   'FOR EACH ROW EXECUTE FUNCTION zorva_fin.confere_cancelamento_liquidacao()', t);
  END LOOP;
END
$$;
