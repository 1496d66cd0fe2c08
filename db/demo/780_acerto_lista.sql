-- The settlements of orders 2 and 5 as an order's settlement list shows them: their payment
-- lines (made with the days as the form's code) name a payment form of those days, a title
-- species and the accounting item of cash or term purchases, so the detail lists them.
UPDATE zorva_pec.acerto_forma_pagamento p
   SET codigo_forma_pagamento = f.codigo_forma_pagamento,
       sequencial_especie_titulo = 1,
       codigo_empenho = CASE WHEN f.dias > 10 THEN 1002 ELSE 1001 END
  FROM zorva_pec.acerto a,
       zorva_mat.forma_pagamento f
 WHERE a.id_acerto = p.id_acerto
   AND a.id_ordem_compra_gado IN (2, 5)
   AND a.situacao_acerto = 'C'
   AND p.situacao_pagamento = 'C'
   AND f.codigo_forma_pagamento = (SELECT min(x.codigo_forma_pagamento) FROM zorva_mat.forma_pagamento x
                                    WHERE x.dias = p.codigo_forma_pagamento);
