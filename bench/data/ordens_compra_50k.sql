-- Benchmark data set: 50,000 cattle purchase orders over the last year and
-- the next days, on top of the demo data (db/create.sh --demo), for timing
-- the billing list and its neighbours on a plant's volume.
--
--   psql -X -q -v ON_ERROR_STOP=1 -1 -d DBNAME -c 'SET ROLE zorva' -f bench/data/ordens_compra_50k.sql
--   (or bench/data/ordens_compra_50k.sh DBNAME, which creates the database first)
--
-- What it adds (about, for 50,000 orders):
--   2,000 ranchers with one rural property each (entity, relationships,
--   supplier, rancher row); the orders with 1 or 2 species items, spread over
--   both companies (60 % company 1) and one slaughter day each from 355 days
--   ago to 3 days ahead, so every day holds some 140 orders; situations PE,
--   FE, AP ahead, RE, AC and CA behind; receptions with items, truck
--   weighings, 1 or 2 slaughter lots per received order (the approved ones
--   have a scheduled lot), pens, one carcass weighing per head (every ninth
--   carcass of one lot in seven reclassified), two price rows per lot and
--   species, producer invoices with items (missing on one received order in
--   23), and for most released orders a settlement with its lots, entry
--   invoice (printed, only posted or cancelled), invoice link and two
--   payment lines. Released today's orders mix every colour of the list.
-- Keys continue after the highest key of each table; the sequences are moved
-- past them at the end, then the tables are analysed.

CREATE TEMPORARY TABLE b_base ON COMMIT DROP AS
SELECT (SELECT coalesce(max(id_entidade), 0) FROM zorva_ven.entidade) + 1000 AS entidade,
       (SELECT coalesce(max(codigo_entidade), 0) FROM zorva_ven.entidade) + 1000 AS codigo_entidade,
       (SELECT coalesce(max(id_relacionamento_entidade), 0) FROM zorva_ven.relacionamento_entidade) AS relacionamento,
       (SELECT coalesce(max(codigo_fornecedor), 0) FROM zorva_mat.fornecedor) AS fornecedor,
       (SELECT coalesce(max(id_propriedade_rural), 0) FROM zorva_pec.propriedade_rural) AS propriedade,
       (SELECT coalesce(max(id_ordem_compra_gado), 0) FROM zorva_pec.ordem_compra_gado) AS oc,
       (SELECT coalesce(max(id_item_ordem_compra_gado), 0) FROM zorva_pec.item_ordem_compra_gado) AS item,
       (SELECT coalesce(max(id_recebimento_gado), 0) FROM zorva_pec.recebimento_gado) AS recebimento,
       (SELECT coalesce(max(id_item_recebimento_gado), 0) FROM zorva_pec.item_recebimento_gado) AS item_recebimento,
       (SELECT coalesce(max(id_pesagem_gado), 0) FROM zorva_pec.pesagem_gado) AS pesagem,
       (SELECT coalesce(max(id_lote_abate), 0) FROM zorva_pec.lote_abate) AS lote,
       (SELECT coalesce(max(id_lote_abate_curral), 0) FROM zorva_pec.lote_abate_curral) AS curral,
       (SELECT coalesce(max(id_lote_abate_preco), 0) FROM zorva_pec.lote_abate_preco) AS preco,
       (SELECT coalesce(max(id_carcaca_pesagem), 0) FROM zorva_pec.carcaca_pesagem) AS carcaca,
       (SELECT coalesce(max(id_nota_fiscal_produtor), 0) FROM zorva_pec.nota_fiscal_produtor) AS nfp,
       (SELECT coalesce(max(id_item_nota_fiscal_produtor), 0) FROM zorva_pec.item_nota_fiscal_produtor) AS item_nfp,
       (SELECT coalesce(max(id_acerto), 0) FROM zorva_pec.acerto) AS acerto,
       (SELECT coalesce(max(id_acerto_lote), 0) FROM zorva_pec.acerto_lote) AS acerto_lote,
       (SELECT coalesce(max(id_acerto_nota_fiscal), 0) FROM zorva_pec.acerto_nota_fiscal) AS acerto_nf,
       (SELECT coalesce(max(id_acerto_forma_pagamento), 0) FROM zorva_pec.acerto_forma_pagamento) AS acerto_fp,
       (SELECT coalesce(max(sequencial_nota_entrada), 0) FROM zorva_mat.nota_entrada) AS nota_entrada,
       (SELECT coalesce(max(nota_entrada), 0) FROM zorva_mat.nota_entrada) AS numero_nota_entrada,
       -- a smaller volume of the same shape when the caller sets zorva_bench.ordens
       -- (and zorva_bench.pecuaristas) before running the script
       coalesce(nullif(current_setting('zorva_bench.pecuaristas', true), '')::integer, 2000) AS pecuaristas,
       coalesce(nullif(current_setting('zorva_bench.ordens', true), '')::integer, 50000) AS ordens;

-- The foreign keys of the filled tables are checked once per key at the end
-- instead of once per inserted row: they are dropped here and added again
-- (and validated) after the load, from their own definitions.
CREATE TEMPORARY TABLE b_fk ON COMMIT DROP AS
SELECT c.conrelid::regclass::text AS tabela, c.conname, pg_get_constraintdef(c.oid) AS definicao
  FROM pg_constraint c
 WHERE c.contype = 'f'
   AND c.conrelid = ANY (ARRAY[
         'zorva_ven.entidade', 'zorva_ven.relacionamento_entidade', 'zorva_mat.fornecedor',
         'zorva_pec.pecuarista', 'zorva_pec.propriedade_rural', 'zorva_pec.ordem_compra_gado',
         'zorva_pec.item_ordem_compra_gado', 'zorva_pec.recebimento_gado', 'zorva_pec.item_recebimento_gado',
         'zorva_pec.pesagem_gado', 'zorva_pec.nota_fiscal_produtor', 'zorva_pec.item_nota_fiscal_produtor',
         'zorva_pec.lote_abate', 'zorva_pec.lote_abate_curral', 'zorva_pec.carcaca_pesagem',
         'zorva_pec.lote_abate_preco', 'zorva_pec.acerto', 'zorva_pec.acerto_lote', 'zorva_mat.nota_entrada',
         'zorva_pec.acerto_nota_fiscal', 'zorva_pec.acerto_forma_pagamento']::regclass[]);

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM b_fk LOOP
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', r.tabela, r.conname);
  END LOOP;
END
$$;

------------------------------------------------------------------------------
-- Ranchers and their properties
------------------------------------------------------------------------------

INSERT INTO zorva_ven.entidade (
  id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, cep, id_cidade, uf, ativa,
  data_cadastro, usuario_cadastro)
SELECT b.entidade + k, b.codigo_entidade + k,
       (ARRAY['Adão', 'Benedito', 'Celso', 'Dirceu', 'Elias', 'Fausto', 'Gilmar', 'Horácio', 'Ivo',
              'Jacinto', 'Lindomar', 'Moacir', 'Nestor', 'Osmar', 'Praxedes', 'Quirino', 'Rubens',
              'Sebastião', 'Tadeu', 'Valdir', 'Zélia', 'Aparecida', 'Conceição', 'Dalva', 'Iolanda'])[1 + k % 25]
         || ' ' ||
       (ARRAY['Albuquerque', 'Bittencourt', 'Campos', 'Drumond', 'Esteves', 'Furtado', 'Guimarães',
              'Junqueira', 'Lobato', 'Magalhães', 'Nogueira', 'Orsini', 'Paranhos', 'Queiroz',
              'Resende', 'Sampaio', 'Toledo', 'Vilela', 'Xavier'])[1 + (k / 25) % 19]
         || ' ' ||
       (ARRAY['da Silveira', 'de Moraes', 'Barros', 'Fontes', 'Leal', 'Pacheco', 'do Prado'])[1 + (k / 475) % 7],
       'F', lpad((k * 7919 % 1000000000)::text, 9, '0') || lpad((k % 100)::text, 2, '0'),
       c.cep, c.codigo_cidade, ci.uf, 1, date_trunc('day', localtimestamp(0)) - make_interval(days => 400 + k % 900),
       'cadastro'
  FROM b_base b
 CROSS JOIN generate_series(1, b.pecuaristas) k
  JOIN LATERAL (SELECT x.cep, x.codigo_cidade FROM zorva_fin.cep x
                 WHERE x.logradouro = 'Zona Rural' ORDER BY x.cep OFFSET k % 9 LIMIT 1) c ON true
  JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade;

INSERT INTO zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade, data_cadastro)
SELECT b.relacionamento + 2 * k - 1 + t.n, b.entidade + k, t.tipo, localtimestamp(0)
  FROM b_base b
 CROSS JOIN generate_series(1, b.pecuaristas) k
 CROSS JOIN (VALUES (0, 5), (1, 3)) t (n, tipo);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, uf, ativa)
SELECT b.fornecedor + k, e.id_entidade, e.nome, e.cpf_cnpj, e.uf, 1
  FROM b_base b
 CROSS JOIN generate_series(1, b.pecuaristas) k
  JOIN zorva_ven.entidade e ON e.id_entidade = b.entidade + k;

INSERT INTO zorva_pec.pecuarista (id_entidade, previdencia_contribuicao, tipo_pessoa, destaca_funrural,
                                  destaca_funrural_nota, incidencia_funrural, ativo)
SELECT b.entidade + k, CASE WHEN k % 7 = 0 THEN 'S' ELSE 'I' END, 'F', 1, 1, 'R', 1
  FROM b_base b
 CROSS JOIN generate_series(1, b.pecuaristas) k;

INSERT INTO zorva_pec.propriedade_rural (
  id_propriedade_rural, id_entidade, descricao, inscricao_produtor, cep, distancia_terra,
  distancia_asfalto, habilitado_ue, ativa)
SELECT b.propriedade + k, b.entidade + k,
       (ARRAY['Fazenda', 'Fazenda', 'Estância', 'Sítio', 'Fazenda'])[1 + k % 5] || ' ' ||
       (ARRAY['Santa Rita', 'São José', 'Boa Sorte', 'Bom Jardim', 'Primavera', 'Esperança',
              'Vale Verde', 'Água Branca', 'Capão Alto', 'Recreio', 'Pindorama', 'Morro Azul'])[1 + k % 12]
         || CASE WHEN k > 12 THEN ' ' || (k / 12)::text ELSE '' END,
       lpad((k * 104729 % 100000000)::text, 8, '0'), e.cep, 5 + k % 60, 20 + k * 13 % 240, k % 3 / 2, 1
  FROM b_base b
 CROSS JOIN generate_series(1, b.pecuaristas) k
  JOIN zorva_ven.entidade e ON e.id_entidade = b.entidade + k;

------------------------------------------------------------------------------
-- What each order is made of
------------------------------------------------------------------------------

-- dia: slaughter day counted from today (3 ahead to 355 behind).
CREATE TEMPORARY TABLE b_oc ON COMMIT DROP AS
SELECT s.*,
       s.situacao IN ('RE', 'AC') AS recebida,
       s.situacao IN ('RE', 'AC') AND s.g % 11 <> 0 AS liberada,
       s.situacao IN ('RE', 'AC') AND s.g % 23 <> 0 AS com_nfp,
       CASE WHEN s.situacao IN ('RE', 'AC') THEN 1 + (s.g % 4 = 0)::integer
            WHEN s.situacao = 'AP' THEN 1 ELSE 0 END AS lotes,
       -- settlement: none on the released orders of today one in four, else
       -- printed, posted or cancelled by age
       CASE WHEN NOT (s.situacao IN ('RE', 'AC') AND s.g % 11 <> 0 AND s.g % 23 <> 0) THEN NULL
            WHEN s.g % 19 = 0 THEN NULL
            WHEN s.dia = 0 AND s.g % 4 = 0 THEN NULL
            WHEN s.dia >= -2 THEN (ARRAY['faturada', 'faturada', 'faturada', 'faturada', 'faturada',
                                         'impressa', 'impressa', 'impressa', 'impressa', 'cancelada'])[1 + s.g / 7 % 10]
            ELSE (ARRAY['impressa', 'impressa', 'impressa', 'impressa', 'impressa', 'impressa',
                        'impressa', 'impressa', 'impressa', 'impressa', 'impressa', 'impressa',
                        'impressa', 'impressa', 'impressa', 'impressa', 'impressa', 'faturada',
                        'faturada', 'cancelada'])[1 + s.g / 7 % 20]
       END AS acerto
  FROM (SELECT g, b.oc + g AS id,
               CASE WHEN g % 5 < 3 THEN 1 ELSE 2 END AS empresa,
               3 - (g * 7 % 359) AS dia,
               b.propriedade + 1 + (g * 31 % b.pecuaristas) AS propriedade,
               b.entidade + 1 + (g * 31 % b.pecuaristas) AS proprietario,
               (ARRAY[201, 202, 203, NULL])[1 + g % 4] AS assessor,
               CASE WHEN 3 - (g * 7 % 359) > 0 THEN (ARRAY['PE', 'FE', 'AP'])[1 + g % 3]
                    WHEN g % 29 = 0 THEN 'CA'
                    WHEN g % 17 = 0 AND 3 - (g * 7 % 359) < -1 THEN 'AC'
                    ELSE 'RE' END AS situacao,
               1 + g % 3 AS especie1,
               CASE WHEN g % 3 = 0 THEN 1 + (g + 1) % 3 END AS especie2,
               12 + g * 37 % 29 AS cabecas1,
               6 + g * 53 % 17 AS cabecas2,
               (ARRAY['mbeltrao', 'rfagundes', 'lmontalvao'])[1 + g % 3] AS comprador
          FROM b_base b CROSS JOIN generate_series(1, b.ordens) g) s;
CREATE UNIQUE INDEX ON b_oc (id);
ANALYZE b_oc;

-- Heads per order, lot (0 = none) and species.
CREATE TEMPORARY TABLE b_comp ON COMMIT DROP AS
SELECT o.id AS oc, CASE WHEN o.lotes = 0 THEN 0 ELSE 1 END AS lote, o.especie1 AS especie,
       CASE WHEN o.lotes = 2 AND o.especie2 IS NULL THEN (o.cabecas1 + 1) / 2 ELSE o.cabecas1 END AS cabecas
  FROM b_oc o
UNION ALL
SELECT o.id, 2, o.especie1, o.cabecas1 / 2
  FROM b_oc o WHERE o.lotes = 2 AND o.especie2 IS NULL
UNION ALL
SELECT o.id, CASE WHEN o.lotes = 0 THEN 0 ELSE o.lotes END, o.especie2, o.cabecas2
  FROM b_oc o WHERE o.especie2 IS NOT NULL;
CREATE INDEX ON b_comp (oc, lote);
ANALYZE b_comp;

CREATE TEMPORARY TABLE b_preco (empresa integer, especie integer, valor_arroba numeric, peso_medio numeric,
                                pauta numeric, carcaca numeric) ON COMMIT DROP;
INSERT INTO b_preco VALUES
  (1, 1, 312.00, 20.60, 3900.00, 304), (1, 2, 287.00, 16.20, 3050.00, 238), (1, 3, 298.00, 14.80, 2800.00, 220),
  (2, 1, 305.00, 20.90, 3850.00, 308), (2, 2, 281.00, 16.00, 3000.00, 236), (2, 3, 292.00, 14.60, 2750.00, 216);
ANALYZE b_preco;

------------------------------------------------------------------------------
-- Orders and items
------------------------------------------------------------------------------

INSERT INTO zorva_pec.ordem_compra_gado (
  id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro, situacao, data_compra, usuario,
  id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural, tipo_abate, data_embarque,
  data_abate, data_emissao, data_liberacao_fat, pesar_balanca, peso_morto, funrural_livre,
  aliquota_icms, reducao_icms, valor_icms, aliquota_funrural, valor_funrural, usuario_fechamento,
  data_fechamento, usuario_aprovacao, data_aprovacao, porcentagem_comissao, quantidade_caminhao,
  km_frete, valor_total_frete, total_pauta, cabeca, valor_total, compra_transferencia, codigo_indice,
  tipo_frete, participa_programa_bonus, justificativa_cancelamento, dias_prazo_negociado)
SELECT o.id, o.empresa, o.empresa, 'C', o.situacao,
       d.abate - interval '6 days' + make_interval(hours => 8 + o.g % 9, mins => o.g % 60), o.comprador,
       o.assessor, o.proprietario, o.propriedade, 'P', d.abate - interval '1 day', d.abate,
       d.abate - interval '6 days',
       CASE WHEN o.liberada THEN least(d.abate + interval '13 hours', localtimestamp(0)) END,
       1, 1, 0, 0, 0, 0, 1.5, 0,
       CASE WHEN o.situacao <> 'PE' THEN o.comprador END,
       CASE WHEN o.situacao <> 'PE' THEN d.abate - interval '5 days' + interval '16 hours' END,
       CASE WHEN o.situacao IN ('AP', 'RE', 'AC') THEN 'gerencia' END,
       CASE WHEN o.situacao IN ('AP', 'RE', 'AC') THEN d.abate - interval '4 days' + interval '10 hours' END,
       CASE WHEN o.assessor IS NOT NULL THEN 0.5 END,
       greatest(1, ceil(t.cabecas / 20.0)), pr.distancia_terra + pr.distancia_asfalto,
       round((pr.distancia_terra * 9.80 + pr.distancia_asfalto * 6.40) * greatest(1, ceil(t.cabecas / 20.0)), 2),
       t.pauta, t.cabecas, t.valor, 0, 1, CASE WHEN o.g % 7 = 0 THEN 'P' ELSE 'C' END, 0,
       CASE WHEN o.situacao = 'CA' THEN 'Desistência do pecuarista.' END, 30
  FROM b_oc o
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.propriedade
  JOIN (SELECT c.oc, sum(c.cabecas) AS cabecas, sum(c.cabecas * p.pauta) AS pauta,
               round(sum(c.cabecas * p.peso_medio * p.valor_arroba), 2) AS valor
          FROM b_comp c
          JOIN b_oc x ON x.id = c.oc
          JOIN b_preco p ON p.empresa = x.empresa AND p.especie = c.especie
         GROUP BY c.oc) t ON t.oc = o.id
 CROSS JOIN LATERAL (SELECT current_date::timestamp(0) + make_interval(days => o.dia) AS abate) d;

INSERT INTO zorva_pec.item_ordem_compra_gado (
  id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, id_raca, quantidade, peso_medio,
  valor_arroba, valor_pauta, forma_pagamento, situacao, aliquota_comissao, usuario_criacao, data_criacao)
SELECT b.item + row_number() OVER (ORDER BY x.oc, x.especie), x.oc, x.especie, 1 + x.oc % 3, x.cabecas,
       p.peso_medio, p.valor_arroba, p.pauta, CASE WHEN x.oc % 5 = 0 THEN 'VI' ELSE 'PR' END, 'O',
       CASE WHEN o.assessor IS NOT NULL THEN 0.5 END, o.comprador,
       current_date::timestamp(0) + make_interval(days => o.dia - 6, hours => 9)
  FROM (SELECT c.oc, c.especie, sum(c.cabecas) AS cabecas FROM b_comp c GROUP BY c.oc, c.especie) x
  JOIN b_oc o ON o.id = x.oc
  JOIN b_preco p ON p.empresa = o.empresa AND p.especie = x.especie
 CROSS JOIN b_base b;

------------------------------------------------------------------------------
-- Receptions, truck weighings, producer invoices
------------------------------------------------------------------------------

INSERT INTO zorva_pec.recebimento_gado (
  id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, id_entidade, data_emissao,
  placa_caminhao, conferente, usuario)
SELECT b.recebimento + o.g, o.id, o.propriedade, o.proprietario,
       current_date::timestamp(0) + make_interval(days => o.dia - 1, hours => 18),
       'QAB-' || (1000 + o.g % 9000)::text, 'Adalberto Souza', 'recepcao'
  FROM b_oc o CROSS JOIN b_base b
 WHERE o.recebida;

INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT b.item_recebimento + row_number() OVER (ORDER BY o.g, c.especie), b.recebimento + o.g, c.especie, sum(c.cabecas)
  FROM b_comp c
  JOIN b_oc o ON o.id = c.oc AND o.recebida
 CROSS JOIN b_base b
 GROUP BY b.item_recebimento, b.recebimento, o.g, c.especie;

INSERT INTO zorva_pec.pesagem_gado (
  id_pesagem_gado, id_ordem_compra_gado, codigo_empresa, data_entrada, data_saida, placa,
  peso_entrada, peso_saida, peso_liquido, quantidade, usuario)
SELECT b.pesagem + row_number() OVER (ORDER BY o.g, t.n), o.id, o.empresa,
       r.data_emissao + make_interval(mins => t.n * 35), r.data_emissao + make_interval(mins => t.n * 35 + 20),
       r.placa_caminhao, 17000 + oc.cabeca / oc.quantidade_caminhao * 490, 17000,
       oc.cabeca / oc.quantidade_caminhao * 490, ceil(oc.cabeca / oc.quantidade_caminhao), 'balanca'
  FROM b_oc o
 CROSS JOIN b_base b
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = o.id
  JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = b.recebimento + o.g
 CROSS JOIN LATERAL generate_series(1, oc.quantidade_caminhao::integer) t (n)
 WHERE o.recebida;

INSERT INTO zorva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, id_propriedade_rural, id_entidade,
  numero_nota_fiscal_produtor, serie, especie, modelo_documento_fiscal, data_emissao, data_entrada,
  valor_total, complemento, usuario)
SELECT b.nfp + o.g, o.id, b.recebimento + o.g, o.propriedade, o.proprietario, 1000 + o.g / 2000, '1', 'NFP', 4,
       oc.data_embarque, oc.data_embarque + interval '18 hours', oc.total_pauta, 0, 'recepcao'
  FROM b_oc o
 CROSS JOIN b_base b
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = o.id
 WHERE o.com_nfp;

INSERT INTO zorva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor, id_nota_fiscal_produtor, id_especie_gado, quantidade, valor_unitario, valor)
SELECT b.item_nfp + row_number() OVER (ORDER BY i.id_item_ordem_compra_gado), b.nfp + o.g, i.id_especie_gado,
       i.quantidade, i.valor_pauta, i.quantidade * i.valor_pauta
  FROM b_oc o
 CROSS JOIN b_base b
  JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id
 WHERE o.com_nfp;

------------------------------------------------------------------------------
-- Slaughter lots, pens, carcass weighings, prices
------------------------------------------------------------------------------

CREATE TEMPORARY TABLE b_lote ON COMMIT DROP AS
SELECT b.lote + row_number() OVER (ORDER BY o.g, l.lote) AS id, o.id AS oc, o.g, l.lote, o.empresa, o.dia,
       o.recebida, o.liberada,
       row_number() OVER (PARTITION BY o.empresa, o.dia ORDER BY o.g, l.lote) AS numero
  FROM b_oc o
 CROSS JOIN b_base b
 CROSS JOIN LATERAL generate_series(1, o.lotes) l (lote);
CREATE INDEX ON b_lote (oc, lote);
ANALYZE b_lote;

INSERT INTO zorva_pec.lote_abate (
  id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_inicio, data_fim,
  data_encerramento, usuario_encerramento, data_fechamento, data_liberacao_fat, situacao,
  situacao_lote, integral, habilitado_ue, rastreado)
SELECT l.id, l.oc, l.numero, l.numero, d.abate,
       CASE WHEN l.recebida THEN d.abate + make_interval(hours => 6, mins => (l.numero::integer - 1) * 40) END,
       CASE WHEN l.recebida THEN d.abate + make_interval(hours => 6, mins => (l.numero::integer - 1) * 40 + 35) END,
       CASE WHEN l.recebida THEN d.abate + interval '20 hours' END,
       CASE WHEN l.recebida THEN 'balanca' END,
       d.abate - interval '7 hours',
       CASE WHEN l.liberada THEN least(d.abate + interval '13 hours', localtimestamp(0)) END,
       'A', CASE WHEN l.recebida THEN 'C' END, 1, 0, 0
  FROM b_lote l
 CROSS JOIN LATERAL (SELECT current_date::timestamp(0) + make_interval(days => l.dia) AS abate) d;

-- statistics of the items just written, so the pens find their reception item by key
ANALYZE zorva_pec.item_recebimento_gado;

INSERT INTO zorva_pec.lote_abate_curral (
  id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral, quantidade,
  quantidade_morto, quantidade_emergencia)
SELECT b.curral + row_number() OVER (ORDER BY l.id, c.especie), l.id, i.id_item_recebimento_gado,
       lpad((10 + l.id % 30)::text, 2, '0'), c.cabecas, 0, 0
  FROM b_comp c
  JOIN b_lote l ON l.oc = c.oc AND l.lote = c.lote AND l.recebida
 CROSS JOIN b_base b
  JOIN zorva_pec.item_recebimento_gado i
    ON i.id_recebimento_gado = b.recebimento + l.g AND i.id_especie_gado = c.especie;

INSERT INTO zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
  id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, modificado, data_pesagem, usuario)
SELECT b.carcaca + row_number() OVER (ORDER BY l.id, c.especie, h.n), l.id, c.especie,
       2 * h.n - 1, 2 * h.n, w.banda, w.banda + (h.n % 5) - 2,
       l.empresa * 100 + c.especie * 10 + CASE WHEN 2 * w.banda < p.carcaca * 0.88 THEN 1
                                               WHEN 2 * w.banda > p.carcaca * 1.1 THEN 3 ELSE 2 END,
       CASE WHEN l.g % 7 = 0 AND h.n % 9 = 0 THEN 55 ELSE 54 END, 24,
       CASE WHEN l.g % 7 = 0 AND h.n % 9 = 0 THEN 1 ELSE 0 END,
       current_date::timestamp(0) + make_interval(days => l.dia, hours => 7, secs => h.n * 50), 'balanca'
  FROM b_comp c
  JOIN b_lote l ON l.oc = c.oc AND l.lote = c.lote AND l.recebida
  JOIN b_preco p ON p.empresa = l.empresa AND p.especie = c.especie
 CROSS JOIN b_base b
 CROSS JOIN LATERAL generate_series(1, c.cabecas) h (n)
 CROSS JOIN LATERAL (SELECT round(p.carcaca / 2 * (0.86 + ((l.g * 31 + h.n * 17) % 29) / 100.0), 1) AS banda) w;

-- Two price rows per lot and species: the middle class and the light one.
INSERT INTO zorva_pec.lote_abate_preco (
  id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem, id_tipificacao_gado,
  id_qualidade_carcaca, quantidade, quantidade_acerto, peso, desconto, desconto_peso, peso_liquido,
  valor_unitario_original, valor_unitario, valor_desconto_funrural, id_especie_gado_nota, especie_pauta,
  rastreado, situacao_aprovacao)
SELECT b.preco + row_number() OVER (ORDER BY l.id, c.especie, f.faixa), l.id, 'M',
       l.empresa * 100 + c.especie * 10 + f.faixa, 54, 24, q.qtd, q.qtd, q.peso, f.desconto,
       round(q.peso * f.desconto / 100, 3), q.peso - round(q.peso * f.desconto / 100, 3),
       p.valor_arroba, p.valor_arroba, 0, c.especie, c.especie, 0, 'A'
  FROM b_comp c
  JOIN b_lote l ON l.oc = c.oc AND l.lote = c.lote AND l.recebida
  JOIN b_preco p ON p.empresa = l.empresa AND p.especie = c.especie
 CROSS JOIN b_base b
 CROSS JOIN (VALUES (1, 3), (2, 0)) f (faixa, desconto)
 CROSS JOIN LATERAL (
   SELECT CASE f.faixa WHEN 1 THEN c.cabecas / 3 ELSE c.cabecas - c.cabecas / 3 END AS qtd,
          CASE f.faixa WHEN 1 THEN c.cabecas / 3 * p.carcaca * 0.85
                       ELSE (c.cabecas - c.cabecas / 3) * p.carcaca * 1.02 END AS peso) q
 WHERE q.qtd > 0;

------------------------------------------------------------------------------
-- Settlements, entry invoices, links and payment lines
------------------------------------------------------------------------------

INSERT INTO zorva_pec.acerto (
  id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto, encerrado,
  cancelado, acerto_pessoa_juridica, subtotaliza, sequencial_categoria_entrada, id_nota_fiscal_produtor,
  nota_fiscal_produtor, devolucao_financeira, valor_bruto, aliquota_funrural, valor_funrural,
  aliquota_fundepec, valor_fundepec, valor_adiantamento, adiantamento_compra, valor_despesas,
  valor_incentivo, valor_liquido, sequencial_nota_entrada)
SELECT b.acerto + o.g, o.id, o.propriedade,
       current_date::timestamp(0) + make_interval(days => o.dia, hours => 14), 'faturista', 'C',
       (o.acerto = 'impressa')::integer, (o.acerto = 'cancelada')::integer, 0, 0, 1,
       b.nfp + o.g, (1000 + o.g / 2000)::text, 'OC',
       v.bruto, 1.5, round(v.bruto * 0.015, 2),
       CASE WHEN o.empresa = 2 THEN 0.06 END, CASE WHEN o.empresa = 2 THEN round(v.bruto * 0.0006, 2) ELSE 0 END,
       0, 0, 0, 0,
       v.bruto - round(v.bruto * 0.015, 2) - CASE WHEN o.empresa = 2 THEN round(v.bruto * 0.0006, 2) ELSE 0 END,
       b.nota_entrada + o.g
  FROM b_oc o
 CROSS JOIN b_base b
  JOIN (SELECT l.oc, round(sum(lp.peso_liquido * lp.valor_unitario / 15), 2) AS bruto
          FROM b_lote l
          JOIN zorva_pec.lote_abate_preco lp ON lp.id_lote_abate = l.id
         GROUP BY l.oc) v ON v.oc = o.id
 WHERE o.acerto IS NOT NULL;

INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT b.acerto_lote + row_number() OVER (ORDER BY l.id), b.acerto + l.g, l.id
  FROM b_lote l
  JOIN b_oc o ON o.id = l.oc AND o.acerto IS NOT NULL
 CROSS JOIN b_base b;

UPDATE zorva_pec.nota_fiscal_produtor n
   SET id_acerto = a.id_acerto
  FROM zorva_pec.acerto a, b_base b
 WHERE a.id_acerto > b.acerto AND a.cancelado = 0
   AND n.id_nota_fiscal_produtor = a.id_nota_fiscal_produtor;

INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie, data_emissao,
  data_entrada, data_livro, sequencial_categoria_entrada, id_propriedade_rural, id_ordem_compra_gado, uf,
  codigo_indice, origem, situacao, uso_interno, conferida, senha, nota_saida, tipo_frete,
  forma_pgto_sefaz, desc_meio_pagamento_sefaz, total_produtos, valor_total, descontos, usuario, data_cadastro)
SELECT a.sequencial_nota_entrada, o.empresa, b.fornecedor + (o.proprietario - b.entidade),
       b.numero_nota_entrada + row_number() OVER (PARTITION BY o.empresa ORDER BY o.dia, o.g),
       o.empresa::text, 'NFe', date_trunc('day', a.data), date_trunc('day', a.data), date_trunc('day', a.data),
       1, o.propriedade, o.id, NULL, 1, 'F',
       CASE WHEN o.acerto = 'cancelada' THEN 'C' ELSE 'F' END,
       CASE WHEN o.acerto = 'impressa' THEN 'I' END, 'N', a.id_acerto, 0, 'C', '18', 'Transferência bancária',
       a.valor_bruto, a.valor_bruto, a.valor_funrural, 'faturista', a.data
  FROM b_oc o
 CROSS JOIN b_base b
  JOIN zorva_pec.acerto a ON a.id_acerto = b.acerto + o.g
 WHERE o.acerto IS NOT NULL;

INSERT INTO zorva_pec.acerto_nota_fiscal (
  id_acerto_nota_fiscal, id_acerto, tipo_nota, numero_nota, serie, especie, modelo_documento_fiscal, valor,
  data_emissao, data_entrada, categoria_nota_propria, sequencial_nota_entrada)
SELECT b.acerto_nf + row_number() OVER (ORDER BY a.id_acerto), a.id_acerto, 'F', n.nota_entrada, n.serie,
       n.especie, 5, n.valor_total, n.data_emissao, n.data_entrada, 1, n.sequencial_nota_entrada
  FROM zorva_pec.acerto a
 CROSS JOIN b_base b
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
 WHERE a.id_acerto > b.acerto;

INSERT INTO zorva_pec.acerto_forma_pagamento (
  id_acerto_forma_pagamento, id_acerto, sequencial_nota_entrada, codigo_forma_pagamento, data, percentagem,
  valor, valor_adiantamento, valor_ocorrencia, valor_abatimento_dev, situacao_pagamento)
SELECT b.acerto_fp + row_number() OVER (ORDER BY a.id_acerto, p.parcela), a.id_acerto, a.sequencial_nota_entrada,
       p.dias, date_trunc('day', a.data) + make_interval(days => p.dias), 50,
       CASE p.parcela WHEN 1 THEN round(a.valor_liquido / 2, 2) ELSE a.valor_liquido - round(a.valor_liquido / 2, 2) END,
       0, 0, 0, 'C'
  FROM zorva_pec.acerto a
 CROSS JOIN b_base b
 CROSS JOIN (VALUES (1, 15), (2, 30)) p (parcela, dias)
 WHERE a.id_acerto > b.acerto AND a.cancelado = 0;

------------------------------------------------------------------------------
-- Foreign keys back
------------------------------------------------------------------------------

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM b_fk LOOP
    EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I %s', r.tabela, r.conname, r.definicao);
  END LOOP;
END
$$;

------------------------------------------------------------------------------
-- Sequences past the new keys
------------------------------------------------------------------------------

DO $$
BEGIN
  PERFORM setval(s.seq::regclass, greatest(s.maximo, 1)::bigint)
  FROM (VALUES
    ('zorva_ven.sq_entidade',                (SELECT max(id_entidade) FROM zorva_ven.entidade)),
    ('zorva_ven.sq_relacionamento_entidade', (SELECT max(id_relacionamento_entidade) FROM zorva_ven.relacionamento_entidade)),
    ('zorva_mat.sq_fornecedor',              (SELECT max(codigo_fornecedor) FROM zorva_mat.fornecedor)),
    ('zorva_pec.sq_propriedade_rural',       (SELECT max(id_propriedade_rural) FROM zorva_pec.propriedade_rural)),
    ('zorva_pec.sq_ordem_compra_gado',       (SELECT max(id_ordem_compra_gado) FROM zorva_pec.ordem_compra_gado)),
    ('zorva_pec.sq_item_ordem_compra_gado',  (SELECT max(id_item_ordem_compra_gado) FROM zorva_pec.item_ordem_compra_gado)),
    ('zorva_pec.sq_pesagem_gado',            (SELECT max(id_pesagem_gado) FROM zorva_pec.pesagem_gado)),
    ('zorva_pec.sq_recebimento_gado',        (SELECT max(id_recebimento_gado) FROM zorva_pec.recebimento_gado)),
    ('zorva_pec.sq_item_recebimento_gado',   (SELECT max(id_item_recebimento_gado) FROM zorva_pec.item_recebimento_gado)),
    ('zorva_pec.sq_lote_abate',              (SELECT max(id_lote_abate) FROM zorva_pec.lote_abate)),
    ('zorva_pec.sq_lote_abate_curral',       (SELECT max(id_lote_abate_curral) FROM zorva_pec.lote_abate_curral)),
    ('zorva_pec.sq_lote_abate_preco',        (SELECT max(id_lote_abate_preco) FROM zorva_pec.lote_abate_preco)),
    ('zorva_pec.sq_carcaca_pesagem',         (SELECT max(id_carcaca_pesagem) FROM zorva_pec.carcaca_pesagem)),
    ('zorva_pec.sq_nota_fiscal_produtor',    (SELECT max(id_nota_fiscal_produtor) FROM zorva_pec.nota_fiscal_produtor)),
    ('zorva_pec.sq_item_nota_fiscal_produtor', (SELECT max(id_item_nota_fiscal_produtor) FROM zorva_pec.item_nota_fiscal_produtor)),
    ('zorva_pec.sq_acerto',                  (SELECT max(id_acerto) FROM zorva_pec.acerto)),
    ('zorva_pec.sq_acerto_lote',             (SELECT max(id_acerto_lote) FROM zorva_pec.acerto_lote)),
    ('zorva_pec.sq_acerto_nota_fiscal',      (SELECT max(id_acerto_nota_fiscal) FROM zorva_pec.acerto_nota_fiscal)),
    ('zorva_pec.sq_acerto_forma_pagamento',  (SELECT max(id_acerto_forma_pagamento) FROM zorva_pec.acerto_forma_pagamento)),
    ('zorva_mat.sq_nota_entrada',            (SELECT max(sequencial_nota_entrada) FROM zorva_mat.nota_entrada))
  ) AS s (seq, maximo);
END
$$;

ANALYZE zorva_ven.entidade, zorva_ven.relacionamento_entidade, zorva_mat.fornecedor, zorva_pec.pecuarista,
        zorva_pec.propriedade_rural, zorva_pec.ordem_compra_gado, zorva_pec.item_ordem_compra_gado,
        zorva_pec.recebimento_gado, zorva_pec.item_recebimento_gado, zorva_pec.pesagem_gado,
        zorva_pec.nota_fiscal_produtor, zorva_pec.item_nota_fiscal_produtor, zorva_pec.lote_abate,
        zorva_pec.lote_abate_curral, zorva_pec.carcaca_pesagem, zorva_pec.lote_abate_preco,
        zorva_pec.acerto, zorva_pec.acerto_lote, zorva_mat.nota_entrada, zorva_pec.acerto_nota_fiscal,
        zorva_pec.acerto_forma_pagamento;
