-- What the return invoices of the demo settlements need: the return categories and natures of
-- both companies, the demo ranchers registered as customers (an outgoing return is addressed to
-- them), the species groups, and settlement 4's return invoices with the items a generation gives
-- its returned head.

UPDATE zorva_pec.parametros
   SET categoria_devolucao_entrada = 4, categoria_devolucao_saida = 4, natureza_dev_dentro_estado = 5201,
       natureza_dev_fora_estado = 6201, destinatario_nf_devolucao_pj = 'P', finalidade_emissao_dev_valor = 4
 WHERE codigo_empresa IN (1, 2);
UPDATE zorva_ven.parametros SET serie_devolucao_entrada = '9' WHERE codigo_empresa IN (1, 2);

INSERT INTO zorva_pec.grupo_especie (id_grupo_especie, descricao, id_classificacao_fiscal)
VALUES (1, 'BOVINOS', 1), (2, 'BUBALINOS', 2)
ON CONFLICT DO NOTHING;
UPDATE zorva_pec.especie_gado SET id_grupo_especie = 1 WHERE id_grupo_especie IS NULL;

-- The ranchers of the demo settlements as customers, under their entity codes.
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, ativo, id_entidade)
SELECT e.codigo_entidade, e.nome, e.cpf_cnpj, e.tipo_entidade, 1, e.id_entidade
  FROM zorva_ven.entidade e
 WHERE e.id_entidade IN (SELECT p.id_entidade FROM zorva_pec.propriedade_rural p)
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.cliente c WHERE c.id_entidade = e.id_entidade)
ON CONFLICT DO NOTHING;

-- Settlement 4 returned one "Boi Gordo": its outgoing return (printed) and its entry return with
-- the item of that head.
UPDATE zorva_mat.nota_saida ns
   SET origem = 'M', total_produtos = 3250.00, quantidade_volumes = 1, especie_volumes = 'BOVINOS',
       codigo_cliente = e.codigo_entidade, sequencial_categoria_pedido = 4, id_propriedade_rural = a.id_propriedade_rural,
       tipo_frete = o.tipo_frete, codigo_indice = 1, nota_manual = 0, peso_liquido = 0
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade
 WHERE a.id_acerto = 4 AND ns.sequencial_nota_saida = a.seq_nota_saida_devolucao;
INSERT INTO zorva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida, descricao, quantidade,
                                         valor_unitario, valor_total, inss, irrf, ipi, icms, peso, codigo_unidade_medida,
                                         desconto_percentual, desconto_valor, ipi_valor, iss, csll, tipo,
                                         codigo_natureza_operacao, id_especie_gado, tipo_devolucao)
SELECT (SELECT coalesce(max(sequencial_item_nota_servico), 0) + 1 FROM zorva_mat.item_nota_servico),
       a.seq_nota_saida_devolucao, 'Boi Gordo', 1, 3250, 3250.00, 0, 0, 0, 0, 0, 'CB', 0, 0, 0, 0, 0, 'P', 5201, 1, 'C'
  FROM zorva_pec.acerto a WHERE a.id_acerto = 4;
INSERT INTO zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, quantidade, descricao,
                                           valor_unitario, aliquota_icms, valor_total_item, valor_total,
                                           codigo_unidade_medida, id_especie_gado, reducao_icms, aliquota_ipi,
                                           aliquota_ipi_nfe)
SELECT nextval('zorva_pec.sq_item_descricao_nota'), a.seq_nota_entrada_devolucao, 1, 'Boi Gordo', 3250, 0, 3250.00,
       3250.00, 'CB', 1, 0, 0, 0
  FROM zorva_pec.acerto a WHERE a.id_acerto = 4;
UPDATE zorva_mat.nota_entrada n
   SET total_produtos = 3250.00, tipo = 'D', id_ordem_compra_gado = NULL, sequencial_categoria_entrada = 4,
       id_propriedade_rural = a.id_propriedade_rural, data_livro = n.data_emissao
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = 4 AND n.sequencial_nota_entrada = a.seq_nota_entrada_devolucao;

-- The keys continue after the demo's rows (outgoing invoices' from 900000, as the schema says).
SELECT setval('zorva_mat.sq_nota_saida',
              greatest(coalesce((SELECT max(sequencial_nota_saida) FROM zorva_mat.nota_saida), 0), 900000)::bigint);
SELECT setval('zorva_mat.sq_item_nota_servico',
              greatest(coalesce((SELECT max(sequencial_item_nota_servico) FROM zorva_mat.item_nota_servico), 0), 1)::bigint);
SELECT setval('zorva_pec.sq_acerto_devolucao',
              greatest(coalesce((SELECT max(id_acerto_devolucao) FROM zorva_pec.acerto_devolucao), 0), 1)::bigint);
