-- Advances the tab "Adiantamentos" of the settlement items window works on.
-- Order 2 (rancher 5102): besides the settled purchase advance of title 8001, issued before the
-- entry date of settlement 1 and so still pending when its window closes, an advance agreed for
-- the next purchase whose title was issued two days after that date (not asked for at closing).
-- Order 9 (the legal entity of settlement 7): a purchase advance of 2,000.00 its rancher invoice
-- already holds, its title tied to the invoice's entry invoice and the settlement's values and
-- payment lines counting it, and a settled advance of 1,500.00 issued after the entry date that
-- "Inclui Adiantamento" can still take.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
                                    data_emissao, data_vencimento, data_baixa, valor, origem, descricao)
SELECT v.titulo, o.codigo_empresa, f.codigo_fornecedor, 'AD-' || v.titulo,
       date_trunc('day', o.data_abate) + v.emissao * interval '1 day',
       date_trunc('day', o.data_abate) + (v.emissao + 10) * interval '1 day',
       CASE WHEN v.pago THEN date_trunc('day', o.data_abate) + v.emissao * interval '1 day' END,
       v.valor, 'A', v.descricao
  FROM (VALUES (8005, 2, 2, 1200.00, false, 'Adiantamento compra OC 2 - próxima carga'),
               (8006, 9, 1, 1500.00, true, 'Adiantamento compra OC 9 - segunda parcela'),
               (8007, 9, -15, 2000.00, true, 'Adiantamento compra OC 9')) AS v (titulo, oc, emissao, valor, pago, descricao)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = v.oc
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = (SELECT min(x.codigo_fornecedor) FROM zorva_mat.fornecedor x
                                                          WHERE x.id_entidade = o.id_entidade_proprietario);

INSERT INTO zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, sequencial_titulo_pagar,
                                                data, data_pagamento, valor, tipo, codigo_banco, deduz_acerto_final)
SELECT v.id, v.oc, v.titulo, t.data_emissao, t.data_baixa, t.valor, 'COMPRA', 748, 1
  FROM (VALUES (913, 2, 8005), (914, 9, 8006), (915, 9, 8007)) AS v (id, oc, titulo)
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = v.titulo;

-- Settlement 7's rancher invoice holds title 8007.
INSERT INTO zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho,
                                                 valor, sequencial_titulo_pagar)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), anf.sequencial_nota_entrada, NULL, 2000.00, 8007
  FROM zorva_pec.acerto_nota_fiscal anf
 WHERE anf.id_acerto = 7 AND anf.tipo_nota = 'J';
UPDATE zorva_fin.titulo_pagar t
   SET sequencial_nota_entrada = anf.sequencial_nota_entrada
  FROM zorva_pec.acerto_nota_fiscal anf
 WHERE anf.id_acerto = 7 AND anf.tipo_nota = 'J' AND t.sequencial_titulo_pagar = 8007;
UPDATE zorva_pec.acerto
   SET valor_adiantamento = valor_adiantamento + 2000.00, valor_liquido = valor_liquido - 2000.00
 WHERE id_acerto = 7;
UPDATE zorva_pec.acerto_forma_pagamento
   SET valor_adiantamento = coalesce(valor_adiantamento, 0) + round(2000.00 * coalesce(percentagem, 0) / 100, 2),
       valor = valor - round(2000.00 * coalesce(percentagem, 0) / 100, 2)
 WHERE id_acerto = 7 AND situacao_pagamento = 'C';

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_adiantamento_compra_gado',
                 greatest(915, (SELECT last_value FROM zorva_pec.sq_adiantamento_compra_gado)));
END $$;
