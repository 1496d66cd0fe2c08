-- What posting the demo settlements into their entry invoices meets: company 1 numbers its entry
-- invoices by species and series, one series with its outgoing invoices (NF-e in production);
-- company 2 by its cattle series (NF-e in homologation, no numbering of its own). Every order has
-- payment forms, cash and term; order 6 (whose settlement has no lot yet) pays a third at sight,
-- a third in 15 and a third in 30 days. Order 31 has advances with and without a payable title;
-- settlement 7 carries a debit that becomes a complement invoice.

UPDATE zorva_ven.parametros SET controla_numeracao_nota = 0 WHERE codigo_empresa = 2;

DELETE FROM zorva_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = 6;
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem,
  data, sequencial_especie_titulo, forma_pagamento)
SELECT 600 + p.codigo, 6, p.codigo, p.porcentagem, p.porcentagem, o.data_abate + make_interval(days => f.dias::int), 1,
       CASE WHEN f.dias = 0 THEN 'VI' ELSE 'PR' END
  FROM (VALUES (1, 33.33), (2, 33.33), (3, 33.34)) AS p(codigo, porcentagem)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = 6
  JOIN zorva_mat.forma_pagamento f ON f.codigo_forma_pagamento = p.codigo;

-- The orders still without payment forms: half at sight, half in 30 days.
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem,
  data, sequencial_especie_titulo, forma_pagamento)
SELECT 700 + row_number() OVER (ORDER BY o.id_ordem_compra_gado, p.codigo), o.id_ordem_compra_gado, p.codigo, 50, 50,
       o.data_abate + make_interval(days => f.dias::int), 1, CASE WHEN f.dias = 0 THEN 'VI' ELSE 'PR' END
  FROM zorva_pec.ordem_compra_gado o
 CROSS JOIN (VALUES (1), (3)) AS p(codigo)
  JOIN zorva_mat.forma_pagamento f ON f.codigo_forma_pagamento = p.codigo
 WHERE NOT EXISTS (SELECT 1 FROM zorva_pec.forma_pagamento_ordem_compra x
                    WHERE x.id_ordem_compra_gado = o.id_ordem_compra_gado);

-- An advance of order 31 paid through a payable title, beside its two without one.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, data_emissao,
                                    data_vencimento, valor)
SELECT 7101, o.codigo_empresa, f.codigo_fornecedor, current_date - 2, current_date - 1, 5000
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_mat.fornecedor f ON f.id_entidade = o.id_entidade_proprietario
 WHERE o.id_ordem_compra_gado = 31;
INSERT INTO zorva_pec.adiantamento_compra_gado (
  id_adiantamento_compra_gado, id_ordem_compra_gado, data, data_pagamento, valor, tipo, favorecido,
  sequencial_titulo_pagar, deduz_acerto_final)
SELECT 903, 31, current_date - 2, current_date - 1, 5000, 'COMPRA', e.nome, 7101, 1
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
 WHERE o.id_ordem_compra_gado = 31;

-- Occurrence kinds of a settlement, and a debit of settlement 7 that its complement invoice carries.
INSERT INTO zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo, gera_nota_complemento) VALUES
  (801, 'DESCONTO DE CARCAÇA', 'D', 0),
  (802, 'DÉBITO NF COMPLEMENTAR', 'D', 1),
  (803, 'BONIFICAÇÃO DE QUALIDADE', 'C', 0)
ON CONFLICT (codigo_ocorrencia) DO NOTHING;
INSERT INTO zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, codigo_ocorrencia, valor)
SELECT nextval('zorva_pec.sq_ocorrencia_acerto'), 7, 802, 350.00
 WHERE EXISTS (SELECT 1 FROM zorva_pec.acerto WHERE id_acerto = 7);

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_forma_pagamento_compra',
                 (SELECT max(id_forma_pagamento_ordem_compra) FROM zorva_pec.forma_pagamento_ordem_compra)::bigint);
  PERFORM setval('zorva_pec.sq_adiantamento_compra_gado',
                 (SELECT max(id_adiantamento_compra_gado) FROM zorva_pec.adiantamento_compra_gado)::bigint);
END $$;
