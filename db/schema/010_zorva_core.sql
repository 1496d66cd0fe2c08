-- Core objects of the schema zorva: connection identity and per-connection work
-- tables, the application role's password, session parameters handed over by
-- the host, configuration, audit log, user rights, company of the session,
-- session formats and the error-message package.

------------------------------------------------------------------------------
-- Connection identity and rows private to a connection
------------------------------------------------------------------------------

-- Identifies the current connection: backend pid and backend start time, so a
-- pid reused by a later connection does not give it the rows of an earlier one.
-- Runs as the owner (a member of pg_read_all_stats): after SET ROLE the
-- connection's own start time is hidden from the enabled role.
CREATE FUNCTION zorva.id_sessao() RETURNS text
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
  SELECT a.pid::text || '@' || (extract(epoch FROM a.backend_start) * 1000000)::bigint::text
    FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;

-- Whether the current connection passed the password check of the application
-- role (zorva.pkg_zorva__enable_role). The check leaves its proof in the
-- connection's own temporary schema: the table pg_temp.zorva_conexao_habilitada,
-- owned by the schemas' owner. Nobody else can make an object of the owner's
-- there, another connection has a temporary schema of its own, and the table
-- ends with the connection, so a later connection that happens to get the same
-- backend pid does not inherit it.
--
-- zorva.conexao_habilitada() is the row policy's question (zorva.protege_dados_da_sessao).
-- It raises rather than answering false, so a session that only ran SET ROLE
-- zorva_user gets a clear failure instead of empty lists. It runs with the
-- caller's rights and names every object with its schema. It is declared
-- IMMUTABLE on purpose: the planner then asks it once while planning a
-- statement and puts its answer in the policy's place, so the policy is true
-- (or the planning fails) and changes nothing in the plan: no condition on the
-- rows, no estimate halved, no barrier in front of the query's own conditions.
-- The answer of a connection changes once, from shut to enabled, and a
-- statement planned while shut failed rather than being kept.
--
-- The planner asks it once for every table a statement names, so each answer must be cheap.
-- The owner check runs once per connection (zorva.prova_da_conexao): PL/pgSQL keeps the plan
-- of each expression of a function for the connection, and an IMMUTABLE call in that
-- expression is answered once, when the plan is made (a plan made while the connection is shut
-- fails and is not kept). Every later answer compares that proof with the table pg_temp names
-- now, with no query: a proof gone (DISCARD TEMP) or a table the login made in its place fails
-- the comparison, and a plan made again checks the owner again.
CREATE FUNCTION zorva.prova_da_conexao() RETURNS oid
LANGUAGE plpgsql IMMUTABLE PARALLEL RESTRICTED
AS $$
DECLARE
  v_prova oid;
BEGIN
  SELECT c.oid INTO v_prova
    FROM pg_catalog.pg_class c
    JOIN pg_catalog.pg_namespace n ON n.nspowner OPERATOR(pg_catalog.=) c.relowner
   WHERE c.oid OPERATOR(pg_catalog.=) pg_catalog.to_regclass('pg_temp.zorva_conexao_habilitada')
     AND n.nspname OPERATOR(pg_catalog.=) 'zorva';
  IF v_prova IS NULL THEN
    RAISE EXCEPTION 'ORA-01031: privilégios insuficientes: a role ZORVA_USER não foi habilitada com a senha nesta conexão'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN v_prova;
END
$$;

-- The check itself, made at every call (STABLE: never answered while a plan is made).
CREATE FUNCTION zorva.confere_conexao() RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED
AS $$
BEGIN
  IF pg_catalog.to_regclass('pg_temp.zorva_conexao_habilitada') IS DISTINCT FROM zorva.prova_da_conexao() THEN
    RAISE EXCEPTION 'ORA-01031: privilégios insuficientes: a role ZORVA_USER não foi habilitada com a senha nesta conexão'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN true;
END
$$;

CREATE FUNCTION zorva.conexao_habilitada() RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL RESTRICTED
AS $$
BEGIN
  RETURN zorva.confere_conexao();
END
$$;

-- The same question for the per-connection work-table views, which the owner
-- and the administrators (the scripts, fixtures) also read without the check.
CREATE FUNCTION zorva.sessao_habilitada() RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF EXISTS (SELECT FROM pg_roles r WHERE r.rolname = session_user AND (r.rolsuper OR r.rolname = 'zorva')) THEN
    RETURN true;
  END IF;
  RETURN zorva.conexao_habilitada();
END
$$;

-- The companies whose rows this connection reaches: those its login may use
-- (zorva.empresa_usuario) as they were when the connection passed the password check, kept then
-- in the check's proof; null for a login without a row there, which may use every company. Like
-- zorva.conexao_habilitada() it is IMMUTABLE on purpose: the company policies ask it once while a
-- statement is planned and the answer takes its place (every company: the policy is true and
-- vanishes; otherwise a comparison of the company column with a constant list), and it does not
-- change while the connection lives. A shut connection gets the check's error. The proof is
-- checked and read once per connection (zorva.empresas_da_prova, kept as zorva.prova_da_conexao
-- is): later answers are those companies, whatever the temporary schema holds then (the tables
-- themselves stay shut by zorva.conexao_habilitada() once the proof is gone).
CREATE FUNCTION zorva.empresas_da_prova() RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE PARALLEL RESTRICTED
AS $$
DECLARE
  v_todas boolean;
  v_empresas numeric[];
BEGIN
  -- checked now (not the answer zorva.conexao_habilitada() kept): the table read below is the
  -- owner's proof, not one the login made after a DISCARD TEMP
  PERFORM zorva.confere_conexao();
  SELECT e.todas, e.empresas INTO v_todas, v_empresas FROM pg_temp.zorva_conexao_habilitada e;
  RETURN CASE WHEN v_todas THEN NULL ELSE coalesce(v_empresas, '{}') END;
END
$$;

CREATE FUNCTION zorva.empresas_da_conexao() RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE PARALLEL RESTRICTED
AS $$
BEGIN
  RETURN zorva.empresas_da_prova();
END
$$;

-- Turns a table whose last column is "id_sessao text NOT NULL DEFAULT
-- zorva.id_sessao()" into a work table whose rows only the connection that
-- wrote them sees: the view p_visao (same schema, every other column) shows,
-- inserts, updates and deletes the current connection's rows; the table itself
-- is closed to the application role. Before the first insert of a connection,
-- a trigger function of the table's own (owner's rights, that one table only)
-- deletes the rows that ended connections left there. Used while the scripts
-- run, by the owner.
CREATE PROCEDURE zorva.cria_visao_da_sessao(p_dados regclass, p_visao text)
LANGUAGE plpgsql
AS $$
DECLARE
  v_esquema text;
  v_tabela text;
  v_colunas text;
  v_limpeza text;
  v_marca text;
BEGIN
  SELECT n.nspname, c.relname INTO v_esquema, v_tabela
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = p_dados;
  SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO v_colunas
    FROM pg_attribute a
   WHERE a.attrelid = p_dados AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'id_sessao';
  v_limpeza := v_tabela || '_limpa_sessoes';
  v_marca := 'zorva.limpeza_' || p_dados::oid::text;
  EXECUTE format('CREATE INDEX %I ON %I.%I (id_sessao)', v_tabela || '_sessao', v_esquema, v_tabela);
  EXECUTE format('REVOKE ALL ON %I.%I FROM zorva_user', v_esquema, v_tabela);
  -- the sub-selects make the connection's id and its check one value per query,
  -- not one call per row
  -- with the check option, so a row written through the view passes the same check
  EXECUTE format('CREATE VIEW %I.%I WITH (security_barrier, check_option = local) AS '
                 'SELECT %s FROM %I.%I WHERE id_sessao = (SELECT zorva.id_sessao()) '
                 'AND (SELECT zorva.sessao_habilitada())',
                 v_esquema, p_visao, v_colunas, v_esquema, v_tabela);
  EXECUTE format($f$
    CREATE FUNCTION %1$I.%2$I() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $b$
    DECLARE
      v_sessao text := zorva.id_sessao();
    BEGIN
      IF coalesce(current_setting(%3$L, true), '') <> v_sessao THEN
        -- the live backends after this statement's snapshot, not a copy taken
        -- earlier in the transaction
        PERFORM pg_stat_clear_snapshot();
        DELETE FROM %1$I.%4$I d
         WHERE (split_part(d.id_sessao, '@', 1) = pg_backend_pid()::text AND d.id_sessao <> v_sessao)
            OR split_part(d.id_sessao, '@', 1)::integer <> ALL (
                 ARRAY(SELECT a.pid FROM pg_stat_get_activity(NULL) a WHERE a.pid IS NOT NULL));
        PERFORM set_config(%3$L, v_sessao, false);
      END IF;
      RETURN NULL;
    END
    $b$ $f$, v_esquema, v_limpeza, v_marca, v_tabela);
  -- fired by the trigger only; nobody calls it (nor hangs it on a table of theirs)
  EXECUTE format('REVOKE ALL ON FUNCTION %I.%I() FROM PUBLIC, zorva_user', v_esquema, v_limpeza);
  EXECUTE format('CREATE TRIGGER limpa_sessoes_encerradas BEFORE INSERT ON %I.%I '
                 'FOR EACH STATEMENT EXECUTE FUNCTION %I.%I()', v_esquema, v_tabela, v_esquema, v_limpeza);
END
$$;
REVOKE EXECUTE ON PROCEDURE zorva.cria_visao_da_sessao(regclass, text) FROM PUBLIC, zorva_user;

-- The company limits, a second policy of each table that holds a company's business rows,
-- AS RESTRICTIVE (both must pass): a row is reached only when its company is one the
-- connection's login may use (zorva.empresas_da_conexao).
--   * Every table with a CODIGO_EMPRESA column that the application role reaches, but the
--     registers every company shares (the companies, their branches, the chart of accounts that
--     branches share with their head office, the rights) and the settings of other records
--     (the companies of a sales category, the accounts of a collection type); a row without a
--     company (a holiday of every company) is every company's.
--   * The rows kept under a company's document (a settlement and its lines under their order,
--     an invoice's items under the invoice, a title's payments under the title...), through
--     their parent by key, whose own policy limits it: a new kind of such rows gets its name in
--     the list below, under its parent (a test finds any table keyed by a limited row's key that
--     is in no list and no register).
-- The conditions fold while planning: for a login of every company the policy is true and
-- vanishes from the plan; otherwise it compares the row's company with a constant list (or looks
-- the parent up by its key), which leaves the key indexes to the query's own conditions.
-- Idempotent; called by zorva.protege_dados_da_sessao().
CREATE PROCEDURE zorva.limita_empresas_da_conexao()
LANGUAGE plpgsql
AS $$
DECLARE
  r record;
  v_condicao text;
BEGIN
  FOR r IN
    SELECT n.nspname, c.relname, a.attnotnull
      FROM pg_class c
      JOIN pg_namespace n ON n.oid = c.relnamespace
      JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'codigo_empresa' AND NOT a.attisdropped
     WHERE n.nspname LIKE 'zorva%' AND c.relkind IN ('r', 'p') AND c.relrowsecurity
       AND format('%I.%I', n.nspname, c.relname) <> ALL (ARRAY[
             'zorva_fis.empresa', 'zorva_fis.filial', 'zorva_fis.conta_contabil', 'zorva.empresa_usuario',
             'zorva.senha_email_lembrada', 'zorva_ven.categoria_pedido_empresa',
             'zorva_fin.especie_cobranca_ct_cartao', 'zorva_fin.conta_corrente'])
  LOOP
    v_condicao := 'zorva.empresas_da_conexao() IS NULL OR codigo_empresa = ANY (zorva.empresas_da_conexao())';
    IF NOT r.attnotnull THEN
      v_condicao := v_condicao || ' OR codigo_empresa IS NULL';
    END IF;
    EXECUTE format('DROP POLICY IF EXISTS empresa_da_conexao ON %I.%I', r.nspname, r.relname);
    EXECUTE format('CREATE POLICY empresa_da_conexao ON %I.%I AS RESTRICTIVE USING (%s) WITH CHECK (%s)',
                   r.nspname, r.relname, v_condicao, v_condicao);
  END LOOP;
  FOR r IN
    SELECT f.filha::regclass AS filha, c.relname, d.chave, d.pai::regclass AS pai, a.attnotnull
      FROM (VALUES
              ('zorva_pec.ordem_compra_gado', 'id_ordem_compra_gado', ARRAY[
                 'zorva_pec.acerto', 'zorva_pec.lote_abate', 'zorva_pec.item_ordem_compra_gado',
                 'zorva_pec.forma_pagamento_ordem_compra', 'zorva_pec.recebimento_gado',
                 'zorva_pec.nota_fiscal_produtor', 'zorva_pec.adiantamento_compra_gado',
                 'zorva_pec.bonus_pecuarista', 'zorva_pec.historico_aprovacao_compra', 'zorva_pec.modifica_oc',
                 'zorva_pec.modifica_oc_item', 'zorva_pec.modifica_oc_prazo',
                 'zorva_pec.ordem_compra_aprov_modificacao', 'zorva_pec.ordem_compra_gado_contrato',
                 'zorva_pec.ordem_compra_guia_rec_icms', 'zorva_pec.ordem_compra_monitoramento',
                 'zorva_pec.ordem_compra_tabela_desconto', 'zorva_pec.preco_originacao_item_oc',
                 'zorva_pec.transporte_animal', 'zorva_pec.acerto_conta_bancaria']),
              ('zorva_pec.acerto', 'id_acerto', ARRAY[
                 'zorva_pec.acerto_forma_pagamento', 'zorva_pec.acerto_lote', 'zorva_pec.acerto_nota_fiscal',
                 'zorva_pec.acerto_devolucao', 'zorva_pec.acerto_nota_cancelada', 'zorva_pec.ocorrencia_acerto',
                 'zorva_pec.acerto_especie_complemento', 'zorva_pec.log_adiantamento']),
              ('zorva_pec.lote_abate', 'id_lote_abate', ARRAY[
                 'zorva_pec.lote_abate_preco', 'zorva_pec.carcaca_pesagem', 'zorva_pec.abate_sanitario',
                 'zorva_pec.lote_abate_curral', 'zorva_pec.registro_abate', 'zorva_pec.balancao_lote']),
              ('zorva_pec.registro_abate', 'id_registro_abate', ARRAY[
                 'zorva_pec.registro_abate_ocorrencia', 'zorva_pec.pesagem_feto']),
              ('zorva_pec.carcaca_pesagem', 'id_carcaca_pesagem', ARRAY[
                 'zorva_pec.registro_abate_dif']),
              ('zorva_pec.lote_abate_preco', 'id_lote_abate_preco', ARRAY[
                 'zorva_pec.lote_abate_preco_liberado']),
              ('zorva_pec.bonus_pecuarista', 'id_bonus_pecuarista', ARRAY[
                 'zorva_pec.bonus_pecuarista_lote']),
              ('zorva_pec.cota_compra_gado', 'id_cota_compra_gado', ARRAY[
                 'zorva_pec.item_cota_compra_gado']),
              ('zorva_pec.nota_fiscal_produtor', 'id_nota_fiscal_produtor', ARRAY[
                 'zorva_pec.item_nota_fiscal_produtor']),
              ('zorva_pec.recebimento_gado', 'id_recebimento_gado', ARRAY[
                 'zorva_pec.item_recebimento_gado', 'zorva_pec.gta']),
              ('zorva_pec.preco_originacao', 'id_preco_originacao', ARRAY[
                 'zorva_pec.preco_originacao_item']),
              ('zorva_pcp.linha_producao', 'id_linha_producao', ARRAY[
                 'zorva_pec.escala_abate_previsao']),
              ('zorva_pcp.sigsif_apuracao_abate', 'id_sigsif_apuracao_abate', ARRAY[
                 'zorva_pcp.sigsif_apuracao_abate_lote']),
              ('zorva_mat.nota_entrada', 'sequencial_nota_entrada', ARRAY[
                 'zorva_pec.item_especie_nota', 'zorva_pec.item_descricao_nota', 'zorva_mat.tributacao_entrada',
                 'zorva_mat.vencimentos_nota', 'zorva_mat.nota_entrada_custo', 'zorva_mat.nota_entrada_invoice',
                 'zorva_pec.adiantamento_nota_entrada', 'zorva_mat.nota_entrada_anexos']),
              ('zorva_mat.nota_saida', 'sequencial_nota_saida', ARRAY[
                 'zorva_fis.tributacao_saida', 'zorva_mat.item_nota_servico', 'zorva_ven.item_saida_produto']),
              ('zorva_nfe.nota_fiscal', 'id_nota_fiscal', ARRAY[
                 'zorva_nfe.item_nota', 'zorva_nfe.nota_fiscal_cce', 'zorva_nfe.nota_fiscal_devolucao',
                 'zorva_nfe.nota_fiscal_referencia', 'zorva_nfe.nota_fiscal_exportacao',
                 'zorva_nfe.nota_fiscal_pagamento']),
              ('zorva_nfe.item_nota', 'id_item_nota', ARRAY[
                 'zorva_nfe.item_nota_di', 'zorva_nfe.item_nota_di_adicao', 'zorva_nfe.item_nota_exportacao',
                 'zorva_nfe.item_nota_origem_combustivel']),
              ('zorva_fin.titulo_pagar', 'sequencial_titulo_pagar', ARRAY[
                 'zorva_fin.titulo_pagar_aprovacao', 'zorva_fin.titulo_pagar_modalidade',
                 'zorva_fin.item_pagamento_eletronico', 'zorva_fin.pagamento_titulo',
                 'zorva_fin.pagamento_fatura', 'zorva_fin.contrato_cambio', 'zorva_fin.historico_ocorrencia',
                 'zorva_fin.item_conversao_pagar', 'zorva_fin.custo_titulo_pagar', 'zorva_ger.pagamento_fatura_wf',
                 'zorva_fin.estorno_pagamento_titulo', 'zorva_fin.historico_cancelamento_pagfor',
                 'zorva_fin.pagamento_tit_com_adiantamento', 'zorva_fin.titulo_pagar_anexos']),
              ('zorva_mat.nota_devolucao', 'id_nota_devolucao', ARRAY[
                 'zorva_mat.nota_devolucao_abatimento']),
              ('zorva_fin.titulo_receber', 'sequencial_titulo_receber', ARRAY[
                 'zorva_fin.relacionamento_titulo_receber', 'zorva_fin.titulo_receber_boleto',
                 'zorva_fin.titulo_receb_inconsistencia', 'zorva_fin.recebimento_titulo',
                 'zorva_fin.recebimento_titulo_cheque', 'zorva_fin.recebimento_fatura',
                 'zorva_ger.recebimento_fatura_wf', 'zorva_fin.instrucao_titulo', 'zorva_fis.cte_titulo_receber',
                 'zorva_fin.titulo_receber_anexo', 'zorva_fin.historico_homologacao',
                 'zorva_fin.titulo_receber_observacao', 'zorva_fin.comentario_titulo_receber',
                 'zorva_fin.serasa_pefin_item_documento']),
              ('zorva_fin.recebimento_titulo_cheque', 'id_recebimento_titulo_cheque', ARRAY[
                 'zorva_fin.link_recebimento_cheque']),
              ('zorva_fin.recebimento_fatura', 'id_recebimento_fatura', ARRAY[
                 'zorva_fin.movimento_contrato_cambio']),
              ('zorva_fin.adiantamento_fornecedor', 'sequencial_adiantamento_fornecedor', ARRAY[
                 'zorva_fin.adiantamento_resarcimento', 'zorva_ven.adiantamento_viagem']),
              ('zorva_ven.pedido', 'sequencial_pedido', ARRAY[
                 'zorva_ven.pedido_reentrega', 'zorva_ven.container']),
              ('zorva.notificacao', 'id_notificacao', ARRAY[
                 'zorva.notificacao_anexo']),
              ('zorva_ven.romaneio', 'sequencial_romaneio', ARRAY[
                 'zorva_ven.item_romaneio']),
              ('zorva_fin.historico_ocorrencia', 'id_historico_ocorrencia', ARRAY[
                 'zorva_fin.ocorrencia_logistica']),
              ('zorva_fin.instrucao_titulo', 'sequencial_instrucao_receber', ARRAY[
                 'zorva_ven.devolucao_pedido_instrucao'])) AS d(pai, chave, filhas)
      CROSS JOIN LATERAL unnest(d.filhas) AS f(filha)
      JOIN pg_attribute a ON a.attrelid = f.filha::regclass AND a.attname = d.chave
      JOIN pg_class c ON c.oid = f.filha::regclass
  LOOP
    -- The child's column by its table's name: inside the sub-select a bare name is the parent's.
    -- OFFSET 0 keeps the look-up a probe of the parent's key per row read: the planner may
    -- otherwise read every parent row into a hash first, whatever few rows the statement reads.
    v_condicao := format('zorva.empresas_da_conexao() IS NULL OR EXISTS (SELECT FROM %s p WHERE p.%I = %I.%I OFFSET 0)',
                         r.pai, r.chave, r.relname, r.chave);
    IF NOT r.attnotnull THEN
      v_condicao := v_condicao || format(' OR %I.%I IS NULL', r.relname, r.chave);
    END IF;
    EXECUTE format('DROP POLICY IF EXISTS empresa_da_conexao ON %s', r.filha);
    EXECUTE format('CREATE POLICY empresa_da_conexao ON %s AS RESTRICTIVE USING (%s) WITH CHECK (%s)',
                   r.filha, v_condicao, v_condicao);
  END LOOP;
END
$$;
REVOKE EXECUTE ON PROCEDURE zorva.limita_empresas_da_conexao() FROM PUBLIC, zorva_user;

-- Puts every table of the ERP's schemas that the application role reaches
-- behind the connection's check: row-level security with one policy that asks
-- zorva.conexao_habilitada() while a statement is planned (the owner, who runs the
-- scripts, is not subject to it), and every other view runs with the rights of
-- its caller, so it cannot read a table past the policy. db/create.sh calls it
-- after the last schema script; it is idempotent, and brings the policy of a
-- table made by older scripts up to date.
CREATE PROCEDURE zorva.protege_dados_da_sessao()
LANGUAGE plpgsql
AS $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT n.nspname, c.relname, c.relkind
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname LIKE 'zorva%'
       AND c.relkind IN ('r', 'p', 'v')
       AND (has_table_privilege('zorva_user', c.oid, 'SELECT')
            OR has_table_privilege('zorva_user', c.oid, 'INSERT')
            OR has_table_privilege('zorva_user', c.oid, 'UPDATE')
            OR has_table_privilege('zorva_user', c.oid, 'DELETE'))
  LOOP
    IF r.relkind = 'v' THEN
      -- the connection's work-table views check the connection themselves
      IF NOT EXISTS (SELECT FROM pg_depend d JOIN pg_rewrite w ON w.oid = d.objid
                      WHERE w.ev_class = format('%I.%I', r.nspname, r.relname)::regclass
                        AND d.refobjid = 'zorva.sessao_habilitada()'::regprocedure) THEN
        EXECUTE format('ALTER VIEW %I.%I SET (security_invoker = true)', r.nspname, r.relname);
      END IF;
    ELSE
      EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', r.nspname, r.relname);
      IF NOT EXISTS (SELECT FROM pg_policy p
                      WHERE p.polrelid = format('%I.%I', r.nspname, r.relname)::regclass
                        AND p.polname = 'sessao_habilitada') THEN
        EXECUTE format('CREATE POLICY sessao_habilitada ON %I.%I '
                       'USING (zorva.conexao_habilitada()) '
                       'WITH CHECK (zorva.conexao_habilitada())', r.nspname, r.relname);
      ELSE
        EXECUTE format('ALTER POLICY sessao_habilitada ON %I.%I '
                       'USING (zorva.conexao_habilitada()) '
                       'WITH CHECK (zorva.conexao_habilitada())', r.nspname, r.relname);
      END IF;
    END IF;
  END LOOP;
  CALL zorva.limita_empresas_da_conexao();
END
$$;
REVOKE EXECUTE ON PROCEDURE zorva.protege_dados_da_sessao() FROM PUBLIC, zorva_user;

------------------------------------------------------------------------------
-- Password of the application role zorva_user
------------------------------------------------------------------------------

-- Salted hash (pgcrypto crypt, Blowfish) of the password that enables
-- zorva_user; written by db/create.sh from ZORVA_ROLE_PASSWORD. Owner only.
CREATE TABLE zorva.role_password (
  role_name     varchar(63) PRIMARY KEY,
  password_hash text NOT NULL,
  changed_at    timestamptz NOT NULL DEFAULT now()
);
REVOKE ALL ON zorva.role_password FROM zorva_user;

-- Memberships of the application role given for one transaction: a row per connection that is
-- enabling, whose deferred trigger takes the membership back when the transaction ends. Owner
-- only.
CREATE UNLOGGED TABLE zorva.concessao_role_pendente (
  id_sessao text NOT NULL DEFAULT zorva.id_sessao()
);
REVOKE ALL ON zorva.concessao_role_pendente FROM zorva_user;

-- Takes back the membership of the application role that zorva.pkg_zorva__habilita_conexao gave
-- the login: run at the end of the transaction that gave it, after the connection set the role.
-- The connection keeps the role it set; no other connection ever sees the membership (it is
-- given and taken back inside one transaction).
CREATE FUNCTION zorva.retira_role_concedida() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  REVOKE zorva_user FROM SESSION_USER;
  DELETE FROM zorva.concessao_role_pendente p WHERE p.id_sessao = NEW.id_sessao;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION zorva.retira_role_concedida() FROM PUBLIC, zorva_user;
CREATE CONSTRAINT TRIGGER retira_ao_fim_da_transacao AFTER INSERT ON zorva.concessao_role_pendente
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION zorva.retira_role_concedida();

-- Checks the password of the application role for a login of the application's users (a member
-- of zorva_usuarios) and, when it is right, enables the data for this connection only: it leaves
-- the proof that zorva.conexao_habilitada() looks for, a table of the owner's in the connection's
-- temporary schema (which ends with the connection) that keeps the companies the login may use
-- as they are now (zorva.empresas_da_conexao), and makes the login a member of zorva_user until
-- the transaction ends, so that zorva.pkg_zorva__enable_role can set the role.
CREATE FUNCTION zorva.pkg_zorva__habilita_conexao(p_password text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_hash text;
BEGIN
  IF NOT pg_has_role(session_user, 'zorva_usuarios', 'MEMBER') THEN
    RAISE EXCEPTION 'ORA-01924: a role ZORVA_USER não foi concedida ao usuário %', session_user
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  SELECT r.password_hash INTO v_hash FROM zorva.role_password r WHERE r.role_name = 'zorva_user';
  IF v_hash IS NULL OR p_password IS NULL OR p_password = ''
     OR public.crypt(p_password, v_hash) IS DISTINCT FROM v_hash THEN
    RAISE EXCEPTION 'ORA-01979: senha inválida ou ausente para a role ZORVA_USER'
      USING ERRCODE = 'invalid_password';
  END IF;
  -- An object of that name that the login made itself is no proof (the check asks for the
  -- owner's): it keeps the connection shut.
  IF to_regclass('pg_temp.zorva_conexao_habilitada') IS NULL THEN
    CREATE TEMPORARY TABLE zorva_conexao_habilitada AS
      SELECT NOT EXISTS (SELECT FROM zorva.empresa_usuario u WHERE lower(u.usuario) = lower(session_user::text))
               AS todas,
             ARRAY(SELECT u.codigo_empresa FROM zorva.empresa_usuario u
                    WHERE lower(u.usuario) = lower(session_user::text) ORDER BY 1)::numeric[] AS empresas;
    GRANT SELECT ON zorva_conexao_habilitada TO zorva_user;
  END IF;
  IF NOT pg_has_role(session_user, 'zorva_user', 'MEMBER') THEN
    GRANT zorva_user TO SESSION_USER;
    INSERT INTO zorva.concessao_role_pendente DEFAULT VALUES;
  END IF;
END
$$;
GRANT EXECUTE ON FUNCTION zorva.pkg_zorva__habilita_conexao(text) TO PUBLIC;

-- SET ROLE ZORVA_USER IDENTIFIED BY <password>: checks the password (above) and sets the
-- application role for this connection. A login is never a member of zorva_user outside this
-- call, so a connection that did not pass the password holds no right at all: it reads, writes,
-- locks and numbers nothing (SET ROLE zorva_user alone is refused). It runs with the caller's
-- rights (a role cannot be set inside an owner's routine); a rollback of the transaction undoes
-- it all.
CREATE FUNCTION zorva.pkg_zorva__enable_role(p_password text) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM zorva.pkg_zorva__habilita_conexao(p_password);
  PERFORM pg_catalog.set_config('role', 'zorva_user', false);
END
$$;
GRANT EXECUTE ON FUNCTION zorva.pkg_zorva__enable_role(text) TO PUBLIC;

------------------------------------------------------------------------------
-- Session parameters handed over by the host (rows of its own connection)
------------------------------------------------------------------------------

CREATE UNLOGGED TABLE zorva.zorva_session_dados (
  name      varchar(100),
  c_value   varchar(4000),
  n_value   numeric,
  id_sessao text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva.zorva_session_dados', 'zorva_session');

------------------------------------------------------------------------------
-- Key lists for IN clauses (rows of the connection that wrote them)
------------------------------------------------------------------------------

CREATE UNLOGGED TABLE zorva.clausula_in_dados (
  chave     integer NOT NULL,
  numero    numeric,
  data      timestamp,
  caracter  varchar(4000),
  id_sessao text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva.clausula_in_dados', 'clausula_in');
CREATE INDEX clausula_in_dados_chave ON zorva.clausula_in_dados (id_sessao, chave);

------------------------------------------------------------------------------
-- Installation and configuration
------------------------------------------------------------------------------

-- Installation row; NAME is the installation's customer name.
CREATE TABLE zorva.parameters (
  name varchar(100)
);

-- One row of system switches and names, read column by column.
CREATE TABLE zorva.config_zorva (
  ativa_log_auditoria          numeric(1),
  codigo_pais_empresa          numeric(5),
  calculo_faturamento          varchar(20),
  metodo_pis_cofins            varchar(20),
  empenho_a_vista              numeric(10),
  empenho_a_prazo              numeric(10),
  grupo_empenho                numeric(10),
  plano_contas_unificado       numeric(1),
  deduz_adiantamento_nota_gado numeric(1),
  emitente_default             numeric(10),
  layout_romaneio_ordem_compra varchar(20),
  imprime_nota_entrada_gado    varchar(100),
  imprime_ctrc                 varchar(100),
  imprime_duplicata            varchar(100),
  imprime_nota_saida           varchar(100)
);
CREATE UNIQUE INDEX config_zorva_uma_linha ON zorva.config_zorva ((true));

------------------------------------------------------------------------------
-- Audit log
------------------------------------------------------------------------------

CREATE TABLE zorva.log_zorva (
  usuario    varchar(63),
  data       timestamp,
  form       varchar(100),
  action     varchar(30),
  observacao varchar(4000)
);
CREATE INDEX log_zorva_data ON zorva.log_zorva (data);

------------------------------------------------------------------------------
-- Company of the session (package PKG_ZORVA)
------------------------------------------------------------------------------

-- Kept in the connection's setting zorva.empresa.
CREATE FUNCTION zorva.pkg_zorva__set_empresa(p_codigo_empresa numeric) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM set_config('zorva.empresa', coalesce(p_codigo_empresa::text, ''), false);
END
$$;

CREATE FUNCTION zorva.pkg_zorva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT nullif(current_setting('zorva.empresa', true), '')::numeric
$$;

------------------------------------------------------------------------------
-- Rights of a login (package PKG_ZORVA): 1 = denied
------------------------------------------------------------------------------

-- One row per login that has a right denied; a login without a row has every
-- right. Maintained by the owner; the application role only reads it.
CREATE TABLE zorva.permissao_usuario (
  usuario   varchar(63) PRIMARY KEY,
  no_insert numeric(1) NOT NULL DEFAULT 0,
  no_update numeric(1) NOT NULL DEFAULT 0,
  no_delete numeric(1) NOT NULL DEFAULT 0
);
REVOKE INSERT, UPDATE, DELETE ON zorva.permissao_usuario FROM zorva_user;

-- The login (session_user), not the enabled role, decides.
CREATE FUNCTION zorva.pkg_zorva__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT p.no_insert FROM zorva.permissao_usuario p WHERE lower(p.usuario) = lower(session_user::text)
$$;

CREATE FUNCTION zorva.pkg_zorva__get_no_update() RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT p.no_update FROM zorva.permissao_usuario p WHERE lower(p.usuario) = lower(session_user::text)
$$;

CREATE FUNCTION zorva.pkg_zorva__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT p.no_delete FROM zorva.permissao_usuario p WHERE lower(p.usuario) = lower(session_user::text)
$$;

------------------------------------------------------------------------------
-- Session formats
------------------------------------------------------------------------------

-- Dates are written and read as ISO and typed input is read day first
-- (dd/mm/yyyy); numbers and month names use the C locale. Local time stays the server
-- machine's own (the cluster's TimeZone), as the ERP's server clock is.
-- CALL zorva.set_nls_parameters();
CREATE PROCEDURE zorva.set_nls_parameters()
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM set_config('DateStyle', 'ISO, DMY', false);
  PERFORM set_config('IntervalStyle', 'postgres', false);
  PERFORM set_config('lc_numeric', 'C', false);
  PERFORM set_config('lc_monetary', 'C', false);
  PERFORM set_config('lc_time', 'C', false);
END
$$;

------------------------------------------------------------------------------
-- User-facing text of a database error (package PKG_ERRO)
------------------------------------------------------------------------------

-- Texts shown to the user in place of a server message:
--   tipo 'R': chave is a constraint name, found quoted in the message
--   tipo 'T': chave is a LIKE pattern over the whole message
-- A constraint entry wins over a pattern; among several, the longest key.
CREATE TABLE zorva.mensagem_erro (
  tipo     char(1) NOT NULL CHECK (tipo IN ('R', 'T')),
  chave    varchar(200) NOT NULL,
  mensagem varchar(4000) NOT NULL,
  PRIMARY KEY (tipo, chave)
);
REVOKE INSERT, UPDATE, DELETE ON zorva.mensagem_erro FROM zorva_user;

INSERT INTO zorva.mensagem_erro (tipo, chave, mensagem) VALUES
  ('T', '%duplicate key value violates unique constraint%',
        'Registro já cadastrado.'),
  ('T', '%update or delete on table % violates foreign key constraint%',
        'Este registro não pode ser excluído ou alterado: há registros que dependem dele.'),
  ('T', '%insert or update on table % violates foreign key constraint%',
        'Registro relacionado não encontrado. Verifique os códigos informados.'),
  ('T', '%could not obtain lock on %',
        'Registro em uso por outro usuário. Tente novamente em instantes.'),
  ('T', '%canceling statement due to lock timeout%',
        'Registro em uso por outro usuário. Tente novamente em instantes.');

-- The message itself without what only a technician reads: the severity
-- prefix, the lines of detail, hint, context and query, and an "ORA-nnnnn: "
-- error number in front.
CREATE FUNCTION zorva.pkg_erro__texto_limpo(p_mensagem text) RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT regexp_replace(
           regexp_replace(
             regexp_replace(
               regexp_replace(p_mensagem, '^\s*(ERROR|ERRO|FATAL|PANIC|WARNING):\s+', ''),
               '\n\s*(DETAIL|HINT|CONTEXT|QUERY|STATEMENT|LINE [0-9]+|ORA-[0-9]{5}):.*$', ''),
             '^ORA-[0-9]{5}:\s*', ''),
           '\s+$', '')
$$;

-- The user-facing text for a raw error message.
CREATE FUNCTION zorva.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(
           (SELECT m.mensagem
              FROM zorva.mensagem_erro m
             WHERE (m.tipo = 'R' AND strpos(lower(p_mensagem), '"' || lower(m.chave) || '"') > 0)
                OR (m.tipo = 'T' AND p_mensagem LIKE m.chave)
             ORDER BY (m.tipo = 'R') DESC, length(m.chave) DESC, m.chave
             LIMIT 1),
           zorva.pkg_erro__texto_limpo(p_mensagem))
$$;

-- The user-facing text for a message raised by a database package.
CREATE FUNCTION zorva.pkg_erro__mensagem_pkg(p_mensagem text) RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT zorva.pkg_erro__mensagem_erro(p_mensagem)
$$;
