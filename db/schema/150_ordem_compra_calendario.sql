-- What the purchase-order list and its slaughter calendar read besides the
-- order itself: production lines, currencies, slaughter destinations,
-- carriers, buyers with their rights, the approval rights, the order's
-- monitoring requests, the slaughter forecast of a line and day, the
-- property distances, and the order columns of the detail window.

------------------------------------------------------------------------------
-- Production lines (ZORVA_PCP.LINHA_PRODUCAO). TIPO_PROCESSO 'M': a line
-- that slaughters the cattle bought.
------------------------------------------------------------------------------
CREATE TABLE zorva_pcp.linha_producao (
  id_linha_producao          numeric(10) PRIMARY KEY,
  codigo_empresa             numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  descricao                  varchar(100) NOT NULL,
  ativa                      numeric(1) DEFAULT 1,
  tipo_processo              char(1) DEFAULT 'M',
  pesagem_item_recebimento   numeric(1) DEFAULT 0,
  utiliza_integ_api_morlenta numeric(1) DEFAULT 0
);

-- Currencies of the orders (ZORVA_FIN.INDICE).
CREATE TABLE IF NOT EXISTS zorva_fin.indice (
  codigo_indice numeric(5) PRIMARY KEY,
  descricao     varchar(60) NOT NULL,
  sigla         varchar(10)
);

CREATE TABLE zorva_pec.destino_abate (
  id_destino_abate             numeric(10) PRIMARY KEY,
  sigla                        varchar(10),
  descricao                    varchar(100) NOT NULL,
  exige_conferencia_assinatura numeric(1) DEFAULT 0
);

CREATE TABLE IF NOT EXISTS zorva_ven.transportadora (
  sequencial_transportadora numeric(10) PRIMARY KEY,
  razao_social              varchar(100) NOT NULL,
  cnpj                      varchar(18)
);

-- The buyer employees and what each may do on an order.
CREATE TABLE IF NOT EXISTS zorva_rh.funcionario (
  codigo_funcionario numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS username                     varchar(63),
  ADD COLUMN IF NOT EXISTS nome                         varchar(100),
  ADD COLUMN IF NOT EXISTS data_demissao                timestamp(0),
  ADD COLUMN IF NOT EXISTS permissao_ordem_compra_gado  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_alterar_precos_lote  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cancelar_ordem_compra_gado   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS altera_tab_desconto_gado     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS alterar_valor_negociado      numeric(1) DEFAULT 0;

-- Users who approve the purchase orders of a company.
CREATE TABLE zorva_pec.permissao_aprovacao (
  codigo_empresa numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  usuario        varchar(63) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

ALTER TABLE zorva_pec.parametro_ordem_compra_gado
  ADD COLUMN IF NOT EXISTS utiliza_integracao_niceplanet numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS niceplanet_codigo_unidade     varchar(30);

ALTER TABLE zorva_pec.pecuarista
  ADD COLUMN IF NOT EXISTS possui_cnpj numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Monitoring requests of an order: STATUS 'L' released, 'B' blocked, 'A'
-- under analysis. The latest request tells the order's status.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.ordem_compra_monitoramento (
  id_ordem_compra_monitoramento numeric(10) PRIMARY KEY,
  id_ordem_compra_gado          numeric(10) NOT NULL
                                  REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  data_solicitacao              timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  status                        char(1) NOT NULL CHECK (status IN ('L', 'B', 'A')),
  observacao                    varchar(4000)
);
CREATE INDEX ordem_compra_monitoramento_ordem
  ON zorva_pec.ordem_compra_monitoramento (id_ordem_compra_gado, data_solicitacao);
CREATE SEQUENCE zorva_pec.sq_ordem_compra_monitoramento;

-- "Liberado", "Bloqueado", "Em Análise", or "Não Solicitado" without a request.
CREATE FUNCTION zorva_pec.pkg_ordem_compra_monitoramento__status_monitoramento(p_id_ordem_compra_gado numeric)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce((SELECT CASE m.status WHEN 'L' THEN 'Liberado'
                                        WHEN 'B' THEN 'Bloqueado'
                                        WHEN 'A' THEN 'Em Análise' END
                     FROM zorva_pec.ordem_compra_monitoramento m
                    WHERE m.id_ordem_compra_gado = p_id_ordem_compra_gado
                    ORDER BY m.data_solicitacao DESC, m.id_ordem_compra_monitoramento DESC
                    LIMIT 1), 'Não Solicitado')::varchar
$$;

------------------------------------------------------------------------------
-- Slaughter forecast of a production line and day: SITUACAO 'F' closed,
-- 'P' open. A day without a forecast row is open.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.escala_abate_previsao (
  id_linha_producao numeric(10) NOT NULL REFERENCES zorva_pcp.linha_producao,
  data_abate        date NOT NULL,
  situacao          char(1) NOT NULL DEFAULT 'P' CHECK (situacao IN ('P', 'F')),
  usuario           varchar(63),
  data_alteracao    timestamp(0),
  PRIMARY KEY (id_linha_producao, data_abate)
);

CREATE FUNCTION zorva_pec.pkg_escala_ordem_compra__situacao_previsao_empresa(p_id_linha_producao numeric,
                                                                             p_data_abate timestamp)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce((SELECT e.situacao FROM zorva_pec.escala_abate_previsao e
                    WHERE e.id_linha_producao = p_id_linha_producao
                      AND e.data_abate = p_data_abate::date), 'P')::varchar
$$;

-- Distance of a rural property to the company's plant: 'T' dirt road, 'A'
-- asphalt; 0 for an unknown property.
CREATE FUNCTION zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(p_id_propriedade_rural numeric,
                                                                                    p_codigo_empresa numeric,
                                                                                    p_tipo text)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce((SELECT CASE p_tipo WHEN 'T' THEN p.distancia_terra
                                      WHEN 'A' THEN p.distancia_asfalto END
                     FROM zorva_pec.propriedade_rural p
                    WHERE p.id_propriedade_rural = p_id_propriedade_rural), 0)
$$;
