-- The settlement report of an order: Frigocapim (company 1) prints layout A, Serra Azul
-- (company 2) layout B. Order 3 (Cassiano Moreira Tavares, lots 3 and 4 in settlement 2) has
-- the bonus programme, an advance, commission, freight, a transit guide, bank accounts and fetus
-- weighings; order 21 (Jurema Falcão Teixeira, lots 19 and 20 in settlement 11) pays Fundesa per
-- head and has payee accounts chosen for it; order 23's producer invoices add up to more than
-- its carcasses came to. "&Envia" queues the settlement under notification process 8.

INSERT INTO zorva.processo_notificacao (id_processo_notificacao, descricao, remetente_default)
VALUES (8, 'Acerto do pecuarista', NULL);
INSERT INTO zorva.auto_texto (id_auto_texto, nome, assunto, mensagem, id_processo_notificacao)
VALUES (32, 'Acerto do pecuarista',
        'Acerto do abate de <DATA_ABATE> - <NOME_FANTASIA_EMPRESA>',
        E'Prezado(a) <NOME_PECUARISTA>,\n\nsegue em anexo o acerto do abate de <DATA_ABATE> realizado na '
        || E'unidade <NOME_FANTASIA_EMPRESA> de <CIDADE_EMPRESA>/<UF_EMPRESA>, com os romaneios de abate dos lotes.'
        || E'\n\nEm caso de dúvida, responda este e-mail.\n\nSetor de Compras de Gado\n<NOME_FANTASIA_EMPRESA>',
        8);

-- Layout A shows the freight, transit-guide and commission block; Serra Azul pays into the
-- accounts chosen for the order.
UPDATE zorva_pec.parametros SET impr_frete_comiss_despesa_gta = 1 WHERE codigo_empresa = 1;
UPDATE zorva_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1 WHERE codigo_empresa = 2;
UPDATE zorva_pec.ordem_compra_gado SET participa_programa_bonus = 1 WHERE id_ordem_compra_gado = 3;

UPDATE zorva_pec.idade SET meses_inicio = CASE id_idade WHEN 1 THEN 0 WHEN 2 THEN 25 ELSE 37 END;

-- The ranchers' personal addresses, which the e-mail goes to beside the register's own.
INSERT INTO zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail)
VALUES (101, 103, 'cassiano.fazenda@correio.example', 'PE'),
       (102, 111, 'escritorio.teixeira@correio.example', 'PE');

-- Bank accounts of the ranchers.
INSERT INTO zorva_fin.conta_corrente_entidade
  (id_conta_corrente_entidade, id_entidade, codigo_banco, agencia, digito_agencia, conta, digito_conta,
   tipo_conta, tipo, nome, cnpj_cpf_favorecido, tipo_pessoa_favorecido, ativa)
VALUES (701, 103, 237, '1234', '5', '0045678', '9', 1, 'COMPRA', 'CASSIANO MOREIRA TAVARES', '529.982.247-25', 'F', 1),
       (702, 103, 1, '0321', 'X', '0098765', '1', 2, 'COMPRA', 'CASSIANO MOREIRA TAVARES', '529.982.247-25', 'F', 1),
       (703, 111, 341, '4455', '0', '0012345', '6', 1, 'COMPRA', 'JUREMA FALCAO TEIXEIRA', '111.444.777-35', 'F', 1);
INSERT INTO zorva_pec.acerto_conta_bancaria (id_acerto_conta_bancaria, id_ordem_compra_gado, id_conta_corrente_entidade)
VALUES (1, 21, 703);

-- Commission of the adviser (credit less a debit) under settlement 2, and the carrier's freight
-- of order 3's receipt.
INSERT INTO zorva_ven.conta_corrente_entidade
  (sequencial_conta_corrente_entidade, codigo_empresa, id_entidade, tipo_entidade, tipo, sequencial_especie_comissao,
   id_acerto, id_recebimento_gado, documento, data, valor)
VALUES (1, 1, 201, 10, 'CG', 2, 2, NULL, NULL, '2026-12-19', 450.00),
       (2, 1, 201, 10, 'CG', 1, 2, NULL, NULL, '2026-12-19', 50.00),
       (3, 1, 202, 7, 'FG', 2, NULL, 3, '3', '2026-12-19', 1200.00);

-- The transit guide of order 3's receipt.
INSERT INTO zorva_pec.gta (id_gta, id_recebimento_gado, numero_gta, serie_gta, quantidade, valor_gta)
VALUES (1, 3, '458812', 'E', 36, 87.50);

-- Slaughter records of three cows of lot 3, two with a fetus weighed (one weighing reversed).
INSERT INTO zorva_pec.registro_abate
  (id_registro_abate, id_lote_abate, data, id_carcaca_pesagem, sequencia_abate, id_especie, id_tipificacao,
   id_qualidade, sexo, id_idade, id_tipificacao_carcaca)
SELECT 900 + n, 3, '2026-12-19 07:40:00'::timestamp + n * interval '1 minute', c.id_carcaca_pesagem, n,
       c.id_especie_gado, c.id_tipificacao_gado, c.id_qualidade_carcaca, 'F', 1 + n % 3, 1
  FROM (SELECT c.*, row_number() OVER (ORDER BY c.id_carcaca_pesagem) AS n
          FROM zorva_pec.carcaca_pesagem c WHERE c.id_lote_abate = 3) c
 WHERE n <= 3;
INSERT INTO zorva_pec.pesagem_feto (id_pesagem_feto, id_registro_abate, peso, tara, data_pesagem, data_estorno)
VALUES (1, 901, 18.450, 1.200, '2026-12-19 07:45:00', NULL),
       (2, 902, 22.100, NULL, '2026-12-19 07:46:00', NULL),
       (3, 903, 15.000, 1.200, '2026-12-19 07:47:00', '2026-12-19 08:00:00');

-- Fundesa per head of settlement 11.
UPDATE zorva_pec.acerto SET valor_fundesa_cabeca = 1.50 WHERE id_acerto = 11;

-- Order 23's producer invoices come to more than its carcasses.
INSERT INTO zorva_pec.nota_fiscal_produtor
  (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, id_propriedade_rural, id_entidade,
   numero_nota_fiscal_produtor, serie, especie, modelo_documento_fiscal, data_emissao, data_entrada, valor_total,
   complemento, usuario, data_cadastro)
SELECT nextval('zorva_pec.sq_nota_fiscal_produtor'), n.id_ordem_compra_gado, n.id_recebimento_gado, n.id_propriedade_rural, n.id_entidade, 1054, n.serie,
       n.especie, n.modelo_documento_fiscal, n.data_emissao, n.data_entrada, 190000.00, 1, n.usuario, n.data_cadastro
  FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_nota_fiscal_produtor = 17;

SELECT setval('zorva_pec.sq_registro_abate', greatest(1000, (SELECT last_value FROM zorva_pec.sq_registro_abate)));
SELECT setval('zorva_pec.sq_acerto_conta_bancaria', 100);
SELECT setval('zorva_ven.sq_conta_corrente_entidade', 100);
SELECT setval('zorva_pec.sq_gta', 100);
SELECT setval('zorva_pec.sq_pesagem_feto', 100);
