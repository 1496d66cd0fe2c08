-- The price-list calculation of a settlement: the issuer of the promissory notes (an entity of
-- the issuer type, code 7, and the installation's default issuer), and the surcharges of the
-- price list, one dated today and one of another day (relative to the day the database is made).
INSERT INTO zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, endereco, numero,
                                id_cidade, uf, ativa)
VALUES (7701, 7701, 'Marcelo Augusto Prado', 'F', '418.226.930-05', 'Rua Barão do Rio Branco', '1450', 1, 'MS', 1),
       (7702, 7702, 'Helena Cristina Vasconcelos', 'F', '735.004.218-40', 'Avenida Afonso Pena', '3021', 1, 'MS', 1);
INSERT INTO zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade)
SELECT nextval('zorva_ven.sq_relacionamento_entidade'), e.id, t.id_tipo_entidade
  FROM (VALUES (7701), (7702)) AS e(id)
  JOIN zorva_ven.tipo_entidade t ON t.codigo_tipo_entidade = 7;
UPDATE zorva.config_zorva SET emitente_default = 7701;

INSERT INTO zorva_pec.acrescimo_pauta (id_acrescimo_pauta, id_especie_gado, data, valor_acrescimo)
VALUES (nextval('zorva_pec.sq_acrescimo_pauta'), 1, current_date, 35.00),
       (nextval('zorva_pec.sq_acrescimo_pauta'), 2, current_date, 20.00),
       (nextval('zorva_pec.sq_acrescimo_pauta'), 1, current_date - 7, 28.00);
