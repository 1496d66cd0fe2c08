-- (Last of the demo scripts: the earlier ones number some of their rows by hand.)
-- A real settlement of the demo: order 7 of company 1 ("Aguardando nota do produtor.") has no
-- producer invoices; its lot is of real settlements, its payment forms are 60 % at 30 days and
-- 40 % in cash, and one real settlement was entered for it with its lines "R" and an advance.
-- The billing list shows the order once "Visualiza Todos" of the shortcuts is on.

-- The title species kept out of the accounts (promissory notes) and the companies' currency.
UPDATE zorva_pec.parametros SET especie_nao_contabilizar = 3
 WHERE codigo_empresa = 1 AND especie_nao_contabilizar IS NULL;
UPDATE zorva_fis.empresa SET codigo_indice = 1 WHERE codigo_indice IS NULL;

UPDATE zorva_pec.lote_abate SET situacao_lote = 'R' WHERE id_ordem_compra_gado = 7;

UPDATE zorva_pec.forma_pagamento_ordem_compra SET porcentagem = 60, percentual = 60
 WHERE id_ordem_compra_gado = 7 AND codigo_forma_pagamento = 3;
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem, data,
  sequencial_especie_titulo, forma_pagamento)
SELECT nextval('zorva_pec.sq_forma_pagamento_compra'), 7, 1, 40, 40, o.data_abate, 3, 'VI'
  FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = 7;

-- An advance paid to the rancher before the slaughter (a key of its own: later scripts number
-- theirs by hand).
INSERT INTO zorva_pec.adiantamento_compra_gado (
  id_adiantamento_compra_gado, id_ordem_compra_gado, data, valor, deduz_acerto_final, tipo, codigo_empenho)
SELECT 930, 7, o.data_abate - interval '3 days', 5000, 1, 'COMPRA', 1001
  FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = 7;

-- The real settlement: the lot at its carcass-weight prices (per arroba, cut to cents), the
-- advance taken off.
WITH a AS (
  INSERT INTO zorva_pec.acerto (
    id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto, encerrado, cancelado,
    valor_bruto, icms_origem, aliquota_funrural, valor_funrural, valor_adiantamento, adiantamento_compra,
    valor_despesas, valor_liquido)
  SELECT nextval('zorva_pec.sq_acerto'), o.id_ordem_compra_gado, o.id_propriedade_rural,
         date_trunc('day', o.data_abate) + interval '15 hours', 'faturista', 'R', 0, 0,
         v.bruto, 0, 0, 0, 5000, 5000, 0, v.bruto - 5000
    FROM zorva_pec.ordem_compra_gado o
   CROSS JOIN LATERAL (
     SELECT trunc(sum(p.valor_unitario * p.peso_liquido) / 15, 2) AS bruto
       FROM zorva_pec.lote_abate l
       JOIN zorva_pec.lote_abate_preco p ON p.id_lote_abate = l.id_lote_abate AND p.tipo_peso = 'M'
      WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado) v
   WHERE o.id_ordem_compra_gado = 7
  RETURNING id_acerto, id_ordem_compra_gado, valor_liquido),
lotes AS (
  INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
  SELECT nextval('zorva_pec.sq_acerto_lote'), a.id_acerto, l.id_lote_abate
    FROM a JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = a.id_ordem_compra_gado),
linhas AS (
  INSERT INTO zorva_pec.acerto_forma_pagamento (
    id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem,
    valor, codigo_empenho, situacao_pagamento)
  SELECT nextval('zorva_pec.sq_acerto_forma_pagamento'), a.id_acerto, f.codigo_forma_pagamento, 3,
         date_trunc('day', o.data_abate) + fp.dias * interval '1 day', f.porcentagem,
         f.porcentagem * a.valor_liquido / 100, CASE WHEN fp.dias <> 0 THEN 1002 ELSE 1001 END, 'R'
    FROM a
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
    JOIN zorva_pec.forma_pagamento_ordem_compra f ON f.id_ordem_compra_gado = a.id_ordem_compra_gado
    JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento)
INSERT INTO zorva_pec.adiantamento_nota_entrada (
  id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho, valor, id_acerto, id_adiantamento_compra_gado)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), NULL, ad.codigo_empenho, ad.valor, a.id_acerto,
       ad.id_adiantamento_compra_gado
  FROM a JOIN zorva_pec.adiantamento_compra_gado ad ON ad.id_ordem_compra_gado = a.id_ordem_compra_gado;
