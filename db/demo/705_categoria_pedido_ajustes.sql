-- ICMS histories, the adjustments per UF of the domestic-sale category (one for
-- SP with its codes and history, one for MS without), the allowed company of the
-- export category, a warehouse of another company and one more reversal species.

INSERT INTO zorva_fis.historico_icms (id_historico_icms, descricao, codigo_subitem,
                                      descricao_fundamentacao_legal, tipo, estorno, extra_apuracao) VALUES
  (1, 'Crédito presumido na saída de carne bovina', '2.1', 'RICMS/SP, Anexo III, art. 5', 'C', 0, 0),
  (2, 'Estorno de crédito de entradas isentas', '2.2', 'RICMS/SP, art. 67', 'D', 1, 0),
  (3, 'Diferimento do imposto na saída para industrialização', '7.1', 'RICMS/PA, Anexo II', 'O', 0, 0),
  (4, 'Ajuste extra-apuração de substituição tributária', '8.1', 'Convênio ICMS 142/18', 'D', 0, 1);

INSERT INTO zorva_ven.categoria_ajustes_efd (id_categoria_ajustes_efd, sequencial_categoria_pedido, finalidade, uf,
                                            codigo_ajuste_doc_fiscal, codigo_ajuste_apuracao, id_historico_icms)
VALUES
  (nextval('zorva_ven.sq_categoria_ajustes_efd'), 1, 'ED', 'SP', 'SP10090721', 'SP020721', 1),
  (nextval('zorva_ven.sq_categoria_ajustes_efd'), 1, 'AP', 'MS', NULL, NULL, NULL);

UPDATE zorva_ven.categoria_pedido SET permissao_empresa = 1 WHERE sequencial_categoria_pedido = 2;

INSERT INTO zorva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
  (4, 'Câmara da filial', 2)
ON CONFLICT (codigo_almoxarifado) DO NOTHING;

INSERT INTO zorva_fin.especie_comissao (sequencial_especie_comissao, codigo_especie, nome, operacao,
                                        visibilidade_acordo) VALUES
  (4, 504, 'Estorno de acordo comercial', 'C', 1),
  (5, 505, 'Débito fora de acordo', 'D', 0);
