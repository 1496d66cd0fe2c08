-- Demo installation: its name, the configuration row and a sequence to draw
-- numbers from.

INSERT INTO zorva.parameters (name) VALUES ('Frigorifico Demonstracao');

INSERT INTO zorva.config_zorva (
  ativa_log_auditoria, codigo_pais_empresa, calculo_faturamento, metodo_pis_cofins,
  empenho_a_vista, empenho_a_prazo, grupo_empenho, plano_contas_unificado,
  deduz_adiantamento_nota_gado, emitente_default, layout_romaneio_ordem_compra,
  imprime_nota_entrada_gado, imprime_ctrc, imprime_duplicata, imprime_nota_saida)
VALUES (
  0, 55, 'METODO_A', 'METODO_A',
  NULL, NULL, NULL, 0,
  0, NULL, 'A',
  NULL, NULL, NULL, NULL);

CREATE SEQUENCE zorva.sq_demo START WITH 1000;
