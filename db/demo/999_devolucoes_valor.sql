-- A legal-entity settlement with a value returned: "Agropecuária Vale do Taboco Ltda" sold the plant
-- order 60 of company 1 (settlement 15), like order 9's (same heads, lots, weighings and prices, slaughtered the
-- same day), invoiced 3850.00 more than the settlement's gross value on its NF-e, and the plant
-- returns that value ("Valor" line, no species) on an outgoing return invoice as the generation
-- makes it: numbered by its key under METODO_A, no property (legal-entity recipient 'P'), no
-- volumes, the purpose of a value return and the body text naming the producer invoice, one item
-- "UN" of the value with the tax data of the settlement's own first entry item, and its tax rows.
-- A legal entity gets no entry return and no abatement on its payment lines. Settlement 7 (order 9)
-- keeps no returns.
--
-- The rancher's world is copied from order 9's rows, each row under a new key past the table's
-- greatest (the offsets kept in demo_desloca, so a copied reference follows its row).

CREATE TEMPORARY TABLE demo_desloca (tabela text PRIMARY KEY, valor numeric) ON COMMIT DROP;

-- Copies the rows of tabela matching filtro: its one-column key moved past the table's greatest
-- (or, for one row, to the key fixa gives),
-- each column of refs moved by the offset of the table it names (or by the number it gives), and
-- the values of fixa put in.
CREATE FUNCTION pg_temp.copia(tabela text, filtro text, refs jsonb, fixa jsonb) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  chave text;
  desloca numeric;
  ajuste text;
  coluna text;
  ref text;
BEGIN
  SELECT a.attname INTO chave
    FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
   WHERE i.indrelid = tabela::regclass AND i.indisprimary;
  IF fixa ? chave THEN -- one row under a key of its own
    EXECUTE format('SELECT %s - %I FROM %s WHERE %s', fixa ->> chave, chave, tabela, filtro) INTO desloca;
  ELSE
    EXECUTE format('SELECT coalesce(max(%I), 0) FROM %s', chave, tabela) INTO desloca;
  END IF;
  INSERT INTO demo_desloca VALUES (tabela, desloca);
  ajuste := format('to_jsonb(x) || jsonb_build_object(%L, x.%I + %s)', chave, chave, desloca);
  FOR coluna, ref IN SELECT key, value #>> '{}' FROM jsonb_each(refs) LOOP
    ajuste := ajuste || format(' || jsonb_build_object(%L, x.%I + %s)', coluna, coluna,
                               coalesce((SELECT d.valor::text FROM demo_desloca d WHERE d.tabela = ref), ref));
  END LOOP;
  EXECUTE format('INSERT INTO %s SELECT (jsonb_populate_record(NULL::%s, %s || %L::jsonb)).* FROM %s x WHERE %s',
                 tabela, tabela, ajuste, fixa, tabela, filtro);
END
$$;

-- The rancher, a supplier and customer, with its farm.
SELECT pg_temp.copia('zorva_ven.entidade', 'id_entidade = 109', '{}',
                     '{"codigo_entidade": 1021, "nome": "Agropecuária Vale do Taboco Ltda", "fantasia": "Vale do Taboco",
                       "cpf_cnpj": "62.417.338/0001-09", "inscricao_estadual": "28.530.114-7",
                       "endereco": "Rua Quinze de Novembro", "numero": "845", "telefone": "(67) 3321-4490",
                       "email": "faturamento@valedotaboco.example"}');
SELECT pg_temp.copia('zorva_ven.relacionamento_entidade', 'id_entidade = 109',
                     '{"id_entidade": "zorva_ven.entidade"}', '{}');
SELECT pg_temp.copia('zorva_mat.fornecedor', 'codigo_fornecedor = 5109', '{"id_entidade": "zorva_ven.entidade"}',
                     '{"razao_social": "Agropecuária Vale do Taboco Ltda", "cgc": "62.417.338/0001-09",
                       "rg_inscricao": "28.530.114-7"}');
INSERT INTO zorva_pec.pecuarista
SELECT (jsonb_populate_record(NULL::zorva_pec.pecuarista,
          to_jsonb(p) || jsonb_build_object('id_entidade', p.id_entidade + d.valor))).*
  FROM zorva_pec.pecuarista p, demo_desloca d
 WHERE p.id_entidade = 109 AND d.tabela = 'zorva_ven.entidade';
SELECT pg_temp.copia('zorva_pec.propriedade_rural', 'id_propriedade_rural = 312',
                     '{"id_entidade": "zorva_ven.entidade"}',
                     '{"descricao": "Fazenda Vale do Taboco", "cnpj_propriedade": "62.417.338/0002-81",
                       "inscricao_produtor": "28.530.114-7", "endereco": "Rodovia MS-080, Km 54"}');
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, ativo, id_entidade)
SELECT e.codigo_entidade, e.nome, e.cpf_cnpj, e.tipo_entidade, 1, e.id_entidade
  FROM zorva_ven.entidade e WHERE e.codigo_entidade = 1021;

-- The order, its items, payment form, reception, truck weighings and producer invoice.
SELECT pg_temp.copia('zorva_pec.ordem_compra_gado', 'id_ordem_compra_gado = 9',
                     '{"id_propriedade_rural": "zorva_pec.propriedade_rural",
                       "id_entidade_proprietario": "zorva_ven.entidade"}',
                     '{"id_ordem_compra_gado": 60, "procedencia": "Agropecuária Vale do Taboco Ltda - Fazenda Vale do Taboco",
                       "observacao": "Compra direta; NF-e do produtor acima do valor do acerto."}');
SELECT pg_temp.copia('zorva_pec.item_ordem_compra_gado', 'id_ordem_compra_gado = 9',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado"}', '{}');
SELECT pg_temp.copia('zorva_pec.forma_pagamento_ordem_compra', 'id_ordem_compra_gado = 9',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado"}', '{}');
SELECT pg_temp.copia('zorva_pec.recebimento_gado', 'id_ordem_compra_gado = 9',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado",
                       "id_propriedade_rural": "zorva_pec.propriedade_rural", "id_entidade": "zorva_ven.entidade"}',
                     '{"placa_caminhao": "QAH-7315", "numero_gta": "041872"}');
SELECT pg_temp.copia('zorva_pec.item_recebimento_gado',
                     'id_recebimento_gado IN (SELECT id_recebimento_gado FROM zorva_pec.recebimento_gado
                                               WHERE id_ordem_compra_gado = 9)',
                     '{"id_recebimento_gado": "zorva_pec.recebimento_gado"}', '{}');
SELECT pg_temp.copia('zorva_pec.pesagem_gado', 'id_ordem_compra_gado = 9',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado"}', '{"placa": "QAH-7315"}');
SELECT pg_temp.copia('zorva_pec.nota_fiscal_produtor', 'id_ordem_compra_gado = 9 AND numero_nota_fiscal_produtor = 3127',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado",
                       "id_recebimento_gado": "zorva_pec.recebimento_gado",
                       "id_propriedade_rural": "zorva_pec.propriedade_rural", "id_entidade": "zorva_ven.entidade"}',
                     '{"numero_nota_fiscal_produtor": 4218,
                       "chave_acesso": "50261262417338000281550010000042181482139759", "id_acerto": null}');
SELECT pg_temp.copia('zorva_pec.item_nota_fiscal_produtor',
                     'id_nota_fiscal_produtor IN (SELECT id_nota_fiscal_produtor FROM zorva_pec.nota_fiscal_produtor
                                                   WHERE id_ordem_compra_gado = 9 AND numero_nota_fiscal_produtor = 3127)',
                     '{"id_nota_fiscal_produtor": "zorva_pec.nota_fiscal_produtor"}', '{}');

-- The two slaughter lots (after the day's lots of orders 9 and 10), their pens, carcasses (numbered
-- after the day's) and prices.
SELECT pg_temp.copia('zorva_pec.lote_abate', 'id_ordem_compra_gado = 9',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado", "numero_lote": "3", "sequencia": "3"}',
                     '{"id_acerto": null}');
SELECT pg_temp.copia('zorva_pec.lote_abate_curral',
                     'id_lote_abate IN (SELECT id_lote_abate FROM zorva_pec.lote_abate WHERE id_ordem_compra_gado = 9)',
                     '{"id_lote_abate": "zorva_pec.lote_abate",
                       "id_item_recebimento_gado": "zorva_pec.item_recebimento_gado"}', '{}');
SELECT pg_temp.copia('zorva_pec.carcaca_pesagem',
                     'id_lote_abate IN (SELECT id_lote_abate FROM zorva_pec.lote_abate WHERE id_ordem_compra_gado = 9)',
                     '{"id_lote_abate": "zorva_pec.lote_abate", "carcaca1": "200", "carcaca2": "200"}', '{}');
SELECT pg_temp.copia('zorva_pec.lote_abate_preco',
                     'id_lote_abate IN (SELECT id_lote_abate FROM zorva_pec.lote_abate WHERE id_ordem_compra_gado = 9)',
                     '{"id_lote_abate": "zorva_pec.lote_abate"}', '{}');

-- The settlement's entry invoice (the next number of company 1's series) with its NF-e record and
-- species items.
SELECT pg_temp.copia('zorva_nfe.nota_fiscal', 'id_nota_fiscal = 1007', '{}', '{}');
SELECT pg_temp.copia('zorva_mat.nota_entrada', 'sequencial_nota_entrada = 1007',
                     '{"codigo_fornecedor": "zorva_mat.fornecedor", "id_propriedade_rural": "zorva_pec.propriedade_rural",
                       "id_ordem_compra_gado": "zorva_pec.ordem_compra_gado", "id_nota_fiscal": "zorva_nfe.nota_fiscal"}',
                     '{}');
UPDATE zorva_mat.nota_entrada n
   SET senha = nextval('zorva_mat.sq_senha_nota'),
       nota_entrada = (SELECT max(x.nota_entrada) + 1 FROM zorva_mat.nota_entrada x
                        WHERE x.codigo_empresa = n.codigo_empresa AND x.especie = n.especie AND x.serie = n.serie)
 WHERE n.id_ordem_compra_gado = 9 + (SELECT valor FROM demo_desloca WHERE tabela = 'zorva_pec.ordem_compra_gado');
SELECT pg_temp.copia('zorva_pec.item_especie_nota', 'sequencial_nota_entrada = 1007',
                     '{"sequencial_nota_entrada": "zorva_mat.nota_entrada"}', '{}');

-- The settlement, posted and not printed, without advances, its lots, its rancher's NF-e and its
-- payment lines.
SELECT pg_temp.copia('zorva_pec.acerto', 'id_acerto = 7',
                     '{"id_ordem_compra_gado": "zorva_pec.ordem_compra_gado",
                       "id_propriedade_rural": "zorva_pec.propriedade_rural",
                       "sequencial_nota_entrada": "zorva_mat.nota_entrada",
                       "id_nota_fiscal_produtor": "zorva_pec.nota_fiscal_produtor"}',
                     '{"id_acerto": 15, "nota_fiscal_produtor": "4218", "valor_adiantamento": 0, "adiantamento_compra": 0,
                       "sequencial_nota_complemento": null, "seq_nota_entrada_devolucao": null,
                       "seq_nota_saida_devolucao": null}');
CREATE TEMPORARY TABLE demo_taboco ON COMMIT DROP AS
SELECT a.id_acerto, a.id_ordem_compra_gado, a.sequencial_nota_entrada, a.id_nota_fiscal_produtor, a.valor_bruto
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = 7 + (SELECT valor FROM demo_desloca WHERE tabela = 'zorva_pec.acerto');
UPDATE zorva_pec.acerto a SET valor_liquido = a.valor_bruto - a.valor_funrural - a.valor_fundepec - a.valor_despesas
  FROM demo_taboco t WHERE a.id_acerto = t.id_acerto;
SELECT pg_temp.copia('zorva_pec.acerto_lote', 'id_acerto = 7',
                     '{"id_acerto": "zorva_pec.acerto", "id_lote_abate": "zorva_pec.lote_abate"}', '{}');
UPDATE zorva_pec.lote_abate l SET id_acerto = t.id_acerto
  FROM demo_taboco t WHERE l.id_ordem_compra_gado = t.id_ordem_compra_gado;
UPDATE zorva_pec.nota_fiscal_produtor n SET id_acerto = t.id_acerto, valor_total = t.valor_bruto + 3850.00,
       base_calculo_icms = t.valor_bruto + 3850.00
  FROM demo_taboco t WHERE n.id_nota_fiscal_produtor = t.id_nota_fiscal_produtor;
UPDATE zorva_pec.item_nota_fiscal_produtor i SET valor_unitario = round((t.valor_bruto + 3850.00) / i.quantidade, 2),
       valor = t.valor_bruto + 3850.00
  FROM demo_taboco t
 WHERE i.id_nota_fiscal_produtor = t.id_nota_fiscal_produtor
   AND i.id_item_nota_fiscal_produtor = (SELECT min(x.id_item_nota_fiscal_produtor)
                                           FROM zorva_pec.item_nota_fiscal_produtor x
                                          WHERE x.id_nota_fiscal_produtor = t.id_nota_fiscal_produtor);
SELECT pg_temp.copia('zorva_pec.acerto_nota_fiscal', 'id_acerto = 7 AND tipo_nota = ''J''',
                     '{"id_acerto": "zorva_pec.acerto", "id_nota_fiscal_produtor": "zorva_pec.nota_fiscal_produtor",
                       "sequencial_nota_entrada": "zorva_mat.nota_entrada"}',
                     '{"numero_nota": 4218, "chave_acesso": "50261262417338000281550010000042181482139759"}');
UPDATE zorva_pec.acerto_nota_fiscal n SET valor = t.valor_bruto + 3850.00, base_icms = t.valor_bruto + 3850.00
  FROM demo_taboco t WHERE n.id_acerto = t.id_acerto;
SELECT pg_temp.copia('zorva_pec.acerto_forma_pagamento', 'id_acerto = 7',
                     '{"id_acerto": "zorva_pec.acerto", "sequencial_nota_entrada": "zorva_mat.nota_entrada"}',
                     '{"valor_adiantamento": 0, "valor_ocorrencia": 0, "valor_abatimento_dev": 0}');
UPDATE zorva_pec.acerto_forma_pagamento f
   SET valor = CASE WHEN f.id_acerto_forma_pagamento = (SELECT min(x.id_acerto_forma_pagamento)
                                                          FROM zorva_pec.acerto_forma_pagamento x
                                                         WHERE x.id_acerto = f.id_acerto)
                    THEN round(a.valor_liquido / 2, 2) ELSE a.valor_liquido - round(a.valor_liquido / 2, 2) END
  FROM zorva_pec.acerto a JOIN demo_taboco t ON t.id_acerto = a.id_acerto
 WHERE f.id_acerto = a.id_acerto;

-- The value returned, and the outgoing return invoice under a key of the demo's own outgoing
-- invoices (the sequence keeps its keys from 900000 for the invoices the system makes).
INSERT INTO zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, tipo, quantidade,
                                        valor_unitario, valor_total, observacao)
SELECT 3, t.id_acerto, NULL, 'V', 0, 0, 3850.00, 'Diferença entre a NF-e do produtor e o acerto'
  FROM demo_taboco t
ON CONFLICT DO NOTHING;

INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, especie, serie, nota_saida, origem, data_emissao, data_saida,
                                  codigo_empresa, tipo_frete, situacao, total_produtos, valor_total, peso_liquido,
                                  peso_bruto, nota_manual, aliquota_frete, valor_ipi, codigo_indice, codigo_cliente,
                                  sequencial_categoria_pedido, id_propriedade_rural, quantidade_volumes,
                                  finalidade_emissao, observacoes_corpo)
SELECT s.seq, 'NFe', '9', s.seq, 'M', date_trunc('day', a.data), date_trunc('day', a.data), o.codigo_empresa,
       o.tipo_frete, 'G', 3850.00, 3850.00, 0, 0, 0, 0, 0, 1, e.codigo_entidade, pp.categoria_devolucao_saida, NULL, 0,
       pp.finalidade_emissao_dev_valor,
       'DEVOLUCAO DE VALOR REF. NF. ' || f.numero_nota_fiscal_produtor || ' DO DIA ' || to_char(f.data_emissao, 'DD/MM/YY')
  FROM (SELECT 95102 AS seq) s,
       demo_taboco t
  JOIN zorva_pec.acerto a ON a.id_acerto = t.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.parametros pp ON pp.codigo_empresa = o.codigo_empresa
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade
  JOIN zorva_pec.nota_fiscal_produtor f ON f.id_nota_fiscal_produtor = a.id_nota_fiscal_produtor
 WHERE a.seq_nota_saida_devolucao IS NULL;
UPDATE zorva_pec.acerto a SET seq_nota_saida_devolucao = 95102
  FROM demo_taboco t WHERE a.id_acerto = t.id_acerto AND a.seq_nota_saida_devolucao IS NULL;
INSERT INTO zorva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida, descricao, quantidade,
                                         valor_unitario, valor_total, inss, irrf, ipi, icms, peso,
                                         codigo_unidade_medida, codigo_situacao_tributaria, situacao_tributaria_icms,
                                         situacao_tributaria_ipi, reducao_base_icms, desconto_percentual,
                                         desconto_valor, ipi_valor, iss, csll, tipo, codigo_natureza_operacao,
                                         id_especie_gado, codigo_ncm, tipo_devolucao, icms_diferido)
SELECT nextval('zorva_mat.sq_item_nota_servico'), a.seq_nota_saida_devolucao, NULL, d.quantidade, d.valor_unitario,
       d.valor_total, 0, 0, 0, coalesce(t.aliquota_icms, 0), 0, 'UN', t.codigo_situacao_tributaria,
       t.situacao_tributaria_icms, t.situacao_tributaria_ipi, coalesce(t.reducao_base_icms, 0), 0, 0, 0, 0, 0, 'P',
       CASE WHEN up.uf IS DISTINCT FROM ue.uf THEN pp.natureza_dev_fora_estado ELSE pp.natureza_dev_dentro_estado END, NULL, NULL,
       d.tipo, coalesce(t.icms_diferido, 0)
  FROM demo_taboco x
  JOIN zorva_pec.acerto a ON a.id_acerto = x.id_acerto
  JOIN zorva_pec.acerto_devolucao d ON d.id_acerto = a.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.parametros pp ON pp.codigo_empresa = o.codigo_empresa
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_fin.cep c ON c.cep = p.cep
  LEFT JOIN zorva_fin.cidade up ON up.id_cidade = c.codigo_cidade
  LEFT JOIN zorva_fis.empresa ue ON ue.codigo_empresa = o.codigo_empresa
  LEFT JOIN LATERAL (SELECT ie.* FROM zorva_pec.item_especie_nota ie
                      WHERE ie.sequencial_nota_entrada = a.sequencial_nota_entrada
                      ORDER BY ie.id_item_especie_nota LIMIT 1) t ON true
 WHERE NOT EXISTS (SELECT 1 FROM zorva_mat.item_nota_servico i WHERE i.sequencial_nota_saida = a.seq_nota_saida_devolucao);
SELECT zorva_mat.pkg_nota_saida__atualizar_item_nota_servico(1, a.seq_nota_saida_devolucao),
       zorva_fis.pkg_tributacao_saida__gera_tributacao_devolucao_gado(a.seq_nota_saida_devolucao)
  FROM zorva_pec.acerto a JOIN demo_taboco t ON t.id_acerto = a.id_acerto;

-- Sequences past the copied rows (each named for its table, one shorter).
DO $$
DECLARE
  r record;
  chave text;
  sequencia text;
  maximo numeric;
BEGIN
  FOR r IN SELECT tabela FROM demo_desloca LOOP
    SELECT a.attname INTO chave
      FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
     WHERE i.indrelid = r.tabela::regclass AND i.indisprimary;
    sequencia := CASE r.tabela WHEN 'zorva_pec.forma_pagamento_ordem_compra' THEN 'zorva_pec.sq_forma_pagamento_compra'
                               ELSE regexp_replace(r.tabela, '\.', '.sq_') END;
    EXECUTE format('SELECT max(%I) FROM %s', chave, r.tabela) INTO maximo;
    IF to_regclass(sequencia) IS NULL THEN
      RAISE EXCEPTION 'no sequence % for %', sequencia, r.tabela;
    END IF;
    PERFORM setval(sequencia::regclass,
                   greatest(maximo, (SELECT s.last_value FROM pg_sequences s
                                      WHERE s.schemaname || '.' || s.sequencename = sequencia), 1)::bigint);
  END LOOP;
END
$$;
SELECT setval('zorva_pec.sq_acerto_devolucao',
              greatest(coalesce((SELECT max(id_acerto_devolucao) FROM zorva_pec.acerto_devolucao), 0), 1)::bigint);
