-- The day's slaughter schedule of a production line (moving a lot in the sequence, the export
-- history of the schedules), the reclassification of a lot's carcass weighings and the closing of
-- its weighing with the animals dead in transit and in quarantine. Nothing here commits: the
-- caller does.

------------------------------------------------------------------------------
-- Columns
------------------------------------------------------------------------------

-- FECHAMENTO_ESCALA_ABATE 1: a day's schedule no longer moves once a carcass of the company was
-- weighed that day. UTILIZA_DESCLASSIFICACAO_BANDA 1: side B of a carcass is typified and
-- qualified apart. TIPIFICACAO_MORTOS / TIPIFICACAO_SEQUESTRO: the typifications that mark a
-- carcass of an animal dead in transit / in quarantine.
ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS fechamento_escala_abate        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_desclassificacao_banda numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipificacao_mortos             numeric(10),
  ADD COLUMN IF NOT EXISTS tipificacao_sequestro          numeric(10);

-- The animals of the lot dead in transit and in quarantine, as the weighing's close confirmed them.
ALTER TABLE zorva_pec.lote_abate
  ADD COLUMN IF NOT EXISTS qtde_mortos_viagem    numeric(10),
  ADD COLUMN IF NOT EXISTS qtde_mortos_sequestro numeric(10);

-- What the pen's keeper noted of the pen's animals.
ALTER TABLE zorva_pec.lote_abate_curral
  ADD COLUMN IF NOT EXISTS observacao varchar(200);

-- The schedule of a day and line is read by date within the orders' lots.
CREATE INDEX IF NOT EXISTS lote_abate_data_sequencia ON zorva_pec.lote_abate (data, sequencia);

------------------------------------------------------------------------------
-- The export of the day's schedules to the national meat institute (schema INAC, which the
-- institute's own database user "INAC" owns at the plants that export). Read only here.
------------------------------------------------------------------------------
CREATE SCHEMA IF NOT EXISTS inac AUTHORIZATION zorva;
GRANT USAGE ON SCHEMA inac TO zorva_user;

CREATE TABLE IF NOT EXISTS inac.historico_exportacao_escala (
  id_historico_exportacao numeric(10) PRIMARY KEY,
  codigo_empresa          numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  data_abate              timestamp(0) NOT NULL,
  data_exportacao         timestamp(0) DEFAULT localtimestamp(0)
);
CREATE INDEX IF NOT EXISTS historico_exportacao_escala_dia
  ON inac.historico_exportacao_escala (codigo_empresa, data_abate);
GRANT SELECT ON inac.historico_exportacao_escala TO zorva_user;
-- Like the ERP's own tables, it answers only connections that passed the role's password check.
ALTER TABLE inac.historico_exportacao_escala ENABLE ROW LEVEL SECURITY;
CREATE POLICY sessao_habilitada ON inac.historico_exportacao_escala
  USING (zorva.conexao_habilitada()) WITH CHECK (zorva.conexao_habilitada());

------------------------------------------------------------------------------
-- PKG_LOTE_ABATE
------------------------------------------------------------------------------

-- OBSERVACAO_CURRAIS: the notes of the lot's pens, "pen: note", in pen order.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__observacao_currais(p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(c.numero_curral || ': ' || c.observacao, '; ' ORDER BY c.numero_curral, c.id_lote_abate_curral)::varchar
    FROM zorva_pec.lote_abate_curral c
   WHERE c.id_lote_abate = p_id_lote_abate
     AND c.observacao IS NOT NULL
$$;

-- The lot moves one place in the day's schedule of its company and line (p_passo 1: later, -1:
-- earlier), trading sequences with its neighbour; the first lot does not advance and the last
-- does not delay. The day's lots are locked in the schedule's order, so two clerks moving lots of
-- one day take turns. Two lots of one sequence are told apart by their numbers, as the schedule
-- lists them: the one moved takes the place next to its neighbour.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__move_abate(p_id_lote_abate numeric, p_data timestamp,
                                                               p_codigo_empresa numeric,
                                                               p_id_linha_producao numeric, p_passo integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_ids numeric[];
  v_seqs numeric[];
  v_pos integer;
  v_outro integer;
BEGIN
  SELECT array_agg(x.id_lote_abate ORDER BY x.sequencia NULLS LAST, x.numero_lote, x.id_lote_abate),
         array_agg(x.sequencia ORDER BY x.sequencia NULLS LAST, x.numero_lote, x.id_lote_abate)
    INTO v_ids, v_seqs
    FROM (SELECT l.id_lote_abate, l.sequencia, l.numero_lote
            FROM zorva_pec.lote_abate l
            JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
           WHERE l.data >= p_data::date AND l.data < p_data::date + 1
             AND o.codigo_empresa = p_codigo_empresa
             AND (o.id_linha_producao = p_id_linha_producao OR p_id_linha_producao = 0)
           ORDER BY l.id_lote_abate
             FOR UPDATE OF l) x;
  v_pos := array_position(v_ids, p_id_lote_abate);
  IF v_pos IS NULL THEN
    RAISE EXCEPTION 'O lote % não está na escala de abate do dia %.', p_id_lote_abate, to_char(p_data, 'DD/MM/YYYY')
      USING ERRCODE = 'P0001';
  END IF;
  v_outro := v_pos + p_passo;
  IF v_outro < 1 OR v_outro > array_length(v_ids, 1) THEN
    RETURN;
  END IF;
  IF v_seqs[v_pos] IS DISTINCT FROM v_seqs[v_outro] THEN
    UPDATE zorva_pec.lote_abate SET sequencia = v_seqs[v_outro] WHERE id_lote_abate = v_ids[v_pos];
    UPDATE zorva_pec.lote_abate SET sequencia = v_seqs[v_pos] WHERE id_lote_abate = v_ids[v_outro];
  ELSE
    UPDATE zorva_pec.lote_abate SET sequencia = greatest(coalesce(v_seqs[v_outro], 0) + p_passo, 1)
     WHERE id_lote_abate = v_ids[v_pos];
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__retarda_abate(p_id_lote_abate numeric, p_data timestamp,
                                                                  p_codigo_empresa numeric,
                                                                  p_id_linha_producao numeric)
RETURNS void
LANGUAGE sql AS $$
  SELECT zorva_pec.pkg_lote_abate__move_abate(p_id_lote_abate, p_data, p_codigo_empresa, p_id_linha_producao, 1)
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__adianta_abate(p_id_lote_abate numeric, p_data timestamp,
                                                                  p_codigo_empresa numeric,
                                                                  p_id_linha_producao numeric)
RETURNS void
LANGUAGE sql AS $$
  SELECT zorva_pec.pkg_lote_abate__move_abate(p_id_lote_abate, p_data, p_codigo_empresa, p_id_linha_producao, -1)
$$;

-- ENCERRAR_PESAGEM: the lot's weighing is closed now by the session's user. A lot of another
-- company, or one closed already, is refused.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__encerrar_pesagem(p_id_lote_abate numeric,
                                                                     p_codigo_empresa numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zorva_pec.lote_abate l
     SET data_encerramento = localtimestamp(0), usuario_encerramento = upper(session_user::text)
    FROM zorva_pec.ordem_compra_gado o
   WHERE l.id_lote_abate = p_id_lote_abate
     AND o.id_ordem_compra_gado = l.id_ordem_compra_gado
     AND o.codigo_empresa = p_codigo_empresa
     AND l.data_encerramento IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'O lote % da empresa % não está aberto para encerramento.', p_id_lote_abate, p_codigo_empresa
      USING ERRCODE = 'P0001';
  END IF;
END
$$;

------------------------------------------------------------------------------
-- PKG_CARCACA_PESAGEM
------------------------------------------------------------------------------

-- ATUALIZA_BONUS_TIPIFICACAO: the plant's typification bonuses of the lot, brought up to date
-- before its weighing closes. The stand-in keeps no bonus rule of its own: it checks that the lot
-- is one of the company's and leaves the lot's prices as they are.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_carcaca_pesagem__atualiza_bonus_tipificacao(p_id_lote_abate numeric,
                                                                                    p_codigo_empresa numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM zorva_pec.lote_abate l
                   JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                  WHERE l.id_lote_abate = p_id_lote_abate AND o.codigo_empresa = p_codigo_empresa) THEN
    RAISE EXCEPTION 'Lote de abate % não encontrado na empresa %.', p_id_lote_abate, p_codigo_empresa
      USING ERRCODE = 'P0001';
  END IF;
END
$$;

-- RECLASSIFICA: a carcass weighing of the lot takes the species, typifications and qualities the
-- weighing clerk gave and the weight class of its stored weight for that species in the lot's
-- company, and is marked reclassified; its slaughter record (when it has one) takes the same
-- species, typifications and qualities. The lot row is locked first and everything after it is
-- read then, so a close of the lot's weighing and a reclassification take turns. Both rows are
-- written in replication mode, which is switched off again whatever happens. The result says
-- what happened: 'R' written (with the class), 'C' no class holds the weight (nothing written;
-- the species, the weight and the company for the message), 'P' the weighing is not in the lot.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_carcaca_pesagem__reclassifica(
  p_id_lote_abate numeric, p_id_carcaca_pesagem numeric, p_id_especie_gado numeric,
  p_id_tipificacao_gado numeric, p_id_qualidade_carcaca numeric,
  p_id_tipificacao_gado_b numeric, p_id_qualidade_carcaca_b numeric,
  OUT situacao char(1), OUT id_classificacao_pesagem numeric, OUT descricao_especie varchar,
  OUT peso_total numeric, OUT codigo_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM FROM zorva_pec.lote_abate l WHERE l.id_lote_abate = p_id_lote_abate FOR UPDATE;
  SELECT o.codigo_empresa, coalesce(c.peso1, 0) + coalesce(c.peso2, 0),
         (SELECT e.id_especie_gado || '-' || e.descricao FROM zorva_pec.especie_gado e
           WHERE e.id_especie_gado = p_id_especie_gado)
    INTO codigo_empresa, peso_total, descricao_especie
    FROM zorva_pec.carcaca_pesagem c
    JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
   WHERE c.id_carcaca_pesagem = p_id_carcaca_pesagem
     AND c.id_lote_abate = p_id_lote_abate;
  IF NOT FOUND THEN
    situacao := 'P';
    RETURN;
  END IF;
  SELECT k.id_classificacao_pesagem INTO id_classificacao_pesagem
    FROM zorva_pec.classificacao_pesagem k
   WHERE peso_total BETWEEN k.peso_inicial AND k.peso_final
     AND k.ativo = 1
     AND k.id_especie_gado = p_id_especie_gado
     AND k.codigo_empresa = pkg_carcaca_pesagem__reclassifica.codigo_empresa
   ORDER BY k.id_classificacao_pesagem
   LIMIT 1;
  IF id_classificacao_pesagem IS NULL THEN
    situacao := 'C';
    RETURN;
  END IF;
  PERFORM zorva.pkg_rpl__enable_replication_mode();
  BEGIN
    UPDATE zorva_pec.carcaca_pesagem
       SET id_classificacao_pesagem = pkg_carcaca_pesagem__reclassifica.id_classificacao_pesagem,
           id_qualidade_carcaca = p_id_qualidade_carcaca, id_tipificacao_gado = p_id_tipificacao_gado,
           id_especie_gado = p_id_especie_gado, id_tipificacao_gado_b = p_id_tipificacao_gado_b,
           id_qualidade_carcaca_b = p_id_qualidade_carcaca_b, modificado = 1
     WHERE carcaca_pesagem.id_carcaca_pesagem = p_id_carcaca_pesagem;
    UPDATE zorva_pec.registro_abate
       SET id_especie = p_id_especie_gado, id_qualidade = p_id_qualidade_carcaca,
           id_qualidade_b = p_id_qualidade_carcaca_b, id_tipificacao = p_id_tipificacao_gado,
           id_tipificacao_b = p_id_tipificacao_gado_b
     WHERE registro_abate.id_carcaca_pesagem = p_id_carcaca_pesagem;
  EXCEPTION WHEN OTHERS THEN
    PERFORM zorva.pkg_rpl__disable_replication_mode();
    RAISE;
  END;
  PERFORM zorva.pkg_rpl__disable_replication_mode();
  situacao := 'R';
END
$$;
