-- The due dates of the typed invoice 2001 (1.850,00 of supplier 5101): an advance title of the
-- supplier that pays 600,00 of it through a due date, the invoice's IRRF title and a due date of
-- 1.250,00 made for it; and the settlements posted into the billed invoices 1001 (order 2, open,
-- with its producer invoice and its ICMS credit statement; the order's advances are those of the
-- settlement form) and 1004 (order 5, closed, with two producer invoices).
UPDATE zorva_mat.parametro_materiais SET complemento_titulo = 'E' WHERE codigo_empresa = 1;
UPDATE zorva_pec.parametros SET empenho_adiantamento = empenho_funrural WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
                                    sequencial_nota_entrada, numero_titulo, data_emissao, data_vencimento,
                                    data_vencimento_original, valor, origem, codigo_indice, sequencial_especie_titulo,
                                    numero_titulo_banco, sequencial_tributacao_entrada)
VALUES (nextval('zorva_fin.sq_titulo_pagar'), 1, 1, 5101, NULL, 'AD-5101', date_trunc('day', localtimestamp) - interval '20 days',
        date_trunc('day', localtimestamp) - interval '10 days', date_trunc('day', localtimestamp) - interval '10 days',
        900.00, 'A', 1, 1, '.', NULL),
       (nextval('zorva_fin.sq_titulo_pagar'), 1, 1, 5101, 2001, '4530/IR', date_trunc('day', localtimestamp) - interval '6 days',
        date_trunc('day', localtimestamp) + interval '14 days', date_trunc('day', localtimestamp) + interval '14 days',
        27.75, 'M', 1, 1, '.', 1),
       (nextval('zorva_fin.sq_titulo_pagar'), 1, 1, 5101, 2001, '4530E/1', date_trunc('day', localtimestamp) - interval '6 days',
        date_trunc('day', localtimestamp) + interval '24 days', date_trunc('day', localtimestamp) + interval '24 days',
        1250.00, 'M', 1, 3, '.', NULL);
INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor,
                                        sequencial_titulo_pagar, valor_pago, codigo_fornecedor)
SELECT 2001, 1, t.data_vencimento, 600.00, t.sequencial_titulo_pagar, 600.00, 5101
  FROM zorva_fin.titulo_pagar t
 WHERE t.numero_titulo = 'AD-5101' AND t.codigo_fornecedor = 5101;

-- The producer invoices at 12% of ICMS: order 2's one (settlement 1, open) and order 5's two
-- (settlement 4 of invoice 1004, closed), each listed in its settlement.
UPDATE zorva_pec.nota_fiscal_produtor SET aliquota_icms = 12 WHERE id_ordem_compra_gado IN (2, 5);
UPDATE zorva_pec.acerto a
   SET nota_fiscal_produtor = (SELECT string_agg(n.numero_nota_fiscal_produtor::text, ', '
                                                 ORDER BY n.numero_nota_fiscal_produtor)
                                 FROM zorva_pec.nota_fiscal_produtor n
                                WHERE n.id_ordem_compra_gado = a.id_ordem_compra_gado)
 WHERE a.id_acerto = 4;
UPDATE zorva_pec.acerto
   SET nota_fiscal_produtor = (SELECT string_agg(n.numero_nota_fiscal_produtor::text, ', '
                                                 ORDER BY n.numero_nota_fiscal_produtor)
                                 FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = 2),
       data_icms = date_trunc('day', localtimestamp) - interval '3 days',
       especie_icms = 'BOVINOS', cidade_icms = 'Coxim'
 WHERE id_acerto = 1;
