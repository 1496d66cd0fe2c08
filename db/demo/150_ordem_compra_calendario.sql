-- The purchase-order calendar of the demo plant: production lines (two on
-- company 1), currencies, slaughter destinations, a carrier, the clerk as
-- buyer with every right and as approver, and orders spread over the 29 days
-- around today in every situation, with monitoring requests in every status,
-- a futures negotiation in each state, a closed slaughter forecast and an
-- open modification.

INSERT INTO zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo)
VALUES (1, 1, 'Abate Bovinos', 1, 'M'),
       (2, 2, 'Abate Bovinos Serra Azul', 1, 'M'),
       (3, 1, 'Abate Novilho Precoce', 1, 'M'),
       (4, 1, 'Desossa', 1, 'D');

INSERT INTO zorva_fin.indice (codigo_indice, descricao, sigla)
VALUES (1, 'Real', 'R$'), (2, 'Dólar', 'US$'), (3, 'Guarani', 'G$')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_pec.destino_abate (id_destino_abate, sigla, descricao, exige_conferencia_assinatura)
VALUES (1, 'MI', 'Mercado Interno', 0), (2, 'UE', 'União Europeia', 1);

INSERT INTO zorva_ven.transportadora (sequencial_transportadora, razao_social, cnpj)
VALUES (1, 'Transportes Boiadeiro Pantaneiro Ltda', '61.284.903/0001-47');

-- The buyer of the demo orders with every right (no login name yet: the clerk's own employee
-- row would change what the clerk may do elsewhere).
INSERT INTO zorva_rh.funcionario (codigo_funcionario, nome, permissao_ordem_compra_gado,
                                  permite_alterar_precos_lote, cancelar_ordem_compra_gado,
                                  altera_tab_desconto_gado, alterar_valor_negociado)
VALUES (901, 'Fátima Nogueira Prado', 1, 1, 1, 1, 1);

INSERT INTO zorva_pec.permissao_aprovacao (codigo_empresa, usuario)
VALUES (1, 'FATURISTA'), (2, 'FATURISTA');

-- Orders of the calendar: copies of the demo week's orders with another slaughter day.
INSERT INTO zorva_pec.ordem_compra_gado (
  id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro, situacao, data_compra,
  usuario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural, procedencia,
  tipo_abate, data_embarque, data_abate, data_emissao, pesar_balanca, peso_morto,
  aliquota_funrural, usuario_fechamento, data_fechamento, km_frete, cabeca, valor_total,
  codigo_indice, tipo_frete, id_destino_abate, sequencial_transportadora, codigo_funcionario,
  negociacao_mercado_futuro, situacao_negociacao_m_futuro, resposta_negociacao_m_futuro, id_modifica_oc)
SELECT c.id, o.codigo_empresa, c.linha, 'C', c.situacao, current_date - 10 + c.dia,
       o.usuario, o.id_entidade_acessor, o.id_entidade_proprietario, o.id_propriedade_rural,
       o.procedencia, 'P', current_date - 1 + c.dia, current_date + c.dia, current_date - 10 + c.dia,
       1, 1, o.aliquota_funrural,
       CASE WHEN c.situacao <> 'PE' THEN o.usuario END,
       CASE WHEN c.situacao <> 'PE' THEN current_date - 5 + c.dia END,
       o.km_frete, o.cabeca, o.valor_total, 1, o.tipo_frete, 1 + c.id % 2, 1, 901,
       c.futuro, c.sit_futuro,
       CASE WHEN c.sit_futuro IN ('A', 'R') THEN current_date - 2 + c.dia + interval '14 hours 30 minutes' END,
       c.modifica
  FROM (VALUES (30, 1, 14, 1, 'PE', 0, NULL, NULL),
               (31, 2, 15, 1, 'FE', 1, 'A', NULL),
               (32, 3, 16, 1, 'AP', 1, 'R', NULL),
               (33, 1, 17, 1, 'PE', 1, 'P', 77),
               (34, -12, 12, 1, 'AC', 0, NULL, NULL),
               (35, -7, 9, 1, 'RE', 0, NULL, NULL),
               (36, 7, 11, 1, 'CA', 0, NULL, NULL),
               (37, 10, 13, 1, 'FE', 0, NULL, NULL),
               (38, 14, 14, 1, 'PE', 0, NULL, NULL),
               (39, -14, 15, 1, 'AC', 0, NULL, NULL),
               (40, 5, 17, 3, 'PE', 0, NULL, NULL),
               (41, 6, 16, 3, 'FE', 0, NULL, NULL),
               (42, 4, 20, 2, 'PE', 1, 'P', NULL))
       AS c(id, dia, modelo, linha, situacao, futuro, sit_futuro, modifica)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = c.modelo;

INSERT INTO zorva_pec.item_ordem_compra_gado (
  id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, id_raca, quantidade,
  peso_medio, valor_arroba, valor_pauta, forma_pagamento, situacao)
SELECT 1000 + row_number() OVER (ORDER BY o.id_ordem_compra_gado, i.id_item_ordem_compra_gado),
       o.id_ordem_compra_gado, i.id_especie_gado, i.id_raca, i.quantidade, i.peso_medio,
       i.valor_arroba, i.valor_pauta, i.forma_pagamento, i.situacao
  FROM zorva_pec.ordem_compra_gado o
  JOIN (VALUES (30, 14), (31, 15), (32, 16), (33, 17), (34, 12), (35, 9), (36, 11), (37, 13),
               (38, 14), (39, 15), (40, 17), (41, 16), (42, 20)) AS m(id, modelo)
    ON m.id = o.id_ordem_compra_gado
  JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = m.modelo;

-- The demo week's open orders also on the lines of their company.
UPDATE zorva_pec.ordem_compra_gado SET id_destino_abate = 1, codigo_funcionario = 901
 WHERE id_ordem_compra_gado < 30;

-- Monitoring requests: released, blocked, under analysis (the latest counts).
INSERT INTO zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, id_ordem_compra_gado,
                                                  data_solicitacao, status)
VALUES (1, 30, localtimestamp(0) - interval '2 days', 'A'),
       (2, 30, localtimestamp(0) - interval '1 day', 'L'),
       (3, 31, localtimestamp(0) - interval '1 day', 'B'),
       (4, 32, localtimestamp(0) - interval '3 hours', 'A'),
       (5, 14, localtimestamp(0) - interval '1 day', 'L'),
       (6, 17, localtimestamp(0) - interval '1 day', 'L');

-- The forecast of line 1 closed three days ahead (order 32).
INSERT INTO zorva_pec.escala_abate_previsao (id_linha_producao, data_abate, situacao, usuario, data_alteracao)
VALUES (1, current_date + 3, 'F', 'gerencia', localtimestamp(0));

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_ordem_compra_gado',
                 (SELECT max(id_ordem_compra_gado) FROM zorva_pec.ordem_compra_gado)::bigint);
  PERFORM setval('zorva_pec.sq_item_ordem_compra_gado',
                 (SELECT max(id_item_ordem_compra_gado) FROM zorva_pec.item_ordem_compra_gado)::bigint);
  PERFORM setval('zorva_pec.sq_ordem_compra_monitoramento', 6);
END $$;
