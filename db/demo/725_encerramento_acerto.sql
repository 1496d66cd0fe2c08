-- Closing and reopening the demo settlements, their webhook document and the bonus programme:
-- the clerk may reopen settlements and maintain bonuses, the second login may do neither;
-- closed settlements with a typed and with authorised invoices; company 1 checks its purchase
-- cash; the webhook resource is there without an address, so closing sends nothing.

-- The clerk (employee 901) holds both rights; the second login is an employee without them.
UPDATE zorva_rh.funcionario SET liberar_acerto = 1, alterar_programa_bonus = 1 WHERE codigo_funcionario = 901;
INSERT INTO zorva_rh.funcionario (codigo_funcionario, nome, username, liberar_acerto, alterar_programa_bonus)
VALUES (903, 'Osvaldo Teixeira Lima', 'AUXILIAR_FATURAMENTO', 0, 0)
ON CONFLICT (codigo_funcionario) DO NOTHING;

-- The e-invoices as the webhook document reads them: number, series, species, receiver, dates,
-- value and nature of the entry invoice, and one item per species ("E" + species, whose
-- receiving material is 5000 + species in the demo).
UPDATE zorva_nfe.nota_fiscal nf
   SET codigo_empresa = n.codigo_empresa, numero_documento = n.nota_entrada, especie = n.especie, serie = n.serie,
       cnpj_cpf_dest = regexp_replace(e.cgc, '[^0-9]', '', 'g'), data_emissao = n.data_emissao,
       valor_total = n.valor_total, natureza_operacao = '1101 - COMPRA PARA INDUSTRIALIZACAO'
  FROM zorva_mat.nota_entrada n
  JOIN zorva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
 WHERE n.id_nota_fiscal = nf.id_nota_fiscal;
INSERT INTO zorva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, valor_unitario, total_item)
SELECT nextval('zorva_nfe.sq_item_nota'), n.id_nota_fiscal, 'E' || i.id_especie_gado, i.quantidade, i.valor_unitario,
       i.valor_total
  FROM zorva_pec.item_especie_nota i
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
 WHERE n.id_nota_fiscal IS NOT NULL
 ORDER BY i.id_item_especie_nota;

-- Settlement 10 (order 13) is closed but its invoice was never transmitted: it may be reopened.
UPDATE zorva_nfe.nota_fiscal SET situacao = 'D'
 WHERE id_nota_fiscal = (SELECT n.id_nota_fiscal FROM zorva_pec.acerto a
                           JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
                          WHERE a.id_acerto = 10);

-- Company 1 checks the purchase cash of the due dates: the days its open settlements fall due
-- that have no cash yet (weekends) get some, so they close.
INSERT INTO zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, caixa_previsto,
                                            valor_comprado, valor_faturado, caixa_disponivel)
SELECT (SELECT max(id_alcada_compra_diaria) FROM zorva_pec.alcada_compra_diaria) + row_number() OVER (ORDER BY d.data),
       1, d.data, 500000, 0, 0, 500000
  FROM (SELECT DISTINCT f.data
          FROM zorva_pec.acerto_forma_pagamento f
          JOIN zorva_pec.acerto a ON a.id_acerto = f.id_acerto
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
         WHERE o.codigo_empresa = 1 AND a.encerrado = 0 AND a.cancelado = 0 AND f.situacao_pagamento = 'C'
           AND NOT EXISTS (SELECT FROM zorva_pec.alcada_compra_diaria c WHERE c.codigo_empresa = 1 AND c.data = f.data)) d;
SELECT setval('zorva_pec.sq_alcada_compra_diaria', (SELECT max(id_alcada_compra_diaria) FROM zorva_pec.alcada_compra_diaria)::bigint);

-- The settlement document under the webhook service, which has no address.
INSERT INTO zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (62, 61, 'AcertoPecuarista', 'acerto-pecuarista');

-- The bonus of order 1 (in the programme) and its lot rates carry their justifications.
UPDATE zorva_pec.bonus_pecuarista SET justificativa = 'Fornecedor fiel há mais de cinco safras'
 WHERE id_ordem_compra_gado = 1 AND justificativa IS NULL;
UPDATE zorva_pec.bonus_pecuarista_lote bl SET justificativa = 'Lote acima do peso de referência'
  FROM zorva_pec.bonus_pecuarista b
 WHERE b.id_bonus_pecuarista = bl.id_bonus_pecuarista AND b.id_ordem_compra_gado = 1 AND bl.justificativa IS NULL;
