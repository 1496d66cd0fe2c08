-- Bank slips of invoiced notes ("Detalhe Nota Faturada"): a load of company 1 with three invoices
-- whose open titles are in collection at Banco Federal Agrícola (1) and Banco Cerrado (237, two
-- titles through a correspondent account of bank 1), a stand-alone invoice with one title, the
-- collection accounts with their slip-number ranges (the Federal account's is ending, so its
-- warning shows; it also numbers the Cerrado titles it collects as their correspondent), both
-- homologated for slips; company 1 prints slips by laser, company 2 on the dot-matrix printer
-- (whose banks name no print routine of the library, so a run answers that it cannot print
-- them); the account's observation with its markers and an abatement instruction on one title.

UPDATE zorva_fin.parametros SET imprime_boleto_laser = 1, imprime_comprovante_entrega = 0 WHERE codigo_empresa = 1;
UPDATE zorva_fin.parametros SET imprime_boleto_laser = 0 WHERE codigo_empresa = 2;
UPDATE zorva_ven.parametros SET desconto_abatimento_boleto = 1, valor_minimo_boleto = 5.00 WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome) VALUES
  (8951, 1, '1606', '3', 'Agência Campo Grande Afonso Pena'),
  (8952, 237, '3381', '2', 'Agência Campo Grande Calógeras')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,
  sequencial_agencia, nome, codigo_empresa, ativa, codigo_empresa_banco, nome_beneficiario, codigo_cedente,
  digito_cedente, numero_boleto, nosso_numero_ini, nosso_numero_fim, flag_mensagem, quantidade_resta_msg,
  aceite_cobranca, observacao_boleto) VALUES
  (8951, 1, '6809350', '1', 8951, 'COBRANCA FEDERAL', 1, 'S', '050094', 'Frigorífico Vale do Capim Ltda',
   '050094', '1', 1447, 1, 1460, 1, 20, 'N', NULL),
  (8952, 237, '0000633', '5', 8952, 'COBRANCA CERRADO', 1, 'S', NULL, 'Frigorífico Vale do Capim Ltda',
   '633', '5', 15249755, 15249000, 15299999, 1, 100, 'N', NULL)
ON CONFLICT DO NOTHING;

-- The observation of the Federal account, which also collects the Cerrado titles as their
-- correspondent, with its markers.
UPDATE zorva_fin.conta_corrente
   SET observacao_boleto = 'Referente à NF <numero nota>, pedido <numero pedido>, cliente <codigo cliente>, '
                           'representante <codigo agente>.<valor abatimento> Multa após o vencimento: R$ <valor_multa>.'
 WHERE sequencial_conta_corrente = 8951;

INSERT INTO zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao, especie_boleto, tipo_cobranca_carteira)
  VALUES (8951, 'Carteira 18 Federal', '18', 'DM', 0), (8952, 'Carteira 09 Cerrado', '09', 'DM', 0)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, codigo_carteira,
  tipo_identificador_boleto, cobranca_registrada, multa, percentual_mora_diaria) VALUES
  (8951, 'COBRANÇA FEDERAL AGRÍCOLA', 'CO', 1, 8951, 4, 1, 2.00, 0.0330),
  (8952, 'COBRANÇA CERRADO', 'CO', 237, 8952, 4, 1, 2.00, 0.0330)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente,
  versao_patch, homologado) VALUES
  (8951, 8951, 8951, '1.0', 1), (8952, 8952, 8952, '1.0', 1), (8953, 8952, 8951, '1.0', 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, data_romaneio, distribuir)
  VALUES (8951, 1, date '2026-12-18', 0) ON CONFLICT DO NOTHING;
INSERT INTO zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio, codigo_cliente,
  codigo_representante) VALUES
  (8951, 1, 8951, 8951, 1001, NULL), (8952, 1, 8952, 8951, 1002, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
  valor_total, situacao, sequencial_pedido, codigo_cliente, sequencial_romaneio) VALUES
  (8951, 1, 18901, '1', 'NFE', date '2026-12-18', 18450.00, 'N', 8951, 1001, 8951),
  (8952, 1, 18902, '1', 'NFE', date '2026-12-18', 9730.50, 'N', 8952, 1002, 8951),
  (8953, 1, 18903, '1', 'NFE', date '2026-12-18', 300.00, 'N', 8952, 1002, 8951),
  (8954, 1, 18904, '1', 'NFE', date '2026-12-18', 2150.00, 'N', NULL, 1003, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo,
  codigo_cliente, id_especie_cobranca, codigo_banco, sequencial_conta_corrente, seq_conta_correspondente,
  data_emissao, data_vencimento, valor, valor_recebido, multa, mora_diaria, desconto, sequencial_nota_saida,
  codigo_indice, origem) VALUES
  (8951, 1, 1, '18901/1', 1001, 8951, 1, 8951, NULL, date '2026-12-18', date '2027-01-17', 9225.00, 0, 2, 3.04, 0, 8951, 1, 'F'),
  (8952, 1, 1, '18901/2', 1001, 8951, 1, 8951, NULL, date '2026-12-18', date '2027-02-16', 9225.00, 0, 2, 3.04, 0, 8951, 1, 'F'),
  (8953, 1, 1, '18902/1', 1002, 8952, 237, 8952, 8951, date '2026-12-18', date '2027-01-17', 9730.50, 0, 2, 3.21, 0, 8952, 1, 'F'),
  (8954, 1, 1, '18903/1', 1002, 8952, 237, 8952, 8951, date '2026-12-18', date '2027-01-17', 300.00, 0, 2, 0.10, 0, 8953, 1, 'F'),
  (8955, 1, 1, '18904/1', 1003, 8951, 1, 8951, NULL, date '2026-12-18', date '2027-01-17', 2150.00, 0, 2, 0.71, 0, 8954, 1, 'M')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida, sequencial_pedido)
SELECT v.t, v.n, v.p
  FROM (VALUES (8951, 8951, 8951), (8952, 8951, 8951), (8953, 8952, 8952), (8954, 8953, 8952),
               (8955, 8954, NULL)) AS v(t, n, p)
 WHERE NOT EXISTS (SELECT FROM zorva_fin.relacionamento_titulo_receber r WHERE r.sequencial_titulo_receber = v.t);

-- An abatement of R$ 150,00 granted on the first Cerrado title, printed on its slip.
INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, complemento,
  tipo_complemento) VALUES (8951, 'Conceder abatimento no boleto', 'A', 1, 'N') ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber,
  codigo_instrucao_cobranca, complemento, data, observacao) VALUES
  (8951, 8953, 8951, '150,00', timestamp '2026-12-18 10:00', 'Abatimento negociado com o cliente')
ON CONFLICT DO NOTHING;
