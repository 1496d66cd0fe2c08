-- A week of cattle purchases of both demo companies (invented names and
-- numbers): cities and postal codes, a dozen ranchers with their rural
-- properties, three cattle advisers, the cattle reference tables, the
-- company parameters, and purchase orders in every situation with items,
-- receptions, truck weighings, slaughter lots with pens, carcass weighings
-- and prices, producer invoices, settlements and their entry invoices.
--
-- Dates are counted from the day the script runs: the orders slaughtered
-- today and released for billing show in the billing list with its default
-- search, one or more per row colour:
--   company 1: OC 1 and 6 "Pendente" (6 has a settlement without lots),
--              OC 2 "Faturada", OC 3 and 5 "Impressa" (5: one printed and one
--              cancelled invoice), OC 4 "Cancelada/Denegada"; OC 7 has no
--              producer invoice (listed only with "Visualizar Todos"); OC 8 is
--              not released for billing;
--   company 2: OC 20 "Pendente", 21 "Faturada", 22 "Impressa", 23 "Cancelada".
-- Orders 9 to 13 and 24 were slaughtered one to five days ago, 14 to 18,
-- 25 and 26 are still being negotiated or wait for slaughter.

-- Pseudo-random weights, the same on every load.
DO $$ BEGIN PERFORM setseed(0.2026); END $$;

------------------------------------------------------------------------------
-- Cities and postal codes
------------------------------------------------------------------------------

INSERT INTO zorva_fin.cidade (id_cidade, codigo, descricao, uf) VALUES
  (1, 1, 'Campo Grande', 'MS'),
  (2, 2, 'Ribas do Rio Pardo', 'MS'),
  (3, 3, 'Aquidauana', 'MS'),
  (4, 4, 'Camapuã', 'MS'),
  (5, 5, 'Bandeirantes', 'MS'),
  (6, 6, 'Rio Verde', 'GO'),
  (7, 7, 'Jataí', 'GO'),
  (8, 8, 'Mineiros', 'GO'),
  (9, 9, 'Montividiu', 'GO'),
  (10, 10, 'Coxim', 'MS');

INSERT INTO zorva_fin.cep (cep, logradouro, bairro, codigo_cidade) VALUES
  ('79108-600', 'Rodovia BR-163', 'Distrito Industrial', 1),
  ('79002-120', 'Rua das Paineiras', 'Centro', 1),
  ('79180-000', 'Zona Rural', NULL, 2),
  ('79200-000', 'Zona Rural', NULL, 3),
  ('79420-000', 'Zona Rural', NULL, 4),
  ('79430-000', 'Zona Rural', NULL, 5),
  ('75905-220', 'Avenida dos Tropeiros', 'Setor Industrial', 6),
  ('75900-000', 'Zona Rural', NULL, 6),
  ('75800-000', 'Zona Rural', NULL, 7),
  ('75830-000', 'Zona Rural', NULL, 8),
  ('75915-000', 'Zona Rural', NULL, 9),
  ('79400-000', 'Zona Rural', NULL, 10);

------------------------------------------------------------------------------
-- Ranchers, advisers, suppliers and rural properties
------------------------------------------------------------------------------

INSERT INTO zorva_ven.entidade (
  id_entidade, codigo_entidade, nome, fantasia, tipo_entidade, cpf_cnpj, identidade,
  inscricao_estadual, endereco, numero, bairro, cep, id_cidade, uf, telefone, celular, email,
  ativa, data_cadastro, usuario_cadastro)
SELECT e.id, e.codigo, e.nome, e.fantasia, e.tipo, e.doc, e.rg, e.ie, e.endereco, e.numero,
       e.bairro, c.cep, e.cidade, ci.uf, e.fone, e.celular, e.email, 1,
       date_trunc('day', localtimestamp(0)) - make_interval(days => 400 + e.id), 'cadastro'
  FROM (VALUES
    (101, 1001, 'Aurelino Vasconcelos Prado', NULL, 'F', '158.813.998-03', '1.284.557 SSP/MS', NULL,
     'Rua Dom Aquino', '1520', 'Centro', 2, '(67) 3238-1107', '(67) 99814-2203', 'aurelino.prado@correio.example'),
    (102, 1002, 'Benedita Lacerda Fonseca', NULL, 'F', '698.797.309-17', '986.114 SSP/MS', NULL,
     'Rua Cândido Mariano', '311', 'Alto', 3, '(67) 3241-2290', '(67) 99633-0418', 'benedita.fonseca@correio.example'),
    (103, 1003, 'Cassiano Moreira Tavares', NULL, 'F', '114.170.753-50', '2.031.876 SSP/MS', NULL,
     'Avenida Sete de Setembro', '88', 'Centro', 4, NULL, '(67) 99902-7741', 'cassiano.tavares@correio.example'),
    (104, 1004, 'Dorival Quintela Barbosa', NULL, 'F', '645.568.151-77', '774.209 SSP/MS', NULL,
     'Rua Bahia', '45', 'Vila Nova', 5, '(67) 3261-1432', '(67) 99677-3158', NULL),
    (105, 1005, 'Esmeralda Rocha Valadares', NULL, 'F', '884.472.940-72', '1.902.334 SSP/MS', NULL,
     'Rua Filinto Müller', '902', 'Centro', 10, '(67) 3291-5502', '(67) 99820-6614', 'esmeralda.valadares@correio.example'),
    (106, 1006, 'Florêncio Bastos Amaral', NULL, 'F', '557.616.987-57', '613.880 SSP/MS', NULL,
     'Rua Conceição do Rio Pardo', '17', 'Centro', 2, NULL, '(67) 99741-5520', NULL),
    (107, 1007, 'Genésio Pimentel Arruda', NULL, 'F', '168.976.846-00', '3.118.402 SSP/GO', NULL,
     'Rua Riachuelo', '640', 'Setor Central', 7, '(64) 3631-8874', '(64) 99258-1136', 'genesio.arruda@correio.example'),
    (108, 1008, 'Hermínia Coutinho Sales', NULL, 'F', '978.809.320-54', '4.450.297 SSP/GO', NULL,
     'Avenida Antônio Carlos Paniago', '1203', 'Centro', 8, '(64) 3661-0945', '(64) 99604-7712', 'herminia.sales@correio.example'),
    (109, 1009, 'Agropecuária Três Veredas Ltda', 'Três Veredas', 'J', '90.845.205/0001-60', NULL, '28.417.552-0',
     'Rua Treze de Junho', '2210', 'Centro', 1, '(67) 3325-7700', NULL, 'financeiro@tresveredas.example'),
    (110, 1010, 'Isidoro Nogueira Brandão', NULL, 'F', '819.672.731-38', '1.557.028 SSP/MS', NULL,
     'Rua Estevão Alves Corrêa', '77', 'Centro', 3, NULL, '(67) 99631-8890', NULL),
    (111, 1011, 'Jurema Falcão Teixeira', NULL, 'F', '778.486.488-42', '5.002.611 SSP/GO', NULL,
     'Rua Augusta Bastos', '356', 'Setor Central', 6, '(64) 3621-4418', '(64) 99231-0057', 'jurema.teixeira@correio.example'),
    (112, 1012, 'Leopoldo Antunes Macedo', NULL, 'F', '766.344.002-10', '2.876.140 SSP/GO', NULL,
     'Rua Goiás', '1188', 'Centro', 9, NULL, '(64) 99907-4421', 'leopoldo.macedo@correio.example'),
    (201, 2001, 'Otacílio Ramos Figueira', NULL, 'F', '978.753.477-18', '884.102 SSP/MS', NULL,
     'Rua das Paineiras', '245', 'Centro', 1, '(67) 3384-2210', '(67) 99981-3304', 'otacilio.figueira@correio.example'),
    (202, 2002, 'Valdemar Siqueira Leme', NULL, 'F', '876.804.571-90', '1.338.905 SSP/MS', NULL,
     'Rua Marechal Mallet', '58', 'Alto', 3, NULL, '(67) 99677-9012', 'valdemar.leme@correio.example'),
    (203, 2003, 'Rosalvo Diniz Carvalhal', NULL, 'F', '784.726.714-45', '3.903.771 SSP/GO', NULL,
     'Avenida Presidente Vargas', '1730', 'Jardim Goiás', 6, '(64) 3623-5561', '(64) 99288-6470', 'rosalvo.carvalhal@correio.example')
  ) AS e (id, codigo, nome, fantasia, tipo, doc, rg, ie, endereco, numero, bairro, cidade, fone, celular, email)
  JOIN zorva_fin.cidade ci ON ci.id_cidade = e.cidade
  LEFT JOIN LATERAL (SELECT min(x.cep) AS cep FROM zorva_fin.cep x
                      WHERE x.codigo_cidade = e.cidade AND x.logradouro <> 'Zona Rural') c0 ON true
  CROSS JOIN LATERAL (SELECT coalesce(c0.cep, (SELECT min(x.cep) FROM zorva_fin.cep x
                                                 WHERE x.codigo_cidade = e.cidade)) AS cep) c;

-- Ranchers (type 5) are suppliers too (type 3); advisers are type 6.
INSERT INTO zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade, data_cadastro)
SELECT row_number() OVER (ORDER BY e.id_entidade, t.id_tipo_entidade), e.id_entidade, t.id_tipo_entidade, e.data_cadastro
  FROM zorva_ven.entidade e
  JOIN zorva_ven.tipo_entidade t
    ON (e.id_entidade BETWEEN 101 AND 199 AND t.codigo_tipo_entidade IN (3, 5))
    OR (e.id_entidade BETWEEN 201 AND 299 AND t.codigo_tipo_entidade = 6);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, rg_inscricao, uf, ativa)
SELECT 5000 + e.id_entidade, e.id_entidade, e.nome, e.cpf_cnpj, coalesce(e.inscricao_estadual, e.identidade), e.uf, 1
  FROM zorva_ven.entidade e
 WHERE e.id_entidade BETWEEN 101 AND 199;

INSERT INTO zorva_pec.pecuarista (
  id_entidade, previdencia_contribuicao, tipo_pessoa, destaca_funrural, destaca_funrural_nota,
  incidencia_funrural, aliquota_funrural, utiliza_cnpj_sefaz, ativo)
SELECT e.id_entidade,
       CASE WHEN e.tipo_entidade = 'J' THEN NULL
            WHEN e.id_entidade IN (104, 110) THEN 'S' ELSE 'I' END,
       e.tipo_entidade, 1, 1, 'R', NULL,
       CASE WHEN e.tipo_entidade = 'J' THEN 1 ELSE 0 END, 1
  FROM zorva_ven.entidade e
 WHERE e.id_entidade BETWEEN 101 AND 199;

INSERT INTO zorva_pec.propriedade_rural (
  id_propriedade_rural, id_entidade, descricao, inscricao_produtor, cep, endereco,
  distancia_terra, distancia_asfalto, numero_car, latitude, longitude, area_hectares,
  cnpj_propriedade, habilitado_ue, ativa)
SELECT p.id, p.entidade, p.descricao,
       CASE WHEN ci.uf = 'MS' THEN '28.' ELSE '10.' END
         || lpad((314 + p.id * 7)::text, 3, '0') || '.' || lpad((p.id * 37 % 1000)::text, 3, '0')
         || '-' || (p.id % 10)::text,
       p.cep, p.endereco, p.terra, p.asfalto,
       ci.uf || '-' || lpad((5000000 + p.id * 1373)::text, 7, '0') || '-'
         || upper(substr(md5('car' || p.id), 1, 32)),
       p.lat, p.lon, p.area,
       CASE WHEN p.entidade = 109 THEN '90.845.205/0002-41' END,
       p.ue, 1
  FROM (VALUES
    (301, 101, 'Fazenda Santa Luzia',     '79180-000', 'Rodovia MS-340, Km 48',         38, 62,  -20.6120, -53.4871, 1840.0, 1),
    (302, 102, 'Fazenda Boa Vista',       '79200-000', 'Estrada da Cachoeira, Km 22',   45, 120, -20.1983, -55.6402, 2310.5, 0),
    (303, 103, 'Fazenda Três Irmãos',     '79420-000', 'Rodovia MS-436, Km 19',         22, 140, -19.4376, -54.1329, 1205.0, 1),
    (304, 104, 'Estância Recanto Verde',  '79430-000', 'Estrada Vicinal do Córrego Fundo', 17, 98, -19.9741, -54.4410, 640.0, 0),
    (305, 105, 'Fazenda São Bento',       '79400-000', 'Rodovia BR-163, Km 734',        31, 245, -18.3615, -54.8012, 3120.0, 1),
    (306, 105, 'Sítio Água Limpa',        '79400-000', 'Estrada do Taquari, Km 8',      12, 238, -18.5022, -54.6630, 212.0, 0),
    (307, 106, 'Fazenda Ouro Fino',       '79180-000', 'Rodovia MS-357, Km 61',         55, 70,  -20.3197, -53.2284, 1976.0, 0),
    (308, 107, 'Fazenda Cachoeirinha',    '75800-000', 'Rodovia GO-184, Km 27',         28, 40,  -17.9412, -51.8126, 1450.0, 1),
    (309, 107, 'Fazenda Pontal',          '79420-000', 'Estrada do Pontal, Km 14',      40, 150, -19.2608, -54.0037, 880.0, 0),
    (310, 108, 'Fazenda Bela Aurora',     '75830-000', 'Rodovia BR-364, Km 311',        20, 85,  -17.6170, -52.4913, 1125.0, 0),
    (311, 108, 'Fazenda Campo Alegre',    '79200-000', 'Estrada do Piraputanga, Km 33', 35, 130, -20.3355, -55.4188, 960.0, 0),
    (312, 109, 'Fazenda Três Veredas',    '79180-000', 'Rodovia MS-338, Km 72',         60, 95,  -21.0276, -53.7519, 5480.0, 1),
    (313, 110, 'Fazenda Santa Clara',     '79200-000', 'Estrada Velha de Miranda, Km 17', 26, 110, -20.4021, -55.9034, 1312.0, 0),
    (314, 111, 'Fazenda Barreirinho',     '75915-000', 'Rodovia GO-174, Km 12',         18, 42,  -17.3905, -51.1742, 1730.0, 1),
    (315, 111, 'Fazenda Paraíso',         '79430-000', 'Estrada do Paraíso, Km 5',      30, 105, -19.8720, -54.3866, 745.0, 0),
    (316, 112, 'Fazenda Serra Dourada',   '75900-000', 'Rodovia GO-333, Km 39',         15, 30,  -17.9986, -50.7425, 2260.0, 1),
    (317, 112, 'Fazenda Rio Claro',       '79400-000', 'Rodovia MS-217, Km 25',         25, 260, -18.1190, -54.4602, 1584.0, 0)
  ) AS p (id, entidade, descricao, cep, endereco, terra, asfalto, lat, lon, area, ue)
  JOIN zorva_fin.cep c ON c.cep = p.cep
  JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade;

------------------------------------------------------------------------------
-- Cattle reference tables
------------------------------------------------------------------------------

INSERT INTO zorva_pec.especie_gado (id_especie_gado, descricao, sexo, sigla, codigo_unidade_medida, ativo) VALUES
  (1, 'Boi Gordo', 'M', 'BOI', 'CB', 1),
  (2, 'Vaca Gorda', 'F', 'VACA', 'CB', 1),
  (3, 'Novilha', 'F', 'NOVA', 'CB', 1),
  (4, 'Novilho Precoce', 'M', 'NOVO', 'CB', 1),
  (5, 'Touro', 'M', 'TOURO', 'CB', 1);

INSERT INTO zorva_pec.raca (id_raca, codigo_raca, descricao) VALUES
  (1, 1, 'Nelore'),
  (2, 2, 'Angus'),
  (3, 3, 'Cruzado Angus x Nelore'),
  (4, 4, 'Brahman'),
  (5, 5, 'Senepol'),
  (6, 6, 'Tabapuã');

INSERT INTO zorva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao, sigla) VALUES
  (21, 'Magra - gordura ausente', '1'),
  (22, 'Gordura escassa', '2'),
  (23, 'Gordura mediana', '3'),
  (24, 'Gordura uniforme', '4'),
  (25, 'Gordura excessiva', '5');

INSERT INTO zorva_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, desconto, graxaria, condenacao) VALUES
  (51, 'Macho inteiro', 'MI', 0, 0, 0),
  (52, 'Macho castrado', 'MC', 0, 0, 0),
  (53, 'Fêmea', 'F', 0, 0, 0),
  (54, 'Normal', 'N', 0, 0, 0),
  (55, 'Contusão', 'CT', 3, 0, 0),
  (56, 'Graxaria', 'GX', 100, 1, 0),
  (57, 'Condenada', 'CD', 100, 0, 1);

-- Weight classes of the carcass (both sides, kg) per company and species.
INSERT INTO zorva_pec.classificacao_pesagem (
  id_classificacao_pesagem, codigo_empresa, id_especie_gado, descricao,
  peso_inicial, peso_final, tipo_desconto, percentual_desconto, renegociar, ativo)
SELECT e.codigo_empresa * 100 + s.id_especie_gado * 10 + f.faixa,
       e.codigo_empresa, s.id_especie_gado,
       f.nome || CASE f.faixa
                   WHEN 1 THEN ' (até ' || s.limite1 || ' kg)'
                   WHEN 2 THEN ' (' || s.limite1 || ' a ' || s.limite2 || ' kg)'
                   ELSE ' (acima de ' || s.limite2 || ' kg)' END,
       CASE f.faixa WHEN 1 THEN 0 WHEN 2 THEN s.limite1 + 0.001 ELSE s.limite2 + 0.001 END,
       CASE f.faixa WHEN 1 THEN s.limite1 WHEN 2 THEN s.limite2 ELSE 9999 END,
       'P', CASE f.faixa WHEN 1 THEN 3 ELSE 0 END,
       CASE f.faixa WHEN 1 THEN 1 ELSE 0 END, 1
  FROM zorva_fis.empresa e
 CROSS JOIN (VALUES (1, 255, 330), (2, 195, 270), (3, 180, 250), (4, 225, 300), (5, 300, 400))
            AS s (id_especie_gado, limite1, limite2)
 CROSS JOIN (VALUES (1, 'Leve'), (2, 'Médio'), (3, 'Pesado')) AS f (faixa, nome)
 WHERE e.codigo_empresa IN (1, 2);

------------------------------------------------------------------------------
-- Company parameters
------------------------------------------------------------------------------

INSERT INTO zorva_pec.parametros (
  codigo_empresa, funcao, aprovacao_ordem_compra, utiliza_aliquota_desconto, imprime_inss,
  descricao_funrural, funrural_pessoa_fisica, funrural_pessoa_juridica, destaca_funrural_nota,
  descontar_fundepec, aliquota_fundepec, descricao_campo_fundepec,
  descontar_fundeinfra, aliquota_fundeinfra, descricao_campo_fundeinfra,
  serie, unidade_medida_nota_entrada, forma_calculo_vencimento, dias_minimo_vencimento,
  layout_acerto, soma_devolucao_nota_entrada, destinatario_nf_devolucao_pj, habilitado_ue,
  observacao_adicional)
VALUES
  (1, 'Ctrl+Shift+F1', 1, 1, 1, 'Funrural', 1.5, 2.05, 1,
   0, NULL, 'Fundesa', 0, NULL, 'Fundeinfra',
   '1', 'CB', 'A', 15, 'A', 1, 'P', 1,
   'Gado bovino destinado ao abate. ICMS diferido conforme legislação estadual.'),
  (2, 'Ctrl+Shift+F1', 0, 1, 1, 'Funrural', 1.5, 2.05, 1,
   1, 0.06, 'Fundepec', 0, NULL, 'Fundeinfra',
   '2', 'CB', 'A', 10, 'B', 0, 'P', 0,
   'Gado bovino destinado ao abate.');

INSERT INTO zorva_pec.parametro_ordem_compra_gado (
  codigo_empresa, unidade_compra, programa_bonus, informar_comprador_oc, controle_desconto,
  validar_cota_oc, visualiza_compra_transferencia)
VALUES
  (1, 'A', 0, 1, 0, 0, 1),
  (2, 'A', 0, 0, 0, 0, 0);

INSERT INTO zorva_mat.parametro_materiais (
  codigo_empresa, abatimento_titulo_devolucao, gera_adiantamento_devolucao, gerar_titulo_receber,
  gerar_ocorrencia, devolucao_mt_prima_default)
VALUES
  (1, 1, 0, 0, 0, 'OC'),
  (2, 0, 1, 1, 0, 'SD');

------------------------------------------------------------------------------
-- Purchase orders of the week
------------------------------------------------------------------------------

-- dia: slaughter day counted from today; liberada: released for billing;
-- nfp: the rancher's producer invoices were entered.
CREATE TEMPORARY TABLE demo_oc (
  id integer PRIMARY KEY, empresa integer, propriedade integer, assessor integer,
  situacao text, dia integer, liberada boolean, nfp boolean, comprador text,
  tipo_frete text, observacao text
) ON COMMIT DROP;
INSERT INTO demo_oc VALUES
  (1,  1, 301, 201, 'RE',  0, true,  true,  'mbeltrao',  'C', NULL),
  (2,  1, 302, 202, 'RE',  0, true,  true,  'mbeltrao',  'C', NULL),
  (3,  1, 303, 201, 'RE',  0, true,  true,  'rfagundes', 'C', 'Animais rastreados - SISBOV.'),
  (4,  1, 304, 202, 'RE',  0, true,  true,  'rfagundes', 'P', NULL),
  (5,  1, 305, 201, 'RE',  0, true,  true,  'mbeltrao',  'C', 'Embarque em duas propriedades do mesmo pecuarista.'),
  (6,  1, 307, 202, 'RE',  0, true,  true,  'rfagundes', 'C', NULL),
  (7,  1, 309, 201, 'RE',  0, true,  false, 'mbeltrao',  'C', 'Aguardando nota do produtor.'),
  (8,  1, 311, 202, 'RE',  0, false, true,  'rfagundes', 'C', NULL),
  (9,  1, 312, NULL, 'RE', -1, true,  true,  'mbeltrao',  'P', 'Compra direta, sem assessor.'),
  (10, 1, 313, 202, 'RE', -1, true,  true,  'rfagundes', 'C', NULL),
  (11, 1, 315, 201, 'RE', -2, true,  true,  'mbeltrao',  'C', NULL),
  (12, 1, 317, 202, 'AC', -3, true,  true,  'rfagundes', 'C', NULL),
  (13, 1, 301, 201, 'AC', -5, true,  true,  'mbeltrao',  'C', NULL),
  (14, 1, 302, 202, 'AP',  1, false, false, 'rfagundes', 'C', NULL),
  (15, 1, 304, 201, 'AP',  2, false, false, 'mbeltrao',  'C', NULL),
  (16, 1, 307, 202, 'FE',  2, false, false, 'rfagundes', 'C', NULL),
  (17, 1, 311, 201, 'PE',  3, false, false, 'mbeltrao',  'C', 'Negociação em andamento.'),
  (18, 1, 313, 202, 'CA',  1, false, false, 'rfagundes', 'C', NULL),
  (20, 2, 308, 203, 'RE',  0, true,  true,  'lmontalvao', 'C', NULL),
  (21, 2, 314, 203, 'RE',  0, true,  true,  'lmontalvao', 'C', NULL),
  (22, 2, 316, 203, 'RE',  0, true,  true,  'lmontalvao', 'P', NULL),
  (23, 2, 310, 203, 'RE',  0, true,  true,  'lmontalvao', 'C', NULL),
  (24, 2, 308, 203, 'RE', -1, true,  true,  'lmontalvao', 'C', NULL),
  (25, 2, 316, 203, 'AP',  1, false, false, 'lmontalvao', 'C', NULL),
  (26, 2, 314, NULL, 'PE',  4, false, false, 'lmontalvao', 'C', NULL);

-- Heads per order, slaughter lot (0: no lot yet), property (null: the
-- order's) and species.
CREATE TEMPORARY TABLE demo_comp (
  oc integer, lote integer, propriedade integer, especie integer, cabecas integer, raca integer
) ON COMMIT DROP;
INSERT INTO demo_comp VALUES
  (1, 1, NULL, 1, 18, 1),
  (2, 1, NULL, 2, 22, 1), (2, 1, NULL, 3, 8, 3),
  (3, 1, NULL, 1, 20, 1), (3, 2, NULL, 1, 16, 3),
  (4, 1, NULL, 2, 16, 1),
  (5, 1, 305, 1, 20, 1), (5, 2, 306, 2, 12, 1),
  (6, 1, NULL, 1, 15, 6),
  (7, 1, NULL, 2, 10, 1),
  (8, 1, NULL, 1, 24, 1),
  (9, 1, NULL, 1, 22, 2), (9, 2, NULL, 1, 18, 3),
  (10, 1, NULL, 3, 14, 1), (10, 1, NULL, 2, 10, 1),
  (11, 1, NULL, 1, 20, 1),
  (12, 1, NULL, 2, 30, 1),
  (13, 1, NULL, 1, 25, 1),
  (14, 1, NULL, 1, 30, 1),
  (15, 0, NULL, 2, 20, 1),
  (16, 0, NULL, 1, 18, 1), (16, 0, NULL, 5, 2, 1),
  (17, 0, NULL, 4, 26, 3),
  (18, 0, NULL, 2, 15, 1),
  (20, 1, NULL, 1, 19, 1),
  (21, 1, NULL, 1, 24, 1), (21, 2, NULL, 2, 14, 1),
  (22, 1, NULL, 3, 18, 3),
  (23, 1, NULL, 2, 21, 1),
  (24, 1, NULL, 1, 28, 1),
  (25, 1, NULL, 1, 22, 1),
  (26, 0, NULL, 4, 30, 2);

-- Price per arroba, average weight in arrobas, official price-list value per
-- head and average carcass side weight (kg) per company and species.
CREATE TEMPORARY TABLE demo_preco (
  empresa integer, especie integer, valor_arroba numeric, peso_medio numeric, pauta numeric, banda numeric
) ON COMMIT DROP;
INSERT INTO demo_preco VALUES
  (1, 1, 312.00, 20.60, 3900.00, 152), (1, 2, 287.00, 16.20, 3050.00, 119),
  (1, 3, 298.00, 14.80, 2800.00, 110), (1, 4, 318.00, 17.90, 3400.00, 133),
  (1, 5, 280.00, 24.50, 4300.00, 182),
  (2, 1, 305.00, 20.90, 3850.00, 154), (2, 2, 281.00, 16.00, 3000.00, 118),
  (2, 3, 292.00, 14.60, 2750.00, 108), (2, 4, 311.00, 18.10, 3350.00, 134),
  (2, 5, 275.00, 24.80, 4250.00, 184);

INSERT INTO zorva_pec.ordem_compra_gado (
  id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro, situacao,
  data_compra, usuario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,
  procedencia, rastreado, tipo_abate, data_embarque, data_abate, data_emissao, data_liberacao_fat,
  pesar_balanca, peso_morto, funrural_livre, observacao,
  aliquota_icms, reducao_icms, valor_icms, aliquota_funrural, valor_funrural,
  usuario_fechamento, data_fechamento, usuario_aprovacao, data_aprovacao,
  porcentagem_comissao, quantidade_caminhao, km_frete, valor_total_frete, total_pauta, cabeca,
  valor_total, compra_transferencia, codigo_indice, tipo_frete, participa_programa_bonus,
  justificativa_cancelamento, dias_prazo_negociado)
SELECT o.id, o.empresa, o.empresa, 'C', o.situacao,
       d.abate - interval '6 days' + interval '9 hours' + make_interval(mins => o.id * 7),
       o.comprador, o.assessor, pr.id_entidade, o.propriedade,
       e.nome || ' - ' || pr.descricao,
       CASE WHEN o.id IN (3, 5, 21) THEN 1 ELSE 0 END, 'P',
       d.abate - interval '1 day', d.abate, d.abate - interval '6 days',
       CASE WHEN o.liberada THEN least(d.abate + interval '13 hours 20 minutes', localtimestamp(0)) END,
       1, 1, 0, o.observacao,
       0, 0, 0, CASE WHEN e.tipo_entidade = 'J' THEN 2.05 ELSE 1.5 END, 0,
       CASE WHEN o.situacao <> 'PE' THEN o.comprador END,
       CASE WHEN o.situacao <> 'PE' THEN d.abate - interval '5 days' + interval '16 hours' END,
       CASE WHEN o.situacao IN ('AP', 'RE', 'AC') THEN 'gerencia' END,
       CASE WHEN o.situacao IN ('AP', 'RE', 'AC') THEN d.abate - interval '4 days' + interval '10 hours' END,
       CASE WHEN o.assessor IS NOT NULL THEN 0.5 END,
       greatest(1, ceil(t.cabecas / 20.0)), pr.distancia_terra + pr.distancia_asfalto,
       CASE WHEN o.tipo_frete = 'C' THEN round((pr.distancia_terra * 9.80 + pr.distancia_asfalto * 6.40)
                                              * greatest(1, ceil(t.cabecas / 20.0)), 2) ELSE 0 END,
       t.pauta, t.cabecas, t.valor, 0, 1, o.tipo_frete, 0,
       CASE WHEN o.situacao = 'CA' THEN 'Pecuarista desistiu da venda por causa do preço da arroba.' END,
       30
  FROM demo_oc o
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.propriedade
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
 CROSS JOIN LATERAL (SELECT current_date::timestamp(0) + make_interval(days => o.dia) AS abate) d
 CROSS JOIN LATERAL (
   SELECT sum(c.cabecas) AS cabecas,
          sum(c.cabecas * p.pauta) AS pauta,
          round(sum(c.cabecas * p.peso_medio * p.valor_arroba), 2) AS valor
     FROM demo_comp c JOIN demo_preco p ON p.empresa = o.empresa AND p.especie = c.especie
    WHERE c.oc = o.id) t;

-- Commission of the adviser on the order's value.
UPDATE zorva_pec.ordem_compra_gado o
   SET valor_comissao = round(o.valor_total * o.porcentagem_comissao / 100, 2)
 WHERE o.porcentagem_comissao IS NOT NULL;

INSERT INTO zorva_pec.item_ordem_compra_gado (
  id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado, id_raca, quantidade,
  peso_medio, valor_arroba, valor_pauta, forma_pagamento, situacao, aliquota_comissao,
  usuario_criacao, data_criacao)
SELECT row_number() OVER (ORDER BY c.oc, c.especie), c.oc, c.especie, min(c.raca), sum(c.cabecas),
       p.peso_medio, p.valor_arroba, p.pauta,
       CASE WHEN c.oc IN (4, 11, 23) THEN 'VI' ELSE 'PR' END, 'O',
       CASE WHEN o.assessor IS NOT NULL THEN 0.5 END,
       o.comprador, oc.data_compra
  FROM demo_comp c
  JOIN demo_oc o ON o.id = c.oc
  JOIN demo_preco p ON p.empresa = o.empresa AND p.especie = c.especie
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = c.oc
 GROUP BY c.oc, c.especie, p.peso_medio, p.valor_arroba, p.pauta, o.assessor, o.comprador, oc.data_compra;

------------------------------------------------------------------------------
-- Reception of the cattle, truck weighings and producer invoices
------------------------------------------------------------------------------

-- One reception per order and property once the cattle arrived.
INSERT INTO zorva_pec.recebimento_gado (
  id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, id_entidade, data_emissao,
  placa_caminhao, conferente, numero_gta, serie_gta, observacao, usuario)
SELECT row_number() OVER (ORDER BY r.oc, r.propriedade), r.oc, r.propriedade, pr.id_entidade,
       oc.data_embarque + interval '18 hours',
       (ARRAY['HQK', 'NRT', 'OOF', 'NUB', 'KDJ', 'QAH'])[1 + r.oc % 6] || '-'
         || (1000 + r.oc * 367 % 9000)::text,
       (ARRAY['Adalberto Souza', 'Ivonete Marques'])[1 + r.oc % 2],
       lpad((40000 + r.oc * 131)::text, 6, '0'), 'A', NULL, 'recepcao'
  FROM (SELECT DISTINCT c.oc, coalesce(c.propriedade, o.propriedade) AS propriedade
          FROM demo_comp c JOIN demo_oc o ON o.id = c.oc
         WHERE o.situacao IN ('RE', 'AC')) r
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = r.propriedade
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = r.oc;

INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
SELECT row_number() OVER (ORDER BY r.id_recebimento_gado, c.especie), r.id_recebimento_gado, c.especie, sum(c.cabecas)
  FROM demo_comp c
  JOIN demo_oc o ON o.id = c.oc
  JOIN zorva_pec.recebimento_gado r
    ON r.id_ordem_compra_gado = c.oc AND r.id_propriedade_rural = coalesce(c.propriedade, o.propriedade)
 GROUP BY r.id_recebimento_gado, c.especie;

-- One scale weighing per truck.
INSERT INTO zorva_pec.pesagem_gado (
  id_pesagem_gado, id_ordem_compra_gado, codigo_empresa, data_entrada, data_saida, placa, motorista,
  peso_entrada, peso_saida, peso_liquido, quantidade, usuario)
SELECT row_number() OVER (ORDER BY oc.id_ordem_compra_gado, g.n), oc.id_ordem_compra_gado, oc.codigo_empresa,
       r.data_emissao + make_interval(mins => g.n * 35), r.data_emissao + make_interval(mins => g.n * 35 + 20),
       r.placa_caminhao, (ARRAY['Joelson Arantes', 'Marcílio Pedrosa', 'Wanderley Lins'])[1 + (oc.id_ordem_compra_gado + g.n) % 3],
       w.tara + w.carga, w.tara, w.carga, w.cabecas, 'balanca'
  FROM zorva_pec.ordem_compra_gado oc
  JOIN zorva_pec.recebimento_gado r ON r.id_ordem_compra_gado = oc.id_ordem_compra_gado
 CROSS JOIN LATERAL generate_series(1, oc.quantidade_caminhao::integer) g (n)
 CROSS JOIN LATERAL (
   SELECT 16800 + (oc.id_ordem_compra_gado * 97 % 900) AS tara,
          ceil(oc.cabeca / oc.quantidade_caminhao) AS cabecas,
          ceil(oc.cabeca / oc.quantidade_caminhao) * (480 + oc.id_ordem_compra_gado * 13 % 60) AS carga) w
 WHERE r.id_recebimento_gado = (SELECT min(x.id_recebimento_gado) FROM zorva_pec.recebimento_gado x
                                 WHERE x.id_ordem_compra_gado = oc.id_ordem_compra_gado);

-- Producer invoices: one per order and property (an NF-e for the legal entity).
INSERT INTO zorva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, id_propriedade_rural, id_entidade,
  numero_nota_fiscal_produtor, serie, especie, modelo_documento_fiscal, chave_acesso,
  data_emissao, data_entrada, valor_total, base_calculo_icms, aliquota_icms, valor_icms,
  valor_icms_frete_rec_origem, complemento, usuario, data_cadastro)
SELECT row_number() OVER (ORDER BY r.id_recebimento_gado), r.id_ordem_compra_gado, r.id_recebimento_gado,
       r.id_propriedade_rural, r.id_entidade,
       CASE WHEN e.tipo_entidade = 'J' THEN 3127 ELSE 100 + r.id_propriedade_rural * 3 + r.id_ordem_compra_gado END,
       '1',
       CASE WHEN e.tipo_entidade = 'J' THEN 'NFe' ELSE 'NFP' END,
       CASE WHEN e.tipo_entidade = 'J' THEN 5 ELSE 4 END,
       CASE WHEN e.tipo_entidade = 'J' THEN '50261290845205000160550010000031271482139755' END,
       oc.data_embarque, r.data_emissao, t.valor, 0, 0, 0, 0, 0, 'recepcao', r.data_emissao
  FROM zorva_pec.recebimento_gado r
  JOIN demo_oc o ON o.id = r.id_ordem_compra_gado AND o.nfp
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = r.id_ordem_compra_gado
  JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade
 CROSS JOIN LATERAL (
   SELECT sum(i.quantidade * p.pauta) AS valor
     FROM zorva_pec.item_recebimento_gado i
     JOIN demo_preco p ON p.empresa = o.empresa AND p.especie = i.id_especie_gado
    WHERE i.id_recebimento_gado = r.id_recebimento_gado) t;

INSERT INTO zorva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor, id_nota_fiscal_produtor, id_especie_gado, quantidade, valor_unitario,
  valor, base_calculo_icms, aliquota_icms, valor_icms)
SELECT row_number() OVER (ORDER BY n.id_nota_fiscal_produtor, i.id_especie_gado), n.id_nota_fiscal_produtor,
       i.id_especie_gado, i.quantidade, p.pauta, i.quantidade * p.pauta, 0, 0, 0
  FROM zorva_pec.nota_fiscal_produtor n
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = n.id_ordem_compra_gado
  JOIN zorva_pec.item_recebimento_gado i ON i.id_recebimento_gado = n.id_recebimento_gado
  JOIN demo_preco p ON p.empresa = oc.codigo_empresa AND p.especie = i.id_especie_gado;

------------------------------------------------------------------------------
-- Slaughter lots, pens, carcass weighings and lot prices
------------------------------------------------------------------------------

-- Lots are numbered per company and day in slaughter order.
INSERT INTO zorva_pec.lote_abate (
  id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_inicio, data_fim,
  data_encerramento, usuario_encerramento, data_fechamento, data_liberacao_fat, situacao,
  situacao_lote, integral, habilitado_ue, rastreado, peso_fazenda, observacoes_acerto)
SELECT l.id, l.oc, l.seq, l.seq, oc.data_abate,
       CASE WHEN l.abatido THEN oc.data_abate + interval '6 hours' + make_interval(mins => (l.seq::integer - 1) * 45) END,
       CASE WHEN l.abatido THEN oc.data_abate + interval '6 hours' + make_interval(mins => (l.seq::integer - 1) * 45 + 40) END,
       CASE WHEN l.abatido THEN oc.data_abate + interval '12 hours' + make_interval(mins => l.seq::integer * 5) END,
       CASE WHEN l.abatido THEN 'balanca' END,
       oc.data_abate - interval '1 day' + interval '17 hours',
       CASE WHEN l.abatido AND o.liberada THEN oc.data_liberacao_fat END,
       'A', CASE WHEN l.abatido THEN 'C' END, 1,
       pr.habilitado_ue, oc.rastreado, NULL,
       CASE WHEN l.oc = 3 AND l.lote = 2 THEN 'Descontar adiantamento pago na compra.' END
  FROM (SELECT c.oc, c.lote,
               row_number() OVER (ORDER BY c.oc, c.lote) AS id,
               row_number() OVER (PARTITION BY o.empresa, o.dia ORDER BY c.oc, c.lote) AS seq,
               o.situacao IN ('RE', 'AC') AS abatido
          FROM (SELECT DISTINCT oc, lote FROM demo_comp WHERE lote > 0) c
          JOIN demo_oc o ON o.id = c.oc) l
  JOIN demo_oc o ON o.id = l.oc
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = l.oc
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = oc.id_propriedade_rural;

-- The lot's heads in its pen, from the received items.
INSERT INTO zorva_pec.lote_abate_curral (
  id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, numero_curral, quantidade,
  quantidade_morto, quantidade_emergencia)
SELECT row_number() OVER (ORDER BY l.id_lote_abate, i.id_item_recebimento_gado), l.id_lote_abate,
       i.id_item_recebimento_gado, lpad((10 + l.id_lote_abate % 30)::text, 2, '0'), c.cabecas, 0, 0
  FROM demo_comp c
  JOIN demo_oc o ON o.id = c.oc
  JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = c.oc
   AND l.id_lote_abate = (SELECT l2.id_lote_abate FROM zorva_pec.lote_abate l2
                           WHERE l2.id_ordem_compra_gado = c.oc
                           ORDER BY l2.id_lote_abate OFFSET c.lote - 1 LIMIT 1)
  JOIN zorva_pec.recebimento_gado r
    ON r.id_ordem_compra_gado = c.oc AND r.id_propriedade_rural = coalesce(c.propriedade, o.propriedade)
  JOIN zorva_pec.item_recebimento_gado i
    ON i.id_recebimento_gado = r.id_recebimento_gado AND i.id_especie_gado = c.especie
 WHERE c.lote > 0;

-- One weighing per head of the slaughtered lots; carcass numbers run per
-- company and day. Every ninth carcass of some lots was reclassified
-- (bruise) after the weighing.
INSERT INTO zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
  id_tipificacao_gado, id_qualidade_carcaca, origem, modificado, data_pesagem, usuario)
SELECT row_number() OVER (ORDER BY x.id_lote_abate, x.especie, x.n),
       x.id_lote_abate, x.especie,
       2 * x.numero - 1, 2 * x.numero,
       x.banda_a, round(x.banda_a * (0.97 + 0.06 * random())::numeric, 1),
       CASE WHEN x.reclassificada THEN 55 ELSE 54 END,
       CASE WHEN x.banda_a < x.banda * 0.93 THEN 22 WHEN x.banda_a > x.banda * 1.08 THEN 25 ELSE 24 END,
       NULL, CASE WHEN x.reclassificada THEN 1 ELSE 0 END,
       x.data_inicio + make_interval(secs => x.numero * 50), 'balanca'
  FROM (SELECT l.id_lote_abate, c.especie, g.n, p.banda, l.data_inicio,
               row_number() OVER (PARTITION BY o.empresa, l.data ORDER BY l.sequencia, c.especie, g.n) AS numero,
               round(p.banda * (0.86 + 0.28 * random())::numeric, 1) AS banda_a,
               o.id IN (2, 3, 9, 21) AND g.n % 9 = 0 AS reclassificada
          FROM demo_comp c
          JOIN demo_oc o ON o.id = c.oc
          JOIN demo_preco p ON p.empresa = o.empresa AND p.especie = c.especie
          JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = c.oc
           AND l.id_lote_abate = (SELECT l2.id_lote_abate FROM zorva_pec.lote_abate l2
                                   WHERE l2.id_ordem_compra_gado = c.oc
                                   ORDER BY l2.id_lote_abate OFFSET c.lote - 1 LIMIT 1)
         CROSS JOIN LATERAL generate_series(1, c.cabecas) g (n)
         WHERE c.lote > 0 AND o.situacao IN ('RE', 'AC')) x;

UPDATE zorva_pec.carcaca_pesagem c
   SET id_classificacao_pesagem = k.id_classificacao_pesagem
  FROM zorva_pec.lote_abate l, zorva_pec.ordem_compra_gado oc, zorva_pec.classificacao_pesagem k
 WHERE l.id_lote_abate = c.id_lote_abate
   AND oc.id_ordem_compra_gado = l.id_ordem_compra_gado
   AND k.codigo_empresa = oc.codigo_empresa
   AND k.id_especie_gado = c.id_especie_gado
   AND c.peso1 + c.peso2 BETWEEN k.peso_inicial AND k.peso_final;

-- Carcass-weight price rows of each lot, one per class, typification and
-- quality, at the order's price for the species.
INSERT INTO zorva_pec.lote_abate_preco (
  id_lote_abate_preco, id_lote_abate, tipo_peso, id_classificacao_pesagem, id_tipificacao_gado,
  id_qualidade_carcaca, quantidade, quantidade_acerto, peso, desconto, desconto_peso, peso_liquido,
  valor_unitario_original, valor_unitario, valor_desconto_funrural, id_especie_gado_nota,
  especie_pauta, rastreado, situacao_aprovacao)
SELECT row_number() OVER (ORDER BY g.id_lote_abate, g.id_especie_gado, g.id_classificacao_pesagem,
                                   g.id_tipificacao_gado, g.id_qualidade_carcaca),
       g.id_lote_abate, 'M', g.id_classificacao_pesagem, g.id_tipificacao_gado, g.id_qualidade_carcaca,
       g.quantidade, g.quantidade, g.peso, g.desconto, round(g.peso * g.desconto / 100, 3),
       g.peso - round(g.peso * g.desconto / 100, 3),
       i.valor_arroba, i.valor_arroba, 0, g.id_especie_gado, g.id_especie_gado, g.rastreado, 'A'
  FROM (SELECT c.id_lote_abate, c.id_especie_gado, c.id_classificacao_pesagem, c.id_tipificacao_gado,
               c.id_qualidade_carcaca, count(*) AS quantidade, sum(c.peso1 + c.peso2) AS peso,
               coalesce(k.percentual_desconto, 0) + coalesce(t.desconto, 0) AS desconto,
               max(l.rastreado) AS rastreado, max(l.id_ordem_compra_gado) AS oc
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
          LEFT JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
          LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
         GROUP BY c.id_lote_abate, c.id_especie_gado, c.id_classificacao_pesagem, c.id_tipificacao_gado,
                  c.id_qualidade_carcaca, k.percentual_desconto, t.desconto) g
  JOIN zorva_pec.item_ordem_compra_gado i
    ON i.id_ordem_compra_gado = g.oc AND i.id_especie_gado = g.id_especie_gado;

------------------------------------------------------------------------------
-- Settlements, their entry invoices and payment lines
------------------------------------------------------------------------------

-- estado: 'faturada' posted, invoice not printed; 'impressa' closed and
-- printed; 'cancelada' its entry invoice was cancelled; 'aberta' entered
-- without lots yet.
CREATE TEMPORARY TABLE demo_acerto (
  id integer PRIMARY KEY, oc integer, propriedade integer, lotes integer[], estado text, adiantamento numeric
) ON COMMIT DROP;
INSERT INTO demo_acerto VALUES
  (1,  2,  302, '{1}',   'faturada',  0),
  (2,  3,  303, '{1,2}', 'impressa',  8000),
  (3,  4,  304, '{1}',   'cancelada', 0),
  (4,  5,  305, '{1}',   'impressa',  0),
  (5,  5,  306, '{2}',   'cancelada', 0),
  (6,  6,  307, '{}',    'aberta',    0),
  (7,  9,  312, '{1,2}', 'faturada',  0),
  (8,  10, 313, '{1}',   'impressa',  0),
  (9,  12, 317, '{1}',   'impressa',  5000),
  (10, 13, 301, '{1}',   'impressa',  0),
  (11, 21, 314, '{1,2}', 'faturada',  0),
  (12, 22, 316, '{1}',   'impressa',  0),
  (13, 23, 310, '{1}',   'cancelada', 0),
  (14, 24, 308, '{1}',   'faturada',  0);

INSERT INTO zorva_pec.acerto (
  id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto, encerrado,
  cancelado, acerto_pessoa_juridica, subtotaliza, sequencial_categoria_entrada, id_nota_fiscal_produtor,
  nota_fiscal_produtor, devolucao_financeira, aliquota_funrural, aliquota_fundepec,
  valor_adiantamento, adiantamento_compra, valor_despesas, valor_incentivo)
SELECT a.id, a.oc, a.propriedade, oc.data_abate + interval '14 hours', 'faturista', 'C',
       CASE WHEN a.estado = 'impressa' THEN 1 ELSE 0 END,
       CASE WHEN a.estado = 'cancelada' THEN 1 ELSE 0 END,
       CASE WHEN e.tipo_entidade = 'J' THEN 1 ELSE 0 END, 0, 1,
       n.id_nota_fiscal_produtor, n.numeros, 'OC',
       CASE WHEN e.tipo_entidade = 'J' THEN 2.05 ELSE 1.5 END,
       CASE WHEN oc.codigo_empresa = 2 THEN 0.06 END,
       a.adiantamento, 0, 0, 0
  FROM demo_acerto a
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = a.oc
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.propriedade
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
  LEFT JOIN LATERAL (
    SELECT min(f.id_nota_fiscal_produtor) AS id_nota_fiscal_produtor,
           string_agg(f.numero_nota_fiscal_produtor::text, ', ' ORDER BY f.numero_nota_fiscal_produtor) AS numeros
      FROM zorva_pec.nota_fiscal_produtor f
     WHERE f.id_ordem_compra_gado = a.oc AND f.id_propriedade_rural = a.propriedade) n ON true;

INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT row_number() OVER (ORDER BY a.id, l.id_lote_abate), a.id, l.id_lote_abate
  FROM demo_acerto a
 CROSS JOIN LATERAL unnest(a.lotes) u (lote)
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = (SELECT l2.id_lote_abate FROM zorva_pec.lote_abate l2
                                                    WHERE l2.id_ordem_compra_gado = a.oc
                                                    ORDER BY l2.id_lote_abate OFFSET u.lote - 1 LIMIT 1);

-- Values of the settlement from the prices of its lots (arroba = 15 kg).
UPDATE zorva_pec.acerto a
   SET valor_bruto = v.bruto,
       valor_funrural = round(v.bruto * a.aliquota_funrural / 100, 2),
       valor_fundepec = coalesce(round(v.bruto * a.aliquota_fundepec / 100, 2), 0),
       valor_liquido = v.bruto - round(v.bruto * a.aliquota_funrural / 100, 2)
                       - coalesce(round(v.bruto * a.aliquota_fundepec / 100, 2), 0)
                       - a.valor_adiantamento - a.valor_despesas
  FROM (SELECT al.id_acerto, round(sum(p.peso_liquido * p.valor_unitario / 15), 2) AS bruto
          FROM zorva_pec.acerto_lote al
          JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = al.id_lote_abate AND p.tipo_peso = 'M'
         GROUP BY al.id_acerto) v
 WHERE v.id_acerto = a.id_acerto;

UPDATE zorva_pec.lote_abate l
   SET id_acerto = al.id_acerto
  FROM zorva_pec.acerto_lote al
 WHERE al.id_lote_abate = l.id_lote_abate;

UPDATE zorva_pec.nota_fiscal_produtor n
   SET id_acerto = a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor AND a.cancelado = 0;

-- Entry invoices of the posted settlements, numbered per company.
INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie,
  data_emissao, data_entrada, data_livro, sequencial_categoria_entrada, id_propriedade_rural,
  id_ordem_compra_gado, id_nota_fiscal, uf, codigo_indice, origem, situacao, uso_interno, conferida,
  senha, nota_saida, tipo_frete, forma_pgto_sefaz, desc_meio_pagamento_sefaz, total_produtos,
  valor_total, descontos, valor_icms, aliquota_icms, observacoes_adicionais, usuario, data_cadastro)
SELECT 1000 + a.id_acerto, oc.codigo_empresa, 5000 + pr.id_entidade,
       CASE oc.codigo_empresa WHEN 1 THEN 4520 ELSE 1870 END
         + row_number() OVER (PARTITION BY oc.codigo_empresa ORDER BY a.data, a.id_acerto),
       p.serie, 'NFe',
       date_trunc('day', a.data), date_trunc('day', a.data), date_trunc('day', a.data),
       a.sequencial_categoria_entrada, a.id_propriedade_rural, a.id_ordem_compra_gado,
       1000 + a.id_acerto, ci.uf, 1, 'F',
       CASE WHEN d.estado = 'cancelada' THEN 'C' ELSE 'F' END,
       CASE WHEN d.estado = 'impressa' THEN 'I' END, 'N',
       nextval('zorva_mat.sq_senha_nota'), 0, oc.tipo_frete, '18', 'Transferência bancária',
       a.valor_bruto, a.valor_bruto, a.valor_funrural, 0, 0, p.observacao_adicional, 'faturista', a.data
  FROM zorva_pec.acerto a
  JOIN demo_acerto d ON d.id = a.id_acerto AND d.estado <> 'aberta'
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.parametros p ON p.codigo_empresa = oc.codigo_empresa
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_fin.cep c ON c.cep = pr.cep
  JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade;

-- Their NF-e records: authorised when printed, being typed when only posted.
INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao)
SELECT n.id_nota_fiscal,
       CASE WHEN n.situacao = 'C' THEN 'C' WHEN n.uso_interno = 'I' THEN 'A' ELSE 'D' END, 1
  FROM zorva_mat.nota_entrada n
 WHERE n.id_nota_fiscal IS NOT NULL;

UPDATE zorva_pec.acerto a
   SET sequencial_nota_entrada = n.sequencial_nota_entrada
  FROM zorva_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada = 1000 + a.id_acerto;

INSERT INTO zorva_pec.item_especie_nota (
  id_item_especie_nota, sequencial_nota_entrada, id_especie_gado, quantidade, quantidade_cabecas,
  valor_unitario, valor_total, codigo_unidade_medida, incentivo_precoce)
SELECT row_number() OVER (ORDER BY a.sequencial_nota_entrada, p.id_especie_gado_nota),
       a.sequencial_nota_entrada, p.id_especie_gado_nota, sum(p.quantidade_acerto), sum(p.quantidade_acerto),
       round(sum(p.peso_liquido * p.valor_unitario / 15) / sum(p.quantidade_acerto), 6),
       round(sum(p.peso_liquido * p.valor_unitario / 15), 2), 'CB', 0
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
  JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = al.id_lote_abate AND p.tipo_peso = 'M'
 WHERE a.sequencial_nota_entrada IS NOT NULL
 GROUP BY a.sequencial_nota_entrada, p.id_especie_gado_nota;

-- Link of each posted settlement to its entry invoice ('F'); the legal
-- entity's own NF-e ('J').
INSERT INTO zorva_pec.acerto_nota_fiscal (
  id_acerto_nota_fiscal, id_acerto, tipo_nota, id_nota_fiscal_produtor, numero_nota, serie, especie,
  modelo_documento_fiscal, valor, base_icms, aliquota_icms, data_emissao, data_entrada, chave_acesso,
  categoria_nota_propria, sequencial_nota_entrada)
SELECT row_number() OVER (ORDER BY x.id_acerto, x.tipo_nota DESC), x.*
  FROM (SELECT a.id_acerto, 'F' AS tipo_nota, NULL::numeric AS id_nfp, n.nota_entrada, n.serie, n.especie,
               5 AS modelo, n.valor_total, 0 AS base, 0 AS aliquota, n.data_emissao, n.data_entrada,
               NULL AS chave, n.sequencial_categoria_entrada, n.sequencial_nota_entrada
          FROM zorva_pec.acerto a
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
        UNION ALL
        SELECT a.id_acerto, 'J', f.id_nota_fiscal_produtor, f.numero_nota_fiscal_produtor, f.serie, f.especie,
               f.modelo_documento_fiscal, f.valor_total, f.base_calculo_icms, f.aliquota_icms,
               f.data_emissao, f.data_entrada, f.chave_acesso, a.sequencial_categoria_entrada,
               a.sequencial_nota_entrada
          FROM zorva_pec.acerto a
          JOIN zorva_pec.nota_fiscal_produtor f ON f.id_nota_fiscal_produtor = a.id_nota_fiscal_produtor
         WHERE a.acerto_pessoa_juridica = 1) x;

-- Payment lines: half in 15 days and half in 30 days from the slaughter date.
INSERT INTO zorva_pec.acerto_forma_pagamento (
  id_acerto_forma_pagamento, id_acerto, sequencial_nota_entrada, codigo_forma_pagamento, data,
  percentagem, valor, valor_adiantamento, valor_ocorrencia, valor_abatimento_dev, situacao_pagamento)
SELECT row_number() OVER (ORDER BY a.id_acerto, g.parcela), a.id_acerto, a.sequencial_nota_entrada,
       g.dias, oc.data_abate + make_interval(days => g.dias), 50,
       CASE g.parcela WHEN 1 THEN round(a.valor_liquido / 2, 2)
                      ELSE a.valor_liquido - round(a.valor_liquido / 2, 2) END,
       CASE g.parcela WHEN 1 THEN round(a.valor_adiantamento / 2, 2)
                      ELSE a.valor_adiantamento - round(a.valor_adiantamento / 2, 2) END,
       0, 0, 'C'
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = a.id_ordem_compra_gado
 CROSS JOIN (VALUES (1, 15), (2, 30)) g (parcela, dias)
 WHERE a.sequencial_nota_entrada IS NOT NULL AND a.cancelado = 0;

------------------------------------------------------------------------------
-- Sequences past the demo rows
------------------------------------------------------------------------------

DO $$
BEGIN
  PERFORM setval(s.seq::regclass, greatest(s.maximo, 1)::bigint)
  FROM (VALUES
    ('zorva_fin.sq_cidade',                  (SELECT max(id_cidade) FROM zorva_fin.cidade)),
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
    ('zorva_pec.sq_item_especie_nota',       (SELECT max(id_item_especie_nota) FROM zorva_pec.item_especie_nota)),
    ('zorva_mat.sq_nota_entrada',            (SELECT max(sequencial_nota_entrada) FROM zorva_mat.nota_entrada))
  ) AS s (seq, maximo);
END
$$;
