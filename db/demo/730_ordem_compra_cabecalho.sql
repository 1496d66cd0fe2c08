-- The purchase order header of the demo plants: the currencies an order may be in (the real and
-- the dollar), ranchers in every state, signature cards, a third-party stock, the
-- price list of one state per species and a price table in force at each company.
UPDATE zorva.config_zorva SET moeda_nacional = 1, moeda_estrangeira1 = 2, moeda_estrangeira2 = NULL;

-- An inactive rancher with a property: the header's lookups leave it out and typing its code
-- is refused.
INSERT INTO zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, identidade,
                                endereco, numero, bairro, cep, id_cidade, uf, celular, ativa, data_cadastro,
                                usuario_cadastro)
SELECT e.id, e.codigo, e.nome, 'F', e.doc, e.rg, e.endereco, e.numero, 'Centro', c.cep, c.codigo_cidade, ci.uf,
       e.celular, 0, date_trunc('day', localtimestamp(0)) - interval '900 days', 'cadastro'
  FROM (VALUES (113, 1013, 'Quitéria Gusmão Paiva', '372.946.518-06', '2.240.118 SSP/MS', 'Rua Sete de Setembro',
                '410', '79200-000', '(67) 99740-1826'))
       AS e(id, codigo, nome, doc, rg, endereco, numero, cep, celular)
  JOIN zorva_fin.cep c ON c.cep = e.cep
  JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade;

INSERT INTO zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade, data_cadastro)
SELECT (SELECT max(id_relacionamento_entidade) FROM zorva_ven.relacionamento_entidade) + row_number() OVER (),
       r.entidade, t.id_tipo_entidade, localtimestamp(0) - interval '900 days'
  FROM (VALUES (113, 5)) AS r(entidade, tipo)
  JOIN zorva_ven.tipo_entidade t ON t.codigo_tipo_entidade = r.tipo;

INSERT INTO zorva_pec.pecuarista (id_entidade, previdencia_contribuicao, tipo_pessoa, destaca_funrural,
                                  destaca_funrural_nota, incidencia_funrural, utiliza_cnpj_sefaz, ativo)
VALUES (113, 'I', 'F', 0, 0, 'R', 0, 0);

INSERT INTO zorva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, inscricao_produtor, cep,
                                         endereco, distancia_terra, distancia_asfalto, numero_car, latitude,
                                         longitude, area_hectares, habilitado_ue, ativa)
VALUES (318, 113, 'Fazenda Capão Redondo', '28.540.216-8', '79200-000', 'Estrada do Capão, Km 11', 19, 115,
        'MS-5436614-2F6A0D93C1B84E77A5D2C0E19B3F4A68', -20.2874, -55.7126, 870.0, 0, 1);

-- Signature cards: Aurelino's in force, Dorival's expired, the others without one. Orders of
-- the European Union origin ask for the card (orders 1 and 37 of Aurelino, 31 and 39 of Dorival).
INSERT INTO zorva_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, data_inclusao, data_vigencia,
                                             cartao_assinatura_nome, cartao_assinatura_arquivo)
VALUES (1, 101, localtimestamp(0) - interval '200 days', NULL, 'cartao_aurelino_prado.pdf',
        convert_to(E'%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n', 'UTF8')),
       (2, 104, localtimestamp(0) - interval '700 days', date_trunc('day', localtimestamp(0)) - interval '35 days',
        'cartao_dorival_barbosa.pdf',
        convert_to(E'%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n', 'UTF8'));
UPDATE zorva_pec.ordem_compra_gado SET id_destino_abate = 2 WHERE id_ordem_compra_gado = 1;

-- The stock of Agropecuária Três Veredas kept by the plant: orders slaughtered for third
-- parties need it.
INSERT INTO zorva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, terceiros, id_entidade_relacionada)
VALUES (5, 'Estoque de Terceiro - Três Veredas', 1, 2, 109);
INSERT INTO zorva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao)
VALUES (1, 5, 'Câmara 3 - Rua B');

-- The official price list of Goiás per species (value per head): properties there take it when
-- an order moves to them; those of Mato Grosso do Sul have none in the demo.
INSERT INTO zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, sexo, descricao, valor)
SELECT row_number() OVER (ORDER BY e.id_especie_gado), e.id_especie_gado, 'GO', e.sexo, e.descricao || ' - GO',
       p.pauta
  FROM zorva_pec.especie_gado e
  JOIN (VALUES (1, 3850.00), (2, 3000.00), (3, 2750.00), (4, 3350.00), (5, 4250.00)) AS p(especie, pauta)
    ON p.especie = e.id_especie_gado;

-- The price table in force at Carnes Serra Azul.
INSERT INTO zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, vigencia_inicial, vigencia_final)
VALUES (2, 2, 'Tabela Serra Azul Dezembro', current_date - 15, current_date + 45);
INSERT INTO zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, id_especie_gado,
                                             unidade_compra, valor_base, valor_margem_negociacao)
SELECT (SELECT max(id_preco_originacao_item) FROM zorva_pec.preco_originacao_item) + row_number() OVER (
         ORDER BY id_especie_gado), 2, id_especie_gado, '@',
       CASE sexo WHEN 'M' THEN 305.00 ELSE 281.00 END, 4.00
  FROM zorva_pec.especie_gado;

DO $$
BEGIN
  PERFORM setval(s.seq::regclass, greatest(s.maximo, 1)::bigint)
  FROM (VALUES
    ('zorva_ven.sq_entidade',                (SELECT max(id_entidade) FROM zorva_ven.entidade)),
    ('zorva_ven.sq_relacionamento_entidade', (SELECT max(id_relacionamento_entidade) FROM zorva_ven.relacionamento_entidade)),
    ('zorva_pec.sq_propriedade_rural',       (SELECT max(id_propriedade_rural) FROM zorva_pec.propriedade_rural)),
    ('zorva_pec.sq_pecuarista_assinatura',   (SELECT max(id_pecuarista_assinatura) FROM zorva_pec.pecuarista_assinatura)),
    ('zorva_mat.sq_endereco_almoxarifado',   (SELECT max(id_endereco_almoxarifado) FROM zorva_mat.endereco_almoxarifado)),
    ('zorva_pec.sq_pauta_compra_gado',       (SELECT max(id_pauta_compra_gado) FROM zorva_pec.pauta_compra_gado)),
    ('zorva_pec.sq_preco_originacao',        (SELECT max(id_preco_originacao) FROM zorva_pec.preco_originacao)),
    ('zorva_pec.sq_preco_originacao_item',   (SELECT max(id_preco_originacao_item) FROM zorva_pec.preco_originacao_item))
  ) AS s (seq, maximo);
END
$$;
