-- The socio-environmental monitoring requests of an order's rural properties as the monitoring
-- service answers them: the request (its id at the service, who asked and when, its situation and
-- message) and, once answered, the monitoring (its TAC number, the verdict and the result's
-- details). A request made outside an order has no order; the order's properties reach it.

ALTER TABLE zorva_pec.ordem_compra_monitoramento
  ALTER COLUMN id_ordem_compra_gado DROP NOT NULL,
  DROP CONSTRAINT IF EXISTS ordem_compra_monitoramento_status_check,
  ALTER COLUMN status DROP NOT NULL,
  ALTER COLUMN status TYPE varchar(100),
  ADD COLUMN IF NOT EXISTS id_propriedade_rural numeric(10) REFERENCES zorva_pec.propriedade_rural,
  ADD COLUMN IF NOT EXISTS id_solicitacao varchar(60),
  ADD COLUMN IF NOT EXISTS usuario_solicitacao varchar(63),
  -- 0 "Em Aberto", 1 "Em Análise", 2 "Respondida", 3 "Dados Insuficientes"
  ADD COLUMN IF NOT EXISTS situacao_solicitacao numeric(1),
  ADD COLUMN IF NOT EXISTS mensagem varchar(4000),
  ADD COLUMN IF NOT EXISTS data_conclusao timestamp(0),
  -- 0 "Em Aberto", 1 "Liberado", 2 "Alerta", 3 "Bloqueado"
  ADD COLUMN IF NOT EXISTS situacao_monitoramento numeric(1),
  ADD COLUMN IF NOT EXISTS bioma varchar(100),
  ADD COLUMN IF NOT EXISTS latitude varchar(30),
  ADD COLUMN IF NOT EXISTS longitude varchar(30),
  ADD COLUMN IF NOT EXISTS coordenadas_alteradas varchar(10),
  ADD COLUMN IF NOT EXISTS parecer varchar(4000),
  ADD COLUMN IF NOT EXISTS tipo_monitoramento varchar(100),
  ADD COLUMN IF NOT EXISTS data_monitoramento timestamp(0),
  ADD COLUMN IF NOT EXISTS anotacoes varchar(4000),
  ADD COLUMN IF NOT EXISTS latitude_decimal varchar(30),
  ADD COLUMN IF NOT EXISTS longitude_decimal varchar(30),
  ADD COLUMN IF NOT EXISTS id_smba varchar(60),
  ADD COLUMN IF NOT EXISTS comercializacao varchar(10),
  ADD COLUMN IF NOT EXISTS data_cadastro_partida timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_alteracao_pertida varchar(100),
  ADD COLUMN IF NOT EXISTS blockchainhash varchar(200),
  ADD COLUMN IF NOT EXISTS analise_cartografica_compl varchar(4000),
  ADD COLUMN IF NOT EXISTS analise_cartografica_parecer varchar(4000),
  ADD COLUMN IF NOT EXISTS link_pdf_resultado varchar(1000),
  ADD CONSTRAINT ordem_compra_monitoramento_situacao_check
    CHECK (situacao_solicitacao BETWEEN 0 AND 3 AND situacao_monitoramento BETWEEN 0 AND 3);
CREATE INDEX IF NOT EXISTS ordem_compra_monitoramento_propriedade
  ON zorva_pec.ordem_compra_monitoramento (id_propriedade_rural);

-- The order's status for the calendar's banner, from its newest request: "Liberado", "Alerta" or
-- "Bloqueado" by the verdict of an answered one, "Em Análise" while it is open or in analysis,
-- "Dados Insuficientes"; "Não Solicitado" without a request.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_ordem_compra_monitoramento__status_monitoramento(p_id_ordem_compra_gado numeric)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce((SELECT CASE WHEN m.situacao_solicitacao = 2 THEN
                                 CASE m.situacao_monitoramento WHEN 1 THEN 'Liberado'
                                                               WHEN 2 THEN 'Alerta'
                                                               WHEN 3 THEN 'Bloqueado'
                                                               ELSE 'Em Análise' END
                               WHEN m.situacao_solicitacao = 3 THEN 'Dados Insuficientes'
                               ELSE 'Em Análise' END
                     FROM zorva_pec.ordem_compra_monitoramento m
                    WHERE m.id_ordem_compra_gado = p_id_ordem_compra_gado
                    ORDER BY m.data_solicitacao DESC, m.id_ordem_compra_monitoramento DESC
                    LIMIT 1), 'Não Solicitado')::varchar
$$;
