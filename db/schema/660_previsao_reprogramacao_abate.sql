-- The slaughter forecast of a production line and day closed and reopened from the purchase-order
-- list, and the daily purchase cash of a day adjusted after an order moved to another slaughter
-- date.

-- PKG_ESCALA_ORDEM_COMPRA.FECHAR_PREVISAO_ESCALA / REABRIR_PREVISAO_ESCALA: the forecast of the
-- line and day becomes closed ('F') or open ('P'), with who changed it and when. They never
-- commit: the caller's transaction holds the change with its checks.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_escala_ordem_compra__grava_previsao_escala(
  p_id_linha_producao numeric, p_data_abate timestamp, p_situacao text)
RETURNS void
LANGUAGE sql AS $$
  INSERT INTO zorva_pec.escala_abate_previsao (id_linha_producao, data_abate, situacao, usuario, data_alteracao)
  VALUES (p_id_linha_producao, p_data_abate::date, p_situacao, upper(session_user), localtimestamp(0))
  ON CONFLICT (id_linha_producao, data_abate)
  DO UPDATE SET situacao = excluded.situacao, usuario = excluded.usuario, data_alteracao = excluded.data_alteracao
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_escala_ordem_compra__fechar_previsao_escala(
  p_id_linha_producao numeric, p_data_abate timestamp)
RETURNS void
LANGUAGE sql AS $$
  SELECT zorva_pec.pkg_escala_ordem_compra__grava_previsao_escala(p_id_linha_producao, p_data_abate, 'F')
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_escala_ordem_compra__reabrir_previsao_escala(
  p_id_linha_producao numeric, p_data_abate timestamp)
RETURNS void
LANGUAGE sql AS $$
  SELECT zorva_pec.pkg_escala_ordem_compra__grava_previsao_escala(p_id_linha_producao, p_data_abate, 'P')
$$;

-- PKG_ALCADA_COMPRA_DIARIA.AJUSTA_SALDO_NA_DATA: the company's day takes again, as what was
-- bought, the value of the priced lots of its orders slaughtered that day beyond "PE" and "CA"
-- that are not cancelled for billing, and the cash still available from it. A day without a
-- purchase-cash row is left alone. REPROCESSA_SALDO_PELA_OC adjusts the day of an order's
-- slaughter with it.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_alcada_compra_diaria__ajusta_saldo_na_data(
  p_codigo_empresa numeric, p_data timestamp)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_comprado numeric;
BEGIN
  IF p_data IS NULL THEN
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
     AND o.data_abate >= p_data::date
     AND o.data_abate < p_data::date + 1
     AND o.situacao NOT IN ('PE', 'CA')
     AND coalesce(l.situacao, 'A') <> 'C'
     AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END;
  UPDATE zorva_pec.alcada_compra_diaria a
     SET valor_comprado = v_comprado,
         caixa_disponivel = coalesce(a.caixa_previsto, 0) - v_comprado
   WHERE a.codigo_empresa = p_codigo_empresa
     AND a.data >= p_data::date
     AND a.data < p_data::date + 1;
END
$$;

CREATE OR REPLACE FUNCTION zorva_pec.pkg_alcada_compra_diaria__reprocessa_saldo_pela_oc(
  p_codigo_empresa numeric, p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE sql AS $$
  SELECT zorva_pec.pkg_alcada_compra_diaria__ajusta_saldo_na_data(p_codigo_empresa, o.data_abate)
    FROM zorva_pec.ordem_compra_gado o
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;
