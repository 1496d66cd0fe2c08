-- Demo freight bills: a week of road freight bills of company 1, from Monday of the current
-- week: paid, to be paid and "paid by" others, a rural sender, a rural recipient with and
-- without its own delivery address, an outgoing freight note without receivable titles and
-- one paid in cash ("AV"), a three-digit and a seven-digit number, an observation with line
-- breaks, with carrier, driver, vehicle and trailer.

INSERT INTO zorva_pec.natureza_carga (id_natureza_carga, descricao) VALUES
  (1, 'CARNE RESFRIADA'), (2, 'MIUDOS'), (3, 'COUROS SALGADOS')
ON CONFLICT (id_natureza_carga) DO NOTHING;

UPDATE zorva_ven.transportadora
   SET endereco = 'Rodovia BR-163, Km 12', cidade = 'Campo Grande', uf = 'MS', telefone = '(67) 3361-4400'
 WHERE sequencial_transportadora = 1;

INSERT INTO zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, identidade,
                                inscricao_estadual, endereco, numero, bairro, cep, id_cidade, uf, telefone)
VALUES
  (7601, 7601, 'Reinaldo Batista Queiroz', 'F', '431.662.108-25', '1.774.093 SSP/MS', NULL,
   'Rua Joaquim Murtinho', '410', 'Centro', '79002-120', 1, 'MS', '(67) 99702-3318'),
  (7602, 7602, 'Casa de Carnes Pantanal Ltda', 'J', '07.412.336/0001-08', NULL, '28.331.904-7',
   'Avenida Afonso Pena', '3120', 'Centro', '79002-120', 1, 'MS', '(67) 3325-0091'),
  (7603, 7603, 'Supermercados Vale do Rio Verde S.A.', 'J', '52.908.114/0001-63', NULL, '10.552.781-3',
   'Avenida dos Tropeiros', '955', 'Setor Industrial', '75905-220', 6, 'GO', '(64) 3620-7788'),
  (7604, 7604, 'Distribuidora Aquidauana de Alimentos Ltda', 'J', '18.264.590/0001-32', NULL, '28.601.229-0',
   'Rua Cândido Mariano', '1800', 'Alto', '79200-000', 3, 'MS', '(67) 3241-6650')
ON CONFLICT (id_entidade) DO NOTHING;

INSERT INTO zorva_rh.funcionario (codigo_funcionario, nome, id_entidade, numero_cnh)
VALUES (902, 'Reinaldo Batista Queiroz', 7601, '04518832219')
ON CONFLICT (codigo_funcionario) DO NOTHING;

-- Outgoing freight notes and their receivable titles: note 7601 by bank slip ("CO"), note 7602
-- in cash ("AV"), note 7603 without titles.
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, especie, serie) VALUES
  (7601, 1, 5101, 'NF', '1'), (7602, 1, 5102, 'NF', '1'), (7603, 1, 5103, 'NF', '1'),
  (7604, 1, 5104, 'NF', '1'), (7605, 1, 5105, 'NF', '1')
ON CONFLICT (sequencial_nota_saida) DO NOTHING;
INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, id_especie_cobranca)
VALUES (7601, 1, '5101/1', 1), (7602, 1, '5101/2', 1), (7603, 1, '5102/1', 4), (7604, 1, '5105/1', 1)
ON CONFLICT (sequencial_titulo_receber) DO NOTHING;
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida)
VALUES (7601, 7601), (7602, 7601), (7603, 7602), (7604, 7605);

INSERT INTO zorva_pec.frete_ctrc (
  id_frete_ctrc, codigo_empresa, numero_ctrc, serie, data_emissao, codigo_natureza_operacao, quempaga, situacao,
  id_entidade_remetente, id_entidade_destinatario, id_entidade_consignatario,
  endereco_consignatario, cidade_consignatario, uf_consignatario,
  propriedade_rural_remetente, id_propriedade_remetente,
  propriedade_rural_destinatario, id_propriedade_destinatario,
  endereco_destinatario, cidade_destinatario, uf_destinatario,
  id_cidade_coleta, id_cidade_entrega, id_natureza_carga, qtde_volumes, especie, peso_fatura, m3_litros,
  total_fatura, peso_frete, valor_subtotal, valor_sec_cat, valor_despesas, valor_pedagio, valor_outros,
  valor_total, base_calculo, aliquota, valor_icms, observacao, nota_saida_transportada,
  sequencial_nota_saida_frete, transportadora, codigo_motorista, placa, uf_placa, id_cidade_placa,
  placa_carreta, marca_veiculo, tipo_viagem, tipo_conhecimento, tipo_frete, tipo_servico, nota_propria,
  situacao_cte, liberado)
SELECT f.id, 1, f.numero, '1', date_trunc('week', localtimestamp(0)) + make_interval(days => f.dia),
       f.cfop, f.quempaga, f.situacao, f.remetente, f.destinatario, f.consignatario,
       f.end_consig, f.cid_consig, f.uf_consig,
       f.rural_rem, f.prop_rem, f.rural_dest, f.prop_dest, f.end_dest, f.cid_dest, f.uf_dest,
       1, f.entrega, f.natureza, f.volumes, f.especie, f.peso_fatura, f.m3,
       f.total_fatura, f.peso_frete, f.subtotal, f.sec_cat, f.despesas, f.pedagio, f.outros,
       f.total, f.base, f.aliquota, f.icms, f.observacao, f.transportada,
       f.nota_frete, 1, 902, 'HQX-4J21', 'MS', 1, 'HQX-7C05', 'Scania', 'I', 'N', 'P', 0, 1, 'D', 0
  FROM (VALUES
    (7601, 123, 0, 5352.0, 0, 'P', 109, 7602, 7603, 'Avenida dos Tropeiros, 955', 'Rio Verde', 'GO',
     NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL, NULL, NULL,
     1, 1, 320, 'CAIXAS', 8450.500, 12.5, 96540.00, 8450.500, 1850.4567, 0, 45.00, 38.40, 12.00,
     1945.8567, 1945.8567, 12.00, 233.50,
     E'CARGA REFRIGERADA\r\nMANTER A -18 GRAUS\nNAO EMPILHAR\rENTREGA PELA MANHA', 4211, 7601::numeric),
    (7602, 1234567, 1, 5353.0, 1, 'P', 109, 7603, NULL, NULL, NULL, NULL,
     1, 312, NULL, NULL, NULL, NULL, NULL,
     6, 2, 150, 'FARDOS', 3200.000, NULL, 41200.00, 3200.000, 720.00, 15.00, 0, 0, 0,
     735.00, 735.00, 7.00, 51.45, 'ENTREGA NO DEPOSITO 2', 4212, 7602),
    (7603, 4521, 3, 6352.0, 2, 'I', 7602, 105, NULL, NULL, NULL, NULL,
     NULL, NULL, 1, 305, 'Rodovia BR-163, Km 734, Porteira 2', 'Coxim', 'MS',
     10, 1, 48, 'VOLUMES', 1210.750, 3.0, 18900.00, 1210.750, 410.25, 0, 0, 22.80, 0,
     433.05, 433.05, 12.00, 51.97, NULL, 0, 7603),
    (7604, 4522, 0, 5352.0, 3, 'P', 7604, 102, NULL, NULL, NULL, NULL,
     NULL, NULL, 1, 302, NULL, NULL, NULL,
     3, 1, 210, 'CAIXAS', 5120.000, NULL, 61440.00, 5120.000, NULL, 0, 0, 0, 0,
     980.00, 980.00, 12.00, 117.60, 'PAGO NO EMBARQUE', 4213, 7603),
    (7605, 4523, 3, 5352.0, 4, 'P', 109, 7604, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     3, 1, 95, 'CAIXAS', 2380.000, NULL, 28560.00, 2380.000, 512.00, 0, 0, 0, 0,
     512.00, 512.00, 12.00, 61.44, NULL, 0, 7605),
    (7606, 4524, 1, 5352.0, 5, 'C', 109, 7602, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     1, 1, 60, 'CAIXAS', 1500.000, NULL, 18000.00, 1500.000, 300.00, 0, 0, 0, 0,
     300.00, 300.00, 12.00, 36.00, NULL, 0, NULL)
  ) AS f (id, numero, quempaga, cfop, dia, situacao, remetente, destinatario, consignatario,
          end_consig, cid_consig, uf_consig, rural_rem, prop_rem, rural_dest, prop_dest,
          end_dest, cid_dest, uf_dest, entrega, natureza, volumes, especie, peso_fatura, m3,
          total_fatura, peso_frete, subtotal, sec_cat, despesas, pedagio, outros,
          total, base, aliquota, icms, observacao, transportada, nota_frete)
ON CONFLICT (id_frete_ctrc) DO NOTHING;

SELECT setval('zorva_pec.sq_frete_ctrc', 7700);
