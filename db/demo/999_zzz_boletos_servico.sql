-- Slips registered through the outside slip registration service (invented names and numbers):
-- an account of bank 001 whose slips are registered there (remittance type 'PM'), collected
-- through bank 001's collection type, and two titles of company 1 on it: 8311 already registered, with the service's
-- id and the "pb_" PDF fetched back from it, and 8312 still to register. The demo carries no
-- settings of the service, so a call shows the message naming the missing setting.
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito, sequencial_agencia,
                                      nome, codigo_empresa, ativa)
VALUES (641, 1, '30877', '2', 631, 'Cobrança Registro Online', 1, 'S');
UPDATE zorva_fin.conta_corrente
   SET codigo_cedente = '30877', digito_cedente = '2', codigo_empresa_banco = '2233445', aceite_cobranca = 'N',
       tipo_remessa = 'PM', boleto_responsabilidade = 'B'
 WHERE sequencial_conta_corrente = 641;

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente, id_especie_cobranca,
   codigo_banco, sequencial_conta_corrente, codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor,
   valor_recebido, origem, multa, mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco, id_integracao_plugboleto,
   tipo_remessa)
VALUES (8311, 1, 1, '61311/1', 5001, 7, 1, 641, 1, current_date - 3, current_date + 27, current_date + 27, 9480.00, 0,
        'F', 189.60, 3.1284, 'FATURISTA', current_date - 3, '000000831101', 'pb-7f3a2c91-8311', 'PM'),
       (8312, 1, 1, '61312/1', 5002, 7, 1, 641, 1, current_date, current_date + 30, current_date + 30, 4215.70, 0, 'F',
        84.31, 1.3912, 'FATURISTA', current_date, '000000831201', NULL, NULL);

INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem, valor_boleto,
   boleto_impresso)
VALUES (3221, 8311, 'pb_' || to_char(current_date - 3, 'DD-MM-YYYY') || '_pb-7f3a2c91-8311.pdf', 'FATURISTA',
        localtimestamp(0) - interval '3 days', 'M', 9480.00, decode('JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgNTk1IDg0Ml0vQ29udGVudHMgNCAwIFIvUmVzb3VyY2VzPDwvRm9udDw8L0YxPDwvVHlwZS9Gb250L1N1YnR5cGUvVHlwZTEvQmFzZUZvbnQvSGVsdmV0aWNhPj4+Pj4+Pj5lbmRvYmoKNCAwIG9iajw8L0xlbmd0aCA2MD4+c3RyZWFtCkJUIC9GMSAxNCBUZiA3MiA3NzAgVGQgKEJvbGV0byByZWdpc3RyYWRvIDAwMDAwMDgzMTEwMSkgVGogRVQKZW5kc3RyZWFtIGVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg==', 'base64'));
