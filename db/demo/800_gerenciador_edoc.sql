-- The e-document manager console: the manager settings of both companies completed (the host of
-- 640_consulta_cadastro_cep.sql has no manager listening, so a demo run ends in the console's
-- own failure texts), two load lists of company 1 with their outgoing notes (one order delivered
-- again), and the slaughter day of a billing-date check.

UPDATE zorva_nfe.parametros
   SET edoc_delimitador = '|', edoc_motivos_contingencia = 'Falha de comunicação com a SEFAZ;Sistema da SEFAZ fora do ar',
       qtd_dias_notificacao = 30, identificacao_ambiente_nfe = 2
 WHERE codigo_empresa IN (1, 2);

INSERT INTO zorva_fin.representante (codigo_representante, razao_social, composicao_comissao) VALUES
  (71, 'Casa de Carnes Bom Corte (representante)', 'R'),
  (72, 'Jonas Ribeiro Lemos', 'N');

INSERT INTO zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, data_romaneio, distribuir) VALUES
  (501, 1, date_trunc('day', localtimestamp(0)), 0),
  (502, 1, date_trunc('day', localtimestamp(0)), 1);

INSERT INTO zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio, codigo_cliente,
                              codigo_representante, id_especie_cobranca, reentrega) VALUES
  (8101, 1, 3101, 501, 5001, 71, 2, 0),
  (8102, 1, 3102, 501, 5002, 72, 1, 0),
  (8103, 1, 3103, 501, 5001, 72, 1, 0),
  (8104, 1, 3104, 502, 5002, 72, 1, 1),
  (8105, 1, 3105, 502, 5001, 71, 2, 0);
-- The re-delivered order of load list 502 has finished its re-delivery there.
INSERT INTO zorva_ven.pedido_reentrega (sequencial_pedido, sequencial_romaneio, controle) VALUES (8104, 502, 'F');

INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento, numero_documento, serie,
                                   especie, emitente, forma_emissao, origem, valor_total, data_emissao, chave_acesso,
                                   protocolo, data_protocolo, usuario_criacao, data_criacao) VALUES
  (95001, 1, 'D', 1, 40101, '1', 'NFe', 0, 1, 'R', 18450.00, date_trunc('day', localtimestamp(0)), NULL, NULL, NULL,
   'faturista', localtimestamp(0)),
  (95002, 1, 'P', 1, 40102, '1', 'NFe', 0, 1, 'R', 9320.40, date_trunc('day', localtimestamp(0)),
   '50261211222333000181550010000401021100004012', NULL, NULL, 'faturista', localtimestamp(0)),
  (95003, 1, 'A', 1, 40103, '1', 'NFe', 0, 1, 'R', 27115.75, date_trunc('day', localtimestamp(0)),
   '50261211222333000181550010000401031100004018', '150260000123456', localtimestamp(0), 'faturista', localtimestamp(0)),
  (95004, 1, 'D', 1, 40104, '1', 'NFe', 0, 1, 'R', 6210.00, date_trunc('day', localtimestamp(0)), NULL, NULL, NULL,
   'faturista', localtimestamp(0)),
  (95005, 1, 'C', 1, 40105, '1', 'NFe', 0, 1, 'R', 11980.20, date_trunc('day', localtimestamp(0)),
   '50261211222333000181550010000401051100004010', '150260000123460', localtimestamp(0), 'faturista', localtimestamp(0));
UPDATE zorva_nfe.nota_fiscal SET protocolo_cancelamento = '150260000123499', data_cancelamento = localtimestamp(0),
                                 usuario_cancelamento = 'faturista', nome_destinatario = 'Casa de Carnes Bom Corte'
 WHERE id_nota_fiscal = 95005;

INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
                                  data_saida, valor_total, peso_bruto, situacao, id_nota_fiscal, codigo_cliente,
                                  sequencial_pedido, sequencial_romaneio, codigo_transportadora, data_criacao) VALUES
  (95001, 1, 40101, '1', 'NFe', date_trunc('day', localtimestamp(0)), date_trunc('day', localtimestamp(0)), 18450.00,
   1830.500, NULL, 95001, 5001, 8101, 501, 1, localtimestamp(0)),
  (95002, 1, 40102, '1', 'NFe', date_trunc('day', localtimestamp(0)), date_trunc('day', localtimestamp(0)), 9320.40,
   912.250, NULL, 95002, 5002, 8102, 501, 1, localtimestamp(0)),
  (95003, 1, 40103, '1', 'NFe', date_trunc('day', localtimestamp(0)), date_trunc('day', localtimestamp(0)), 27115.75,
   2640.000, 'I', 95003, 5001, 8103, 501, 1, localtimestamp(0)),
  (95004, 1, 40104, '1', 'NFe', date_trunc('day', localtimestamp(0)), date_trunc('day', localtimestamp(0)), 6210.00,
   598.300, NULL, 95004, 5002, 8104, 502, 1, localtimestamp(0)),
  (95005, 1, 40105, '1', 'NFe', date_trunc('day', localtimestamp(0)), date_trunc('day', localtimestamp(0)), 11980.20,
   1177.800, 'C', 95005, 5001, 8105, 502, 1, localtimestamp(0));

INSERT INTO zorva_fis.controle_data_faturamento (codigo_empresa, data_faturamento, situacao)
VALUES (1, date_trunc('day', localtimestamp(0)), 'A');
