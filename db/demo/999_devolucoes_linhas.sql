-- Settlement 14 (company 2, a natural person; the company does not sum the returns into the
-- settlement's own invoice): two heads of "Boi Gordo" sent back to the rancher at 3100.00, with the
-- return invoices a generation gives them: the outgoing return (numbered by its key under
-- METODO_A, 2 volumes of "BOVINOS", the nature of a property outside the company's state) and the
-- entry return (series of the cattle parameters, numbered by its key), each with the item of that
-- line and the tax data of the settlement's own first entry item, their tax rows, and the
-- abatement on the settlement's payment lines.

INSERT INTO zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, tipo, quantidade,
                                        valor_unitario, valor_total, observacao)
VALUES (2, 14, 1, 'C', 2, 3100, 6200.00, 'Dois animais devolvidos na recepção')
ON CONFLICT DO NOTHING;

-- The outgoing return invoice, under a key of the demo's own outgoing invoices (the sequence keeps
-- its keys from 900000 for the invoices the system makes).
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, especie, serie, nota_saida, origem, data_emissao, data_saida,
                                  codigo_empresa, tipo_frete, situacao, total_produtos, valor_total, peso_liquido,
                                  peso_bruto, nota_manual, aliquota_frete, valor_ipi, codigo_indice, codigo_cliente,
                                  sequencial_categoria_pedido, id_propriedade_rural, quantidade_volumes,
                                  especie_volumes)
SELECT s.seq, 'NFe', '9', s.seq, 'M', date_trunc('day', a.data), date_trunc('day', a.data), o.codigo_empresa,
       o.tipo_frete, 'G', 6200.00, 6200.00, 0, 0, 0, 0, 0, 1, e.codigo_entidade, 4, a.id_propriedade_rural, 2,
       'BOVINOS'
  FROM (SELECT 95101 AS seq) s,
       zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade
 WHERE a.id_acerto = 14 AND a.seq_nota_saida_devolucao IS NULL;
UPDATE zorva_pec.acerto SET seq_nota_saida_devolucao = 95101
 WHERE id_acerto = 14 AND seq_nota_saida_devolucao IS NULL;
INSERT INTO zorva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida, descricao, quantidade,
                                         valor_unitario, valor_total, inss, irrf, ipi, icms, peso,
                                         codigo_unidade_medida, codigo_situacao_tributaria, situacao_tributaria_icms,
                                         situacao_tributaria_ipi, reducao_base_icms, desconto_percentual,
                                         desconto_valor, ipi_valor, iss, csll, tipo, codigo_natureza_operacao,
                                         id_especie_gado, codigo_ncm, tipo_devolucao, icms_diferido)
SELECT nextval('zorva_mat.sq_item_nota_servico'), a.seq_nota_saida_devolucao, g.descricao, d.quantidade,
       d.valor_unitario, d.quantidade * d.valor_unitario, 0, 0, 0, coalesce(t.aliquota_icms, 0), 0, 'CB',
       t.codigo_situacao_tributaria, t.situacao_tributaria_icms, t.situacao_tributaria_ipi,
       coalesce(t.reducao_base_icms, 0), 0, 0, 0, 0, 0, 'P', 6201, d.id_especie_gado, NULL, d.tipo,
       coalesce(t.icms_diferido, 0)
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_devolucao d ON d.id_acerto = a.id_acerto
  JOIN zorva_pec.especie_gado g ON g.id_especie_gado = d.id_especie_gado
  LEFT JOIN LATERAL (SELECT ie.* FROM zorva_pec.item_especie_nota ie
                      WHERE ie.sequencial_nota_entrada = a.sequencial_nota_entrada
                      ORDER BY ie.id_item_especie_nota LIMIT 1) t ON true
 WHERE a.id_acerto = 14
   AND NOT EXISTS (SELECT 1 FROM zorva_mat.item_nota_servico i WHERE i.sequencial_nota_saida = a.seq_nota_saida_devolucao);
SELECT zorva_mat.pkg_nota_saida__atualizar_item_nota_servico(1, seq_nota_saida_devolucao),
       zorva_fis.pkg_tributacao_saida__gera_tributacao_devolucao_gado(seq_nota_saida_devolucao)
  FROM zorva_pec.acerto WHERE id_acerto = 14;

-- The entry return invoice.
INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, senha, codigo_empresa, codigo_fornecedor, especie, serie,
                                    nota_entrada, id_propriedade_rural, id_ordem_compra_gado,
                                    sequencial_categoria_entrada, data_emissao, data_livro, data_entrada,
                                    total_produtos, valor_total, descontos, frete, peso_bruto, peso_liquido,
                                    despesas_acessorias, base_icms, aliquota_icms, valor_icms, isentos_icms,
                                    outras_icms, base_ipi, aliquota_ipi, valor_ipi, outras_ipi, tipo_frete, conferida,
                                    situacao, origem, tipo, observacoes_adicionais, forma_pgto_sefaz,
                                    desc_meio_pagamento_sefaz)
SELECT s.seq, nextval('zorva_mat.sq_senha_nota'), o.codigo_empresa, f.codigo_fornecedor, 'NF', pp.serie, s.seq,
       a.id_propriedade_rural, NULL, 4, date_trunc('day', a.data), date_trunc('day', a.data), date_trunc('day', a.data),
       6200.00, 6200.00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, o.tipo_frete, 'N', 'F', 'F', 'D',
       pp.observacao_adicional, c.forma_pgto_sefaz, c.desc_meio_pagamento_sefaz
  FROM (SELECT nextval('zorva_mat.sq_nota_entrada') AS seq) s,
       zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_mat.fornecedor f ON f.id_entidade = p.id_entidade
  JOIN zorva_pec.parametros pp ON pp.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = 4
 WHERE a.id_acerto = 14 AND a.seq_nota_entrada_devolucao IS NULL;
UPDATE zorva_pec.acerto SET seq_nota_entrada_devolucao = currval('zorva_mat.sq_nota_entrada')
 WHERE id_acerto = 14 AND seq_nota_entrada_devolucao IS NULL;
INSERT INTO zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, quantidade, descricao,
                                           valor_unitario, aliquota_icms, valor_total_item, codigo_unidade_medida,
                                           codigo_situacao_tributaria, codigo_natureza_operacao,
                                           situacao_tributaria_icms, situacao_tributaria_ipi, id_classificacao_fiscal,
                                           id_especie_gado, icms_diferido, reducao_icms, aliquota_ipi,
                                           aliquota_ipi_nfe)
SELECT nextval('zorva_pec.sq_item_descricao_nota'), a.seq_nota_entrada_devolucao, d.quantidade, g.descricao,
       d.valor_unitario, coalesce(t.aliquota_icms, 0), round(d.quantidade * d.valor_unitario, 2), 'CB',
       t.codigo_situacao_tributaria, t.codigo_natureza_operacao, t.situacao_tributaria_icms, t.situacao_tributaria_ipi,
       gr.id_classificacao_fiscal, d.id_especie_gado, coalesce(t.icms_diferido, 0), coalesce(t.reducao_base_icms, 0),
       0, 0
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_devolucao d ON d.id_acerto = a.id_acerto
  JOIN zorva_pec.especie_gado g ON g.id_especie_gado = d.id_especie_gado
  LEFT JOIN zorva_pec.grupo_especie gr ON gr.id_grupo_especie = g.id_grupo_especie
  LEFT JOIN LATERAL (SELECT ie.* FROM zorva_pec.item_especie_nota ie
                      WHERE ie.sequencial_nota_entrada = a.sequencial_nota_entrada
                      ORDER BY ie.id_item_especie_nota LIMIT 1) t ON true
 WHERE a.id_acerto = 14
   AND NOT EXISTS (SELECT 1 FROM zorva_pec.item_descricao_nota i
                    WHERE i.sequencial_nota_entrada = a.seq_nota_entrada_devolucao);
SELECT zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(seq_nota_entrada_devolucao, 2)
  FROM zorva_pec.acerto WHERE id_acerto = 14;

-- The returned value abated on the payment lines, in replication mode.
SELECT zorva.pkg_rpl__enable_replication_mode();
UPDATE zorva_pec.acerto_forma_pagamento SET valor_abatimento_dev = 6200.00 WHERE id_acerto = 14;
SELECT zorva.pkg_rpl__disable_replication_mode();

SELECT setval('zorva_pec.sq_acerto_devolucao',
              greatest(coalesce((SELECT max(id_acerto_devolucao) FROM zorva_pec.acerto_devolucao), 0), 1)::bigint);
