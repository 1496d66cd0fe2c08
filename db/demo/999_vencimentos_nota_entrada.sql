-- The due dates of the typed invoice 2001 (1.850,00 of supplier 5101): an advance title of the
-- supplier that pays 600,00 of it through a due date, the invoice's IRRF title and a due date of
-- 1.250,00 made for it; and the settlement posted into the billed invoice 1001 (order 2) with its
-- two producer invoices (the order's advances are those of the settlement form) and the invoice's
-- advance row.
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

-- Order 2's second producer invoice, both at 12% of ICMS.
INSERT INTO zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, id_propriedade_rural,
                                            id_entidade, numero_nota_fiscal_produtor, serie, especie, data_emissao,
                                            valor_total, aliquota_icms, usuario, data_cadastro)
SELECT nextval('zorva_pec.sq_nota_fiscal_produtor'), n.id_ordem_compra_gado, n.id_propriedade_rural, n.id_entidade,
       n.numero_nota_fiscal_produtor + 1, n.serie, n.especie, n.data_emissao, 18000.00, 12, n.usuario, n.data_cadastro
  FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = 2;
INSERT INTO zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, id_nota_fiscal_produtor,
                                                 id_especie_gado, quantidade, valor_unitario, valor)
SELECT nextval('zorva_pec.sq_item_nota_fiscal_produtor'), n.id_nota_fiscal_produtor, 2, 6, 3000.000000, 18000.00
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_ordem_compra_gado = 2
   AND NOT EXISTS (SELECT FROM zorva_pec.item_nota_fiscal_produtor i
                    WHERE i.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor);
UPDATE zorva_pec.nota_fiscal_produtor SET aliquota_icms = 12 WHERE id_ordem_compra_gado = 2;
UPDATE zorva_pec.acerto
   SET nota_fiscal_produtor = (SELECT string_agg(n.numero_nota_fiscal_produtor::text, ', '
                                                 ORDER BY n.numero_nota_fiscal_produtor)
                                 FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = 2),
       data_icms = date_trunc('day', localtimestamp) - interval '3 days',
       especie_icms = 'BOVINOS', cidade_icms = 'Coxim'
 WHERE id_acerto = 1;
INSERT INTO zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada,
                                                 codigo_empenho, valor, id_acerto)
SELECT nextval('zorva_pec.sq_adiantamento_nota_entrada'), 1001, p.empenho_funrural, 5000.00, 1
  FROM zorva_pec.parametros p WHERE p.codigo_empresa = 1;
