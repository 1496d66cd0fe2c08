-- The slaughter lots of a purchase order as its detail shows them: the lot list's derived
-- columns, the carcass price rows and their lookups, the live-weight negotiation per lot, the
-- receiving-order link and the package routines the lot page calls (the purchase quotas, price
-- releases and discount tables a lot's release checks come with the order's items). Nothing
-- here commits: the caller does.

------------------------------------------------------------------------------
-- Columns
------------------------------------------------------------------------------

-- TIPO_PROCEDENCIA of a receiving order: 'C' the origin is the owner entity, else the text in
-- PROCEDENCIA.
ALTER TABLE zorva_pec.ordem_compra_gado
  ADD COLUMN IF NOT EXISTS tipo_procedencia char(1);

-- ACERTO_POR_IDADE_ANIMAL: the settlements of the company group their lines by animal age.
ALTER TABLE zorva_pec.parametro_ordem_compra_gado
  ADD COLUMN IF NOT EXISTS acerto_por_idade_animal numeric(1) DEFAULT 0;

-- The states' names.
ALTER TABLE zorva_mat.estado
  ADD COLUMN IF NOT EXISTS descricao varchar(60);

-- The age group of a price row.
CREATE TABLE IF NOT EXISTS zorva_pec.idade (
  id_idade  numeric(10) PRIMARY KEY,
  descricao varchar(60) NOT NULL
);

-- The reasons chosen when a lot's unit price is changed.
CREATE TABLE IF NOT EXISTS zorva_pec.motivo_reclassificacao (
  id_motivo_reclassificacao numeric(10) PRIMARY KEY,
  descricao                 varchar(100) NOT NULL,
  ativo                     numeric(1) DEFAULT 1
);

-- The slaughter records of a lot and their occurrences (kilograms discounted at the slaughter).
CREATE TABLE IF NOT EXISTS zorva_pec.registro_abate (
  id_registro_abate numeric(10) PRIMARY KEY,
  id_lote_abate     numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  data              timestamp(0)
);
CREATE INDEX IF NOT EXISTS registro_abate_lote ON zorva_pec.registro_abate (id_lote_abate);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_registro_abate;

CREATE TABLE IF NOT EXISTS zorva_pec.registro_abate_ocorrencia (
  id_registro_abate_ocorrencia numeric(10) PRIMARY KEY,
  id_registro_abate            numeric(10) NOT NULL REFERENCES zorva_pec.registro_abate ON DELETE CASCADE,
  descricao                    varchar(100),
  desconto_quilos              numeric(12,3) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS registro_abate_ocorrencia_registro
  ON zorva_pec.registro_abate_ocorrencia (id_registro_abate);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_registro_abate_ocorrencia;

------------------------------------------------------------------------------
-- PKG_LOTE_ABATE: what the lot list shows of a lot
------------------------------------------------------------------------------

-- CURRAIS: the lot's pen numbers, in order, separated by commas.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__currais(p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT c.numero_curral, ', ' ORDER BY c.numero_curral)::varchar
    FROM zorva_pec.lote_abate_curral c
   WHERE c.id_lote_abate = p_id_lote_abate
$$;

-- NOME_PECUARISTA_LOTE: the owners of the receptions whose heads are in the lot's pens.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__nome_pecuarista_lote(p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT e.nome, ', ' ORDER BY e.nome)::varchar
    FROM zorva_pec.lote_abate_curral c
    JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
    JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
    JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade
   WHERE c.id_lote_abate = p_id_lote_abate
$$;

-- NOME_PECUARISTA: the owner of an order.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__nome_pecuarista(p_id_ordem_compra_gado numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT e.nome::varchar
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;

-- PROPRIEDADE_RURAL_LOTE: the properties of the receptions whose heads are in the lot's pens.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__propriedade_rural_lote(p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT p.descricao, ', ' ORDER BY p.descricao)::varchar
    FROM zorva_pec.lote_abate_curral c
    JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
    JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
    JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = r.id_propriedade_rural
   WHERE c.id_lote_abate = p_id_lote_abate
$$;

-- PROPRIEDADE_RURAL: the rural property of an order.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__propriedade_rural(p_id_ordem_compra_gado numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT p.descricao::varchar
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = o.id_propriedade_rural
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;

-- QUANTIDADE_GRAXARIA: heads of the lot sent to the rendering plant (price rows of a rendering
-- typification, carcass weight).
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__quantidade_graxaria(p_id_lote_abate numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(p.quantidade), 0)
    FROM zorva_pec.lote_abate_preco p
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
   WHERE p.id_lote_abate = p_id_lote_abate
     AND p.tipo_peso = 'M'
     AND t.graxaria = 1
$$;

-- LIBERAR_FATURAMENTO / DESFAZER_LIBERACAO_FATURAMENTO: the lot's release to billing. A lot in a
-- settlement that is not cancelled keeps its release.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__liberar_faturamento(p_id_lote_abate numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zorva_pec.lote_abate
     SET data_liberacao_fat = localtimestamp(0)
   WHERE id_lote_abate = p_id_lote_abate;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Lote de abate % não encontrado.', p_id_lote_abate USING ERRCODE = 'P0001';
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__desfazer_liberacao_faturamento(p_id_lote_abate numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT * FROM zorva_pec.acerto_lote al
               JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
              WHERE al.id_lote_abate = p_id_lote_abate AND a.cancelado = 0) THEN
    RAISE EXCEPTION 'O lote % está em um acerto.', p_id_lote_abate USING ERRCODE = 'P0001';
  END IF;
  UPDATE zorva_pec.lote_abate
     SET data_liberacao_fat = NULL, data_liberacao_fat_wf = NULL
   WHERE id_lote_abate = p_id_lote_abate;
END
$$;

------------------------------------------------------------------------------
-- Reference values of the price rows
------------------------------------------------------------------------------

-- PKG_INDICE.CIFRA_MOEDA: the currency sign of an index ('R$' for the real).
CREATE OR REPLACE FUNCTION zorva_fin.pkg_indice__cifra_moeda(p_codigo_indice numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT nullif(trim(i.sigla), '') FROM zorva_fin.indice i
                    WHERE i.codigo_indice = p_codigo_indice), 'R$')::varchar
$$;

-- PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE: a value discount of a weight class in
-- the index of an order (the stand-in keeps one value for every index).
CREATE OR REPLACE FUNCTION zorva_pec.pkg_classificacao_pesagem__valor_desconto_por_indice(
  p_id_classificacao_pesagem numeric, p_codigo_indice numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT c.percentual_desconto
    FROM zorva_pec.classificacao_pesagem c
   WHERE c.id_classificacao_pesagem = p_id_classificacao_pesagem
$$;

------------------------------------------------------------------------------
-- The order's daily purchase limit and its receiving order
------------------------------------------------------------------------------

-- PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC: the day of the order's slaughter takes
-- again, as what was bought, the value of the priced lots of its orders beyond "PE" and "CA"
-- that are not cancelled for billing, and the cash still available from it. A day without a
-- purchase-cash row is left alone.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_alcada_compra_diaria__reprocessa_saldo_pela_oc(
  p_codigo_empresa numeric, p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_dia      date;
  v_comprado numeric;
BEGIN
  SELECT o.data_abate::date INTO v_dia
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado;
  IF v_dia IS NULL THEN
    RETURN;
  END IF;
  SELECT coalesce(round(sum(p.peso_liquido * p.valor_unitario
                  / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@'
                         THEN 15 ELSE 1 END), 2), 0)
    INTO v_comprado
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = o.id_ordem_compra_gado
    JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = l.id_lote_abate
   WHERE o.codigo_empresa = p_codigo_empresa
     AND o.data_abate::date = v_dia
     AND o.situacao NOT IN ('PE', 'CA')
     AND coalesce(l.situacao, 'A') <> 'C'
     AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END;
  UPDATE zorva_pec.alcada_compra_diaria a
     SET valor_comprado = v_comprado,
         caixa_disponivel = coalesce(a.caixa_previsto, 0) - v_comprado
   WHERE a.codigo_empresa = p_codigo_empresa
     AND a.data::date = v_dia;
END
$$;

-- PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO / DESVINCULAR_ORDEM_RECEBIMENTO: a purchase
-- order takes or leaves a receiving order (TIPO_REGISTRO 'R') that no other order has.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__vincular_ordem_recebimento(
  p_id_ordem_compra_gado numeric, p_id_ordem_recebimento numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT * FROM zorva_pec.ordem_compra_gado r
                  WHERE r.id_ordem_compra_gado = p_id_ordem_recebimento AND r.tipo_registro = 'R') THEN
    RAISE EXCEPTION 'Ordem de Recebimento % não encontrada.', p_id_ordem_recebimento USING ERRCODE = 'P0001';
  END IF;
  IF EXISTS (SELECT * FROM zorva_pec.ordem_compra_gado o
              WHERE o.id_ordem_recebimento = p_id_ordem_recebimento
                AND o.id_ordem_compra_gado <> p_id_ordem_compra_gado) THEN
    RAISE EXCEPTION 'Ordem de Recebimento % já vinculada a outra Ordem de Compra.', p_id_ordem_recebimento
      USING ERRCODE = 'P0001';
  END IF;
  UPDATE zorva_pec.ordem_compra_gado
     SET id_ordem_recebimento = p_id_ordem_recebimento
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__desvincular_ordem_recebimento(
  p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zorva_pec.ordem_compra_gado
     SET id_ordem_recebimento = NULL
   WHERE id_ordem_compra_gado = p_id_ordem_compra_gado;
END
$$;

------------------------------------------------------------------------------
-- Price rows of a lot from its live-weight negotiation
------------------------------------------------------------------------------

-- PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE: the live-weight rows ('V') of a lot take
-- the lot's farm weight less the slaughter discounts, shared among them by their heads, and
-- the lot's negotiated yield.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_gado__gerar_lote_abate_preco_lote(p_id_lote_abate numeric)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_peso       numeric;
  v_rendimento numeric;
  v_cabecas    numeric;
BEGIN
  SELECT coalesce(l.peso_fazenda, 0)
         - coalesce((SELECT sum(o.desconto_quilos)
                       FROM zorva_pec.registro_abate r
                       JOIN zorva_pec.registro_abate_ocorrencia o ON o.id_registro_abate = r.id_registro_abate
                      WHERE r.id_lote_abate = l.id_lote_abate), 0),
         l.rendimento_negociado
    INTO v_peso, v_rendimento
    FROM zorva_pec.lote_abate l
   WHERE l.id_lote_abate = p_id_lote_abate;
  SELECT sum(p.quantidade) INTO v_cabecas
    FROM zorva_pec.lote_abate_preco p
   WHERE p.id_lote_abate = p_id_lote_abate AND p.tipo_peso = 'V' AND p.quantidade > 0;
  IF coalesce(v_cabecas, 0) = 0 THEN
    RETURN;
  END IF;
  UPDATE zorva_pec.lote_abate_preco p
     SET peso = round(greatest(v_peso, 0) * p.quantidade / v_cabecas, 3),
         percentual_aproveitamento = coalesce(v_rendimento, p.percentual_aproveitamento),
         peso_liquido = round((round(greatest(v_peso, 0) * p.quantidade / v_cabecas, 3)
                               * (1 - coalesce(p.desconto, 0) / 100))
                              * coalesce(v_rendimento, p.percentual_aproveitamento, 100) / 100
                              - coalesce(p.desconto_peso, 0), 3)
   WHERE p.id_lote_abate = p_id_lote_abate AND p.tipo_peso = 'V' AND p.quantidade > 0;
END
$$;
