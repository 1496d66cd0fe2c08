-- What a clerk meets typing a new receivable title of the demo plant: a client and an agent
-- inactive in the entity register, the agents of each client, two accounts of one bank with the
-- same number, a bank that collects through a correspondent, revenue accounts that are leaves and
-- parents with one and with several cost objects, a supplier advance whose reimbursements are close
-- to its value (the company's holidays of the calendar move the due dates), and instruction kinds that change the
-- discount ("T") and the local company ("L") given to a demo title.

-- The inactive parties.
INSERT INTO zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, uf, ativa)
VALUES (7751, 7751, 'Frigorífico Bom Sabor Ltda', 'J', '27.318.605/0001-40', 'MS', 0),
       (7752, 7752, 'Representações Pantaneiras Ltda', 'J', '33.482.119/0001-07', 'MS', 0),
       (7753, 7753, 'Representações Campo Grande Ltda', 'J', '14.570.236/0001-88', 'MS', 1);
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, id_entidade)
VALUES (5031, 'Frigorífico Bom Sabor Ltda', 'BOM SABOR', '27.318.605/0001-40', 'J', 7751);
INSERT INTO zorva_fin.representante (codigo_representante, razao_social, id_entidade)
VALUES (83, 'Representações Pantaneiras Ltda', 7752);
UPDATE zorva_fin.representante SET id_entidade = 7753 WHERE codigo_representante = 81;

-- The agents who work for each client.
INSERT INTO zorva_fin.cliente_representante (codigo_cliente, codigo_representante)
VALUES (5001, 81), (5011, 81), (5002, 82), (5012, 82), (5003, 81), (5003, 82);

-- Bank 237 has two accounts numbered 45120 (the clerk picks one), its default account, and
-- the cooperative bank 756 collects through 237: its account 88010 moves a title to 237's account.
INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome)
VALUES (611, 237, '1507', '4', 'Agência Campo Grande Norte'),
       (612, 756, '3025', '1', 'Agência Cooperativa Dourados');
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,
                                      sequencial_agencia, nome, codigo_empresa, ativa, seq_conta_correspondente)
VALUES (611, 237, '45120', '3', 611, 'Cobrança Cerrado - Matriz', 1, 'S', NULL),
       (612, 237, '45120', '3', 611, 'Cobrança Cerrado - Câmbio', 1, 'S', NULL),
       (613, 756, '88010', '6', 612, 'Cobrança Cooperativa Sertaneja', 1, 'S', 611),
       (614, 237, '45977', '0', 611, 'Conta antiga Cerrado (encerrada)', 1, 'N', NULL);
UPDATE zorva_fin.banco SET sequencial_conta_corrente = 611 WHERE codigo_banco = 237;
UPDATE zorva_fin.banco SET banco_correspondente = 1 WHERE codigo_banco = 756;

-- The revenue accounts of by-products a receivable title takes, in the group of revenues: offal
-- with one cost object, hides with two, and the summary account above them, which takes none.
INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro)
VALUES (31103, 'RECEITAS DE SUBPRODUTOS (SINTÉTICA)', 20, 1, 1),
       (3110301, 'RECEITA DE VENDA DE MIÚDOS', 20, 1, 1),
       (3110302, 'RECEITA DE VENDA DE COUROS', 20, 1, 1);
INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo,
                                      codigo_conta_contabil_pai, ativa)
VALUES (50, 1, 31103, 'Receitas de subprodutos', 0, NULL, 1),
       (51, 1, 3110301, 'Receita de venda de miúdos', 1, 50, 1),
       (52, 1, 3110302, 'Receita de venda de couros', 1, 50, 1);
INSERT INTO zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo)
VALUES (51, 10), (52, 20), (52, 30);

-- The supplier advance 8101 of 1.000,00: its reimbursement titles come to 950,00.
UPDATE zorva_fin.adiantamento_fornecedor SET valor_adiantamento = 1000.00, data_criacao = current_date - 20
 WHERE sequencial_adiantamento_fornecedor = 8101;
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_fornecedor,
   sequencial_especie_titulo, codigo_empenho, codigo_indice, data_emissao, data_vencimento_original, data_vencimento,
   valor, valor_recebido, origem, usuario_criacao, data_criacao, manual)
SELECT 8202, 1, 1, 'RES-8101/2', 6104, e.sequencial_especie_titulo, 2001, 1, current_date - 5, current_date + 25,
       current_date + 25, 450.00, 0, 'A', 'FATURISTA', current_date - 5, 0
  FROM zorva_fin.especie_titulo e WHERE e.codigo_especie = 'RC';
INSERT INTO zorva_fin.adiantamento_resarcimento (sequencial_adiantamento_fornecedor, sequencial_titulo_receber)
VALUES (8101, 8202);

-- Instruction kinds that change a title's discount and its local company, given to D-0420.
INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao)
VALUES (3, 'Conceder desconto até o vencimento', 'T'),
       (4, 'Transferir para outra unidade', 'L');
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
                                        codigo_instrucao_cobranca)
SELECT nextval('zorva_fin.sq_instrucao_titulo'), t.sequencial_titulo_receber, k.codigo
  FROM zorva_fin.titulo_receber t, (VALUES (3), (4)) k(codigo)
 WHERE t.numero_titulo = 'D-0420';

-- The billing clerk may change the data of stored manual titles; the assistant may not.
UPDATE zorva_rh.funcionario SET alterar_titulo = '1' WHERE username = 'FATURISTA';
