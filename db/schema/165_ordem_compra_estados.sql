-- Moving a purchase order through its situations: the moves of the order
-- package (close, cancel, approve, calculate, their undos and the opening of a
-- modification of an approved order), the working days of a company over its
-- holidays, and the monitoring number that the approval document carries.

------------------------------------------------------------------------------
-- Holidays of a company (CODIGO_EMPRESA null: of every company) and the
-- working days: Monday to Friday that are no holiday.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva.feriado (
  id_feriado     numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4),
  data           date NOT NULL,
  descricao      varchar(100)
);
CREATE INDEX IF NOT EXISTS feriado_data ON zorva.feriado (data, codigo_empresa);
CREATE SEQUENCE IF NOT EXISTS zorva.sq_feriado;

-- Whether a day is a working day of the company.
CREATE OR REPLACE FUNCTION zorva.dia_util_empresa(p_codigo_empresa numeric, p_data date)
RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT extract(isodow FROM p_data) < 6
     AND NOT EXISTS (SELECT FROM zorva.feriado f
                      WHERE f.data = p_data
                        AND (f.codigo_empresa IS NULL OR f.codigo_empresa = p_codigo_empresa))
$$;

-- DIAS_UTEIS: the number of working days of the company from the first to the
-- last day, both included (0 when the last comes before the first).
CREATE OR REPLACE FUNCTION zorva.dias_uteis(p_codigo_empresa numeric, p_data_inicial timestamp,
                                            p_data_final timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT count(*)::numeric
    FROM generate_series(p_data_inicial::date, p_data_final::date, interval '1 day') AS d(dia)
   WHERE zorva.dia_util_empresa(p_codigo_empresa, d.dia::date)
$$;

-- PKG_FINANCEIRO.DIA_UTIL: the day itself when it is a working day of the
-- company, else the next working day (at midnight).
CREATE OR REPLACE FUNCTION zorva_fin.pkg_financeiro__dia_util(p_codigo_empresa numeric, p_data timestamp)
RETURNS timestamp
LANGUAGE plpgsql STABLE PARALLEL SAFE
AS $$
BEGIN
  -- day by day from the date, up to a year: the first working day ends the search
  FOR i IN 0..366 LOOP
    IF zorva.dia_util_empresa(p_codigo_empresa, p_data::date + i) THEN
      RETURN (p_data::date + i)::timestamp;
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;

------------------------------------------------------------------------------
-- What the approval document of an order reads beside the order.
------------------------------------------------------------------------------
ALTER TABLE zorva_pec.ordem_compra_monitoramento
  ADD COLUMN IF NOT EXISTS id_monitoramento varchar(60);

------------------------------------------------------------------------------
-- The moves of an order (PKG_ORDEM_COMPRA_GADO). Each changes SITUACAO from
-- the situations it accepts and refuses the others; the client reads the
-- situation back afterwards.
------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado numeric, p_de text[],
                                                                 p_para text, p_acao text)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_situacao varchar;
BEGIN
  SELECT o.situacao INTO v_situacao
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra % não encontrada.', p_id_ordem_compra_gado USING ERRCODE = 'P0001';
  END IF;
  IF NOT v_situacao = ANY (p_de) THEN
    RAISE EXCEPTION 'Não é possível %: a Ordem de Compra % está %.', p_acao, p_id_ordem_compra_gado,
                    lower(zorva_pec.pkg_ordem_compra_gado__descricao_situacao(v_situacao))
      USING ERRCODE = 'P0001';
  END IF;
  UPDATE zorva_pec.ordem_compra_gado
     SET situacao = p_para
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__fechar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE sql
AS $$
  SELECT zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['PE'], 'FE', 'fechar');
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__desfazer_fechar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE sql
AS $$
  SELECT zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['FE'], 'PE', 'desfazer o fechamento');
$$;

-- A cancelled order has no reception and no producer invoice.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__cancelar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  IF EXISTS (SELECT FROM zorva_pec.recebimento_gado r WHERE r.id_ordem_compra_gado = p_id_ordem_compra_gado)
     OR EXISTS (SELECT FROM zorva_pec.nota_fiscal_produtor n
                 WHERE n.id_ordem_compra_gado = p_id_ordem_compra_gado) THEN
    RAISE EXCEPTION 'Ordem de Compra % possui recebimento ou nota fiscal do produtor.', p_id_ordem_compra_gado
      USING ERRCODE = 'P0001';
  END IF;
  PERFORM zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['PE', 'FE', 'AP'], 'CA', 'cancelar');
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__desfazer_cancelar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE sql
AS $$
  SELECT zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['CA'], 'PE',
                                               'desfazer o cancelamento');
$$;

-- Approving records who approved and when; undoing it clears them.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__aprovar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['FE'], 'AP', 'aprovar');
  UPDATE zorva_pec.ordem_compra_gado
     SET data_aprovacao = localtimestamp(0), usuario_aprovacao = session_user
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__desfazer_aprovar(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['AP'], 'FE', 'desfazer a aprovação');
  UPDATE zorva_pec.ordem_compra_gado
     SET data_aprovacao = NULL, usuario_aprovacao = NULL
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;

-- The settlement of a received order is calculated for the order's company.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__calcular(p_id_ordem_compra_gado numeric,
                                                                     p_codigo_empresa numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM zorva_pec.ordem_compra_gado o
                  WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
                    AND o.codigo_empresa = p_codigo_empresa) THEN
    RAISE EXCEPTION 'Ordem de Compra % não pertence à empresa %.', p_id_ordem_compra_gado, p_codigo_empresa
      USING ERRCODE = 'P0001';
  END IF;
  PERFORM zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['RE'], 'AC', 'calcular');
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__desfazer_calcular(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE sql
AS $$
  SELECT zorva_pec.pkg_ordem_compra_gado__move(p_id_ordem_compra_gado, ARRAY['AC'], 'RE', 'desfazer o cálculo');
$$;

-- GERA_LOG_MODIFICAO_OC: opens a new modification of an approved (or already
-- reopened) order and records it as the order's open one (ID_MODIFICA_OC).
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_modifica_oc;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__gera_log_modificao_oc(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_situacao varchar;
  v_modifica numeric;
BEGIN
  SELECT o.situacao INTO v_situacao
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
     FOR UPDATE;
  IF NOT FOUND OR v_situacao NOT IN ('AP', 'FE') THEN
    RAISE EXCEPTION 'Ordem de Compra % não pode ser modificada.', p_id_ordem_compra_gado USING ERRCODE = 'P0001';
  END IF;
  v_modifica := nextval('zorva_pec.sq_modifica_oc');
  INSERT INTO zorva_pec.modifica_oc (id_modifica_oc, id_ordem_compra_gado, usuario)
  VALUES (v_modifica, p_id_ordem_compra_gado, session_user);
  UPDATE zorva_pec.ordem_compra_gado
     SET id_modifica_oc = v_modifica
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;
