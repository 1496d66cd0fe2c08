-- What happened around the demo's receivable titles of company 1: title 61202/1 (7703) sits in a
-- bordereau discounted at Itaú, was made by converting 61190/1 (7707) and was converted in turn
-- into D-0412 (7711) and D-0413 (7712), which took its commission; it has two commission entries
-- and a cancelled settlement. Title 61203/1 (7704) is in a factoring bordereau and 61204/1 (7705)
-- in one handed to the associated company 2.

INSERT INTO zorva_fin.factoring (codigo_factoring, razao_social)
VALUES (31, 'Fomento Mercantil Cerrado S.A.');
INSERT INTO zorva_fin.produto_financeiro (id_produto_financeiro, descricao)
VALUES (4, 'Desconto de Duplicatas');

UPDATE zorva_fin.bordero
   SET codigo_banco = 341, sequencial_conta_corrente = 602, id_produto_financeiro = 4, taxa = 1.85,
       custo_registro = 4.50, codigo_representante = 82, valor_bruto = 9730.55, valor_juros = 180.02,
       valor_tarifa = 9.00, recompra = 0, outras_taxas = 2.35, valor_liquido = 9539.18
 WHERE sequencial_bordero = 3101;
INSERT INTO zorva_fin.bordero (sequencial_bordero, codigo_empresa, data_bordero, codigo_factoring, taxa, custo_registro,
                               valor_bruto, valor_juros, valor_tarifa, recompra, outras_taxas, valor_liquido)
VALUES (3102, 1, current_date - 12, 31, 2.90, 0, 2316.40, 67.18, 0, 0, 0, 2249.22);
INSERT INTO zorva_fin.bordero (sequencial_bordero, codigo_empresa, data_bordero, codigo_empresa_coligada, taxa,
                               valor_bruto, valor_liquido)
VALUES (3103, 1, current_date - 8, 2, 0, 42780.00, 42780.00);
UPDATE zorva_fin.titulo_receber SET sequencial_bordero = 3102 WHERE sequencial_titulo_receber = 7704;
UPDATE zorva_fin.titulo_receber SET sequencial_bordero = 3103 WHERE sequencial_titulo_receber = 7705;

-- Converting titles moves the agent's commission to the new titles.
UPDATE zorva_fin.tipo_baixa SET gerar_estorno_comissao = 2 WHERE codigo_tipo_baixa = 6;
INSERT INTO zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, sequencial_conversao,
                                              sequencial_titulo_origem, sequencial_titulo_destino, tipo_baixa,
                                              origem, valor)
VALUES (4101, 1, 410, 7707, NULL, 6, 'O', 7125.90), (4102, 1, 410, NULL, 7703, 6, 'D', 9730.55),
       (4103, 1, 411, 7703, NULL, 6, 'O', 9730.55), (4104, 1, 411, NULL, 7711, 6, 'D', 850.00),
       (4105, 1, 411, NULL, 7712, 6, 'D', 1980.00);

INSERT INTO zorva_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_empresa, data_criacao, data_liberacao,
                                             status, codigo_representante, sequencial_especie_comissao, documento,
                                             valor_base, aliquota, valor_comissao, tipo_comissao, operacao,
                                             sequencial_titulo_receber)
SELECT n, 1, current_date + cria, current_date + libera, st, 82,
       (SELECT min(sequencial_especie_comissao) FROM zorva_fin.especie_comissao), '61202/1', 9730.55, 1.5,
       valor, tipo, op, 7703
  FROM (VALUES (5101, -40, -38, 'L', 145.96, 'F', 'C'), (5102, -5, NULL::int, 'P', 145.96, 'E', 'D'))
       AS c(n, cria, libera, st, valor, tipo, op);

INSERT INTO zorva_fin.cancelamento_baixa_receber (id_cancelamento_baixa_receber, codigo_empresa,
                                                  sequencial_titulo_receber, data_cancelamento, usuario, data_baixa,
                                                  valor)
VALUES (6101, 1, 7703, current_date - 14, 'FATURISTA', current_date - 15, 9730.55);
