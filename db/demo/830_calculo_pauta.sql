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

-- The settlement of order 21 (Carnes Serra Azul, Goiás, on the price list of Goiás) for the
-- recalculation: its invoice carries the Funrural advance line, and it has one "R" line from an
-- earlier recalculation, printed as a promissory note.
INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro)
SELECT 1090, 'FUNRURAL A RECOLHER', codigo_grupo_empenho, 1, 1 FROM zorva_ger.empenho WHERE codigo_empenho = 1001;
UPDATE zorva_pec.parametros SET empenho_funrural = 1090, especie_nao_contabilizar = 3 WHERE codigo_empresa = 2;
INSERT INTO zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, valor,
                                                 codigo_empenho, id_acerto)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), a.sequencial_nota_entrada, coalesce(a.valor_funrural, 0),
       1090, a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_ordem_compra_gado = 21;
INSERT INTO zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento,
                                              sequencial_especie_titulo, data, percentagem, valor, situacao_pagamento)
SELECT nextval('zorva_pec.sq_acerto_forma_pagamento'), a.id_acerto, 3, 3, date_trunc('day', localtimestamp) + interval '30 days',
       0, 1250.00, 'R'
  FROM zorva_pec.acerto a
 WHERE a.id_ordem_compra_gado = 21;
