-- The demo orders' payment forms as the order detail edits them: the percentage, title kind,
-- payment kind and due date of the billing's rows, and payment forms summing to 100 % on every
-- approved demo order that has none.

-- The billing's demo payment forms carry their percentage in the older column only.
UPDATE zorva_pec.forma_pagamento_ordem_compra f
   SET porcentagem = coalesce(f.porcentagem, f.percentual),
       sequencial_especie_titulo = coalesce(f.sequencial_especie_titulo, 1),
       forma_pagamento = coalesce(f.forma_pagamento, CASE WHEN p.dias = 0 THEN 'VI' ELSE 'PR' END),
       data = coalesce(f.data, o.data_abate + make_interval(days => coalesce(p.dias, 0)::int))
  FROM zorva_pec.ordem_compra_gado o, zorva_mat.forma_pagamento p
 WHERE o.id_ordem_compra_gado = f.id_ordem_compra_gado
   AND p.codigo_forma_pagamento = f.codigo_forma_pagamento;

-- Approved demo orders without payment forms get 60 % at sight and 40 % in 30 days.
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem,
  data, sequencial_especie_titulo, forma_pagamento, valor_parcela, caixa_disponivel)
SELECT (SELECT coalesce(max(id_forma_pagamento_ordem_compra), 0) FROM zorva_pec.forma_pagamento_ordem_compra)
         + row_number() OVER (ORDER BY o.id_ordem_compra_gado, f.codigo),
       o.id_ordem_compra_gado, f.codigo, f.porcentagem, f.porcentagem,
       o.data_abate + make_interval(days => f.dias), 1, f.tipo,
       round(coalesce(o.valor_total, 0) * f.porcentagem / 100, 2), 0
  FROM zorva_pec.ordem_compra_gado o
  CROSS JOIN (VALUES (1, 60, 0, 'VI'), (3, 40, 30, 'PR')) AS f(codigo, porcentagem, dias, tipo)
 WHERE o.situacao = 'AP'
   AND NOT EXISTS (SELECT FROM zorva_pec.forma_pagamento_ordem_compra x
                    WHERE x.id_ordem_compra_gado = o.id_ordem_compra_gado);
SELECT setval('zorva_pec.sq_forma_pagamento_compra',
              greatest((SELECT max(id_forma_pagamento_ordem_compra) FROM zorva_pec.forma_pagamento_ordem_compra),
                       nextval('zorva_pec.sq_forma_pagamento_compra'))::bigint);
