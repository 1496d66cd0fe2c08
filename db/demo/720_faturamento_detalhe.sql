-- What the settlement form of the demo orders shows: the cattle categories of the form, an
-- e-invoice in every situation of the legend, a settlement with its return invoices and a
-- cancelled document, a settled payable title, and an order in the bonus programme.

-- The categories the settlement form offers: cattle purchase prints its invoices; the freight
-- category is offered but refused by the check.
UPDATE zorva_mat.categoria_nota_entrada
   SET visibilidade = 'F', imprime_nota_devolucao = 1, forma_pgto_sefaz = '18',
       desc_meio_pagamento_sefaz = 'TRANSFERENCIA BANCARIA'
 WHERE sequencial_categoria_entrada = 6;
UPDATE zorva_mat.categoria_nota_entrada
   SET visibilidade = 'F', imprime_nota_devolucao = 0, forma_pgto_sefaz = '99',
       desc_meio_pagamento_sefaz = 'ACERTO EM CONTA'
 WHERE sequencial_categoria_entrada = 12;
UPDATE zorva_pec.parametros SET categoria_a_prazo = 6;
UPDATE zorva_pec.acerto SET sequencial_categoria_entrada = 6;
UPDATE zorva_mat.nota_entrada SET sequencial_categoria_entrada = 6
 WHERE sequencial_nota_entrada IN (SELECT sequencial_nota_entrada FROM zorva_pec.acerto);
UPDATE zorva_ven.parametros SET tipo_emissor = 1, serie_materia_prima = '1', especie_materia_prima = 'NFe';

-- Who created the e-invoices; one denied.
UPDATE zorva_nfe.nota_fiscal nf
   SET emitente = 0, usuario_criacao = 'faturista', data_criacao = n.data_emissao + interval '15 hours'
  FROM zorva_mat.nota_entrada n
 WHERE n.id_nota_fiscal = nf.id_nota_fiscal;
UPDATE zorva_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = 1014;

-- Order 5: the closed settlement 4 returned animals with an outgoing and an entry return
-- invoice; the cancelled settlement 5 keeps its cancelled invoice on record.
WITH saida AS (
  INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
                                    data_saida, valor_total, situacao)
  SELECT (SELECT coalesce(max(sequencial_nota_saida), 0) + 1 FROM zorva_mat.nota_saida), 1, 30211, '2', 'NFe',
         date_trunc('day', a.data) + interval '1 day', date_trunc('day', a.data) + interval '1 day', 3250.00, 'I'
    FROM zorva_pec.acerto a WHERE a.id_acerto = 4
  RETURNING sequencial_nota_saida),
entrada AS (
  INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie,
                                      especie, data_emissao, data_entrada, sequencial_categoria_entrada,
                                      id_ordem_compra_gado, tipo, origem, situacao, conferida, nota_saida, valor_total,
                                      usuario, data_cadastro)
  SELECT nextval('zorva_mat.sq_nota_entrada') + 5000, n.codigo_empresa, n.codigo_fornecedor, 4601, n.serie, 'NFe',
         n.data_emissao + interval '1 day', n.data_entrada + interval '1 day', 6, n.id_ordem_compra_gado, 'D', 'F', 'F',
         'N', 0, 3250.00, 'faturista', n.data_cadastro + interval '1 day'
    FROM zorva_mat.nota_entrada n WHERE n.sequencial_nota_entrada = 1004
  RETURNING sequencial_nota_entrada)
UPDATE zorva_pec.acerto
   SET seq_nota_saida_devolucao = (SELECT sequencial_nota_saida FROM saida),
       seq_nota_entrada_devolucao = (SELECT sequencial_nota_entrada FROM entrada)
 WHERE id_acerto = 4;
INSERT INTO zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, tipo, quantidade,
                                        valor_unitario, valor_total, observacao)
VALUES (nextval('zorva_pec.sq_acerto_devolucao'), 4, 1, 'C', 1, 3250.000000, 3250.00, 'Animal devolvido na recepção');
INSERT INTO zorva_pec.acerto_nota_cancelada (id_acerto_nota_cancelada, id_acerto, sequencial_nota_entrada,
                                             data_cancelamento)
SELECT 1, 5, 1005, n.data_emissao + interval '2 days' FROM zorva_mat.nota_entrada n WHERE n.sequencial_nota_entrada = 1005;

-- The first instalment of the settlement of order 3 was paid: its payable title is settled.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, sequencial_nota_entrada,
                                    data_emissao, data_vencimento, data_baixa, valor)
SELECT 7001, n.codigo_empresa, n.codigo_fornecedor, n.sequencial_nota_entrada, n.data_emissao, p.data, p.data, p.valor
  FROM zorva_pec.acerto_forma_pagamento p
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = p.sequencial_nota_entrada
 WHERE p.id_acerto = 2
 ORDER BY p.data, p.id_acerto_forma_pagamento
 LIMIT 1;
UPDATE zorva_pec.acerto_forma_pagamento p SET sequencial_titulo_pagar = 7001
 WHERE p.id_acerto_forma_pagamento = (SELECT min(id_acerto_forma_pagamento) FROM zorva_pec.acerto_forma_pagamento
                                       WHERE id_acerto = 2);

-- Order 1 (no settlement yet) takes part in the bonus programme of company 1.
UPDATE zorva_pec.parametro_ordem_compra_gado SET programa_bonus = 1 WHERE codigo_empresa = 1;
UPDATE zorva_pec.ordem_compra_gado SET participa_programa_bonus = 1 WHERE id_ordem_compra_gado = 1;

-- The orders' payment forms: all in 30 days, as the order window writes them (both percentage
-- columns, the title species and the term kind).
INSERT INTO zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, id_ordem_compra_gado,
                                                    codigo_forma_pagamento, percentual, porcentagem,
                                                    sequencial_especie_titulo, forma_pagamento)
SELECT o.id_ordem_compra_gado, o.id_ordem_compra_gado, 3, 100, 100, 1, 'PR'
  FROM zorva_pec.ordem_compra_gado o WHERE o.data_liberacao_fat IS NOT NULL;
