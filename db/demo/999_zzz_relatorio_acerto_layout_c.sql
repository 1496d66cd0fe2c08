-- A third slaughter plant, Frigorífico Vereda do Pardo (company 5, Coxim/MS), whose settlement
-- report prints layout C: layout B over every lot of the order with the producer invoices. It
-- buys by the arroba with company 1's settings otherwise. Its order 300 (Nivaldo Peixoto
-- Guimarães, Fazenda Vereda Funda) was slaughtered today in two lots, one of bulls and one of
-- cows and heifers, both in settlement over the whole order, posted into its entry invoice; the
-- rancher's two producer invoices come to less than the carcasses, so the report shows the
-- difference as a complement.
--
-- The company and the order have keys of their own (5, 300); every other row takes its key from
-- its sequence, so the ids the earlier files give stay as they are.

INSERT INTO zorva_fis.empresa (
  codigo_empresa, razao_social, nome_fantasia, ramo_atividade, cgc, inscricao_estadual,
  endereco, numero, complemento, bairro, cidade, uf, cep, telefone, email, id_pais,
  smtp, porta, pop3, porta_internet, possui_conexao_segura_ssl, utiliza_autenticacao_servidor,
  e_mail_comprador, gravar_senha_autenticacao)
VALUES (5, 'Frigorífico Vereda do Pardo Ltda', 'Vereda do Pardo', 'Abate de bovinos',
        '63.195.074/0001-40', '28.390.115-2', 'Rodovia BR-163, Km 728', 's/n', NULL, 'Zona Rural',
        'Coxim', 'MS', '79400-000', '(67) 3291-8800', 'faturamento@veredadopardo.example', 1058,
        '127.0.0.1', 2525, 110, 80, 0, 0, 'compras.gado@veredadopardo.example', 0);

------------------------------------------------------------------------------
-- Its settings: company 1's (the same state), with its own series, production line and the
-- settlement report in layout C; no purchase approval, no daily purchase cash, no bonus
-- programme.
------------------------------------------------------------------------------

INSERT INTO zorva_pec.parametros
SELECT (jsonb_populate_record(p, jsonb_build_object(
          'codigo_empresa', 5, 'serie', '5', 'layout_acerto', 'C', 'aprovacao_ordem_compra', 0,
          'ativa_alcada_compra', 0, 'habilitado_ue', 0, 'impr_frete_comiss_despesa_gta', 0,
          'informar_animais_mortos', 0, 'utiliza_novilho_precoce', 0, 'id_especie_gado_novilho', NULL,
          'utiliza_desclassificacao_banda', 0, 'modelo_npr', 0, 'observacao_npr', NULL,
          'observacao_adicional', 'Gado bovino destinado ao abate.'))).*
  FROM zorva_pec.parametros p WHERE p.codigo_empresa = 1;

INSERT INTO zorva_pec.parametro_ordem_compra_gado
SELECT (jsonb_populate_record(p, jsonb_build_object(
          'codigo_empresa', 5, 'programa_bonus', 0, 'visualiza_compra_transferencia', 0,
          'utiliza_fechamento_previsao', 0, 'informar_guia_recolhimento', 0,
          'niceplanet_codigo_unidade', 'UN-PARDO-05'))).*
  FROM zorva_pec.parametro_ordem_compra_gado p WHERE p.codigo_empresa = 1;

INSERT INTO zorva_mat.parametro_materiais
SELECT (jsonb_populate_record(p, '{"codigo_empresa": 5}')).*
  FROM zorva_mat.parametro_materiais p WHERE p.codigo_empresa = 1;
INSERT INTO zorva_mat.nota_entrada_parametros
SELECT (jsonb_populate_record(p, '{"codigo_empresa": 5}')).*
  FROM zorva_mat.nota_entrada_parametros p WHERE p.codigo_empresa = 1;
INSERT INTO zorva_ven.parametros
SELECT (jsonb_populate_record(p, jsonb_build_object('codigo_empresa', 5, 'serie_materia_prima', '5'))).*
  FROM zorva_ven.parametros p WHERE p.codigo_empresa = 2;
INSERT INTO zorva_fin.parametros
SELECT (jsonb_populate_record(p, jsonb_build_object('id_parametro', 605, 'codigo_empresa', 5,
                                                    'codigo_empresa_local_tit_pagar', 5))).*
  FROM zorva_fin.parametros p WHERE p.codigo_empresa = 2;
INSERT INTO zorva_pec.permissao_aprovacao (codigo_empresa, usuario) VALUES (5, 'FATURISTA');

INSERT INTO zorva.feriado (id_feriado, codigo_empresa, data, descricao)
SELECT nextval('zorva.sq_feriado'), 5, f.data, f.descricao
  FROM zorva.feriado f WHERE f.codigo_empresa = 1 ORDER BY f.data;

INSERT INTO zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo)
VALUES (5, 5, 'Abate Bovinos Vereda do Pardo', 1, 'M');

-- Weight classes of the carcass (both sides, kg) and the discount table, as company 1 has them.
INSERT INTO zorva_pec.classificacao_pesagem
SELECT (jsonb_populate_record(k, jsonb_build_object(
          'id_classificacao_pesagem', 500 + k.id_classificacao_pesagem - 100, 'codigo_empresa', 5))).*
  FROM zorva_pec.classificacao_pesagem k WHERE k.codigo_empresa = 1 AND k.id_classificacao_pesagem BETWEEN 111 AND 159;
INSERT INTO zorva_pec.tabela_desconto (
  id_tabela_desconto, codigo_empresa, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca,
  percentual_desconto)
SELECT nextval('zorva_pec.sq_tabela_desconto'), 5, 500 + t.id_classificacao_pesagem - 100, t.id_tipificacao_gado,
       t.id_qualidade_carcaca, t.percentual_desconto
  FROM zorva_pec.tabela_desconto t
 WHERE t.codigo_empresa = 1 AND t.id_classificacao_pesagem BETWEEN 111 AND 159
 ORDER BY t.id_tabela_desconto;

------------------------------------------------------------------------------
-- The rancher and his property
------------------------------------------------------------------------------

CREATE TEMPORARY TABLE demo_pardo ON COMMIT DROP AS
SELECT nextval('zorva_ven.sq_entidade') AS entidade, nextval('zorva_mat.sq_fornecedor') AS fornecedor,
       nextval('zorva_pec.sq_propriedade_rural') AS propriedade, nextval('zorva_pec.sq_recebimento_gado') AS recebimento,
       nextval('zorva_pec.sq_acerto') AS acerto, nextval('zorva_mat.sq_nota_entrada') AS nota_entrada,
       nextval('zorva_nfe.sq_nota_fiscal') AS nota_fiscal, current_date::timestamp(0) AS abate;

INSERT INTO zorva_ven.entidade (
  id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, identidade, endereco, numero, bairro, cep,
  id_cidade, uf, telefone, celular, email, ativa, data_cadastro, usuario_cadastro)
SELECT d.entidade, (SELECT max(e.codigo_entidade) + 1 FROM zorva_ven.entidade e), 'Nivaldo Peixoto Guimarães', 'F', '427.315.869-82', '1.766.093 SSP/MS',
       'Rua Virgínia Ferreira', '412', 'Centro', '79400-000', 10, 'MS', '(67) 3291-2264', '(67) 99845-3170',
       'nivaldo.guimaraes@correio.example', 1, d.abate - interval '600 days', 'cadastro'
  FROM demo_pardo d;

-- A rancher (type 5) is a supplier too (type 3).
INSERT INTO zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade, data_cadastro)
SELECT nextval('zorva_ven.sq_relacionamento_entidade'), d.entidade, t.id_tipo_entidade, d.abate - interval '600 days'
  FROM demo_pardo d
  JOIN zorva_ven.tipo_entidade t ON t.codigo_tipo_entidade IN (3, 5)
 ORDER BY t.codigo_tipo_entidade;

INSERT INTO zorva_mat.fornecedor (
  codigo_fornecedor, id_entidade, razao_social, cgc, rg_inscricao, uf, ativa, endereco, numero, bairro, cidade,
  telefone, situacao, codigo_situacao_fornecedor, tipo_pessoa)
SELECT d.fornecedor, d.entidade, 'Nivaldo Peixoto Guimarães', '427.315.869-82', '1.766.093 SSP/MS', 'MS', 1,
       'Rua Virgínia Ferreira', '412', 'Centro', 'Coxim', '(67) 3291-2264', 'A', 1, 'F'
  FROM demo_pardo d;

INSERT INTO zorva_pec.pecuarista (
  id_entidade, previdencia_contribuicao, tipo_pessoa, destaca_funrural, destaca_funrural_nota,
  incidencia_funrural, utiliza_cnpj_sefaz, ativo, possui_cnpj, cpf_cnpj)
SELECT d.entidade, 'I', 'F', 1, 1, 'R', 0, 1, 0, '427.315.869-82' FROM demo_pardo d;

INSERT INTO zorva_pec.propriedade_rural (
  id_propriedade_rural, id_entidade, descricao, inscricao_produtor, cep, endereco, numero, distancia_terra,
  distancia_asfalto, numero_car, latitude, longitude, area_hectares, habilitado_ue, ativa, aliquota_funrural)
SELECT d.propriedade, d.entidade, 'Fazenda Vereda Funda', '28.741.306-5', '79400-000',
       'Rodovia MS-214, Km 31', '0', 24, 58, 'MS-5018833-' || upper(md5('car vereda funda')), -18.6214, -54.5930,
       2140.0, 0, 1, 1.5
  FROM demo_pardo d;

------------------------------------------------------------------------------
-- Order 300: twenty bulls, and twelve cows with six heifers, bought by the arroba a week ago
------------------------------------------------------------------------------

CREATE TEMPORARY TABLE demo_pardo_item (
  lote integer, especie integer, cabecas integer, raca integer, valor_arroba numeric, peso_medio numeric,
  pauta numeric, banda numeric
) ON COMMIT DROP;
INSERT INTO demo_pardo_item VALUES
  (1, 1, 20, 1, 309.00, 20.40, 3880.00, 151),
  (2, 2, 12, 1, 284.00, 16.10, 3020.00, 118),
  (2, 3, 6, 3, 295.00, 14.70, 2780.00, 109);

INSERT INTO zorva_pec.ordem_compra_gado (
  id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro, situacao, data_compra, usuario,
  codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural, id_destino_abate,
  procedencia, rastreado, tipo_abate, data_embarque, data_abate, data_emissao, data_liberacao_fat, pesar_balanca,
  peso_morto, funrural_livre, aliquota_icms, reducao_icms, valor_icms, aliquota_funrural, valor_funrural,
  usuario_fechamento, data_fechamento, usuario_aprovacao, data_aprovacao, porcentagem_comissao, valor_comissao,
  quantidade_caminhao, km_frete, valor_total_frete, total_pauta, cabeca, valor_total, compra_transferencia,
  codigo_indice, tipo_frete, participa_programa_bonus, dias_prazo_negociado)
SELECT 300, 5, 5, 'C', 'RE', d.abate - interval '6 days' + interval '10 hours', 'mbeltrao', 901, 201,
       d.entidade, d.propriedade, 1, 'Nivaldo Peixoto Guimarães - Fazenda Vereda Funda', 0, 'P',
       d.abate - interval '1 day', d.abate, d.abate - interval '6 days',
       least(d.abate + interval '13 hours 20 minutes', localtimestamp(0)), 1, 1, 0, 0, 0, 0, 1.5, 0,
       'mbeltrao', d.abate - interval '5 days' + interval '16 hours', 'gerencia',
       d.abate - interval '4 days' + interval '10 hours', 0.5, round(t.valor * 0.005, 2),
       2, 82, round((24 * 9.80 + 58 * 6.40) * 2, 2), t.pauta, t.cabecas, t.valor, 0, 1, 'C', 0, 30
  FROM demo_pardo d
 CROSS JOIN (SELECT sum(i.cabecas) AS cabecas, sum(i.cabecas * i.pauta) AS pauta,
                    round(sum(i.cabecas * i.peso_medio * i.valor_arroba), 2) AS valor
               FROM demo_pardo_item i) t;

SELECT setval('zorva_pec.sq_ordem_compra_gado', greatest(300, (SELECT last_value FROM zorva_pec.sq_ordem_compra_gado)));

INSERT INTO zorva_pec.item_ordem_compra_gado (
  id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, id_raca, quantidade, peso_medio, valor_arroba,
  valor_pauta, forma_pagamento, situacao, aliquota_comissao, usuario_criacao, data_criacao)
SELECT nextval('zorva_pec.sq_item_ordem_compra_gado'), 300, i.especie, i.raca, i.cabecas, i.peso_medio,
       i.valor_arroba, i.pauta, 'PR', 'O', 0.5, 'mbeltrao', d.abate - interval '6 days' + interval '10 hours'
  FROM demo_pardo_item i CROSS JOIN demo_pardo d
 ORDER BY i.especie;

-- Paid in 30 days.
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem, data,
  sequencial_especie_titulo, forma_pagamento)
SELECT nextval('zorva_pec.sq_forma_pagamento_compra'), 300, 3, 100, 100, d.abate + interval '30 days', 1, 'PR'
  FROM demo_pardo d;

------------------------------------------------------------------------------
-- Reception, truck weighings and the producer invoices
------------------------------------------------------------------------------

INSERT INTO zorva_pec.recebimento_gado (
  id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, id_entidade, data_emissao, placa_caminhao,
  conferente, numero_gta, serie_gta, usuario, pecuarista_principal)
SELECT d.recebimento, 300, d.propriedade, d.entidade, d.abate - interval '6 hours', 'QAF-6130', 'Adalberto Souza',
       '081730', 'A', 'recepcao', 0
  FROM demo_pardo d;

INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT nextval('zorva_pec.sq_item_recebimento_gado'), d.recebimento, i.especie, i.cabecas
  FROM demo_pardo_item i CROSS JOIN demo_pardo d
 ORDER BY i.especie;

INSERT INTO zorva_pec.pesagem_gado (
  id_pesagem_gado, id_ordem_compra_gado, codigo_empresa, data_entrada, data_saida, placa, motorista,
  peso_entrada, peso_saida, peso_liquido, quantidade, usuario)
SELECT nextval('zorva_pec.sq_pesagem_gado'), 300, 5, d.abate - interval '6 hours' + make_interval(mins => g.n * 35),
       d.abate - interval '6 hours' + make_interval(mins => g.n * 35 + 20), g.placa, g.motorista,
       g.tara + g.carga, g.tara, g.carga, g.cabecas, 'balanca'
  FROM demo_pardo d
 CROSS JOIN (VALUES (1, 'QAF-6130', 'Joelson Arantes', 17120, 9620, 20),
                    (2, 'HRN-2241', 'Wanderley Lins', 16940, 8780, 18)) g (n, placa, motorista, tara, carga, cabecas)
 ORDER BY g.n;

-- Two producer invoices, one per truck, at the official price list of the species.
INSERT INTO zorva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, id_propriedade_rural, id_entidade,
  numero_nota_fiscal_produtor, serie, especie, modelo_documento_fiscal, data_emissao, data_entrada, valor_total,
  base_calculo_icms, aliquota_icms, valor_icms, valor_icms_frete_rec_origem, complemento, usuario, data_cadastro)
SELECT nextval('zorva_pec.sq_nota_fiscal_produtor'), 300, d.recebimento, d.propriedade, d.entidade, n.numero, '1',
       'NFP', 4, d.abate - interval '1 day', d.abate - interval '6 hours', t.valor, 0, 0, 0, 0, 0, 'recepcao',
       d.abate - interval '6 hours'
  FROM demo_pardo d
 CROSS JOIN (VALUES (2081, 1), (2082, 2)) n (numero, lote)
 CROSS JOIN LATERAL (SELECT sum(i.cabecas * i.pauta) AS valor FROM demo_pardo_item i WHERE i.lote = n.lote) t
 ORDER BY n.numero;

INSERT INTO zorva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor, id_nota_fiscal_produtor, id_especie_gado, quantidade, valor_unitario, valor,
  base_calculo_icms, aliquota_icms, valor_icms)
SELECT nextval('zorva_pec.sq_item_nota_fiscal_produtor'), n.id_nota_fiscal_produtor, i.especie, i.cabecas, i.pauta,
       i.cabecas * i.pauta, 0, 0, 0
  FROM zorva_pec.nota_fiscal_produtor n
  JOIN demo_pardo_item i ON i.lote = n.numero_nota_fiscal_produtor - 2080
 WHERE n.id_ordem_compra_gado = 300
 ORDER BY n.id_nota_fiscal_produtor, i.especie;

------------------------------------------------------------------------------
-- The two slaughter lots, their pens, carcass weighings and prices
------------------------------------------------------------------------------

INSERT INTO zorva_pec.lote_abate (
  id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_inicio, data_fim, data_encerramento,
  usuario_encerramento, data_fechamento, data_liberacao_fat, situacao, situacao_lote, integral, habilitado_ue,
  rastreado, eh_novilho_precoce, incentivo_utilizado)
SELECT nextval('zorva_pec.sq_lote_abate'), 300, l.n, l.n, d.abate,
       d.abate + interval '6 hours' + make_interval(mins => (l.n - 1) * 45),
       d.abate + interval '6 hours' + make_interval(mins => (l.n - 1) * 45 + 40),
       d.abate + interval '12 hours' + make_interval(mins => l.n * 5), 'balanca',
       d.abate - interval '1 day' + interval '17 hours', least(d.abate + interval '13 hours 20 minutes', localtimestamp(0)),
       'A', 'C', 1, 0, 0, 0, 0
  FROM demo_pardo d CROSS JOIN generate_series(1, 2) l (n)
 ORDER BY l.n;

CREATE TEMPORARY TABLE demo_pardo_lote ON COMMIT DROP AS
SELECT l.id_lote_abate, l.numero_lote AS lote FROM zorva_pec.lote_abate l WHERE l.id_ordem_compra_gado = 300;

INSERT INTO zorva_pec.lote_abate_curral (
  id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral, quantidade, quantidade_morto,
  quantidade_emergencia)
SELECT nextval('zorva_pec.sq_lote_abate_curral'), l.id_lote_abate, r.id_item_recebimento_gado,
       CASE l.lote WHEN 1 THEN '14' ELSE '15' END, i.cabecas, 0, 0
  FROM demo_pardo_item i
  JOIN demo_pardo_lote l ON l.lote = i.lote
  JOIN demo_pardo d ON true
  JOIN zorva_pec.item_recebimento_gado r ON r.id_recebimento_gado = d.recebimento AND r.id_especie_gado = i.especie
 ORDER BY l.id_lote_abate, i.especie;

-- One weighing per head; the carcass numbers of the day run on from the first lot to the second.
-- The sides vary by a few per cent, the same on every load.
INSERT INTO zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2, id_tipificacao_gado,
  id_qualidade_carcaca, modificado, data_pesagem, usuario, liberado_entrada)
SELECT nextval('zorva_pec.sq_carcaca_pesagem'), x.id_lote_abate, x.especie, 2 * x.numero - 1, 2 * x.numero,
       x.banda_a, x.banda_b, 54,
       CASE WHEN x.banda_a < x.banda * 0.95 THEN 22 WHEN x.banda_a > x.banda * 1.06 THEN 25 ELSE 24 END,
       0, x.data_inicio + make_interval(secs => x.numero * 50), 'balanca', 0
  FROM (SELECT l.id_lote_abate, i.especie, i.banda, lt.data_inicio, c.numero,
               round(i.banda * (0.88 + 0.24 * ((c.numero * 37) % 23) / 22.0), 1) AS banda_a,
               round(i.banda * (0.88 + 0.24 * ((c.numero * 37) % 23) / 22.0) * (0.97 + 0.06 * ((c.numero * 11) % 7) / 6.0), 1)
                 AS banda_b
          FROM demo_pardo_item i
          JOIN demo_pardo_lote l ON l.lote = i.lote
          JOIN zorva_pec.lote_abate lt ON lt.id_lote_abate = l.id_lote_abate
         CROSS JOIN LATERAL generate_series(1, i.cabecas) g (n)
         CROSS JOIN LATERAL (SELECT g.n + coalesce((SELECT sum(p.cabecas) FROM demo_pardo_item p
                                                     WHERE (p.lote, p.especie) < (i.lote, i.especie)), 0) AS numero) c) x
 ORDER BY x.numero;

UPDATE zorva_pec.carcaca_pesagem c
   SET id_classificacao_pesagem = k.id_classificacao_pesagem
  FROM demo_pardo_lote l, zorva_pec.classificacao_pesagem k
 WHERE l.id_lote_abate = c.id_lote_abate
   AND k.codigo_empresa = 5
   AND k.id_especie_gado = c.id_especie_gado
   AND c.peso1 + c.peso2 BETWEEN k.peso_inicial AND k.peso_final;

-- The slaughter record of each carcass with the animal's age (bulls of up to 36 months, cows
-- older, heifers young), and the fetus weighed from one of the cows.
INSERT INTO zorva_pec.registro_abate (
  id_registro_abate, id_lote_abate, data, id_carcaca_pesagem, sequencia_abate, id_especie, id_tipificacao,
  id_qualidade, sexo, id_idade, id_tipificacao_carcaca)
SELECT nextval('zorva_pec.sq_registro_abate'), c.id_lote_abate, c.data_pesagem - interval '5 minutes',
       c.id_carcaca_pesagem, (c.carcaca1 + 1) / 2, c.id_especie_gado, c.id_tipificacao_gado, c.id_qualidade_carcaca,
       CASE WHEN c.id_especie_gado = 1 THEN 'M' ELSE 'F' END,
       CASE c.id_especie_gado WHEN 1 THEN 1 + (c.carcaca1 + 1) / 2 % 3 % 2 WHEN 2 THEN 3 ELSE 1 END, 1
  FROM zorva_pec.carcaca_pesagem c JOIN demo_pardo_lote l ON l.id_lote_abate = c.id_lote_abate
 ORDER BY c.carcaca1;

INSERT INTO zorva_pec.pesagem_feto (id_pesagem_feto, id_registro_abate, peso, tara, data_pesagem)
SELECT nextval('zorva_pec.sq_pesagem_feto'), r.id_registro_abate, 16.850, 1.200, r.data + interval '4 minutes'
  FROM zorva_pec.registro_abate r JOIN demo_pardo_lote l ON l.id_lote_abate = r.id_lote_abate
 WHERE r.id_especie = 2
 ORDER BY r.sequencia_abate
 LIMIT 1;

-- A price row per class, typification and quality at the order's price per arroba.
INSERT INTO zorva_pec.lote_abate_preco (
  id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca,
  quantidade, quantidade_acerto, peso, desconto, desconto_peso, peso_liquido, valor_unitario_original,
  valor_unitario, valor_desconto_funrural, id_especie_gado_nota, especie_pauta, rastreado, situacao_aprovacao)
SELECT nextval('zorva_pec.sq_lote_abate_preco'), g.id_lote_abate, 'M', g.id_classificacao_pesagem,
       g.id_tipificacao_gado, g.id_qualidade_carcaca, g.quantidade, g.quantidade, g.peso, g.desconto,
       round(g.peso * g.desconto / 100, 3), g.peso - round(g.peso * g.desconto / 100, 3), i.valor_arroba,
       i.valor_arroba, 0, g.id_especie_gado, g.id_especie_gado, 0, 'A'
  FROM (SELECT c.id_lote_abate, l.lote, c.id_especie_gado, c.id_classificacao_pesagem, c.id_tipificacao_gado,
               c.id_qualidade_carcaca, count(*) AS quantidade, sum(c.peso1 + c.peso2) AS peso,
               coalesce(max(k.percentual_desconto), 0) AS desconto
          FROM zorva_pec.carcaca_pesagem c
          JOIN demo_pardo_lote l ON l.id_lote_abate = c.id_lote_abate
          LEFT JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
         GROUP BY c.id_lote_abate, l.lote, c.id_especie_gado, c.id_classificacao_pesagem, c.id_tipificacao_gado,
                  c.id_qualidade_carcaca) g
  JOIN demo_pardo_item i ON i.lote = g.lote AND i.especie = g.id_especie_gado
 ORDER BY g.id_lote_abate, g.id_especie_gado, g.id_classificacao_pesagem, g.id_qualidade_carcaca;

------------------------------------------------------------------------------
-- The settlement over both lots, posted into its entry invoice
------------------------------------------------------------------------------

INSERT INTO zorva_pec.acerto (
  id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto, encerrado, cancelado,
  acerto_pessoa_juridica, subtotaliza, sequencial_categoria_entrada, id_nota_fiscal_produtor, nota_fiscal_produtor,
  devolucao_financeira, aliquota_funrural, valor_adiantamento, adiantamento_compra, valor_despesas, valor_incentivo)
SELECT d.acerto, 300, d.propriedade, d.abate + interval '14 hours', 'faturista', 'C', 0, 0, 0, 0, 6,
       (SELECT min(n.id_nota_fiscal_produtor) FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = 300),
       '2081, 2082', 'OC', 1.5, 0, 0, 0, 0
  FROM demo_pardo d;

INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT nextval('zorva_pec.sq_acerto_lote'), d.acerto, l.id_lote_abate
  FROM demo_pardo d CROSS JOIN demo_pardo_lote l
 ORDER BY l.id_lote_abate;

-- Values from the lots' prices (arroba = 15 kg); Funrural at 1.5 %.
UPDATE zorva_pec.acerto a
   SET valor_bruto = v.bruto, valor_funrural = round(v.bruto * 0.015, 2), valor_fundepec = 0,
       valor_liquido = v.bruto - round(v.bruto * 0.015, 2)
  FROM (SELECT round(sum(p.peso_liquido * p.valor_unitario / 15), 2) AS bruto
          FROM zorva_pec.lote_abate_preco p JOIN demo_pardo_lote l ON l.id_lote_abate = p.id_lote_abate) v,
       demo_pardo d
 WHERE a.id_acerto = d.acerto;

UPDATE zorva_pec.lote_abate l SET id_acerto = d.acerto
  FROM demo_pardo d WHERE l.id_ordem_compra_gado = 300;
UPDATE zorva_pec.nota_fiscal_produtor n SET id_acerto = d.acerto
  FROM demo_pardo d WHERE n.id_ordem_compra_gado = 300;

INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie, data_emissao, data_entrada,
  data_livro, sequencial_categoria_entrada, id_propriedade_rural, id_ordem_compra_gado, id_nota_fiscal, uf,
  codigo_indice, origem, situacao, conferida, senha, nota_saida, tipo_frete, forma_pgto_sefaz,
  desc_meio_pagamento_sefaz, total_produtos, valor_total, descontos, valor_icms, aliquota_icms,
  observacoes_adicionais, usuario, data_cadastro, natureza_operacao, complemento, impressao_base_icms)
SELECT d.nota_entrada, 5, d.fornecedor, 611, '5', 'NFe', d.abate, d.abate, d.abate, 6, d.propriedade, 300,
       d.nota_fiscal, 'MS', 1, 'F', 'F', 'N', nextval('zorva_mat.sq_senha_nota'), 0, 'C', '18',
       'Transferência bancária', a.valor_bruto, a.valor_bruto, a.valor_funrural, 0, 0,
       'Gado bovino destinado ao abate.', 'faturista', a.data, '1.101 - Compra para industrialização', 0, 0
  FROM demo_pardo d JOIN zorva_pec.acerto a ON a.id_acerto = d.acerto;

INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao)
SELECT d.nota_fiscal, 'D', 1 FROM demo_pardo d;

UPDATE zorva_pec.acerto a SET sequencial_nota_entrada = d.nota_entrada
  FROM demo_pardo d WHERE a.id_acerto = d.acerto;

INSERT INTO zorva_pec.item_especie_nota (
  id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade, quantidade_cabecas, valor_unitario,
  valor_total, codigo_unidade_medida, incentivo_precoce)
SELECT nextval('zorva_pec.sq_item_especie_nota'), x.*
  FROM (SELECT d.nota_entrada, p.id_especie_gado_nota, sum(p.quantidade_acerto), sum(p.quantidade_acerto),
               round(sum(p.peso_liquido * p.valor_unitario / 15) / sum(p.quantidade_acerto), 6),
               round(sum(p.peso_liquido * p.valor_unitario / 15), 2), 'CB', 0
          FROM demo_pardo d
          JOIN demo_pardo_lote l ON true
          JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = l.id_lote_abate
         GROUP BY d.nota_entrada, p.id_especie_gado_nota
         ORDER BY p.id_especie_gado_nota) x;

INSERT INTO zorva_pec.acerto_nota_fiscal (
  id_acerto_nota_fiscal, id_acerto, tipo_nota, numero_nota, serie, especie, modelo_documento_fiscal, valor, base_icms,
  aliquota_icms, data_emissao, data_entrada, categoria_nota_propria, sequencial_nota_entrada)
SELECT nextval('zorva_pec.sq_acerto_nota_fiscal'), d.acerto, 'F', n.nota_entrada, n.serie, n.especie, 5, n.valor_total,
       0, 0, n.data_emissao, n.data_entrada, n.sequencial_categoria_entrada, n.sequencial_nota_entrada
  FROM demo_pardo d JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = d.nota_entrada;

-- The net value in one payment line, 30 days after the slaughter.
INSERT INTO zorva_pec.acerto_forma_pagamento (
  id_acerto_forma_pagamento, id_acerto, sequencial_nota_entrada, codigo_forma_pagamento, data, percentagem, valor,
  valor_adiantamento, valor_ocorrencia, valor_abatimento_dev, situacao_pagamento)
SELECT nextval('zorva_pec.sq_acerto_forma_pagamento'), a.id_acerto, a.sequencial_nota_entrada, 30,
       d.abate + interval '30 days', 100, a.valor_liquido, 0, 0, 0, 'C'
  FROM demo_pardo d JOIN zorva_pec.acerto a ON a.id_acerto = d.acerto;
