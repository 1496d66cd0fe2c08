-- The demo's monitoring requests as the monitoring service answered them: the calendar's requests
-- (released, blocked, under analysis) on the request's and the verdict's columns, with their
-- property, request id, clerk, message and, once answered, their TAC number; and the requests of
-- company 2's orders 24 (received: one answered with a TAC number, one refused for insufficient
-- data) and 26 (one open for its receiving property Fazenda Paraíso, one in analysis for its own
-- property), and one made outside an order for Fazenda Cachoeirinha (308, the property of orders 20
-- and 24), in analysis, which order 20's page lists. Fazenda Rio Claro (317, the second property of
-- the rancher of order 25) has no CAR number.
UPDATE zorva_pec.ordem_compra_monitoramento m
   SET id_propriedade_rural = o.id_propriedade_rural,
       usuario_solicitacao = 'FATURISTA',
       id_solicitacao = 'SOL-' || (520000 + m.id_ordem_compra_monitoramento)::text,
       situacao_solicitacao = CASE m.status WHEN 'A' THEN 1 ELSE 2 END,
       situacao_monitoramento = CASE m.status WHEN 'L' THEN 1 WHEN 'B' THEN 3 END,
       id_monitoramento = CASE WHEN m.status IN ('L', 'B')
                               THEN coalesce(m.id_monitoramento, 'TAC-' || (41000 + m.id_ordem_compra_monitoramento)::text) END,
       data_conclusao = CASE WHEN m.status IN ('L', 'B') THEN m.data_solicitacao + interval '4 hours' END,
       mensagem = CASE m.status WHEN 'A' THEN 'Solicitação em análise pela equipe de geomonitoramento.'
                                WHEN 'L' THEN 'Propriedade apta à comercialização.'
                                ELSE 'Propriedade com embargo ambiental vigente.' END,
       bioma = CASE WHEN m.status IN ('L', 'B') THEN 'Cerrado' END,
       parecer = CASE m.status WHEN 'L' THEN 'Sem desmatamento após 2008, sem embargos e sem sobreposição a terras indígenas.'
                               WHEN 'B' THEN 'Embargo do órgão ambiental federal sobre 38 ha da propriedade.' END,
       tipo_monitoramento = CASE WHEN m.status IN ('L', 'B') THEN 'Geográfico' END,
       data_monitoramento = CASE WHEN m.status IN ('L', 'B') THEN m.data_solicitacao + interval '3 hours' END,
       status = CASE m.status WHEN 'A' THEN 'Em Análise' WHEN 'L' THEN 'Liberado' ELSE 'Bloqueado' END
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = m.id_ordem_compra_gado;

INSERT INTO zorva_pec.ordem_compra_monitoramento (
  id_ordem_compra_monitoramento, id_ordem_compra_gado, id_propriedade_rural, id_solicitacao, data_solicitacao,
  usuario_solicitacao, situacao_solicitacao, mensagem, id_monitoramento, data_conclusao, situacao_monitoramento,
  bioma, latitude, longitude, coordenadas_alteradas, parecer, tipo_monitoramento, data_monitoramento, status,
  latitude_decimal, longitude_decimal, comercializacao, link_pdf_resultado)
VALUES
  (7, 24, 308, 'SOL-520007', localtimestamp(0) - interval '9 days', 'FATURISTA', 3,
   'Dados insuficientes: o polígono do CAR informado não confere com a matrícula.', NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Dados Insuficientes', NULL, NULL, NULL, NULL),
  (8, 24, 308, 'SOL-520008', localtimestamp(0) - interval '8 days', 'FATURISTA', 2,
   'Propriedade apta à comercialização.', 'TAC-41008', localtimestamp(0) - interval '7 days', 1,
   'Pantanal', '-19.5833', '-56.2500', 'Não',
   'Sem desmatamento após 2008, sem embargos e sem sobreposição a unidades de conservação.', 'Geográfico',
   localtimestamp(0) - interval '7 days 2 hours', 'Liberado', '-19.58330000', '-56.25000000', 'Sim',
   'https://monitoramento-socioambiental.invalid/resultados/TAC-41008.pdf'),
  (9, 26, 314, 'SOL-520009', localtimestamp(0) - interval '1 day', 'FATURISTA', 1,
   'Solicitação em análise pela equipe de geomonitoramento.', NULL, NULL, 0,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Em Análise', NULL, NULL, NULL, NULL),
  (10, 26, 315, 'SOL-520010', localtimestamp(0) - interval '5 hours', 'FATURISTA', 0,
   'Solicitação recebida.', NULL, NULL, 0,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Em Aberto', NULL, NULL, NULL, NULL),
  (11, NULL, 308, 'SOL-520011', localtimestamp(0) - interval '2 hours', 'FATURISTA', 1,
   'Solicitação em análise pela equipe de geomonitoramento.', NULL, NULL, 0,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Em Análise', NULL, NULL, NULL, NULL);

UPDATE zorva_pec.ordem_compra_gado SET numero_monitoramento_tac = 'TAC-41008' WHERE id_ordem_compra_gado = 24;

SELECT setval('zorva_pec.sq_ordem_compra_monitoramento', 11);
UPDATE zorva_pec.propriedade_rural SET numero_car = NULL WHERE id_propriedade_rural = 317;

-- Company 2 works with the monitoring service: its order details show the TAC panels and the page
-- "Monitoramento" with these requests.
UPDATE zorva_pec.parametro_ordem_compra_gado SET utiliza_integracao_niceplanet = 1 WHERE codigo_empresa = 2;
