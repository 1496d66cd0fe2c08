-- A load of company 1 with 100 invoices of three open titles each, 300 titles in collection at
-- Banco Cerrado (237) on the demo's account 8952 (its range widened, no warning), on top of the
-- demo data and the receivable titles of titulos_receber_100k.sql. Keys start at 9,900,000.
UPDATE zorva_fin.conta_corrente SET nosso_numero_fim = 99999999999, flag_mensagem = 0
 WHERE sequencial_conta_corrente = 8952;
INSERT INTO zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, data_romaneio, distribuir)
  VALUES (9900000, 1, localtimestamp(0), 0);
INSERT INTO zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio, codigo_cliente)
SELECT 9900000 + g, 1, 9900000 + g, 9900000, 1001 + g % 5 FROM generate_series(1, 100) g;
INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, data_emissao,
  valor_total, situacao, sequencial_pedido, codigo_cliente, sequencial_romaneio)
SELECT 9900000 + g, 1, 9900000 + g, '1', 'NFE', localtimestamp(0), 3 * (500 + g), 'N', 9900000 + g, 1001 + g % 5,
       9900000
  FROM generate_series(1, 100) g;
INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo,
  codigo_cliente, id_especie_cobranca, codigo_banco, sequencial_conta_corrente, data_emissao, data_vencimento,
  valor, valor_recebido, multa, mora_diaria, desconto, sequencial_nota_saida, codigo_indice, origem)
SELECT 9900000 + g, 1, 1, (9900000 + (g - 1) / 3 + 1) || '/' || ((g - 1) % 3 + 1), 1001 + ((g - 1) / 3 + 1) % 5,
       8952, 237, 8952, localtimestamp(0), localtimestamp(0) + (30 * ((g - 1) % 3 + 1)) * interval '1 day',
       500 + (g - 1) / 3 + 1, 0, 2, 0.17, 0, 9900000 + (g - 1) / 3 + 1, 1, 'F'
  FROM generate_series(1, 300) g;
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida, sequencial_pedido)
SELECT 9900000 + g, 9900000 + (g - 1) / 3 + 1, 9900000 + (g - 1) / 3 + 1 FROM generate_series(1, 300) g;
ANALYZE zorva_fin.titulo_receber;
ANALYZE zorva_fin.relacionamento_titulo_receber;
ANALYZE zorva_mat.nota_saida;
ANALYZE zorva_ven.pedido;
