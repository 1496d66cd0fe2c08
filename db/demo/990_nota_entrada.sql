-- Entry invoices typed by the clerks (with item descriptions) beside the billed ones of the
-- demo settlements; one denied billed invoice. Company 1 emits NF-e in production, company 2
-- in homologation.

UPDATE zorva_ven.parametros
   SET tipo_emissor = 1, controla_numeracao_nota = 1,
       especie_materia_prima = 'NFe', serie_materia_prima = CASE codigo_empresa WHEN 1 THEN '1' ELSE '2' END,
       especie_dev_materia_prima = 'NFe', serie_dev_materia_prima = '9'
 WHERE codigo_empresa IN (1, 2);

UPDATE zorva_pec.parametros
   SET sequencial_grupo_icms = 1, categoria_a_prazo = 6, categoria_a_vista = 6,
       observacao_corpo_nota = 'Mercadoria recebida conforme pedido.'
 WHERE codigo_empresa IN (1, 2);

INSERT INTO zorva_ven.item_grupo_icms (sequencial_grupo_icms, codigo_natureza_operacao, observacao) VALUES
  (1, 1101, 'ICMS diferido conforme regulamento estadual.');

INSERT INTO zorva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao) VALUES
  (1, '30', '30 dias'), (2, '30/60', '30 e 60 dias');

UPDATE zorva_ven.transportadora
   SET cidade = 'Campo Grande', uf = 'MS', placa_veiculo = 'HQX4B21'
 WHERE sequencial_transportadora = 1;

UPDATE zorva_mat.fornecedor f
   SET endereco = e.endereco, numero = e.numero, bairro = e.bairro, telefone = e.telefone,
       cidade = (SELECT c.descricao FROM zorva_fin.cidade c WHERE c.id_cidade = e.id_cidade)
  FROM zorva_ven.entidade e
 WHERE e.id_entidade = f.id_entidade;

-- The denied one among the billed invoices.
UPDATE zorva_mat.nota_entrada SET situacao = 'R' WHERE sequencial_nota_entrada = 1007;

-- Typed invoices: services, freight and materials; one cancelled.
INSERT INTO zorva_mat.nota_entrada (
  sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, especie,
  data_emissao, data_entrada, sequencial_categoria_entrada, uf, codigo_indice, origem, situacao, conferida,
  senha, nota_saida, tipo_frete, total_produtos, valor_total, sequencial_transportadora, placa_veiculo, uf_placa,
  especie_volumes, peso_bruto, peso_liquido, observacoes, usuario)
VALUES
  (2001, 1, 5101, 4530, '1', 'NFe', date_trunc('day', localtimestamp) - interval '6 days',
   date_trunc('day', localtimestamp) - interval '6 days', 1, 'MS', 1, 'F', 'F', 'N',
   nextval('zorva_mat.sq_senha_nota'), 0, 'F', 1850.00, 1850.00, NULL, NULL, NULL, NULL, 0, 0,
   'Serviço de vacinação do rebanho em espera.', 'faturista'),
  (2002, 1, 5102, 4531, '1', 'NFe', date_trunc('day', localtimestamp) - interval '4 days',
   date_trunc('day', localtimestamp) - interval '4 days', 12, 'MS', 1, 'F', 'F', 'N',
   nextval('zorva_mat.sq_senha_nota'), 0, 'C', 3200.00, 3200.00, 1, 'HQX4B21', 'MS', 'CARGA', 18500, 18200,
   'Frete de gado da fazenda ao frigorífico.', 'faturista'),
  (2003, 1, 5103, 4532, '1', 'NFe', date_trunc('day', localtimestamp) - interval '2 days',
   date_trunc('day', localtimestamp) - interval '2 days', 10, 'MS', 1, 'F', 'C', 'N',
   nextval('zorva_mat.sq_senha_nota'), 0, 'F', 420.00, 420.00, NULL, NULL, NULL, 'CAIXA', 35, 32,
   'Material de uso e consumo (cancelada por erro de digitação).', 'faturista'),
  (2004, 2, 5105, 1875, '2', 'NFe', date_trunc('day', localtimestamp) - interval '1 day',
   date_trunc('day', localtimestamp) - interval '1 day', 3, 'GO', 1, 'F', 'F', 'N',
   nextval('zorva_mat.sq_senha_nota'), 0, 'F', 960.00, 960.00, NULL, NULL, NULL, 'SACO', 500, 500,
   'Sal mineral para o curral de espera.', 'faturista');

INSERT INTO zorva_pec.item_descricao_nota (
  id_item_descricao_nota, sequencial_nota_entrada, descricao, peso, codigo_unidade_medida, quantidade,
  valor_unitario, valor_total, aliquota_icms, situacao_tributaria, aliquota_ipi, valor_ipi)
VALUES
  (1, 2001, 'Vacinação contra febre aftosa', NULL, 'UN', 250, 5.400000, 1350.00, 0, '090', 0, 0),
  (2, 2001, 'Aplicação de vermífugo', NULL, 'UN', 100, 5.000000, 500.00, 0, '090', 0, 0),
  (3, 2002, 'Frete rodoviário de bovinos', 18200, 'KG', 1, 3200.000000, 3200.00, 12, '000', 0, 0),
  (4, 2003, 'Luvas de procedimento', 32, 'CX', 20, 21.000000, 420.00, 17, '000', 0, 0),
  (5, 2004, 'Sal mineral 30 kg', 500, 'SC', 16, 60.000000, 960.00, 12, '000', 0, 0);
SELECT setval('zorva_pec.sq_item_descricao_nota', 100);
SELECT setval('zorva_mat.sq_nota_entrada', greatest((SELECT max(sequencial_nota_entrada) FROM zorva_mat.nota_entrada)::bigint,
                                                    (SELECT last_value FROM zorva_mat.sq_nota_entrada)));

-- Their ICMS rows, as the tax routine writes them; and the billed invoices'.
SELECT zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(n)
  FROM unnest(ARRAY[2001, 2002, 2003, 2004]::numeric[]) n;
SELECT zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(n.sequencial_nota_entrada)
  FROM zorva_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada < 2000;
