-- The cost distribution of the demo's payable titles (invented names and numbers): expense items
-- of the expense, non-operating and another group (one inactive, one not financial), cost
-- objects of the clerk and of nobody, ledger accounts with none, one and three configured
-- objects and one with child accounts, narratives, titles of the species that requires a full
-- distribution whose shares add up, fall short and are missing, an entry-invoice title whose
-- shares its invoice generated, and a release of a short due date.

UPDATE zorva.config_zorva SET data_sistema_custo_ne = current_date - 90;
INSERT INTO zorva_fis.parametro_contabil (nome, valor_n) VALUES ('p$_visualiza_historico_titulo_pagar', 1)
ON CONFLICT (nome) DO NOTHING;

INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro)
VALUES (4210102, 'Manutenção de câmaras frias', 1, 1, 1),
       (4210103, 'Material de embalagem', 1, 1, 1),
       (4210104, 'Serviços de laboratório (desativado)', 1, 0, 1),
       (4210105, 'Provisão de férias (não financeiro)', 1, 1, 0),
       (4310102, 'Multas e juros pagos', 2, 1, 1)
ON CONFLICT (codigo_empenho) DO NOTHING;

-- Objects 10 and 20 are the clerk's; 30 is nobody's.
INSERT INTO zorva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario)
SELECT o, f.codigo_funcionario FROM zorva_rh.funcionario f CROSS JOIN (VALUES (10), (20)) x(o)
 WHERE f.codigo_funcionario = 901;
INSERT INTO zorva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo)
VALUES (4210101, 1, 10), (4210101, 1, 20), (4210102, 1, 10), (4210103, 1, 20), (4310101, 1, 20),
       (4310102, 1, 30), (4210101, 2, 10);

-- Accounts of the expense items: none, one and three configured objects, one with children.
INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa, possui_centro_custo,
                                      codigo_conta_contabil_pai)
VALUES (611, 4210102, 'Manutenção de câmaras frias', 1, 1, NULL),
       (612, 4210103, 'Material de embalagem', 1, 1, NULL),
       (613, 4310102, 'Multas e juros pagos', 1, 0, NULL),
       (614, 4210100, 'Despesas com fretes (sintética)', 1, 0, NULL)
ON CONFLICT (codigo_conta_contabil) DO NOTHING;
UPDATE zorva_fis.conta_contabil SET codigo_conta_contabil_pai = 614 WHERE codigo_conta_contabil = 6;
INSERT INTO zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo)
VALUES (611, 10), (612, 10), (612, 20), (612, 30);

INSERT INTO zorva_fis.historico (id_historico, codigo_historico, descricao)
VALUES (611, 611, 'Pagamento de fornecedor conforme título'), (612, 612, 'Rateio de despesas do mês')
ON CONFLICT (id_historico) DO NOTHING;

-- The species that requires a full distribution: title 4 adds up (its shares are in the titles'
-- demo); title 28 falls a cent short; title 38 has none.
UPDATE zorva_fin.titulo_pagar SET sequencial_especie_titulo = 8 WHERE sequencial_titulo_pagar IN (28, 38);
INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                          codigo_objeto_custo, valor, observacao, id_historico)
SELECT 611, t.sequencial_titulo_pagar, 4210102, 10, t.valor - 0.01, 'Reparo do compressor', 611
  FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = 28;

-- The entry invoice of title 12 keeps its titles' distribution: its own split, prorated to the
-- title by the package.
INSERT INTO zorva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_empenho,
                                          codigo_objeto_custo, valor)
VALUES (611, 1004, 4210101, 10, 90000.00), (612, 1004, 4210103, 20, 36836.32);
SELECT zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(1004, 12, NULL);

-- A short due date the clerk may keep for one title.
INSERT INTO zorva_fin.liberacao_vencimento_pagar (codigo_empresa, codigo_fornecedor, numero_titulo, usuario_liberado,
                                                  data_vencimento)
SELECT t.codigo_empresa, t.codigo_fornecedor, t.numero_titulo, 'FATURISTA', t.data_vencimento
  FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = 38;
